// The game's executable: the SDL back end, then the game.
#include "engine/ProcessStart.h"
#include "game/Services.h"
#include "platform/ExitCodes.h"
#include "platform/Platform.h"
#include "platform/SdlBackend.h"

int main() {
    std::unique_ptr<plat::Backend> backend = plat::makeSdlBackend();
    // No display to show the window on: the reason is on standard error already.
    if (!backend) return plat::kExitFailure;
    plat::setBackend(std::move(backend));
    qv::registerGame();
    // A refused start returns here; the orderly ends leave through the back end's exit.
    return qv::winMain();
}
