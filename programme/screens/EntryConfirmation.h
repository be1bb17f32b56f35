// The player's confirmation of this week's entries of his horses.
#pragma once

#include <cstdint>

namespace qv {

// count: the player's horses entered this week (at most 30); horses and positions: the horses
// and their places in the entrant tables; the entrant tables are the allocation's runners of
// every weekly slot (slotStarts[s] .. slotStarts[s + 1] - 1), their requested jockeys and their
// priority words. A withdrawn horse or a changed jockey is written into the entrant tables.
// Nothing happens for count 0.
void showEntryConfirmation(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* positions,
                           const std::uint16_t* slotStarts, std::uint16_t* entrantHorses, std::uint16_t* entrantJockeys,
                           const std::uint16_t* entrantPriorities);

}  // namespace qv
