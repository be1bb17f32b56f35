// The working form of a rotation: spacing (a rest counts three more weeks), the order races go
// in, what a removal takes with it, the interval labels of the rotation window, and the
// searches the trainer's talks use around the race being added.
#include "programme/world/RacePlan.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "platform/SjisLiteral.h"
#include "programme/RotationWindow.h"
#include "tests/programme/PlanningFixture.h"

namespace qv::test {
namespace {

using namespace plat::literals;

constexpr std::uint32_t kRotationAge = 4;
constexpr RaceKey kRest = kPastureRestKey;

// A key of week w (0-47) of the horse's fourth year in an area (0 home, 3 America, 4 Europe).
RaceKey weekKey(std::uint32_t w, std::uint32_t area = 0, std::uint32_t number = 0) {
    return makeRaceKey(w / 4, w % 4, 0, area, number, kRotationAge);
}

RacePlanRecord planOf(std::initializer_list<RaceKey> keys) {
    RacePlanRecord plan;
    for (RaceKey k : keys) {
        plan.races[plan.count] = k;
        ++plan.count;
    }
    return plan;
}

class RotationPlanTest : public ::testing::Test, protected PlanningWorld {
protected:
    void SetUp() override {
        reset();
        resetPeople();
        setCurrentDate(0, 0, 0);
    }
    void TearDown() override {
        releasePeople();
        release();
    }
};

TEST_F(RotationPlanTest, ARestCountsThreeMoreWeeksOfSpacing) {
    const struct {
        std::uint32_t gap;    // weeks from the race before the rest to the race after it
        std::uint32_t close;  // the race after the rest is too close
    } cases[] = {{5, 1}, {6, 1}, {7, 0}, {10, 0}};
    for (const auto& c : cases) {
        const RacePlanRecord plan = planOf({weekKey(10), kRest, weekKey(10 + c.gap)});
        EXPECT_EQ(checkPlanSpacing(plan, 2), c.close) << c.gap;
    }
    // Two races straight after each other: too close up to 2 weeks apart.
    for (const std::uint32_t gap : {1u, 2u, 3u}) {
        const RacePlanRecord plan = planOf({weekKey(10), weekKey(10 + gap)});
        EXPECT_EQ(checkPlanSpacing(plan, 1), gap <= 2 ? 1u : 0u) << gap;
        EXPECT_EQ(checkPlanSpacing(plan, 0), gap <= 2 ? 1u : 0u) << gap;
    }
    EXPECT_EQ(checkPlanSpacing(planOf({weekKey(10)}), 5), 0u) << "past the count";
}

TEST_F(RotationPlanTest, RacesGoInDateOrderAndASameWeekRaceTakesTheEntrysPlace) {
    RacePlanRecord plan = planOf({weekKey(10), weekKey(20)});
    plan.jockeys[1] = 7;
    addPlannedRace(plan, weekKey(15));
    addPlannedRace(plan, weekKey(30));
    addPlannedRace(plan, weekKey(5));
    const RaceKey order[] = {weekKey(5), weekKey(10), weekKey(15), weekKey(20), weekKey(30)};
    ASSERT_EQ(plan.count, 5u);
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(plan.races[i], order[i]) << i;
    // Another race of week 20 replaces the planned one and keeps its jockey.
    addPlannedRace(plan, weekKey(20, 0, 3));
    EXPECT_EQ(plan.count, 5u);
    EXPECT_EQ(plan.races[3], weekKey(20, 0, 3));
    EXPECT_EQ(plan.jockeys[3], 7u);
    EXPECT_EQ(plan.jockeys[2], kPlanNoJockey);
}

TEST_F(RotationPlanTest, RemovalsTakeALeadingRestAndMergeRests) {
    // The first race with a rest after it: the rest goes too.
    RacePlanRecord plan = planOf({weekKey(10), kRest, weekKey(20)});
    removePlanEntry(plan, 0);
    ASSERT_EQ(plan.count, 1u);
    EXPECT_EQ(plan.races[0], weekKey(20));
    EXPECT_EQ(plan.races[1], kNoRaceKey);
    // A race between two rests: they merge into one.
    plan = planOf({weekKey(10), kRest, weekKey(20), kRest, weekKey(30)});
    removePlanEntry(plan, 2);
    const RaceKey merged[] = {weekKey(10), kRest, weekKey(30)};
    ASSERT_EQ(plan.count, 3u);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(plan.races[i], merged[i]) << i;
    // A rest row goes alone; a rest after a race is added once only.
    removePlanEntry(plan, 1);
    EXPECT_EQ(plan.count, 2u);
    addRestAfterRace(plan, weekKey(10));
    addRestAfterRace(plan, weekKey(10));
    EXPECT_EQ(plan.count, 3u);
    EXPECT_EQ(plan.races[1], kRest);
    EXPECT_EQ(addRestAfterRace(plan, weekKey(40)), 0u) << "not planned";
    EXPECT_EQ(plan.count, 3u);
}

TEST_F(RotationPlanTest, SettersIgnoreOutOfRangeValuesAndPlansCompareWithTheirStatus) {
    RacePlanRecord plan = planOf({weekKey(10)});
    setPlanRace(plan, 10, weekKey(11));
    setPlanJockey(plan, 12, 3);
    setPlanCount(plan, 11);
    setPlanStatus(plan, static_cast<HorseStatus>(5));
    EXPECT_EQ(plan.count, 1u);
    EXPECT_EQ(plan.status, HorseStatus::InTraining);
    EXPECT_EQ(planRaceAt(plan, 10), kNoRaceKey);
    EXPECT_EQ(planJockeyAt(plan, 10), kPlanNoJockey);
    RacePlanRecord other = plan;
    EXPECT_TRUE(isSamePlan(plan, other));
    setPlanStatus(other, HorseStatus::Abroad);
    EXPECT_FALSE(isSamePlan(plan, other));
    // Inserting into a full plan loses the tenth entry.
    RacePlanRecord full;
    for (std::uint32_t i = 0; i < kPlanPositions; ++i) addPlannedRace(full, weekKey(4 * i + 4));
    insertPlanEntry(full, 0, weekKey(1));
    EXPECT_EQ(full.count, kPlanPositions);
    EXPECT_EQ(full.races[9], weekKey(36));
}

TEST_F(RotationPlanTest, IntervalLabelsCountTheWeeksBetweenRaces) {
    const struct {
        RacePlanRecord plan;
        std::uint32_t row;
        const char* text;  // null: no label
        std::uint16_t colour;
    } cases[] = {
        {planOf({weekKey(10), weekKey(11)}), 0, "連闘"_sj, 0x6800},
        {planOf({weekKey(10), weekKey(12)}), 0, "中１週"_sj, 0x6800},
        {planOf({weekKey(10), weekKey(14)}), 0, "中３週"_sj, 0x0421},
        {planOf({weekKey(10), kRest, weekKey(15)}), 1, "明０週"_sj, 0x6800},
        {planOf({weekKey(10), kRest, weekKey(16)}), 1, "明１週"_sj, 0x6800},
        {planOf({weekKey(10), kRest, weekKey(17)}), 1, "明２週"_sj, 0x0421},
        {planOf({weekKey(10), kRest, weekKey(17)}), 0, nullptr, 0},
        {planOf({weekKey(10), weekKey(14)}), 1, nullptr, 0},
    };
    for (const auto& c : cases) {
        PlanIntervalLabel label{};
        const bool shown = planIntervalLabel(c.plan, c.row, label);
        ASSERT_EQ(shown, c.text != nullptr) << c.row;
        if (!shown) continue;
        EXPECT_STREQ(label.text, c.text);
        EXPECT_EQ(label.colour, c.colour) << label.text;
    }
}

TEST_F(RotationPlanTest, SearchesAroundTheRaceBeingAdded) {
    // An American track (condition group 10) for the overseas races.
    setTrackCountryGroup(10, 10);
    makeRace(300, kGradeG1);
    makeRace(301, kGradeG1);
    setRaceTrack(300, 10);
    setRaceTrack(301, 10);
    const RaceKey abroad = weekKey(20, 3, 0);
    openRace(300, 3, 5, 0, 0, 0);
    openRace(301, 3, 5, 1, 0, 1);
    const RaceKey home = weekKey(21);
    RacePlanRecord plan = planOf({abroad, kRest, weekKey(30)});
    EXPECT_EQ(raceContinentGroup(abroad), 1u);
    EXPECT_EQ(raceContinentGroup(home), 0u);
    EXPECT_EQ(overseasRaceWeekBefore(plan, home), 0);
    EXPECT_EQ(overseasRaceWeekBefore(plan, weekKey(22)), -1);
    EXPECT_EQ(otherContinentRaceWeekBefore(plan, home), 0);
    EXPECT_EQ(otherContinentRaceWeekBefore(plan, weekKey(21, 3, 1)), -1) << "same continent";
    EXPECT_EQ(restAfterRecentRace(plan, weekKey(25)), 1);
    EXPECT_EQ(restAfterRecentRace(plan, weekKey(26)), -1);
    EXPECT_TRUE(planHasEntryMatching(plan, 0, weekKey(16)));
    EXPECT_FALSE(planHasEntryMatching(plan, 0, weekKey(15)));
    EXPECT_TRUE(planHasEntryMatching(plan, 1, weekKey(11)));
    std::int32_t position = -2;
    EXPECT_EQ(planEntryInSameWeek(plan, weekKey(30, 0, 4), position), weekKey(30));
    EXPECT_EQ(position, 2);
    // Added a week after the overseas race, the race before it is that race; after a rest
    // there is none.
    addPlannedRace(plan, weekKey(21, 3, 1));
    EXPECT_EQ(overseasRaceBefore(plan, weekKey(21, 3, 1)), kNoRaceKey);
    RacePlanRecord straight = planOf({abroad, weekKey(30)});
    addPlannedRace(straight, weekKey(21, 3, 1));
    EXPECT_EQ(overseasRaceBefore(straight, weekKey(21, 3, 1)), abroad);
    EXPECT_EQ(weeksBetweenRaceKeys(weekKey(21, 3, 1), abroad), -1);
}

TEST_F(RotationPlanTest, TheCurrentWeekSearchesDropOnlyNearRaces) {
    setCurrentDate(2, 0, 0);
    RacePlanRecord plan = planOf({weekKey(9, 3), weekKey(12), weekKey(16, 4), weekKey(30)});
    EXPECT_TRUE(planHasOverseasRaceSoon(plan));
    EXPECT_TRUE(hasPlannedRaceWithin(plan, 4));
    dropNearFlaggedRaces(plan);
    ASSERT_EQ(plan.count, 2u);
    EXPECT_EQ(plan.races[0], weekKey(12));
    EXPECT_FALSE(planHasOverseasRaceSoon(plan));
    dropPlannedRacesWithin(plan, 4);
    ASSERT_EQ(plan.count, 1u);
    EXPECT_EQ(plan.races[0], weekKey(30));
}

}  // namespace
}  // namespace qv::test
