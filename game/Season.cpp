#include "game/Season.h"

#include <array>

#include "engine/ProcessStart.h"
#include "engine/SoundManager.h"
#include "events/world/EventFlags.h"
#include "game/MonthEnd.h"
#include "game/NewYear.h"
#include "game/world/GameState.h"
#include "honours/Services.h"
#include "news/Services.h"
#include "programme/world/DebutSchedules.h"
#include "programme/Services.h"
#include "raceday/Services.h"
#include "stable/Services.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

// The events that may happen again every week, and every year, by (row, column); cleared in
// this order. Row 11 holds the flags (the friend's visit, the farm visit, the home screen's
// week); the others are the events of the rows that run them.
constexpr std::array<EventId, 16> kWeeklyEventFlags = {{{kFlagRow, 21}, {kFlagRow, 0}, kFlagHomeEventsRanThisWeek,
                                                       {kFarmVisitEvents, 2}, {kBeforeHomeRaceEvents, 0},
                                                       {kAfterHomeRaceEvents, 1}, {kBeforeHomeRaceEvents, 1},
                                                       {kAfterHomeRaceEvents, 2}, {kBeforeHomeRaceEvents, 3},
                                                       {kAfterHomeRaceEvents, 4}, {kFarmVisitEvents, 3},
                                                       {kFarmVisitEvents, 5}, {kHomeScreenEvents, 0},
                                                       {kHomeScreenEvents, 1}, {kTrainerVisitEvents, 1},
                                                       {kTrainerVisitEvents, 2}}};
constexpr std::array<EventId, 4> kYearEventFlags = {
    {{kFarmVisitEvents, 6}, {kWeekAfterEntriesEvents, 19}, {kWeekAfterEntriesEvents, 26},
     {kWeekAfterEntriesEvents, 25}}};

constexpr MusicNumber kYearEndMusic = 13;

}  // namespace

void runSeason() {
    setGameOver(0);
    resetHomeSprites();
    for (;;) {
        const std::uint32_t phase = currentDayPhase();
        if (phase == kSaturdayRaceDay || phase == kSundayRaceDay) runRaceDay();
        if (phase == kWeekday) {
            pushHelpContext(kHomeBaseHelp[homeBase()]);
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
    for (const EventId event : kWeeklyEventFlags) setEventDone(event, 0);
}

void endWeek() {
    resetHomeSprites();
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
    for (const EventId event : kYearEventFlags) setEventDone(event, 0);
}

}  // namespace qv
