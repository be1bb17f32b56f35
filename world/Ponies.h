// Foals: the young horses of the world from birth until they become racehorses, up to 2300.
// A foal keeps its innate values in its base horse record; the foal record adds its parents,
// the farm where it was born and the one where it lives, its owner, value, origin and sex.
// A foal has no name of its own: it is shown by its dam's name and its year of birth, or by
// the name the player gave it.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using PonyTable = RecordTable<PonyMem, kPonyCount, 10>;

// The record layout (also the layout of PONY.QVL); the words at 2 and 6 are unaligned.
namespace pony_fields {
using BaseHorse = Field16<0>;
using Dam = Field32<2, 0x00000FFFu>;
using Breeder = Field32<2, 0x0007F000u>;
using Farm = Field32<2, 0x03F80000u>;
using Value = Field32<2, 0xFC000000u>;
using Sire = Field32<6, 0x000001FFu>;
using Owner = Field32<6, 0x0000FE00u>;
using Country = Field32<6, 0x00070000u>;
using Sex = Field32<6, 0x00080000u>;
}  // namespace pony_fields

namespace pony_columns {
namespace f = pony_fields;
using BaseHorse = Column<PonyTable, f::BaseHorse, kNoBaseHorse, 0, kNoBaseHorse>;
using Dam = Column<PonyTable, f::Dam, kNoMare, 0, kNoMare>;
using Breeder = Column<PonyTable, f::Breeder, kNoBreeder, 0, kNoBreeder>;
using Farm = Column<PonyTable, f::Farm, kNoBreeder, 0, kNoBreeder>;
using Value = Column<PonyTable, f::Value, 1, 0, 63>;
using Sire = Column<PonyTable, f::Sire, kNoSire, 0, kNoSire>;
using Owner = Column<PonyTable, f::Owner, kNoOwner, 0, kNoOwner>;
using Country = Column<PonyTable, f::Country, 0, 0, 7>;
using Sex = Column<PonyTable, f::Sex, 0, 0, 1>;
}  // namespace pony_columns

inline constexpr std::uint32_t kPonyPriceUnit = 500;  // 10,000 yen per value point

inline std::uint8_t* ponyRecord(std::uint32_t id) { return PonyTable::record(id); }
// Base 8966, dam 2466, breeder and farm 50, value 0, sire 360, owner 50, country 0, sex 0.
void initPonyRecord(std::uint32_t id);
bool isPonySlotEmpty(std::uint32_t id);

inline std::uint32_t ponyBaseIndex(std::uint32_t id) { return pony_columns::BaseHorse::get(id); }
inline void setPonyBaseIndex(std::uint32_t id, std::uint32_t base) { pony_columns::BaseHorse::set(id, base); }
inline std::uint32_t ponyDam(std::uint32_t id) { return pony_columns::Dam::get(id); }
inline void setPonyDam(std::uint32_t id, std::uint32_t mare) { pony_columns::Dam::set(id, mare); }
inline std::uint32_t ponyBreeder(std::uint32_t id) { return pony_columns::Breeder::get(id); }
inline void setPonyBreeder(std::uint32_t id, std::uint32_t farm) { pony_columns::Breeder::set(id, farm); }
inline std::uint32_t ponyFarm(std::uint32_t id) { return pony_columns::Farm::get(id); }
inline void setPonyFarm(std::uint32_t id, std::uint32_t farm) { pony_columns::Farm::set(id, farm); }
inline std::uint32_t ponyValue(std::uint32_t id) { return pony_columns::Value::get(id); }
inline void setPonyValue(std::uint32_t id, std::uint32_t v) { pony_columns::Value::set(id, v); }
// Price in units of 10,000 yen: value x 500.
inline std::uint32_t ponyPrice(std::uint32_t id) { return ponyValue(id) * kPonyPriceUnit; }
inline std::uint32_t ponySire(std::uint32_t id) { return pony_columns::Sire::get(id); }
inline void setPonySire(std::uint32_t id, std::uint32_t sire) { pony_columns::Sire::set(id, sire); }
inline std::uint32_t ponyOwner(std::uint32_t id) { return pony_columns::Owner::get(id); }
inline void setPonyOwner(std::uint32_t id, std::uint32_t owner) { pony_columns::Owner::set(id, owner); }
inline bool hasPonyOwner(std::uint32_t id) { return isValidOwnerId(ponyOwner(id)); }
bool isPlayersPony(std::uint32_t id);
inline std::uint32_t ponyCountry(std::uint32_t id) { return pony_columns::Country::get(id); }
inline void setPonyCountry(std::uint32_t id, std::uint32_t c) { pony_columns::Country::set(id, c); }
const char* ponyCountryName(std::uint32_t id);
inline std::uint32_t ponySex(std::uint32_t id) { return pony_columns::Sex::get(id); }
inline void setPonySex(std::uint32_t id, std::uint32_t s) { pony_columns::Sex::set(id, s); }
const char* ponySexName(std::uint32_t id);
bool isPonyAtDomesticFarm(std::uint32_t id);

// Innate values, read and changed through its base record.
std::uint32_t ponyAbility(std::uint32_t id);
void setPonyAbility(std::uint32_t id, std::uint32_t ability);
std::uint32_t ponySpeed(std::uint32_t id);
std::uint32_t ponyStamina(std::uint32_t id);
std::uint32_t ponyVitalityCapCode(std::uint32_t id);
// Lowers the code by n, not below 0.
void lowerPonyVitalityCapCode(std::uint32_t id, std::uint32_t n);
// Lowers the code by amount / 2; returns the new cap 2 x code + 100.
std::uint32_t lowerPonyVitalityCap(std::uint32_t id, std::uint32_t amount);
std::uint32_t ponyAge(std::uint32_t id);
std::uint32_t ponyBloodLine(std::uint32_t id);
void setPonyBloodLine(std::uint32_t id, std::uint32_t line);
const char* ponyBloodLineName(std::uint32_t id);
std::uint32_t ponyCoatColour(std::uint32_t id);
const char* ponyCoatColourName(std::uint32_t id);
std::uint32_t ponyEarlySpeed(std::uint32_t id);
// Adds n, not above 7.
void raisePonyEarlySpeed(std::uint32_t id, std::uint32_t n);
std::uint32_t ponyGrowthType(std::uint32_t id);
std::uint32_t ponyGrit(std::uint32_t id);
std::uint32_t ponyTravelTolerance(std::uint32_t id);
std::uint32_t ponyFinishKick(std::uint32_t id);
bool hasPonyHighFinishKick(std::uint32_t id);
std::uint32_t ponyFaceMarking(std::uint32_t id);
std::uint32_t ponyLegMarking(std::uint32_t id, std::uint32_t leg);

// The dam's name followed by the year of birth as two full-width digits, in the next of a
// ring of five 33-byte buffers.
const char* ponyProvisionalName(std::uint32_t id);
// The player's foals by the name of their foal slot ("" without a slot), others by their
// provisional name.
const char* ponyDisplayName(std::uint32_t id);

// 0 small, 1 middle, 2 large: from the body size classes of its sire and dam.
std::uint32_t ponyBodySizeClass(std::uint32_t id);
// 0 towards speed, 1 balanced, 2 towards stamina.
std::uint32_t ponyDistanceTendency(std::uint32_t id);
// The foal's trial time in tenths of a second.
std::uint32_t ponyTime(std::uint32_t id);
std::uint32_t ponyGrowthTimeFactor(std::uint32_t id);

// PONY.QVL into the table at a new game: false when missing (the block stays), the fatal file
// message for a file of the wrong size.
bool loadPonyFile(const char* name = "PONY.QVL");

}  // namespace qv
