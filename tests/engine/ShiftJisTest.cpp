#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/ShiftJis.h"

namespace qv {
namespace {

TEST(ShiftJisTest, LeadBytes) {
    struct Case {
        std::uint32_t byte;
        int lead;
    };
    const Case cases[] = {{0x00, 0}, {0x41, 0}, {0x80, 0}, {0x81, 1}, {0x9F, 1}, {0xA0, 0},
                          {0xDF, 0}, {0xE0, 1}, {0xFC, 1}, {0xFD, 0}, {0xFF, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(isShiftJisLeadByte(c.byte), c.lead) << std::hex << c.byte;
    }
}

TEST(ShiftJisTest, ConvertsToJis) {
    struct Case {
        std::uint16_t sjis, jis;
    };
    const Case cases[] = {
        {0x8140, 0x2121},  // ideographic space
        {0x829F, 0x2421},  // hiragana small a: even row
        {0x889F, 0x3021},
        {0xEAA4, 0x7426},  // last kanji row
        {0x8180, 0x2160},  // trail byte above 0x7F on an odd row
        {0x817E, 0x215F},  // trail byte just below the gap at 0x7F
        {0x8340, 0x2521},  // katakana small a
        {0x9FFC, 0x5E7E},
        {0xE040, 0x5F21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shiftJisToJis(c.sjis), c.jis) << std::hex << c.sjis;
    }
}

TEST(ShiftJisTest, StringLengthCopyAndAppend) {
    EXPECT_EQ(stringLength(nullptr), 0u);
    EXPECT_EQ(stringLength(""), 0u);
    EXPECT_EQ(stringLength("\x83\x41" "bc"), 4u);
    char buffer[16] = "xxxxxxxxxxxxxxx";
    EXPECT_EQ(copyString(buffer, "ab"), buffer);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(appendString(buffer, "\x83\x41" "c"), buffer);
    EXPECT_STREQ(buffer, "ab\x83\x41" "c");
    EXPECT_EQ(buffer[6], 'x');
}

TEST(ShiftJisTest, LimitedCopyNeverSplitsACharacter) {
    struct Case {
        const char* src;
        std::uint32_t n;
        std::string expected;
    };
    const Case cases[] = {
        {"\x83\x41\x83\x42", 3, "\x83\x41"},         // second character does not fit
        {"\x83\x41\x83\x42", 4, "\x83\x41\x83\x42"},
        {"\x83\x41\x83\x42", 1, ""},                 // not even the first
        {"a\x83\x41", 2, "a"},
        {"abcdef", 3, "abc"},
        {"ab", 10, "ab"},
        {"ab", 0, ""},
        {"a\x83", 5, "a\x83"},                       // lone lead byte before the end
        {"\x83", 1, "\x83"},
        {"\xA0\xB1", 1, "\xA0"},                     // half-width kana are single bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n " << c.n << " src " << c.src);
        std::array<char, 16> dst;
        dst.fill('#');
        EXPECT_EQ(copyStringLimited(dst.data(), c.src, c.n), dst.data());
        EXPECT_EQ(std::string(dst.data()), c.expected);
        // Nothing is written beyond the terminator.
        EXPECT_EQ(dst[c.expected.size() + 1], '#');
    }
}

TEST(ShiftJisTest, CompareUsesSignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"ab", "abc", -1},
        {"abc", "ab", 1},
        {"abc", "abc", 0},
        {"", "", 0},
        {"\x83\x41", "a", -1},  // 0x83 is negative as a signed byte
        {"a", "\x83\x41", 1},
        {"ab", "ab\x83", -1},   // a prefix is smaller even before a high byte
        {"ab\x83", "ab", 1},
        {"b", "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(compareStrings(c.a, c.b), c.expected);
    }
}

TEST(ShiftJisTest, MeasureTextBlock) {
    struct Case {
        const char* text;
        std::int32_t lines, width;
    };
    const Case cases[] = {
        {"ab\r\ncde\n", 2, 3},
        {"ab\n\n", 2, 2},
        {"", 0, 0},
        {"abc", 1, 3},
        {"a\rbc", 2, 2},            // CR alone ends a line
        {"a\n\rbc", 3, 2},          // LF CR is two line ends
        {"\x1b" "C1abcd\n", 1, 4},  // escapes count nothing
        {"ab\x1b" "C", 1, 2},       // an escape cut short ends the text
        {"ab\x1b", 1, 2},
        {"\n", 1, 0},
        {"abcd\nxy", 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        std::int32_t lines = -1;
        EXPECT_EQ(measureTextBlock(&lines, c.text), c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ShiftJisTest, ParseInteger) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"0x1F", 31},   {"0X1f", 31}, {"017", 15},   {"-12", -12},
        {"+7", 7},      {"0", 0},     {"", 0},       {"-0x10", -16},
        {"0xFFFFFFFF", -1},           {"4294967297", 1},  // 32-bit wrap-around
        {"09", 9},      // digits are not checked against the base
        {"1a", 20},     // nor letters in base 10
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.expected) << c.text;
    }
}

TEST(ShiftJisTest, CopyBytesHandlesOverlapAndFillUsesTheLowByte) {
    char text[] = "abcdefgh";
    copyBytes(text, text + 2, 5);  // source first
    EXPECT_STREQ(text, "ababcdeh");
    char back[] = "abcdefgh";
    copyBytes(back + 2, back, 5);
    EXPECT_STREQ(back, "cdefgfgh");
    std::array<std::uint8_t, 5> bytes = {1, 2, 3, 4, 5};
    fillBytes(bytes.data() + 1, 3, 0x1234);
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 5>{1, 0x34, 0x34, 0x34, 5}));
}

}  // namespace
}  // namespace qv
