// The figures a field gets before its race: brackets, popularity, ratings, moods, strength,
// and the profiles copied from the horses' records or brought in from outside.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/RunnerTable.h"
#include "tests/race/RaceFixture.h"
#include "world/CareerFigures.h"

namespace qv::test {
namespace {

using RunnerPreparationTest = RaceTest;

TEST_F(RunnerPreparationTest, BracketsPairTheOuterRunnersOfALargeField) {
    const struct {
        std::uint32_t runners;
        std::vector<std::uint32_t> brackets;
    } cases[] = {
        {16, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}},
        {10, {0, 1, 2, 3, 4, 5, 6, 6, 7, 7}},
        {8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {5, {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        RunnerTable& table = ownField(ownRace(4, 0, 1600), spreadField(c.runners));
        table.prepareRunners();
        for (std::uint32_t i = 0; i < c.runners; ++i) {
            EXPECT_EQ(runnerGate(i), c.brackets[i]) << c.runners << " runners, runner " << i;
        }
    }
}

TEST_F(RunnerPreparationTest, PopularityKeepsTiesInTheOrderTheExchangePassLeaves) {
    const struct {
        std::vector<std::uint32_t> ratings;
        std::vector<std::uint32_t> atRank;
    } cases[] = {
        {{2, 1, 2, 3}, {3, 2, 0, 1}},
        // The exchanges move the tied runners out of their gate order.
        {{5, 5, 7, 5, 7, 1, 7, 5}, {2, 4, 6, 3, 1, 0, 7, 5}},
    };
    for (const auto& c : cases) {
        const auto n = static_cast<std::uint32_t>(c.ratings.size());
        RunnerTable& table = ownField(ownRace(4, 0, 1600), spreadField(n));
        for (std::uint32_t i = 0; i < n; ++i) setRunnerRating(i, c.ratings[i]);
        table.computePopularity();
        for (std::uint32_t r = 0; r < n; ++r) {
            EXPECT_EQ(runnerAtPopularity(r), c.atRank[r]) << n << " runners, rank " << r;
            EXPECT_EQ(runnerPopularity(c.atRank[r]), r);
        }
    }
}

TEST_F(RunnerPreparationTest, AFieldOfFourIsNotPrepared) {
    RunnerTable& table = ownField(ownRace(4, 0, 1600), spreadField(4));
    for (std::uint32_t i = 0; i < 4; ++i) setRunnerRating(i, 77);
    table.prepareRunners();
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(runnerRating(i), 77u);
}

// A table whose travel penalty is whatever the test says.
class PenaltyTable : public RunnerTable {
public:
    std::uint32_t penalty = 0;
    std::uint32_t runnerTravelPenalty(std::uint32_t) override { return penalty; }
};

TEST_F(RunnerPreparationTest, APenaltyLargerThanTheRatingLeavesItWhole) {
    RaceConditions& race = ownRace(4, 0, 1600);
    ownField(race, spreadField(6));
    PenaltyTable table;
    table.prepareRunners();
    const std::uint32_t whole = runnerRating(0);
    ASSERT_GT(whole, 10u);
    table.penalty = 10;
    table.prepareRunners();
    EXPECT_EQ(runnerRating(0), whole - 10);
    table.penalty = whole + 1;
    table.prepareRunners();
    EXPECT_EQ(runnerRating(0), whole) << "a penalty above the sum is not taken";
}

TEST_F(RunnerPreparationTest, AFieldWithoutStaminaRatesWithoutTheStaminaTerm) {
    std::vector<Runner> runners = spreadField(6);
    for (Runner& r : runners) r.stamina = 0;
    RunnerTable& table = ownField(ownRace(4, 0, 3200), runners);
    // 3200 m asks for stamina 110, which nobody has: the term measures against the field's
    // best, and a best of 0 leaves the term out instead of dividing by it.
    for (std::uint32_t i = 0; i < 6; ++i) {
        const std::uint32_t r = table.horseRatingTerm(i);
        const std::uint32_t form = runnerForm(i) > 80 ? runnerForm(i) - 80 : 0;
        // Speed: k = -10, which every speed reaches (50); turf aptitude 2 (18).
        EXPECT_EQ(r, std::min<std::uint32_t>(2 * runnerAbility(i) + form * 3 / 4 + 50 + 18 +
                                                 runnerCondition(i) * 3,
                                             530))
            << "runner " << i;
    }
}

TEST_F(RunnerPreparationTest, PreparedRatingsMeasureStaminaAgainstTheWholeField) {
    // 2400 m asks for stamina 70: reached by a runner first or last in the gates (each runner
    // measured against 70), by nobody (against the field's best, 65), or by nobody with any
    // stamina at all (the term left out).
    const struct {
        const char* field;
        std::vector<std::uint32_t> stamina;
        std::vector<std::uint32_t> term;
    } cases[] = {
        {"reached by the last runner", {40, 60, 20, 50, 30, 75}, {0, 30, 0, 10, 0, 50}},
        {"reached by the first runner", {90, 60, 20, 80, 30, 50}, {50, 30, 0, 50, 0, 10}},
        {"reached by nobody", {40, 60, 20, 65, 30, 10}, {0, 33, 0, 45, 0, 0}},
        {"no stamina at all", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<Runner> runners = spreadField(static_cast<std::uint32_t>(c.stamina.size()));
        for (std::size_t i = 0; i < runners.size(); ++i) runners[i].stamina = c.stamina[i];
        RunnerTable& table = ownField(ownRace(4, 0, 2400), runners);
        table.prepareRunners();
        for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) {
            const std::uint32_t form = runnerForm(i) > 80 ? runnerForm(i) - 80 : 0;
            // Speed: k = 30, which every speed of the field reaches (50); turf aptitude 2 (18).
            EXPECT_EQ(table.horseRatingTerm(i),
                      std::min<std::uint32_t>(
                          2 * runnerAbility(i) + form * 3 / 4 + 50 + c.term[i] + 18 + runnerCondition(i) * 3, 530))
                << c.field << ", runner " << i;
            const std::uint32_t sum = table.horseRatingTerm(i) + table.jockeyRatingTerm(i) + table.runnerFormBonus(i);
            const std::uint32_t penalty = table.runnerTravelPenalty(i);
            EXPECT_EQ(runnerRating(i), penalty < sum ? sum - penalty : sum) << c.field << ", runner " << i;
        }
    }
}

TEST_F(RunnerPreparationTest, AptitudesCostStrengthOnTheirSurfaceAndGoing) {
    const struct {
        std::uint32_t surface, going, turf, heavy;
        std::int32_t loss;  // against turf aptitude 3 and heavy aptitude 3
    } cases[] = {
        {0, 0, 0, 3, 30}, {0, 0, 1, 3, 15}, {0, 0, 2, 3, 5}, {0, 3, 3, 0, 30}, {0, 3, 0, 0, 60}, {1, 0, 0, 3, 0},
    };
    for (const auto& c : cases) {
        RunnerTable& table = ownField(ownRace(4, c.surface, 1600, c.going), spreadField(5));
        namespace pf = profile_fields;
        RunnerProfile best = *runnerProfile(0);
        pf::TurfAptitude::set(best.bytes, 3);
        pf::DirtAptitude::set(best.bytes, 3);
        pf::HeavyAptitude::set(best.bytes, 3);
        setRunnerProfile(0, best);
        table.computeRunnerStrength(0);
        const std::int32_t full = static_cast<std::int32_t>(runnerStrength(0));
        RunnerProfile worse = best;
        pf::TurfAptitude::set(worse.bytes, static_cast<std::uint8_t>(c.turf));
        pf::HeavyAptitude::set(worse.bytes, static_cast<std::uint8_t>(c.heavy));
        setRunnerProfile(0, worse);
        table.computeRunnerStrength(0);
        const std::int32_t lost = full - static_cast<std::int32_t>(runnerStrength(0));
        // The jockey's share is taken from what is left, so the loss shrinks a little with it.
        EXPECT_LE(lost, c.loss) << "surface " << c.surface << " going " << c.going << " turf " << c.turf;
        EXPECT_GE(lost, c.loss - c.loss * 14 / 100) << "surface " << c.surface << " going " << c.going;
    }
}

TEST_F(RunnerPreparationTest, OnlyARaceOfItsOwnSparesJockey116HisShare) {
    std::vector<Runner> runners = spreadField(5);
    RunnerTable& table = ownField(ownRace(4, 0, 1600), runners);
    setRunnerJockey(0, 116);
    const std::uint32_t m = jockeyFrontMark(116) + jockeyMiddleMark(116) + jockeyRearMark(116) +
                            jockeyRidingSkill1(116) + jockeyRidingSkill2(116) + jockeyRidingSkill3(116);
    ASSERT_LT(m, 18u) << "the world's jockey 116 rides below the best marks";
    table.computeRunnerStrength(0);
    const std::uint32_t spared = runnerStrength(0);

    // The same rider in a race of the calendar gives his share like everybody.
    const RaceKey key = calendarRace(0, 1600);
    ASSERT_NE(key, kNoRaceKey);
    programmeRaceConditions().setRaceFromKey(key);
    setRunnerJockey(0, 116);
    table.computeRunnerStrength(0);
    EXPECT_LT(runnerStrength(0), spared);
}

// The preparation reads each runner's stress and its jockey's marks once for all its steps: the
// rating and strength it leaves are those the steps give when taken alone afterwards.
TEST_F(RunnerPreparationTest, APreparedFieldHasTheRatingsAndStrengthsOfItsStepsTakenAlone) {
    std::uint32_t stressed = 0;
    for (std::uint32_t area : {0u, 1u}) {
        SCOPED_TRACE(area == 0 ? "a race of the east" : "a race of the west");
        RaceKey key = kNoRaceKey;
        for (std::uint32_t number = 0; number < 12 && key == kNoRaceKey; ++number) {
            const RaceKey k = makeRaceKey(2, 1, 0, area, number, 0);
            if (isValidRaceId(raceOfKey(k))) key = k;
        }
        ASSERT_NE(key, kNoRaceKey);
        calendarField(key, 1);
        ProgrammeRunnerTable& table = programmeRunnerTable();
        for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) {
            if (table.runnerStressPenalty(i) != 0) ++stressed;
            const std::uint32_t sum = table.horseRatingTerm(i) + table.jockeyRatingTerm(i) + table.runnerFormBonus(i);
            const std::uint32_t penalty = table.runnerTravelPenalty(i);
            EXPECT_EQ(runnerRating(i), penalty < sum ? sum - penalty : sum) << "runner " << i;
            const std::uint32_t prepared = runnerStrength(i);
            table.computeRunnerStrength(i);
            EXPECT_EQ(runnerStrength(i), prepared) << "runner " << i;
        }
    }
    EXPECT_GT(stressed, 0u) << "some runners race away from their region";
}

TEST_F(RunnerPreparationTest, AMoodDrawOfNothingTakesNoNumber) {
    RunnerTable& table = ownField(ownRace(4, 0, 1600), spreadField(5));
    namespace pf = profile_fields;
    for (std::uint32_t temperament : {0u, 2u}) {
        RunnerProfile p = *runnerProfile(0);
        pf::Condition::set(p.bytes, 31);  // x = 0: randomBelow(0)
        pf::Temperament::set(p.bytes, static_cast<std::uint8_t>(temperament));
        setRunnerProfile(0, p);
        setRandomSeed(99);
        table.drawPaddockMood(0);
        EXPECT_EQ(randomSeed(), 99u) << "no number drawn";
        EXPECT_EQ(runnerPaddockMood(0), temperament == 0 ? kMoodSettled : kMoodKeen);
    }
}

TEST_F(RunnerPreparationTest, TheFormOfYoungHorsesIsCutByTheirAge) {
    const std::uint32_t horse = racehorses(1).front();
    RunnerProfile profile{};
    const struct {
        std::uint32_t age, month, deduction;
    } cases[] = {{3, 0, 36}, {3, 11, 36}, {4, 0, 33}, {4, 6, 15}, {4, 11, 0}, {5, 0, 0}};
    for (const auto& c : cases) {
        setHorseAge(horse, c.age);
        setCurrentDate(c.month, 0, 0);
        const std::uint32_t growth = horseGrowthFactor(horse);
        fillRunnerProfile(profile, horse);
        EXPECT_EQ(profile_fields::Form::get(profile.bytes), std::min(growth > c.deduction ? growth - c.deduction : 0u, 200u))
            << "age " << c.age << " month " << c.month;
    }
}

TEST_F(RunnerPreparationTest, AHorseWithoutAWeightRecordCarriesItsIdealWeight) {
    RunnerProfile a{};
    RunnerProfile b{};
    fillRunnerProfile(a, kFirstPublicHorseId + 3);
    setRandomSeed(5);
    fillRunnerProfile(b, kFirstPublicHorseId + 3);
    namespace pf = profile_fields;
    EXPECT_EQ(pf::BodyWeight::get(a.bytes), pf::IdealWeight::get(a.bytes));
    EXPECT_EQ(pf::BodyWeight::get(a.bytes), pf::BodyWeight::get(b.bytes)) << "drawn from the horse's own id";
    EXPECT_EQ(pf::ClassCode::get(a.bytes), 5u);
}

TEST_F(RunnerPreparationTest, AProfileFromOutsideIsBoundedBeforeAnyTableReadsIt) {
    ownField(ownRace(4, 0, 1600), spreadField(5));
    RunnerProfile wild;
    std::memset(wild.bytes, 0xFF, sizeof wild.bytes);  // no ending zero, every field beyond range
    setRunnerProfile(1, wild);
    EXPECT_LE(std::strlen(runnerName(1)), 24u);
    EXPECT_EQ(runnerTurfAptitude(1), 3u);
    EXPECT_EQ(runnerHeavyAptitude(1), 3u);
    EXPECT_EQ(runnerTemperament(1), 3u);
    EXPECT_EQ(runnerFinishKick(1), 7u);
    EXPECT_EQ(runnerBodyWeight(1), 600u);
    EXPECT_EQ(runnerIdealWeight(1), 570u);
    EXPECT_EQ(runnerClassCode(1), 6u);
    EXPECT_EQ(runnerColour(1, 3), 12u);
    EXPECT_EQ(runnerPatternPicture(1, 1), 11u);
    // And the whole preparation and race run on it.
    standAloneRunnerTable().prepareRunners();
    EXPECT_LE(runnerRaceTemper(1), 3u);
}

// A programme runner carries its horse's whole profile but for the result count, which only
// the horse password carries: a field left out of the runner's copy, or a count missing from
// the password's, shows here.
TEST_F(RunnerPreparationTest, AProgrammeRunnerHasItsHorsesProfileButTheResultCount) {
    namespace pf = profile_fields;
    // A racehorse of the new world with two results of this season behind it, after those of the
    // seasons before.
    const std::uint32_t raced = racehorses(1).front();
    const std::uint32_t age = horseAge(raced);
    const std::uint32_t before = horseResultCount(raced);
    for (std::uint32_t week = 0; week < 2; ++week) {
        const RaceKey key = makeRaceKey(0, week, 0, 0, 10, age);
        ASSERT_TRUE(isValidRaceId(raceOfKey(key))) << "week " << week;
        setResultHorseAt(key, 3, raced, 0);
        setResultPreviousRaceAt(key, 3, horseLatestResult(raced), 0);
        setHorseLatestResult(raced, key);
    }
    ASSERT_EQ(horseResultCount(raced), before + 2u);
    const struct {
        const char* what;
        std::uint32_t horse;
    } cases[] = {
        {"a raced horse", raced},
        {"an abroad horse", kFirstAbroadHorseId + 5},
        {"a visiting horse", kFirstPublicHorseId + 3},
    };
    ProgrammeRunnerTable& table = programmeRunnerTable();
    setRunnerCount(1, &programmeRaceConditions());
    for (const auto& c : cases) {
        RunnerProfile own{};
        setRandomSeed(77);
        fillRunnerProfile(own, c.horse);
        const std::uint32_t seedAfterOwn = randomSeed();
        setRandomSeed(77);
        table.placeProgrammeRunner(0, c.horse);
        EXPECT_EQ(randomSeed(), seedAfterOwn) << c.what << ": the same numbers drawn";
        const std::uint32_t count = horseResultCount(c.horse);
        EXPECT_EQ(pf::ResultCount::get(own.bytes), isMainOrAbroadHorseId(c.horse) ? std::min(count, 255u) : 0u)
            << c.what;
        RunnerProfile placed = *runnerProfile(0);
        EXPECT_EQ(pf::ResultCount::get(placed.bytes), 0u) << c.what;
        pf::ResultCount::set(own.bytes, 0);
        EXPECT_EQ(std::memcmp(own.bytes, placed.bytes, sizeof own.bytes), 0) << c.what;
    }
}

// A programme runner's name is written when it is first read; a name or a profile given to the
// runner before that stays, and the next horse placed there brings its own name.
TEST_F(RunnerPreparationTest, APlacedRunnersNameGivesWayToANameOrProfileGivenLater) {
    const std::vector<std::uint32_t> horses = racehorses(2);
    ASSERT_EQ(horses.size(), 2u);
    ASSERT_STRNE(horseName(horses[0]), horseName(horses[1]));
    ProgrammeRunnerTable& table = programmeRunnerTable();
    setRunnerCount(3, &programmeRaceConditions());
    for (std::uint32_t i = 0; i < 3; ++i) table.placeProgrammeRunner(i, horses[0]);
    setRunnerName(0, "セイテン");
    RunnerProfile given = profileOf(Runner{}, 7);
    setRunnerProfile(1, given);
    table.placeProgrammeRunner(2, horses[1]);
    EXPECT_STREQ(runnerName(0), "セイテン");
    EXPECT_STREQ(runnerName(1), profileName(given));
    EXPECT_STREQ(runnerName(2), horseName(horses[1]));
    EXPECT_STREQ(profileName(*runnerProfile(2)), horseName(horses[1]));
}

TEST_F(RunnerPreparationTest, OutOfRangeGettersAnswerTheirNoneValues) {
    ownField(ownRace(4, 0, 1600), spreadField(5));
    EXPECT_EQ(runnerJockey(5), kNoRunnerJockey);
    EXPECT_EQ(standAloneRunnerTable().runnerHorse(0), kNoHorse);
    EXPECT_STREQ(runnerName(5), "");
    EXPECT_EQ(runnerJockeyCallClip(5), -1);
    EXPECT_EQ(runnerStrength(5), 0u);
    EXPECT_EQ(runnerGear(0, 6), 0u);
    EXPECT_EQ(jockeyVoiceIndex(0x00F0), 20u);
}

}  // namespace
}  // namespace qv::test
