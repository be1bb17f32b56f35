// The win and series tests over the result history: winners of a plane, the bids of the title
// series, wins of the same race in earlier years, and the run of wins of a career.
#include "RaceKeys.h"
#include "raceday/rules/WinTests.h"

#include <gtest/gtest.h>

#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

// The tests write results straight into the history, single wins with win() and linked careers
// with chain(), and then ask the rules about them; plane 0 is this season and plane n the one n
// years ago.
class WinTestsTest : public SeasonWorldTest {
protected:
    // Place 0 is the winner's. A race has one such place in each plane, so a second win() for the
    // same race and year replaces the first horse.
    static void win(std::uint32_t horse, RaceKey key, std::uint32_t yearsAgo = 0) {
        setResultHorseAt(key, 0, horse, yearsAgo);
    }
    // A career chain, newest first: (key, place) of the horse this season; its age is 5.
    static void chain(std::uint32_t horse, std::initializer_list<std::pair<RaceKey, std::uint32_t>> races) {
        // Holds the race of the previous pass, which is the later one in time; kNoRaceKey marks
        // the first pass, where the horse itself is pointed at its latest result.
        RaceKey later = kNoRaceKey;
        std::uint32_t laterPlace = 0;
        for (const auto& [position, place] : races) {
            RaceKey key = position;
            // The year given in the list is overwritten with the horse's age, so a horse passed to
            // chain() has to be made with age 5.
            key.setYear(5);
            setResultHorseAt(key, place, horse, 0);
            if (isRaceKeyNone(later)) {
                setHorseLatestResult(horse, key);
            } else {
                // The link to the older race is stored at the place the horse took in the later
                // one, which is why that place is carried along with the key.
                setResultPreviousRaceAt(later, laterPlace, key, 0);
            }
            later = key;
            laterPlace = place;
        }
    }
};

TEST_F(WinTestsTest, ARaceNotHeldHasNoWinner) {
    makeHorse(1, 4, 0);
    const RaceKey key = race_key::ColtsSecondLeg;
    EXPECT_FALSE(wonRace(1, key, 0));
    EXPECT_FALSE(wonRace(kNoHorse, key, 0));  // the cleared winner place holds the no-horse id
    win(1, key, 2);
    // Horse and year both have to match: the win two years ago is not found one year ago, nor for
    // horse 2.
    EXPECT_TRUE(wonRace(1, key, 2));
    EXPECT_FALSE(wonRace(1, key, 1));
    EXPECT_FALSE(wonRace(2, key, 2));
}

TEST_F(WinTestsTest, ASeriesBidNeedsThisYearsWinsOfTheRacesBeforeIt) {
    using Bid = std::uint32_t (*)(RaceId, std::uint32_t);
    // Each row has a bid, the race it holds for and the races to be won before it. The latest of
    // those must stand last, because the loop takes back() away again.
    const struct {
        Bid bid;
        std::uint32_t race;
        std::vector<RaceKey> before;
    } bids[] = {
        {seriesThirdBid0, 1224, {race_key::ColtsFirstLeg, race_key::ColtsSecondLeg}},
        {seriesSecondBid0, 905, {race_key::ColtsFirstLeg}},
        {seriesAfterAllThree1,
         1242,
         {race_key::FilliesFirstLeg, race_key::FilliesSecondLeg, race_key::FilliesFinalLeg}},
        {seriesThirdBid1, 1184, {race_key::FilliesFirstLeg, race_key::FilliesSecondLeg}},
        {seriesSecondBid1, 890, {race_key::FilliesFirstLeg}},
        {seriesThirdBid2, 61, {race_key::EpsomDerby, race_key::KingGeorge}},
        {seriesSecondBid2, 131, {race_key::EpsomDerby}},
        {seriesThirdBid3, 314, {race_key::KentuckyDerby, race_key::Preakness}},
        {seriesSecondBid3, 296, {race_key::KentuckyDerby}},
        {seriesThirdBid4, 1502, {race_key::UnicornStakes, race_key::SuperDirtDerby}},
        {seriesSecondBid4, 1504, {race_key::UnicornStakes}},
        {doubleBid1200, 1200, {race_key::SpringShield}},
        {doubleBid1263, 1263, {race_key::SpringMile}},
        {doubleBid1341, 1341, {race_key::SpringSprint}},
    };
    makeHorse(1, 4, 0);
    for (const auto& b : bids) {
        // Rows share races, such as the first fillies' leg in three of them, and each row leaves a
        // win in plane 1, so wins left over could satisfy the next row.
        for (std::uint32_t y = 0; y < kResultPlaneCount; ++y) clearResultPlane(y);
        for (const RaceKey key : b.before) win(1, key);
        EXPECT_EQ(b.bid(qvtest::raceNumbered(b.race), 1), 1u) << "race " << b.race;
        EXPECT_EQ(b.bid(qvtest::raceNumbered(b.race + 1), 1), 0u) << "race " << b.race;
        EXPECT_EQ(b.bid(qvtest::raceNumbered(b.race), 2), 0u) << "race " << b.race;
        // Last year's win of the latest race before does not count.
        clearResultRecord(b.before.back(), 0);
        // The other races of the row stay won this year, so the 0 below comes from this one race
        // having moved to last year.
        win(1, b.before.back(), 1);
        EXPECT_EQ(b.bid(qvtest::raceNumbered(b.race), 1), 0u) << "race " << b.race;
    }
    // All three of series 0 won: the bid holds for race 1224 only.
    for (const RaceKey key : kTitleSeries[0]) win(3, key);
    // Horse 3 has no wins from the rows above, so what it holds comes from this loop alone.
    EXPECT_TRUE(wonAllThreeRaces(3, kTitleSeries[0].data(), 0));
    EXPECT_EQ(seriesThirdBid0(qvtest::raceNumbered(1224), 3), 1u);
    EXPECT_EQ(seriesThirdBid0(qvtest::raceNumbered(1225), 3), 0u);
    EXPECT_TRUE(wonBothRaces(3, kTitleSeries[0].data(), 0));
    EXPECT_FALSE(wonBothRaces(3, kTitleSeries[1].data(), 0));
}

TEST_F(WinTestsTest, EarlierYearsCountFromTheHorsesFourthYear) {
    const RaceKey key = race_key::FilliesFinalLeg;
    // The age at a win is today's age less the years since: 5 - 1 = 4 counts, 5 - 2 = 3 does not.
    makeHorse(1, 5, 0);
    win(1, key, 1);
    win(1, key, 2);  // at age 3: not counted
    EXPECT_EQ(previousYearWins(key, 1, false), 1u);
    makeHorse(2, 8, 0);
    win(2, key, 1);
    win(2, key, 3);
    win(2, key, 4);
    // Horse 2 won at 7, 5 and 4. With true the count goes back from last year and stops at the
    // first year without a win, here two years ago; with false all three count.
    EXPECT_EQ(previousYearWins(key, 2, true), 1u);
    EXPECT_EQ(previousYearWins(key, 2, false), 3u);
    makeHorse(3, 7, 0);
    // These wins take the places of horse 2 three and four years ago, so its checks have to come
    // first.
    win(3, key, 2);
    win(3, key, 3);
    win(3, key, 4);  // age 3
    // No win last year ends the unbroken count at once, while the wins at 5 and 4 still count
    // without it.
    EXPECT_EQ(previousYearWins(key, 3, true), 0u);
    EXPECT_EQ(previousYearWins(key, 3, false), 2u);
}

TEST_F(WinTestsTest, AStreakEndsAtTheLatestRaceThatWasNotAWin) {
    makeHorse(1, 5, 0);
    // Newest first the places are 0, 0, 3, 0: the streak stops at the third race with 2, but the
    // starts go on to 4.
    chain(1, {{makeRaceKey(8, 0, 1, 0, 5, 0), 0},
              {makeRaceKey(7, 0, 1, 0, 5, 0), 0},
              {makeRaceKey(6, 0, 1, 0, 5, 0), 3},
              {makeRaceKey(5, 0, 1, 0, 5, 0), 0}});
    // A value no result here can give, so an output left unwritten shows up.
    std::uint32_t streak = 99;
    std::uint32_t starts = 99;
    careerRunCounts(1, &streak, &starts);
    EXPECT_EQ(streak, 2u);
    EXPECT_EQ(starts, 4u);
    makeHorse(2, 5, 0);
    // The fifth argument is 6 where horse 1 has 5; in the same races the two horses would both
    // need the winner's place of the second entry.
    chain(2,
          {{makeRaceKey(8, 0, 1, 0, 6, 0), 1}, {makeRaceKey(7, 0, 1, 0, 6, 0), 0}, {makeRaceKey(6, 0, 1, 0, 6, 0), 0}});
    EXPECT_EQ(winStreak(2), 0u);
    // Either count can be had alone: a null streak is skipped and the starts are still written.
    careerRunCounts(2, nullptr, &starts);
    EXPECT_EQ(starts, 3u);
    // A local-track horse keeps no results.
    careerRunCounts(3704, &streak, &starts);
    // Both outputs are set to 0 and do not keep the 2 and 3 of the calls before.
    EXPECT_EQ(streak, 0u);
    EXPECT_EQ(starts, 0u);
}

}  // namespace
}  // namespace qv::test
