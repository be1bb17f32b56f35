// Stand-in until saving and loading land (listed in docs/stand-ins.md): no slot list is shown
// and nothing is loaded, as when the player backs out of the list; the back end's log notes
// the call.
#include "game/SaveLoad.h"

#include "platform/Platform.h"

namespace qv {

int loadCommand() {
    if (plat::hasBackend()) plat::backend().log("stand-in loadCommand");
    return 0;
}

}  // namespace qv
