// What the rest of the game calls of versus mode.
#pragma once

namespace qv {

// Versus mode: horses brought in from horse files or codes race each other in custom races.
// Runs until the player leaves it.
void versusMode();

}  // namespace qv
