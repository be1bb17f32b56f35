// The cards the opening shows its offers on. Where the information screens have no card yet,
// a plain choice list of the card's commands stands in for it (listed in docs/stand-ins.md).
#pragma once

#include <cstdint>

#include "screens/Services.h"

namespace qv {

// The card results the opening reads besides previous, next and close.
inline constexpr int kCardBuy = 4;       // the partner owner's horse: buy it
inline constexpr int kCardTakeMare = kCardMareRefresh;  // the broodmare card (flag 0x200): take her
inline constexpr int kCardTake = 13;     // the offered filly, the trainer: take

// The offered filly n of the first-horse candidates, offered by the owner of the farm.
int runOfferedHorseCard(std::uint32_t owner, std::uint32_t farm, std::uint32_t candidate);
// One of the partner owner's horses on offer: its card can be looked at, and it can be bought.
int runPartnerHorseCard(std::uint32_t horse);
// One of the partner owner's two trainers.
int runTrainerCardStandIn(std::uint32_t trainer);

}  // namespace qv
