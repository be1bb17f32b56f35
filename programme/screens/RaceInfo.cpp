// Stand-in until the race information window lands (listed in docs/stand-ins.md): the player
// is told that it is not there yet.
#include "programme/screens/Services.h"
#include "ui/MessageBox.h"

namespace qv {

void showRaceInfo(std::uint32_t key, std::uint32_t mode, std::uint32_t horse) {
    (void)key;
    (void)mode;
    (void)horse;
    showNotYetPlayable("showRaceInfo");
}

}  // namespace qv
