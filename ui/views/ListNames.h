// The name cells of the lists of the world's horses, stallions and broodmares.
#pragma once

#include <cstdint>

namespace qv {

// Names for cells, in one buffer the three share; empty for an invalid id.
const char* listHorseName(std::uint32_t horseId);
const char* listSireName(std::uint32_t sireId);
const char* listMareName(std::uint32_t mareId);

}  // namespace qv
