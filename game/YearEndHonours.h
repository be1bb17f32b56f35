// The year-end honours of the player's retired horses (runHonours, in BreedingStockTurnover.h,
// is the new year's step): the steps for one horse.
#pragma once

#include <cstdint>

namespace qv {

// Scans the horse into the free memorial slot and gives it its title: 1 when it qualified.
std::uint32_t recordHonours(std::uint32_t horse, std::uint32_t slot);
// Whether the new memorial horse in slot takes the first race day's honour from the memorial
// horse current (31 none).
bool takesNewYearHonour(std::uint32_t current, std::uint32_t slot);
void chooseNewYearHonour(std::uint32_t horse, std::uint32_t slot);
// The player gives up the new horse (1) or lets an older one leave the full hall (0).
std::uint32_t askReplaceMemorial(std::uint32_t newSlot);

}  // namespace qv
