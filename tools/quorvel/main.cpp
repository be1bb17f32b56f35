// The game's executable: the SDL back end, then the game. `--entry NAME` takes a test entry
// (platform/TestEntry.h), for looking at a scene in the real window that play cannot reach yet.
#include <string_view>

#include "engine/ProcessStart.h"
#include "game/Services.h"
#include "platform/Platform.h"
#include "platform/SdlBackend.h"
#include "platform/TestEntry.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--entry") plat::setTestEntry(argv[2]);
    std::unique_ptr<plat::Backend> backend = plat::makeSdlBackend();
    if (!backend) return 1;
    plat::setBackend(std::move(backend));
    qv::registerGame();
    // A refused start returns here; the orderly ends leave through the back end's exit.
    return qv::winMain();
}
