/*
 * Expands printf-like formats, with some conversions of the game's own, and passes the result to a
 * sink byte by byte. Walker::run copies plain text and parses each conversion into a Field;
 * convert then fetches the argument and hands it to the routine for ASCII numbers, full-width
 * numbers, text or amounts. formatStringArgs runs the same walk into a BufferSink, which cuts the
 * output to the buffer. The half-width and y-conversion flags are shared by the whole file and
 * hold during a conversion, so a sink can query them while its bytes arrive.
 */
#include "engine/Format.h"

#include "engine/ShiftJis.h"

namespace qv {
namespace {

// Set by %h, or from outside through setHalfWidthFlag, and cleared after the next %h or %s; a
// value set from outside therefore lasts for one text conversion.
int halfWidth = 0;
bool yConversion = false;

// flagHexPrefix and flagNegative have no character in a format; convert sets them from the
// conversion and the value.
enum : unsigned {
    flagLeft = 0x01,
    flagPlus = 0x02,
    flagZero = 0x04,
    flagSpace = 0x08,
    flagAlternate = 0x10,
    flagHexPrefix = 0x20,
    flagNegative = 0x40,
    flagCentre = 0x80,
};

// No screen is wider than 100 columns; the cap keeps a hostile format (a player's name, a
// damaged message) from asking for billions of pad bytes, and the parse from overflowing.
constexpr std::int32_t fieldLimit = 9999;

// Full-width characters used by the game's conversions.
constexpr std::uint16_t fullWidthZero = 0x824F;  // ０
constexpr std::uint16_t fullWidthPlus = 0x817B;  // ＋
constexpr std::uint16_t fullWidthMinus = 0x817C;  // －
constexpr std::uint16_t okuSign = 0x89AD;  // 億
constexpr std::uint16_t manSign = 0x969C;  // 万

unsigned flagOf(char c) {
    switch (c) {
        case '-': return flagLeft;
        case '+': return flagPlus;
        case '0': return flagZero;
        case ' ': return flagSpace;
        case '#': return flagAlternate;
        case '=': return flagCentre;
        default: return 0;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of value in base 8, 10 or 16, most significant first; returns their count.
int toDigits(std::uint32_t value, unsigned base, bool upper, char (&out)[12]) {
    const char* letters = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[12];
    int count = 0;
    // Tests at the end so that 0 still gives one digit. The longest result is a 32-bit value in
    // octal, 11 digits, which fits the 12 bytes.
    do {
        reversed[count++] = letters[value % base];
        value /= base;
    } while (value != 0);
    for (int i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}

template <typename F>
void repeat(std::int32_t times, F f) {
    // A negative count does nothing, so callers may pass width minus length without checking it.
    for (std::int32_t i = 0; i < times; ++i) f();
}

// Zero stands for a width or precision that was not given, so "%.0d" prints the same as "%d".
struct Field {
    unsigned flags = 0;
    std::int32_t width = 0;
    std::int32_t precision = 0;
};

class Walker {
public:
    Walker(FormatSink sink, void* context, FormatArgs args)
        : sink_(sink), context_(context), args_(args) {}

    void run(const char* p);

private:
    void put(std::uint8_t byte) { sink_(context_, byte); }
    void putChar(char c) { put(static_cast<std::uint8_t>(c)); }
    void putCode(std::uint16_t code) {
        put(static_cast<std::uint8_t>(code >> 8));
        put(static_cast<std::uint8_t>(code & 0xFF));
    }
    void putFullWidthDigits(const char* digits, int count) {
        // The full-width digits have consecutive codes, so '7' becomes 0x824F + 7 = 0x8256.
        for (int i = 0; i < count; ++i) putCode(static_cast<std::uint16_t>(fullWidthZero + (digits[i] - '0')));
    }

    // The next argument, or nullptr when none is left: a conversion never reads past them.
    const FormatArg* next() { return used_ < args_.count ? &args_.items[used_++] : nullptr; }
    std::int32_t nextCount();
    std::int32_t parseCount(const char*& p);

    void convert(char conversion, Field field);
    void putNumber(Field field, std::uint32_t value, unsigned base, bool upper);
    void putFullWidthNumber(Field field, std::uint32_t value);
    void putTextField(Field field, const char* text, std::size_t length);
    void putArgumentAsText(Field field, const FormatArg* arg);
    void putAmount(std::int32_t width, std::int32_t value, bool fullWidth);

    template <typename Sign, typename Zero, typename Digits, typename Space>
    void layOut(Field field, std::int32_t length, std::int32_t signLength, Sign sign, Zero zero,
                Digits digits, Space space);

    FormatSink sink_;
    void* context_;
    FormatArgs args_;
    std::size_t used_ = 0;
};

std::int32_t Walker::nextCount() {
    const FormatArg* arg = next();
    // A text argument used for '*' counts as 0 but is still consumed.
    if (arg == nullptr || arg->isText()) return 0;
    const auto value = static_cast<std::int32_t>(arg->number());
    if (value > fieldLimit) return fieldLimit;
    // A negative width does not turn on left alignment as it does in printf; the pad comes out
    // negative and nothing is added.
    if (value < -fieldLimit) return -fieldLimit;
    return value;
}

std::int32_t Walker::parseCount(const char*& p) {
    if (*p == '*') {
        ++p;
        return nextCount();
    }
    std::int32_t value = 0;
    for (; isDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        // Clamping after each digit keeps the next step below 100,000. For "123456" the value
        // reaches 12345, drops to 9999, becomes 99996 and drops to 9999 again.
        if (value > fieldLimit) value = fieldLimit;
    }
    return value;
}

void Walker::run(const char* p) {
    if (p == nullptr) return;
    while (*p != '\0') {
        // Double-byte text passes through unharmed: Shift-JIS trail bytes start at 0x40, so none
        // can be mistaken for '%', which is 0x25.
        const char c = *p++;
        if (c != '%') {
            putChar(c);
            continue;
        }
        if (*p == '%') {
            putChar('%');
            ++p;
            continue;
        }
        Field field;
        // Flags may come in any order. A leading 0 is taken here and not as part of the width, so
        // "%05d" means zero fill and width 5.
        for (unsigned flag; (flag = flagOf(*p)) != 0; ++p) field.flags |= flag;
        // layOut tests zero fill before centring, so without this line "%=08d" would be filled
        // with zeros and not centred.
        if (field.flags & (flagLeft | flagCentre)) field.flags &= ~flagZero;
        if (field.flags & flagPlus) field.flags &= ~flagSpace;
        field.width = parseCount(p);
        if (*p == '.') {
            ++p;
            field.precision = parseCount(p);
        }
        // One size letter is skipped without effect, so "%ld" equals "%d". In "%lld" the second
        // 'l' becomes the conversion, which prints nothing, and the 'd' follows as plain text.
        if (*p == 'F' || *p == 'N' || *p == 'l') ++p;
        // A format that ends inside a conversion ends there.
        if (*p == '\0') return;
        convert(*p++, field);
    }
}

void Walker::convert(char conversion, Field field) {
    switch (conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            const FormatArg* arg = next();
            // An argument of the wrong sort is used up and prints nothing, not even the pad.
            if (arg == nullptr || arg->isText()) return;
            std::uint32_t value = arg->number();
            unsigned base = 10;
            if (conversion == 'd' || conversion == 'i') {
                // putNumber would otherwise print the '0' of '#' in the place of a sign.
                field.flags &= ~flagAlternate;
                if (static_cast<std::int32_t>(value) < 0) {
                    field.flags |= flagNegative;
                    // Negating as unsigned also works for the lowest value, -2147483648, whose
                    // magnitude does not fit a signed 32-bit number.
                    value = 0u - value;
                }
            } else if (conversion == 'u') {
                field.flags &= ~flagAlternate;
            } else {
                // These bases print the value as unsigned, which leaves the sign's place free for
                // the '0' of '#'. So "%#o" prints 8 as "010" and "%#x" prints 255 as "0xff".
                field.flags &= ~(flagPlus | flagSpace);
                base = conversion == 'o' ? 8 : 16;
                if (base == 16 && (field.flags & flagAlternate)) field.flags |= flagHexPrefix;
            }
            putNumber(field, value, base, conversion == 'X');
            return;
        }
        case 'c': {
            const FormatArg* arg = next();
            // Width, precision and flags have no effect on a single character.
            if (arg != nullptr && !arg->isText()) put(static_cast<std::uint8_t>(arg->number() & 0xFF));
            return;
        }
        case 's':
        case 'h':
            if (conversion == 'h') halfWidth = 1;
            putArgumentAsText(field, next());
            halfWidth = 0;
            return;
        case 'w': {
            const FormatArg* arg = next();
            if (arg != nullptr && !arg->isText()) putFullWidthNumber(field, arg->number());
            return;
        }
        case 'y': {
            const FormatArg* arg = next();
            if (arg == nullptr || arg->isText()) return;
            yConversion = true;
            // One digit prints full width and anything larger in ASCII, so 7 gives "７" and 12
            // gives "12", two bytes either way. The field width counts two-byte units in the first
            // case and single bytes in the second.
            if (arg->number() <= 9) {
                putFullWidthNumber(field, arg->number());
            } else {
                field.flags &= ~flagAlternate;
                putNumber(field, arg->number(), 10, false);
            }
            yConversion = false;
            return;
        }
        case 'k':
        case 'K': {
            const FormatArg* arg = next();
            if (arg != nullptr && !arg->isText()) {
                // Only the width is passed on; flags and precision do not affect amounts.
                putAmount(field.width, static_cast<std::int32_t>(arg->number()), conversion == 'K');
            }
            return;
        }
        default:
            // Unknown conversions print nothing and take no argument.
            return;
    }
}

// The layout shared by ASCII and full-width numbers, in units (bytes or characters):
// sign (with prefix), precision zeros, digits, and the pad placed by the flags.
template <typename Sign, typename Zero, typename Digits, typename Space>
void Walker::layOut(Field field, std::int32_t length, std::int32_t signLength, Sign sign, Zero zero,
                    Digits digits, Space space) {
    // Precision counts digits without the sign. For "%6.3d" and -5 the length is 1, so there are 2
    // zeros, a field of 3 + 1 = 4 and a pad of 2, giving "  -005".
    const std::int32_t zeros = field.precision > length ? field.precision - length : 0;
    const std::int32_t fieldLength = (field.precision > length ? field.precision : length) + signLength;
    const std::int32_t pad = field.width - fieldLength;
    if (field.flags & flagLeft) {
        sign();
        repeat(zeros, zero);
        digits();
        repeat(pad, space);
    } else if (field.flags & flagZero) {
        // The sign goes before the fill: "%05d" prints -42 as "-0042".
        sign();
        repeat(pad, zero);
        repeat(zeros, zero);
        digits();
    } else if (field.flags & flagCentre) {
        // An odd blank goes to the right, so a pad of 3 splits into 1 and 2.
        repeat(pad / 2, space);
        sign();
        repeat(zeros, zero);
        digits();
        repeat(pad - pad / 2, space);
    } else {
        repeat(pad, space);
        sign();
        repeat(zeros, zero);
        digits();
    }
}

void Walker::putNumber(Field field, std::uint32_t value, unsigned base, bool upper) {
    char digits[12];
    const int length = toDigits(value, base, upper, digits);
    // The last that applies wins.
    char sign = 0;
    if (field.flags & flagPlus) sign = '+';
    if (field.flags & flagSpace) sign = ' ';
    if (field.flags & flagAlternate) sign = '0';
    if (field.flags & flagNegative) sign = '-';
    const char prefix = (field.flags & flagHexPrefix) ? (upper ? 'X' : 'x') : 0;
    // With '#' a hexadecimal number has both parts, '0' as the sign and then the letter. "%#06x"
    // with 255 thus counts 2 + 2 characters, pads with 2 zeros and prints "0x00ff".
    const std::int32_t signLength = (sign != 0 ? 1 : 0) + (prefix != 0 ? 1 : 0);
    layOut(
        field, length, signLength,
        [&] {
            if (sign != 0) putChar(sign);
            if (prefix != 0) putChar(prefix);
        },
        [&] { putChar('0'); },
        [&] {
            for (int i = 0; i < length; ++i) putChar(digits[i]);
        },
        [&] { putChar(' '); });
}

// Two bytes a unit: full-width digits, "＋" or two blanks for the sign, "０" zeros and
// two-blank pads. The value is unsigned, so there is no minus.
void Walker::putFullWidthNumber(Field field, std::uint32_t value) {
    char digits[12];
    const int length = toDigits(value, 10, false, digits);
    // run has already dropped the blank flag when plus is set, so at most one of the two is true
    // and the sign fills one unit.
    const bool plus = (field.flags & flagPlus) != 0;
    const bool space = (field.flags & flagSpace) != 0;
    // Width and precision count two-byte units here: "%3w" with 7 pads 2 units and sends four
    // blanks and "７", six bytes in all.
    layOut(
        field, length, (plus || space) ? 1 : 0,
        [&] {
            if (plus) putCode(fullWidthPlus);
            if (space) {
                putChar(' ');
                putChar(' ');
            }
        },
        [&] { putCode(fullWidthZero); },
        [&] { putFullWidthDigits(digits, length); },
        [&] {
            putChar(' ');
            putChar(' ');
        });
}

void Walker::putTextField(Field field, const char* text, std::size_t length) {
    // Precision limits the text in bytes, and 0 sets no limit.
    if (field.precision > 0 && length >= static_cast<std::size_t>(field.precision)) {
        length = static_cast<std::size_t>(field.precision);
    }
    // In half-width mode two bytes fill one column, so 8 bytes in a field of 6 count as 4 columns
    // and get a pad of 2. The bytes themselves are sent unchanged.
    const std::size_t columns = halfWidth != 0 ? length / 2 : length;
    std::int32_t pad = 0;
    if (field.width > 0 && columns < static_cast<std::size_t>(field.width)) {
        pad = field.width - static_cast<std::int32_t>(columns);
    }
    const auto bytes = [&] {
        for (std::size_t i = 0; i < length; ++i) putChar(text[i]);
    };
    if (field.flags & flagLeft) {
        bytes();
        repeat(pad, [&] { putChar(' '); });
        return;
    }
    // Without centring the whole pad goes to the left, made of zeros if the format asked for them.
    const std::int32_t leftPad = (field.flags & flagCentre) ? pad / 2 : pad;
    const char fill = (field.flags & flagZero) ? '0' : ' ';
    repeat(leftPad, [&] { putChar(fill); });
    bytes();
    if (field.flags & flagCentre) repeat(pad - leftPad, [&] { putChar(' '); });
}

void Walker::putArgumentAsText(Field field, const FormatArg* arg) {
    if (arg == nullptr) return;
    if (arg->isText()) {
        putTextField(field, arg->text(), stringLength(arg->text()));
        return;
    }
    // A number where a text was expected shows as its decimal value.
    char text[12];
    std::uint32_t value = arg->number();
    std::size_t length = 0;
    // The argument's own type decides: the same 32 bits print as "-1" when signed and as
    // "4294967295" when unsigned. A sign and ten digits fit the 12 bytes.
    if (arg->isSignedNumber() && static_cast<std::int32_t>(value) < 0) {
        text[length++] = '-';
        value = 0u - value;
    }
    char digits[12];
    const int count = toDigits(value, 10, false, digits);
    for (int i = 0; i < count; ++i) text[length++] = digits[i];
    putTextField(field, text, length);
}

// An amount in units of 10,000 yen: "1億2345万", "2億", "0万"; a negative one starts with
// its sign, and the width pads between the sign and the amount.
void Walker::putAmount(std::int32_t width, std::int32_t value, bool fullWidth) {
    const bool negative = value < 0;
    std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);

    // Longest body: "214748億3648万" in full width, 24 bytes.
    std::uint8_t body[32];
    std::int32_t length = 0;
    const auto appendDigits = [&](std::uint32_t number) {
        char digits[12];
        const int count = toDigits(number, 10, false, digits);
        for (int i = 0; i < count; ++i) {
            if (fullWidth) {
                const auto code = static_cast<std::uint16_t>(fullWidthZero + (digits[i] - '0'));
                body[length++] = static_cast<std::uint8_t>(code >> 8);
                body[length++] = static_cast<std::uint8_t>(code & 0xFF);
            } else {
                body[length++] = static_cast<std::uint8_t>(digits[i]);
            }
        }
    };
    const auto appendCode = [&](std::uint16_t code) {
        body[length++] = static_cast<std::uint8_t>(code >> 8);
        body[length++] = static_cast<std::uint8_t>(code & 0xFF);
    };
    // An exact multiple of 10,000 ends after the first sign, so 20000 gives "2億". Otherwise the
    // remainder follows without leading zeros, so 12345 gives "1億2345万" and 10005 gives "1億5万". An
    // amount below 10,000 goes straight to the second part, which is how 0 still prints.
    bool done = false;
    if (magnitude >= 10000) {
        appendDigits(magnitude / 10000);
        appendCode(okuSign);
        magnitude %= 10000;
        done = magnitude == 0;
    }
    if (!done) {
        appendDigits(magnitude);
        appendCode(manSign);
    }

    if (negative) {
        if (fullWidth) {
            putCode(fullWidthMinus);
        } else {
            putChar(' ');
            putChar('-');
        }
    }
    // The width counts bytes, and either form of the minus takes two. For "%12k" and -12345 the
    // body has 9 bytes, so 12 - (9 + 2) leaves one blank between the sign and the amount.
    repeat(width - (length + (negative ? 2 : 0)), [&] { putChar(' '); });
    for (std::int32_t i = 0; i < length; ++i) put(body[i]);
}

// formatString's sink: appends while room is left for the terminator, and remembers whether
// the last byte kept opens a double-byte character.
struct BufferSink {
    char* buffer;
    std::size_t capacity;
    std::size_t length = 0;
    bool full = false;
    bool leadOpen = false;

    static void append(void* context, std::uint8_t byte) {
        auto& self = *static_cast<BufferSink*>(context);
        if (self.full) return;
        // One byte stays reserved for the terminator, so a capacity of 4 keeps 3 bytes. Once full,
        // the sink drops all later bytes.
        if (self.length + 1 >= self.capacity) {
            self.full = true;
            return;
        }
        self.buffer[self.length++] = static_cast<char>(byte);
        // The byte after a lead byte is a trail byte whatever its value, so it closes the
        // character even where its value could also be a lead byte.
        self.leadOpen = !self.leadOpen && isShiftJisLeadByte(byte) != 0;
    }
};

}  // namespace

void formatOutputArgs(FormatSink sink, void* context, const char* format, FormatArgs args) {
    Walker(sink, context, args).run(format);
}

char* formatStringArgs(char* buffer, std::size_t capacity, const char* format, FormatArgs args) {
    // Without room for even the terminator nothing is written and the format is not walked.
    if (buffer == nullptr || capacity == 0) return buffer;
    BufferSink sink{buffer, capacity};
    formatOutputArgs(&BufferSink::append, &sink, format, args);
    // A cut right after a lead byte would leave half a character.
    if (sink.full && sink.leadOpen) --sink.length;
    // The sink stops at capacity - 1, so this write stays inside the buffer; a capacity of 1
    // yields the empty string.
    buffer[sink.length] = '\0';
    return buffer;
}

int halfWidthFlag() { return halfWidth; }
void setHalfWidthFlag(int value) { halfWidth = value; }
bool yConversionFlag() { return yConversion; }

}  // namespace qv
