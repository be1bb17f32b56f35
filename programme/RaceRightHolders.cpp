/*
 * Tells whether a horse holds one of four race rights and records new holders. Main-table horses
 * are judged by a flag in their own record, other horses by a search of the right's stretch of
 * RaceRightMem. Storing a main-table horse's id in a list alone therefore does not make it count
 * as a holder.
 */
#include "programme/RaceRightHolders.h"

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// List kind covers the places from entry kind up to, but not including, entry kind + 1: kind 2 is
// places 18 to 20, bytes 36 to 41 of the block.
constexpr std::uint32_t kListStart[5] = {0, 9, 18, 21, 37};

// The horse id in a place; none when the block is missing.
std::uint32_t holderAt(std::uint32_t place) {
    if (place >= kRaceRightPlaces || !RaceRightMem.isAllocated() || RaceRightMem.size() < 2 * kRaceRightPlaces) {
        return kNoHorse;
    }
    return loadLittle<std::uint16_t>(RaceRightMem.data() + 2 * place);
}

bool inList(std::uint32_t kind, std::uint32_t horse) {
    for (std::uint32_t place = kListStart[kind]; place < kListStart[kind + 1]; ++place) {
        if (holderAt(place) == horse) return true;
    }
    return false;
}

}  // namespace

std::uint32_t inRaceRightList(std::uint32_t kind, std::uint32_t horse) {
    if (kind > 3 || !isValidHorseId(horse)) return 0;
    if (isMainHorseId(horse)) return hasHorseRaceRight(horse, kind) != 0 ? 1 : 0;
    return inList(kind, horse) ? 1 : 0;
}

std::uint32_t inRaceRightList0(std::uint32_t horse) { return inRaceRightList(0, horse); }
std::uint32_t inRaceRightList1(std::uint32_t horse) { return inRaceRightList(1, horse); }
std::uint32_t inRaceRightList2(std::uint32_t horse) { return inRaceRightList(2, horse); }
std::uint32_t inRaceRightList3(std::uint32_t horse) { return inRaceRightList(3, horse); }

void addToRaceRightList(std::uint32_t kind, std::uint32_t horse) {
    if (kind > 3 || !isValidHorseId(horse)) return;
    // Needed although holderAt tests the same: its kNoHorse for a missing block would pass for a
    // free place, and the store would then write outside the block.
    if (!RaceRightMem.isAllocated() || RaceRightMem.size() < 2 * kRaceRightPlaces) return;
    for (std::uint32_t place = kListStart[kind]; place < kListStart[kind + 1]; ++place) {
        if (!isValidHorseId(holderAt(place))) {
            storeLittle<std::uint16_t>(RaceRightMem.data() + 2 * place, static_cast<std::uint16_t>(horse));
            return;
        }
    }
}

void addRaceRight3(std::uint32_t horse) {
    if (isMainHorseId(horse)) setHorseRaceRight(horse, 3, 1);
    addToRaceRightList(3, horse);
}

std::uint32_t freeRaceRight3Places() {
    for (std::uint32_t i = 0; i < kRaceRight3Places; ++i) {
        if (isValidHorseId(holderAt(kListStart[3] + i))) return i;
    }
    return kRaceRight3Places;
}

}  // namespace qv
