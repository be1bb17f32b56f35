// A new game: the world reset from the master files, then the player's profile.
#pragma once

namespace qv {

// Resets the world, runs the profile dialogue and returns 1.
int startNewGame();

}  // namespace qv
