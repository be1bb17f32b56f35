// Who holds a race right: a main-table horse by the flag of its record, any other horse by its
// place in the right's list of RaceRightMem (programme/RaceRights.h). Rights of kinds 0-2 are
// earned in the trial races; kind 3 is given to the field selected for a fan-vote or
// invitation race.
#pragma once

#include <cstdint>

#include "programme/world/RaceRights.h"

namespace qv {

// A main-table horse: the kind's flag; an invalid horse id: 0; any other horse: whether a
// place of the list holds it.
std::uint32_t inRaceRightList0(std::uint32_t horse);
std::uint32_t inRaceRightList1(std::uint32_t horse);
std::uint32_t inRaceRightList2(std::uint32_t horse);
std::uint32_t inRaceRightList3(std::uint32_t horse);
// Kind 0-3; 0 for another kind.
std::uint32_t inRaceRightList(std::uint32_t kind, std::uint32_t horse);

// Stores the horse in the first free place of the list: nothing when the list is full or the
// id is not a horse's. The horse is not looked for first, so a horse given the same right
// twice takes two places.
void addToRaceRightList0(std::uint32_t horse);
void addToRaceRightList1(std::uint32_t horse);
void addToRaceRightList2(std::uint32_t horse);
void addToRaceRightList3(std::uint32_t horse);
void addToRaceRightList(std::uint32_t kind, std::uint32_t horse);

// A main-table horse's flag, then a place in the list of the kind (kColtsClassicsRight ...).
void addRaceRight(std::uint32_t kind, std::uint32_t horse);

// Whether the first place of list 3 holds a horse: a field has been selected.
std::uint32_t hasRaceRightList3();
// The first place 0-15 of list 3 that holds a horse; 16 when none does.
std::uint32_t raceRightList3FirstHolder();

}  // namespace qv
