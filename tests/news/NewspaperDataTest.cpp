// The newspaper's data without its screen: the fortune rule, the forecast's choice, the
// horoscope's marks and jockeys, over a small world.
#include <gtest/gtest.h>

#include "news/rules/NewspaperData.h"
#include "tests/news/NewsFixture.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

using NewspaperDataTest = NewsWorldTest;

TEST_F(NewspaperDataTest, AScoreUpToEachThresholdGivesItsFortune) {
    // The cases stand in pairs on both sides of a step: 10 still gives fortune 0 and 11 gives 1,
    // 95 gives 4 and 96 gives 5. The table ends at 99 because the score is a remainder of 100.
    const struct {
        std::uint32_t score, fortune;
    } cases[] = {{0, 0},  {10, 0}, {11, 1}, {30, 1}, {31, 2}, {60, 2},
                 {61, 3}, {90, 3}, {91, 4}, {95, 4}, {96, 5}, {99, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(fortuneOfScore(c.score), c.fortune);
    }
}

TEST_F(NewspaperDataTest, TheFortuneScoreAddsTheFirstFiftyActiveHorsesAndTheBirthday) {
    setPlayerBirthMonth(3);
    setPlayerBirthDay(14);
    // April 14 is stored as month 3, day 14 and brings 3 * 30 + 14 = 104, so the score is 4.
    EXPECT_EQ(fortuneScore(), (3u * 30 + 14) % 100) << "without horses the birthday alone";
    // The last argument is the figure the score adds: 30 + 45 + 104 = 179 gives 79. If the retired
    // horse's 70 were added, 249 would give 49, so the two outcomes can be told apart.
    makeHorse(2, 4, 0, 60, 50, 30);
    makeHorse(7, 5, 0, 60, 50, 45);
    makeHorse(9, 5, 0, 60, 50, 70);
    setHorseRetired(9, 1);
    EXPECT_EQ(fortuneScore(), (30u + 45 + 3 * 30 + 14) % 100) << "a retired horse does not count";
    prepareFortune(record_);
    const std::uint32_t first = record_.fortune.fortune;
    // The same record is prepared again, so the fortune must come from the world and not from what
    // an earlier call left behind.
    prepareFortune(record_);
    EXPECT_EQ(record_.fortune.fortune, first) << "the same world draws the same fortune";
}

TEST_F(NewspaperDataTest, SnowIsNeverForecastAsFine) {
    for (std::uint32_t n = 0; n <= 100; ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(forecastWeather(3, n), 0u);
        EXPECT_EQ(forecastWeather(0, n), n <= 70 ? 0u : n <= 85 ? 1u : 2u);
    }
    // Weather 3 changes at the same limits as weather 0. Up to 70 the forecast is right, from 71
    // it is 2 and from 86 it is 1, so the misses stay clear of 0.
    EXPECT_EQ(forecastWeather(3, 70), 3u);
    EXPECT_EQ(forecastWeather(3, 71), 2u);
    EXPECT_EQ(forecastWeather(3, 86), 1u);
}

TEST_F(NewspaperDataTest, OwnersWithEqualPrizeMoneyKeepTheirIdOrder) {
    for (std::uint32_t owner = 0; owner < kOwnerCount; ++owner) setOwnerPrizeMoney(owner, 100);
    // One owner stands out and the others tie at 100. Owner 17 comes first and then 0 and 1, so
    // the sort has to keep the id order among equals.
    setOwnerPrizeMoney(17, 500);
    std::uint16_t owners[kOwnerCount];
    ownersByPrizeMoney(owners);
    EXPECT_EQ(owners[0], 17);
    EXPECT_EQ(owners[1], 0);
    EXPECT_EQ(owners[2], 1);
    std::uint16_t again[kOwnerCount];
    ownersByPrizeMoney(again);
    EXPECT_TRUE(std::equal(std::begin(owners), std::end(owners), std::begin(again)))
        << "the same week finds the same forecasters";
}

TEST_F(NewspaperDataTest, TheMonthChoosesTheLuckyAndTheUnluckyColumn) {
    // The cases fit a lucky column of month % 4 and an unlucky one of (month + 3) % 4: month 3
    // gives 3 and 2, month 4 gives 0 and 3 again. Level 0 is the best mark and 4 the cross.
    const struct {
        std::uint32_t month, column, value, level;
        const char* what;
    } cases[] = {
        {0, 0, 0, 0, "January: column 0 is lucky"},
        {0, 0, 95, 3, "the lucky column never shows the cross"},
        {0, 3, 0, 1, "January: column 3 is unlucky, a multiple of 100 gives ○"},
        {0, 3, 99, 4, "the unlucky column's worst"},
        {0, 1, 0, 0, "an ordinary column"},
        {0, 1, 95, 4, "an ordinary column's worst"},
        {3, 3, 0, 0, "April: column 3 is lucky"},
        {3, 2, 0, 1, "April: column 2 is unlucky"},
        {4, 0, 30, 1, "May is like January"},
        {4, 3, 30, 2, "May's unlucky column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(horoscopeLevel(c.value, c.column, c.month), c.level);
    }
}

TEST_F(NewspaperDataTest, AHoroscopeWithFewerJockeysLeavesTheMissingPositionsBlank) {
    // Retiring the ids from 20 up leaves twenty jockeys, so position 19 is the last one filled and
    // 20 is the first blank.
    for (std::uint32_t id = 0; id < kMainJockeyCount; ++id) setJockeyRetired(id, id >= 20 ? 1 : 0);
    std::uint16_t jockeys[kMainJockeyCount + 1];
    const std::uint32_t count = jockeysByRides(jockeys);
    ASSERT_EQ(count, 20u);
    EXPECT_EQ(horoscopeJockey(jockeys, count, 19), jockeys[19]);
    EXPECT_EQ(horoscopeJockey(jockeys, count, 20), kNoJockey) << "position s + 12 of sign 8";
    EXPECT_EQ(horoscopeJockey(jockeys, count, 23), kNoJockey) << "position s + 12 of sign 11";
}

TEST_F(NewspaperDataTest, AHorseThatHasNotRunHasATopTwoRateOfZero) {
    const std::uint8_t none[4] = {0, 0, 0, 0};
    // First and second places make 3 of 4 runs, and 3 * 1000 / 4 is 750. The record of four zeros
    // has no runs to divide by and must give 0.
    const std::uint8_t some[4] = {2, 1, 0, 1};
    EXPECT_EQ(topTwoThousandths(none), 0u);
    EXPECT_EQ(topTwoThousandths(some), 750u);
}

TEST_F(NewspaperDataTest, AWeekWithoutALocalResultLeavesItsPageEmpty) {
    // The two builders fill a bare work area without a window, so an empty week shows in the count
    // and in the keys themselves.
    NewspaperWorkArea work{};
    buildLocalResultRace(work);
    EXPECT_EQ(work.localResultRace, kNoRaceKey);
    buildHomeResultRaces(work);
    EXPECT_EQ(work.homeResultRaces.count, 0);
    EXPECT_EQ(work.homeResultRaces.keys[0], kNoRaceKey);
}

}  // namespace
}  // namespace qv::test
