// What a farm manager tells the visiting player after his greeting: the farm's G1 winner of
// last week, its standing among the farms (or its leading stallion's among the stallions) of
// Japan, a G1 winner of this year or one it keeps, each told in that order of preference.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"
#include "world/IdTests.h"

namespace qv {

// The message (0: nothing more to say) and what its slots hold: the horse and its race, the
// stallion (horse0's sire, or the leading sire) and the number (a rank + 1).
struct FarmTalk {
    MessageNumber message = kNoMessage;
    std::uint32_t horse = kNoHorse;
    RaceId race = kNoRace;
    std::uint32_t sire = 360;
    std::uint32_t number = 0;
};

FarmTalk breedingFarmTalk(std::uint32_t farm);
FarmTalk stallionFarmTalk(std::uint32_t farm);
// Farm kinds 0 and 1 breed, 2 and 3 stand stallions.
inline bool isStallionFarmKind(std::uint32_t kind) { return kind == 2 || kind == 3; }

// The farm's stallion in Japan with the highest progeny earnings, 360 when it has none.
std::uint32_t leadingSireAt(std::uint32_t farm);

}  // namespace qv
