// The cards the opening shows its offers on: the offered fillies, the partner owner's horses,
// his trainers and the partner farm's broodmares, each on its card of the information screens.
#pragma once

#include <cstdint>

#include "screens/Services.h"

namespace qv {

// The card results the opening reads besides previous, next and close.
inline constexpr int kCardBuy = 4;       // the partner owner's horse: buy it
inline constexpr int kCardTakeMare = kCardMareRefresh;  // the broodmare card (flag 0x200): take her
inline constexpr int kCardTake = 13;                    // the offered filly: take

// The offered filly n of the first-horse candidates, offered by the owner of the farm.
int runOfferedHorseCard(std::uint32_t owner, std::uint32_t farm, std::uint32_t candidate);

// The racehorse card's buttons for the partner owner's horses on offer: the two pages, close,
// previous, next and buy (4).
inline constexpr std::uint32_t kPartnerHorseCardButtons = 0x20037;
// The trainer card's buttons for the first horse's trainer: close and choose (13).
inline constexpr std::uint32_t kFirstHorseTrainerCardButtons = 0x41;

}  // namespace qv
