// The new year's turnover of breeding stock and racehorses, the steps of the new-year run
// before the renewal of records and people: the lines of the stallions at stud are tallied,
// broodmares and stallions retire, racehorses retire (the player's with his choice, then the
// computer owners' by quota, with the year-end honours between them), stud fees and broodmare
// values are revised, and new broodmares and stallions are made from the retired horses.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

void tallyStallionLines();
// Fills the free broodmare slots and the stud bookings of the new year's work areas.
void retireBroodmares();
// Counts the stallion slots that stay occupied per region group; returns the free slots.
std::uint32_t retireStallions(std::array<std::uint32_t, 3>& slotCounts);
void retirePlayerHorses();
// The year-end honours of the player's retired horses.
void runHonours();
void retireComputerHorses();
void revalueBreedingStock();
void createNewBroodmares();
void createNewStallions(const std::array<std::uint32_t, 3>& slotCounts);

}  // namespace qv
