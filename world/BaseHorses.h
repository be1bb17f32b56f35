// Base horse records: the innate values of every named horse of the world (BaseHorseMem, the
// image of BHORSE.QVL). One record belongs to one animal for its whole life: foal, racehorse,
// stallion or broodmare all store the same base index. A record with ability 0 is free.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using BaseHorseTable = RecordTable<BaseHorseMem, kBaseHorseCount, 10>;

// BaseHorseRecord, 10 bytes. Columns: field, value for an invalid index, accepted range.
struct BaseHorseRecord {
    using Ability = Column<BaseHorseTable, Field32<0, 0x0000007F>, 1, 0, 100, 1>;
    using Speed = Column<BaseHorseTable, Field32<0, 0x00003F80>, 0, 0, 100>;
    using Stamina = Column<BaseHorseTable, Field32<0, 0x001FC000>, 0, 0, 100>;
    using VitalityCapCode = Column<BaseHorseTable, Field32<0, 0x07E00000>, 0, 0, 50>;
    using Age = Column<BaseHorseTable, Field32<0, 0xF8000000>, 0, 0, 30>;
    using BloodLine = Column<BaseHorseTable, Field32<4, 0x0000003F>, 63, 0, 62>;
    using CoatColour = Column<BaseHorseTable, Field32<4, 0x000001C0>>;
    using EarlySpeed = Column<BaseHorseTable, Field32<4, 0x00000E00>>;
    using GrowthType = Column<BaseHorseTable, Field32<4, 0x00007000>>;
    // Grit 0-7, the horse's will to win: from 3 up its temperament settles with the races
    // behind it and the runners about it, and its foals are said to inherit it.
    using Grit = Column<BaseHorseTable, Field32<4, 0x00038000>>;
    using TravelTolerance = Column<BaseHorseTable, Field32<4, 0x001C0000>>;
    using FinishKick = Column<BaseHorseTable, Field32<4, 0x00E00000>>;
    using Temperament = Column<BaseHorseTable, Field32<4, 0x03000000>>;
    using HeavyTrackAptitude = Column<BaseHorseTable, Field32<4, 0x0C000000>>;
    using DirtAptitude = Column<BaseHorseTable, Field32<4, 0x30000000>>;
    using TurfAptitude = Column<BaseHorseTable, Field32<4, 0xC0000000>>;
    using FaceMarking = Column<BaseHorseTable, Field16<8, 0x0003>, 0, 0, 2>;
    template <std::uint32_t Leg>
    using LegMarking = Column<BaseHorseTable, Field16<8, static_cast<std::uint16_t>(0x0004u << Leg)>>;
    using CarriesWeightWell = Column<BaseHorseTable, Field16<8, 0x0040>>;
};

inline std::uint8_t* baseHorseRecord(std::uint32_t index) { return BaseHorseTable::record(index); }

// Ability operations answer 1 for an invalid index; subtracting never frees a record.
inline std::uint32_t baseHorseAbility(std::uint32_t i) { return BaseHorseRecord::Ability::get(i); }
inline void setBaseHorseAbility(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::Ability::set(i, v); }
inline std::uint32_t addBaseHorseAbility(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::Ability::add(i, n); }
inline std::uint32_t subtractBaseHorseAbility(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::Ability::subtract(i, n); }

inline std::uint32_t baseHorseSpeed(std::uint32_t i) { return BaseHorseRecord::Speed::get(i); }
inline void setBaseHorseSpeed(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::Speed::set(i, v); }
inline std::uint32_t addBaseHorseSpeed(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::Speed::add(i, n); }
inline std::uint32_t subtractBaseHorseSpeed(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::Speed::subtract(i, n); }

inline std::uint32_t baseHorseStamina(std::uint32_t i) { return BaseHorseRecord::Stamina::get(i); }
inline void setBaseHorseStamina(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::Stamina::set(i, v); }
inline std::uint32_t addBaseHorseStamina(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::Stamina::add(i, n); }
inline std::uint32_t subtractBaseHorseStamina(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::Stamina::subtract(i, n); }

inline std::uint32_t baseHorseVitalityCapCode(std::uint32_t i) { return BaseHorseRecord::VitalityCapCode::get(i); }
inline void setBaseHorseVitalityCapCode(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::VitalityCapCode::set(i, v); }
inline std::uint32_t subtractBaseHorseVitalityCapCode(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::VitalityCapCode::subtract(i, n); }
// 100 + 2 * code (100-200).
inline std::uint32_t baseHorseVitalityCap(std::uint32_t i) { return 100 + 2 * baseHorseVitalityCapCode(i); }

inline std::uint32_t baseHorseAge(std::uint32_t i) { return BaseHorseRecord::Age::get(i); }
inline void setBaseHorseAge(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::Age::set(i, v); }
// One year older, at most 30.
inline std::uint32_t ageBaseHorse(std::uint32_t i) { return BaseHorseRecord::Age::add(i, 1); }

// 63 (none) cannot be stored.
inline std::uint32_t baseHorseBloodLine(std::uint32_t i) { return BaseHorseRecord::BloodLine::get(i); }
inline void setBaseHorseBloodLine(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::BloodLine::set(i, v); }

inline std::uint32_t baseHorseCoatColour(std::uint32_t i) { return BaseHorseRecord::CoatColour::get(i); }
inline void setBaseHorseCoatColour(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::CoatColour::set(i, v); }

inline std::uint32_t baseHorseEarlySpeed(std::uint32_t i) { return BaseHorseRecord::EarlySpeed::get(i); }
inline void setBaseHorseEarlySpeed(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::EarlySpeed::set(i, v); }
inline std::uint32_t addBaseHorseEarlySpeed(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::EarlySpeed::add(i, n); }
inline std::uint32_t subtractBaseHorseEarlySpeed(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::EarlySpeed::subtract(i, n); }

inline std::uint32_t baseHorseGrowthType(std::uint32_t i) { return BaseHorseRecord::GrowthType::get(i); }
inline void setBaseHorseGrowthType(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::GrowthType::set(i, v); }

inline std::uint32_t baseHorseGrit(std::uint32_t i) { return BaseHorseRecord::Grit::get(i); }
inline void setBaseHorseGrit(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::Grit::set(i, v); }

inline std::uint32_t baseHorseTravelTolerance(std::uint32_t i) { return BaseHorseRecord::TravelTolerance::get(i); }
inline void setBaseHorseTravelTolerance(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::TravelTolerance::set(i, v); }
inline std::uint32_t addBaseHorseTravelTolerance(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::TravelTolerance::add(i, n); }
inline std::uint32_t subtractBaseHorseTravelTolerance(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::TravelTolerance::subtract(i, n); }

inline std::uint32_t baseHorseFinishKick(std::uint32_t i) { return BaseHorseRecord::FinishKick::get(i); }
inline void setBaseHorseFinishKick(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::FinishKick::set(i, v); }
inline std::uint32_t addBaseHorseFinishKick(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::FinishKick::add(i, n); }
inline std::uint32_t subtractBaseHorseFinishKick(std::uint32_t i, std::uint32_t n) { return BaseHorseRecord::FinishKick::subtract(i, n); }
// A finish kick above 4 also picks a portrait variant.
inline bool isStrongFinishKick(std::uint32_t value) { return value > 4; }

inline std::uint32_t baseHorseTemperament(std::uint32_t i) { return BaseHorseRecord::Temperament::get(i); }
inline void setBaseHorseTemperament(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::Temperament::set(i, v); }

inline std::uint32_t baseHorseHeavyTrackAptitude(std::uint32_t i) { return BaseHorseRecord::HeavyTrackAptitude::get(i); }
inline void setBaseHorseHeavyTrackAptitude(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::HeavyTrackAptitude::set(i, v); }
inline std::uint32_t baseHorseDirtAptitude(std::uint32_t i) { return BaseHorseRecord::DirtAptitude::get(i); }
inline void setBaseHorseDirtAptitude(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::DirtAptitude::set(i, v); }
inline std::uint32_t baseHorseTurfAptitude(std::uint32_t i) { return BaseHorseRecord::TurfAptitude::get(i); }
inline void setBaseHorseTurfAptitude(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::TurfAptitude::set(i, v); }

inline std::uint32_t baseHorseFaceMarking(std::uint32_t i) { return BaseHorseRecord::FaceMarking::get(i); }
inline void setBaseHorseFaceMarking(std::uint32_t i, std::uint32_t v) { BaseHorseRecord::FaceMarking::set(i, v); }

// One white marking flag per leg 0-3; 0 for any other leg.
std::uint32_t baseHorseLegMarking(std::uint32_t i, std::uint32_t leg);
void setBaseHorseLegMarking(std::uint32_t i, std::uint32_t leg, std::uint32_t flag);

inline std::uint32_t baseHorseCarriesWeightWell(std::uint32_t i) { return BaseHorseRecord::CarriesWeightWell::get(i); }
inline void setBaseHorseCarriesWeightWell(std::uint32_t i, std::uint32_t flag) { BaseHorseRecord::CarriesWeightWell::setFlag(i, flag); }

// Writes 0 into every field: the record is then free.
void initBaseHorse(std::uint32_t i);
inline bool isBaseHorseFree(std::uint32_t i) { return baseHorseAbility(i) == 0; }

// Coat colour to portrait group: 0, 1, 2, 3-5 -> 3, 6-7 -> 4.
std::uint32_t coatGroup(std::uint32_t coat);
inline std::uint32_t baseHorseCoatGroup(std::uint32_t i) { return coatGroup(baseHorseCoatColour(i)); }
// Growth types 0-1, 2-3, 4-5, 6-7 -> GrowthClass 0-3.
std::uint32_t growthClassOfType(std::uint32_t type);

// RunningStyle 0-3 from early speed, finish kick and temperament.
std::uint32_t runningStyleOf(std::uint32_t earlySpeed, std::uint32_t finishKick,
                             std::uint32_t temperament);
std::uint32_t baseHorseRunningStyle(std::uint32_t i);
// The distance aptitude's score, 2000 + 10 * (stamina - speed), unsigned.
std::uint32_t aptitudeScore(std::uint32_t speed, std::uint32_t stamina);
// The distance aptitude 0-5: 0 短距離, 1 マイラー, 2 中距離, 3 クラシック, 4 長距離, 5 万能.
std::uint32_t aptitudeClass(std::uint32_t speed, std::uint32_t stamina);
std::uint32_t baseHorseDistanceAptitude(std::uint32_t i);
// The body build (0-2) a foal gets when it becomes a racehorse, from speed and stamina.
std::uint32_t racehorseBuildOf(std::uint32_t speed, std::uint32_t stamina);

// Whether BHORSE.QVL's records (image, the spare record after them) are what a new game can
// use: every field that has a range within it, and some record in use (a zero-filled file
// holds no horse at all).
bool areBaseHorsesUsable(const std::uint8_t* image);
// BHORSE.QVL into the table at a new game: false when missing (the block stays), the fatal file
// message for a file of the wrong size or whose records are not usable.
bool loadBaseHorseFile(const char* name = "BHORSE.QVL");
bool loadBaseHorseFileFrom(DataFile& file);

}  // namespace qv
