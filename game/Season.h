// The season loop: day phases, weeks, months and years until the game is over.
#pragma once

namespace qv {

// Returns when the game-over bit is set.
void runSeason();

}  // namespace qv
