// The short lists of won races that the Oceania and local-track horses keep, best first.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kRankedWinPositions = 5;

// Puts a race name into a list of five positions ordered by priority rank (best first): into
// the first position that holds no valid name or a name ranked below it; later entries move
// down and the last drops off. 1 when a position was found, 0 otherwise (also when the name is
// neither a valid race name id nor 0xFFFF). A table with fewer positions reads the rest as
// empty and writes back only its own, so a win that lands beyond them is dropped.
std::uint32_t insertRankedWin(std::uint16_t (&list)[kRankedWinPositions], std::uint32_t nameId);

}  // namespace qv
