// The two index spaces of the calendar's races and what they index.
//
// RaceSlot 0-3407 (3408 none): the place of a race in the year, whatever its year field:
// month × 280 + week × 70 + half × 35 + area × 7 + (number mod 7) for areas 0-4 (half = the
// race day, or number ≥ 7 for areas 3 and 4); 3360 + month × 4 + week for area 5. The result
// history and the planned-entrant counters are indexed by it.
//
// WeeklyRaceSlot 0-70 (71 none): the place of a race within the current week, the same layout
// without the week: half × 35 + area × 7 + (number mod 7), 70 for area 5. This week's entries
// (RaceEntryMem: 16 horses and their jockeys per slot, record 71 the default) are indexed by it.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kWeeklySlotCount = 71;
inline constexpr std::uint32_t kNoWeeklySlot = 71;
inline constexpr std::uint32_t kRaceSlotCount = 3408;
inline constexpr std::uint32_t kNoRaceSlot = 3408;
inline constexpr std::uint32_t kEntrantPositions = 16;
inline constexpr std::uint32_t kRaceEntryRecordSize = 48;
inline constexpr std::uint32_t kMaxPlannedEntrants = 3840;

// A valid WeeklyRaceSlot (at most 70).
constexpr bool isRaceGroupIndex(std::uint32_t slot) { return slot <= 70; }
constexpr bool isRaceSlot(std::uint32_t slot) { return slot < kRaceSlotCount; }

// --- Conversions ----------------------------------------------------------------------------

// Area 5 and every impossible position give 70.
std::uint32_t weekSlotIndex(std::uint32_t area, std::uint32_t day, std::uint32_t number);
// The weekly slot of a key of the current month and week; 71 for any other key.
std::uint32_t raceSlotThisWeek(RaceKey key);
std::uint32_t weeklySlotArea(std::uint32_t slot);
std::uint32_t weeklySlotDay(std::uint32_t slot);
std::uint32_t weeklySlotNumber(std::uint32_t slot);
RaceKey weeklySlotRaceKey(std::uint32_t slot);
// 3408 for an invalid key.
std::uint32_t raceSlotOfKey(RaceKey key);

// --- This week's entries ------------------------------------------------------------------

// The default record 71 for a slot above 70.
std::uint8_t* weeklyEntryRecord(std::uint32_t slot);
void clearWeeklyEntries();
void clearWeeklyEntry(std::uint32_t slot);
std::uint32_t weeklyEntrantAt(std::uint32_t slot, std::uint32_t position);
void setWeeklyEntrantAt(std::uint32_t slot, std::uint32_t position, std::uint32_t horse);
std::uint32_t weeklyEntrantJockeyAt(std::uint32_t slot, std::uint32_t position);
void setWeeklyEntrantJockey(std::uint32_t slot, std::uint32_t position, std::uint32_t jockey);
// The first position holding the horse; 16 when absent.
std::uint32_t findWeeklyEntrant(std::uint32_t slot, std::uint32_t horse);
// Copies the entrants and the id that ends them (out arrays hold 16 entries); returns their
// number; 16 without writing for a slot above 70.
std::uint32_t copyWeeklyEntrants(std::uint32_t slot, std::uint16_t* outHorses,
                                 std::uint16_t* outJockeys);
// The last entrant takes the horse's position.
void removeWeeklyEntrant(std::uint32_t slot, std::uint32_t horse);
// The jockey booked this week for the horse's next race; 240 when none.
std::uint32_t entrantJockeyOfHorse(std::uint32_t horse);

// --- Planned-entrant counters --------------------------------------------------------------
// A key without a RaceSlot has no counter: it counts 0 and changes nothing.

void clearPlannedEntrantCounts();
std::uint32_t plannedEntrantCount(RaceKey key);
// The count of a key whose slot (raceSlotOfKey) is known; kNoRaceSlot counts 0.
std::uint32_t plannedEntrantCountInSlot(std::uint32_t slot);
void setPlannedEntrantCount(RaceKey key, std::uint32_t count);  // at most 3840
std::uint32_t addPlannedEntrant(RaceKey key);                    // new count, at most 3840
std::uint32_t removePlannedEntrant(RaceKey key);                 // new count, not below 0
// Rebuilds every counter from the next races of the horses not retired and not at stud.
void countPlannedRaces();

}  // namespace qv
