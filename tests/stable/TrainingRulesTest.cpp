// The trainer's workout recommendations, the workout times and effects, and the movement of a
// run on the gallops.
#include "MessageIds.h"
#include "stable/rules/Training.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "stable/rules/WorkoutPictures.h"
#include "stable/rules/WorkoutRun.h"
#include "tests/game/SeasonFixture.h"
#include "world/EnumerationNames.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Adds the player's horse 5 to the season world, with the values the intensity score depends on.
// Tests that do not need a stable slot make their horses directly.
class TrainingRulesTest : public SeasonWorldTest {
protected:
    // One of the player's horses in slot 0 with the plan, condition, fatigue and weights.
    std::uint32_t ownHorse(std::uint32_t plan, std::uint32_t condition, std::uint32_t fatigue, std::uint32_t weight,
                           std::uint32_t ideal) {
        // The plan belongs to the stable slot, while condition, fatigue and weights belong to the
        // horse.
        const std::uint32_t slot = makePlayersHorse(5, 4, 0);
        setOwnHorseConditionPlan(slot, plan);
        setHorseCondition(5, condition);
        setHorseFatigue(5, fatigue);
        setHorseBodyWeight(5, weight);
        setHorseIdealBodyWeight(5, ideal);
        // The horse's id and not the slot, as setTrainingHorse expects it.
        return 5;
    }
};

// The score is the sum of three parts, for condition against plan, fatigue and weight against the
// ideal. Plan 0, condition 10, fatigue 10 and 6 kg over give 11 + 11 + 10 = 32 and intensity 3. A
// horse past its plan, tired or too light scores lower and is asked for less.
TEST_F(TrainingRulesTest, IntensityScoresConditionAgainstPlanFatigueAndWeight) {
    const struct {
        std::uint32_t plan, condition, fatigue, weight, ideal;
        // Written as condition part + fatigue part + weight part, so a failing case can be traced
        // to its part.
        std::int32_t score;
        std::uint32_t intensity;
    } cases[] = {
        {2, 20, 25, 470, 470, 7 + 3 + 8, 2},    // 20 > 18 but not > 20: h starts at 7
        {2, 21, 25, 470, 470, 3 + 3 + 8, 1},
        {2, 18, 25, 470, 470, 11 + 3 + 8, 2},
        {0, 10, 10, 474, 470, 11 + 11 + 8, 3},  // 4 kg over: + 8
        {0, 10, 10, 476, 470, 11 + 11 + 10, 3},
        {0, 10, 10, 482, 470, 11 + 11 + 12, 3},
        {0, 10, 15, 466, 470, 11 + 7 + 6, 2},   // 4 kg under: + 6
        {0, 10, 15, 460, 470, 11 + 7 + 4, 2},
        {0, 10, 15, 458, 470, 11 + 7 + 2, 2},
        {0, 17, 25, 480, 470, 3 + 3 + 10, 1},   // 16: 馬なり
        {0, 10, 10, 460, 470, 11 + 11 + 4, 3},  // 26
        {0, 10, 25, 480, 470, 11 + 3 + 10, 2},  // 24: 強め
        {0, 15, 25, 466, 470, 7 + 3 + 6, 1},    // 15 > 14: 7
        {0, 17, 25, 458, 470, 3 + 3 + 2, 1},
    };
    for (const auto& c : cases) {
        // Every case makes horse 5 again, so the world is put back first.
        reset();
        TrainingRecord r;
        setTrainingHorse(r, ownHorse(c.plan, c.condition, c.fatigue, c.weight, c.ideal));
        recommendIntensity(r);
        EXPECT_EQ(r.score, c.score) << c.plan << " " << c.condition << " " << c.fatigue << " " << c.weight;
        EXPECT_EQ(r.intensity, c.intensity) << r.score;
    }
}

// Both edges of the middle band are tested: 17 to 24 is intensity 2, 25 is already 3 and 16 is
// still 1.
TEST_F(TrainingRulesTest, IntensityNamesFollowTheScoreBands) {
    const struct {
        std::int32_t score;
        std::uint32_t intensity;
        const char* name;
    } cases[] = {{25, 3, "一杯"_sj.c_str()}, {24, 2, "強め"_sj.c_str()}, {17, 2, "強め"_sj.c_str()},
                 {16, 1, "馬なり"_sj.c_str()}};
    for (const auto& c : cases) {
        EXPECT_EQ(intensityOfScore(c.score), c.intensity) << c.score;
        EXPECT_STREQ(workoutIntensityName(intensityOfScore(c.score)), c.name) << c.score;
    }
}

// The score needed for a partner rises with the temperament value: 9 is enough at 0, while 3 needs
// 33. The score is set by hand to hit both sides of each edge.
TEST_F(TrainingRulesTest, CalmHorsesWorkOutWithAPartnerAtALowerScore) {
    const struct {
        std::uint32_t temperament;
        std::int32_t score;
        std::uint32_t kind;
    } cases[] = {{0, 9, 1}, {0, 8, 0}, {3, 33, 1}, {3, 32, 0}};
    for (const auto& c : cases) {
        makeHorse(1, 4, 0);
        setBaseHorseTemperament(1, c.temperament);
        TrainingRecord r;
        setTrainingHorse(r, 1);
        r.score = c.score;
        recommendWorkoutKind(r);
        EXPECT_EQ(r.kind, c.kind) << c.temperament << " " << c.score;
    }
}

// The setters drop an invalid value and leave the field as it was, so the record keeps its
// starting values.
TEST_F(TrainingRulesTest, FieldRulesRefuseBadValues) {
    TrainingRecord r;
    setTrainingHorse(r, kNoHorse);
    setTrainingIntensity(r, 4);
    setTrainingKind(r, 3);
    // kNoHorse itself is a valid entry, meaning nobody; the number after it is the first invalid
    // one.
    setTrainingPartner(r, kNoHorse + 1);
    EXPECT_EQ(r.horse, kNoHorse);
    EXPECT_EQ(r.intensity, 0u);
    EXPECT_EQ(r.kind, 0u);
    EXPECT_EQ(r.partner, kNoHorse);
    // 0x1001D has 29 in its low 16 bits and passes, while a plain 30 fails. The last slot is thus
    // 29, and the bit above does not count.
    EXPECT_TRUE(isStableSlot(0x1001D));
    EXPECT_FALSE(isStableSlot(30));
    EXPECT_TRUE(isHorseIdOrNone(kNoHorse));
    EXPECT_FALSE(isHorseIdOrNone(kNoHorse + 1));
}

TEST_F(TrainingRulesTest, EffortOfAHardWorkoutAloneDependsOnlyOnTemperament) {
    const struct {
        std::uint32_t temperament, low, high;
    } cases[] = {{0, 11, 11}, {1, 11, 11}, {3, 9, 11}};
    for (const auto& c : cases) {
        makeHorse(1, 4, 0);
        setBaseHorseTemperament(1, c.temperament);
        // Only temperament 3 shows a spread, from 9 to 11. Forty seeds let the draw vary, and for
        // the others the equal bounds show that it has no influence.
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            setRandomSeed(seed);
            TrainingRecord r;
            setTrainingHorse(r, 1);
            setTrainingIntensity(r, 3);
            setTrainingKind(r, 0);
            computeWorkoutTimes(r);
            EXPECT_GE(r.effort, c.low) << c.temperament << " " << seed;
            EXPECT_LE(r.effort, c.high) << c.temperament << " " << seed;
            // The shorter times are the final parts of the longer ones, so they must fall strictly
            // from five furlongs to one.
            EXPECT_GT(r.time5F, r.time3F);
            EXPECT_GT(r.time3F, r.time1F);
        }
    }
}

// Three points are lost for every month before the last one of age 4. At age 3 and month 0 that is
// 23 months, so 100 - 69 = 31; at age 4 and month 0 it is 11, so 100 - 33 = 67. The result stops
// at 0, as with a growth of 50, and from age 5 nothing is lost.
TEST_F(TrainingRulesTest, YoungHorsesLoseGrowthInTheTimeFormula) {
    const struct {
        std::uint32_t growth, age, month, expected;
    } cases[] = {{100, 3, 0, 31}, {100, 3, 11, 64}, {100, 4, 11, 100}, {100, 4, 0, 67}, {50, 3, 0, 0}, {100, 5, 0, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(workoutGrowthFactor(c.growth, c.age, c.month), c.expected) << c.age << " " << c.month;
    }
}

TEST_F(TrainingRulesTest, WorkoutEffectsRaiseConditionAndFatigueAndMoveTheWeight) {
    const struct {
        std::uint32_t effort, falling, fatigue;
        std::uint32_t condition, newFatigue, weight;
    } cases[] = {
        {11, 0, 10, 15 + (11 + 0) / 4, 12, 470 - 2 * ((6 - 5) / 2)},  // w = (12 + 22) / 5 = 6: loses 0
        {3, 0, 0, 15, 0, 476},                                        // w = 1: gains 4... as 2 x (5 / 2)
        {8, 1, 20, 15, 22, 466},                                      // falling: randomBelow(8) / 8 = 0
    };
    for (const auto& c : cases) {
        // The expected figures count from condition 15 and a body weight of 470, so they depend on
        // makeHorse starting a horse with these.
        makeHorse(1, 4, 0);
        setBaseHorseGrit(1, 0);
        setHorseConditionFalling(1, c.falling);
        setHorseFatigue(1, c.fatigue);
        applyWorkoutEffect(1, c.effort);
        EXPECT_EQ(horseCondition(1), c.condition) << c.effort;
        EXPECT_EQ(horseFatigue(1), c.newFatigue) << c.effort;
        // The weight follows from the fatigue after the workout, not before it: effort 11 with a
        // new fatigue of 12 gives 34 / 5 = 6.
        const std::uint32_t w = (c.newFatigue + 2 * c.effort) / 5;
        // Halving before doubling keeps the change even, and w of 5 or 6 leaves the weight alone.
        // The two branches also keep the unsigned subtraction from passing below 0.
        const std::uint32_t expected = w <= 5 ? 470 + 2 * ((6 - w) / 2) : 470 - 2 * ((w - 5) / 2);
        EXPECT_EQ(horseBodyWeight(1), expected) << c.effort;
    }
}

// The first remark is a base message plus the condition level: 5, 20, 25 and 30 give + 0 to + 3,
// so these messages must stay consecutive. The second speaks of weight or fatigue: 12 kg off the
// ideal is worth a remark, 10 kg is not, and a fatigue of 26 replaces the praise of a fine weight.
TEST_F(TrainingRulesTest, CommentsFollowConditionLevelAndWeight) {
    const struct {
        std::uint32_t condition, falling, weight, fatigue;
        MessageNumber first, second;
        const char* connective;
    } cases[] = {
        {30, 0, 470, 0, msg::WorkoutConditionRising + 3, msg::WorkoutWeightFine, "ただ"_sj.c_str()},
        {30, 1, 480, 0, msg::WorkoutConditionFalling + 3, kNoMessage, "ただ"_sj.c_str()},  // 10 kg over is not enough
        {20, 0, 482, 0, msg::WorkoutConditionRising + 1, msg::WorkoutTooHeavy, "それに"_sj.c_str()},
        {5, 0, 458, 0, msg::WorkoutConditionRising, msg::WorkoutTooLight, "それに"_sj.c_str()},
        {25, 1, 470, 26, msg::WorkoutConditionFalling + 2, msg::WorkoutVeryTired, "ただ"_sj.c_str()},
    };
    for (const auto& c : cases) {
        makeHorse(1, 4, 0);
        setHorseCondition(1, c.condition);
        setHorseConditionFalling(1, c.falling);
        setHorseBodyWeight(1, c.weight);
        setHorseFatigue(1, c.fatigue);
        const WorkoutComment w = workoutComment(1);
        EXPECT_EQ(w.first, c.first) << c.condition;
        EXPECT_EQ(w.second, c.second) << c.condition;
        EXPECT_STREQ(w.connective, c.connective);
    }
}

// The times 650, 390 and 130 make five furlongs of 130, each split into two sections of 65. Style
// 0 takes one off the first half and adds it to the second, style 3 does the reverse, and the ten
// sections still add up to 650.
TEST_F(TrainingRulesTest, SectionsSplitEachFurlongByRunningStyle) {
    std::uint16_t s[10];
    workoutSectionDurations(650, 390, 130, 0, s);
    const std::uint16_t front[10] = {64, 66, 64, 66, 64, 66, 64, 66, 64, 66};
    EXPECT_TRUE(std::equal(s, s + 10, front));
    workoutSectionDurations(650, 390, 130, 3, s);
    const std::uint16_t closer[10] = {66, 64, 66, 64, 66, 64, 66, 64, 66, 64};
    EXPECT_TRUE(std::equal(s, s + 10, closer));
    // Longer sections give higher steps, and foals have a scale of their own: 66 is - 2 in a
    // workout but 5 for a foal.
    const struct {
        std::uint32_t d;
        std::int32_t step, foal;
    } steps[] = {{50, -5, -5}, {51, -5, -4}, {60, -5, 2}, {61, -4, 4}, {66, -2, 5}, {67, 0, 5}, {72, 2, 5},
                 {75, 4, 5}, {76, 5, 5}, {53, -5, -2}, {58, -5, 0}, {63, -4, 4}, {64, -2, 5}};
    for (const auto& c : steps) {
        EXPECT_EQ(sectionStep(c.d), c.step) << c.d;
        EXPECT_EQ(foalSectionStep(c.d), c.foal) << c.d;
    }
}

TEST_F(TrainingRulesTest, TheCourseTakes107FramesAndTheRunEndsPastTheLeftEdge) {
    makeHorse(1, 4, 0);
    TrainingRecord r;
    setTrainingHorse(r, 1);
    setTrainingIntensity(r, 2);
    // The times are set by hand to an even 130 a furlong, so the count of frames does not depend
    // on a random draw.
    r.time5F = 650;
    r.time3F = 390;
    r.time1F = 130;
    WorkoutRun run;
    // An empty partner record gives a run with a single runner.
    setupWorkoutRun(run, r, TrainingRecord{});
    ASSERT_EQ(run.runnerCount, 1u);
    std::uint32_t onCourse = 0;
    std::uint32_t frames = 0;
    bool drifted = false;
    // The bound of 2000 frames ends the test if the run does not, and the last check then reports
    // it.
    for (; frames < 2000; ++frames) {
        const std::uint32_t section = advanceWorkoutRun(run);
        // Sections 1 to 10 are the course; frames before and after it are not counted.
        if (section >= 1 && section <= 10) ++onCourse;
        if ((section == 4 || section == 8) && run.scroll % kWorkoutSectionScroll >= 1000) drifted = true;
        // Asked after the advance and before the scroll, so the last frame no longer moves the
        // course.
        if (hasWorkoutRunEnded(run)) break;
        scrollWorkoutRun(run);
    }
    EXPECT_EQ(onCourse, 107u);
    EXPECT_FALSE(drifted);
    EXPECT_LT(run.runners[0].x, kWorkoutLeaveX);
    EXPECT_LT(frames, 2000u);
}

TEST_F(TrainingRulesTest, ThePlayersHorseRunsOutsideAComputerPartner) {
    makePlayersHorse(1, 4, 0);
    makeHorse(2, 4, 0);
    // The result tells which argument takes the inner lane, 0 for the first and 1 for the second.
    // Both calls therefore choose horse 2, whatever the order.
    EXPECT_EQ(innerLaneOrder(1, 2), 1u);
    EXPECT_EQ(innerLaneOrder(2, 1), 0u);
    TrainingRecord own;
    setTrainingHorse(own, 1);
    setTrainingKind(own, 1);
    setTrainingPartner(own, 2);
    own.time5F = 650;
    TrainingRecord partner;
    preparePartnerRecord(partner, 2, own);
    partner.time5F = 640;
    WorkoutRun run;
    setupWorkoutRun(run, own, partner);
    ASSERT_EQ(run.runnerCount, 2u);
    EXPECT_EQ(run.runners[1].horse, 1u) << "outer lane";
    // Runner 0 is the inner lane at y 2 and runner 1 the outer one at y 26.
    EXPECT_EQ(run.runners[0].y, 2);
    EXPECT_EQ(run.runners[1].y, 26);
}

// A horse set to work with a partner when none qualified: the partner record still holds the
// horse of the call's earlier run, which must neither show nor be named, while the draws of the
// run stay those of a run with two.
TEST_F(TrainingRulesTest, APartnerThatNobodyCouldBeRunsUnseen) {
    makePlayersHorse(1, 4, 0);
    makeHorse(2, 4, 0);
    TrainingRecord own;
    setTrainingHorse(own, 1);
    setTrainingKind(own, 1);
    own.time5F = 650;
    TrainingRecord partner;
    preparePartnerRecord(partner, 2, own);  // the earlier run's partner
    // Asks for nobody as partner, which leaves horse 2 of the earlier call in the record.
    preparePartnerRecord(partner, kNoHorse, own);
    ASSERT_EQ(partner.horse, 2u) << "an invalid partner is not stored";
    setRandomSeed(7);
    WorkoutRun run;
    setupWorkoutRun(run, own, partner);
    // The seed reached after the setup stands for the number of draws made. It is compared below
    // with a run from the same seed 7 that does have a partner.
    const std::uint32_t after = randomSeed();
    ASSERT_EQ(run.runnerCount, 2u);
    EXPECT_EQ(run.runners[1].horse, 1u) << "the player's horse keeps the outer lane";
    EXPECT_EQ(run.runners[0].horse, kNoHorse);
    // records runs parallel to runners, so the absent partner must be blanked in both.
    EXPECT_EQ(run.records[0].horse, kNoHorse) << "no name and no times for the absent partner";
    setTrainingPartner(own, 2);
    setRandomSeed(7);
    WorkoutRun withPartner;
    setupWorkoutRun(withPartner, own, partner);
    EXPECT_EQ(randomSeed(), after) << "the same draws as with a partner";
    EXPECT_EQ(withPartner.runners[0].horse, 2u);
}

// A horse's markings go onto its frames from their sets: the face marking 1 or 2 and each leg
// whose bit is set; a face marking out of range and the sets' empty pixels leave the body.
TEST(WorkoutMarkingsTest, EachMarkingStampsItsOwnSet) {
    std::vector<std::uint8_t> sets(kWorkoutMarkingBytes, 0);
    for (std::size_t set = 0; set < kWorkoutMarkingSets; ++set) {
        // Set n marks only pixel n, with the value 200 + n. A stamped pixel therefore tells which
        // set it came from: 203 at pixel 3 can only be set 3.
        sets[set * kWorkoutBodyBytes + set] = static_cast<std::uint8_t>(200 + set);  // one pixel each
    }
    // Bit n of legs chooses the set kWorkoutFirstSockSet + n, so 0b1001 stamps the first and the
    // fourth sock.
    const struct {
        std::uint32_t face, legs;
        std::vector<std::size_t> stamped;
    } cases[] = {{0, 0, {}},
                 {1, 0, {kWorkoutStarSet}},
                 {2, 0, {kWorkoutBlazeSet}},
                 {3, 0, {}},
                 {0, 0b1001, {kWorkoutFirstSockSet, kWorkoutFirstSockSet + 3}},
                 {2, 0b0110, {1, 3, 4}}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bodies(kWorkoutBodyBytes, 7);
        stampWorkoutMarkings(bodies.data(), sets.data(), c.face, c.legs);
        for (std::size_t set = 0; set < kWorkoutMarkingSets; ++set) {
            const bool stamped = std::find(c.stamped.begin(), c.stamped.end(), set) != c.stamped.end();
            EXPECT_EQ(bodies[set], stamped ? 200 + set : 7u)
                << "face " << c.face << " legs " << c.legs << " set " << set;
        }
        // The rest of the body must still hold its 7, so the empty pixels of a set are not copied
        // over it.
        EXPECT_EQ(std::count(bodies.begin(), bodies.end(), 7), static_cast<long>(kWorkoutBodyBytes - c.stamped.size()));
    }
}

TEST_F(TrainingRulesTest, TheFoalTrialStartsAt900WhateverItsTime) {
    // Two different ponies must start at the same x.
    for (const std::uint32_t pony : {0u, 1u}) {
        WorkoutRun run;
        setupFoalTrialRun(run, pony);
        EXPECT_EQ(run.runners[0].x, 900);
        EXPECT_TRUE(run.foal);
    }
}

}  // namespace
}  // namespace qv::test
