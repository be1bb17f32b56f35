// The stud: up to 360 stallions. A stallion's innate values stay in his base horse record
// and his name and pedigree in his ancestor record; the stallion record keeps his farm,
// stud fee, build, origin, racing record, his offspring's earnings this year and his most
// notable offspring.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/BreedingStock.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using SireTable = RecordTable<SireMem, kSireCount, 28>;

// The record layout (also the layout of SIRE.QVL).
namespace sire_fields {
using BaseHorse = Field16<0>;
using ProgenyEarnings = Field32<2>;
using MainWin0 = Field16<6>;
using MainWin1 = Field16<8>;
using MainWin2 = Field16<10>;
using MainWin3 = Field16<12>;
using OffspringName0 = Field16<14>;
using OffspringName1 = Field16<16>;
using OffspringRace = Field16<18>;
using Ancestor = Field16<20>;
using Farm = Field32<22, 0x0000007Fu>;
using FeeUnits = Field32<22, 0x00003F80u>;
using Build = Field32<22, 0x0000C000u>;
using BodySize = Field32<22, 0x00030000u>;
using OriginCountry = Field32<22, 0x001C0000u>;
using BookFull = Field32<22, 0x00200000u>;
using RetiredYears = Field32<22, 0x01C00000u>;
using Starts = Field8<26>;
using Wins = Field8<27>;
}  // namespace sire_fields

namespace sire_columns {
namespace f = sire_fields;
using BaseHorse = Column<SireTable, f::BaseHorse, kNoBaseHorse, 0, kNoBaseHorse>;
using ProgenyEarnings = Column<SireTable, f::ProgenyEarnings, 0>;
using MainWin0 = Column<SireTable, f::MainWin0, 1462>;
using MainWin1 = Column<SireTable, f::MainWin1, 1462>;
using MainWin2 = Column<SireTable, f::MainWin2, 1462>;
using MainWin3 = Column<SireTable, f::MainWin3, 1462>;
using OffspringName0 = Column<SireTable, f::OffspringName0, 0>;
using OffspringName1 = Column<SireTable, f::OffspringName1, 0>;
using OffspringRace = Column<SireTable, f::OffspringRace, 1462>;
using Ancestor = Column<SireTable, f::Ancestor, 25600>;
using Farm = Column<SireTable, f::Farm, kNoBreeder, 0, kNoBreeder>;
// The revaluation never takes a stallion at stud below one unit.
using FeeUnits = Column<SireTable, f::FeeUnits, 1, 0, 127, 1>;
using Build = Column<SireTable, f::Build, 2, 0, 2>;
using BodySize = Column<SireTable, f::BodySize, 3, 0, 3>;
using OriginCountry = Column<SireTable, f::OriginCountry, 0, 0, 7>;
using BookFull = Column<SireTable, f::BookFull, 0>;
using RetiredYears = Column<SireTable, f::RetiredYears, 0, 0, 7>;
using Starts = Column<SireTable, f::Starts, 0>;
using Wins = Column<SireTable, f::Wins, 0>;
}  // namespace sire_columns

// The reads a stallion shares with a broodmare.
using SireStock = BreedingStock<SireTable, sire_columns::Farm, sire_columns::BaseHorse, sire_columns::Ancestor>;

inline constexpr std::uint32_t kStudFeeUnit = 50;  // 10,000 yen per fee unit

inline std::uint8_t* sireRecord(std::uint32_t id) { return SireTable::record(id); }
// Writes the empty values: base 8966, earnings 0, main wins and notable offspring none,
// ancestor 25600, farm 50, fee units 0, build 1, body size 1, everything else 0.
void resetSireRecord(std::uint32_t id);
// The slot holds no stallion (no valid base record).
inline bool isSireSlotEmpty(std::uint32_t id) { return SireStock::isSlotEmpty(id); }
// He has left stud (retired years not 0).
inline bool isSireRetired(std::uint32_t id) { return sire_columns::RetiredYears::get(id) != 0; }
// A stallion in its slot and not retired: one that stands at stud.
inline bool isStallionAtStud(std::uint32_t id) { return !isSireSlotEmpty(id) && !isSireRetired(id); }

inline std::uint32_t sireBaseHorse(std::uint32_t id) { return sire_columns::BaseHorse::get(id); }
inline void setSireBaseHorse(std::uint32_t id, std::uint32_t base) { sire_columns::BaseHorse::set(id, base); }

inline std::uint32_t sireProgenyEarnings(std::uint32_t id) { return sire_columns::ProgenyEarnings::get(id); }
inline void setSireProgenyEarnings(std::uint32_t id, std::uint32_t v) { sire_columns::ProgenyEarnings::set(id, v); }
// Saturates at the largest 32-bit value instead of wrapping round.
std::uint32_t addSireProgenyEarnings(std::uint32_t id, std::uint32_t v);

// Main wins 0-3 of his own career (race name ids).
std::uint32_t sireMainWin(std::uint32_t id, std::uint32_t i);
void setSireMainWin(std::uint32_t id, std::uint32_t i, std::uint32_t raceNameId);
// The race's long name, or "なし" when the main win is not a valid race name id.
const char* sireMainWinName(std::uint32_t id, std::uint32_t i);

std::uint32_t sireNotableOffspringNameId(std::uint32_t id, std::uint32_t i);
void setSireNotableOffspringNameId(std::uint32_t id, std::uint32_t i, std::uint32_t nameId);
// Decoded into the next of a ring of five 25-byte buffers.
const char* sireNotableOffspringName(std::uint32_t id);
inline std::uint32_t sireNotableOffspringRace(std::uint32_t id) { return sire_columns::OffspringRace::get(id); }
inline void setSireNotableOffspringRace(std::uint32_t id, std::uint32_t raceNameId) { sire_columns::OffspringRace::set(id, raceNameId); }
const char* sireNotableOffspringRaceName(std::uint32_t id);

inline std::uint32_t sireAncestor(std::uint32_t id) { return sire_columns::Ancestor::get(id); }
inline void setSireAncestor(std::uint32_t id, std::uint32_t a) { sire_columns::Ancestor::set(id, a); }

inline std::uint32_t sireFarm(std::uint32_t id) { return sire_columns::Farm::get(id); }
inline void setSireFarm(std::uint32_t id, std::uint32_t farm) { sire_columns::Farm::set(id, farm); }

inline std::uint32_t sireFeeUnits(std::uint32_t id) { return sire_columns::FeeUnits::get(id); }
inline void setSireFeeUnits(std::uint32_t id, std::uint32_t units) { sire_columns::FeeUnits::set(id, units); }
inline std::uint32_t raiseSireFeeUnits(std::uint32_t id, std::uint32_t units) { return sire_columns::FeeUnits::add(id, units); }
inline std::uint32_t lowerSireFeeUnits(std::uint32_t id, std::uint32_t units) { return sire_columns::FeeUnits::subtract(id, units); }
// The stud fee in units of 10,000 yen: fee units x 50.
inline std::uint32_t sireFee(std::uint32_t id) { return sireFeeUnits(id) * kStudFeeUnit; }
inline void setSireFee(std::uint32_t id, std::uint32_t amount) { setSireFeeUnits(id, amount / kStudFeeUnit); }

inline std::uint32_t sireBuild(std::uint32_t id) { return sire_columns::Build::get(id); }
inline void setSireBuild(std::uint32_t id, std::uint32_t build) { sire_columns::Build::set(id, build); }
inline std::uint32_t sireBodySize(std::uint32_t id) { return sire_columns::BodySize::get(id); }
inline void setSireBodySize(std::uint32_t id, std::uint32_t size) { sire_columns::BodySize::set(id, size); }
inline std::uint32_t sireOriginCountry(std::uint32_t id) { return sire_columns::OriginCountry::get(id); }
inline void setSireOriginCountry(std::uint32_t id, std::uint32_t country) { sire_columns::OriginCountry::set(id, country); }
const char* sireOriginCountryName(std::uint32_t id);

inline bool isSireBookFull(std::uint32_t id) { return sire_columns::BookFull::get(id) != 0; }
inline void setSireBookFull(std::uint32_t id, std::uint32_t on) { sire_columns::BookFull::setFlag(id, on); }

inline std::uint32_t sireRetiredYears(std::uint32_t id) { return sire_columns::RetiredYears::get(id); }
inline void clearSireRetiredYears(std::uint32_t id) { sire_columns::RetiredYears::set(id, 0); }
inline std::uint32_t advanceSireRetiredYears(std::uint32_t id) { return sire_columns::RetiredYears::add(id, 1); }

inline std::uint32_t sireStarts(std::uint32_t id) { return sire_columns::Starts::get(id); }
inline void setSireStarts(std::uint32_t id, std::uint32_t n) { sire_columns::Starts::set(id, n); }
inline std::uint32_t sireWins(std::uint32_t id) { return sire_columns::Wins::get(id); }
inline void setSireWins(std::uint32_t id, std::uint32_t n) { sire_columns::Wins::set(id, n); }

// Where he stands.
inline bool isSireInJapan(std::uint32_t id) { return SireStock::isInJapan(id); }
inline bool isSireAbroad(std::uint32_t id) { return SireStock::isAbroad(id); }
inline bool isPlayerFarmSire(std::uint32_t id) { return SireStock::isAtPlayerFarm(id); }
inline bool isSireInUsa(std::uint32_t id) { return SireStock::isInUsa(id); }
inline bool isSireInEurope(std::uint32_t id) { return SireStock::isInEurope(id); }

// Innate values, read through his base record.
inline std::uint32_t sireAbility(std::uint32_t id) { return SireStock::ability(id); }
inline std::uint32_t sireSpeed(std::uint32_t id) { return SireStock::speed(id); }
inline std::uint32_t sireStamina(std::uint32_t id) { return SireStock::stamina(id); }
inline std::uint32_t sireVitalityCapCode(std::uint32_t id) { return SireStock::vitalityCapCode(id); }
inline std::uint32_t sireVitalityCap(std::uint32_t id) { return SireStock::vitalityCap(id); }
inline std::uint32_t sireAge(std::uint32_t id) { return SireStock::age(id); }
inline std::uint32_t sireBloodLine(std::uint32_t id) { return SireStock::bloodLine(id); }
inline void setSireBloodLine(std::uint32_t id, std::uint32_t line) { SireStock::setBloodLine(id, line); }
inline const char* sireBloodLineName(std::uint32_t id) { return SireStock::bloodLineName(id); }
inline std::uint32_t sireCoatColour(std::uint32_t id) { return SireStock::coatColour(id); }
inline const char* sireCoatColourName(std::uint32_t id) { return SireStock::coatColourName(id); }
inline std::uint32_t sireEarlySpeed(std::uint32_t id) { return SireStock::earlySpeed(id); }
inline std::uint32_t sireGrowthType(std::uint32_t id) { return SireStock::growthType(id); }
inline std::uint32_t sireGrowthClass(std::uint32_t id) { return SireStock::growthClass(id); }
inline const char* sireGrowthClassName(std::uint32_t id) { return SireStock::growthClassName(id); }
inline std::uint32_t sireGrit(std::uint32_t id) { return SireStock::grit(id); }
inline std::uint32_t sireTravelTolerance(std::uint32_t id) { return SireStock::travelTolerance(id); }
inline std::uint32_t sireFinishKick(std::uint32_t id) { return SireStock::finishKick(id); }
inline bool hasSireHighFinishKick(std::uint32_t id) { return SireStock::hasHighFinishKick(id); }
inline std::uint32_t sireTemperament(std::uint32_t id) { return SireStock::temperament(id); }
inline const char* sireTemperamentMark(std::uint32_t id) { return SireStock::temperamentMark(id); }
inline std::uint32_t sireHeavyTrackAptitude(std::uint32_t id) { return SireStock::heavyTrackAptitude(id); }
inline const char* sireHeavyTrackMark(std::uint32_t id) { return SireStock::heavyTrackMark(id); }
inline std::uint32_t sireDirtAptitude(std::uint32_t id) { return SireStock::dirtAptitude(id); }
inline const char* sireDirtMark(std::uint32_t id) { return SireStock::dirtMark(id); }
inline std::uint32_t sireTurfAptitude(std::uint32_t id) { return SireStock::turfAptitude(id); }
inline std::uint32_t sireFaceMarking(std::uint32_t id) { return SireStock::faceMarking(id); }
inline std::uint32_t sireLegMarking(std::uint32_t id, std::uint32_t leg) { return SireStock::legMarking(id, leg); }
inline std::uint32_t sireDistanceAptitude(std::uint32_t id) { return SireStock::distanceAptitude(id); }
inline const char* sireDistanceAptitudeName(std::uint32_t id) { return SireStock::distanceAptitudeName(id); }

// Name and pedigree, through his ancestor record.
inline const char* sireName(std::uint32_t id) { return SireStock::name(id); }
inline std::uint32_t sireNameId(std::uint32_t id, std::uint32_t part) { return SireStock::nameId(id, part); }
inline std::uint32_t sireSireAncestor(std::uint32_t id) { return SireStock::sireAncestor(id); }
inline std::uint32_t sireDamAncestor(std::uint32_t id) { return SireStock::damAncestor(id); }
inline std::uint32_t sireDamSireAncestor(std::uint32_t id) { return SireStock::damSireAncestor(id); }
inline const char* sireDamSireName(std::uint32_t id) { return SireStock::damSireName(id); }
inline std::uint32_t sireNumber(std::uint32_t id) { return SireStock::number(id); }
inline void setSireNumber(std::uint32_t id, std::uint32_t number) { SireStock::setNumber(id, number); }

// Body size 0-3 to the portrait class: 0 -> 0, 1 -> 1, 2 and 3 -> 2, anything else 1.
std::uint32_t bodySizeClass(std::uint32_t size);
inline std::uint32_t sireBodySizeClass(std::uint32_t id) { return bodySizeClass(sireBodySize(id)); }

// Stallions at stud in the group (0 Japan, 1 USA, 2 Europe, 3 USA and Europe, 4 all three,
// else all) whose offspring earned more this year; 0 for an invalid id.
std::uint32_t sireEarningsRank(std::uint32_t id, std::uint32_t group);
// What the player receives for a stallion of his farm: fee x 100 + (30 - age) x 1000.
std::uint32_t sireSalePrice(std::uint32_t id);

// SIRE.QVL into the table at a new game: false when missing (the block stays), the fatal file
// message for a file of the wrong size.
bool loadSireFile(const char* name = "SIRE.QVL");

}  // namespace qv
