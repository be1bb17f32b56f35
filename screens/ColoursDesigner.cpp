// Stand-in until the information screens land (listed in docs/stand-ins.md): no designer is
// shown, the owner keeps the colours he has, and the back end's log notes the call.
#include "screens/Services.h"

#include <string>

#include "platform/Platform.h"

namespace qv {

void openColoursDesigner(int variant) {
    if (plat::hasBackend()) plat::backend().log("stand-in openColoursDesigner " + std::to_string(variant));
}

}  // namespace qv
