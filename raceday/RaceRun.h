// Running one programme race of a race day: set up from the race card, run (watched in the
// race scene or silently) with its result shown, booked after the race. The race day's own
// header; the rest of the game goes through raceday/Services.h.
#pragma once

#include <cstdint>

#include "race/rules/RunnerTable.h"

namespace qv {

// The race of the card's position: conditions from its key, the field from the week's
// entries, gates drawn and runners prepared from its seed; the series titles its runners
// could complete.
void setupProgrammeRace();
// Names for each runner the series title its win in the current race would complete.
void noteSeriesTitles(ProgrammeRunnerTable& table);
// 1 when the race has fewer than 5 runners (not held): nothing is run or shown.
bool isRaceNotHeld();
// Runs the race set up on the table; with showResult the result board follows. Returns 1
// when the race is not held, else 0.
std::uint32_t runRace(RunnerTable& table, std::uint32_t showResult, std::uint32_t watched);
// The books of the race just run (or the cleared record of one not held) and, for the
// player, the screens after it.
void afterRaceProcessing();
// The player spends the race day at a home racecourse.
bool isAttendingHomeVenue();

// --- Ceremony runs: a one-runner field of its own that only walks the retirement ceremony -----
// Sets up the stand-alone race at the attended home course (or the month's first course of
// venue group 0) and its one runner (name, jockey, the owner's colours, the memorial horse's
// coat and markings when the index is valid), then plays the ceremony: the legend's when the
// memorial index is none. Nothing is simulated or booked.
void runCeremonyRace(const char* name, std::uint32_t jockey, std::uint32_t owner, std::uint32_t memorial);
// The new year's honour of a memorial horse of the player, ridden by its jockey, with the
// race it won named in the commentary; the player's colours.
void runMemorialCeremony(std::uint32_t memorial, std::uint32_t jockey, RaceId race);
// The legendary horse's exhibition walk, ridden by the first main jockey of face 82.
void runLegendCeremony();
// That jockey: the search stops at the first invalid jockey id, which it then gives.
std::uint32_t legendCeremonyJockey();

// The fixed scenes before a race of the day: the legend's exhibition walk before 4R of the
// first race day of the second year when its horse retired in the first, and the new year's
// honour of the player's memorial horse before 4R of the year's first Saturday.
void runDayEvents();

// The result screen after a race (ResultBoard.cpp). Closed, it gives back the screen it
// covered, or with leaveOnScreen stays as the backdrop of what follows on it (the talks
// after a race at the racecourse the player attends).
void showResultBoard(bool leaveOnScreen = false);

}  // namespace qv
