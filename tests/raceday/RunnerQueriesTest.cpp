// The questions the race day asks of the field of the race being run: an owner's best-backed
// runner, debutants, the pairs the field can take.
#include "raceday/rules/RunnerQueries.h"

#include <gtest/gtest.h>

#include "race/rules/RunnerTable.h"
#include "raceday/rules/OddsBoardCells.h"
#include "tests/race/RaceFixture.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv::test {
namespace {

// Puts a calendar race's field in the runner table and gives each runner a popularity rank, so the
// tests can ask about owners, debutants and pairs against a known order. Ranks run against the
// runner index and a lower rank means better backed: with five runners, runner 1 has rank 3 and
// runner 3 has rank 1.
class RunnerQueriesTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it has to be
        // checked here before the field is built.
        if (HasFatalFailure()) return;
        const RaceKey key = calendarRace(0, 2000);
        ASSERT_NE(key, kNoRaceKey);
        calendarField(key, 0);
        ASSERT_GE(raceRunnerCount(), 5u);
        // Runner 0 the least backed, the last runner the favourite.
        for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) setRunnerPopularityRank(i, raceRunnerCount() - 1 - i);
    }
    static std::uint32_t queriedHorse(std::uint32_t i) { return programmeRunnerTable().runnerHorse(i); }
};

TEST_F(RunnerQueriesTest, AnOwnersBestBackedRunnerIsTheOneOfHisHorsesMostFavoured) {
    const std::uint32_t owner = 7;
    // Any horse he already owns in the field passes to owner 8, so the first query must find none.
    for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) {
        if (horseOwner(queriedHorse(i)) == owner) setHorseOwner(queriedHorse(i), owner + 1);
    }
    // Starting at 99 proves that a failed search still writes 0 to the index; only the returned
    // kNoHorse tells that from runner 0.
    std::uint32_t runner = 99;
    EXPECT_EQ(bestRunnerOfOwner(owner, &runner), kNoHorse) << "no runner of his";
    EXPECT_EQ(runner, 0u);
    ASSERT_TRUE(isMainHorseId(queriedHorse(1)));
    setHorseOwner(queriedHorse(1), owner);
    setHorseOwner(queriedHorse(3), owner);
    EXPECT_EQ(bestRunnerOfOwner(owner, &runner), queriedHorse(3)) << "runner 3 is backed more than runner 1";
    EXPECT_EQ(runner, 3u);
    EXPECT_EQ(bestRunnerOfOwner(owner, nullptr), queriedHorse(3));
}

TEST_F(RunnerQueriesTest, AHorseWithoutAResultIsADebutantAndPairsFollowTheField) {
    const std::uint32_t horse = queriedHorse(0);
    clearHorseLatestResult(horse);
    EXPECT_TRUE(hasNoRaceRecord(horse));
    setHorseLatestResult(horse, calendarRace(0, 2000));
    EXPECT_FALSE(hasNoRaceRecord(horse));
    const std::uint32_t n = raceRunnerCount();
    EXPECT_TRUE(isValidRunnerPair(0, n - 1));
    EXPECT_FALSE(isValidRunnerPair(0, n)) << "one runner past the field";
    // Equal and reversed pairs are compared too; the short form must agree with the one given the
    // field's size.
    for (std::uint32_t a = 0; a < 8; ++a) {
        for (std::uint32_t b = 0; b < 8; ++b) EXPECT_EQ(isValidBetPair(a, b), isValidBetPair(a, b, n)) << a << "-" << b;
    }
}

}  // namespace
}  // namespace qv::test
