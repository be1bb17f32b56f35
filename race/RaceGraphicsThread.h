// The race-graphics loader's worker thread: the race scene starts it to fill GraphMem while the
// main thread pumps messages and polls for its end.
//
// The worker never ends the process and never touches a window or a memory block's life:
// when its file cannot be opened it reports the failure and finishes. The main thread, which
// polls it, joins it, shows the fatal file message and ends the game. The shutdown, and a
// fatal error's end (stopBackgroundWork), ask a running worker to stop, wait for its done flag
// and join it; a thread is never killed. When no thread can be had the loads run on the main
// thread.
//
// Its reads take no messages and keep nothing in the archives' store of kept entries
// (isApplicationThread): the queue and the store are the main thread's, which meanwhile only
// pumps messages and waits, and leaves alone the places in the blocks that the worker fills.
#pragma once

#include "engine/FatalError.h"
#include "race/Services.h"

namespace qv {

using GraphicsWork = void (*)();

// Starts the worker on work; false when a worker exists already or no thread can be had.
bool startGraphicsThread(GraphicsWork work);
// Non-null from the start of a worker until it has been joined.
const void* raceGraphicsThreadHandle();
// The stop request the worker polls (the shutdown passes 1).
void requestGraphicsThreadStop(int flag);
bool isGraphicsThreadStopRequested();
// Non-zero once the worker's work has returned.
int graphicsThreadDone();
// Called by the worker when its file (named as the game spells it) cannot be used; it then
// returns from its work. The name must outlive the worker.
void reportGraphicsThreadFailure(const char* file, FileFault fault);
int graphicsThreadFailed();
// The shutdown's stop is stopGraphicsThread (race/Services.h).
// Main thread, while it waits for the loader: after a reported failure the worker is joined
// and the game ends with the fatal file message (exit code 0).
void checkGraphicsThreadFailure();

}  // namespace qv
