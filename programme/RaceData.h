// The race data table: the fixed facts of every race.
#pragma once

#include <cstdint>

namespace qv {

// The RaceNameId of a race.
std::uint32_t raceNameId(std::uint32_t raceId);

}  // namespace qv
