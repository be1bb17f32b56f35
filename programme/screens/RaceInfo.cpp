// Stand-in until the race information window lands (listed in docs/stand-ins.md): the player
// is told that it is not there yet. While a rotation window searches for a race, a box asks
// whether to plan the race instead of the window's add-to-plan command, so that planning can
// be played; the trainer's talk then runs as it will from the window.
#include "platform/SjisLiteral.h"
#include "programme/screens/Services.h"
#include "engine/Application.h"
#include "ui/MessageBox.h"

namespace qv {

using namespace plat::literals;

std::uint32_t showRaceInfo(std::uint32_t key, std::uint32_t mode, std::uint32_t horse) {
    (void)mode;
    (void)horse;
    showNotYetPlayable("showRaceInfo");
    if (!isRotationSearchRunning()) return 0;
    if (askYesNo("このレースをローテーションに加えますか？"_sj.c_str(), 0, mainWindowHandle()) != 1) return 0;
    return addRaceToActiveRotation(key) != 0 ? 1 : 0;
}

}  // namespace qv
