#include "game/Season.h"

#include <array>
#include <utility>

#include "engine/ProcessStart.h"
#include "engine/SoundManager.h"
#include "events/world/EventFlags.h"
#include "game/MonthEnd.h"
#include "game/NewYear.h"
#include "game/world/GameState.h"
#include "honours/Services.h"
#include "news/Services.h"
#include "programme/DebutSchedules.h"
#include "programme/WeeklyStableStep.h"
#include "raceday/Services.h"
#include "stable/Services.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

using EventPair = std::pair<std::uint32_t, std::uint32_t>;

// The events that may happen again every week, and every year; cleared in this order.
constexpr std::array<EventPair, 16> kWeeklyEventFlags = {{{11, 21}, {11, 0}, {11, 1}, {8, 2},
                                                         {3, 0}, {5, 1}, {3, 1}, {5, 2},
                                                         {3, 3}, {5, 4}, {8, 3}, {8, 5},
                                                         {9, 0}, {9, 1}, {7, 1}, {7, 2}}};
constexpr std::array<EventPair, 4> kYearEventFlags = {{{8, 6}, {2, 19}, {2, 26}, {2, 25}}};

constexpr int kWeekdayHelpContext = 502;  // + the home base
constexpr MusicNumber kYearEndMusic = 13;

}  // namespace

void runSeason() {
    setGameOver(0);
    resetHomeSelections();
    for (;;) {
        const std::uint32_t phase = currentDayPhase();
        if (phase == kSaturdayRaceDay || phase == kSundayRaceDay) runRaceDay();
        if (phase == kWeekday) {
            pushHelpContext(kWeekdayHelpContext + static_cast<int>(homeBase()));
            homeLoop();
            popHelpContext();
            // Leaving from the system menu: the weekday is neither ended nor moved past.
            if (isGameOver() != 0) {
                stopMusic();
                return;
            }
            weeklyStableStep();
        }
        endDayPhase();
        if (isGameOver() != 0) return;
    }
}

void endDayPhase() {
    if (currentDayPhase() == kSundayRaceDay) {
        clearWeeklyEventFlags();
        endWeek();
    }
    advanceDayPhase();
}

void clearWeeklyEventFlags() {
    for (const auto& [row, column] : kWeeklyEventFlags) setEventDone(row, column, 0);
}

void endWeek() {
    resetHomeSelections();
    if (currentWeek() == 3) endMonth();
    advanceWeek();
}

// The month tests read the month being closed: the year end follows December's month end and
// the debut races are drawn up after June's. Both run even when the month end has just ended
// the game.
void endMonth() {
    runMonthEnd();
    if (currentMonth() == 11) yearEnd();
    if (currentMonth() == 5) scheduleComputerHorseRaces();
    advanceMonth();
}

void yearEnd() {
    recordGrandPrixResult();
    runAwardCeremony();
    playMusic(kYearEndMusic, 1, 0);
    runNewYear();
    advanceYear();
    clearYearEventFlags();
    stopMusic();
}

void clearYearEventFlags() {
    for (const auto& [row, column] : kYearEventFlags) setEventDone(row, column, 0);
}

}  // namespace qv
