// The finders over a horse's results and over the calendar, and the player's graded wins.
#include <gtest/gtest.h>

#include <vector>

#include "CalendarFixture.h"
#include "programme/world/RacePriorities.h"
#include "tests/support/RaceIds.h"
#include "world/Finders.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

// Runs the finders over one horse's results, over the calendar and over the race plan lists, and
// checks how the player's graded wins are counted. A finder takes flag bits that choose groups,
// passes candidates to an optional filter that scores them, and writes the accepted keys followed
// by an end mark when given a list. The tests place races by writing the calendar and priority
// blocks directly.
constexpr std::uint32_t kCalendarHorse = 60;

using CalendarFinders = CalendarTest;

struct SeenResult {
    std::uint32_t horse;
    RaceKey key;
    std::uint32_t place;
    std::uint32_t yearsAgo;
};
// The filter is a plain function and cannot carry state, so it records what it was offered here; a
// test clears the list before use.
std::vector<SeenResult> seen;

std::uint32_t recordResult(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo) {
    seen.push_back({horse, key, place, yearsAgo});
    // A score of 0 would reject the result, so every result is accepted and a win outscores the
    // others.
    return place == 0 ? 9 : 1;
}

TEST_F(CalendarFinders, PastRacesAreListedNewestFirstWithTheirSeason) {
    giveBase(kCalendarHorse, 700, 6);
    const RaceKey twoAgo = addRace(kCalendarHorse, 10, 1, 3, 4);
    const RaceKey lastYear = addRace(kCalendarHorse, 10, 2, 0, 5);
    const RaceKey thisYear = addRace(kCalendarHorse, 10, 3, 1, 6);
    // Filled with a value that is not the end mark, so that finding kNoRaceKey at index 3 proves
    // it was written.
    std::vector<RaceKey> out(8, RaceKey::fromData(std::uint16_t{0xAAAA}));
    EXPECT_EQ(findHorseResults(0, kCalendarHorse, nullptr, out.data()), 3u);
    EXPECT_EQ(out[0], thisYear);
    EXPECT_EQ(out[1], lastYear);
    EXPECT_EQ(out[2], twoAgo);
    EXPECT_EQ(out[3], kNoRaceKey);
    // Bit 31 takes this year's results and bit 30 last year's; the horse ran once in each.
    EXPECT_EQ(findHorseResults(0x80000000u, kCalendarHorse, nullptr, out.data()), 1u);
    EXPECT_EQ(findHorseResults(0x40000000u, kCalendarHorse, nullptr, out.data()), 1u);
    EXPECT_EQ(out[0], lastYear);

    seen.clear();
    EXPECT_EQ(findHorseResults(0x00000001u, kCalendarHorse, recordResult, nullptr), 3u);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].horse, kCalendarHorse);
    EXPECT_EQ(seen[0].key, thisYear);
    EXPECT_EQ(seen[0].place, 1u);
    // Results come newest first, so the last one is the race run at age 4 by a horse now 6: 6 - 4
    // = 2 years ago.
    EXPECT_EQ(seen[2].yearsAgo, 2u);
    EXPECT_EQ(lastFoundResult, lastYear);  // the win scores best
}

TEST_F(CalendarFinders, BitTwentyFiveAloneListsTheLocalRaceOfEachWeek) {
    // Local races (area 5, the last entry of a week record) in weeks 3 and 40.
    storeLittle<std::uint16_t>(RaceOpen.data() + 3 * 142 + 140, 70);
    // A week record is 142 bytes, or 71 two-byte entries, so the last entry starts at byte 140.
    // Week 40 is month 40 / 4 = 10, week 0, as the expected key shows.
    storeLittle<std::uint16_t>(RaceOpen.data() + 40 * 142 + 140, 71);
    storeLittle<std::uint16_t>(RaceOpen.data() + 3 * 142, 72);  // a home race: not listed
    std::vector<RaceKey> out(4);
    EXPECT_EQ(findRacesByFlags(0x02000000u, out.data()), 2u);
    EXPECT_EQ(out[0], makeRaceKey(0, 3, 0, 5, 0, 0));
    EXPECT_EQ(out[1], makeRaceKey(10, 0, 0, 5, 0, 0));
    EXPECT_EQ(out[2], kNoRaceKey);
    // No flags means no restriction: the two local races and the home race are all counted.
    EXPECT_EQ(findRacesByFlags(0, nullptr), 3u);
    EXPECT_EQ(findRacesByFlags(0x80000000u, nullptr), 0u);  // no home race number 5
}

TEST_F(CalendarFinders, PlanListsAreTakenByAreaOrByGrade) {
    allocateBlock(RacePlanMem, kRacePlanMemSize);
    // Every plan entry names a race that runs.
    storeLittle<std::uint16_t>(RaceOpen.data(), 5);
    // All 622 entries hold the same key, so the counts below depend only on the lengths of the
    // chosen lists; repeated races are not merged.
    for (std::uint32_t n = 0; n < 622; ++n) {
        storeLittle<std::uint16_t>(RacePlanMem.data() + 2 * n, makeRaceKey(0, 0, 0, 0, 0, 0).word());
    }
    // Lists 0-3 (every ＧⅠ) and 4 and 8 (the home ＧⅡ and ＧⅢ): 20 + 73 + 47 + 5 + 33 + 64.
    EXPECT_EQ(findPlanRacesByFlags(0x88000000u, nullptr), 242u);
    EXPECT_EQ(findPlanRacesByFlags(0, nullptr), 622u);
    EXPECT_EQ(findPlanRacesByFlags(0x10000000u, nullptr), 5u + 9u + 20u);  // the local lists
}

using PlayerGradedWins = CalendarTest;

TEST_F(PlayerGradedWins, WinsAreCountedByTheRaceListPositionOfTheirBand) {
    ASSERT_TRUE(OwnerTable::allocate());
    newGameInitPlayer();
    makeRace(80, 10, 60, 80);  // ＧⅠ at position 3
    makeRace(81, 9, 40, 81);   // ＧⅡ listed only in the ＧⅠ band
    makeRace(82, 7, 20, 82);   // オープン
    // Byte 1488 is entry 744, where the ranks of names end and the list of races begins. Position
    // 3 there is the fourth race.
    storeLittle<std::uint16_t>(RacePriority.data() + 1488 + 2 * 3, 80);
    storeLittle<std::uint16_t>(RacePriority.data() + 1488 + 2 * 4, 81);
    EXPECT_EQ(addPlayerWinInRace(qvtest::raceNumbered(80)), 1u);
    EXPECT_EQ(playerWinsInRace(qvtest::raceNumbered(80)), 1u);
    EXPECT_EQ(raceWinsAtRank(3), 1u);
    // A copy of the whole record, so that a stray write anywhere in it would show, not just a
    // changed win count.
    const std::vector<std::uint8_t> before(playerRecord().bytes, playerRecord().bytes + PlayerRecord::kSize);
    // None of these three wins may be counted: race 81 is listed outside the band of its grade,
    // race 82 is not listed at all, and kNoRace is no race.
    addPlayerWinInRace(qvtest::raceNumbered(81));
    addPlayerWinInRace(qvtest::raceNumbered(82));
    addPlayerWinInRace(kNoRace);
    EXPECT_EQ(playerWinsInRace(qvtest::raceNumbered(81)), 0u);
    EXPECT_EQ(playerWinsInRace(qvtest::raceNumbered(82)), 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(playerRecord().bytes, playerRecord().bytes + PlayerRecord::kSize), before);
    std::uint16_t unwon[20];
    // One of the 20 positions has been won, leaving 19. Entries still at the fixture's fill value
    // count as unwon too.
    EXPECT_EQ(unwonCentralG1Races(unwon), 19u);
    // The won position 3 is left out and the list closes up, so index 3 holds the race of position
    // 4.
    EXPECT_EQ(unwon[3], racePriorityEntry(4).word());
}

}  // namespace
}  // namespace qv::test
