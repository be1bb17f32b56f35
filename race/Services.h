// What the rest of the game calls of the race simulation and the race scene.
#pragma once

namespace qv {

class RunnerTable;

// Shows the race set up in the runner table and race conditions: the whole race is computed
// first (its result is exactly that of an unwatched race), then replayed in the race scene.
// Returns when the scene is over.
void watchRace(RunnerTable& table);
// The headless runs' entry "watch-race" (Backend::testEntry): watches the race of the player's
// first horse once; nothing in play.
void watchRaceOnTestEntry();

// The shutdown's stop of the race-graphics loader (race/RaceGraphicsThread.h): asks the worker
// to stop, waits for its done flag without pumping, joins it. Nothing when there is no worker.
void stopGraphicsThread();

}  // namespace qv
