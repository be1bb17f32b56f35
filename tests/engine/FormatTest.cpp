#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"

using namespace plat::literals;

namespace qv {
namespace {

std::string collect(const char* format, FormatArgs args) {
    std::string out;
    formatOutputArgs([](void* context, std::uint8_t byte) { static_cast<std::string*>(context)->push_back(static_cast<char>(byte)); },
                     &out, format, args);
    return out;
}

template <FormatArgument... Args>
std::string format(const char* text, const Args&... args) {
    const FormatArg packed[] = {FormatArg(), FormatArg(args)...};
    return collect(text, FormatArgs{packed + 1, sizeof...(Args)});
}

// A readable name for a failing case: the bytes as UTF-8 where they convert.
std::string shown(std::string_view cp932) { return plat::cp932ToUtf8(cp932); }

struct OneArgumentCase {
    const char* format;
    FormatArg arg;
    std::string_view expected;
};

void expectCases(const std::vector<OneArgumentCase>& cases) {
    for (const OneArgumentCase& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = collect(c.format, FormatArgs{&c.arg, 1});
        EXPECT_EQ(out, c.expected) << "got \"" << shown(out) << "\"";
    }
}

TEST(FormatEngine, WorkedResults) {
    expectCases({
        {"%k", 0, "0万"_sj.view()},
        {"%k", 12345, "1億2345万"_sj.view()},
        {"%k", 20000, "2億"_sj.view()},
        {"%k", 30001, "3億1万"_sj.view()},
        {"%k", -500, " -500万"_sj.view()},
        {"%12k", 500, "       500万"_sj.view()},
        {"%12k", -500, " -     500万"_sj.view()},
        {"%K", 12345, "１億２３４５万"_sj.view()},
        {"%K", -3, "－３万"_sj.view()},
        {"%w", 2024, "２０２４"_sj.view()},
        {"%2w", 7, "  ７"_sj.view()},
        {"%02w", 7, "０７"_sj.view()},
        {"%=3w", 7, "  ７  "_sj.view()},
        {"%+w", 7, "＋７"_sj.view()},
        {"%y", 7, "７"_sj.view()},
        {"%y", 12, "12"},
        {"%05d", -42, "-0042"},
        {"%=6d", 42, "  42  "},
        {"%.3d", 7, "007"},
        {"%#x", 255, "0xff"},
        {"%X", 255, "FF"},
        {"%=6s", "AB", "  AB  "},
        {"%.2s", "ABCD", "AB"},
        {"%6h", "アイ"_sj.c_str(), "    アイ"_sj.view()},
    });
}

TEST(FormatEngine, EdgeCasesOfTheGamesConversions) {
    expectCases({
        // %w takes the value unsigned.
        {"%w", -1, "４２９４９６７２９５"_sj.view()},
        // Amounts use the width alone.
        {"%-5k", 3, "  3万"_sj.view()},
        {"%=8.2k", 3, "     3万"_sj.view()},
        {"%k", 10000, "1億"_sj.view()},
        {"%k", 9999, "9999万"_sj.view()},
        {"%k", std::numeric_limits<std::int32_t>::min(), " -214748億3648万"_sj.view()},
        {"%K", 20000, "２億"_sj.view()},
        {"%8K", -1, "－  １万"_sj.view()},
        // %y pads in two-byte units up to 9, in bytes above.
        {"%5y", 7, "        ７"_sj.view()},
        {"%5y", 12, "   12"},
        {"%+y", 12, "+12"},
        {"%-3w", 7, "７    "_sj.view()},
        {"% w", 7, "  ７"_sj.view()},
        {"%.3w", 7, "００７"_sj.view()},
        {"%05w", 42, "０００４２"_sj.view()},
        // A precision cut may end inside a double-byte character.
        {"%.3s", "アイ"_sj.c_str(), std::string_view("\x83\x41\x83", 3)},
        // Size letters are accepted and ignored.
        {"%lk", 500, "500万"_sj.view()},
        {"%Fd", 5, "5"},
        {"%Nx", 255, "ff"},
    });
}

TEST(FormatEngine, StandardConversionsAndFlags) {
    expectCases({
        {"%d", std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {"%i", -7, "-7"},
        {"%d", 0xFFFFFFFFu, "-1"},  // 32-bit values: the conversion decides the sign
        {"%u", -1, "4294967295"},
        {"%+d", 5, "+5"},
        {"%+d", -5, "-5"},
        {"% d", 5, " 5"},
        {"%+ d", 5, "+5"},  // plus clears space
        {"%#d", 5, "5"},
        {"%+u", 5, "+5"},
        {"% u", 5, " 5"},
        {"%+o", 8, "10"},
        {"%#o", 8, "010"},
        {"% x", 255, "ff"},
        {"%#X", 255, "0XFF"},
        {"%#08x", 255, "0x0000ff"},
        {"%08.4x", 255, "000000ff"},
        {"%8.4x", 255, "    00ff"},
        {"%-6d", 42, "42    "},
        {"%-06d", 42, "42    "},  // left-justify clears zero fill
        {"%=06d", 42, "  42  "},  // so does centre
        {"%-=6d", 42, "42    "},
        {"%=7d", -42, "  -42  "},
        {"%=5.3d", 7, " 007 "},
        {"%2d", 12345, "12345"},
        {"%c", 'A', "A"},
        {"%5c", 0x141, "A"},  // the low byte; flags and width ignored
        {"%-5s", "ab", "ab   "},
        {"%05s", "ab", "000ab"},
        {"%=5s", "ab", " ab  "},
        {"%.5s", "ab", "ab"},
        {"%3s", "abcdef", "abcdef"},
    });
}

TEST(FormatEngine, PercentSignsAndUnknownConversions) {
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("100%"), "100");  // a lone % at the end ends the format
    EXPECT_EQ(format("%-08.3l"), "");  // so does a conversion cut short
    EXPECT_EQ(format("%q%d", 5), "5");  // unknown: nothing, and no argument taken
    EXPECT_EQ(format("a%5%b"), "ab");
    EXPECT_EQ(format(nullptr, 5), "");
    EXPECT_EQ(format("\x82\xA0%d\x1B" "C1", 3), "\x82\xA0" "3\x1B" "C1");  // bytes pass through
}

TEST(FormatEngine, WidthAndPrecisionFromArguments) {
    EXPECT_EQ(format("%*d|", 5, 42), "   42|");
    EXPECT_EQ(format("%.*d|", 4, 7), "0007|");
    EXPECT_EQ(format("%*.*d|", 6, 3, 7), "   007|");
    EXPECT_EQ(format("%*d|", -5, 42), "42|");  // a negative pad writes nothing
    EXPECT_EQ(format("%=*s|", 6, "AB"), "  AB  |");
    EXPECT_EQ(format("%*lk円"_sj, 8, 500), "   500万円"_sj.view());
    EXPECT_EQ(format("%*u", "text", 42), "42");  // a text is no width
}

TEST(FormatEngine, HugeWidthsAreCappedInsteadOfOverflowing) {
    // 2^32 + 42 columns: the parse saturates instead of wrapping to 42.
    const std::string out = format("%4294967338d", 1);
    EXPECT_EQ(out.size(), 9999u);
    EXPECT_EQ(out.back(), '1');
    EXPECT_EQ(format("%*d", std::numeric_limits<std::int32_t>::max(), 1).size(), 9999u);
    EXPECT_EQ(format("%.99999999999d", 1).size(), 9999u);
}

TEST(FormatArguments, MismatchedAndMissingArgumentsAreHandled) {
    EXPECT_EQ(format("[%s]", 42), "[42]");  // a number given to %s shows its value
    EXPECT_EQ(format("[%4s]", -7), "[  -7]");
    EXPECT_EQ(format("[%s]", 0xFFFFFFFFu), "[4294967295]");
    EXPECT_EQ(format("[%d]", "text"), "[]");  // a text given to a number prints nothing
    EXPECT_EQ(format("[%5x][%c][%k][%w][%y]", "a", "b", "c", "d", "e"), "[][][][][]");
    EXPECT_EQ(format("[%s][%5s]", nullptr, static_cast<const char*>(nullptr)), "[][     ]");
    // Arguments after a mismatch keep their places.
    EXPECT_EQ(format("%d %s %d", "x", 5, 6), " 5 6");

    // Conversions with no argument left print nothing.
    EXPECT_EQ(format("%d and %s, %5k.%*d"), " and , .");
    EXPECT_EQ(format("%d-%d-%d", 1, 2), "1-2-");
    // Other argument types: narrower and wider integers, enumerations, byte texts.
    enum class Count : std::uint16_t { three = 3 };
    const unsigned char bytes[] = {'o', 'k', 0};
    EXPECT_EQ(format("%d %d %u %d %s", std::int8_t{-3}, std::uint16_t{65535}, Count::three,
                     std::int64_t{0x100000005}, bytes),
              "-3 65535 3 5 ok");
}

TEST(FormatArguments, CanvasFlagsAreSetOnlyDuringTheirConversion) {
    struct Seen {
        std::string bytes;
        std::string halfWidth;
        std::string yConversion;
    } seen;
    const auto record = [](void* context, std::uint8_t byte) {
        auto& s = *static_cast<Seen*>(context);
        s.bytes.push_back(static_cast<char>(byte));
        s.halfWidth.push_back(halfWidthFlag() != 0 ? '1' : '0');
        s.yConversion.push_back(yConversionFlag() ? '1' : '0');
    };
    const FormatArg args[] = {"ab", 5, 12, "cd"};
    formatOutputArgs(record, &seen, "<%3h|%y|%y|%s>", FormatArgs{args, 4});
    EXPECT_EQ(seen.bytes, std::string("<  ab|\x82\x54|12|cd>"));
    EXPECT_EQ(seen.halfWidth, "011110000000000");
    EXPECT_EQ(seen.yConversion, "000000110110000");

    // A flag set before %s (by the canvas's escape) counts two bytes a column, then is cleared.
    setHalfWidthFlag(1);
    EXPECT_EQ(format("%6s", "アイ"_sj), "    アイ"_sj.view());
    EXPECT_EQ(halfWidthFlag(), 0);
    setHalfWidthFlag(1);
    EXPECT_EQ(format("%d", 5), "5");
    EXPECT_EQ(halfWidthFlag(), 1);  // other conversions leave it alone
    EXPECT_EQ(format("%s"), "");
    EXPECT_EQ(halfWidthFlag(), 0);
}

// The shape a canvas uses: a sink and its context, typed arguments.
TEST(FormatOutput, SendsEveryByteToTheSink) {
    std::string out;
    const auto append = [](void* context, std::uint8_t byte) {
        static_cast<std::string*>(context)->push_back(static_cast<char>(byte));
    };
    formatOutput(append, &out, "%s:%3d\x1B" "C1%c", "終了"_sj, 7, 0);
    EXPECT_EQ(out, std::string("\x8F\x49\x97\xB9:  7\x1B" "C1\0", 12));
    formatOutput(append, &out, "!");
    EXPECT_EQ(out.back(), '!');
}

TEST(FormatString, FillsTheBufferAndReturnsIt) {
    char buffer[64];
    EXPECT_EQ(formatString(buffer, "%sは%kです"_sj, "預託料"_sj, 50), buffer);
    EXPECT_STREQ(buffer, "預託料は50万です"_sj);
    formatString(buffer, sizeof buffer, "%s_%y%s_%0d.VS", "ABC", 4, "牡"_sj, 7);
    EXPECT_STREQ(buffer, "ABC_４牡_7.VS"_sj);
}

// The output never passes the capacity, terminator included, and a cut never leaves half
// of a double-byte character.
TEST(FormatString, CutsAtCapacityOnCharacterBoundaries) {
    const std::string full = "ab\x83\x41\x83\x43" "c";  // "abアイc"
    struct Case {
        std::size_t capacity;
        std::size_t kept;
    };
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {6, 4}, {7, 6}, {8, 7}, {9, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        char buffer[16];
        std::memset(buffer, 0xCC, sizeof buffer);
        formatString(buffer, c.capacity, "ab%sc", "アイ"_sj);
        EXPECT_EQ(std::string(buffer), full.substr(0, c.kept));
        for (std::size_t i = c.capacity; i < sizeof buffer; ++i) {
            ASSERT_EQ(static_cast<unsigned char>(buffer[i]), 0xCC) << "byte " << i << " written";
        }
    }
    // The same cut for padding, full-width digits and amounts.
    char small[6];
    EXPECT_STREQ(formatString(small, "%w", 123), "\x82\x50\x82\x51");
    EXPECT_STREQ(formatString(small, "%K", 55), "\x82\x54\x82\x54");
    EXPECT_STREQ(formatString(small, "%20d", 5), "     ");

    char untouched = 'x';
    formatString(&untouched, 0, "%d", 5);
    EXPECT_EQ(untouched, 'x');
}

// Player names and message texts sometimes reach the engine as the format itself: with no
// arguments their conversions print nothing and nothing is read past the arguments.
TEST(FormatString, TextUsedAsFormatReadsNoArguments) {
    char buffer[32];
    formatString(buffer, "A%sB%d%*.*kC%h%%");
    EXPECT_STREQ(buffer, "ABC%");
    formatString(buffer, "%s%s%s%s", "x");
    EXPECT_STREQ(buffer, "x");
}

}  // namespace
}  // namespace qv
