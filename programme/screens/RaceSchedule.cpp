// Stand-in until the race schedule window lands (listed in docs/stand-ins.md): the home
// screen's schedule button says plainly that it is not there yet; no race is chosen.
#include "programme/screens/Services.h"
#include "ui/MessageBox.h"

namespace qv {

std::uint32_t chooseRaceInSchedule(std::uint32_t horse, std::uint32_t mode) {
    (void)horse;
    (void)mode;
    showNotYetPlayable("chooseRaceInSchedule");
    return 0xFFFF;
}

}  // namespace qv
