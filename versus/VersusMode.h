// Versus mode: horses brought in from horse files or codes race each other in custom races.
#pragma once

namespace qv {

// Runs versus mode until the player leaves it.
void versusMode();

}  // namespace qv
