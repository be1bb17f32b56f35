// Clearing the race rights: the places of a list and the flags the main table's horses carry
// beside them.
#include <cstdint>

#include "engine/BitFields.h"
#include "programme/world/RaceRights.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// The finder's visit: clears the flag and accepts no horse.
template <std::uint32_t Kind>
std::uint32_t clearRightFlag(std::uint32_t horse) {
    setHorseRaceRight(horse, Kind, 0);
    return 0;
}

template <std::uint32_t Kind>
void clearRaceRightList() {
    for (std::uint32_t place = kRaceRightListStart[Kind]; place < kRaceRightListStart[Kind + 1]; ++place) {
        std::uint8_t* bytes = raceRightList(place);
        if (bytes != nullptr) storeLittle<std::uint16_t>(bytes, static_cast<std::uint16_t>(kNoHorse));
    }
    findHorses(kHomeRegionHorses, clearRightFlag<Kind>, nullptr);
}

}  // namespace

void clearColtsClassicsRights() { clearRaceRightList<kColtsClassicsRight>(); }
void clearFilliesClassicsRights() { clearRaceRightList<kFilliesClassicsRight>(); }
void clearClassicMileRights() { clearRaceRightList<kClassicMileRight>(); }
void clearSelectedField() { clearRaceRightList<kSelectedFieldRight>(); }

void clearAllRaceRights() {
    static constexpr void (*kClears[kRaceRightKinds])() = {clearColtsClassicsRights, clearFilliesClassicsRights,
                                                           clearClassicMileRights, clearSelectedField};
    for (void (*clear)() : kClears) clear();
}

}  // namespace qv
