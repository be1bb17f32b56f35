// What the rest of the game calls of the race simulation and the race scene.
#pragma once

#include <cstdint>

namespace qv {

class RunnerTable;

// Shows the race set up in the runner table and race conditions: the whole race is computed
// first (its result is exactly that of an unwatched race), then replayed in the race scene.
// Returns when the scene is over.
void watchRace(RunnerTable& table);
// The retirement ceremony of runner 0 of the table on the race conditions set up for it
// (legend 1 for the legendary horse, 0 for a memorial horse of the player); returns when the
// scene is over. No race is run.
void retirementCeremony(RunnerTable& table, std::uint32_t legend);

// The shutdown's stop of the race-graphics loader (race/RaceGraphicsThread.h): asks the worker
// to stop, waits for its done flag without pumping, joins it. Nothing when there is no worker.
void stopGraphicsThread();

}  // namespace qv
