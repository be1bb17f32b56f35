// The wager the player agrees with an owner before a race: the player's horse against the
// owner's, settled by the race day after the race.
#pragma once

#include <cstdint>

namespace qv {

struct WagerRecord {
    std::uint16_t playerHorse;
    std::uint16_t owner;
    std::uint16_t ownerHorse;
};

// Stores the wager of the race about to be run and marks it pending.
void setRaceCardWager(const WagerRecord& wager);
const WagerRecord& raceCardWager();
std::uint32_t isRaceCardWagerPending();
void setRaceCardWagerPending(std::uint32_t flag);

}  // namespace qv
