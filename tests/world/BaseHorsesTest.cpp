// Base horse records: fixed values, ranges, derived values.
#include <gtest/gtest.h>

#include "WorldTablesFixture.h"
#include "world/BaseHorses.h"

namespace qv::test {
namespace {

using BaseHorses = WorldTablesTest;

// Checks base horse records and the values derived from them. The cases on the record tables store
// values through setters, some of them just past the accepted range, and read them back. The
// derived cases call plain functions of a few numbers and need no tables. One case goes through a
// horse to the base record it is linked to, where the vitality cap is kept.
TEST_F(BaseHorses, InvalidIndexReadsTheFixedValues) {
    EXPECT_EQ(baseHorseAbility(8966), 1u);
    EXPECT_EQ(baseHorseBloodLine(8966), 63u);
    EXPECT_EQ(baseHorseSpeed(8966), 0u);
    EXPECT_EQ(baseHorseRunningStyle(8966), 0u);
    EXPECT_EQ(baseHorseDistanceAptitude(8966), 0u);
    EXPECT_EQ(addBaseHorseAbility(8966, 5), 1u);
    EXPECT_EQ(subtractBaseHorseSpeed(8966, 5), 0u);
}

TEST_F(BaseHorses, SettersKeepTheirRanges) {
    setBaseHorseBloodLine(3, 62);
    setBaseHorseBloodLine(3, 63);
    EXPECT_EQ(baseHorseBloodLine(3), 62u);
    setBaseHorseVitalityCapCode(3, 50);
    setBaseHorseVitalityCapCode(3, 51);
    EXPECT_EQ(baseHorseVitalityCapCode(3), 50u);
    // The cap is stored as a code. Code 50, the highest accepted, reads as 200, and code 20 reads
    // as 140 further down: both are 100 plus twice the code.
    EXPECT_EQ(baseHorseVitalityCap(3), 200u);
    setBaseHorseFaceMarking(3, 3);
    EXPECT_EQ(baseHorseFaceMarking(3), 0u);
    // A marking of 7 reads back as 1, whereas leg 4 is not taken at all and reads 0.
    setBaseHorseLegMarking(3, 2, 7);
    setBaseHorseLegMarking(3, 4, 1);
    EXPECT_EQ(baseHorseLegMarking(3, 2), 1u);
    EXPECT_EQ(baseHorseLegMarking(3, 1), 0u);
    EXPECT_EQ(baseHorseLegMarking(3, 4), 0u);
    setBaseHorseCarriesWeightWell(3, 9);
    EXPECT_EQ(baseHorseCarriesWeightWell(3), 1u);
    EXPECT_EQ(baseHorseBloodLine(3), 62u);  // neighbours untouched
}

TEST_F(BaseHorses, AbilityNeverFallsToTheFreeMark) {
    setBaseHorseAbility(5, 5);
    // 5 - 10 stops at 1, which keeps the record from counting as free. Adding 200 to that 1 then
    // stops at 100.
    EXPECT_EQ(subtractBaseHorseAbility(5, 10), 1u);
    EXPECT_FALSE(isBaseHorseFree(5));
    EXPECT_EQ(addBaseHorseAbility(5, 200), 100u);
    setBaseHorseAge(5, 30);
    EXPECT_EQ(ageBaseHorse(5), 30u);
    initBaseHorse(5);
    EXPECT_TRUE(isBaseHorseFree(5));
    EXPECT_EQ(baseHorseAge(5), 0u);
}

TEST(BaseHorseDerived, RunningStyle) {
    // A first number equal to the second gives 2 and a lower one gives 3. When it is higher, the
    // third number decides: 3 gives 0 and 1 gives 1.
    EXPECT_EQ(runningStyleOf(5, 5, 1), 2u);
    EXPECT_EQ(runningStyleOf(6, 5, 3), 0u);
    EXPECT_EQ(runningStyleOf(6, 5, 1), 1u);
    EXPECT_EQ(runningStyleOf(4, 5, 2), 3u);
}

TEST(BaseHorseDerived, DistanceAptitudeBandsIncludeTheTop) {
    struct Case {
        std::uint32_t speed, stamina, aptitude;
    };
    // Speed 10 and stamina 60 score 2500 and fall in band 3, while 0 and 60 score 2600, where band
    // 4 begins.
    const Case cases[] = {
        {60, 80, 5}, {70, 50, 2}, {100, 0, 0}, {90, 0, 0}, {60, 0, 1},
        {0, 100, 4},  // score 3000: the last band holds it
        {0, 60, 4}, {10, 60, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aptitudeClass(c.speed, c.stamina), c.aptitude) << c.speed << "/" << c.stamina;
    }
}

TEST(BaseHorseDerived, BuildGroupsAndClasses) {
    EXPECT_EQ(racehorseBuildOf(80, 40), 0u);
    EXPECT_EQ(racehorseBuildOf(40, 80), 2u);
    EXPECT_EQ(racehorseBuildOf(60, 60), 1u);
    const std::uint32_t groups[8] = {0, 1, 2, 3, 3, 3, 4, 4};
    for (std::uint32_t coat = 0; coat < 8; ++coat) EXPECT_EQ(coatGroup(coat), groups[coat]);
    // Growth types go in pairs, so the class is the type halved and rounded down: type 5 gives 2.
    const std::uint32_t classes[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (std::uint32_t type = 0; type < 8; ++type) EXPECT_EQ(growthClassOfType(type), classes[type]);
}

TEST_F(BaseHorses, HorseLevelVitalityCap) {
    giveBase(10, 10, 4);
    setBaseHorseVitalityCapCode(10, 20);
    EXPECT_EQ(horseVitalityCap(10), 140u);
    // 99 is refused and the cap stays at 140, while 200 is stored as code (200 - 100) / 2 = 50.
    setHorseVitalityCap(10, 99);
    EXPECT_EQ(horseVitalityCap(10), 140u);
    setHorseVitalityCap(10, 200);
    EXPECT_EQ(horseVitalityCapCode(10), 50u);
}

TEST(AptitudeTest, ScoreIsTenTimesStaminaOverSpeedAround2000) {
    // "Over" means minus here: the score is 2000 + 10 x (stamina - speed), so 60 and 79 give 2000
    // + 190.
    EXPECT_EQ(aptitudeScore(60, 79), 2190u);
    EXPECT_EQ(aptitudeScore(0, 100), 3000u);
    EXPECT_EQ(aptitudeScore(100, 0), 1000u);
    EXPECT_EQ(aptitudeScore(50, 50), 2000u);
}

TEST(AptitudeTest, ClassBands) {
    struct Case {
        std::uint32_t speed, stamina, want;
    };
    // Class 5 is decided before the score: 80 and 60 score 1800, which alone would give 2.
    // Otherwise the bands start at 1000, 1400, 1800, 2200 and 2600. A score outside 1000 to 3000
    // also answers 0, so class 0 does not prove that the score lies in band 0.
    const Case cases[] = {
        {60, 80, 5},                               // both at least 60 and the sum 140: 万能
        {80, 60, 5},  {100, 100, 5}, {60, 79, 2},  // sum 139: by the score 2190
        {59, 100, 3},                              // speed just short of 60: by the score 2410
        {100, 0, 0},                               // score 1000, the bottom of band 0
        {0, 100, 4},                               // score 3000: the top band includes its end
        {0, 99, 4},                                // score 2990, the top of band 4
        {61, 20, 1},                               // t - s = -41: score 1590
        {80, 0, 0},                                // -80: 1200, band 0
        {60, 0, 1},                                // -60: 1400, the bottom of band 1
        {61, 0, 0},                                // -61: 1390, the top of band 0
        {21, 0, 1},                                // -21: 1790, top of band 1
        {20, 0, 2},                                // -20: 1800, band 2
        {0, 19, 2},                                // 19: 2190, top of band 2
        {0, 20, 3},                                // 20: 2200, band 3
        {0, 59, 3},   {0, 60, 4},    {200, 0, 0},  // out of the scale: score 0
        {0, 200, 0},                               // score 4000, above every band
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aptitudeClass(c.speed, c.stamina), c.want) << c.speed << ", " << c.stamina;
    }
}

}  // namespace
}  // namespace qv::test
