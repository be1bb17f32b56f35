// Stand-in until versus mode lands (listed in docs/stand-ins.md): the player is told that it
// cannot be played yet and is back at the title; the back end's log notes the call.
#include "versus/Services.h"

#include "ui/MessageBox.h"

namespace qv {

void versusMode() { showNotYetPlayable("versusMode"); }

}  // namespace qv
