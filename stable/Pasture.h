// Sending the player's horses out to pasture and browsing a list of them with their cards.
#pragma once

#include <cstdint>

namespace qv {

// Sends the horse to a farm for four weeks and shifts or clears its race plan.
void sendToPasture(std::uint32_t horse);

// A picker over the listed horses with the card of the chosen one, until the player closes it.
void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags);

}  // namespace qv
