#include "game/world/GameHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"

namespace qv {
namespace {

TEST(AptitudeTest, ScoreIsTenTimesStaminaOverSpeedAround2000) {
    EXPECT_EQ(aptitudeScore(60, 79), 2190u);
    EXPECT_EQ(aptitudeScore(0, 100), 3000u);
    EXPECT_EQ(aptitudeScore(100, 0), 1000u);
    EXPECT_EQ(aptitudeScore(50, 50), 2000u);
}

TEST(AptitudeTest, ClassBands) {
    struct Case {
        std::uint32_t speed, stamina, want;
    };
    const Case cases[] = {
        {60, 80, 5},   // both at least 60 and the sum 140: 万能
        {80, 60, 5},   {100, 100, 5},
        {60, 79, 2},   // sum 139: by the score 2190
        {59, 100, 3},  // speed just short of 60: by the score 2410
        {100, 0, 0},   // score 1000, the bottom of band 0
        {0, 100, 4},   // score 3000: the top band includes its end
        {0, 99, 4},    // score 2990, the top of band 4
        {61, 20, 1},   // t - s = -41: score 1590
        {80, 0, 0},    // -80: 1200, band 0
        {60, 0, 1},    // -60: 1400, the bottom of band 1
        {61, 0, 0},    // -61: 1390, the top of band 0
        {21, 0, 1},    // -21: 1790, top of band 1
        {20, 0, 2},    // -20: 1800, band 2
        {0, 19, 2},    // 19: 2190, top of band 2
        {0, 20, 3},    // 20: 2200, band 3
        {0, 59, 3},    {0, 60, 4},
        {200, 0, 0},   // out of the scale: score 0
        {0, 200, 0},   // score 4000, above every band
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aptitudeClass(c.speed, c.stamina), c.want) << c.speed << ", " << c.stamina;
    }
}

TEST(CompareUnsignedTest, DirectionAndTies) {
    EXPECT_EQ(compareUnsigned(0, 5, 5), 0);
    EXPECT_EQ(compareUnsigned(1, 5, 5), 0);
    EXPECT_EQ(compareUnsigned(0, 4, 5), 1);  // largest first: the right one goes ahead
    EXPECT_EQ(compareUnsigned(0, 5, 4), 0);
    EXPECT_EQ(compareUnsigned(1, 5, 4), 1);  // smallest first
    EXPECT_EQ(compareUnsigned(7, 4, 5), 0);  // any non-zero flag
    EXPECT_EQ(compareUnsigned(0, 1, 0x80000000u), 1);  // unsigned, not signed
}

TEST(CompareUnsignedTest, SortsStablyBothWays) {
    std::array<std::uint32_t, 6> keys{3, 1, 3, 2, 1, 3};
    std::array<std::uint16_t, 6> tags{0, 1, 2, 3, 4, 5};
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, 6, compareUnsigned, keys.data(),
                                                               tags.data(), nullptr);
    EXPECT_EQ(keys, (std::array<std::uint32_t, 6>{3, 3, 3, 2, 1, 1}));
    EXPECT_EQ(tags, (std::array<std::uint16_t, 6>{0, 2, 5, 3, 1, 4}));

    keys = {3, 1, 3, 2, 1, 3};
    tags = {0, 1, 2, 3, 4, 5};
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(1, 6, compareUnsigned, keys.data(),
                                                               tags.data(), nullptr);
    EXPECT_EQ(keys, (std::array<std::uint32_t, 6>{1, 1, 2, 3, 3, 3}));
    EXPECT_EQ(tags, (std::array<std::uint16_t, 6>{1, 4, 3, 0, 2, 5}));
}

TEST(ColourTest, PlaceColours) {
    EXPECT_EQ(placeColour(0), 0x7C42);
    EXPECT_EQ(placeColour(1), 0x5842);
    EXPECT_EQ(placeColour(2), 0x3042);
    EXPECT_EQ(placeColour(3), 0x0421);
    EXPECT_EQ(placeColour(0xFFFFFFFFu), 0x0421);
}

// A race table whose race g has grade g (0-10), and race 0 a ＧⅠ as well as race 10.
class RaceGradeColourTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(RaceDataMem.isAllocated());
        ASSERT_EQ(RaceDataMem.allocate(kRaceDataMemSize), 1);
        std::memset(RaceDataMem.data(), 0, kRaceDataMemSize);
        for (std::uint32_t grade = 0; grade <= 10; ++grade) setGrade(grade, grade);
        setGrade(0, 10);
    }
    void TearDown() override { RaceDataMem.free(); }

    static void setGrade(std::uint32_t race, std::uint32_t grade) {
        Field32<2, 0x00007800u>::set(RaceDataMem.data() + 8 * race, grade);
    }
};

TEST_F(RaceGradeColourTest, GradedRacesHaveTheirColours) {
    //                                  grade: 0 (race 0 is a ＧⅠ here), 1 .. 7, ＧⅢ, ＧⅡ, ＧⅠ
    const std::uint16_t want[11] = {0x1979, 0x0421, 0x0421, 0x0421, 0x0421, 0x0421,
                                    0x0421, 0x0421, 0x0DA4, 0x6800, 0x1979};
    for (std::uint32_t race = 0; race <= 10; ++race) {
        EXPECT_EQ(raceGradeColour(race), want[race]) << race;
    }
    EXPECT_EQ(raceGradeColour(11), 0x0421);
}

TEST_F(RaceGradeColourTest, AnInvalidRaceIsNotReadAsRaceZero) {
    EXPECT_EQ(raceGradeColour(1561), 0x0421);
    EXPECT_EQ(raceGradeColour(1562), 0x0421);
    EXPECT_EQ(raceGradeColour(0xFFFF), 0x0421);
}

TEST(RegionTest, RegionToCountryAndGroup) {
    //                               region: 0  1  2  3  4  5  6  7  8 .. 21, 22
    const std::uint32_t country[23] = {0, 0, 1, 3, 4, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint32_t group[23] = {0, 0, 1, 2, 2, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint32_t region = 0; region < 23; ++region) {
        EXPECT_EQ(countryOfRegion(region), country[region]) << region;
        EXPECT_EQ(regionGroupOf(region), group[region]) << region;
    }
    EXPECT_EQ(countryOfRegion(0xFFFFFFFFu), 0u);
    EXPECT_EQ(regionGroupOf(0xFFFFFFFFu), 0u);
}

TEST(RegionTest, RecordTimeRows) {
    //                             Japan USA Can Ire UK Ita Ger Fra Aus NZ Dubai, 11
    const std::uint32_t row[12] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0};
    for (std::uint32_t country = 0; country < 12; ++country) {
        EXPECT_EQ(recordTimeRow(country), row[country]) << country;
    }
}

TEST(RegionTest, ConditionGroups) {
    //                                 group: 0  1  2  3  4  5  6  7  8  9  10 11 12 13 14  15, 16
    const std::uint32_t country[17] = {0, 0, 0, 0, 0, 0, 4, 4, 3, 7, 1, 1, 1, 1, 10, 2, 2};
    const std::uint32_t ageGroup[17] = {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 2, 0, 0};
    for (std::uint32_t g = 0; g < 17; ++g) {
        EXPECT_EQ(countryOfConditionGroup(g), country[g]) << g;
        EXPECT_EQ(ageGroupClass(g), ageGroup[g]) << g;
    }
}

TEST(SmallHelpersTest, RaceDayAndArea) {
    EXPECT_EQ(dayPhaseOfRaceDay(0), 1u);
    EXPECT_EQ(dayPhaseOfRaceDay(1), 2u);
    EXPECT_EQ(raceAreaCode(5), 5u);
}

TEST(SmallHelpersTest, PortraitSeasonFlagIsTheFarmScene) {
    EXPECT_EQ(setShiftedSeasonPortraits(1), 1u);
    EXPECT_EQ(isShiftedSeasonPortraits(), 1u);
    setShiftedSeasonPortraits(0);
    EXPECT_EQ(isShiftedSeasonPortraits(), 0u);
}

TEST(SmallHelpersTest, VersusModeFlag) {
    EXPECT_EQ(versusModeActive(), 0);
    setVersusModeActive(1);
    EXPECT_EQ(versusModeActive(), 1);
    setVersusModeActive(0);
    EXPECT_EQ(versusModeActive(), 0);
}

}  // namespace
}  // namespace qv
