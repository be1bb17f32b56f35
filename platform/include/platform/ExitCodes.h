// The exit status of the process, as launchers and scripts read it.
#pragma once

namespace plat {

// An orderly quit, and a second start that handed over to the running game.
constexpr int kExitQuit = 0;
// A refused start (too few colours, too small a screen, no window) or a fatal error (a data
// file missing or damaged, memory exhausted).
constexpr int kExitFailure = 1;

}  // namespace plat
