// The race card of a race day: its walk through the day's races, its clamped fields, the
// betting limit, the followed races, the owners at the course and the results of the day.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "game/world/GameState.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "raceday/world/RaceCard.h"
#include "tests/race/RaceFixture.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

// Exercises the race card's shared state: the current race, the attended place, the betting limit,
// followed races, owners at the course and the day's results. The tests work through free
// functions on that global state, so each sets or resets what it depends on before reading it
// back. Functions that derive something, such as the limit, the owner list or the away week
// record, take part of their input from the game state, which therefore has to be set before they
// are called.
class RaceCardTest : public RaceTest {};

// The first week of the calendar whose area 2 races or not, as asked.
std::pair<std::uint32_t, std::uint32_t> weekWithArea2(bool races) {
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            if (weekHasRaces(2, month, week) == races) return {month, week};
        }
    }
    // Month 12 lies past the last valid month, 11, and tells the caller that no week matched.
    return {12, 0};
}

// The card goes through the areas for one race number before moving to the next number. With
// numbers 0 to 6 that makes 2 * 7 = 14 races, or 3 * 7 = 21 when area 2 races too.
TEST_F(RaceCardTest, ADayWalksEveryAreaForEachRaceNumber) {
    for (const bool area2 : {false, true}) {
        const auto [month, week] = weekWithArea2(area2);
        ASSERT_LT(month, 12u) << "the calendar has no such week";
        setCurrentDate(month, week, kSundayRaceDay);
        resetRaceCard();
        std::set<std::pair<std::uint32_t, std::uint32_t>> visited;
        std::uint32_t races = 1;
        // The reset already puts the card on the first race, so that race is counted and recorded
        // before the first advance.
        visited.insert({raceCardKind(), raceCardNumber()});
        std::uint32_t step = 0;
        while ((step = advanceRaceCard()) != 2) {
            ++races;
            // The insertion fails on a pair seen before, which proves that no race is visited
            // twice.
            EXPECT_TRUE(visited.insert({raceCardKind(), raceCardNumber()}).second);
            // The step is 1 when the card has come back to area 0 with a new race number, and 0
            // when only the area has changed; 2 ends the day.
            EXPECT_EQ(step, raceCardKind() == 0 ? 1u : 0u);
            // Stops the loop if the walk never reports its end; the longest day has 21 races.
            ASSERT_LT(races, 30u);
        }
        EXPECT_EQ(races, area2 ? 21u : 14u);
        EXPECT_EQ(raceCardKind(), area2 ? 2u : 1u) << "the last race leaves the card where it is";
        EXPECT_EQ(raceCardNumber(), 6u);
        EXPECT_EQ(isNextRaceFollowed(), 1u) << "the day would end";
    }
}

TEST_F(RaceCardTest, FieldsOutOfRangeStoreTheirDefaults) {
    struct Case {
        void (*set)(std::uint32_t);
        std::uint32_t (*get)();
        std::uint32_t value;
        std::uint32_t stored;
    };
    const Case cases[] = {
        {setRaceCardNumber, raceCardNumber, 14, 0}, {setRaceCardNumber, raceCardNumber, 13, 13},
        {setRaceCardKind, raceCardKind, 7, 0},      {setRaceCardKind, raceCardKind, 6, 6},
        {setAttendedArea, attendedArea, 9, 6},      {setAttendedArea, attendedArea, 2, 2},
        {setAttendedTrack, attendedTrack, 70, 61},  {setAttendedTrack, attendedTrack, 60, 60},
    };
    for (const Case& c : cases) {
        // Storing 3 first shows that a value out of range replaces the field with its default
        // instead of leaving the old value. None of the expected results is 3.
        c.set(3);
        c.set(c.value);
        EXPECT_EQ(c.get(), c.stored) << "value " << c.value;
    }
    // The packed fields do not disturb each other.
    setRaceCardKind(5);
    setRaceCardNumber(13);
    setAttendedArea(4);
    // The reads wait until all three fields are written, so a write that spilled into a
    // neighbouring field would show.
    EXPECT_EQ(raceCardKind(), 5u);
    EXPECT_EQ(raceCardNumber(), 13u);
    EXPECT_EQ(attendedArea(), 4u);
}

// The cases fit money / 20000 rounded down, with a floor of 10 once the player has 100: 219999
// gives 10, 220000 gives 11. Below 100 the limit is 0.
TEST_F(RaceCardTest, BettingLimitGrowsWithMoney) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, 0}, {99, 0}, {100, 10}, {150, 10}, {200000, 10}, {219999, 10}, {220000, 11}, {300000, 15}, {1000000, 50},
    };
    for (const auto& [money, limit] : cases) {
        setPlayerMoney(money);
        // The limit is worked out from the money held at this moment, so the money has to be set
        // first.
        setBettingLimit();
        EXPECT_EQ(bettingLimit(), limit) << "money " << money;
    }
}

TEST_F(RaceCardTest, FollowedRacesHaveABitUpToRaceSeven) {
    clearFollowedRaces();
    setRaceFollowed(1, 3, 1);
    setRaceFollowed(1, 9, 1);  // no bit: nothing
    setRaceFollowed(3, 0, 1);  // not a home area: nothing
    EXPECT_EQ(isRaceFollowed(1, 3), 1u);
    EXPECT_EQ(isRaceFollowed(1, 9), 0u);
    EXPECT_EQ(isRaceFollowed(3, 0), 0u);
    // Race 3 is followed in area 1 only; the same number in area 0 must stay clear.
    EXPECT_EQ(isRaceFollowed(0, 3), 0u);
    // The query without arguments takes its area and number from the card, so the card is moved to
    // the followed race.
    setRaceCardKind(1);
    setRaceCardNumber(3);
    EXPECT_EQ(isRaceCardRaceFollowed(), 1u);
    setRaceFollowed(1, 3, 0);
    EXPECT_EQ(isRaceCardRaceFollowed(), 0u);
}

TEST_F(RaceCardTest, OwnersAtTheCourseAreListedOnceByRegion) {
    // Two horses of one computer owner of region 0, one of the player, one not of the main table.
    std::uint32_t owner = kNoOwner;
    // Any owner of region 0 will do except the player and the club; the loop stops at the first
    // one found.
    for (std::uint32_t o = 0; o < kOwnerCount && owner == kNoOwner; ++o) {
        if (o != kPlayerOwner && o != kClubOwner && ownerRegion(o) == 0) owner = o;
    }
    ASSERT_NE(owner, kNoOwner);
    const auto horses = racehorses(3);
    setHorseOwner(horses[0], owner);
    setHorseOwner(horses[1], owner);
    setHorseOwner(horses[2], kPlayerOwner);
    // The four runners cover a repeated owner, the player and a horse outside the main table. Only
    // the first of these may add an entry, and only once.
    const std::uint16_t field[4] = {static_cast<std::uint16_t>(horses[0]), static_cast<std::uint16_t>(horses[1]),
                                    static_cast<std::uint16_t>(horses[2]), static_cast<std::uint16_t>(kFirstPublicHorseId)};
    // The area is set before the list is built because it selects the region whose owners are
    // listed; 0 matches the owner chosen above.
    setAttendedArea(0);
    buildOwnersAtCourse(field, 4);
    EXPECT_EQ(ownerAtCourse(0), owner);
    EXPECT_EQ(ownerAtCourse(1), kNoOwner);
    EXPECT_EQ(isOwnerAtCourse(owner), 1u);
    EXPECT_EQ(isOwnerAtCourse(kPlayerOwner), 0u);
    setAttendedArea(kNoAttendedArea);
    // Building again must also clear the owner left from the first list.
    buildOwnersAtCourse(field, 4);
    EXPECT_EQ(ownerAtCourse(0), kNoOwner) << "no racecourse, no owners";
}

// The away week of the November championship day: a story friend and the player's runner in
// each of the six American races of the Saturday; any other week none of either.
TEST_F(RaceCardTest, TheAwayWeekRecordNotesAFriendAndThePlayersAmericanRunners) {
    // All four friends are put back to stage 0, so that only the stages set below can influence
    // the pick.
    for (std::uint32_t f = 0; f < 4; ++f) setFriendStage(f, 0);
    EXPECT_EQ(pickStoryFriend(), kNoChampionshipFriend) << "no friend met";
    setFriendStage(1, 2);
    setFriendStage(2, 3);
    EXPECT_EQ(pickStoryFriend(), 2u) << "the one met friend at stage 3";
    const auto horses = racehorses(2);
    setHorseOwner(horses[0], kPlayerOwner);
    clearWeeklyEntries();
    setWeeklyEntrantAt(weekSlotIndex(3, 0, 2), 5, horses[0]);
    // This horse also runs in one of the American races but is not given to the player, so race 4
    // must stay empty in the record.
    setWeeklyEntrantAt(weekSlotIndex(3, 0, 4), 0, horses[1]);
    // Months count from 0, so 10 is November, and week 1 is its second week.
    setCurrentDate(10, 1, kSaturdayRaceDay);
    prepareAwayWeekRecord();
    EXPECT_EQ(championshipDayFriend(), 2u);
    for (std::uint32_t i = 0; i < kChampionshipDayRaces; ++i) {
        EXPECT_EQ(championshipDayEntry(i), i == 2 ? horses[0] : kNoHorse) << "race " << i;
    }
    // One week later the entries are still in place, so an empty record here comes from the date
    // alone and replaces the earlier one.
    setCurrentDate(10, 2, kSaturdayRaceDay);
    prepareAwayWeekRecord();
    EXPECT_EQ(championshipDayFriend(), kNoChampionshipFriend);
    EXPECT_EQ(hasChampionshipDayEntry(), 0u);
}

// A result is stored only when the first three horses are known; otherwise the slot keeps
// reporting no winner.
TEST_F(RaceCardTest, TheDaysResultsStoreOnlyWholeRecords) {
    const auto horses = racehorses(3);
    resetRaceCard();
    std::uint32_t winner = 0, jockey = 0, time = 0, second = 0, third = 0;
    raceDayResult(0, 5, &winner, &jockey, &time, &second, &third);
    EXPECT_EQ(winner, kNoDayWinner);
    // The slot is still empty at this point, so a partly written record would show up as a winner
    // in the next read.
    storeRaceDayResult(0, 5, horses[0], 1, 1234, 1, horses[1], kNoHorse);  // no third: nothing
    raceDayResult(0, 5, &winner, &jockey, &time, &second, &third);
    EXPECT_EQ(winner, kNoDayWinner);
    storeRaceDayResult(0, 5, horses[0], 1, 1234, 1, horses[1], horses[2]);
    EXPECT_EQ(raceDayResult(0, 5, &winner, &jockey, &time, &second, &third), 1u);
    EXPECT_EQ(winner, horses[0]);
    EXPECT_EQ(time, 1234u);
    EXPECT_EQ(third, horses[2]);
    // Area 3 is not a home area and has no result to give, which the return value 0 reports.
    EXPECT_EQ(raceDayResult(3, 0, &winner, &jockey, &time, &second, &third), 0u);
}

}  // namespace
}  // namespace qv::test
