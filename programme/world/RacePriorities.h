// Race priorities (RacePriority, the image of RCPRIO.QVL) and the race plan lists
// (RacePlanMem).
//
// The name list ranks race names by prestige (position 0 the most prestigious, 744 positions);
// the race list holds the graded races at positions 0-621 in three grade bands (ＧⅠ 0-144,
// ＧⅡ 145-352, ＧⅢ 353-621), and its positions name the same races as the name list's. The
// plan lists gather the keys of the calendar's graded races in twelve lists by grade and area
// group, in calendar order, for the race planners.
#pragma once

#include <array>
#include <cstdint>

#include "programme/world/RaceKey.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kNoPriorityRank = 744;
inline constexpr std::uint32_t kPriorityRaceCount = 622;  // also the race list's none value
inline constexpr std::uint32_t kPriorityRaceListOffset = 1488;
inline constexpr std::uint32_t kPlanListCount = 12;
// First position of each plan list, and the end of the last.
inline constexpr std::array<std::uint16_t, kPlanListCount + 1> kPlanListStarts = {
    0, 20, 93, 140, 145, 178, 298, 344, 353, 417, 523, 602, 622};

TableLoad loadRacePriorityTable();
TableLoad loadRacePriorityTableFrom(DataFile& file);

// Position 0 for a position of 744 or more.
const std::uint8_t* priorityNameEntry(std::uint32_t position);
std::uint32_t priorityNameIdAt(std::uint32_t position);
// The first position holding the name id; 744 when the id is not valid or absent.
std::uint32_t racePriorityRank(std::uint32_t raceNameId);
std::uint32_t racePriorityRankOf(RaceId raceId);
// The long name at a position; "なし" for a position of 744 or more.
const char* racePriorityName(std::uint32_t position);
// Race-list positions 0-621; a position of 744 or more reads position 0; 622-743 have no race
// (none).
const std::uint8_t* priorityRaceEntry(std::uint32_t position);
RaceId racePriorityEntry(std::uint32_t position);
// The race-list position of a graded race within its grade's band; 622 when absent.
std::uint32_t findPriorityRank(RaceId raceId);

// The finder filter of the plan-list build: 1 for a key whose race is ＧⅢ or better.
std::uint32_t gradedRaceFilter(RaceKey key);
// Builds the twelve plan lists from the calendar. A list takes no more keys than it has
// places (keys beyond are dropped and counted); places no key reaches hold 0xFFFF. Returns the
// number of keys dropped.
std::uint32_t buildRacePlanLists();
// How many keys the last build put into a list (0-11).
std::uint32_t racePlanListFill(std::uint32_t list);
// The key at a position 0-621 of the plan lists; 0xFFFF beyond.
RaceKey racePlanKeyAt(std::uint32_t position);

}  // namespace qv
