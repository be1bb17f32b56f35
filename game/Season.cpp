// Stand-in until the season loop lands (listed in docs/stand-ins.md): the season ends at once,
// back to the title; the back end's log notes the call.
#include "game/Season.h"

#include "platform/Platform.h"

namespace qv {

void runSeason() {
    if (plat::hasBackend()) plat::backend().log("stand-in runSeason");
}

}  // namespace qv
