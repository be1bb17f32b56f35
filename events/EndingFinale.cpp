// Stand-in until the ending finale lands (listed in docs/stand-ins.md): when the finale would
// play, the player is told that it cannot be seen yet and the secretary's word on the year
// follows; the back end's log notes the call.
#include <vector>

#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "ui/MessageBox.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/Sires.h"

namespace qv {

namespace {

bool playerLeadsTheOwnersInFame() {
    std::vector<std::uint16_t> owners(kOwnerCount + 1);
    const std::uint32_t n = findOwnersByFlags(0, owners.data());
    for (std::uint32_t i = 0; i < n; ++i) {
        if (ownerFame(owners[i]) > ownerFame(kPlayerOwnerId)) return false;
    }
    return true;
}

}  // namespace

std::uint32_t runEndingFinale(std::uint32_t breeder, std::uint32_t owner, std::uint32_t horseOfTheYear,
                              std::uint32_t sire) {
    if (isEventDone(kFlagEndingSeen) != 0 || !playerLeadsTheOwnersInFame()) return 0;
    const bool earned = breeder == kPlayerFarm || owner == kPlayerOwnerId ||
                        (isValidHorseId(horseOfTheYear) && isPlayersHorse(horseOfTheYear)) ||
                        (isValidSireId(sire) && sireFarm(sire) == kPlayerFarm);
    if (earned) showNotYetPlayable("runEndingFinale");
    return 0;
}

}  // namespace qv
