/*
 * Handles zero-terminated text whose characters take one or two bytes in Shift-JIS, along with
 * plain byte copies and fills. The lead-byte test keeps a limited copy from splitting a pair,
 * while measuring and comparing go byte by byte. Destination sizes are the caller's duty
 * throughout.
 */
#include "engine/ShiftJis.h"

#include <cstring>

namespace qv {
namespace {

// Where char is signed, 0x81 would widen to a huge unsigned value and fail the lead-byte ranges;
// the cast prevents that.
std::uint8_t byteAt(const char* text, std::size_t i) {
    return static_cast<std::uint8_t>(text[i]);
}

}  // namespace

// The gap from 0xA0 to 0xDF holds the single-byte half-width katakana, which must not swallow the
// next byte.
bool isShiftJisLeadByte(std::uint32_t byte) {
    return ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

// Folds two JIS rows into each lead byte. 0x8140 gives h 0x02 and t 0x00, hence 0x2121. 0x889F
// gives h 0x10 and t 0x80, whose sum carries into the next row: 0x3021. The step at 0x61 skips the
// unused trail byte 0x7F.
std::uint16_t shiftJisToJis(std::uint16_t code) {
    std::uint32_t h = (2u * (code >> 8)) & 0xFFu;
    std::uint32_t t = ((code & 0xFFu) - 0x1Fu) & 0xFFu;
    if (t < 0x80) {
        if (t < 0x61) ++t;
        t = (t + 0xDEu) & 0xFFu;
    }
    return static_cast<std::uint16_t>(((h << 8) + t + 0x1FA1u) & 0x7F7Fu);
}

std::uint32_t stringLength(const char* text) {
    if (text == nullptr) return 0;
    return static_cast<std::uint32_t>(std::strlen(text));
}

char* copyString(char* dst, const char* src) {
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

// Copies at most n bytes and then the terminator, so dst needs n + 1. With n 2, a letter followed
// by a pair yields the letter alone.
char* copyStringLimited(char* dst, const char* src, std::uint32_t n) {
    std::uint32_t i = 0;
    while (i < n && src[i] != 0) {
        if (isShiftJisLeadByte(byteAt(src, i))) {
            if (src[i + 1] == 0) {
                // A lone lead byte at the end goes alone; nothing follows it.
                dst[i] = src[i];
                ++i;
                break;
            }
            if (i + 1 >= n) break;  // no room for the pair
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            i += 2;
        } else {
            dst[i] = src[i];
            ++i;
        }
    }
    dst[i] = 0;
    return dst;
}

char* appendString(char* dst, const char* src) {
    copyString(dst + std::strlen(dst), src);
    return dst;
}

int compareStrings(const char* a, const char* b) {
    for (std::size_t i = 0;; ++i) {
        // The end is tested before the signed comparison, so a prefix sorts first even when the
        // longer text goes on with a high byte. Between two characters, bytes from 0x80 up are
        // negative and sort before ASCII.
        if (a[i] == 0 || b[i] == 0) {
            if (a[i] == b[i]) return 0;
            return a[i] == 0 ? -1 : 1;
        }
        auto ca = static_cast<signed char>(a[i]);
        auto cb = static_cast<signed char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
}

// Width is in bytes, so a pair counts two and an escape none. "ab\r\ncde" gives 2 lines and a
// width of 3. A last line without width is not counted.
std::int32_t measureTextBlock(std::int32_t* lines, const char* text) {
    std::int32_t lineCount = 0;
    std::int32_t widest = 0;
    if (text == nullptr) text = "";
    std::int32_t width = 0;
    std::size_t i = 0;
    while (text[i] != 0) {
        std::uint8_t c = byteAt(text, i);
        if (c == '\r' || c == '\n') {
            ++lineCount;
            if (width > widest) widest = width;
            width = 0;
            i += (c == '\r' && text[i + 1] == '\n') ? 2 : 1;
        } else if (c == 0x1B) {
            // An escape is always three bytes; one cut short by the end ends the text.
            if (text[i + 1] == 0 || text[i + 2] == 0) break;
            i += 3;
        } else {
            ++width;
            ++i;
        }
    }
    if (width > 0) {
        ++lineCount;
        if (width > widest) widest = width;
    }
    if (lines != nullptr) *lines = lineCount;
    return widest;
}

std::int32_t parseInteger(const char* text) {
    if (text == nullptr) return 0;
    std::size_t i = 0;
    bool negative = false;
    if (text[i] == '+') {
        ++i;
    } else if (text[i] == '-') {
        negative = true;
        ++i;
    }
    std::uint32_t base = 10;
    if (text[i] == '0') {
        base = 8;
        ++i;
        if (text[i] == 'x' || text[i] == 'X') {
            base = 16;
            ++i;
        }
    }
    std::uint32_t value = 0;
    for (; text[i] != 0; ++i) {
        std::int32_t d = static_cast<std::int32_t>(byteAt(text, i)) - 0x30;
        // Maps letters of either case: 'F' is 22, then 15; 'f' is 54, then 47, then 15. Nothing
        // checks the digit against the base, so the text must hold valid digits only.
        if (d > 9) d -= 7;
        if (d > 15) d -= 32;
        value = value * base + static_cast<std::uint32_t>(d);
    }
    // Negating as unsigned avoids signed overflow for the lowest value.
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

// The source comes first, unlike memmove. Overlapping ranges are fine, and a count of 0 touches
// neither pointer.
void copyBytes(const void* src, void* dst, std::size_t n) {
    if (n != 0) std::memmove(dst, src, n);
}

void fillBytes(void* dst, std::size_t count, std::uint32_t value) {
    if (count != 0) std::memset(dst, static_cast<int>(value & 0xFFu), count);
}

}  // namespace qv
