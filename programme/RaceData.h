// The race data table: the fixed facts of every race.
#pragma once

#include <cstdint>

namespace qv {

// The RaceNameId of a race.
std::uint32_t raceNameId(std::uint32_t raceId);

// RaceClass 0-8 from the race's grade: 0 新馬 ... 5 ＯＰ, 6 ＧⅢ, 7 ＧⅡ, 8 ＧⅠ.
std::uint32_t raceClass(std::uint32_t raceId);

}  // namespace qv
