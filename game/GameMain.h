// The game's main routine and its orderly shutdown, and their registration with the engine.
#pragma once

namespace qv {

void gameMain();
void shutdownGame();

// Hands gameMain and shutdownGame to the process entry; the executables call it first.
void registerGame();

}  // namespace qv
