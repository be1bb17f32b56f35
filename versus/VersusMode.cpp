// Stand-in until versus mode lands (listed in docs/stand-ins.md): the player is back at the
// title at once; the back end's log notes the call.
#include "versus/Services.h"

#include "platform/Platform.h"

namespace qv {

void versusMode() {
    if (plat::hasBackend()) plat::backend().log("stand-in versusMode");
}

}  // namespace qv
