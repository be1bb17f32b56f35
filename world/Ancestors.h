// The ancestor table: one record per horse that appears in a pedigree, linked to the
// records of its sire and dam, so any depth of a stallion's or mare's ancestry can be read.
// Also the breadth-first pedigree table that mating and foaling build, and the inbreeding
// share of an ancestor that appears more than once in it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/RecordTable.h"

namespace qv {

inline constexpr std::uint32_t kAncestorCount = 25600;
inline constexpr std::uint16_t kUnknownAncestor = 25600;  // also the none value of a link

using AncestorTable = RecordTable<AncestorMem, kAncestorCount, 10>;

// The record layout (also the layout of ANCESTOR.QVL).
namespace ancestor_fields {
using NamePart0 = Field16<0>;  // 0xFFFF in a free slot
using NamePart1 = Field16<2>;
using SireLink = Field16<4>;
using DamLink = Field16<6>;
using BloodLine = Field16<8, 0x003F>;
using Flag = Field16<8, 0x0040>;
using Number = Field16<8, 0xFF80>;
}  // namespace ancestor_fields

namespace ancestor_columns {
using NamePart0 = Column<AncestorTable, ancestor_fields::NamePart0, 0xFFFF>;
using NamePart1 = Column<AncestorTable, ancestor_fields::NamePart1, 0xFFFF>;
using SireLink = Column<AncestorTable, ancestor_fields::SireLink, kUnknownAncestor, 0, kUnknownAncestor>;
using DamLink = Column<AncestorTable, ancestor_fields::DamLink, kUnknownAncestor, 0, kUnknownAncestor>;
using BloodLine = Column<AncestorTable, ancestor_fields::BloodLine, 63, 0, 62>;
using Flag = Column<AncestorTable, ancestor_fields::Flag>;
using Number = Column<AncestorTable, ancestor_fields::Number, 0, 0, 511>;
}  // namespace ancestor_columns

inline bool isValidAncestor(std::uint32_t i) { return AncestorTable::isValid(i); }
// A valid index or the unknown value.
inline bool isAncestorLink(std::uint32_t i) { return idBits(i) <= kUnknownAncestor; }
inline std::uint8_t* ancestorRecord(std::uint32_t i) { return AncestorTable::record(i); }

std::uint32_t ancestorNameId(std::uint32_t i, std::uint32_t part);
void setAncestorNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId);
inline bool isUnnamedAncestor(std::uint32_t i) { return ancestorNameId(i, 0) == 0xFFFF; }
// The decoded name, in the next of a ring of five 29-byte buffers; "" for an invalid index.
const char* ancestorName(std::uint32_t i);

inline std::uint32_t ancestorSireLink(std::uint32_t i) { return ancestor_columns::SireLink::get(i); }
inline std::uint32_t ancestorDamLink(std::uint32_t i) { return ancestor_columns::DamLink::get(i); }
inline void setAncestorSireLink(std::uint32_t i, std::uint32_t link) { ancestor_columns::SireLink::set(i, link); }
inline void setAncestorDamLink(std::uint32_t i, std::uint32_t link) { ancestor_columns::DamLink::set(i, link); }

inline std::uint32_t ancestorBloodLine(std::uint32_t i) { return ancestor_columns::BloodLine::get(i); }
inline void setAncestorBloodLine(std::uint32_t i, std::uint32_t line) { ancestor_columns::BloodLine::set(i, line); }
const char* ancestorBloodLineName(std::uint32_t i);

inline void setAncestorFlag(std::uint32_t i, std::uint32_t flag) { ancestor_columns::Flag::setFlag(i, flag); }

inline std::uint32_t ancestorNumber(std::uint32_t i) { return ancestor_columns::Number::get(i); }
// Numbers 1-511 are also marked used in the game state; 0 clears the field only.
void setAncestorNumber(std::uint32_t i, std::uint32_t number);

// Names 0xFFFF (a free slot), links unknown, line 0, flag 0, number 0.
void initAncestor(std::uint32_t i);

// Pedigrees: entries 0 and 1 are the sire and dam; the sire of entry i is entry 2i + 2, its
// dam 2i + 3. n generations take 2^(n+1) - 2 entries; mating and foaling use four (30).
inline constexpr std::uint32_t kPedigreeGenerations = 4;
inline constexpr std::uint32_t kPedigreeEntries = 30;
inline constexpr std::uint32_t kMaxPedigreeGenerations = 8;
using PedigreeTable = std::array<std::uint16_t, kPedigreeEntries>;

constexpr std::uint32_t pedigreeEntryCount(std::uint32_t generations) {
    return (2u << generations) - 2u;
}

// Fills n generations (1 to 8; other values are taken as the nearest) into table, which must
// hold pedigreeEntryCount(n) entries, and returns that count. Only the table's own depth is
// ever walked, so links that loop through damaged records end there.
std::uint32_t buildPedigreeTable(std::uint32_t sire, std::uint32_t dam, std::uint16_t* table,
                                 std::uint32_t generations);
inline std::uint32_t buildPedigreeTable(std::uint32_t sire, std::uint32_t dam, PedigreeTable& table) {
    return buildPedigreeTable(sire, dam, table.data(), kPedigreeGenerations);
}

// The ancestor's share of the foal's blood in hundredths of a percent (5000 in generation 1
// down to 625 in generation 4), summed over the positions of the given parity (0 males, 1
// females) of a four-generation table; 0 unless the ancestor appears at least twice.
std::uint32_t inbreedingPercent(const std::uint16_t* table, std::uint32_t ancestor,
                                std::uint32_t parity);
inline std::uint32_t inbreedingPercent(const PedigreeTable& table, std::uint32_t ancestor,
                                       std::uint32_t parity) {
    return inbreedingPercent(table.data(), ancestor, parity);
}

// ANCESTOR.QVL into the table at a new game: false when missing (the block stays), the fatal file
// message for a file of the wrong size.
bool loadAncestorFile(const char* name = "ANCESTOR.QVL");

}  // namespace qv
