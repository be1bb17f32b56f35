// Stand-in until the race rights land: no right leads to a race yet.
#include "programme/RaceRights.h"

namespace qv {

std::uint32_t currentRightRace(std::uint32_t) { return 1562; }

}  // namespace qv
