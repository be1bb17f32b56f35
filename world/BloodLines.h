// Blood lines: up to 63 named lines grouped into families by their root line, with the
// tendencies foaling passes on and the pairs of lines that make a nick; and the earnings
// booked per line and region group, from which a line's share of a region is computed.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceKey.h"
#include "world/RecordTable.h"

namespace qv {

inline constexpr std::uint32_t kBloodLineCount = 63;
inline constexpr std::uint32_t kNoBloodLine = 63;  // also the spare record
inline constexpr std::uint32_t kBloodLineNameBytes = 16;

using BloodLineTable = RecordTable<BloodMem, kBloodLineCount, 28>;
// Three 32-bit rates per line: region groups 0 (Japan), 1 (USA) and 2 (Europe).
using BloodRuleRateTable = RecordTable<BloodRuleRateMem, kBloodLineCount, 12>;

// The record layout (also the layout of BLDATA.QVL): the name's KanaNameCode bytes come first.
namespace blood_line_fields {
inline constexpr std::uint32_t kNameOffset = 0;
using Factors = Field32<16>;
using Root = Field32<16, 0x0000003Fu>;
using FlagA = Field32<16, 0x00000040u>;
using SpeedStaminaBias = Field32<16, 0x00000180u>;
using FlagB = Field32<16, 0x00000200u>;
using SurfaceBias = Field32<16, 0x00000C00u>;
using GrowthBias = Field32<16, 0x00003000u>;
using TemperFlag = Field32<16, 0x00004000u>;
using FinishKickFlag = Field32<16, 0x00008000u>;
using TravelFlag = Field32<16, 0x00010000u>;
using EarlySpeedFlag = Field32<16, 0x00020000u>;
using NicksLow = Field32<20>;   // lines 0-31
using NicksHigh = Field32<24>;  // lines 32-62, bit k - 32
}  // namespace blood_line_fields

inline bool isValidBloodLine(std::uint32_t l) { return BloodLineTable::isValid(l); }
inline std::uint8_t* bloodLineRecord(std::uint32_t l) { return BloodLineTable::record(l); }
// The first name byte is not 0; an invalid index answers yes, so no walk ever takes it.
bool isBloodLineInUse(std::uint32_t l);
// The lowest line not in use; 63 when all are.
std::uint32_t firstFreeBloodLine();

// The stored KanaNameCode name, always terminated (a full 16-byte name has no terminator in
// the record), in the next of a ring of five buffers; an empty code for an invalid line.
const std::uint8_t* bloodLineCodedName(std::uint32_t l);
// The decoded name in the next of a ring of five 29-byte buffers (cut after 14 characters);
// "" for an unused or invalid line.
const char* bloodLineName(std::uint32_t l);
// Encodes at most 15 characters of the Shift-JIS text into the name field.
void setBloodLineName(std::uint32_t l, const char* text);

// Factor getters: 0 for an unused or invalid line. Flag A marks a line of strong heredity (遺伝力),
// whose blood weighs more in a foal; flag B a line whose horses find reserves in a close
// finish (底力).
std::uint32_t bloodLineRoot(std::uint32_t l);
std::uint32_t bloodLineFlagA(std::uint32_t l);
std::uint32_t bloodLineSpeedStaminaBias(std::uint32_t l);
std::uint32_t bloodLineFlagB(std::uint32_t l);
std::uint32_t bloodLineSurfaceBias(std::uint32_t l);
std::uint32_t bloodLineGrowthBias(std::uint32_t l);
std::uint32_t bloodLineTemperFlag(std::uint32_t l);
std::uint32_t bloodLineFinishKickFlag(std::uint32_t l);
std::uint32_t bloodLineTravelFlag(std::uint32_t l);
std::uint32_t bloodLineEarlySpeedFlag(std::uint32_t l);

void setBloodLineRoot(std::uint32_t l, std::uint32_t root);
void setBloodLineFlagA(std::uint32_t l, std::uint32_t flag);
void setBloodLineFlagB(std::uint32_t l, std::uint32_t flag);
void setBloodLineTemperFlag(std::uint32_t l, std::uint32_t flag);
void setBloodLineFinishKickFlag(std::uint32_t l, std::uint32_t flag);
void setBloodLineTravelFlag(std::uint32_t l, std::uint32_t flag);
void setBloodLineEarlySpeedFlag(std::uint32_t l, std::uint32_t flag);
// 0-2; other values change nothing.
void setBloodLineSpeedStaminaBias(std::uint32_t l, std::uint32_t bias);
void setBloodLineSurfaceBias(std::uint32_t l, std::uint32_t bias);
void setBloodLineGrowthBias(std::uint32_t l, std::uint32_t bias);

// Lines in use whose root equals the root of l (l itself included when in use).
std::uint32_t countLinesWithRoot(std::uint32_t l);
// Lines in use with which l has a nick.
std::uint32_t countNicks(std::uint32_t l);
bool hasBloodLineNick(std::uint32_t l, std::uint32_t k);
// Sets or clears both halves of the pair, so nicks stay symmetric.
void setBloodLineNick(std::uint32_t a, std::uint32_t b, std::uint32_t flag);
// The stallion's and the broodmare's lines have the same root.
bool sameBloodLine(std::uint32_t sire, std::uint32_t mare);

// Earnings per line and region group.
void clearBloodRuleRates();
std::uint32_t bloodRuleRate(std::uint32_t l, std::uint32_t group);
void setBloodRuleRate(std::uint32_t l, std::uint32_t group, std::uint32_t value);
std::uint32_t addBloodRuleRate(std::uint32_t l, std::uint32_t group, std::uint32_t value);
// Books one finisher (place 0 the winner): the prize a placed runner of the main or foreign
// tables wins goes to its line's rate in its region group. Returns the line's rate.
std::uint32_t addRaceToBloodRuleRate(std::uint32_t horse, RaceId race, std::uint32_t place);
// The line's share of region group 0-2 in percent, from its booked earnings, the stud fees
// of its stallions and the number of its racehorses.
std::uint32_t bloodLineShare(std::uint32_t l, std::uint32_t group);

// BLDATA.QVL into the line table at a new game: false when missing (the block stays), the
// fatal file message for a file of the wrong size.
bool loadBloodLineFile(const char* name = "BLDATA.QVL");

}  // namespace qv
