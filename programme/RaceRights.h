// Race rights: the lists of horses entitled to the races that need a right.
#pragma once

#include <cstdint>

namespace qv {

// The race id the right of that kind (0-3) leads to in the current period; 1562 outside its
// periods or for another kind.
std::uint32_t currentRightRace(std::uint32_t kind);

}  // namespace qv
