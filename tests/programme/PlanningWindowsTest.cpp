// The planning windows on the headless toolkit: the trainer's talk when a race is added to a
// rotation (what he says after an overseas race, what he asks after one, and a refused talk
// leaving the plan exactly as it was), the rotation window's cancel, the race schedule's week
// arrows, pages and close, and the condition chart's columns, details box and keys.
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "programme/world/RacePlan.h"
#include "programme/world/ResultHistory.h"
#include "programme/ConditionChart.h"
#include "programme/RaceSchedule.h"
#include "programme/RotationWindow.h"
#include "programme/Services.h"
#include "tests/programme/PlanningFixture.h"
#include "ui/MessageWindow.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kPlanningHorse = 0;
constexpr std::uint32_t kPlanningAge = 5;
constexpr std::uint32_t kUsaTrack = 10;

// Clicks through n of the trainer's words.
std::string clicks(int n) {
    std::string script;
    for (int i = 0; i < n; ++i) script += "wait 3000\nclick 100 100\n";
    return script;
}

RaceKey datedKey(RaceKey key) {
    key.setYear(kPlanningAge);
    return key;
}

class PlanningWindowsTest : public SeasonUiFixture<PlanningWorld> {
protected:
    void SetUp() override {
        SeasonUiFixture::SetUp();
        resetPeople();
        setTrackCountryGroup(kUsaTrack, 10);
        makeTrainer(0, 0, 0, 3);
        makePlayersHorse(kPlanningHorse, kPlanningAge, 0);
        setHorseBestGradeOlder(kPlanningHorse, 1);
        // American races 300-303 in weeks 20-23 (number 0), home races 400-403 (関東 Sunday 3).
        for (std::uint32_t i = 0; i < 4; ++i) {
            makeRace(300 + i, kGradeG1);
            setRaceTrack(300 + i, kUsaTrack);
            usa_[i] = openRace(300 + i, 3, 5, i, 0, 0);
            makeRace(400 + i, kGradeOpen);
            home_[i] = openRace(400 + i, 0, 5, i, 1, 3);
        }
    }

    // The window over the horse with the plan given (already dated), not shown.
    void plan(RotationWindow& window, std::initializer_list<RaceKey> keys) {
        RacePlanRecord& p = window.editablePlan();
        p = RacePlanRecord();
        for (RaceKey k : keys) p.races[p.count++] = datedKey(k);
    }

    RaceKey usa_[4]{};
    RaceKey home_[4]{};
};

TEST_F(PlanningWindowsTest, TheTrainerCommentsOnAnOverseasRaceAfterAnother) {
    const struct {
        std::uint32_t week;  // of the race added, after the American race of week 20
        std::uint32_t comment;
    } cases[] = {{1, 12038}, {2, 12039}, {3, 12039}};
    for (const auto& c : cases) {
        // The comment, then the spacing warning of the races so close together.
        SCOPED_TRACE(c.week);
        startScreen(clicks(3));
        RotationWindow window;
        window.openRotationWindow(kPlanningHorse);
        plan(window, {usa_[0]});
        ASSERT_EQ(window.talkRacePlanChange(usa_[c.week]), 1u) << c.week << " said " << window.talkAt(0) << " " << window.talkAt(1);
        ASSERT_GE(window.talkLength(), 1u);
        EXPECT_EQ(window.talkAt(0), c.comment) << c.week;
        EXPECT_EQ(window.workingPlan().count, 2u);
        EXPECT_TRUE(window.changed());
        window.hide();
    }
}

TEST_F(PlanningWindowsTest, AHomeRaceAWeekAfterAnOverseasRaceAsksToDropIt) {
    // Yes to dropping the American race, its confirmation, the trainer's yes and the spacing
    // check passes (5 weeks from the opening week).
    startScreen("wait 3000\nkey enter\n" + clicks(2));
    RotationWindow window;
    window.openRotationWindow(kPlanningHorse);
    plan(window, {usa_[0]});
    ASSERT_EQ(window.talkRacePlanChange(home_[1]), 1u);
    EXPECT_EQ(window.talkAt(0), 12014u);
    EXPECT_EQ(window.talkAt(1), 12015u);
    ASSERT_EQ(window.workingPlan().count, 1u);
    EXPECT_TRUE(isSameRaceKey(window.workingPlan().races[0], home_[1]));
    window.hide();
}

TEST_F(PlanningWindowsTest, ARefusedTalkLeavesThePlanExactlyAsItWas) {
    // Yes to replacing the race of the same week (the scratch plan loses it), then No to
    // dropping the American race the week before: the talk is refused.
    startScreen("wait 3000\nkey enter\nwait 3000\nkey esc\n");
    RotationWindow window;
    window.openRotationWindow(kPlanningHorse);
    plan(window, {usa_[0], home_[1]});
    window.editablePlan().jockeys[1] = 9;
    const RacePlanRecord before = window.workingPlan();
    const RaceKey sameWeek = openRace(404, 0, 5, 1, 1, 4);
    makeRace(404, kGradeOpen);
    EXPECT_EQ(window.talkRacePlanChange(sameWeek), 0u);
    EXPECT_EQ(window.talkAt(0), 12009u);
    EXPECT_EQ(window.talkAt(1), 12014u);
    EXPECT_FALSE(window.changed());
    EXPECT_TRUE(isSamePlan(window.workingPlan(), before));
    EXPECT_EQ(window.workingPlan().jockeys, before.jockeys);
    window.hide();
}

TEST_F(PlanningWindowsTest, CancelAsksOnlyAfterAChange) {
    startScreen();
    {
        RotationWindow window;
        window.openRotationWindow(kPlanningHorse);
        modalState.resetModalState();
        window.onCancel();
        EXPECT_EQ(window.talkLength(), 0u);
        EXPECT_EQ(modalState.exitFlag, 1);
        window.hide();
    }
    // After a kept change the trainer asks 12002; No keeps the window open.
    startScreen("wait 3000\nkey esc\n");
    RotationWindow window;
    window.openRotationWindow(kPlanningHorse);
    plan(window, {home_[2]});
    modalState.resetModalState();
    window.onCancel();
    EXPECT_EQ(window.talkAt(0), 12002u);
    EXPECT_EQ(modalState.exitFlag, 0);
    window.hide();
}

TEST_F(PlanningWindowsTest, DecidingWritesThePlanToTheHorse) {
    startScreen(clicks(1));
    RotationWindow window;
    window.openRotationWindow(kPlanningHorse);
    plan(window, {home_[1], home_[3]});
    window.editablePlan().jockeys[1] = 12;
    window.onDecide();
    EXPECT_EQ(window.talkAt(0), 12005u);
    const std::uint32_t slot = findOwnHorse(kPlanningHorse);
    EXPECT_TRUE(isSameRaceKey(horseNextRace(kPlanningHorse), home_[1]));
    EXPECT_TRUE(isSameRaceKey(ownHorsePlannedRace(slot, 1), home_[3]));
    EXPECT_EQ(plannedRaceJockey(slot, 1), 12u);
    window.hide();
}

TEST_F(PlanningWindowsTest, TheScheduleWeekArrowsWrapAndTheLocalPageHidesTheDate) {
    startScreen();
    RaceScheduleWindow window;
    window.openRaceSchedule(kNoHorse, 0, 0, 0);
    window.handleCode(RaceScheduleWindow::kPreviousWeekId);
    EXPECT_EQ(window.month(), 11u);
    EXPECT_EQ(window.week(), 3u);
    window.handleCode(RaceScheduleWindow::kNextWeekId);
    EXPECT_EQ(window.month(), 0u);
    EXPECT_EQ(window.week(), 0u);
    window.handleCode(RaceScheduleWindow::kFirstMonthId + 6);
    window.handleCode(RaceScheduleWindow::kFirstWeekId + 2);
    EXPECT_TRUE(window.areWeekButtonsShown());
    window.handleCode(RaceScheduleWindow::kFirstPageId + 1);
    EXPECT_EQ(window.page(), 1u);
    EXPECT_FALSE(window.areWeekButtonsShown());
    window.handleCode(RaceScheduleWindow::kFirstPageId + 2);
    EXPECT_TRUE(window.areWeekButtonsShown());
    EXPECT_EQ(window.month(), 6u);
    EXPECT_EQ(window.week(), 2u);
    // Page 0: the cells of a venue with races this week, also where no race is run.
    window.handleCode(RaceScheduleWindow::kFirstPageId);
    window.handleCode(RaceScheduleWindow::kFirstMonthId + 5);
    window.handleCode(RaceScheduleWindow::kFirstWeekId + 1);
    EXPECT_TRUE(window.isCellShown(0 * 14 + 1 * 7 + 3));
    EXPECT_TRUE(window.isCellShown(0 * 14 + 0 * 7 + 6));
    EXPECT_EQ(window.keyOfCell(0 * 14 + 1 * 7 + 3), home_[1].withoutYear());
    window.hide();
}

TEST_F(PlanningWindowsTest, ClosingTheScheduleChoosesNothing) {
    for (const char* script : {"wait 2000\nkey esc\n", "wait 2000\nrclick 400 300\n", "wait 2000\nclick 740 480\n"}) {
        startScreen(script);
        EXPECT_EQ(chooseRaceInSchedule(kPlanningHorse, 0), kNoRaceKey) << script;
    }
}

TEST_F(PlanningWindowsTest, TheLocalListKeepsOnlyWhatItHolds) {
    // A local race in every week of the year: 48 races for a list of 34.
    for (std::uint32_t w = 0; w < 48; ++w) {
        makeRace(500 + w, kGradeG3, 2000, 1);
        openRace(500 + w, 5, w / 4, w % 4, 0, 0);
    }
    RaceKey keys[RaceScheduleWindow::kLocalKeyCount];
    EXPECT_EQ(listLocalRaceKeys(keys, RaceScheduleWindow::kLocalKeyCount), 34u);
    EXPECT_EQ(keys[0], makeRaceKey(0, 0, 0, 5, 0, 0));
    EXPECT_EQ(keys[33], makeRaceKey(8, 1, 0, 5, 0, 0));
    EXPECT_EQ(keys[34], kNoRaceKey);
}

class ConditionChartTest : public PlanningWindowsTest {
protected:
    // A race run g weeks before this week (July week 0 of the horse's fifth year), linked to
    // the previous race run; the horse placed `place` at weight kg.
    RaceKey runRace(std::uint32_t g, std::uint32_t place, std::uint32_t kg, RaceKey previous) {
        const std::int32_t week = 24 - static_cast<std::int32_t>(g);
        const std::uint32_t yearsAgo = week < 0 ? 1 : 0;
        const std::uint32_t w = static_cast<std::uint32_t>((week + 48) % 48);
        const RaceKey key = makeRaceKey(w / 4, w % 4, 0, 3, 2, kPlanningAge - yearsAgo);
        openRace(300, 3, w / 4, w % 4, 0, 2);
        setResultHorseAt(key, place, kPlanningHorse, yearsAgo);
        setResultBodyWeightAt(key, place, kg, yearsAgo);
        setResultPreviousRaceAt(key, place, previous, yearsAgo);
        setResultRunnerCount(key, 12, yearsAgo);
        return key;
    }
};

TEST_F(ConditionChartTest, RacesOfTheLast24WeeksAreShownAndOlderOnesNot) {
    startScreen();
    setCurrentDate(6, 0, 0);
    const RaceKey old = runRace(25, 3, 480, kNoRaceKey);
    const RaceKey edge = runRace(24, 1, 476, old);
    const RaceKey recent = runRace(2, 0, 470, edge);
    setHorseLatestResult(kPlanningHorse, recent);
    ConditionChartWindow window;
    window.openConditionChart(kPlanningHorse);
    EXPECT_EQ(window.raceKeyAt(22), recent);
    EXPECT_EQ(window.racePlaceAt(22), 0);
    EXPECT_EQ(window.raceKeyAt(0), edge);
    EXPECT_EQ(window.series(0).seriesValue(0), (476 - 370) / 2);
    EXPECT_EQ(window.series(0).seriesValue(1), -1) << "no race, no weight point";
    for (std::uint32_t c = 0; c < kChartWeeks; ++c) {
        EXPECT_NE(window.raceKeyAt(c), old) << c;
    }
    window.hide();
}

TEST_F(ConditionChartTest, TheDetailsBoxStandsBesideItsColumn) {
    for (std::uint32_t c = 0; c < kChartWeeks; ++c) {
        const Rect box = ConditionChartWindow::detailsBoxOf(c);
        const int columnX = 16 + 24 + 24 * static_cast<int>(c);
        if (c < 16) {
            EXPECT_GT(box.x, columnX) << c;
        } else {
            EXPECT_LT(box.x + box.w, columnX) << c;
        }
        EXPECT_EQ(box.y, 64);
        EXPECT_EQ(box.w, 208);
    }
    startScreen();
    setCurrentDate(6, 0, 0);
    setHorseLatestResult(kPlanningHorse, runRace(6, 4, 470, kNoRaceKey));
    ConditionChartWindow window;
    window.openConditionChart(kPlanningHorse);
    window.hoverAt(16 + 24 + 24 * 18 + 3, 200);
    EXPECT_EQ(window.hoveredColumn(), 18);
    window.hoverAt(16 + 24 + 24 * 17, 200);
    EXPECT_EQ(window.hoveredColumn(), -1) << "no race in that week";
    window.hide();
}

TEST_F(ConditionChartTest, FunctionKeysToggleTheLines) {
    startScreen();
    ConditionChartWindow window;
    window.openConditionChart(kPlanningHorse);
    const struct {
        int key;
        std::uint32_t line;  // 0 weight, 1 fatigue, 2 condition
    } cases[] = {{plat::VK_F1, 2}, {plat::VK_F1 + 1, 1}, {plat::VK_F1 + 2, 0}};
    for (const auto& c : cases) {
        EventRecord event;
        event.type = kEventKey;
        event.code = c.key;
        EXPECT_EQ(window.onKey(event), 1);
        EXPECT_EQ(event.code, static_cast<int>(ConditionChartWindow::kFirstToggleId + c.line));
        for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(window.isLineShown(i), i < c.line) << c.key << " " << i;
    }
    EventRecord other;
    other.type = kEventKey;
    other.code = 'A';
    EXPECT_EQ(window.onKey(other), 0);
    window.hide();
}

TEST_F(ConditionChartTest, HistoryValuesAreDrawnSteeperUpTo16) {
    const struct {
        std::uint32_t v;
        std::int32_t shown;
    } cases[] = {{0, 0}, {5, 15}, {16, 48}, {17, 49}, {31, 63}};
    for (const auto& c : cases) EXPECT_EQ(chartHistoryValue(c.v), c.shown) << c.v;
}

}  // namespace
}  // namespace qv::test
