// The horse id space: ranges, conversions and the forwarding of horse accessors.
#include <gtest/gtest.h>

#include "WorldTablesFixture.h"
#include "world/HorseId.h"
#include "world/IdTests.h"

namespace qv::test {
namespace {

// Adding the four range tests as numbers catches both kinds of mistake: a sum of 2 would mean that
// two tables claim the id, a 0 below 3840 that no table does. The loop runs on to 3999, so ids
// past the end are seen to belong to no table.
TEST(HorseIdSpace, RangesAreDisjointAndCoverEveryValidId) {
    for (std::uint32_t id = 0; id < 4000; ++id) {
        const int tables = isMainHorseId(id) + isAbroadHorseId(id) + isOceaniaHorseId(id) +
                           isPublicHorseId(id);
        EXPECT_EQ(tables, isValidHorseId(id) ? 1 : 0) << id;
    }
    EXPECT_TRUE(isValidHorseId(3839));
    EXPECT_FALSE(isValidHorseId(3840));
    EXPECT_TRUE(isPublicHorseId(3839));
    EXPECT_FALSE(isOceaniaHorseId(3704));
    EXPECT_TRUE(isValidHorseId(0x10000 + 5));  // low 16 bits only
}

TEST(HorseIdSpace, ConversionsGiveTheSpareIndexOrNone) {
    struct Case {
        std::uint32_t value, abroadIndex, oceaniaIndex, publicIndex;
    };
    // An id outside a table's range converts to that table's size, one past its last index: 1300,
    // 4 or 136. So 2400 is abroad index 0 and 3699 is 1299, while 3700 gives the spare 1300 there
    // and index 0 in the Oceania table.
    const Case cases[] = {
        {100, 1300, 4, 136}, {2400, 0, 4, 136}, {3699, 1299, 4, 136},
        {3700, 1300, 0, 136}, {3703, 1300, 3, 136}, {3704, 1300, 4, 0},
        {3839, 1300, 4, 135}, {3840, 1300, 4, 136},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(abroadHorseIndex(c.value), c.abroadIndex) << c.value;
        EXPECT_EQ(oceaniaHorseIndex(c.value), c.oceaniaIndex) << c.value;
        EXPECT_EQ(publicHorseIndex(c.value), c.publicIndex) << c.value;
    }
    // In the other direction an index equal to the table's size must give the none id. Plain
    // addition would run into the next range: 2400 + 1300 is 3700, an Oceania horse.
    EXPECT_EQ(abroadHorseId(1300), kNoHorse);
    EXPECT_EQ(abroadHorseId(0), 2400u);
    EXPECT_EQ(oceaniaHorseId(3), 3703u);
    EXPECT_EQ(oceaniaHorseId(4), kNoHorse);
    EXPECT_EQ(publicHorseId(135), 3839u);
    EXPECT_EQ(publicHorseId(136), kNoHorse);
}

TEST(SharedIdTests, LimitsAndNoneValues) {
    // The none value lies one past the last valid id, and only the looser test accepts it: 8966 is
    // a base horse reference but no valid base horse, and 240 does the same for jockeys. One
    // further, 8967 or 241, fails the looser test too.
    EXPECT_TRUE(isBaseHorseRef(8966));
    EXPECT_FALSE(isValidBaseHorse(8966));
    EXPECT_FALSE(isBaseHorseRef(8967));
    EXPECT_TRUE(isJockeyIdOrNone(240));
    EXPECT_FALSE(isValidJockeyId(240));
    EXPECT_FALSE(isJockeyIdOrNone(241));
    EXPECT_TRUE(isExtraJockeyIndex(123));
    EXPECT_FALSE(isExtraJockeyIndex(124));
    EXPECT_FALSE(isValidSireId(360));
    EXPECT_FALSE(isValidPonyId(2300));
    EXPECT_FALSE(isValidTrainerId(90));
    EXPECT_FALSE(isValidOwnerId(50));
    EXPECT_FALSE(isValidBreederId(50));
    EXPECT_FALSE(isFriendIndex(4));
}

using HorseForwarding = WorldTablesTest;

TEST_F(HorseForwarding, TheNoneIdAnswersTheSpareValues) {
    EXPECT_EQ(horseBaseIndex(kNoHorse), kNoBaseHorse);
    EXPECT_EQ(horseAbility(kNoHorse), 1u);
    EXPECT_EQ(horseSpeed(kNoHorse), 0u);
    EXPECT_EQ(horseBloodLine(kNoHorse), 63u);
    EXPECT_EQ(horseClass(kNoHorse), 0u);
    EXPECT_EQ(horseJockey(kNoHorse), kNoJockey);
    EXPECT_EQ(horseNextRace(kNoHorse), kNoRaceKey);
    EXPECT_EQ(horseIdealBodyWeight(kNoHorse), 400u);
    EXPECT_EQ(horseBodyWeight(kNoHorse), 370u);
    EXPECT_EQ(horseBuild(kNoHorse), 2u);
    EXPECT_EQ(horseDam(kNoHorse), kNoMare);
    EXPECT_EQ(horseRestFarm(kNoHorse), kNoBreeder);
    EXPECT_EQ(horseWeightState(kNoHorse), 1u);
    EXPECT_STREQ(horseName(kNoHorse), "");
    EXPECT_EQ(horseNameId(kNoHorse, 0), 0u);
    // Writes through the none id change nothing anywhere.
    const auto before = tableImage<HorseTable>();
    // The comparison covers the whole table image, so a write that landed in some other record
    // would show as well.
    setHorseCondition(kNoHorse, 5);
    setHorseClass(kNoHorse, 3);
    EXPECT_EQ(addHorseCondition(kNoHorse, 3), 0u);
    EXPECT_EQ(tableImage<HorseTable>(), before);
}

TEST_F(HorseForwarding, EveryVisitingHorseIsOpenClass) {
    for (std::uint32_t id = kFirstAbroadHorseId; id < kHorseIdCount; ++id) {
        ASSERT_EQ(horseClass(id), 6u) << id;
    }
    setHorseClass(2400, 3);
    EXPECT_EQ(horseClass(2400), 6u);
    EXPECT_EQ(horseClass(3840), 0u);
}

// The index within a table is the id less the first id of its range: 2405 is abroad record 5, 3701
// Oceania record 1 and 3710 public record 6. Each value is set by horse id and read through the
// table's own getter.
TEST_F(HorseForwarding, FieldsGoToTheTableThatHoldsTheHorse) {
    setHorseSex(2405, 1);
    EXPECT_EQ(abroadHorseSex(5), 1u);
    setHorseJockey(3701, 17);
    EXPECT_EQ(oceaniaHorseJockey(1), 17u);
    setHorseCondition(3710, 25);
    EXPECT_EQ(publicHorseCondition(6), 25u);
    setHorseIdealWeightCode(3702, 40);
    EXPECT_EQ(oceaniaHorseIdealWeightCode(2), 40u);
    // Fields a table does not keep answer its fixed value; their setters do nothing.
    setHorseDam(3705, 12);
    EXPECT_EQ(horseDam(3705), kNoMare);
    setHorseBodyWeightCode(3700, 20);
    EXPECT_EQ(horseBodyWeightCode(3700), 0u);
    EXPECT_EQ(horseBuild(3700), 2u);
    EXPECT_EQ(horseBuild(2400), 1u);  // a fresh foreign record
    setHorseBreeder(2401, 44);
    EXPECT_EQ(horseRestFarm(2401), 44u);  // a foreign horse rests at its breeder's
    EXPECT_EQ(horseBestGradeAt3(2401), 0u);
}

TEST_F(HorseForwarding, InnateValuesComeFromTheBaseRecord) {
    // Horse 2410 is tied to base record 77, so its speed, age and stamina are read from and
    // written to that record.
    giveBase(2410, 77, 4);
    setBaseHorseSpeed(77, 66);
    EXPECT_EQ(horseSpeed(2410), 66u);
    EXPECT_EQ(horseAge(2410), 4u);
    setHorseStamina(2410, 101);  // the base range holds
    EXPECT_EQ(baseHorseStamina(77), 0u);
    setHorseStamina(2410, 90);
    EXPECT_EQ(baseHorseStamina(77), 90u);
    // 8966, the none reference, may be stored; 8967 is refused and leaves the earlier value
    // standing.
    setHorseBaseIndex(12, 8966);
    EXPECT_EQ(horseBaseIndex(12), 8966u);
    setHorseBaseIndex(12, 8967);
    EXPECT_EQ(horseBaseIndex(12), 8966u);
}

TEST_F(HorseForwarding, DrawnValuesOfOceaniaHorsesStayInTheirRanges) {
    setOceaniaHorseIdealWeightCode(0, 1);  // 372 kg
    setOceaniaHorseIdealWeightCode(1, 100);  // 570 kg
    bool conditionVaried = false;
    // The range checks alone would pass for a constant, so at least one later draw must also
    // differ from this first one.
    std::uint32_t first = horseCondition(3700);
    for (int i = 0; i < 200; ++i) {
        const std::uint32_t condition = horseCondition(3700);
        EXPECT_GE(condition, 15u);
        EXPECT_LE(condition, 30u);
        conditionVaried |= condition != first;
        EXPECT_LE(horseFatigue(3700), 31u);
        EXPECT_LE(horseFatigue(3704), 31u);
        // The drawn weight stays within 6 kg of the ideal and never falls below 370: an ideal of
        // 372 gives 370 to 378, not 366 to 378, and 570 gives 564 to 576.
        EXPECT_GE(horseBodyWeight(3700), 370u);
        EXPECT_LE(horseBodyWeight(3700), 378u);
        EXPECT_LE(horseBodyWeight(3701), 576u);
        EXPECT_GE(horseBodyWeight(3701), 564u);
    }
    EXPECT_TRUE(conditionVaried);
    setHorseCondition(3700, 5);  // nothing to set
    EXPECT_EQ(horseWeightState(3700), 1u);
}

}  // namespace
}  // namespace qv::test
