// The horses' week: weight toward the ideal in a race week, condition from fatigue, the rest at
// the farms, the ailments with their limit and their reports, and the secretary's remark.
#include "game/HorseWeekly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "tests/game/SeasonFixture.h"

namespace qv::test {
namespace {

class HorseWeeklyTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        makeTrainer(0, 0, 0, 3);  // 体調管理
        makeTrainer(1, 1, 1, 3);  // スパルタ
        setCurrentDate(4, 1, 0);
    }
    // A key of this week (or weeks from now) with the horse's age in its year field.
    static RaceKey keyIn(std::uint32_t horse, std::int32_t weeks) {
        std::uint32_t month = 0;
        std::uint32_t week = 0;
        weekFromNow(weeks, &month, &week);
        return makeRaceKey(month, week, 0, 0, 0, horseAge(horse));
    }
    static void setNextRaceKey(std::uint32_t horse, RaceKey key) { HorseRecord::NextRace::set(horse, key.word()); }
};

TEST_F(HorseWeeklyTest, InARaceWeekTheWeightGoesToTheIdealAtTheTrainersRate) {
    for (const std::uint32_t trainer : {0u, 1u}) {
        const std::uint32_t rate = trainer == 0 ? 70 : 50;
        std::uint32_t atIdeal = 0;
        for (std::uint32_t seed = 0; seed < 60; ++seed) {
            makeHorse(0, 4, trainer);
            setHorseBodyWeight(0, 476);
            setNextRaceKey(0, keyIn(0, 0));
            setRandomSeed(seed);
            const bool expected = randomBelow(100) < rate;
            setRandomSeed(seed);
            weeklyBodyWeightStep(0);
            const std::uint32_t w = horseBodyWeight(0);
            if (expected) {
                EXPECT_EQ(w, 470u) << trainer << " " << seed;
                ++atIdeal;
            } else {
                EXPECT_GE(w, 470u) << trainer << " " << seed;
                EXPECT_LE(w, 476u) << trainer << " " << seed;
            }
        }
        EXPECT_GT(atIdeal, 0u);
    }
}

TEST_F(HorseWeeklyTest, WeightsStayWithinTheirBounds) {
    for (std::uint32_t seed = 0; seed < 100; ++seed) {
        makeHorse(0, 4, seed % 2);
        setHorseIdealBodyWeight(0, seed % 3 == 0 ? 600 : 370);
        setHorseBodyWeight(0, seed % 3 == 0 ? 596 : 372);
        setHorseCondition(0, 31);
        setHorseFatigue(0, 31);
        if (seed % 4 == 0) setNextRaceKey(0, keyIn(0, 0));
        setRandomSeed(seed);
        weeklyBodyWeightStep(0);
        EXPECT_GE(horseBodyWeight(0), 370u);
        EXPECT_LE(horseBodyWeight(0), 600u);
    }
}

TEST_F(HorseWeeklyTest, FullFatigueWithoutARaceThisWeekSetsCondition13To17) {
    for (const std::uint32_t condition : {0u, 12u, 31u}) {
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            makeHorse(0, 4, 1);
            setHorseCondition(0, condition);
            setHorseFatigue(0, 31);
            setRandomSeed(seed);
            weeklyConditionStep(0);
            EXPECT_GE(horseCondition(0), 13u) << condition << " " << seed;
            EXPECT_LE(horseCondition(0), 17u) << condition << " " << seed;
            EXPECT_LE(horseFatigue(0), 30u);
        }
    }
}

TEST_F(HorseWeeklyTest, TiredHorsesAtConditionZeroStayNearIt) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        makeHorse(0, 4, 1);
        setHorseCondition(0, 0);
        setHorseFatigue(0, 20 + seed % 6);
        setRandomSeed(seed);
        weeklyConditionStep(0);
        // Rule 1 may apply from fatigue 26 on (condition - 1, not below 0), else rule 2.
        EXPECT_LE(horseCondition(0), 2u) << seed;
    }
}

TEST_F(HorseWeeklyTest, ANextRaceAlreadyPastCountsAsThisWeeksInTheConditionStep) {
    // Condition 15, fatigue 10: the first three rules do not apply; the fourth divides by the
    // weeks to the race plus one, which would be 0 for last week's race.
    for (const std::int32_t weeks : {-1, -3}) {
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            makeHorse(0, 4, 0);
            setNextRaceKey(0, keyIn(0, weeks));
            setRandomSeed(seed);
            weeklyConditionStep(0);
            EXPECT_GE(horseCondition(0), 13u) << weeks << " " << seed;
            EXPECT_LE(horseCondition(0), 20u) << weeks << " " << seed;
        }
    }
}

// Two weeks after a race a horse gains vitality and weight faster than one or three weeks
// after, or with no race behind it: the week's changes read the weeks since its latest result
// once for all its steps.
TEST_F(HorseWeeklyTest, TwoWeeksAfterARaceVitalityAndWeightComeBackFaster) {
    struct Case {
        std::int32_t weeksAgo;  // 0: no result
        std::uint32_t trainer;
        std::uint32_t mostVitality;
        std::uint32_t leastKg;
        std::uint32_t mostKg;
    };
    const Case cases[] = {
        {-2, 0, 12, 2, 6}, {-2, 1, 12, 2, 6},  // 5-12 and 2-6 kg
        {-1, 0, 6, 0, 0},  {-3, 1, 4, 0, 2},   // the trainers' usual 1-6 and 1-4
        {0, 0, 6, 0, 0},   {0, 1, 4, 0, 2},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.weeksAgo << " weeks, trainer " << c.trainer << ", seed " << seed);
            makeHorse(0, 4, c.trainer);
            if (c.weeksAgo != 0) setHorseLatestResult(0, keyIn(0, c.weeksAgo));
            setRandomSeed(seed);
            weeklyHorseChanges();
            const std::uint32_t gained = horseVitality(0) - 100;
            EXPECT_GE(gained, c.weeksAgo == -2 ? 5u : 1u);
            EXPECT_LE(gained, c.mostVitality);
            EXPECT_GE(horseBodyWeight(0), 470 + c.leastKg);
            EXPECT_LE(horseBodyWeight(0), 470 + c.mostKg);
        }
    }
}

// The week's walk reads the fields of each home and abroad horse from its record at once: it
// changes every horse as the three steps called one horse at a time through the horse-level
// accessors do (weights included, heavy or light against the ideal), and skips the same horses
// (at stud, retired, a home horse resting).
TEST_F(HorseWeeklyTest, TheWeeksWalkChangesEachHorseAsItsStepsCalledOneByOne) {
    makeHorse(0, 4, 0);
    setNextRaceKey(0, keyIn(0, 0));
    makeHorse(1, 3, 1);
    setHorseLatestResult(1, keyIn(1, -2));
    setHorseFatigue(1, 28);
    setHorseCondition(1, 24);
    setOwnHorseConditionPlan(makePlayersHorse(2, 4, 1), 2);
    setNextRaceKey(2, keyIn(2, 3));
    for (std::uint32_t id : {3u, 4u, 5u}) makeHorse(id, 5, 0);
    setHorseAtStud(3, 1);
    setHorseRetired(4, 1);
    setHorseStatus(5, HorseStatus::Resting);
    for (std::uint32_t id : {2400u, 2401u, 2402u, 2403u}) makeHorse(id, 4, id % 2);
    setNextRaceKey(2400, keyIn(2400, 0));
    setHorseLatestResult(2401, keyIn(2401, -2));
    setHorseFatigue(2401, 31);
    setHorseAtStud(2402, 1);
    setHorseRetired(2403, 1);
    // Weights away from the ideal, at the heaviest and the lightest, so that the weight and the
    // ideal read from the record cannot stand in for each other.
    makeHorse(6, 5, 1);
    setHorseBodyWeight(6, 600);
    setHorseIdealBodyWeight(6, 420);
    makeHorse(2404, 5, 0);
    setHorseBodyWeight(2404, 370);
    setHorseIdealBodyWeight(2404, 520);
    const auto tables = [] {
        return std::vector<std::vector<std::uint8_t>>{
            {HorseTable::block().data(), HorseTable::block().data() + HorseTable::blockSize},
            {AbroadHorseTable::block().data(), AbroadHorseTable::block().data() + AbroadHorseTable::blockSize}};
    };
    const auto putBack = [](const std::vector<std::vector<std::uint8_t>>& saved) {
        std::copy(saved[0].begin(), saved[0].end(), HorseTable::block().data());
        std::copy(saved[1].begin(), saved[1].end(), AbroadHorseTable::block().data());
    };
    const auto before = tables();
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        putBack(before);
        setRandomSeed(seed);
        weeklyHorseChanges();
        const auto walked = tables();
        const std::uint32_t walkedSeed = randomSeed();
        putBack(before);
        setRandomSeed(seed);
        for (std::uint32_t horse = 0; horse < kFirstOceaniaHorseId; ++horse) {
            if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
            if (isMainHorseId(horse) && isHorseResting(horse)) continue;
            weeklyBodyWeightStep(horse);
            if (isMainHorseId(horse)) weeklyVitalityStep(horse);
            weeklyConditionStep(horse);
        }
        EXPECT_EQ(walkedSeed, randomSeed());
        EXPECT_TRUE(walked == tables());
        EXPECT_NE(walked[0], before[0]);
        EXPECT_NE(walked[1], before[1]);
    }
}

TEST_F(HorseWeeklyTest, ARestingHorseRecoversAndComesBackWhenItsWeeksAreOver) {
    makeHorse(0, 4, 0);
    setHorseStatus(0, HorseStatus::Resting);
    setHorseLayoffReason(0, 2);
    setHorseWeeksAtPasture(0, 2);
    setHorseCondition(0, 25);
    setHorseFatigue(0, 20);
    setHorseVitality(0, 100);
    setRandomSeed(3);
    EXPECT_EQ(restAtFarmStep(0), 0u);
    EXPECT_EQ(horseCondition(0), 10u);
    EXPECT_EQ(horseFatigue(0), 15u);
    EXPECT_GE(horseVitality(0), 110u);
    EXPECT_LE(horseVitality(0), 115u);
    EXPECT_GE(horseBodyWeight(0), 472u);
    EXPECT_LE(horseBodyWeight(0), 480u);
    EXPECT_EQ(horseStatus(0), HorseStatus::Resting);
    EXPECT_EQ(horseWeeksAtPasture(0), 1u);

    EXPECT_EQ(restAtFarmStep(0), 0u);  // a computer horse: back in training, not listed
    EXPECT_EQ(horseStatus(0), HorseStatus::InTraining);
    EXPECT_EQ(horseLayoffReason(0), 0u);

    makeHorse(1, 4, 0);
    EXPECT_EQ(restAtFarmStep(1), 0u);
    EXPECT_EQ(horseCondition(1), 15u);
}

TEST_F(HorseWeeklyTest, WithMoreThan30HomeHorsesLaidOffNobodyFallsIll) {
    makeHorse(100, 5, 0);
    setHorseFatigue(100, 31);
    setHorseVitality(100, 40);
    for (std::uint32_t laidOff : {31u, 30u}) {
        for (std::uint32_t i = 0; i < 31; ++i) {
            makeHorse(i, 5, 0);
            setHorseLayoffReason(i, i < laidOff ? 1 : 0);
            setHorseFatigue(i, 0);
        }
        setRandomSeed(777);
        weeklyAilments();
        if (laidOff == 31) {
            EXPECT_EQ(randomSeed(), 777u);
        } else {
            EXPECT_NE(randomSeed(), 777u);
        }
    }
}

TEST_F(HorseWeeklyTest, AComputerHorsesBowedTendonSendsItToTheFarm) {
    // Vitality below 45 with ability below 70: odds 13, an ailment above 10. The weeks are
    // drawn first.
    std::uint32_t found = 0;
    for (std::uint32_t seed = 0; seed < 200 && found < 3; ++seed) {
        setRandomSeed(seed);
        const std::uint32_t weeks = 24 + 4 * randomBelow(7);
        if (randomBelow(13) <= 10) continue;
        ++found;
        makeHorse(0, 5, 0);
        setHorseFatigue(0, 30);
        setHorseVitality(0, 40);
        setRandomSeed(seed);
        weeklyAilments();
        EXPECT_EQ(horseStatus(0), HorseStatus::Resting) << seed;
        EXPECT_EQ(horseLayoffReason(0), 2u) << seed;
        EXPECT_EQ(horseWeeksAtPasture(0), weeks) << seed;
        EXPECT_EQ(horseNextRace(0), kPastureRestKey) << seed;
    }
    EXPECT_EQ(found, 3u);
}

TEST_F(HorseWeeklyTest, TheRemarkIsTriedOnceAWeekOnlyWhenItsDrawComesUp) {
    std::uint32_t hit = 200;
    std::uint32_t miss = 200;
    for (std::uint32_t seed = 0; seed < 200 && (hit == 200 || miss == 200); ++seed) {
        setRandomSeed(seed);
        (randomBelow(5) < 1 ? hit : miss) = seed;
    }
    setRandomSeed(miss);
    remarkOnStoryHorse();
    EXPECT_EQ(isEventDone(11, 18), 0u);
    // No story flag is set: the remark has nothing to say but marks the week.
    setRandomSeed(hit);
    remarkOnStoryHorse();
    EXPECT_NE(isEventDone(11, 18), 0u);
}

class HorseReportTest : public SeasonUiTest {};

TEST_F(HorseReportTest, ThePlayersHorseIsReportedByItsTrainerAndRestsAtTheFarm) {
    std::uint32_t seed = 0;
    for (;; ++seed) {
        setRandomSeed(seed);
        randomBelow(7);
        if (randomBelow(13) > 10) break;
    }
    std::string script;
    for (int i = 0; i < 20; ++i) script += "wait 400\nclick 400 300\n";
    startScreen(script);
    makeTrainer(4, 0, 2, 5);
    const std::uint32_t slot = makePlayersHorse(0, 4, 4);
    setHorseFatigue(0, 30);
    setHorseVitality(0, 40);
    setHorseCondition(0, 20);
    setRandomSeed(seed);
    weeklyAilments();
    EXPECT_EQ(horseStatus(0), HorseStatus::Resting);
    EXPECT_EQ(horseLayoffReason(0), 2u);
    EXPECT_EQ(horseCondition(0), 0u);
    EXPECT_GE(horseWeeksAtPasture(0), 24u);
    EXPECT_EQ(ownHorsePlannedRace(slot, 0), kPastureRestKey);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

}  // namespace
}  // namespace qv::test
