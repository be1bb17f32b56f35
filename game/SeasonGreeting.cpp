// Stand-in until the message window and the secretary's portraits land: no greeting is shown.
#include "game/GameState.h"

namespace qv {

void showSeasonGreeting(std::uint32_t flag) { (void)flag; }

}  // namespace qv
