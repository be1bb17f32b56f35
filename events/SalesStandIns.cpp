// Stand-ins until the auctions and the foal offer land (listed in docs/stand-ins.md): the
// calendar reaches them every year, and the player is told that they cannot be played yet.
#include "events/EventHandlers.h"
#include "ui/MessageBox.h"

namespace qv {

void runAuctionStandIn() { showNotYetPlayable("runAuction"); }
void runMareAuctionStandIn() { showNotYetPlayable("runMareAuction"); }
void offerUnownedFoalsStandIn() { showNotYetPlayable("offerUnownedFoals"); }

}  // namespace qv
