// Blood-line records: names, factors, families and nicks.
#include <gtest/gtest.h>

#include <cstring>

#include "BreedingFixture.h"
#include "platform/SjisLiteral.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks blood line records: the coded name, the packed factors and the nick bits. A line counts
// as in use once it has a name, and its factors read 0 until then, so useLine stores a name along
// with the root. Lines with the same root form a family. The comparison of a stallion and a mare
// goes from each of them through the base horse to its line and that line's family.
class BloodLines : public BreedingTest {
protected:
    // A line in use, with a one-character name.
    static void useLine(std::uint32_t l, std::uint32_t root) {
        setBloodLineName(l, "ア"_sj);
        setBloodLineRoot(l, root);
    }
};

TEST_F(BloodLines, LineSixtyThreeAndUnusedLinesAnswerNothing) {
    EXPECT_TRUE(isBloodLineInUse(63));
    EXPECT_FALSE(isBloodLineInUse(5));
    EXPECT_STREQ(bloodLineName(63), "");
    EXPECT_STREQ(bloodLineName(5), "");
    std::memset(bloodLineRecord(63), 0xFF, 28);  // whatever the spare record holds
    EXPECT_EQ(bloodLineRoot(63), 0u);
    EXPECT_EQ(bloodLineSurfaceBias(63), 0u);
    EXPECT_EQ(bloodLineEarlySpeedFlag(63), 0u);
    EXPECT_FALSE(hasBloodLineNick(63, 3));
    EXPECT_EQ(bloodLineCodedName(63)[0], 0);
    // An unused line with factors stored still reads 0.
    setBloodLineSurfaceBias(5, 2);
    EXPECT_EQ(bloodLineSurfaceBias(5), 0u);
    useLine(5, 5);
    EXPECT_EQ(bloodLineSurfaceBias(5), 2u);
}

TEST_F(BloodLines, NamesRoundTripAndAreCutToTheField) {
    setBloodLineName(2, "サンデーライン"_sj);
    EXPECT_STREQ(bloodLineName(2), "サンデーライン"_sj);
    EXPECT_TRUE(isBloodLineInUse(2));
    EXPECT_EQ(firstFreeBloodLine(), 0u);

    // Twenty characters keep their first fifteen codes and a terminator.
    setBloodLineName(3, "アイウエオカキクケコサシスセソタチツテト"_sj);
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(bloodLineCodedName(3))), 15u);
    EXPECT_EQ(bloodLineRecord(3)[15], 0);
}

TEST_F(BloodLines, ASixteenCodeNameWithoutTerminatorIsReadWithinItsField) {
    std::memset(bloodLineRecord(4), 1, 16);        // sixteen times ァ, no terminator
    std::memset(bloodLineRecord(4) + 16, 0xFF, 4);  // the factor word right behind it
    const std::uint8_t* code = bloodLineCodedName(4);
    // The byte after the sixteenth code is 0xFF, so a length of 16 means that the getter ends the
    // text itself and does not hand out the raw field.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(code)), 16u);
    // The name getter's buffers hold fourteen characters; the rest is cut whole.
    EXPECT_EQ(std::strlen(bloodLineName(4)), 28u);
}

TEST_F(BloodLines, BiasesTakeZeroToTwoAndFlagsAnyValue) {
    useLine(7, 7);
    setBloodLineSurfaceBias(7, 2);
    setBloodLineSurfaceBias(7, 3);
    EXPECT_EQ(bloodLineSurfaceBias(7), 2u);
    setBloodLineSpeedStaminaBias(7, 1);
    setBloodLineGrowthBias(7, 2);
    setBloodLineTravelFlag(7, 9);
    setBloodLineFlagA(7, 1);
    setBloodLineFlagA(7, 0);
    EXPECT_EQ(bloodLineSpeedStaminaBias(7), 1u);
    EXPECT_EQ(bloodLineGrowthBias(7), 2u);
    EXPECT_EQ(bloodLineTravelFlag(7), 1u);
    EXPECT_EQ(bloodLineFlagA(7), 0u);
    EXPECT_EQ(bloodLineRoot(7), 7u);
    // Nothing may spill above the low 18 bits, neither from the refused bias of 3 nor from the
    // flag value 9.
    EXPECT_EQ(blood_line_fields::Factors::get(bloodLineRecord(7)) >> 18, 0u);
}

TEST_F(BloodLines, NicksAreSymmetricAcrossBothWords) {
    setBloodLineNick(3, 40, 1);
    EXPECT_TRUE(hasBloodLineNick(3, 40));
    EXPECT_TRUE(hasBloodLineNick(40, 3));
    EXPECT_EQ(blood_line_fields::NicksHigh::get(bloodLineRecord(3)), 1u << 8);
    EXPECT_EQ(blood_line_fields::NicksLow::get(bloodLineRecord(40)), 1u << 3);
    setBloodLineNick(40, 3, 0);
    EXPECT_FALSE(hasBloodLineNick(3, 40));
    EXPECT_FALSE(hasBloodLineNick(40, 3));
    setBloodLineNick(3, 63, 1);
    EXPECT_FALSE(hasBloodLineNick(3, 63));
}

TEST_F(BloodLines, FamiliesAndNicksCountOnlyLinesInUse) {
    useLine(1, 1);
    useLine(2, 1);
    useLine(3, 1);
    useLine(4, 4);
    setBloodLineRoot(9, 1);  // not in use
    EXPECT_EQ(countLinesWithRoot(2), 3u);
    EXPECT_EQ(countLinesWithRoot(4), 1u);
    setBloodLineNick(1, 4, 1);
    setBloodLineNick(1, 9, 1);
    setBloodLineNick(1, 2, 1);
    EXPECT_EQ(countNicks(1), 2u);
    EXPECT_EQ(firstFreeBloodLine(), 0u);
}

TEST_F(BloodLines, StallionAndMareOfOneFamilyShareTheirLine) {
    useLine(1, 1);
    useLine(2, 1);
    useLine(3, 3);
    setSireBaseHorse(0, 100);
    setMareBaseIndex(0, 101);
    setBaseHorseBloodLine(100, 1);
    setBaseHorseBloodLine(101, 2);
    EXPECT_TRUE(sameBloodLine(0, 0));
    setBaseHorseBloodLine(101, 3);
    EXPECT_FALSE(sameBloodLine(0, 0));
    // A true answer therefore does not prove that either parent has a line.
    EXPECT_TRUE(sameBloodLine(360, 2466));  // neither has a line
}

}  // namespace
}  // namespace qv::test
