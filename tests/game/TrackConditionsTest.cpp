// The week's weather and going: the draws in their fixed order (Dubai draws none), snow only in
// the home groups in January and February, the summer rain halved, the going carried over the
// race days by the tables, and the strength of dry days left as it was.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "game/rules/TrackConditions.h"
#include "game/world/GameState.h"
#include "tests/game/SeasonFixture.h"

namespace qv::test {
namespace {

// Exercises the weekly weather and going rules on the fixture's world: each test sets up the date,
// the seed or the tables, calls one rule step and reads the group tables back. Weather that comes
// from draws is swept over many seeds and checked by exact values, bounds or counts, while the
// carry over the race days is fed hand-set tables and compared with exact results. Months, groups
// and days all count from 0, and the generator is global, so each run sets its seed just before
// the step it calls.
constexpr std::uint32_t kFine = 0, kCloudy = 1, kRain = 2, kSnow = 3;

class TrackConditionsTest : public SeasonWorldTest {
protected:
    // Leaves the global generator in the state it returns, so a caller that draws afterwards has
    // to set the seed again first.
    static std::uint32_t seedAfter(std::uint32_t seed, int draws) {
        setRandomSeed(seed);
        for (int i = 0; i < draws; ++i) nextRandom();
        return randomSeed();
    }
};

TEST_F(TrackConditionsTest, DubaiIsFineWithGoodGoingAndDrawsNothing) {
    // In March no draw is added for snow or the summer rain: 15 groups a day draw one each.
    setCurrentDate(2, 0, 0);
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        setRandomSeed(seed);
        drawGroupWeather();
        EXPECT_EQ(randomSeed(), seedAfter(seed, 3 * 15)) << seed;
        for (std::uint32_t seedWeek = 0; seedWeek < 20; ++seedWeek) {
            // Twenty weeks per base seed stay below the factor 31, so the seed ranges do not
            // overlap: 1 gives 31 to 50, 77 gives 2387 to 2406.
            setRandomSeed(seed * 31 + seedWeek);
            updateTrackConditions();
            for (std::uint32_t day = 0; day < 3; ++day) {
                EXPECT_EQ(groupWeather(14, day), kFine);
                EXPECT_EQ(groupTurfGoing(14, day), 0u);
                EXPECT_EQ(groupDirtGoing(14, day), 0u);
            }
        }
    }
}

TEST_F(TrackConditionsTest, SnowFallsOnlyOnTheHomeGroupsInJanuaryAndFebruary) {
    std::uint32_t homeSnow = 0;
    // January and February, with a neighbouring month on either side: March (2) and December (11)
    // must stay free of snow.
    for (std::uint32_t month : {0u, 1u, 2u, 11u}) {
        setCurrentDate(month, 0, 0);
        for (std::uint32_t seed = 0; seed < 200; ++seed) {
            setRandomSeed(seed);
            drawGroupWeather();
            for (std::uint32_t day = 0; day < 3; ++day) {
                for (std::uint32_t group = 0; group < 16; ++group) {
                    if (groupWeather(group, day) != kSnow) continue;
                    EXPECT_TRUE(group <= 5 && month <= 1) << "month " << month << " group " << group;
                    ++homeSnow;
                }
            }
        }
    }
    // Without this the test would also pass if snow never fell, since the check in the loop is
    // reached on snowy days alone.
    EXPECT_GT(homeSnow, 0u);
}

TEST_F(TrackConditionsTest, SummerRainIsHalvedInJulyEverywhereAndInJuneForGroupZero) {
    // Rain thresholds: June home groups 75 (a quarter rains); July groups 6-9 90 (a tenth).
    const auto wetShare = [](std::uint32_t month, std::uint32_t group) {
        setCurrentDate(month, 0, 0);
        std::uint32_t wet = 0;
        for (std::uint32_t seed = 0; seed < 1000; ++seed) {
            setRandomSeed(seed);
            drawGroupWeather();
            // Relies on the numbering of the weather: rain and snow are the two highest values.
            if (groupWeather(group, 1) >= kRain) ++wet;
        }
        return wet;
    };
    const std::uint32_t juneGroup0 = wetShare(5, 0);
    const std::uint32_t juneGroup1 = wetShare(5, 1);
    // A quarter of 1000 seeds is about 250 wet days. Group 0, halved, should come near 125,
    // between the bounds of about 62 and 187 below. The seeds are fixed, so the counts repeat from
    // run to run.
    EXPECT_GT(juneGroup1, 180u);
    EXPECT_LT(juneGroup0, juneGroup1 * 3 / 4);
    EXPECT_GT(juneGroup0, juneGroup1 / 4);
    const std::uint32_t julyGroup6 = wetShare(6, 6);
    // A tenth would be about 100 and its half about 50, so the upper bound of 80 fails if July's
    // halving is lost.
    EXPECT_LT(julyGroup6, 80u);
    EXPECT_GT(julyGroup6, 20u);
}

TEST_F(TrackConditionsTest, TheGoingIsCarriedOverTheRaceDays) {
    struct Day {
        std::uint32_t weather, strength;
    };
    // turf0 and dirt0 are the going given for day 0; the last four fields are the results expected
    // for days 1 and 2. Day 2 starts from day 1's result: in the first row 3 dries by 1 to 2, then
    // drying by 3 stops at 0. In the light rain row the surfaces part: turf stays at 1 while dirt
    // goes from 1 to 2 to 3.
    const struct {
        const char* what;
        std::uint32_t turf0, dirt0;
        Day day0, day1, day2;
        std::uint32_t turf1, dirt1, turf2, dirt2;
    } cases[] = {
        {"a fine day after rain dries by 1, after a fine day by 3", 3, 3, {kRain, 2}, {kFine, 0}, {kFine, 0}, 2, 2, 0, 0},
        {"a cloudy day after rain leaves the going", 3, 3, {kRain, 2}, {kCloudy, 0}, {kCloudy, 0}, 3, 3, 2, 2},
        {"a cloudy day after a fine one dries by 2", 2, 2, {kFine, 0}, {kCloudy, 0}, {kFine, 0}, 0, 0, 0, 0},
        {"moderate then heavy rain after good going", 0, 0, {kFine, 0}, {kRain, 1}, {kRain, 2}, 1, 1, 3, 3},
        {"light rain and snow after 稍重", 1, 1, {kRain, 0}, {kRain, 0}, {kSnow, 0}, 1, 2, 1, 3},
        {"heavy snow after good going", 0, 0, {kFine, 0}, {kSnow, 2}, {kFine, 0}, 2, 2, 1, 1},
    };
    for (const auto& c : cases) {
        const Day days[3] = {c.day0, c.day1, c.day2};
        for (std::uint32_t group = 0; group < 16; ++group) {
            for (std::uint32_t day = 0; day < 3; ++day) {
                setGroupWeather(group, day, days[day].weather);
                setGroupConditionExtra(group, day, days[day].strength);
            }
            // Only day 0 is set, because the carry has to write days 1 and 2 itself.
            setGroupTurfGoing(group, 0, c.turf0);
            setGroupDirtGoing(group, 0, c.dirt0);
        }
        // The carry works from tables alone, so the seed must come out unchanged.
        setRandomSeed(99);
        carryGoingOverRaceDays();
        EXPECT_EQ(randomSeed(), 99u) << c.what;
        EXPECT_EQ(groupTurfGoing(7, 1), c.turf1) << c.what;
        EXPECT_EQ(groupDirtGoing(7, 1), c.dirt1) << c.what;
        EXPECT_EQ(groupTurfGoing(7, 2), c.turf2) << c.what;
        EXPECT_EQ(groupDirtGoing(7, 2), c.dirt2) << c.what;
    }
}

TEST_F(TrackConditionsTest, DryDaysKeepTheStrengthOfAnEarlierWeek) {
    setCurrentDate(3, 0, 0);
    for (std::uint32_t group = 0; group < 16; ++group) {
        for (std::uint32_t day = 0; day < 3; ++day) {
            setGroupWeather(group, day, day == 1 ? kCloudy : kFine);
            // Neighbouring days and groups get different strengths, so clearing them or copying
            // one over another would show.
            setGroupConditionExtra(group, day, (group + day) % 3);
        }
    }
    // The single wet day in the tables; its strength is drawn anew, which is why the last loop
    // skips it.
    setGroupWeather(3, 2, kRain);
    setRandomSeed(5);
    drawPrecipitationStrength();
    EXPECT_EQ(randomSeed(), seedAfter(5, 1));
    for (std::uint32_t group = 0; group < 16; ++group) {
        for (std::uint32_t day = 0; day < 3; ++day) {
            if (group == 3 && day == 2) continue;
            EXPECT_EQ(groupConditionExtra(group, day), (group + day) % 3) << group << "," << day;
        }
    }
}

TEST_F(TrackConditionsTest, TheWeekdaysGoingFollowsItsWeather) {
    setCurrentDate(3, 0, 0);
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        setRandomSeed(seed);
        updateTrackConditions();
        for (std::uint32_t group = 0; group < 16; ++group) {
            const std::uint32_t weather = groupWeather(group, 0);
            const std::uint32_t turf = groupTurfGoing(group, 0);
            // The world is not reset between seeds, so a fine weekday must give 0 whatever going
            // the week before left. The other cases are bounds, and a going of 1 can follow either
            // cloud or rain.
            if (weather == kFine) {
                EXPECT_EQ(turf, 0u);
            } else if (weather == kCloudy) {
                EXPECT_LE(turf, 1u);
            } else {
                EXPECT_GE(turf, 1u);
            }
        }
    }
}

}  // namespace
}  // namespace qv::test
