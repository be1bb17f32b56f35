// Stand-in until the new game and the player's profile land (listed in docs/stand-ins.md): the
// world is left as the start-up made it, no profile is asked, and the back end's log notes the
// call.
#include "game/NewGame.h"

#include "platform/Platform.h"

namespace qv {

int startNewGame() {
    if (plat::hasBackend()) plat::backend().log("stand-in startNewGame");
    return 1;
}

}  // namespace qv
