// Stand-in until the mating choice lands (listed in docs/stand-ins.md): the home screen's
// mating button says plainly that it is not there yet.
#include "breeding/Services.h"
#include "ui/MessageBox.h"

namespace qv {

void chooseSireForMare(std::uint32_t mode, std::uint32_t farm) {
    (void)mode;
    (void)farm;
    showNotYetPlayable("chooseSireForMare");
}

}  // namespace qv
