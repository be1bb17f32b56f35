// Stand-in until the information screens land (listed in docs/stand-ins.md): no card is
// shown, so the card window never opens and its callers run no modal loop over it.
#include "screens/Services.h"

namespace qv {

void ActiveHorseCardWindow::openActiveHorseCard(std::uint32_t horse, std::uint32_t buttonFlags,
                                                std::uint32_t mode) {
    (void)horse;
    (void)buttonFlags;
    (void)mode;
}

void ActiveHorseCardWindow::closeActiveHorseCard() {
    if (isWindowOpen()) hide();
}

void showHorseCard(std::uint32_t horse, std::uint32_t cardFlags, std::uint32_t mode) {
    (void)horse;
    (void)cardFlags;
    (void)mode;
}

}  // namespace qv
