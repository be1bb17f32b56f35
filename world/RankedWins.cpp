/*
 * Inserts into a short list in place, relying on it already being in rank order.
 */
#include "world/RankedWins.h"

#include "programme/world/RaceKey.h"
#include "programme/world/RacePriorities.h"

namespace qv {

std::uint32_t insertRankedWin(std::uint16_t (&list)[kRankedWinPositions], std::uint32_t nameId) {
    if (!isValidRaceNameId(nameId) && nameId != 0xFFFF) return 0;
    const std::uint32_t rank = racePriorityRank(nameId);
    for (std::uint32_t i = 0; i < kRankedWinPositions; ++i) {
        // A lower rank number is better; on equal rank the older win stays ahead.
        if (isValidRaceNameId(list[i]) && racePriorityRank(list[i]) <= rank) continue;
        // Runs from the end so each entry is copied before it is overwritten.
        for (std::uint32_t j = kRankedWinPositions - 1; j > i; --j) list[j] = list[j - 1];
        list[i] = static_cast<std::uint16_t>(nameId);
        return 1;
    }
    return 0;
}

}  // namespace qv
