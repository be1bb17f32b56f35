// The season loop: the game's clock. Three day phases a week (the weekday at the home screen,
// the Saturday and the Sunday race days); at the end of each phase the date moves on through
// the week, the month and the year, with the weekly, month-end, year-end and new-year steps
// at their fixed points. The date lives only in the game state, so a loaded game goes on at
// its saved phase.
#pragma once

namespace qv {

// Started by the title after a new game or a load; returns when the game-over bit is set
// (a bankrupt month end, or the player stopping the game from the system menu).
void runSeason();

// The steps of the loop, in the order they call each other.
void endDayPhase();
void clearWeeklyEventFlags();
void endWeek();
void endMonth();
void yearEnd();
void clearYearEventFlags();

}  // namespace qv
