// Race rights: the lists of horses entitled to the races that need a right.
#pragma once

#include <cstdint>

namespace qv {

// The race id the right of that kind (0-3) leads to in the current period; 1562 outside its
// periods or for another kind.
std::uint32_t currentRightRace(std::uint32_t kind);

// Empties the four lists of RaceRightMem (0x0F00 in every place) and clears each kind's flag
// of the main table's racing horses; a new game runs it.
void clearAllRaceRights();

}  // namespace qv
