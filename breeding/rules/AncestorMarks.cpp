/*
 * Keeps one mark bit for each pedigree record in a shared work area and frees the records left
 * without a mark. Marking adds bits and takes none away, so the area has to be cleared before the
 * keepers mark their trees, and the sweep has to run after the last of them.
 */
#include "breeding/rules/AncestorMarks.h"

#include "engine/Application.h"
#include "game/world/NewYearWorkAreas.h"
#include "world/Ancestors.h"

namespace qv {

namespace {

constexpr NewYearArea kMarks = new_year_areas::kAncestorMarks;

}  // namespace

void clearAncestorMarks() { fillNewYearArea(kMarks, 0); }

void markAncestor(std::uint32_t ancestor) {
    if (!isValidAncestor(ancestor)) return;
    const std::uint32_t byte = newYearAreaByte(kMarks, ancestor / 8);
    // Bits are packed eight to a byte: ancestor 19 lands in byte 2 under mask 8.
    setNewYearAreaByte(kMarks, ancestor / 8, byte | (1u << (ancestor % 8)));
}

bool isAncestorMarked(std::uint32_t ancestor) {
    return isValidAncestor(ancestor) && (newYearAreaByte(kMarks, ancestor / 8) & (1u << (ancestor % 8))) != 0;
}

void markAncestorTree(std::uint32_t ancestor) {
    if (!isValidAncestor(ancestor)) return;
    markAncestor(ancestor);
    std::uint16_t parents[14];
    buildPedigreeTable(ancestorSireLink(ancestor), ancestorDamLink(ancestor), parents, 3);
    for (std::uint16_t a : parents) markAncestor(a);
}

void sweepAncestors() {
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (a % 256 == 255) pumpOneMessageWhileWorking();
        if (!isAncestorMarked(a)) {
            initAncestor(a);
            continue;
        }
        if (isUnnamedAncestor(a)) continue;
        flagUserNameInUse(ancestorNameId(a, 0));
        flagUserNameInUse(ancestorNameId(a, 1));
        // A kept record forgets a parent that nobody keeps any more.
        const std::uint32_t sire = ancestorSireLink(a);
        // The test reads the marks, so it holds whether the sweep has already reset the parent or
        // has yet to reach it.
        if (isValidAncestor(sire) && !isAncestorMarked(sire)) setAncestorSireLink(a, kUnknownAncestor);
        const std::uint32_t dam = ancestorDamLink(a);
        if (isValidAncestor(dam) && !isAncestorMarked(dam)) setAncestorDamLink(a, kUnknownAncestor);
    }
}

}  // namespace qv
