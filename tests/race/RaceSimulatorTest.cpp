// Whole races: the checkpoints a distance asks for, the starts, the fights for the rein, the
// finishing order and times, and a race that repeats exactly from its field, conditions and seed.
#include "race/rules/RaceSimulator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Random.h"
#include "race/rules/LastRaceResult.h"
#include "tests/race/RaceFixture.h"
#include "tests/support/GoldenText.h"

namespace qv::test {
namespace {

using RaceSimulatorTest = RaceTest;

// Runs one race on the field already placed in the stand-alone table and returns how many
// checkpoints it stored. A field must be set with ownField first, since only distance and seed are
// set here; the same field can then be run under many seeds. Both are set before prepareRunners,
// so the figures are prepared again under the conditions of the race about to run.
std::uint32_t simulateOwnRace(std::uint32_t metres, std::uint32_t seed) {
    RaceConditions& race = standAloneRaceConditions();
    race.setRaceDistanceIndex(distanceIndexOfMetres(metres));
    race.setRaceSeed(seed);
    RunnerTable& table = standAloneRunnerTable();
    table.prepareRunners();
    raceSimulator().simulateRace(table);
    return raceCheckpointCount();
}

// Marks are in tenths of a metre. The store holds 20 checkpoints for the start, then the middle
// ones, then 30 for the finish: 2400 m gives 20 + 7 + 30 = 57. Middle marks step by 200 m and the
// last stands 600 m out, so an odd hundred shortens the last step: 1300 m has 6000 and then 7000.
TEST_F(RaceSimulatorTest, TheDistanceDecidesTheCheckpoints) {
    const struct {
        std::uint32_t metres, count;
        std::vector<std::uint32_t> middleMarks;  // the marks after the start's 4000
    } cases[] = {
        {1000, 50, {}},
        {1100, 51, {5000}},
        {1200, 51, {6000}},
        {1300, 52, {6000, 7000}},
        {2400, 57, {6000, 8000, 10000, 12000, 14000, 16000, 18000}},
        {4000, 65, {6000, 8000, 10000, 12000, 14000, 16000, 18000, 20000, 22000, 24000, 26000, 28000, 30000, 32000, 34000}},
    };
    for (const auto& c : cases) {
        ownField(ownRace(4, 0, c.metres), spreadField(12));
        EXPECT_EQ(simulateOwnRace(c.metres, 7), c.count) << c.metres << " m";
        EXPECT_EQ(raceCheckpoint(0).mark, 200u);
        EXPECT_EQ(raceCheckpoint(19).mark, 4000u) << "the start ends at 400 m";
        for (std::uint32_t k = 0; k < c.middleMarks.size(); ++k) {
            EXPECT_EQ(raceCheckpoint(20 + k).mark, c.middleMarks[k]) << c.metres << " m, middle step " << k;
        }
        // The finish follows directly on the middle marks, so its first index moves with their
        // number. At 1000 m there are none: index 20 holds (1000 - 580) * 10 = 4200, right after
        // the start's last mark of 4000.
        const std::uint32_t finish = 20 + static_cast<std::uint32_t>(c.middleMarks.size());
        EXPECT_EQ(raceCheckpoint(finish).mark, (c.metres - 580) * 10) << "the finish begins 580 m out";
        EXPECT_EQ(raceCheckpoint(c.count - 1).mark, c.metres * 10) << "and ends on the line";
    }
}

TEST_F(RaceSimulatorTest, AtMostTwoBadAndTwoGoodStartsAndOneFightOfEachKind) {
    ownField(ownRace(4, 0, 2400), spreadField(16));
    for (std::uint32_t seed = 1; seed <= 120; ++seed) {
        standAloneRaceConditions().setRaceSeed(seed);
        // The preparation gives the runners moods of its own, so it has to come before the moods
        // forced below. For the same reason the race is simulated directly here: simulateOwnRace
        // would prepare the field again and lose them.
        standAloneRunnerTable().prepareRunners();
        // Every runner over-keen or keen: plenty of candidates for either kind of start.
        for (std::uint32_t i = 0; i < 16; ++i) setRunnerPaddockMood(i, i % 2 == 0 ? kMoodOverKeen : kMoodKeen);
        raceSimulator().simulateRace(standAloneRunnerTable());
        std::uint32_t bad = 0, good = 0, pulled = 0, dropped = 0;
        // Each flag is compared with zero before it is added, so the sums count runners whatever
        // non-zero value a flag holds.
        for (std::uint32_t i = 0; i < 16; ++i) {
            bad += raceHorseFlag(i) != 0;
            good += hadGoodStart(i) != 0;
            pulled += wasPulling(i) != 0;
            dropped += droppedBack(i) != 0;
            EXPECT_FALSE(raceHorseFlag(i) != 0 && hadGoodStart(i) != 0) << "seed " << seed << " runner " << i;
        }
        EXPECT_LE(bad, 2u) << "seed " << seed;
        EXPECT_LE(good, 2u) << "seed " << seed;
        EXPECT_LE(pulled, 1u) << "seed " << seed;
        EXPECT_LE(dropped, 1u) << "seed " << seed;
    }
}

TEST_F(RaceSimulatorTest, EveryRunnerFinishesOnceWithTimesThatNeverTie) {
    for (std::uint32_t metres : {1000u, 1600u, 2400u, 3600u}) {
        ownField(ownRace(4, 1, metres), spreadField(16));
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            simulateOwnRace(metres, seed);
            std::uint32_t seen = 0;
            for (std::uint32_t p = 0; p < 16; ++p) {
                // One bit for each runner that finished. Sixteen places can fill all sixteen bits,
                // 0xFFFF, only if no runner is placed twice.
                seen |= 1u << finalOrderAt(p);
                // The winner has no place before it, and p - 1 would wrap round at 0. Its gap is
                // checked on its own after the loop.
                if (p > 0) {
                    EXPECT_GT(finalGapTimeAt(p), finalGapTimeAt(p - 1)) << metres << " m seed " << seed;
                }
                EXPECT_EQ(lastRaceResult().resultRunnerAtPlace(p), finalOrderAt(p));
            }
            EXPECT_EQ(seen, 0xFFFFu);
            EXPECT_EQ(finalGapTimeAt(0), 0u);
            for (std::uint32_t i = 0; i < 16; ++i) EXPECT_LE(runningPositionClass(i), 2u);
        }
    }
}

// The result books read where every runner ran from one walk of the store: each runner's class
// is the one asked of that runner alone, whatever the field's size, and a short race (nothing
// between 800 m and 560 m out) or a place beyond the field reads as up front.
TEST_F(RaceSimulatorTest, TheWholeFieldsRunningClassesAreEachRunnersOwn) {
    const struct {
        std::uint32_t metres, runners;
    } cases[] = {{1000, 16}, {1600, 5}, {2000, 8}, {2400, 11}, {3600, 16}};
    // Gathered over all fields and seeds, because a single race need not show all three classes. A
    // class above 2 would set a further bit and fail the final comparison too.
    std::uint32_t seen = 0;
    for (const auto& c : cases) {
        ownField(ownRace(4, 1, c.metres), spreadField(c.runners));
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            simulateOwnRace(c.metres, seed);
            // Built anew after each simulation, so that its answers belong to the race just run.
            const RunningPositionClasses classes;
            // Goes two past the largest field, so that places no runner can have are asked for as
            // well.
            for (std::uint32_t i = 0; i < kMaxRunners + 2; ++i) {
                EXPECT_EQ(classes.of(i), runningPositionClass(i))
                    << c.metres << " m, " << c.runners << " runners, seed " << seed << ", runner " << i;
                if (c.metres == 1000 || i >= c.runners) {
                    EXPECT_EQ(classes.of(i), 0u);
                }
                seen |= 1u << classes.of(i);
            }
        }
    }
    EXPECT_EQ(seen, 0b111u) << "every class met";
}

// A readable dump of the store and the result of the last race.
std::string raceDump() {
    std::string text;
    char line[256];
    const std::uint32_t n = raceRunnerCount();
    for (std::uint32_t k = 0; k < raceCheckpointCount(); ++k) {
        const RaceCheckpoint& c = raceCheckpoint(k);
        std::snprintf(line, sizeof line, "cp %2u mark %5u pace %3u time %4u |", k, c.mark, c.pace, c.segmentTime);
        text += line;
        for (std::uint32_t p = 0; p < n; ++p) {
            // The checkpoint's order is indexed by position but its other arrays by runner, so the
            // runner is looked up first. Each entry reads runner:gap/speed
            // offset/state/lane/stamina, from the front of the field to the back.
            const std::uint32_t r = c.runnerAtPosition[p];
            std::snprintf(line, sizeof line, " %u:%d/%d/%d/%u/%u", r, c.gap[r], c.speedOffset[r], c.state[r], c.lane[r],
                          c.stamina[r]);
            text += line;
        }
        text += "\n";
    }
    const LastRaceResult& result = lastRaceResult();
    std::snprintf(line, sizeof line, "pace code %u\n", result.resultPaceCode());
    text += line;
    for (std::uint32_t p = 0; p < n; ++p) {
        // The result is read by place while the flags, blocked count and running class are read by
        // runner, so both p and r are needed in the line below.
        const std::uint32_t r = result.resultRunnerAtPlace(p);
        std::snprintf(line, sizeof line, "place %2u runner %2u horse %4u time %4u margin %2u flags %u%u%u%u blocked %u class %u\n",
                      p, r, result.resultHorseAtPlaceOf(p), result.resultTimeAtPlace(p), result.resultMarginAtPlace(p),
                      raceHorseFlag(r), hadGoodStart(r), wasPulling(r), droppedBack(r), blockedCount(r),
                      runningPositionClass(r));
        text += line;
    }
    return text;
}

void setUpCalendarRace(RaceKey key, std::uint32_t going) { RaceTest::calendarField(key, going); }

TEST_F(RaceSimulatorTest, AWholeCalendarRaceRepeatsFromItsSeedWhateverWasDrawnBefore) {
    // The golden text pins the race between runs of the test; the two later dumps are compared
    // with the first to pin it within one run.
    const RaceKey key = calendarRace(0, 2400, kGradeG1);
    ASSERT_NE(key, kNoRaceKey);
    setUpCalendarRace(key, 1);
    raceSimulator().simulateRace(programmeRunnerTable());
    const std::string first = raceDump();
    EXPECT_TRUE(qvtest::matchesGoldenText("race", "calendar-race-2400", first));

    // Moves the shared random generator on, so a setup or race that depended on where earlier
    // draws had left it would give a different dump.
    for (int i = 0; i < 1000; ++i) nextRandom();
    setUpCalendarRace(key, 1);
    raceSimulator().simulateRace(programmeRunnerTable());
    EXPECT_EQ(raceDump(), first) << "the same field, conditions and seed";

    // Simulated again on the prepared table, as a watched race is after an unwatched one.
    for (int i = 0; i < 77; ++i) nextRandom();
    // The field is not set up again here. The dump stays equal only if the first simulation leaves
    // the prepared figures fit for use and the second carries nothing over from the store it
    // replaces.
    raceSimulator().simulateRace(programmeRunnerTable());
    EXPECT_EQ(raceDump(), first);
}

// One simulation is enough here, as the repeat is measured against the stored golden text. It
// covers the other surface, a short distance and a different going from the race above.
TEST_F(RaceSimulatorTest, ASprintOnDirtRepeatsToo) {
    const RaceKey key = calendarRace(1, 1200);
    ASSERT_NE(key, kNoRaceKey);
    setUpCalendarRace(key, 2);
    raceSimulator().simulateRace(programmeRunnerTable());
    EXPECT_TRUE(qvtest::matchesGoldenText("race", "calendar-race-1200-dirt", raceDump()));
}

}  // namespace
}  // namespace qv::test
