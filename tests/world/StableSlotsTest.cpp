// The player's stable slots: finding and adding horses, the weekly history and the race plan
// whose position 0 is the horse's next race.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BreedingFixture.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

// Runs the player's stable slots through their public functions, with one horse entered in slot 0
// before each test. The tests change the slot or its race plan, then read it back through the
// getters, the raw record bytes or an image of the whole table. The plan's first position and the
// horse's own next race are one value, so a change made on either side is checked on the other.
// Failure has set answers: kStableSlotCount for no slot, kNoRaceKey for no race, kNoJockey for no
// jockey, and 0 from a removal that did nothing.
constexpr std::uint32_t kSlotsHorse = 10;

class StableSlots : public BreedingTest {
protected:
    void SetUp() override {
        BreedingTest::SetUp();
        giveBase(kSlotsHorse, 500, 4);
        // Owner 38 stands for the player: findOwnHorse finds the horse under this owner and stops
        // finding it under owner 12.
        setHorseOwner(kSlotsHorse, 38);
        slot_ = addOwnHorse(kSlotsHorse);
        // The memo test compares against slot 0 by number, so the fixture's horse has to land
        // there.
        ASSERT_EQ(slot_, 0u);
    }

    // A home race (area 0) or a race in the USA (area 3) of that month and week, the horse's
    // age in its year field as the plan stores it.
    static RaceKey home(std::uint32_t month, std::uint32_t week) {
        return makeRaceKey(month, week, 0, 0, 0, 4);
    }
    static RaceKey usa(std::uint32_t month, std::uint32_t week) {
        return makeRaceKey(month, week, 0, 3, 0, 4);
    }

    // Reads position 0 and the queue behind it as one list. It is built anew at each call, so
    // plan() after a change shows the new state.
    std::vector<RaceKey> plan() const {
        std::vector<RaceKey> keys;
        for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) keys.push_back(ownHorsePlannedRace(slot_, i));
        return keys;
    }
    // Ten races a month apart, February to November.
    void fillPlan() {
        for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) insertPlannedRace(slot_, home(1 + i, 0), kNoJockey);
    }

    std::uint32_t slot_ = 0;
};

TEST_F(StableSlots, FindingAHorseNeedsItToBeThePlayers) {
    EXPECT_EQ(findOwnHorse(kSlotsHorse), slot_);
    setHorseOwner(kSlotsHorse, 12);
    EXPECT_EQ(findOwnHorse(kSlotsHorse), kStableSlotCount);
    // The slot still holds the horse: ownHorseSlotOf matches the id alone, while findOwnHorse also
    // asks who owns it.
    EXPECT_EQ(ownHorseSlotOf(kSlotsHorse), slot_);
    EXPECT_EQ(ownHorseSlotOf(kNoHorse), kStableSlotCount);  // an empty slot holds no horse
}

TEST_F(StableSlots, AddingAHorseTwiceKeepsItsSlotAndAFullStableTakesNoMore) {
    // A value other than 0 shows that adding the horse again leaves its record as it was instead
    // of resetting it.
    setOwnHorseConditionPlan(slot_, 5);
    EXPECT_EQ(addOwnHorse(kSlotsHorse), slot_);
    EXPECT_EQ(ownHorseConditionPlan(slot_), 5u);
    // Horses 100 to 128 are 29 more, which with the fixture's horse fill all 30 slots. The next
    // add has nowhere to go and answers kStableSlotCount.
    for (std::uint32_t horse = 100; horse < 129; ++horse) EXPECT_LT(addOwnHorse(horse), kStableSlotCount);
    EXPECT_EQ(addOwnHorse(200), kStableSlotCount);
    EXPECT_EQ(addOwnHorse(kNoHorse), kStableSlotCount);
    EXPECT_EQ(removeOwnHorse(slot_), 1u);
    EXPECT_EQ(removeOwnHorse(slot_), 0u);
    EXPECT_EQ(removeOwnHorse(30), 0u);
    // The freed slot is the only empty one, so the horse refused above now gets it.
    EXPECT_EQ(addOwnHorse(200), slot_);
}

TEST_F(StableSlots, TheResetKeepsOnlyTheEntryJockey) {
    setOwnHorseEntryJockey(slot_, 17);
    setOwnHorseGear3(slot_, 8);
    setOwnHorseGear5(slot_, 3);
    setOwnHorseMonthCounterB(slot_, 2);
    setOwnHorseHistoryCondition(slot_, 7, 20);
    // An emptied jockey position holds kNoJockey and not 0, because 0 is a real jockey id. The
    // reset has to write that value, and plain zeroing would not do.
    setPlannedRaceJockey(slot_, 4, 9);
    resetOwnHorseSlot(slot_);
    EXPECT_EQ(ownHorseId(slot_), kNoHorse);
    EXPECT_EQ(ownHorseEntryJockey(slot_), 17u);
    EXPECT_EQ(ownHorseGear3(slot_), 0u);
    EXPECT_EQ(ownHorseGear5(slot_), 0u);
    EXPECT_EQ(ownHorseMonthCounterB(slot_), 0u);
    EXPECT_EQ(ownHorseHistoryCondition(slot_, 7), 0u);
    EXPECT_EQ(plannedRaceJockey(slot_, 4), kNoJockey);
}

TEST_F(StableSlots, FieldSettersRefuseValuesOutOfRange) {
    setOwnHorseConditionPlan(slot_, 7);
    // 7 is the highest condition plan. A value above the range is dropped, not clamped, so the
    // earlier 7 stays.
    setOwnHorseConditionPlan(slot_, 8);
    EXPECT_EQ(ownHorseConditionPlan(slot_), 7u);
    setOwnHorseGear1(slot_, 9);
    EXPECT_EQ(ownHorseGear1(slot_), 0u);
    setOwnHorseMonthCounterA(slot_, 4);
    EXPECT_EQ(ownHorseMonthCounterA(slot_), 0u);
    setPlannedRaceJockey(slot_, 2, 241);
    EXPECT_EQ(plannedRaceJockey(slot_, 2), kNoJockey);
    // Plan positions run from 0 to 9, so position 10 is refused on writing and answers kNoJockey
    // on reading.
    setPlannedRaceJockey(slot_, 10, 5);
    EXPECT_EQ(plannedRaceJockey(slot_, 10), kNoJockey);
}

TEST_F(StableSlots, InvalidSlotsAnswerNothingAndTheirMemoIsTheSpare) {
    // The image holds the table's bytes, so comparing it after the setters for slot 30 shows a
    // stray write into any slot, not just slot 0.
    const auto before = image<StableSlotTable>();
    EXPECT_EQ(ownHorseId(30), kNoHorse);
    EXPECT_FALSE(isOwnHorseSlotUsed(30));
    EXPECT_EQ(ownHorseConditionPlan(30), 0u);
    EXPECT_EQ(ownHorsePlannedRace(30, 0), kNoRaceKey);
    EXPECT_EQ(plannedRaceJockey(30, 0), kNoJockey);
    EXPECT_EQ(plannedRacePosition(30, home(3, 0)), kRacePlanPositions);
    setOwnHorseConditionPlan(30, 3);
    insertPlannedRace(30, home(3, 0), 0);
    setOwnHorseHistoryCondition(30, 1, 5);
    HorseMemoRecord memo{};
    memo.bytes[4] = 'm';
    setOwnHorseMemo(30, &memo);
    EXPECT_EQ(image<StableSlotTable>(), before);
    // A caller writing through the memo of an invalid slot harms no real horse.
    EXPECT_NE(ownHorseMemo(30), ownHorseMemo(0));
    // Bad slot numbers share one spare memo, so the caller gets a pointer it can write through,
    // but what it writes there belongs to no horse.
    EXPECT_EQ(ownHorseMemo(30), ownHorseMemo(12345));
    ownHorseMemo(30)->bytes[4] = 'x';
    EXPECT_EQ(ownHorseMemo(0)->bytes[4], 0);
}

TEST_F(StableSlots, HistoryKeepsTheLastTwentyFourWeeks) {
    // Week n pushes condition n and fatigue 31 - n, so a value read back tells which week it came
    // from.
    for (std::uint32_t week = 1; week <= 25; ++week) {
        setHorseCondition(kSlotsHorse, week);
        setHorseFatigue(kSlotsHorse, 31 - week);
        setHorseVitality(kSlotsHorse, 200);
        pushOwnHorseHistory(slot_);
    }
    // Entry 1 is the latest push: week 25, with fatigue 31 - 25 = 6. Entry 24 is week 2, as week 1
    // has dropped out, and entry 25 lies past the history and reads 0.
    EXPECT_EQ(ownHorseHistoryCondition(slot_, 1), 25u);
    EXPECT_EQ(ownHorseHistoryFatigue(slot_, 1), 6u);
    EXPECT_EQ(ownHorseHistoryCondition(slot_, 24), 2u);
    EXPECT_EQ(ownHorseHistoryCondition(slot_, 25), 0u);
    EXPECT_EQ(ownHorseHistoryCondition(slot_, 0), 25u);  // entry 0 is the horse itself
    // Stored entries begin with entry 1 at kHistoryOffset. Entry 0 has no bytes here, since it is
    // read from the horse.
    const std::uint8_t* entry = ownHorseRecord(slot_) + stable_slot_fields::kHistoryOffset;
    EXPECT_EQ(stable_slot_fields::HistoryVitality::get(entry), 31u);
}

TEST_F(StableSlots, HistoryEntryZeroIsTheHorseAndVitalityIsScaled) {
    setOwnHorseHistoryCondition(slot_, 0, 17);
    EXPECT_EQ(horseCondition(kSlotsHorse), 17u);
    // Entry 0 goes straight to the horse and keeps the full value 150. Only stored entries are
    // scaled down.
    setOwnHorseHistoryVitality(slot_, 0, 150);
    EXPECT_EQ(horseVitality(kSlotsHorse), 150u);
    setOwnHorseHistoryVitality(slot_, 3, 100);
    // An entry takes two bytes and entry 1 comes first, so entry 3 starts at (3 - 1) * 2 = 4.
    const std::uint8_t* entry3 = ownHorseRecord(slot_) + stable_slot_fields::kHistoryOffset + 4;
    // Vitality 200 is stored as 31 and 100 as 15, which fits 100 * 31 / 200 = 15.5 rounded down.
    EXPECT_EQ(stable_slot_fields::HistoryVitality::get(entry3), 15u);
    // 201 is above the vitality range and is refused before scaling, so the stored 15 stays.
    setOwnHorseHistoryVitality(slot_, 3, 201);
    EXPECT_EQ(stable_slot_fields::HistoryVitality::get(entry3), 15u);
    setOwnHorseHistoryCondition(slot_, 3, 32);
    EXPECT_EQ(ownHorseHistoryCondition(slot_, 3), 0u);
    clearOwnHorseHistory(slot_);
    EXPECT_EQ(stable_slot_fields::HistoryVitality::get(entry3), 0u);
}

TEST_F(StableSlots, AFirstRaceBecomesTheNextRaceAndHomeRacesBookNoJockey) {
    // The key goes in with year 0 and comes back with 4, the horse's age, in that field. Jockey 5
    // is dropped because the race is in area 0.
    insertPlannedRace(slot_, makeRaceKey(2, 1, 0, 0, 0, 0), 5);
    EXPECT_EQ(horseNextRace(kSlotsHorse), home(2, 1));
    EXPECT_EQ(plannedRaceJockey(slot_, 0), kNoJockey);
    EXPECT_EQ(ownHorsePlannedRace(slot_, 1), kNoRaceKey);
}

TEST_F(StableSlots, ARaceOfAPlannedWeekReplacesThatEntryAndItsJockey) {
    insertPlannedRace(slot_, home(2, 0), kNoJockey);
    insertPlannedRace(slot_, home(4, 0), kNoJockey);
    // The week decides, not the area: the USA race falls in month 4, week 0, like the home race at
    // position 1, so it takes that position and brings jockey 33.
    insertPlannedRace(slot_, usa(4, 0), 33);
    EXPECT_EQ(plan()[0], home(2, 0));
    EXPECT_EQ(plan()[1], usa(4, 0));
    EXPECT_EQ(plannedRaceJockey(slot_, 1), 33u);
    EXPECT_EQ(plan()[2], kNoRaceKey);
}

TEST_F(StableSlots, RacesGoInDateOrder) {
    insertPlannedRace(slot_, home(6, 0), kNoJockey);
    // An earlier race takes over position 0, so the horse's next race changes and the former one
    // moves back into the queue.
    insertPlannedRace(slot_, home(2, 0), kNoJockey);
    insertPlannedRace(slot_, usa(4, 2), 8);
    EXPECT_EQ(plan()[0], home(2, 0));
    EXPECT_EQ(horseNextRace(kSlotsHorse), home(2, 0));
    EXPECT_EQ(plan()[1], usa(4, 2));
    EXPECT_EQ(plannedRaceJockey(slot_, 1), 8u);
    EXPECT_EQ(plan()[2], home(6, 0));
    // Three races are planned but the count is 2, as the next race at position 0 is not counted.
    EXPECT_EQ(countOwnHorsePlannedRaces(slot_), 2u);
    // The search leaves the year field out: a key with year 0 finds the entry stored with the
    // horse's age.
    EXPECT_EQ(plannedRacePosition(slot_, makeRaceKey(4, 2, 0, 3, 0, 0)), 1u);
    EXPECT_TRUE(hasPlannedRace(slot_, home(6, 0)));
    EXPECT_FALSE(hasPlannedRace(slot_, home(7, 0)));
}

TEST_F(StableSlots, AFullPlanDropsItsLastEntryForAnEarlierRace) {
    fillPlan();
    ASSERT_EQ(plan()[9], home(10, 0));
    // Later than every entry: position 9 is overwritten.
    insertPlannedRace(slot_, home(11, 2), kNoJockey);
    EXPECT_EQ(plan()[9], home(11, 2));
    // Earlier than every entry: it leads, and the entry at position 9 falls out.
    insertPlannedRace(slot_, home(0, 2), kNoJockey);
    EXPECT_EQ(horseNextRace(kSlotsHorse), home(0, 2));
    EXPECT_EQ(plan()[1], home(1, 0));
    // The plan moved back by one: the entry at position 8, home(9, 0), is now last and home(11, 2)
    // is gone.
    EXPECT_EQ(plan()[9], home(9, 0));
    EXPECT_FALSE(hasPlannedRace(slot_, home(11, 2)));
}

TEST_F(StableSlots, RemovingTheNextRaceMovesTheFollowingOneUp) {
    insertPlannedRace(slot_, home(2, 0), kNoJockey);
    insertPlannedRace(slot_, usa(3, 0), 21);
    EXPECT_EQ(removePlannedRace(slot_, 0), 1u);
    EXPECT_EQ(horseNextRace(kSlotsHorse), usa(3, 0));
    // The jockey moves up with its race. Left behind, jockey 21 would be booked for whatever came
    // to position 1 later.
    EXPECT_EQ(plannedRaceJockey(slot_, 0), 21u);
    EXPECT_EQ(plan()[1], kNoRaceKey);
    // Position 1 is empty by now, and removing an empty position answers 0.
    EXPECT_EQ(removePlannedRace(slot_, 1), 0u);
    EXPECT_EQ(removePlannedRace(30, 0), 0u);
}

TEST_F(StableSlots, RemovingARaceTakesTheRestThatFollowedIt) {
    // The entries are written by position, which puts the rest exactly behind the race to be
    // removed.
    setOwnHorsePlannedRace(slot_, 0, home(2, 0));
    setOwnHorsePlannedRace(slot_, 1, home(3, 0));
    setOwnHorsePlannedRace(slot_, 2, kPastureRestKey);
    setOwnHorsePlannedRace(slot_, 3, home(6, 0));
    // The rest at position 2 goes with the race at position 1, so the race at position 3 moves up
    // two places.
    EXPECT_EQ(removePlannedRace(slot_, 1), 1u);
    EXPECT_EQ(plan()[1], home(6, 0));
    EXPECT_EQ(plan()[2], kNoRaceKey);
}

TEST_F(StableSlots, RestAtAFarmCountsOverseasRacesFourWeeksNearer) {
    // Both races are five weeks ahead; the one in the USA needs the horse a month earlier.
    setOwnHorsePlannedRace(slot_, 0, usa(1, 1));
    setOwnHorsePlannedRace(slot_, 1, home(1, 1));
    // With four weeks to a month, month 1 week 1 is 4 + 1 = 5 weeks away. The USA race counts as 5
    // - 4 = 1, inside the two weeks of rest, and is dropped. The home race stays at 5 and follows
    // the rest.
    planRestAtFarm(slot_, 2);
    EXPECT_EQ(horseNextRace(kSlotsHorse), kPastureRestKey);
    EXPECT_EQ(plannedRaceJockey(slot_, 0), kNoJockey);
    EXPECT_EQ(plan()[1], home(1, 1));
    EXPECT_EQ(plan()[2], kNoRaceKey);
}

TEST_F(StableSlots, RebuiltPlansCarryAllTenPositions) {
    fillPlan();
    // A limit of 0 weeks drops nothing, yet the plan is still rebuilt, so this shows that position
    // 9 survives the copying.
    dropPlannedRacesBefore(slot_, 0);
    EXPECT_EQ(plan()[9], home(10, 0));
    removePlannedRacesInRange(slot_, 100, 200, 0);
    EXPECT_EQ(plan()[9], home(10, 0));
    EXPECT_EQ(plan()[0], home(1, 0));
    // Dropping the races of the next nine weeks keeps the rest in order.
    dropPlannedRacesBefore(slot_, 9);
    // The races lie 4, 8, 12 and more weeks ahead. A limit of 9 drops the first two, and the eight
    // left fill positions 0 to 7.
    EXPECT_EQ(plan()[0], home(3, 0));
    EXPECT_EQ(plan()[7], home(10, 0));
    EXPECT_EQ(plan()[8], kNoRaceKey);
}

TEST_F(StableSlots, RangeRemovalKeepsEntriesOfOtherKinds) {
    setOwnHorsePlannedRace(slot_, 0, home(1, 0));
    setOwnHorsePlannedRace(slot_, 1, usa(2, 0));
    setOwnHorsePlannedRace(slot_, 2, home(3, 0));
    setPlannedRaceJockey(slot_, 1, 44);
    // All three races lie within weeks 0 to 20, at 4, 8 and 12. Only the two home races match the
    // kind, so the USA race stays and moves to the front with its jockey.
    removePlannedRacesInRange(slot_, 0, 20, 1);  // races in Japan
    EXPECT_EQ(horseNextRace(kSlotsHorse), usa(2, 0));
    EXPECT_EQ(plannedRaceJockey(slot_, 0), 44u);
    EXPECT_EQ(plan()[1], kNoRaceKey);
}

TEST_F(StableSlots, AdvancingMovesThePlanOnOrAsksForANewRace) {
    setOwnHorsePlannedRace(slot_, 0, home(1, 0));
    setOwnHorsePlannedRace(slot_, 1, usa(2, 0));
    setOwnHorsePlannedRace(slot_, 2, home(3, 0));
    setPlannedRaceJockey(slot_, 1, 12);
    // Advancing drops position 0 and moves races and jockeys up together.
    advanceRacePlan(slot_);
    EXPECT_EQ(horseNextRace(kSlotsHorse), usa(2, 0));
    EXPECT_EQ(plannedRaceJockey(slot_, 0), 12u);
    EXPECT_EQ(plan()[1], home(3, 0));
    advanceRacePlan(slot_);
    EXPECT_EQ(horseNextRace(kSlotsHorse), home(3, 0));
    EXPECT_EQ(plan()[1], kNoRaceKey);
    EXPECT_EQ(plannedRaceJockey(slot_, 9), kNoJockey);
}

TEST_F(StableSlots, ClearingThePlanEmptiesEveryPosition) {
    fillPlan();
    // Clearing the queue spares position 0, the horse's next race. clearRacePlan empties that one
    // too.
    clearRacePlanQueue(slot_);
    EXPECT_EQ(horseNextRace(kSlotsHorse), home(1, 0));
    EXPECT_EQ(plan()[1], kNoRaceKey);
    clearRacePlan(slot_);
    EXPECT_EQ(horseNextRace(kSlotsHorse), kNoRaceKey);
}

}  // namespace
}  // namespace qv::test
