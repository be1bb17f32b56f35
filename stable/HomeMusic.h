// What the home screen's music depends on.
#pragma once

#include <cstdint>

namespace qv {

// 1 when one of the player's horses has its next race in the current month and week and that
// race is a G1 (the home screen then plays its G1 music).
std::uint32_t ownHorseRunsG1ThisWeek();

}  // namespace qv
