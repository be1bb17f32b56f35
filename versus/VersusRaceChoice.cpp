// Stand-in until versus mode lands (listed in docs/stand-ins.md): no custom race is set up yet,
// so no race of the schedule is accepted for one.
#include "versus/Services.h"

#include "ui/MessageBox.h"

namespace qv {

std::uint32_t confirmVersusRace(std::uint32_t key) {
    (void)key;
    showNotYetPlayable("confirmVersusRace");
    return 0;
}

}  // namespace qv
