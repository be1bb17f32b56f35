// Shared pieces of the horse cards' race lists.
//
// Stand-in until the information screens land: only the year number they show.
#pragma once

#include <cstdint>

namespace qv {

// The game-year counter modulo 10000.
std::uint32_t currentYearMod10000();

}  // namespace qv
