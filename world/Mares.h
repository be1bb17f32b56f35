// Broodmares: up to 2466 mares. Like a stallion, a mare keeps her innate values in her base
// horse record and her name and pedigree in her ancestor record; the mare record adds her
// farm, her value (her price, and whether she is still in service), this season's mating
// sire and pregnancy, build, body size, origin and her own racing record.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/BreedingStock.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using MareTable = RecordTable<MareMem, kMareCount, 12>;

// The record layout (also the layout of MARE.QVL).
namespace mare_fields {
using BaseHorse = Field16<0>;
using MainWin = Field16<2>;
using Ancestor = Field16<4>;
using MatingSire = Field32<6, 0x000001FFu>;
using Farm = Field32<6, 0x0000FE00u>;
using Value = Field32<6, 0x007F0000u>;
using Pregnancy = Field32<6, 0x01800000u>;
using Build = Field32<6, 0x06000000u>;
using BodySize = Field32<6, 0x18000000u>;
using Country = Field32<6, 0xE0000000u>;
using Starts = Field8<10>;
using Wins = Field8<11>;
}  // namespace mare_fields

namespace mare_columns {
namespace f = mare_fields;
using BaseHorse = Column<MareTable, f::BaseHorse, kNoBaseHorse, 0, kNoBaseHorse>;
using MainWin = Column<MareTable, f::MainWin, 1462>;
using Ancestor = Column<MareTable, f::Ancestor, 25600>;
using MatingSire = Column<MareTable, f::MatingSire, kNoSire, 0, kNoSire>;
using Farm = Column<MareTable, f::Farm, kNoBreeder, 0, kNoBreeder>;
// Only retiring a mare takes her value to 0; the revaluation stops at 1.
using Value = Column<MareTable, f::Value, 1, 0, 127, 1>;
using Pregnancy = Column<MareTable, f::Pregnancy, 0, 0, 3>;
using Build = Column<MareTable, f::Build, 0, 0, 2>;
using BodySize = Column<MareTable, f::BodySize, 3, 0, 3>;
using Country = Column<MareTable, f::Country, 0, 0, 7>;
using Starts = Column<MareTable, f::Starts, 0>;
using Wins = Column<MareTable, f::Wins, 0>;
}  // namespace mare_columns

// The reads a broodmare shares with a stallion.
using MareStock = BreedingStock<MareTable, mare_columns::Farm, mare_columns::BaseHorse, mare_columns::Ancestor>;

inline constexpr std::uint32_t kMarePriceUnit = 500;  // 10,000 yen per value point
// The most broodmares the player's farm keeps (the auctions and the new year hold him to it).
inline constexpr std::uint32_t kPlayerFarmMareLimit = 20;

inline bool isValidMareId(std::uint32_t id) { return MareTable::isValid(id); }
inline std::uint8_t* mareRecord(std::uint32_t id) { return MareTable::record(id); }
// Base 8966, main win none, ancestor 25600, mating sire 360, farm 50, build 1, body size 1,
// everything else 0.
void initMareRecord(std::uint32_t id);
inline bool isMareSlotEmpty(std::uint32_t id) { return MareStock::isSlotEmpty(id); }
// Out of service: value 0.
inline bool isMareRetired(std::uint32_t id) { return mare_columns::Value::get(id) == 0; }
inline void retireMare(std::uint32_t id) { mare_columns::Value::set(id, 0); }

inline std::uint32_t mareBaseIndex(std::uint32_t id) { return mare_columns::BaseHorse::get(id); }
inline void setMareBaseIndex(std::uint32_t id, std::uint32_t base) { mare_columns::BaseHorse::set(id, base); }
inline std::uint32_t mareMainWinNameId(std::uint32_t id) { return mare_columns::MainWin::get(id); }
inline void setMareMainWinNameId(std::uint32_t id, std::uint32_t name) { mare_columns::MainWin::set(id, name); }
// The race's long name, or "なし" when she has no valid main win.
const char* mareMainWinName(std::uint32_t id);
inline std::uint32_t mareAncestor(std::uint32_t id) { return mare_columns::Ancestor::get(id); }
inline void setMareAncestor(std::uint32_t id, std::uint32_t a) { mare_columns::Ancestor::set(id, a); }

inline std::uint32_t mareMatingSire(std::uint32_t id) { return mare_columns::MatingSire::get(id); }
inline void setMareMatingSire(std::uint32_t id, std::uint32_t sire) { mare_columns::MatingSire::set(id, sire); }
inline void clearMareMatingSire(std::uint32_t id) { setMareMatingSire(id, kNoSire); }
inline std::uint32_t mareFarm(std::uint32_t id) { return mare_columns::Farm::get(id); }
inline void setMareFarm(std::uint32_t id, std::uint32_t farm) { mare_columns::Farm::set(id, farm); }
inline void clearMareFarm(std::uint32_t id) { setMareFarm(id, kNoBreeder); }

inline std::uint32_t mareValue(std::uint32_t id) { return mare_columns::Value::get(id); }
inline void setMareValue(std::uint32_t id, std::uint32_t v) { mare_columns::Value::set(id, v); }
inline std::uint32_t raiseMareValue(std::uint32_t id, std::uint32_t v) { return mare_columns::Value::add(id, v); }
inline std::uint32_t lowerMareValue(std::uint32_t id, std::uint32_t v) { return mare_columns::Value::subtract(id, v); }
// Price in units of 10,000 yen: value x 500.
inline std::uint32_t marePrice(std::uint32_t id) { return mareValue(id) * kMarePriceUnit; }
inline void setMarePrice(std::uint32_t id, std::uint32_t price) { setMareValue(id, price / kMarePriceUnit); }

inline std::uint32_t marePregnancy(std::uint32_t id) { return mare_columns::Pregnancy::get(id); }
inline void setMarePregnancy(std::uint32_t id, std::uint32_t p) { mare_columns::Pregnancy::set(id, p); }
const char* marePregnancyName(std::uint32_t id);
inline void setMareBuild(std::uint32_t id, std::uint32_t build) { mare_columns::Build::set(id, build); }
inline std::uint32_t mareBodySize(std::uint32_t id) { return mare_columns::BodySize::get(id); }
inline void setMareBodySize(std::uint32_t id, std::uint32_t size) { mare_columns::BodySize::set(id, size); }
std::uint32_t mareBodySizeClass(std::uint32_t id);
inline std::uint32_t mareCountry(std::uint32_t id) { return mare_columns::Country::get(id); }
inline void setMareCountry(std::uint32_t id, std::uint32_t c) { mare_columns::Country::set(id, c); }
const char* mareCountryName(std::uint32_t id);
inline std::uint32_t mareStarts(std::uint32_t id) { return mare_columns::Starts::get(id); }
inline void setMareStarts(std::uint32_t id, std::uint32_t n) { mare_columns::Starts::set(id, n); }
inline std::uint32_t mareWins(std::uint32_t id) { return mare_columns::Wins::get(id); }
inline void setMareWins(std::uint32_t id, std::uint32_t n) { mare_columns::Wins::set(id, n); }

// Where she belongs.
inline bool isMareAtDomesticFarm(std::uint32_t id) { return MareStock::isInJapan(id); }
inline bool isPlayerFarmMare(std::uint32_t id) { return MareStock::isAtPlayerFarm(id); }
inline bool isMareAtUsaFarm(std::uint32_t id) { return MareStock::isInUsa(id); }
inline bool isMareAtEuropeFarm(std::uint32_t id) { return MareStock::isInEurope(id); }

// Innate values, read through her base record.
inline std::uint32_t mareAbility(std::uint32_t id) { return MareStock::ability(id); }
inline std::uint32_t mareSpeed(std::uint32_t id) { return MareStock::speed(id); }
inline std::uint32_t mareStamina(std::uint32_t id) { return MareStock::stamina(id); }
inline std::uint32_t mareVitalityCapCode(std::uint32_t id) { return MareStock::vitalityCapCode(id); }
inline std::uint32_t mareVitalityCap(std::uint32_t id) { return MareStock::vitalityCap(id); }
inline std::uint32_t mareAge(std::uint32_t id) { return MareStock::age(id); }
inline std::uint32_t mareBloodLine(std::uint32_t id) { return MareStock::bloodLine(id); }
inline void setMareBloodLine(std::uint32_t id, std::uint32_t line) { MareStock::setBloodLine(id, line); }
inline const char* mareBloodLineName(std::uint32_t id) { return MareStock::bloodLineName(id); }
inline std::uint32_t mareCoatColour(std::uint32_t id) { return MareStock::coatColour(id); }
inline const char* mareCoatColourName(std::uint32_t id) { return MareStock::coatColourName(id); }
inline std::uint32_t mareCoatGroup(std::uint32_t id) { return MareStock::coatGroup(id); }
inline std::uint32_t mareEarlySpeed(std::uint32_t id) { return MareStock::earlySpeed(id); }
inline std::uint32_t mareGrowthType(std::uint32_t id) { return MareStock::growthType(id); }
inline std::uint32_t mareGrowthClass(std::uint32_t id) { return MareStock::growthClass(id); }
inline const char* mareGrowthClassName(std::uint32_t id) { return MareStock::growthClassName(id); }
inline std::uint32_t mareGrit(std::uint32_t id) { return MareStock::grit(id); }
inline std::uint32_t mareTravelTolerance(std::uint32_t id) { return MareStock::travelTolerance(id); }
inline std::uint32_t mareFinishKick(std::uint32_t id) { return MareStock::finishKick(id); }
inline bool hasMareHighFinishKick(std::uint32_t id) { return MareStock::hasHighFinishKick(id); }
inline std::uint32_t mareTemperament(std::uint32_t id) { return MareStock::temperament(id); }
inline const char* mareTemperamentMark(std::uint32_t id) { return MareStock::temperamentMark(id); }
inline std::uint32_t mareHeavyTrackAptitude(std::uint32_t id) { return MareStock::heavyTrackAptitude(id); }
inline const char* mareHeavyTrackMark(std::uint32_t id) { return MareStock::heavyTrackMark(id); }
inline std::uint32_t mareDirtAptitude(std::uint32_t id) { return MareStock::dirtAptitude(id); }
inline const char* mareDirtMark(std::uint32_t id) { return MareStock::dirtMark(id); }
inline std::uint32_t mareFaceMarking(std::uint32_t id) { return MareStock::faceMarking(id); }
inline std::uint32_t mareLegMarking(std::uint32_t id, std::uint32_t leg) { return MareStock::legMarking(id, leg); }
inline std::uint32_t mareDistanceAptitude(std::uint32_t id) { return MareStock::distanceAptitude(id); }
inline const char* mareDistanceAptitudeName(std::uint32_t id) { return MareStock::distanceAptitudeName(id); }

// Name and pedigree, through her ancestor record.
inline const char* mareName(std::uint32_t id) { return MareStock::name(id); }
inline std::uint32_t mareNameId(std::uint32_t id, std::uint32_t part) { return MareStock::nameId(id, part); }
inline std::uint32_t mareSireAncestor(std::uint32_t id) { return MareStock::sireAncestor(id); }
inline std::uint32_t mareDamAncestor(std::uint32_t id) { return MareStock::damAncestor(id); }
inline std::uint32_t mareDamSireAncestor(std::uint32_t id) { return MareStock::damSireAncestor(id); }
inline std::uint32_t mareAncestorNumber(std::uint32_t id) { return MareStock::number(id); }

// Whether MARE.QVL's records (image, the spare record after them) are what a new game can use:
// every field that has a range within it, and no two broodmares on one base record (as all of
// a zero-filled file are).
bool areMaresUsable(const std::uint8_t* image);
// MARE.QVL into the table at a new game: false when missing (the block stays), the fatal file
// message for a file of the wrong size or whose records are not usable.
bool loadMareFile(const char* name = "MARE.QVL");
bool loadMareFileFrom(DataFile& file);

}  // namespace qv
