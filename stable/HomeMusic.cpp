/*
 * Tests each horse findStableHorses offers for a G1 race in the current week and reports whether
 * the count is above zero.
 */
#include "stable/Services.h"

#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

std::uint32_t runsG1ThisWeek(std::uint32_t horse) {
    const RaceKey key = horseNextRace(horse);
    // The key's validity is tested first, so that raceOfKey is not asked about a missing race.
    return isValidRaceKey(key) && key.month() == currentMonth() && key.week() == currentWeek() &&
                   isG1Race(raceOfKey(key))
               ? 1u
               : 0u;
}

}  // namespace

std::uint32_t ownHorseRunsG1ThisWeek() { return findStableHorses(0, runsG1ThisWeek, nullptr) > 0 ? 1u : 0u; }

}  // namespace qv
