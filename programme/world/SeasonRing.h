// The ring of five seasons shared by the result history and the classic winners: the place of
// the season y years ago (0 = this season) is ((min(y, 4) - year counter) mod 5 + 5) mod 5, so
// that advancing the year counter moves every season one further back without copying.
#pragma once

#include <cstdint>

#include "game/world/GameState.h"

namespace qv {

inline constexpr std::uint32_t kSeasonRingSize = 5;

inline std::uint32_t seasonRingPlace(std::uint32_t yearsAgo) {
    const std::int64_t back = yearsAgo < 4 ? yearsAgo : 4;
    const std::int64_t place = (back - static_cast<std::int64_t>(currentYear())) % 5;
    return static_cast<std::uint32_t>((place + 5) % 5);
}

}  // namespace qv
