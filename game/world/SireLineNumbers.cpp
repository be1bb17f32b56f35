// The blood-line numbering of a new world: every stallion and ancestor gets the 9-bit number
// of the sire branch it belongs to.
#include <array>
#include <cstdint>

#include "engine/MergeSorter.h"
#include "game/world/GameState.h"
#include "world/Ancestors.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

namespace {

// The number of the line an ancestor continues, taken from the active stallions: each of the
// three paternal generations that is one of them and carries a number gives it, the most
// distant such generation winning.
std::uint32_t activeLineNumber(std::uint32_t sireAncestorIndex, const std::uint16_t* active,
                               std::uint32_t activeCount) {
    std::uint32_t number = 0;
    std::uint32_t generation = sireAncestorIndex;
    for (int g = 0; g < 3; ++g) {
        for (std::uint32_t k = 0; k < activeCount; ++k) {
            if (active[k] == generation && isValidAncestorNumber(ancestorNumber(generation))) {
                number = ancestorNumber(generation);
                break;
            }
        }
        generation = ancestorSireLink(generation);
    }
    return number;
}

// An ancestor's number from its sire, else its grandsire, else its great-grandsire; 0 when
// none of those that are recorded has one.
std::uint32_t inheritedNumber(std::uint32_t ancestor) {
    std::uint32_t link = ancestorSireLink(ancestor);
    for (int g = 0; g < 3 && isValidAncestor(link); ++g) {
        const std::uint32_t number = ancestorNumber(link);
        if (isValidAncestorNumber(number)) return number;
        link = ancestorSireLink(link);
    }
    return 0;
}

}  // namespace

void numberSireLines() {
    std::array<std::uint32_t, kSireCount + 1> ages{};
    std::array<std::uint16_t, kSireCount + 1> stallions{};
    std::array<std::uint16_t, kSireCount + 1> active{};
    std::uint32_t stallionCount = 0;
    std::uint32_t activeCount = 0;

    for (std::uint32_t id = 0; id < kSireCount; ++id) {
        if (isSireSlotEmpty(id)) continue;
        ages[stallionCount] = sireAge(id);
        stallions[stallionCount++] = static_cast<std::uint16_t>(id);
        if (!isSireRetired(id)) active[activeCount++] = static_cast<std::uint16_t>(sireAncestor(id));
    }
    stallions[stallionCount] = static_cast<std::uint16_t>(kNoSire);
    active[activeCount] = kUnknownAncestor;

    // Oldest first; stallions of equal age keep their slot order.
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(
        0, stallionCount, compareUnsigned, ages.data(), stallions.data(), nullptr);

    for (std::uint32_t k = 0; k < stallionCount; ++k) {
        const std::uint32_t id = stallions[k];
        const std::uint32_t number = activeLineNumber(sireSireAncestor(id), active.data(), activeCount);
        if (number != 0) {
            setSireNumber(id, number);
        } else if (!isSireRetired(id)) {
            setSireNumber(id, firstFreeAncestorNumber());
        }
    }

    for (std::uint32_t ancestor = 0; ancestor < kAncestorCount; ++ancestor) {
        if (isUnnamedAncestor(ancestor)) continue;
        const std::uint32_t number = inheritedNumber(ancestor);
        if (number != 0) setAncestorNumber(ancestor, number);
    }
}

}  // namespace qv
