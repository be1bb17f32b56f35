/*
 * Keeps planned-entrant counts and this week's entrants in step when a next race changes, passing
 * over any key that is not a career race.
 */
#include "world/HorseNextRace.h"

#include "game/world/GameState.h"
#include "programme/world/WeeklyRaceSlots.h"

namespace qv {

void leaveNextRace(RaceKey old, std::uint32_t horse) {
    if (!isCareerRaceKey(old)) return;
    removePlannedEntrant(old);
    if (isRaceKeyThisWeek(old)) removeWeeklyEntrant(raceSlotThisWeek(old), horse);
}

RaceKey visitorNextRaceToStore(RaceKey key, std::uint32_t age) {
    if (!isCareerRaceKey(key)) return kNoRaceKey;
    return weeksFromDate(currentMonth(), currentWeek(), age, key) >= 1 ? key : kNoRaceKey;
}

}  // namespace qv
