// Stand-in until the ending and its staff roll land (listed in docs/stand-ins.md): nothing is
// shown; the back end's log notes the call.
#include "events/Services.h"

#include "platform/Platform.h"

namespace qv {

void playStaffRoll(std::uint32_t, std::uint32_t) {
    if (plat::hasBackend()) plat::backend().log("stand-in playStaffRoll");
}

}  // namespace qv
