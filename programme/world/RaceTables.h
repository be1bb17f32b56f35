// Loading the race programme as a whole: the tables read once at start-up, and what a new
// game reads again.
#pragma once

#include "programme/world/RaceKey.h"

namespace qv {

// Start-up: RCDATA.QVL, RcTkName.qvl, RcTkData.qvl, RCNAME.QVL, RCOPEN.QVL, RCPRIO.QVL (then
// the plan lists), RC3AGE.QVL and RC3AGEHR.QVL. Missing files are passed over; false when a
// file was refused or the calendar runs a race on a course without a reference time, so that
// the caller ends with the fatal file message.
bool loadRaceTables();

// A new game: Result.QVL, and the classic winners afresh. False when a file was missing or
// refused (its block then holds what it held, or no winners), and the first such file in failed
// when asked: a new game must not run on the tables of the game played before.
bool loadNewGameRaceTables(const char** failed = nullptr);

// The first calendar key whose race is run on a course (the position's track, the race's
// surface and distance) that has no reference time; 0xFFFF when every race has one.
RaceKey firstRaceWithoutReferenceTime();

}  // namespace qv
