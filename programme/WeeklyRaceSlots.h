// This week's race slots and the planned-entrant counters of the calendar's races.
#pragma once

#include <cstdint>

#include "programme/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kNoWeeklySlot = 71;
inline constexpr std::uint32_t kMaxPlannedEntrants = 3840;

// The weekly slot 0-70 of a key of the current month and week; 71 for any other key.
std::uint32_t raceSlotThisWeek(RaceKey key);
// Takes the horse out of the slot's entrants.
void removeWeeklyEntrant(std::uint32_t slot, std::uint32_t horse);

// Horses whose next race is the key's race (the year field is not looked at).
std::uint32_t plannedEntrantCount(RaceKey key);
void setPlannedEntrantCount(RaceKey key, std::uint32_t count);  // at most 3840
std::uint32_t addPlannedEntrant(RaceKey key);                    // new count, capped at 3840
void removePlannedEntrant(RaceKey key);                          // not below 0

}  // namespace qv
