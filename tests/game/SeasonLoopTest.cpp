// The season loop: the day phases move the date through weeks, months and years with the
// weekly and yearly flags cleared at their points; a resumed weekday does not run the weekly
// update again; a bankrupt December still holds the year end before the season ends.
#include "game/Season.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "engine/SoundManager.h"
#include "events/world/EventFlags.h"
#include "game/MonthEnd.h"
#include "game/world/GameState.h"
#include "tests/game/SeasonFixture.h"

namespace qv::test {
namespace {

struct Date {
    std::uint32_t month, week, phase, year;
};

Date today() { return {currentMonth(), currentWeek(), currentDayPhase(), currentYear()}; }

class SeasonLoopTest : public SeasonWorldTest {};

TEST_F(SeasonLoopTest, DayPhasesMoveTheDateThroughWeeksMonthsAndYears) {
    const struct {
        Date from, to;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 1, 0}},  {{0, 0, 1, 0}, {0, 0, 2, 0}},  {{0, 0, 2, 0}, {0, 1, 0, 0}},
        {{0, 3, 2, 0}, {1, 0, 0, 0}},  {{5, 3, 2, 2}, {6, 0, 0, 2}},  {{11, 2, 2, 0}, {11, 3, 0, 0}},
        {{11, 3, 2, 0}, {0, 0, 0, 1}}, {{11, 3, 1, 4}, {11, 3, 2, 4}},
    };
    for (const auto& c : cases) {
        setCurrentDate(c.from.month, c.from.week, c.from.phase);
        setYear(c.from.year);
        endDayPhase();
        const Date d = today();
        EXPECT_EQ(d.month, c.to.month) << c.from.month << "/" << c.from.week << "/" << c.from.phase;
        EXPECT_EQ(d.week, c.to.week) << c.from.month << "/" << c.from.week << "/" << c.from.phase;
        EXPECT_EQ(d.phase, c.to.phase) << c.from.month << "/" << c.from.week << "/" << c.from.phase;
        EXPECT_EQ(d.year, c.to.year) << c.from.month << "/" << c.from.week << "/" << c.from.phase;
    }
}

TEST_F(SeasonLoopTest, SundaysClearTheWeeksFlagsAndDecemberTheYearsToo) {
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 16> weekly = {{{11, 21}, {11, 0}, {11, 1}, {8, 2},
                                                                           {3, 0}, {5, 1}, {3, 1}, {5, 2},
                                                                           {3, 3}, {5, 4}, {8, 3}, {8, 5},
                                                                           {9, 0}, {9, 1}, {7, 1}, {7, 2}}};
    const std::array<std::pair<std::uint32_t, std::uint32_t>, 4> yearly = {{{8, 6}, {2, 19}, {2, 26}, {2, 25}}};
    const auto setAll = [] { std::memset(eventDoneSet(), 0xFF, GameStateLayout::kEventDoneSetSize); };

    setAll();
    setCurrentDate(3, 1, 1);
    endDayPhase();
    for (const auto& [row, column] : weekly) EXPECT_NE(isEventDone(row, column), 0u) << "Saturday " << row << "," << column;

    setCurrentDate(3, 1, 2);
    endDayPhase();
    for (const auto& [row, column] : weekly) EXPECT_EQ(isEventDone(row, column), 0u) << row << "," << column;
    for (const auto& [row, column] : yearly) EXPECT_NE(isEventDone(row, column), 0u) << row << "," << column;
    EXPECT_NE(isEventDone(11, 13), 0u);

    setAll();
    setCurrentDate(11, 3, 2);
    endDayPhase();
    for (const auto& [row, column] : yearly) EXPECT_EQ(isEventDone(row, column), 0u) << row << "," << column;
    EXPECT_NE(isEventDone(11, 13), 0u);
    EXPECT_NE(isEventDone(8, 7), 0u);
}

TEST_F(SeasonLoopTest, TheMonthEndFollowsOnlyTheSundayOfWeek3) {
    makeTrainer(0, 0, 0, 3);
    makeHorse(0, 3, 0);
    setHorseClass(0, 1);  // 出走新馬 becomes 未勝利 at every month end
    MonthEndMonth = 7;
    setCurrentDate(4, 2, 2);
    endDayPhase();
    EXPECT_EQ(horseClass(0), 1u);
    EXPECT_EQ(MonthEndMonth, 7u);
    setCurrentDate(4, 3, 2);
    endDayPhase();
    EXPECT_EQ(horseClass(0), 2u);
    EXPECT_EQ(MonthEndMonth, 4u);
}

class SeasonRunTest : public SeasonUiTest {
protected:
    // Clicks in the middle of the screen, every few tenths of a second, for a while; each is
    // followed by a right click, which closes the lists the new year shows there.
    static std::string clicks(int count) {
        std::string script;
        for (int i = 0; i < count; ++i) script += "wait 400\nclick 400 300\nwait 400\nrclick 400 300\n";
        return script;
    }
};

TEST_F(SeasonRunTest, ABankruptDecemberStillHoldsTheYearEndAndThenTheSeasonEnds) {
    startScreen(clicks(80));  // the new year speaks too
    makeTrainer(0, 0, 0, 3);
    makePlayersHorse(0, 4, 0);
    setPlayerMoney(50);  // the boarding fee of one horse takes it all
    setYear(2);
    setCurrentDate(11, 3, 2);
    runSeason();
    EXPECT_NE(isGameOver(), 0);
    EXPECT_EQ(playerMoney(), 0u);
    const Date d = today();
    EXPECT_EQ(d.month, 0u);
    EXPECT_EQ(d.week, 0u);
    EXPECT_EQ(d.phase, 0u);
    EXPECT_EQ(d.year, 3u);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

TEST_F(SeasonRunTest, AWeekdayLoadedFromASaveDoesNotRunTheWeeklyUpdateAgain) {
    // The home screen's 今週終了 at the right of the bottom row, then Yes to the secretary's
    // question. The second week's update takes a few seconds of the game's time (its sorts
    // keep the window alive); a click meanwhile would be lost.
    startScreen("wait 500\nclick 728 484\nwait 1000\nkey enter\nwait 10000\nclick 728 484\nwait 1000\nkey enter\n");
    setCurrentDate(2, 1, 0);
    setOptionFlag10(0);
    for (std::uint32_t group = 0; group < 16; ++group) setGroupWeather(group, 0, 3);
    const std::vector<std::uint8_t> grid(gameState().bytes + GameStateLayout::kTrackGrid,
                                         gameState().bytes + GameStateLayout::kTrackGrid + 48);
    setRandomSeed(12345);
    setResumedThisWeek(1);
    homeLoop();
    EXPECT_EQ(isResumedThisWeek(), 0);
    // The home screen's ambient sounds draw a number every tick, so the week's track grid
    // (which the update redraws) tells whether the update ran.
    EXPECT_TRUE(std::equal(grid.begin(), grid.end(), gameState().bytes + GameStateLayout::kTrackGrid));
    EXPECT_FALSE(logHas("weekly update"));

    homeLoop();
    EXPECT_TRUE(logHas("weekly update"));
    EXPECT_FALSE(std::equal(grid.begin(), grid.end(), gameState().bytes + GameStateLayout::kTrackGrid));
}

TEST_F(SeasonRunTest, LeavingFromTheSystemMenuEndsTheSeasonOnTheSameWeekday) {
    // システム in the home screen's bottom row, then 中断 (its third row), Yes to stopping and
    // No to saving first, once the week's update is over.
    startScreen(
        "wait 10000\nclick 608 484\nwait 1500\nclick 607 448\nwait 2500\nkey enter\nwait 2500\n"
        "key esc\n");
    setOptionFlag10(0);
    setYear(1);
    setCurrentDate(7, 2, 0);
    setEventDone(11, 4, 1);  // the weekday's stable step would clear it
    runSeason();
    EXPECT_NE(isGameOver(), 0);
    const Date d = today();
    EXPECT_EQ(d.month, 7u);
    EXPECT_EQ(d.week, 2u);
    EXPECT_EQ(d.phase, 0u);
    EXPECT_EQ(d.year, 1u);
    EXPECT_NE(isEventDone(11, 4), 0u);
    EXPECT_EQ(currentMusic(), -1);
}

}  // namespace
}  // namespace qv::test
