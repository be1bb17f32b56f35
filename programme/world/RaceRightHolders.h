// Who holds a race right: a main-table horse by the flag of its record, any other horse by its
// place in the right's list of RaceRightMem (programme/RaceRights.h). Rights of kinds 0-2 are
// earned in the trial races; kind 3 is given to the field selected for a fan-vote or
// invitation race.
#pragma once

#include <cstdint>

#include "programme/world/RaceRights.h"

namespace qv {

// Whether the horse holds the right of the kind (kColtsClassicsRight ...): a main-table horse
// by the kind's flag, any other horse by a place of the kind's list; never an invalid horse
// id, nor for another kind.
bool inRaceRightList(std::uint32_t kind, std::uint32_t horse);

// Stores the horse in the first free place of the kind's list: nothing when the list is full,
// the kind is not one or the id is not a horse's. The horse is not looked for first, so a horse
// given the same right twice takes two places.
void addToRaceRightList(std::uint32_t kind, std::uint32_t horse);

// A main-table horse's flag, then a place in the list of the kind (kColtsClassicsRight ...).
void addRaceRight(std::uint32_t kind, std::uint32_t horse);

// Whether the first place of the selected field's list (list 3) holds a horse: a field has been
// selected.
bool hasSelectedField();
// The first place 0-15 of the selected field's list that holds a horse; 16 when none does.
std::uint32_t firstSelectedFieldHolder();

}  // namespace qv
