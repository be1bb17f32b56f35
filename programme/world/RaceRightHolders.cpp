/*
 * Tests and grants race rights over two stores: the per-kind flag in a main-table horse's record
 * and the u16 places of the race right lists. Granting writes to both for a main-table horse,
 * while testing such a horse reads the flag alone. The selected-field queries look only at the
 * list.
 */
#include "programme/world/RaceRightHolders.h"

#include "engine/BitFields.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// The horse id in a place; none when the block is missing.
std::uint32_t holderAt(std::uint32_t place) {
    const std::uint8_t* bytes = place < kRaceRightPlaces ? raceRightList(place) : nullptr;
    return bytes != nullptr ? loadLittle<std::uint16_t>(bytes) : kNoHorse;
}

bool inList(std::uint32_t kind, std::uint32_t horse) {
    for (std::uint32_t place = kRaceRightListStart[kind]; place < kRaceRightListStart[kind + 1]; ++place) {
        if (holderAt(place) == horse) return true;
    }
    return false;
}

}  // namespace

bool inRaceRightList(std::uint32_t kind, std::uint32_t horse) {
    if (kind >= kRaceRightKinds || !isValidHorseId(horse)) return false;
    // A main-table horse's list place is not consulted, so one entered through addToRaceRightList
    // alone does not count here.
    if (isMainHorseId(horse)) return hasHorseRaceRight(horse, kind);
    return inList(kind, horse);
}

void addToRaceRightList(std::uint32_t kind, std::uint32_t horse) {
    if (kind >= kRaceRightKinds || !isValidHorseId(horse)) return;
    for (std::uint32_t place = kRaceRightListStart[kind]; place < kRaceRightListStart[kind + 1]; ++place) {
        std::uint8_t* bytes = raceRightList(place);
        if (bytes == nullptr) return;
        // Any invalid id marks a free place, not just kNoHorse.
        if (!isValidHorseId(loadLittle<std::uint16_t>(bytes))) {
            storeLittle<std::uint16_t>(bytes, static_cast<std::uint16_t>(horse));
            return;
        }
    }
}

void addRaceRight(std::uint32_t kind, std::uint32_t horse) {
    if (kind >= kRaceRightKinds) return;
    if (isMainHorseId(horse)) setHorseRaceRight(horse, kind, 1);
    addToRaceRightList(kind, horse);
}

bool hasSelectedField() { return isValidHorseId(holderAt(kRaceRightListStart[kSelectedFieldRight])); }

std::uint32_t firstSelectedFieldHolder() {
    // The result counts from the list's start: a horse first found in place 23 gives 2.
    for (std::uint32_t i = 0; i < kSelectedFieldPlaces; ++i) {
        if (isValidHorseId(holderAt(kRaceRightListStart[3] + i))) return i;
    }
    return kSelectedFieldPlaces;
}

}  // namespace qv
