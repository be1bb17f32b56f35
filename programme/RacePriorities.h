// Priority ranks of the race names.
#pragma once

#include <cstdint>

namespace qv {

// The rank 0-743 of a race name in the priority list (lower ranks first); 744 when the name
// has no rank or is not a valid race name id.
std::uint32_t racePriorityRank(std::uint32_t raceNameId);

}  // namespace qv
