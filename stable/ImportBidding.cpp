// Stand-in until the auctions of the stable subsystem land (listed in docs/stand-ins.md): the
// bidding for an imported broodmare or stallion is not played; the player is told so and does
// not win the animal, which then goes to one of the bidding farms.
#include "stable/Services.h"
#include "ui/MessageBox.h"

namespace qv {

std::uint32_t bidForBroodmare(std::uint32_t, std::uint32_t, const std::uint16_t*, std::uint32_t) {
    showNotYetPlayable("bidForBroodmare");
    return 0;
}

std::uint32_t bidForStallion(std::uint32_t, std::uint32_t, const std::uint16_t*, std::uint32_t) {
    showNotYetPlayable("bidForStallion");
    return 0;
}

}  // namespace qv
