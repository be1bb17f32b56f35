// The steps every horse table shares when a horse's next race changes.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// The horse leaves the career race it was to run: the race's planned-entrant count drops and,
// when the race is this week, the horse leaves its entrants.
void leaveNextRace(RaceKey old, std::uint32_t horse);

// What a foreign, Oceania or local-track horse stores for a new next race: a career race only
// when it lies in a later week (by the horse's age), anything else becomes none.
RaceKey visitorNextRaceToStore(RaceKey key, std::uint32_t age);

}  // namespace qv
