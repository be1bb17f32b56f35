// Race rights: the places of RaceRightMem that hold the horses entitled to the races that need
// a right, and the race each kind of right leads to in the current part of the year.
//
// RaceRightMem holds 37 u16 horse ids: list 0 in places 0-8, list 1 in 9-17, list 2 in 18-20
// and list 3 in 21-36. A list fills from its first place; a place without a valid horse id is
// free (kNoHorse when cleared). Main-table horses carry a flag per kind in their record as well
// (world/HorseRecords.h); RaceRightHolders.h gives and tests the rights.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kRaceRightPlaces = 37;
inline constexpr std::uint32_t kRaceRightKinds = 4;
// The kinds: a trial's places give the rights to the colts' classics, the fillies' classics
// and the classic mile; the field selected for a fan-vote or invitation race holds the last.
inline constexpr std::uint32_t kColtsClassicsRight = 0;
inline constexpr std::uint32_t kFilliesClassicsRight = 1;
inline constexpr std::uint32_t kClassicMileRight = 2;
inline constexpr std::uint32_t kSelectedFieldRight = 3;
inline constexpr std::uint32_t kSelectedFieldPlaces = 16;
// The first place of list 0-3, and the end of list 3.
inline constexpr std::uint32_t kRaceRightListStart[kRaceRightKinds + 1] = {0, 9, 18, 21, 37};

// The bytes of place start (0-36) of RaceRightMem; place 0 for start 37 or more; null while
// the block is missing.
std::uint8_t* raceRightList(std::uint32_t start);

// The race id the right of that kind (0-3) leads to in the period that holds the current
// week; none outside its periods or for another kind.
RaceId currentRightRace(std::uint32_t kind);

// Empty the list's places and clear the kind's flag of the main table's horses that are
// neither retired nor at stud.
void clearColtsClassicsRights();
void clearFilliesClassicsRights();
void clearClassicMileRights();
void clearSelectedField();
// Lists and flags 0, 1, 2 and 3 in that order; a new game runs it.
void clearAllRaceRights();

}  // namespace qv
