// The weeks of the season as its loop runs them, without the home screen: the weekly update,
// the weekday's end with the weekly stable step, the Saturday and Sunday race days with every
// race run and booked, and the week's end with the month end and the year end at their weeks.
// The long season runs (SeasonInvariantsTest, WindowlessYearsTest) play their years with it.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "game/Season.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "programme/Services.h"
#include "raceday/Services.h"
#include "stable/Services.h"

namespace qvtest {

// QV_SEASON_YEARS, or the number given when it is unset or not a positive number.
inline std::uint32_t seasonYearsToRun(std::uint32_t otherwise) {
    const char* value = std::getenv("QV_SEASON_YEARS");
    const int years = value != nullptr ? std::atoi(value) : 0;
    return years > 0 ? static_cast<std::uint32_t>(years) : otherwise;
}

// The race days run unwatched: no programme window at their start and no race followed.
inline void watchNoRaces() {
    qv::setOptionFlag11(0);
    qv::setRaceProgramMode(2);
    for (std::uint32_t k = 0; k < 3; ++k) qv::setRaceProgramFlag(k, 0);
}

// One week from its weekday: afterUpdate() runs once the weekly update has made the week's
// entries, before the race days run them. True when the week closed a year (the year end and
// the new year have run).
template <class AfterUpdate>
bool runSeasonWeek(AfterUpdate&& afterUpdate) {
    qv::runWeeklyUpdate();
    afterUpdate();
    qv::weeklyStableStep();
    qv::endDayPhase();
    qv::runRaceDay();
    qv::endDayPhase();
    qv::runRaceDay();
    const bool yearEnd = qv::currentMonth() == 11 && qv::currentWeek() == 3;
    qv::endDayPhase();
    return yearEnd;
}

}  // namespace qvtest
