/*
 * Reads and edits ancestor records and works out pedigrees from them. Sire and dam links are
 * followed from record to record to fill a flat table, generation by generation, and the
 * inbreeding sum then scans that table without touching the records. An unknown link is stored as
 * an index just past the last record, so the validity test also ends a line of descent.
 */
#include "world/Ancestors.h"

#include "game/world/GameState.h"
#include "world/BloodLines.h"
#include "world/HorseNames.h"

namespace qv {

std::uint32_t ancestorNameId(std::uint32_t i, std::uint32_t part) {
    switch (part) {
        case 0: return ancestor_columns::NamePart0::get(i);
        case 1: return ancestor_columns::NamePart1::get(i);
        default: return 0xFFFF;
    }
}

void setAncestorNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
    if (!isNameIdOrNone(nameId)) return;
    switch (part) {
        case 0: ancestor_columns::NamePart0::set(i, nameId); break;
        case 1: ancestor_columns::NamePart1::set(i, nameId); break;
        default: break;
    }
}

const char* ancestorName(std::uint32_t i) {
    // The text lasts until the ring comes round again, five calls later. An invalid index uses up
    // a buffer too, because the ring advances before the check.
    static TextRing<5, 29> ring;
    char* text = ring.next();
    if (!isValidAncestor(i)) return emptyText();
    return decodeNameToText(ancestorNameId(i, 0), ancestorNameId(i, 1), text, ring.capacity);
}

const char* ancestorBloodLineName(std::uint32_t i) { return bloodLineName(ancestorBloodLine(i)); }

void setAncestorNumber(std::uint32_t i, std::uint32_t number) {
    // The range check comes first so that a refused number is not marked as used in the game
    // state.
    if (!isValidAncestor(i) || number >= 512) return;
    if (number != 0) setAncestorNumberUsed(number, 1);
    ancestor_columns::Number::set(i, number);
}

void initAncestor(std::uint32_t i) {
    setAncestorNameId(i, 0, 0xFFFF);
    setAncestorNameId(i, 1, 0xFFFF);
    setAncestorSireLink(i, kUnknownAncestor);
    setAncestorDamLink(i, kUnknownAncestor);
    setAncestorBloodLine(i, 0);
    setAncestorFlag(i, 0);
    setAncestorNumber(i, 0);
}

std::uint32_t buildPedigreeTable(std::uint32_t sire, std::uint32_t dam, std::uint16_t* table,
                                 std::uint32_t generations) {
    if (generations < 1) generations = 1;
    if (generations > kMaxPedigreeGenerations) generations = kMaxPedigreeGenerations;
    const std::uint32_t entries = pedigreeEntryCount(generations);
    // Without a table the call only reports how many entries the caller must provide.
    if (table == nullptr) return entries;
    table[0] = static_cast<std::uint16_t>(sire);
    table[1] = static_cast<std::uint16_t>(dam);
    // Every entry is written from its child, which lies nearer the front: the walk reaches
    // exactly the table's depth whatever the links say.
    const std::uint32_t parents = (1u << generations) - 2u;
    // For four generations parents is 14: the last child, entry 13, writes entries 28 and 29, the
    // end of the 30. An unknown child passes unknown on to both parents.
    for (std::uint32_t i = 0; i < parents; ++i) {
        const std::uint32_t child = table[i];
        const bool known = isValidAncestor(child);
        table[2 * i + 2] = static_cast<std::uint16_t>(known ? ancestorSireLink(child) : kUnknownAncestor);
        table[2 * i + 3] = static_cast<std::uint16_t>(known ? ancestorDamLink(child) : kUnknownAncestor);
    }
    return entries;
}

// The table must hold 30 entries. kUnknownAncestor gets no special treatment and would match each
// unknown entry, so pass a real index.
std::uint32_t inbreedingPercent(const std::uint16_t* table, std::uint32_t ancestor,
                                std::uint32_t parity) {
    if (table == nullptr) return 0;
    const std::uint16_t wanted = static_cast<std::uint16_t>(ancestor);
    std::uint32_t share = 0;
    std::uint32_t appearances = 0;
    for (std::uint32_t position = parity & 1u; position < kPedigreeEntries; position += 2) {
        if (table[position] != wanted) continue;
        // Generation g holds entries 2^g - 2 .. 2^(g+1) - 3.
        std::uint32_t generation = 1;
        while (position + 2 >= (2u << generation)) ++generation;
        // An ancestor at entries 6 and 22 is in generations 3 and 4: 1250 + 625 = 1875.
        share += 10000u >> generation;
        ++appearances;
    }
    return appearances >= 2 ? share : 0;
}

bool loadAncestorFile(const char* name) { return loadMasterFile<AncestorTable>(name); }

}  // namespace qv
