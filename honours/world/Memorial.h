// The memorial of the player's great horses: 31 slots.
//
// Stand-in until the awards, honours and memorial subsystem lands: no slot holds a horse.
#pragma once

#include <cstdint>

namespace qv {

bool isMemorialSlotUsed(std::uint32_t slot);

// A new game: every slot 0-30 free, and the used bit of each of its 216 race rows clear.
void clearMemorialHall();

}  // namespace qv
