// Career figures read from hand-made chains of results, over a small hand-made calendar.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "BreedingFixture.h"
#include "CalendarFixture.h"
#include "platform/SjisLiteral.h"
#include "tests/support/RaceIds.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks the figures the game derives from a horse's career: rates, tallies, earnings, best win
// and main wins. The tests build the chain with addRace, oldest race first, because a new result
// links to the horse's latest one and then takes its place. The figures are then read back by
// following those links from newest to oldest. Places count from 0, so 0 is a win, and the age
// passed to addRace decides how many seasons back the result is stored.
constexpr std::uint32_t kCareerHorse = 50;

class CareerFigures : public CalendarTest {
protected:
    // The horse is 5 years old, so a race run at age 4 lies one season back and one run at age 5
    // belongs to this year.
    void SetUp() override {
        CalendarTest::SetUp();
        giveBase(kCareerHorse, 700, 5);
    }
};

TEST_F(CareerFigures, TopTwoRateIsInHundredthsOfAPercent) {
    // With no results the rate is 0; there is no start to divide by.
    EXPECT_EQ(horseTopTwoRate(kCareerHorse), 0u);
    // The calendar holds one race per week whatever the year, so the races of a chain take
    // different weeks; a second race in week 1 would replace this one.
    addRace(kCareerHorse, 10, 1, 0, 4);
    addRace(kCareerHorse, 11, 2, 1, 4);
    addRace(kCareerHorse, 12, 3, 4, 5);
    // Places 0 and 1 count and place 4 does not: 2 * 10000 / 3 = 6666, rounded down.
    EXPECT_EQ(horseTopTwoRate(kCareerHorse), 6666u);
    EXPECT_EQ(horseLastPlacing(kCareerHorse), 4u);
    EXPECT_EQ(horseResultCount(kCareerHorse), 3u);
    EXPECT_EQ(horseTopTwoRate(3700), 0u);  // Oceania horses keep no results
    // 0xFFFF stands for no last placing, since 0 would mean a win.
    EXPECT_EQ(horseLastPlacing(3700), 0xFFFFu);
}

TEST_F(CareerFigures, AChainThatLoopsThroughDamagedResultsEndsAfterFiveSeasonsOfRaces) {
    const RaceKey key = addRace(kCareerHorse, 10, 1, 0, 5);
    setResultPreviousRaceAt(key, 0, key, 0);  // the race's link points at itself
    // The walk meets the same win again and again, so the rate is the full 10000.
    EXPECT_EQ(horseTopTwoRate(kCareerHorse), 10000u);
    std::uint8_t overall[4];
    EXPECT_EQ(tallyHorseResults(kCareerHorse, overall, nullptr, nullptr, nullptr, nullptr), kMaxCareerResults);
    EXPECT_EQ(horseResultCount(kCareerHorse), kMaxCareerResults);
    // The tally byte reads 99 while the return value gives the whole length of the walk, so the
    // two must not be taken for the same count.
    EXPECT_EQ(overall[0], 99);
    std::uint32_t starts = 0;
    // With room for 0 names and a null list the call only counts wins and starts.
    EXPECT_EQ(horseMainWins(kCareerHorse, 0, nullptr, &starts, nullptr, false), kMaxCareerResults);
    EXPECT_EQ(starts, kMaxCareerResults);
}

TEST_F(CareerFigures, AResultFiveSeasonsBackIsBeyondTheHistory) {
    // The history has five season planes, 0 to 4 years ago. At age 8 a race run at age 3 is 8 - 3
    // = 5 years ago, so the horse's latest-result link names a race that no plane can hold.
    giveBase(kCareerHorse, 700, 8);
    addRace(kCareerHorse, 10, 1, 0, 3);  // run at age 3: five seasons ago
    EXPECT_EQ(horseLastPlacing(kCareerHorse), 0xFFFFu);
    EXPECT_EQ(horseTopTwoRate(kCareerHorse), 0u);
}

TEST_F(CareerFigures, TheBestWinIsTheOneOfLowestRank) {
    // Ranks are positions 0 to 743 in the name priority list, so 744 means no ranked win.
    EXPECT_EQ(horseBestWinRank(kCareerHorse, nullptr), 744u);
    EXPECT_EQ(horseBestWinRace(kCareerHorse), kNoRace);
    EXPECT_STREQ(horseBestWinName(kCareerHorse), "なし"_sj);
    rankName(30, 5);
    rankName(31, 9);
    addRace(kCareerHorse, 31, 1, 0, 4);
    const RaceKey older = addRace(kCareerHorse, 30, 2, 0, 4);
    addRace(kCareerHorse, 30, 3, 2, 5);  // second: no win
    const RaceKey newer = addRace(kCareerHorse, 30, 4, 0, 5);
    RaceKey best = kNoRaceKey;
    // Race 30 at rank 5 beats race 31 at rank 9. The walk meets the newer win of race 30 first, so
    // an equal rank found later must not replace it.
    EXPECT_EQ(horseBestWinRank(kCareerHorse, &best), 5u);
    EXPECT_EQ(best, newer);  // of equal ranks the most recent
    EXPECT_NE(best, older);
    EXPECT_EQ(horseBestWinRace(kCareerHorse), qvtest::raceNumbered(30));
}

TEST_F(CareerFigures, EarningsOfThisYearStopAtTheFirstOlderResult) {
    addRace(kCareerHorse, 10, 1, 0, 4);  // last year: not counted
    addRace(kCareerHorse, 10, 2, 0, 5);
    addRace(kCareerHorse, 11, 3, 1, 5);
    EXPECT_EQ(horseEarningsThisYear(kCareerHorse),
              racePrize(qvtest::raceNumbered(10), 0) + racePrize(qvtest::raceNumbered(11), 1));
    // Keeps the comparison above from passing with both sides at 0.
    EXPECT_GT(horseEarningsThisYear(kCareerHorse), 0u);
    EXPECT_EQ(horseEarningsThisYear(3800), 0u);
}

TEST_F(CareerFigures, AG1WinnerShowsACompletedSeriesAsItsTitle) {
    // Series 0: names 887, 496 and 1063 make title 1369.
    makeRace(40, 10, 60, 887);
    makeRace(41, 10, 60, 496);
    makeRace(42, 10, 60, 1063);
    makeRace(43, 8, 20, 500);
    // The ranks decide the order of the names: the three series races lead on their own, but their
    // title stands at 650, behind race 43's name at 300.
    rankName(887, 0);
    rankName(496, 1);
    rankName(1063, 2);
    rankName(500, 300);
    rankName(1369, 650);
    addRace(kCareerHorse, 40, 3, 0, 4);
    addRace(kCareerHorse, 41, 5, 0, 4);
    addRace(kCareerHorse, 43, 6, 0, 4);
    addRace(kCareerHorse, 42, 10, 0, 4);
    // Grade 3 marks the horse as a G1 winner, which the series title depends on.
    setHorseBestGradeOlder(kCareerHorse, 3);

    std::uint16_t names[6];
    std::uint32_t starts = 0;
    // Starts at 9 so that the count of 3 must have been written by the call.
    std::uint32_t g1[3] = {9, 9, 9};
    // Four wins are returned though only two names are listed: the title replaces three names but
    // not their wins.
    EXPECT_EQ(horseMainWins(kCareerHorse, 6, names, &starts, g1, false), 4u);
    EXPECT_EQ(starts, 4u);
    EXPECT_EQ(g1[0], 3u);
    EXPECT_EQ(names[0], 500);  // rank 300 before the title's 650
    EXPECT_EQ(names[1], 1369);
    EXPECT_EQ(names[2], 0xFFFF);
    EXPECT_EQ(names[5], 0xFFFF);

    setHorseBestGradeOlder(kCareerHorse, 2);  // not a G1 winner: the three races by name
    EXPECT_EQ(horseMainWins(kCareerHorse, 6, names, nullptr, nullptr, false), 4u);
    EXPECT_EQ(names[0], 887);
    EXPECT_EQ(names[1], 496);
    EXPECT_EQ(names[2], 1063);
    EXPECT_EQ(names[3], 500);
    // The count comes from the grades of the races won, not from the best grade stored on the
    // horse, which is 2 here.
    EXPECT_EQ(horseG1WinCount(kCareerHorse), 3u);
}

TEST_F(CareerFigures, ARaceWonTwiceIsListedOnceAndThisYearStopsAtLastSeason) {
    makeRace(43, 8, 20, 500);
    rankName(500, 300);
    addRace(kCareerHorse, 43, 2, 0, 4);
    addRace(kCareerHorse, 43, 3, 0, 5);
    std::uint16_t names[2];
    std::uint32_t starts = 0;
    EXPECT_EQ(horseMainWins(kCareerHorse, 2, names, &starts, nullptr, false), 2u);
    EXPECT_EQ(names[0], 500);
    EXPECT_EQ(names[1], 0xFFFF);
    // The last argument limits the walk to this year: the win at age 4 drops out, leaving one win
    // and one start.
    EXPECT_EQ(horseMainWins(kCareerHorse, 2, names, &starts, nullptr, true), 1u);
    EXPECT_EQ(starts, 1u);
}

TEST_F(CareerFigures, TalliesCountByPlaceSurfaceGoingAndPosition) {
    makeRace(50, 7, 10, 600, true);
    addRace(kCareerHorse, 10, 4, 3, 4);
    const RaceKey first = addRace(kCareerHorse, 50, 1, 0, 5);
    setResultGoing(first, 3, 0);
    setResultRunClassAt(first, 0, 2, 0);
    const RaceKey second = addRace(kCareerHorse, 10, 2, 1, 5);
    setResultRunClassAt(second, 1, 0, 0);
    addRace(kCareerHorse, 10, 3, 7, 5);
    std::uint8_t overall[4], heavy[4], dirt[4], position[4];
    // Filled with a value that is no real count, so the tally has to clear the array before adding
    // to it.
    std::memset(position, 0x55, sizeof position);
    RaceKey keys[8];
    EXPECT_EQ(tallyHorseResults(kCareerHorse, overall, heavy, dirt, position, keys), 4u);
    // The four counters are first, second, third and the rest: places 3 and 7 both fall in the
    // last one.
    EXPECT_EQ(std::vector<int>(overall, overall + 4), (std::vector<int>{1, 1, 0, 2}));
    EXPECT_EQ(std::vector<int>(heavy, heavy + 4), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(dirt, dirt + 4), (std::vector<int>{1, 0, 0, 0}));
    // Indexed by run class: class 2 of the first race and class 0 of the second. The two results
    // given no run class add nothing.
    EXPECT_EQ(std::vector<int>(position, position + 4), (std::vector<int>{1, 0, 1, 0}));
    // Four keys are written, then the end mark, so the array needs room for one more than the
    // results.
    EXPECT_EQ(keys[4], kNoRaceKey);
    EXPECT_EQ(tallyHorseResultsThisYear(kCareerHorse, overall, nullptr, nullptr, nullptr, nullptr), 3u);
    // Only place 7 is left in the last counter, since place 3 was run last year; the counts of the
    // earlier call are not added to.
    EXPECT_EQ(overall[3], 1);
}

}  // namespace
}  // namespace qv::test
