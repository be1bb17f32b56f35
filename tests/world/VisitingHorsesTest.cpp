// Foreign, Oceania and local-track horse records.
#include <gtest/gtest.h>

#include <vector>

#include "WorldTablesFixture.h"
#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RacePriorities.h"

namespace qv::test {
namespace {

using VisitingHorses = WorldTablesTest;

// Exercises the records of horses from abroad, Oceania and the local tracks, which are addressed
// by their index in their own table. The general horse functions reach the same records by horse
// id: index 0 is horse 2400 abroad, 3700 in Oceania and 3704 on the local tracks. Several tests
// therefore write by index and read by id. The win lists need a race priority table as well, which
// a fixture of their own fills.
TEST_F(VisitingHorses, ForeignRecordFixedValuesAndRanges) {
    // Index 1300 is one past the last record, so these are the fixed answers for a bad index. They
    // differ from those of the fresh record 0.
    EXPECT_EQ(abroadHorseBuild(1300), 2u);
    EXPECT_EQ(abroadHorseBuild(0), 1u);
    EXPECT_EQ(abroadHorseIdealWeightCode(1300), 15u);
    EXPECT_EQ(abroadHorseClass(1300), 0u);
    EXPECT_EQ(abroadHorseClass(0), 6u);
    EXPECT_EQ(abroadHorseNameId(0, 2), 0u);
    setAbroadHorseBestGrade(0, 3);
    EXPECT_EQ(horseBestGrade(2400), 3u);
    // A grade set through the table counts as won at an older age, so the grade at 3 stays 0.
    EXPECT_EQ(horseBestGradeOlder(2400), 3u);
    EXPECT_EQ(horseBestGradeAt3(2400), 0u);
    setAbroadHorseFatigue(0, 31);
    setAbroadHorseCondition(0, 32);
    EXPECT_EQ(abroadHorseCondition(0), 0u);
    EXPECT_EQ(abroadHorseFatigue(0), 31u);
    // The flag holds one bit: 4 is stored as 1 and must not spill into the fatigue beside it.
    setAbroadHorseAtStud(0, 4);
    EXPECT_EQ(isAbroadHorseAtStud(0), 1u);
    EXPECT_EQ(abroadHorseFatigue(0), 31u);  // the flag beside it
}

TEST_F(VisitingHorses, ForeignGrowthAdjustmentClampsAndStrayWritesHitTheSpare) {
    // Growth adjustments are clamped to -100 to 100, unlike condition, where a value out of range
    // is refused.
    setAbroadHorseGrowthAdjustment(4, -120);
    EXPECT_EQ(abroadHorseGrowthAdjustment(4), -100);
    setAbroadHorseGrowthAdjustment(4, 127);
    EXPECT_EQ(abroadHorseGrowthAdjustment(4), 100);
    std::vector<std::uint8_t> before = tableImage<AbroadHorseTable>();
    // 1300 records of 24 bytes are the real horses. Cutting the image there leaves out the spare,
    // which the write to index 1300 may change.
    before.resize(1300 * 24);
    setAbroadHorseGrowthAdjustment(1300, 50);
    std::vector<std::uint8_t> after = tableImage<AbroadHorseTable>();
    after.resize(1300 * 24);
    EXPECT_EQ(after, before);
    EXPECT_EQ(abroadHorseGrowthAdjustment(1300), 0);
}

TEST_F(VisitingHorses, RegionsOfTheSmallTables) {
    // Region 7 is the highest this table takes. 8 leaves the horse at 6, the region a bad index
    // also answers.
    setOceaniaHorseRegion(0, 8);
    EXPECT_EQ(oceaniaHorseRegion(0), 6u);
    setOceaniaHorseRegion(0, 7);
    EXPECT_EQ(oceaniaHorseRegion(0), 7u);
    EXPECT_EQ(horseRegion(3700), 7u);
    // Local-track regions go up to 21. 22 is not taken and the horse reads 8, as does the bad
    // index 136.
    setPublicHorseRegion(0, 22);
    EXPECT_EQ(publicHorseRegion(0), 8u);
    setPublicHorseRegion(0, 21);
    EXPECT_EQ(publicHorseRegion(0), 21u);
    EXPECT_EQ(horseRegion(3704), 21u);
    EXPECT_EQ(publicHorseRegion(136), 8u);
    EXPECT_EQ(oceaniaHorseRegion(4), 6u);
    EXPECT_EQ(publicHorseCondition(0), 0u);  // the field beside the region
}

// Adds the priority table that orders the wins. With rank equal to name id, a smaller number in
// these tests is a better win.
class WinLists : public WorldTablesTest {
protected:
    // A priority table that ranks every name below 744 at its own id, so a rank is written as
    // a name id.
    void SetUp() override {
        WorldTablesTest::SetUp();
        // The block is global and may already be allocated, so it is allocated only when needed
        // but refilled for each test.
        if (!RacePriority.isAllocated()) {
            ASSERT_EQ(RacePriority.allocate(kRacePrioritySize), 1);
        }
        for (std::uint32_t position = 0; position < kPriorityRankCount; ++position) {
            // Ranks are 16-bit little-endian values, so the rank of a name lies at twice its id.
            storeLittle<std::uint16_t>(RacePriority.data() + 2 * position, static_cast<std::uint16_t>(position));
        }
    }
    void TearDown() override {
        RacePriority.free();
        WorldTablesTest::TearDown();
    }

    // Returns empty positions too, as 0xFFFF, so a comparison also shows where the list ends.
    static std::vector<std::uint32_t> publicWins(std::uint32_t i) {
        std::vector<std::uint32_t> wins;
        for (std::uint32_t p = 0; p < kPublicWinPositions; ++p) wins.push_back(publicHorseSlot(i, p));
        return wins;
    }
};

TEST_F(WinLists, WinsStayInPriorityOrder) {
    ASSERT_EQ(racePriorityRank(40), 40u);
    for (std::uint32_t rank : {90u, 10u, 40u}) addPublicHorseWin(0, rank);
    // Winning the same race again adds a second entry beside the first. Wins are not merged.
    EXPECT_EQ(addPublicHorseWin(0, 40), 1u);
    EXPECT_EQ(publicWins(0), (std::vector<std::uint32_t>{10, 40, 40, 90, 0xFFFF}));
}

TEST_F(WinLists, AFullListDropsTheWorstOrTheNewWin) {
    for (std::uint32_t rank : {1u, 2u, 3u, 4u, 5u}) addPublicHorseWin(1, rank);
    EXPECT_EQ(addPublicHorseWin(1, 6), 0u);
    EXPECT_EQ(publicWins(1), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    // Rank 0 beats the whole list, so it goes in front, the others move back and 5 falls off the
    // end.
    EXPECT_EQ(addPublicHorseWin(1, 0), 1u);
    EXPECT_EQ(publicWins(1), (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(addPublicHorseWin(1, 1462), 0u);  // not a race name
}

TEST_F(WinLists, OceaniaListHoldsTwo) {
    addOceaniaHorseWin(0, 5);
    addOceaniaHorseWin(0, 20);
    // 10 goes between 5 and 20, and 20 is pushed out of the two positions.
    addOceaniaHorseWin(0, 10);
    EXPECT_EQ(oceaniaHorseSlot(0, 0), 5u);
    EXPECT_EQ(oceaniaHorseSlot(0, 1), 10u);
    EXPECT_EQ(addOceaniaHorseWin(0, 30), 1u);  // dropped beyond the list, as the list rule goes
    EXPECT_EQ(oceaniaHorseSlot(0, 1), 10u);
    EXPECT_EQ(oceaniaHorseSlot(0, 2), 0xFFFFu);
    EXPECT_EQ(addOceaniaHorseWin(4, 3), 0u);
}

TEST_F(WinLists, PrizeMoneyCountsTheListedWins) {
    for (std::uint32_t rank : {1u, 2u, 3u}) addPublicHorseWin(2, rank);
    // A listed local-track win is worth 5000, so three give 15000, and class earnings are half of
    // that, 7500. An Oceania win is worth 10000. Only wins still on the list count.
    EXPECT_EQ(publicHorsePrizeMoney(2), 15000u);
    EXPECT_EQ(publicHorseClassEarnings(2), 7500u);
    EXPECT_EQ(horsePrizeMoney(publicHorseId(2)), 15000u);
    EXPECT_EQ(horseClassEarnings(publicHorseId(2)), 7500u);
    addOceaniaHorseWin(1, 7);
    addOceaniaHorseWin(1, 8);
    EXPECT_EQ(oceaniaHorsePrizeMoney(1), 20000u);
    for (std::uint32_t rank : {1u, 2u, 3u, 4u, 5u}) addPublicHorseWin(3, rank);
    EXPECT_EQ(publicHorsePrizeMoney(3), 25000u);
    std::uint16_t list[kPublicWinPositions];
    // Position 0 is left empty on purpose: the count skips the gap, but the copied list keeps it,
    // so a win stays at its own position.
    setPublicHorseSlot(4, 1, 12);
    EXPECT_EQ(publicHorseWinCount(4, list), 1u);
    EXPECT_EQ(list[0], 0xFFFFu);
    EXPECT_EQ(list[1], 12u);
    EXPECT_EQ(oceaniaHorsePrizeMoney(4), 0u);
}

TEST_F(WinLists, SlotSetterTakesRaceNamesOnly) {
    setPublicHorseSlot(5, 0, 1462);
    EXPECT_EQ(publicHorseSlot(5, 0), 0xFFFFu);
    setPublicHorseSlot(5, 5, 3);
    EXPECT_EQ(publicHorseSlot(5, 5), 0xFFFFu);
    addPublicHorseWin(5, 7);
    // The list argument is optional; nullptr asks for the count alone.
    EXPECT_EQ(publicHorseWinCount(5, nullptr), 1u);
    clearPublicHorseWins(5);
    EXPECT_EQ(publicHorseWinCount(5, nullptr), 0u);
}

TEST_F(VisitingHorses, LocalTrackWeightsAndNextRace) {
    setPublicHorseBodyWeight(0, 369);
    // Weights start at 370, so 369 is raised to it.
    EXPECT_EQ(publicHorseBodyWeight(0), 370u);
    setPublicHorseBodyWeight(0, 600);
    // Code 115 fits steps of two from 370: 370 + 2 * 115 = 600.
    EXPECT_EQ(publicHorseBodyWeightCode(0), 115u);
    EXPECT_EQ(publicHorseSex(0), 0u);  // the bit above the weight code
    setPublicHorseIdealBodyWeight(0, 570);
    // At 600 the horse is 30 above its ideal 570, and state 2 stands for too heavy.
    EXPECT_EQ(publicHorseWeightState(0), 2u);
    setCurrentDate(2, 0, 0);
    giveBase(3704, 60, 5);
    const RaceKey later = calendarKey(4, 0);
    // The entrant counter starts from 0, so the last check sees this booking alone.
    clearCounter(later);
    EXPECT_EQ(setHorseNextRace(3704, later, 0), 1u);
    // The stored key carries the horse's age, 5, in its year field, although the key passed in had
    // year 0.
    EXPECT_EQ(horseNextRace(3704), later.withYear(5));
    // A local-track horse does not take a pasture rest: the key leaves it without a next race, and
    // its place among the entrants is given back.
    setHorseNextRace(3704, kPastureRestKey, 0);
    EXPECT_EQ(horseNextRace(3704), kNoRaceKey);
    EXPECT_EQ(plannedEntrantCount(later), 0u);
}

}  // namespace
}  // namespace qv::test
