// The hall of fame of the awards.
#pragma once

#include <cstdint>

namespace qv {

// Every slot holds the none horse; run once at start-up.
void clearHallOfFame();

// The horses of every slot, category by category, ended by 3840; their count. Stand-in: the
// hall holds no horse yet, so the list is empty.
std::uint32_t listHallOfFameHorses(std::uint16_t* out);
// Every slot holding the horse is emptied. Stand-in: there is no slot to empty.
void removeFromHallOfFame(std::uint32_t horse);

}  // namespace qv
