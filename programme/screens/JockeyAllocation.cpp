// Stand-in until the weekly jockey allocation lands (listed in docs/stand-ins.md): the week's
// entries are emptied and none are made; the secretary still greets the week, told how many
// of the player's horses have their next race this week.
#include "programme/screens/Services.h"

#include "game/Services.h"
#include "game/world/GameState.h"
#include "programme/RaceKey.h"
#include "programme/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv {

void allocateJockeyRides() {
    clearWeeklyEntries();
    std::uint32_t runners = 0;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isValidHorseId(horse) || isHorseRetired(horse) != 0) continue;
        if (isRaceKeyThisWeek(static_cast<RaceKey>(horseNextRace(horse)))) ++runners;
    }
    showSeasonGreeting(runners);
}

}  // namespace qv
