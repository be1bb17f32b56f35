// What the rest of the game calls of the breeding and foals: the player's own choice of a
// sire for one of his broodmares, and the list of fillies offered to him at the start.
#pragma once

#include <cstdint>

namespace qv {

// The player's choice of a sire for a broodmare of his farm; mode 1 from the home screen.
void chooseSireForMare(std::uint32_t mode, std::uint32_t farm);

// The list of the candidate fillies (indexes 0-4, ended by 5 or more): the index the player
// chose, or 0xFFFF when he cancelled. The list stays open while the caller shows a card and
// comes back with no row marked.
std::uint32_t chooseOfferedFilly(const std::uint16_t* candidates, std::uint32_t columnMask, std::uint32_t flags,
                                 std::uint32_t initialRow, bool (*filter)(std::uint32_t candidate));
// Closes the list when it was left open.
void closeFillyList();

}  // namespace qv
