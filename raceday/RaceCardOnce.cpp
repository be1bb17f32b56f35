// Stand-in until the race card windows land (listed in docs/stand-ins.md): the card of a
// race of its own is not drawn; the player is told so and the race goes on.
#include "raceday/Services.h"

#include "ui/MessageBox.h"

namespace qv {

void showRaceCardOnce(std::uint32_t) { showNotYetPlayable("showRaceCardOnce"); }

}  // namespace qv
