// Stand-in until the awards, honours and memorial subsystem lands (listed in
// docs/stand-ins.md): there is no hall of fame yet, so nothing to clear, list or remove.
#include "honours/world/HallOfFame.h"

namespace qv {

void clearHallOfFame() {}

std::uint32_t listHallOfFameHorses(std::uint16_t* out) {
    if (out != nullptr) out[0] = 3840;
    return 0;
}

void removeFromHallOfFame(std::uint32_t) {}

}  // namespace qv
