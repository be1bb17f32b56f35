// What the rest of the game calls of versus mode.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// Versus mode: horses brought in from horse files or codes race each other in custom races.
// Runs until the player leaves it.
void versusMode();

// 1 when the player accepts the race of the key for a custom race (race slot 0 set).
std::uint32_t confirmVersusRace(RaceKey key);

// The marker a runner wears in the race scene, chosen in a column beside the pointer: 0 none,
// 1-14 a colour; a value above 14 when the player cancels.
std::uint32_t chooseRunnerMarker();

}  // namespace qv
