#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"

using namespace plat::literals;

namespace {

struct Mapping {
    std::uint16_t code;
    char32_t codePoint;
};

// The codes where CP932 reads differently from plain Shift-JIS, the Windows rows, and the
// single bytes that must stay ASCII.
constexpr Mapping windowsMappings[] = {
    {0x5C, 0x005C},   {0x7E, 0x007E},   {0xA1, 0xFF61},   {0xB1, 0xFF71},
    {0xDE, 0xFF9E},   {0xDF, 0xFF9F},   {0x815F, 0xFF3C}, {0x8160, 0xFF5E},
    {0x8161, 0x2225}, {0x817C, 0xFF0D}, {0x8191, 0xFFE0}, {0x8192, 0xFFE1},
    {0x81CA, 0xFFE2}, {0x815C, 0x2015}, {0x8740, 0x2460}, {0x8754, 0x2160},
    {0x8782, 0x2116}, {0xFA40, 0x2170}, {0xFA5C, 0x7E8A}, {0xFC4B, 0x9ED1},
    {0x889F, 0x4E9C}, {0xEAA4, 0x7199}, {0x8140, 0x3000}, {0x815B, 0x30FC},
};

TEST(Cp932Mapping, WindowsCodesReadAndWriteBothWays) {
    for (const Mapping& m : windowsMappings) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << m.code);
        EXPECT_EQ(plat::cp932ToUnicode(m.code), m.codePoint);
        EXPECT_EQ(plat::unicodeToCp932(m.codePoint), m.code);
    }
}

// Codes that read as a character CP932 also holds elsewhere: they decode, but the character
// is written with the JIS code, else the NEC row 13 code, else the IBM extension.
TEST(Cp932Mapping, DuplicateCodesReadButWriteThePreferredCode) {
    struct Duplicate {
        std::uint16_t code;
        char32_t codePoint;
        std::uint16_t written;
    };
    constexpr Duplicate duplicates[] = {
        {0x8790, 0x2252, 0x81E0},  // ≒ NEC row 13 -> JIS
        {0x879A, 0x2235, 0x81E6},  // ∵ NEC row 13 -> JIS
        {0xFA5B, 0x2235, 0x81E6},  // ∵ IBM -> JIS
        {0xFA4A, 0x2160, 0x8754},  // Ⅰ IBM -> NEC row 13
        {0xEEF9, 0xFFE2, 0x81CA},  // ￢ NEC-selected IBM -> JIS
        {0xFA54, 0xFFE2, 0x81CA},  // ￢ IBM -> JIS
        {0xED40, 0x7E8A, 0xFA5C},  // 纊 NEC-selected IBM -> IBM
        {0xEEEF, 0x2170, 0xFA40},  // ⅰ NEC-selected IBM -> IBM
    };
    for (const Duplicate& d : duplicates) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << d.code);
        EXPECT_EQ(plat::cp932ToUnicode(d.code), d.codePoint);
        EXPECT_EQ(plat::unicodeToCp932(d.codePoint), d.written);
    }
}

// Plain Shift-JIS texts (and Linux input methods) use these characters for the codes
// CP932 reads as full-width forms; they are written with those codes.
TEST(Cp932Mapping, ShiftJisLookAlikesAreWrittenOneWay) {
    constexpr Mapping lookAlikes[] = {
        {0x8160, 0x301C}, {0x8161, 0x2016}, {0x817C, 0x2212},
        {0x8191, 0x00A2}, {0x8192, 0x00A3}, {0x81CA, 0x00AC},
    };
    for (const Mapping& m : lookAlikes) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << m.code);
        EXPECT_EQ(plat::unicodeToCp932(m.codePoint), m.code);
        EXPECT_NE(plat::cp932ToUnicode(m.code), m.codePoint);
    }
}

TEST(Cp932Mapping, CodesOutsideCp932HaveNoCharacter) {
    // Unused single bytes, lone lead bytes, bad trails, unassigned rows, the program
    // glyphs and the user-defined area.
    constexpr std::uint16_t codes[] = {0x80,   0xA0,   0xFD,   0xFF,   0x81,   0x8100,
                                       0x817F, 0x81FD, 0x81AD, 0x8540, 0xEB9F, 0xEBC1,
                                       0xF040, 0xF9FC, 0xFD40, 0x4041, 0xA1A1};
    for (std::uint16_t code : codes) {
        SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << code);
        EXPECT_EQ(plat::cp932ToUnicode(code), U'\uFFFD');
    }
}

TEST(Cp932Mapping, CharactersOutsideCp932HaveNoCode) {
    constexpr char32_t codePoints[] = {0x0080, 0x00A5, 0x00E9, 0x203E, 0x2014, 0xE000,
                                       0xF8F0, 0xFFFD, 0x1F600, 0x20B9F, 0x110000};
    for (char32_t codePoint : codePoints) {
        SCOPED_TRACE(testing::Message() << std::hex << "U+" << static_cast<std::uint32_t>(codePoint));
        EXPECT_EQ(plat::unicodeToCp932(codePoint), 0);
    }
}

// Every code that reads as a character is written back as a code that reads the same, and
// only the duplicates are written differently.
TEST(Cp932Mapping, EveryCodeRoundTrips) {
    int mapped = 0;
    int rewritten = 0;
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
        const char32_t codePoint = plat::cp932ToUnicode(static_cast<std::uint16_t>(code));
        if (codePoint == U'\uFFFD') continue;
        ++mapped;
        const std::uint16_t written = plat::unicodeToCp932(codePoint);
        ASSERT_TRUE(written != 0 || code == 0) << std::hex << code;
        ASSERT_EQ(plat::cp932ToUnicode(written), codePoint) << std::hex << code;
        if (written != code) ++rewritten;
    }
    EXPECT_EQ(mapped, 7915);
    EXPECT_EQ(rewritten, 398);
}

TEST(Cp932Text, ConvertsWholeTextsBothWays) {
    const std::string utf8 = "Quorvel の終了 ①Ⅰ纊～＼ ｱｲｳ\\~\t\n";
    std::string cp932;
    ASSERT_TRUE(plat::utf8ToCp932(utf8, cp932));
    EXPECT_EQ(cp932, std::string("Quorvel \x82\xCC\x8F\x49\x97\xB9 \x87\x40\x87\x54\xFA\x5C\x81\x60\x81\x5F"
                                 " \xB1\xB2\xB3\\~\t\n"));
    EXPECT_EQ(plat::cp932ToUtf8(cp932), utf8);

    std::string empty = "left over";
    EXPECT_TRUE(plat::utf8ToCp932("", empty));
    EXPECT_EQ(empty, "");
    EXPECT_EQ(plat::cp932ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Cp932Text, RefusesCharactersAndBytesItCannotConvert) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string partial;
    };
    const Case cases[] = {
        {"yen sign", "価格\u00A5100", "\x89\xBF\x8A\x69"},
        {"emoji", "ab\U0001F600", "ab"},
        {"accented", "caf\u00E9", "caf"},
        {"overlong", "a\xC0\x80", "a"},
        {"lone continuation", "a\x80", "a"},
        {"truncated", "a\xE7\xB5", "a"},
        {"surrogate", "a\xED\xA0\x80", "a"},
        {"past U+10FFFF", "a\xF4\x90\x80\x80", "a"},
        {"not UTF-8 at all", "\x82\xA0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out = "junk";
        EXPECT_FALSE(plat::utf8ToCp932(c.utf8, out));
        EXPECT_EQ(out, c.partial);
    }
}

TEST(Cp932Text, BadBytesBecomeReplacementCharacters) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"\x82", "\uFFFD"},                  // lead byte at the end
        {"\x82" "1", "\uFFFD" "1"},          // a stray lead does not swallow a non-trail byte
        {"\x82\x7F" "B", "\uFFFD\x7F" "B"},  // 0x7F is no trail byte
        {"\xEB\x9F" "C", "\uFFFD" "C"},      // a program glyph is one unknown character
        {"\x80\xA0\xFD", "\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x40", "\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::cp932ToUtf8(c.cp932), c.utf8);
    }
}

// The compile-time literals give exactly what the run-time conversion gives.
static_assert("終了"_sj.size() == 4);
static_assert("終了"_sj.bytes[0] == '\x8F' && "終了"_sj.bytes[3] == '\xB9' && "終了"_sj.bytes[4] == 0);
static_assert(""_sj.size() == 0 && ""_sj.bytes[0] == 0);
static_assert("〜"_sj.view() == "\x81\x60");

TEST(SjisLiteral, MatchesRunTimeConversion) {
    struct Case {
        std::string_view literal;
        std::string_view utf8;
    };
    const Case cases[] = {
        {"Quorvel の終了"_sj.view(), "Quorvel の終了"},
        {"ﾊﾞｰｼﾞｮﾝ情報(&A)"_sj.view(), "ﾊﾞｰｼﾞｮﾝ情報(&A)"},
        {"1億2345万"_sj.view(), "1億2345万"},
        {"Quorvel 実行エラー"_sj.view(), "Quorvel 実行エラー"},
        {"環境設定"_sj.view(), "環境設定"},
        {"ｽﾀｯﾌﾛｰﾙ"_sj.view(), "ｽﾀｯﾌﾛｰﾙ"},
        {"・・・"_sj.view(), "・・・"},
        {"～＼∥－￠￡￢"_sj.view(), "～＼∥－￠￡￢"},
        {"①Ⅰ№纊髙﨑"_sj.view(), "①Ⅰ№纊髙﨑"},
        {"\\~\x1B" "C1\t"_sj.view(), "\\~\x1B" "C1\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(plat::cp932ToUtf8(c.literal));
        std::string runTime;
        ASSERT_TRUE(plat::utf8ToCp932(c.utf8, runTime));
        EXPECT_EQ(c.literal, runTime);
        EXPECT_EQ(plat::cp932ToUtf8(c.literal), c.utf8);
    }
}

TEST(SjisLiteral, IsAStaticNullTerminatedText) {
    const char* first = "終了"_sj;
    const char* second = "終了"_sj;
    EXPECT_EQ(first, second);  // one object per text
    EXPECT_EQ(std::string(first), "\x8F\x49\x97\xB9");
    constexpr auto& caption = "Quorvel の終了"_sj;
    static_assert(caption.size() == 14);
    EXPECT_EQ(caption.c_str()[caption.size()], '\0');
}

}  // namespace
