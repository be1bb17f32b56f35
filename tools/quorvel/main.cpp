// The game's executable: the SDL back end, then the game.
#include "engine/ProcessStart.h"
#include "game/Services.h"
#include "platform/Platform.h"
#include "platform/SdlBackend.h"

int main() {
    std::unique_ptr<plat::Backend> backend = plat::makeSdlBackend();
    if (!backend) return 1;
    plat::setBackend(std::move(backend));
    qv::registerGame();
    // A refused start returns here; the orderly ends leave through the back end's exit.
    return qv::winMain();
}
