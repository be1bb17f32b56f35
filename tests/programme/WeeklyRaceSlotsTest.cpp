// Weekly race slots, this week's entries and the planned-entrant counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/world/GameState.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/programme/ProgrammeFixture.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

// Checks one numbering used at three levels: positions within a week become slots, slots pick this
// week's entry records, and race keys extend the slots over the year to pick the planned-entrant
// counters. The arithmetic tests need no allocated memory, but set the current date where it
// decides the answer. The WeeklyEntries fixture allocates and clears the entry records, and its
// tests fill slots and read them back by position, by horse or as a copied list. Tests about
// horses' planned races also allocate the horse tables before setting NextRace.
TEST(WeeklySlots, SlotOfAPosition) {
    EXPECT_EQ(weekSlotIndex(3, 1, 3), 24u);  // the day is ignored overseas
    // Slots are day * 35 + area * 7 + number, with numbers 0 to 6. Areas 3 and 4 take numbers 0 to
    // 13 instead, and 7 to 13 use the second day's half: 35 + 4 * 7 + (9 - 7) = 65.
    EXPECT_EQ(weekSlotIndex(4, 0, 9), 65u);
    // 70 answers for a day, number or area out of range, but is also the slot of area 5, so the
    // result alone does not tell a bad position from that race.
    EXPECT_EQ(weekSlotIndex(0, 2, 0), 70u);
    EXPECT_EQ(weekSlotIndex(0, 0, 7), 70u);
    EXPECT_EQ(weekSlotIndex(6, 0, 0), 70u);
    EXPECT_EQ(weekSlotIndex(3, 0, 14), 70u);
    for (std::uint32_t day = 0; day < 3; ++day) {
        for (std::uint32_t number = 0; number < 20; ++number) EXPECT_EQ(weekSlotIndex(5, day, number), 70u);
    }
    EXPECT_EQ(weekSlotIndex(1, 1, 6), 48u);
}

TEST(WeeklySlots, PartsOfASlotRoundTrip) {
    for (std::uint32_t slot = 0; slot < 70; ++slot) {
        EXPECT_EQ(weekSlotIndex(weeklySlotArea(slot), weeklySlotDay(slot), weeklySlotNumber(slot)), slot);
    }
    // 58 is 35 + 3 * 7 + 2. Area 3 has no second day, so the remainder 2 becomes number 9 on day
    // 0.
    EXPECT_EQ(weeklySlotNumber(58), 9u);
    EXPECT_EQ(weeklySlotDay(58), 0u);
    EXPECT_EQ(weeklySlotArea(58), 3u);
    EXPECT_EQ(weeklySlotArea(70), 5u);
    // 71 splits into the same parts as 70, so the parts cannot reveal an invalid slot.
    EXPECT_EQ(weeklySlotArea(71), 5u);
    EXPECT_EQ(weeklySlotNumber(71), 0u);
    EXPECT_EQ(weeklySlotDay(71), 0u);
    setCurrentDate(6, 2, 1);
    // Month and week come from the current date, but the day comes from the slot: the date's third
    // value is 1 here and the key still has day 0.
    EXPECT_EQ(weeklySlotRaceKey(58), makeRaceKey(6, 2, 0, 3, 9, 0));
    EXPECT_EQ(weeklySlotRaceKey(40), makeRaceKey(6, 2, 1, 0, 5, 0));
    EXPECT_EQ(weeklySlotRaceKey(70), makeRaceKey(6, 2, 0, 5, 0, 0));
}

TEST(WeeklySlots, RaceSlotsOfKeys) {
    // Areas 0 to 4 use month * 280 + week * 70 + week slot. Area 5 follows all of those at 3360 +
    // month * 4 + week, here 3360 + 44 + 3.
    EXPECT_EQ(raceSlotOfKey(makeRaceKey(11, 3, 0, 5, 0, 0)), 3407u);
    EXPECT_EQ(raceSlotOfKey(makeRaceKey(11, 3, 0, 4, 13, 0)), 3359u);
    EXPECT_EQ(raceSlotOfKey(makeRaceKey(0, 0, 0, 0, 0, 0)), 0u);
    EXPECT_EQ(raceSlotOfKey(makeRaceKey(0, 0, 0, 5, 0, 0)), 3360u);
    EXPECT_EQ(raceSlotOfKey(makeRaceKey(4, 2, 1, 1, 6, 6)), 4 * 280 + 2 * 70 + 35 + 7 + 6u);
    EXPECT_EQ(raceSlotOfKey(kNoRaceKey), 3408u);
    EXPECT_EQ(raceSlotOfKey(kPastureRestKey), 3408u);
    RaceKey badNumber = makeRaceKey(0, 0, 0, 0, 0, 0);
    RaceKeyNumberBits::set(badNumber, 7);
    EXPECT_EQ(raceSlotOfKey(badNumber), 3408u);
    EXPECT_FALSE(isRaceSlot(3408));
}

// Every word of 16 bits: a slot for the valid keys alone, whatever their year field, and every
// slot named by some key.
TEST(WeeklySlots, EveryKeyWordHasItsSlotOrNone) {
    std::vector<bool> named(kRaceSlotCount, false);
    // The counter is wider than 16 bits because a 16-bit one would wrap after 0xFFFF and never end
    // the loop.
    for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
        const auto key = RaceKey::fromData(static_cast<std::uint16_t>(word));
        const std::uint32_t slot = raceSlotOfKey(key);
        ASSERT_EQ(isRaceSlot(slot), isValidRaceKey(key)) << std::hex << word;
        RaceKey yearZero = key;
        RaceKeyYearBits::set(yearZero, 0);
        ASSERT_EQ(slot, raceSlotOfKey(yearZero)) << std::hex << word;
        if (isRaceSlot(slot)) named[slot] = true;
    }
    EXPECT_EQ(std::count(named.begin(), named.end(), false), 0);
}

TEST(WeeklySlots, SlotsThisWeek) {
    setCurrentDate(3, 1, 0);
    EXPECT_EQ(raceSlotThisWeek(makeRaceKey(3, 1, 1, 2, 4, 0)), 53u);
    EXPECT_EQ(raceSlotThisWeek(makeRaceKey(3, 1, 1, 2, 4, 6)), 53u);  // whatever the year field
    // Another week or month gives 71, not 70, since 70 is a real slot of this week.
    EXPECT_EQ(raceSlotThisWeek(makeRaceKey(3, 2, 1, 2, 4, 0)), 71u);
    EXPECT_EQ(raceSlotThisWeek(makeRaceKey(4, 1, 1, 2, 4, 0)), 71u);
}

class WeeklyEntries : public ProgrammeTest {
protected:
    void SetUp() override {
        ProgrammeTest::SetUp();
        // A fatal failure here skips the test body, which would otherwise use entry records that
        // were never allocated.
        ASSERT_EQ(RaceEntryMem.allocate(kRaceEntryMemSize), 1);
        clearWeeklyEntries();
    }
    // Fills positions from 0 without gaps and leaves later ones as they were. The jockey is
    // derived from the horse, so a test can tell whether the two moved together.
    void enter(std::uint32_t slot, std::initializer_list<std::uint32_t> horses) {
        std::uint32_t position = 0;
        for (std::uint32_t horse : horses) {
            setWeeklyEntrantAt(slot, position, horse);
            setWeeklyEntrantJockey(slot, position, horse % 100);
            ++position;
        }
    }
};

TEST_F(WeeklyEntries, EntrantsAndTheirJockeys) {
    enter(12, {30, 31, 32});
    EXPECT_EQ(weeklyEntrantAt(12, 1), 31u);
    EXPECT_EQ(weeklyEntrantJockeyAt(12, 1), 31u);
    EXPECT_EQ(weeklyEntrantAt(12, 16), kNoHorse);
    EXPECT_EQ(weeklyEntrantJockeyAt(12, 16), 240u);
    setWeeklyEntrantAt(12, 16, 99);  // ignored
    EXPECT_EQ(findWeeklyEntrant(12, 32), 2u);
    // The result is a position, with 16 for absent. Searching for kNoHorse therefore finds the
    // first free position, 3 after three entrants.
    EXPECT_EQ(findWeeklyEntrant(12, 33), 16u);
    EXPECT_EQ(findWeeklyEntrant(12, kNoHorse), 3u);
    setWeeklyEntrantJockey(12, 0, 0x1F5);
    EXPECT_EQ(weeklyEntrantJockeyAt(12, 0), 0xF5u);  // the low byte
    // An invalid slot is the default record.
    setWeeklyEntrantAt(80, 0, 7);
    // Slots 80 and 71 share one record, so a write through one bad slot shows up through another.
    EXPECT_EQ(weeklyEntrantAt(71, 0), 7u);
    EXPECT_EQ(weeklyEntryRecord(99), weeklyEntryRecord(71));
    clearWeeklyEntries();
    EXPECT_EQ(weeklyEntrantAt(71, 0), 7u);  // the default record is left alone
    EXPECT_EQ(weeklyEntrantAt(12, 0), kNoHorse);
}

TEST_F(WeeklyEntries, CopyingEndsAtTheFirstEmptyPosition) {
    std::uint16_t horses[16];
    std::uint16_t jockeys[16];
    // The arrays start uninitialised, so the empty markers checked next must have been written by
    // the copy, even with no entrants.
    EXPECT_EQ(copyWeeklyEntrants(5, horses, jockeys), 0u);
    EXPECT_EQ(horses[0], kNoHorse);
    EXPECT_EQ(jockeys[0], 240);
    enter(5, {10, 11});
    EXPECT_EQ(copyWeeklyEntrants(5, horses, nullptr), 2u);
    EXPECT_EQ(horses[1], 11);
    EXPECT_EQ(horses[2], kNoHorse);
    for (std::uint32_t i = 0; i < 16; ++i) setWeeklyEntrantAt(6, i, 100 + i);
    // A full slot leaves no room for a closing kNoHorse, so the count alone marks the end.
    EXPECT_EQ(copyWeeklyEntrants(6, horses, jockeys), 16u);
    horses[0] = 1;
    EXPECT_EQ(copyWeeklyEntrants(71, horses, jockeys), 16u);  // no room, nothing written
    EXPECT_EQ(horses[0], 1);
}

TEST_F(WeeklyEntries, RemovingMovesTheLastEntrantIntoTheGap) {
    enter(20, {1, 2, 3});
    removeWeeklyEntrant(20, 1);
    EXPECT_EQ(weeklyEntrantAt(20, 0), 3u);
    EXPECT_EQ(weeklyEntrantJockeyAt(20, 0), 3u);
    EXPECT_EQ(weeklyEntrantAt(20, 1), 2u);
    EXPECT_EQ(weeklyEntrantAt(20, 2), kNoHorse);
    EXPECT_EQ(weeklyEntrantJockeyAt(20, 2), 240u);
    removeWeeklyEntrant(20, 9);  // absent: nothing changes
    EXPECT_EQ(weeklyEntrantAt(20, 1), 2u);
    // Horse 2 is now last, so there is nothing to move into its place.
    removeWeeklyEntrant(20, 2);
    removeWeeklyEntrant(20, 3);
    EXPECT_EQ(weeklyEntrantAt(20, 0), kNoHorse);
}

TEST_F(WeeklyEntries, JockeyOfAHorseThisWeek) {
    ASSERT_TRUE(HorseTable::allocate());
    for (std::uint32_t id = 0; id < kHorseIdCount; ++id) initHorseRecord(id);
    setCurrentDate(2, 1, 0);
    const RaceKey key = makeRaceKey(2, 1, 1, 0, 3, 4);
    // Needs the date set above; otherwise the key could fall outside the week and the entries
    // would land in the default record.
    const std::uint32_t slot = raceSlotThisWeek(key);
    enter(slot, {40, 41});
    HorseRecord::NextRace::set(41, key.word());
    HorseRecord::NextRace::set(42, key.word());
    EXPECT_EQ(entrantJockeyOfHorse(41), 41u);
    EXPECT_EQ(entrantJockeyOfHorse(42), 240u);  // planned but not entered
    setCurrentDate(2, 2, 0);
    // The entry is still stored, but the horse's key no longer falls in the current week.
    EXPECT_EQ(entrantJockeyOfHorse(41), 240u);
}

TEST_F(WeeklyEntries, CountersSaturateAndIgnoreKeysWithoutASlot) {
    const RaceKey key = makeRaceKey(8, 3, 0, 2, 6, 0);
    setPlannedEntrantCount(key, 3839);
    EXPECT_EQ(addPlannedEntrant(key), 3840u);
    EXPECT_EQ(addPlannedEntrant(key), 3840u);
    setPlannedEntrantCount(key, 9000);
    EXPECT_EQ(plannedEntrantCount(key), 3840u);
    setPlannedEntrantCount(key, 0);
    EXPECT_EQ(removePlannedEntrant(key), 0u);
    EXPECT_EQ(plannedEntrantCount(makeRaceKey(8, 3, 0, 2, 6, 5)), 0u);
    // A key with no RaceSlot (3408) has no counter to run past.
    clearPlannedEntrantCounts();
    for (RaceKey bad : {kNoRaceKey, kPastureRestKey, RaceKey::fromData(std::uint16_t{0xC000})}) {
        setPlannedEntrantCount(bad, 5);
        EXPECT_EQ(addPlannedEntrant(bad), 0u);
        EXPECT_EQ(removePlannedEntrant(bad), 0u);
        EXPECT_EQ(plannedEntrantCount(bad), 0u);
    }
    // Slots 0 and 3407 are the first and last counters, the likeliest to show a stray write from a
    // bad key.
    EXPECT_EQ(plannedEntrantCount(makeRaceKey(0, 0, 0, 0, 0, 0)), 0u);
    EXPECT_EQ(plannedEntrantCount(makeRaceKey(11, 3, 0, 5, 0, 0)), 0u);
}

TEST_F(WeeklyEntries, CountingThePlannedRaces) {
    ASSERT_TRUE(HorseTable::allocate());
    ASSERT_TRUE(AbroadHorseTable::allocate());
    for (std::uint32_t id = 0; id < kHorseIdCount; ++id) initHorseRecord(id);
    const RaceKey key = makeRaceKey(7, 0, 1, 1, 5, 4);
    HorseRecord::NextRace::set(10, key.word());
    // Differs from key in the year field alone, so it counts towards the same counter.
    HorseRecord::NextRace::set(11, makeRaceKey(7, 0, 1, 1, 5, 5).word());
    HorseRecord::NextRace::set(12, key.word());
    HorseRecord::Retired::set(12, 1);
    HorseRecord::NextRace::set(13, key.word());
    HorseRecord::AtStud::set(13, 1);
    HorseRecord::NextRace::set(14, kPastureRestKey.word());
    AbroadHorseRecord::NextRace::set(0, key.word());
    // A stale count that the recount must reset, as no horse is planned for that race.
    setPlannedEntrantCount(makeRaceKey(0, 0, 0, 0, 0, 0), 9);
    countPlannedRaces();
    // Horses 10 and 11 and abroad horse 0 make three; the retired horse and the one at stud are
    // left out.
    EXPECT_EQ(plannedEntrantCount(key), 3u);
    EXPECT_EQ(plannedEntrantCount(makeRaceKey(0, 0, 0, 0, 0, 0)), 0u);
}

}  // namespace
}  // namespace qv::test
