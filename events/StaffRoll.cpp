// Stand-in until the ending and its staff roll land (listed in docs/stand-ins.md): the player
// is told that it cannot be seen yet; the back end's log notes the call.
#include "events/Services.h"

#include "ui/MessageBox.h"

namespace qv {

void playStaffRoll(std::uint32_t, std::uint32_t) { showNotYetPlayable("playStaffRoll"); }

}  // namespace qv
