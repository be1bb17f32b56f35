// What the rest of the game calls of the race simulation and the race scene.
#pragma once

namespace qv {

// The shutdown's stop of the race-graphics loader (race/RaceGraphicsThread.h): asks the worker
// to stop, waits for its done flag without pumping, joins it. Nothing when there is no worker.
void stopGraphicsThread();

}  // namespace qv
