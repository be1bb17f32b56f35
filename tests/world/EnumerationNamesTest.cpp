// Name tables of the small enumerations.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/SjisLiteral.h"
#include "world/EnumerationNames.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks the texts that small enumeration values are turned into: names, marks and weight rule
// details. A value outside its table gives an empty string, not null, so callers can print the
// result directly. Expected Japanese texts are written with _sj to match the encoding of the
// tables, and glyphs with no ordinary character are given as raw bytes.
TEST(EnumerationNames, ValuesOutsideATableGiveTheEmptyText) {
    EXPECT_STREQ(regionName(-1), "");
    EXPECT_STREQ(countryName(11), "");
    EXPECT_STREQ(coatColourName(8), "");
    // The valid intensities are 1 to 3, so both neighbours, 0 and 4, are tried.
    EXPECT_STREQ(workoutIntensityName(0), "");
    EXPECT_STREQ(workoutIntensityName(4), "");
    EXPECT_STREQ(horseNumberMark(20), "");
    // The ll suffix keeps this the large positive number 4294967295 rather than -1.
    EXPECT_STREQ(marginName(0xFFFFFFFFll), "");
    EXPECT_STREQ(sexConditionMark(0), "");
    EXPECT_STREQ(raceEntryKindName(0), "");
    EXPECT_STREQ(weightRuleDetail(0), "");
    EXPECT_STREQ(raceRightRaceName(0), "");
    EXPECT_STREQ(raceRightRaceName(4), "");
}

TEST(EnumerationNames, TextsOfTheTables) {
    EXPECT_STREQ(farmRegionLongName(9), "アイルランド"_sj);
    EXPECT_STREQ(regionLongName(3), "アイルランド"_sj);
    EXPECT_STREQ(regionName(21), "門別"_sj);
    EXPECT_STREQ(regionBaseName(8), "旭川"_sj);
    EXPECT_STREQ(horseClassName(6), "オープン"_sj);
    EXPECT_STREQ(raceGradeName(10), "ＧⅠ"_sj);
    EXPECT_STREQ(raceAreaShortName(2), "ﾛｰｶﾙ"_sj);
    EXPECT_STREQ(workoutIntensityName(3), "一杯"_sj);
    EXPECT_STREQ(marginName(19), "大差"_sj);
    EXPECT_STREQ(fullWidthDigitText(9), "９"_sj);
    // The two functions order their marks in opposite ways, so index 3 is the best mark in one and
    // the worst in the other.
    EXPECT_STREQ(markWorstFirst(3), "◎"_sj);
    EXPECT_STREQ(markBestFirst(3), "×"_sj);
}

TEST(EnumerationNames, GlyphMarks) {
    EXPECT_STREQ(horseNumberMark(0), "\xEB\x9F");
    // The first sixteen marks are consecutive glyphs: 0x9F + 15 = 0xAE. From index 16 ordinary
    // circled numbers take over, with index 16 showing 17.
    EXPECT_STREQ(horseNumberMark(15), "\xEB\xAE");
    EXPECT_STREQ(horseNumberMark(16), "⑰"_sj);
    EXPECT_STREQ(horseNumberMark(19), "⑳"_sj);
    EXPECT_STREQ(originMark(3), originMark(5));
    EXPECT_STREQ(originMark(2), "\xEB\xB8");
    EXPECT_STREQ(originMark(4), "\xEB\xB9");
    EXPECT_STREQ(weightRuleMark(3), "\xEB\xBE");
    EXPECT_STREQ(mixedRaceMark(1), "\xEB\xC0");
    EXPECT_STREQ(raceEntryKindMark(5), "\xEB\xBF");
}

TEST(EnumerationNames, TwoLineWeightRuleDetails) {
    for (int detail = 0; detail <= 14; ++detail) {
        const bool twoLines = detail == 8 || detail == 9 || detail == 10 || detail >= 12;
        const char* text = weightRuleDetail(detail);
        // Searching bytes is sound here, because the second byte of a Shift-JIS character is never
        // a line feed.
        const char* lineBreak = std::strchr(text, '\n');
        EXPECT_EQ(lineBreak != nullptr, twoLines) << detail;
        if (lineBreak != nullptr) {
            // The comma takes more than one byte, so its length is measured before stepping back
            // from the line break to compare it.
            const std::size_t comma = std::strlen("、"_sj);
            EXPECT_EQ(std::strncmp(lineBreak - comma, "、"_sj, comma), 0) << detail;
        }
    }
}

}  // namespace
}  // namespace qv::test
