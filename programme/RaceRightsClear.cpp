// Clearing the race rights at a new game: the lists of every holder and the flags the main
// table's horses carry beside them.
#include <cstdint>

#include "engine/GlobalBlocks.h"
#include "programme/RaceRights.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

constexpr std::uint32_t kRightPlaces = 37;
// The places of list 0-3, each list filled from its first place.
constexpr std::uint32_t kListStart[5] = {0, 9, 18, 21, 37};

template <std::uint32_t Kind>
std::uint32_t clearRightFlag(std::uint32_t horse) {
    setHorseRaceRight(horse, Kind, 0);
    return 0;
}

template <std::uint32_t Kind>
void clearRaceRightList() {
    if (RaceRightMem.isAllocated() && RaceRightMem.size() >= 2 * kRightPlaces) {
        for (std::uint32_t place = kListStart[Kind]; place < kListStart[Kind + 1]; ++place) {
            Field16<0>::set(RaceRightMem.data() + 2 * place, static_cast<std::uint16_t>(kNoHorse));
        }
    }
    findHorses(kHomeRegionHorses, clearRightFlag<Kind>, nullptr);
}

}  // namespace

void clearAllRaceRights() {
    static constexpr void (*kClears[4])() = {clearRaceRightList<0>, clearRaceRightList<1>, clearRaceRightList<2>,
                                             clearRaceRightList<3>};
    for (void (*clear)() : kClears) clear();
}

}  // namespace qv
