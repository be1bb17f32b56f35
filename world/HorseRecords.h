// Horse records (HorseMem, the image of HORSE.QVL): the domestic racehorses, horse ids 0-2399,
// and the horse-level accessors that answer for every horse id. An accessor of a HorseId works on
// the table that holds the horse (HorseColumn, world/HorseId.h); a field that table does not keep
// answers a fixed value there, and an id no table holds gets the last column's value. Innate
// values (ability, speed, age, aptitudes ...) forward to the horse's base record.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceKey.h"
#include "world/AbroadHorses.h"
#include "world/BaseHorses.h"
#include "world/HorseId.h"
#include "world/IdTests.h"
#include "world/OceaniaHorses.h"
#include "world/PublicHorses.h"
#include "world/RecordTable.h"

namespace qv {

using HorseTable = RecordTable<HorseMem, kMainHorseCount, 30>;

inline constexpr std::uint32_t kPlayerOwner = 38;
inline constexpr std::uint32_t kClubOwner = 39;

// HorseRecord, 30 bytes. Columns: field, value for an invalid index, accepted range.
struct HorseRecord {
    using BaseIndex = Column<HorseTable, Field16<0>, kNoBaseHorse, 0, kNoBaseHorse>;
    using NamePart0 = Column<HorseTable, Field16<2>>;
    using NamePart1 = Column<HorseTable, Field16<4>>;
    using ClassEarningsStored = Column<HorseTable, Field16<6>>;
    using PrizeMoneyStored = Column<HorseTable, Field16<8>>;
    using Dam = Column<HorseTable, Field32<10, 0x00000FFF>, kNoMare>;
    using Sire = Column<HorseTable, Field32<10, 0x001FF000>, kNoSire>;
    using WeeksAtPasture = Column<HorseTable, Field32<10, 0x07E00000>, 0, 0, 49>;
    using Fatigue = Column<HorseTable, Field32<10, 0xF8000000>>;
    using BodyWeightCode = Column<HorseTable, Field32<14, 0x0000007F>, 0, 0, 115>;
    using IdealWeightCode = Column<HorseTable, Field32<14, 0x00003F80>, 15, 0, 100>;
    using Breeder = Column<HorseTable, Field32<14, 0x001FC000>, kNoBreeder>;
    using Class = Column<HorseTable, Field32<14, 0x00E00000>, 0, 0, 6>;
    using BestGradeOlder = Column<HorseTable, Field32<14, 0x03000000>>;
    using BestGradeAt3 = Column<HorseTable, Field32<14, 0x0C000000>>;
    using LayoffReason = Column<HorseTable, Field32<14, 0x30000000>>;
    using OriginClass = Column<HorseTable, Field32<14, 0xC0000000>, 0, 0, 2>;
    using RestFarm = Column<HorseTable, Field32<18, 0x0000007F>, kNoBreeder>;
    using Owner = Column<HorseTable, Field32<18, 0x00003F80>, kNoOwner>;
    using Trainer = Column<HorseTable, Field32<18, 0x001FC000>, kNoTrainer>;
    using Condition = Column<HorseTable, Field32<18, 0x03E00000>>;
    using Status = Column<HorseTable, Field32<18, 0x0C000000>>;
    using Build = Column<HorseTable, Field32<18, 0x30000000>, 1, 0, 2>;
    using Reserved = Column<HorseTable, Field32<18, 0x40000000>>;
    using Retired = Column<HorseTable, Field32<18, 0x80000000>>;
    using NextRace = Column<HorseTable, Field16<22>, 0xFFFF>;
    using LatestResult = Column<HorseTable, Field16<24>, 0xFFFF>;
    using AtStud = Column<HorseTable, Field8<26, 0x01>>;
    using ConditionFalling = Column<HorseTable, Field8<26, 0x02>>;
    using Sex = Column<HorseTable, Field8<26, 0x04>>;
    template <std::uint32_t Kind>
    using RaceRight = Column<HorseTable, Field8<26, static_cast<std::uint8_t>(0x08u << Kind)>>;
    using GrowthAdjustment = Field8<27>;  // signed byte -100..100
    using Jockey = Column<HorseTable, Field8<28>, kNoJockey, 0, kNoJockey>;
    using Vitality = Column<HorseTable, Field8<29>, 0, 0, 200>;
};

// The record of a main id; the spare record 2400 for every other id.
inline std::uint8_t* horseRecord(std::uint32_t id) { return HorseTable::record(id); }

namespace horse_detail {
using R = HorseRecord;
using A = AbroadHorseRecord;
using O = OceaniaHorseRecord;
using P = PublicHorseRecord;
template <std::uint32_t V>
using Fixed = FixedAnswer<V>;

inline std::uint32_t mainBodyWeight(std::uint32_t i) { return weightKgOfCode(R::BodyWeightCode::get(i)); }
inline std::uint32_t mainClassEarnings(std::uint32_t i) { return R::ClassEarningsStored::get(i) * 10; }
inline std::uint32_t mainPrizeMoney(std::uint32_t i) { return R::PrizeMoneyStored::get(i) * 10; }
inline std::uint32_t mainBestGrade(std::uint32_t i) {
    const std::uint32_t older = R::BestGradeOlder::get(i);
    const std::uint32_t at3 = R::BestGradeAt3::get(i);
    return older > at3 ? older : at3;
}
}  // namespace horse_detail

// Where each table answers for a horse-level field (the forwarding table of the horse ids).
namespace horse_columns {
using namespace horse_detail;
using BaseIndex = HorseColumn<R::BaseIndex, A::BaseIndex, O::BaseIndex, P::BaseIndex, kNoBaseHorse>;
using NamePart0 = HorseColumn<R::NamePart0, A::NamePart0, O::NamePart0, P::NamePart0, 0>;
using NamePart1 = HorseColumn<R::NamePart1, A::NamePart1, O::NamePart1, P::NamePart1, 0>;
using Sex = HorseColumn<R::Sex, A::Sex, O::Sex, P::Sex, 0>;
using Jockey = HorseColumn<R::Jockey, A::Jockey, O::Jockey, P::Jockey, kNoJockey>;
using NextRace = HorseColumn<R::NextRace, A::NextRace, O::NextRace, P::NextRace, 0xFFFF>;
using IdealWeightCode = HorseColumn<R::IdealWeightCode, A::IdealWeightCode, O::IdealWeightCode,
                                    P::IdealWeightCode, 15>;
using BodyWeightCode = HorseColumn<R::BodyWeightCode, A::BodyWeightCode, Fixed<0>,
                                   P::BodyWeightCode, 0>;
using BodyWeight = HorseColumn<DerivedAnswer<mainBodyWeight>, DerivedAnswer<abroadHorseBodyWeight>,
                               DerivedAnswer<oceaniaHorseBodyWeight>,
                               DerivedAnswer<publicHorseBodyWeight>, 370>;
using Condition = HorseColumn<R::Condition, A::Condition, DerivedAnswer<oceaniaHorseCondition>,
                              P::Condition, 0>;
using Fatigue = HorseColumn<R::Fatigue, A::Fatigue, DerivedAnswer<oceaniaHorseFatigue>,
                            DerivedAnswer<publicHorseFatigue>, 0>;
using Dam = HorseColumn<R::Dam, A::Dam, Fixed<kNoMare>, Fixed<kNoMare>, kNoMare>;
using Sire = HorseColumn<R::Sire, A::Sire, Fixed<kNoSire>, Fixed<kNoSire>, kNoSire>;
using Breeder = HorseColumn<R::Breeder, A::Breeder, Fixed<kNoBreeder>, Fixed<kNoBreeder>, kNoBreeder>;
using Owner = HorseColumn<R::Owner, A::Owner, Fixed<kNoOwner>, Fixed<kNoOwner>, kNoOwner>;
using Trainer = HorseColumn<R::Trainer, A::Trainer, Fixed<kNoTrainer>, Fixed<kNoTrainer>, kNoTrainer>;
using Build = HorseColumn<R::Build, A::Build, Fixed<2>, Fixed<2>, 2>;
using Retired = HorseColumn<R::Retired, A::Retired, Fixed<0>, Fixed<0>, 0>;
using AtStud = HorseColumn<R::AtStud, A::AtStud, Fixed<0>, Fixed<0>, 0>;
using ConditionFalling = HorseColumn<R::ConditionFalling, A::ConditionFalling, Fixed<0>, Fixed<0>, 0>;
using LatestResult = HorseColumn<R::LatestResult, A::LatestResult, Fixed<0xFFFF>, Fixed<0xFFFF>, 0xFFFF>;
using BestGradeOlder = HorseColumn<R::BestGradeOlder, A::BestGrade, Fixed<0>, Fixed<0>, 0>;
using BestGradeAt3 = HorseColumn<R::BestGradeAt3, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
using BestGrade = HorseColumn<DerivedAnswer<mainBestGrade>, A::BestGrade, Fixed<0>, Fixed<0>, 0>;
using PrizeMoneyStored = HorseColumn<R::PrizeMoneyStored, A::PrizeMoneyStored, Fixed<0>, Fixed<0>, 0>;
using PrizeMoney = HorseColumn<DerivedAnswer<mainPrizeMoney>, DerivedAnswer<abroadHorsePrizeMoney>,
                               DerivedAnswer<oceaniaHorsePrizeMoney>,
                               DerivedAnswer<publicHorsePrizeMoney>, 0>;
using ClassEarnings = HorseColumn<DerivedAnswer<mainClassEarnings>,
                                  DerivedAnswer<abroadHorsePrizeMoney>,
                                  DerivedAnswer<oceaniaHorseClassEarnings>,
                                  DerivedAnswer<publicHorseClassEarnings>, 0>;
using ClassEarningsStored = HorseColumn<R::ClassEarningsStored, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
using Class = HorseColumn<R::Class, Fixed<6>, Fixed<6>, Fixed<6>, 0>;
using WeeksAtPasture = HorseColumn<R::WeeksAtPasture, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
using RestFarm = HorseColumn<R::RestFarm, DerivedAnswer<abroadHorseBreeder>, Fixed<kNoBreeder>,
                             Fixed<kNoBreeder>, kNoBreeder>;
using LayoffReason = HorseColumn<R::LayoffReason, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
using OriginClass = HorseColumn<R::OriginClass, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
using Status = HorseColumn<R::Status, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
using Vitality = HorseColumn<R::Vitality, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
template <std::uint32_t Kind>
using RaceRight = HorseColumn<R::RaceRight<Kind>, Fixed<0>, Fixed<0>, Fixed<0>, 0>;
}  // namespace horse_columns

// An innate value of a horse: the column of its base record, reached through its base index.
// An id that no table holds reads base index 8966 and so the base table's fixed value.
template <class BaseCol>
struct InnateColumn {
    static std::uint32_t get(std::uint32_t id) { return BaseCol::get(horse_columns::BaseIndex::get(id)); }
    static void set(std::uint32_t id, std::uint32_t v) { BaseCol::set(horse_columns::BaseIndex::get(id), v); }
    static std::uint32_t add(std::uint32_t id, std::uint32_t n) { return BaseCol::add(horse_columns::BaseIndex::get(id), n); }
};

// --- Base index and names -------------------------------------------------------------

inline std::uint32_t horseBaseIndex(std::uint32_t id) { return horse_columns::BaseIndex::get(id); }
inline void setHorseBaseIndex(std::uint32_t id, std::uint32_t base) { horse_columns::BaseIndex::set(id, base); }
// part 0 or 1; 0 for another part or an id no table holds.
std::uint32_t horseNameId(std::uint32_t id, std::uint32_t part);
void setHorseNameId(std::uint32_t id, std::uint32_t part, std::uint32_t nameId);
// The two parts decoded and joined, by the getter of the table that holds the horse, in the
// next of that table's five buffers (the last five names of each table stay valid together).
const char* horseName(std::uint32_t id);
// The origin mark (or two spaces, or nothing when noSpaces) before the name, in the next of
// five buffers.
const char* horseNameWithMark(std::uint32_t id, std::uint32_t noSpaces);
const char* horseOriginMark(std::uint32_t id);

// --- Money and class ------------------------------------------------------------------

inline std::uint32_t horseClassEarningsStored(std::uint32_t id) { return horse_columns::ClassEarningsStored::get(id); }
inline void setHorseClassEarningsStored(std::uint32_t id, std::uint32_t v) { horse_columns::ClassEarningsStored::set(id, v); }
// Adds amount / 10 to the stored word (at most 65535); returns the new stored value.
inline std::uint32_t addHorseClassEarnings(std::uint32_t id, std::uint32_t amount) { return horse_columns::ClassEarningsStored::add(id, amount / 10); }
inline std::uint32_t horsePrizeMoneyStored(std::uint32_t id) { return horse_columns::PrizeMoneyStored::get(id); }
inline void setHorsePrizeMoneyStored(std::uint32_t id, std::uint32_t v) { horse_columns::PrizeMoneyStored::set(id, v); }
inline std::uint32_t addHorsePrizeMoney(std::uint32_t id, std::uint32_t amount) { return horse_columns::PrizeMoneyStored::add(id, amount / 10); }
inline std::uint32_t horsePrizeMoney(std::uint32_t id) { return horse_columns::PrizeMoney::get(id); }
inline std::uint32_t horseClassEarnings(std::uint32_t id) { return horse_columns::ClassEarnings::get(id); }
// Halved for a horse of 6 or more, and for a 5-year-old from August on.
std::uint32_t horseEffectiveClassEarnings(std::uint32_t id);

inline std::uint32_t horseClass(std::uint32_t id) { return horse_columns::Class::get(id); }
inline void setHorseClass(std::uint32_t id, std::uint32_t v) { horse_columns::Class::set(id, v); }
// The class the class rules give a horse of the age with the class earnings in the month
// (0-11); `current` where they leave the class as it is (no earnings yet at 3 or 4).
std::uint32_t classByEarnings(std::uint32_t age, std::uint32_t month, std::uint32_t earnings, std::uint32_t current);
// The class from the horse's age, the month and its class earnings.
void setHorseClassByEarnings(std::uint32_t id);

inline std::uint32_t horseBestGradeOlder(std::uint32_t id) { return horse_columns::BestGradeOlder::get(id); }
inline void setHorseBestGradeOlder(std::uint32_t id, std::uint32_t v) { horse_columns::BestGradeOlder::set(id, v); }
inline std::uint32_t horseBestGradeAt3(std::uint32_t id) { return horse_columns::BestGradeAt3::get(id); }
inline void setHorseBestGradeAt3(std::uint32_t id, std::uint32_t v) { horse_columns::BestGradeAt3::set(id, v); }
inline std::uint32_t horseBestGrade(std::uint32_t id) { return horse_columns::BestGrade::get(id); }
inline bool isG1Winner(std::uint32_t id) { return horseBestGrade(id) == 3; }
inline bool isG2PlusWinner(std::uint32_t id) { return horseBestGrade(id) >= 2; }
inline bool isGradedWinner(std::uint32_t id) { return horseBestGrade(id) >= 1; }
inline bool hasGradedWin(std::uint32_t id) { return horseBestGrade(id) >= 1; }

// --- Pedigree and people --------------------------------------------------------------

// Stored without a range test; a value wider than the field is refused, never spilled.
inline std::uint32_t horseDam(std::uint32_t id) { return horse_columns::Dam::get(id); }
inline void setHorseDam(std::uint32_t id, std::uint32_t v) { horse_columns::Dam::store(id, v); }
inline std::uint32_t horseSire(std::uint32_t id) { return horse_columns::Sire::get(id); }
inline void setHorseSire(std::uint32_t id, std::uint32_t v) { horse_columns::Sire::store(id, v); }
inline std::uint32_t horseBreeder(std::uint32_t id) { return horse_columns::Breeder::get(id); }
inline void setHorseBreeder(std::uint32_t id, std::uint32_t v) { horse_columns::Breeder::store(id, v); }
inline std::uint32_t horseOwner(std::uint32_t id) { return horse_columns::Owner::get(id); }
inline void setHorseOwner(std::uint32_t id, std::uint32_t v) { horse_columns::Owner::store(id, v); }
inline void clearHorseOwner(std::uint32_t id) { setHorseOwner(id, kNoOwner); }
inline std::uint32_t horseTrainer(std::uint32_t id) { return horse_columns::Trainer::get(id); }
inline void setHorseTrainer(std::uint32_t id, std::uint32_t v) { horse_columns::Trainer::store(id, v); }
inline void clearHorseTrainer(std::uint32_t id) { setHorseTrainer(id, kNoTrainer); }
inline std::uint32_t horseRestFarm(std::uint32_t id) { return horse_columns::RestFarm::get(id); }
inline void setHorseRestFarm(std::uint32_t id, std::uint32_t v) { horse_columns::RestFarm::store(id, v); }
inline void clearHorseRestFarm(std::uint32_t id) { setHorseRestFarm(id, kNoBreeder); }
inline std::uint32_t horseJockey(std::uint32_t id) { return horse_columns::Jockey::get(id); }
inline void setHorseJockey(std::uint32_t id, std::uint32_t v) { horse_columns::Jockey::set(id, v); }
inline void clearHorseJockey(std::uint32_t id) { setHorseJockey(id, kNoJockey); }

const char* horseDamName(std::uint32_t id);
const char* horseSireName(std::uint32_t id);
// The ancestor index of the dam's sire, and its name.
std::uint32_t horseDamSire(std::uint32_t id);
const char* horseDamSireName(std::uint32_t id);

bool isPlayersHorse(std::uint32_t id);
bool isClubOwnedHorse(std::uint32_t id);
bool isForeignBredHorse(std::uint32_t id);
bool isHomeBredPlayersHorse(std::uint32_t id);
bool isUsaHorse(std::uint32_t id);
bool isEuropeHorse(std::uint32_t id);

// --- Weight, condition, fatigue, vitality ----------------------------------------------

inline std::uint32_t horseBodyWeightCode(std::uint32_t id) { return horse_columns::BodyWeightCode::get(id); }
inline void setHorseBodyWeightCode(std::uint32_t id, std::uint32_t v) { horse_columns::BodyWeightCode::set(id, v); }
inline std::uint32_t addHorseBodyWeightCode(std::uint32_t id, std::uint32_t n) { return horse_columns::BodyWeightCode::add(id, n); }
inline std::uint32_t subtractHorseBodyWeightCode(std::uint32_t id, std::uint32_t n) { return horse_columns::BodyWeightCode::subtract(id, n); }
// 370 + 2 * code kg; an Oceania horse's is drawn around its ideal weight at every call.
inline std::uint32_t horseBodyWeight(std::uint32_t id) { return horse_columns::BodyWeight::get(id); }
// Code (kg - 370) / 2 computed without sign: below 370 or above 601 kg is refused.
inline void setHorseBodyWeight(std::uint32_t id, std::uint32_t kg) { setHorseBodyWeightCode(id, weightCodeOfKg(kg)); }
inline std::uint32_t gainHorseBodyWeight(std::uint32_t id, std::uint32_t kg) {
    return weightKgOfCode(addHorseBodyWeightCode(id, kg / 2));
}
inline std::uint32_t loseHorseBodyWeight(std::uint32_t id, std::uint32_t kg) {
    return weightKgOfCode(subtractHorseBodyWeightCode(id, kg / 2));
}

inline std::uint32_t horseIdealWeightCode(std::uint32_t id) { return horse_columns::IdealWeightCode::get(id); }
inline void setHorseIdealWeightCode(std::uint32_t id, std::uint32_t v) { horse_columns::IdealWeightCode::set(id, v); }
inline std::uint32_t horseIdealBodyWeight(std::uint32_t id) { return weightKgOfCode(horseIdealWeightCode(id)); }
inline void setHorseIdealBodyWeight(std::uint32_t id, std::uint32_t kg) {
    setHorseIdealWeightCode(id, weightCodeOfKg(kg));
}

// 0 thin (weight + 10 < ideal), 2 heavy (ideal + 10 < weight), else 1.
std::uint32_t weightState(std::uint32_t weight, std::uint32_t ideal);
std::uint32_t horseWeightState(std::uint32_t id);

inline std::uint32_t horseCondition(std::uint32_t id) { return horse_columns::Condition::get(id); }
inline void setHorseCondition(std::uint32_t id, std::uint32_t v) { horse_columns::Condition::set(id, v); }
inline std::uint32_t addHorseCondition(std::uint32_t id, std::uint32_t n) { return horse_columns::Condition::add(id, n); }
inline std::uint32_t subtractHorseCondition(std::uint32_t id, std::uint32_t n) { return horse_columns::Condition::subtract(id, n); }
// 0 for 0-11, 1 for 12-23, 2 for 24-27, 3 for 28-31.
std::uint32_t conditionLevel(std::uint32_t condition);
inline std::uint32_t horseConditionLevel(std::uint32_t id) { return conditionLevel(horseCondition(id)); }
const char* horseConditionMark(std::uint32_t id);
inline bool isHorseConditionFalling(std::uint32_t id) { return horse_columns::ConditionFalling::get(id) != 0; }
inline void setHorseConditionFalling(std::uint32_t id, std::uint32_t v) { horse_columns::ConditionFalling::set(id, v); }

inline std::uint32_t horseFatigue(std::uint32_t id) { return horse_columns::Fatigue::get(id); }
inline void setHorseFatigue(std::uint32_t id, std::uint32_t v) { horse_columns::Fatigue::set(id, v); }
inline std::uint32_t addHorseFatigue(std::uint32_t id, std::uint32_t n) { return horse_columns::Fatigue::add(id, n); }
inline std::uint32_t reduceHorseFatigue(std::uint32_t id, std::uint32_t n) { return horse_columns::Fatigue::subtract(id, n); }

inline std::uint32_t horseVitality(std::uint32_t id) { return horse_columns::Vitality::get(id); }
inline void setHorseVitality(std::uint32_t id, std::uint32_t v) { horse_columns::Vitality::set(id, v); }
inline std::uint32_t reduceHorseVitality(std::uint32_t id, std::uint32_t n) { return horse_columns::Vitality::subtract(id, n); }

// --- Stable state ---------------------------------------------------------------------

inline std::uint32_t horseWeeksAtPasture(std::uint32_t id) { return horse_columns::WeeksAtPasture::get(id); }
// A non-zero count on one of the player's horses also clears its slot's condition plan.
void setHorseWeeksAtPasture(std::uint32_t id, std::uint32_t weeks);
inline std::uint32_t countDownHorseWeeksAtPasture(std::uint32_t id) { return horse_columns::WeeksAtPasture::subtract(id, 1); }

inline std::uint32_t horseLayoffReason(std::uint32_t id) { return horse_columns::LayoffReason::get(id); }
inline void setHorseLayoffReason(std::uint32_t id, std::uint32_t v) { horse_columns::LayoffReason::set(id, v); }
inline void clearHorseLayoffReason(std::uint32_t id) { setHorseLayoffReason(id, 0); }
inline std::uint32_t horseOriginClass(std::uint32_t id) { return horse_columns::OriginClass::get(id); }
inline void setHorseOriginClass(std::uint32_t id, std::uint32_t v) { horse_columns::OriginClass::set(id, v); }
// Where a main-table horse is kept: in training at its stable, resting at a farm, or entered
// abroad for an overseas race. The record keeps it in two bits; any other horse reads
// InTraining.
enum class HorseStatus : std::uint8_t { InTraining = 0, Resting = 1, Abroad = 2 };
inline HorseStatus horseStatus(std::uint32_t id) { return static_cast<HorseStatus>(horse_columns::Status::get(id)); }
inline void setHorseStatus(std::uint32_t id, HorseStatus status) {
    horse_columns::Status::set(id, static_cast<std::uint32_t>(status));
}
inline bool isHorseResting(std::uint32_t id) { return horseStatus(id) == HorseStatus::Resting; }
inline std::uint32_t horseBuild(std::uint32_t id) { return horse_columns::Build::get(id); }
inline void setHorseBuild(std::uint32_t id, std::uint32_t v) { horse_columns::Build::set(id, v); }

inline bool isHorseRetired(std::uint32_t id) { return horse_columns::Retired::get(id) != 0; }
inline void setHorseRetired(std::uint32_t id, std::uint32_t v) { horse_columns::Retired::setFlag(id, v); }
inline void clearHorseRetired(std::uint32_t id) { setHorseRetired(id, 0); }
inline bool isHorseAtStud(std::uint32_t id) { return horse_columns::AtStud::get(id) != 0; }
inline void setHorseAtStud(std::uint32_t id, std::uint32_t v) { horse_columns::AtStud::setFlag(id, v); }
inline void clearHorseAtStud(std::uint32_t id) { setHorseAtStud(id, 0); }
inline std::uint32_t horseSex(std::uint32_t id) { return horse_columns::Sex::get(id); }
inline void setHorseSex(std::uint32_t id, std::uint32_t v) { horse_columns::Sex::set(id, v); }
inline bool isMaleHorse(std::uint32_t id) { return horseSex(id) == 0; }

// The flag of a race right's kind (kColtsClassicsRight ... kSelectedFieldRight of
// programme/world/RaceRights.h); no right of another kind.
bool hasHorseRaceRight(std::uint32_t id, std::uint32_t kind);
void setHorseRaceRight(std::uint32_t id, std::uint32_t kind, std::uint32_t flag);

// --- Races ----------------------------------------------------------------------------

inline RaceKey horseNextRace(std::uint32_t id) { return RaceKey::fromData(getWord16<horse_columns::NextRace>(id)); }
// Stores the next race (a race key, 0xFFFF none or 0xFFFE rest at a farm) in the table that
// holds the horse, with the horse's age at the race in the year field. A race the horse cannot
// run (past, this week without the allowance, while resting, a year the key cannot hold) is
// stored as none. Returns the race's new planned-entrant count when a career race was stored,
// else 0.
std::uint32_t setHorseNextRace(std::uint32_t id, RaceKey key, std::uint32_t allowThisWeek);
inline void clearHorseNextRace(std::uint32_t id) { setHorseNextRace(id, kNoRaceKey, 0); }
RaceKey horseNextRaceWithoutYear(std::uint32_t id);
inline RaceKey horseLatestResult(std::uint32_t id) {
    return RaceKey::fromData(getWord16<horse_columns::LatestResult>(id));
}
inline void setHorseLatestResult(std::uint32_t id, RaceKey key) { horse_columns::LatestResult::set(id, key.word()); }
inline void clearHorseLatestResult(std::uint32_t id) { setHorseLatestResult(id, kNoRaceKey); }

// Layoff reason, weeks at pasture, resting; the player's horses plan the rest in their slot,
// any other horse gets the rest marker as its next race.
void sendHorseToFarm(std::uint32_t id, std::uint32_t weeks, std::uint32_t reason);

// --- Growth ---------------------------------------------------------------------------

// curve[type][index] of the eight growth curves (index 0 January of age 3 ... 60 January of
// age 8); type and index are held to the table.
std::uint32_t growthCurveValue(std::uint32_t type, std::uint32_t index);
std::uint32_t horseGrowthFactor(std::uint32_t id);
std::int32_t horseGrowthAdjustment(std::uint32_t id);
// Clamps to -100..100 (main and abroad horses only).
void setHorseGrowthAdjustment(std::uint32_t id, std::int32_t value);
std::int32_t addHorseGrowthAdjustment(std::uint32_t id, std::int32_t n);
void resetHorseGrowthAdjustment(std::uint32_t id);

// --- Region and texts -----------------------------------------------------------------

std::uint32_t horseRegion(std::uint32_t id);
std::uint32_t horseRegionGroup(std::uint32_t id);
const char* horseClassText(std::uint32_t id);
const char* horseSexName(std::uint32_t id);
const char* horseLayoffReasonName(std::uint32_t id);
const char* horseRegionName(std::uint32_t id);
const char* horseDistanceAptitudeName(std::uint32_t id);
const char* horseCoatColourName(std::uint32_t id);
const char* horseBloodLineName(std::uint32_t id);

// --- Innate values (the horse's base record) ------------------------------------------

inline std::uint32_t horseAbility(std::uint32_t id) { return InnateColumn<BaseHorseRecord::Ability>::get(id); }
inline void setHorseAbility(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::Ability>::set(id, v); }
inline std::uint32_t addHorseAbility(std::uint32_t id, std::uint32_t n) { return InnateColumn<BaseHorseRecord::Ability>::add(id, n); }
inline std::uint32_t horseSpeed(std::uint32_t id) { return InnateColumn<BaseHorseRecord::Speed>::get(id); }
inline void setHorseSpeed(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::Speed>::set(id, v); }
inline std::uint32_t horseStamina(std::uint32_t id) { return InnateColumn<BaseHorseRecord::Stamina>::get(id); }
inline void setHorseStamina(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::Stamina>::set(id, v); }
inline std::uint32_t horseVitalityCapCode(std::uint32_t id) { return InnateColumn<BaseHorseRecord::VitalityCapCode>::get(id); }
inline void setHorseVitalityCapCode(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::VitalityCapCode>::set(id, v); }
inline std::uint32_t horseVitalityCap(std::uint32_t id) { return 100 + 2 * horseVitalityCapCode(id); }
// Code (points - 100) / 2 computed without sign: below 100 is refused.
inline void setHorseVitalityCap(std::uint32_t id, std::uint32_t points) { setHorseVitalityCapCode(id, (points - 100) / 2); }
// Not inline: the race keys and other modules take a horse's age without this header's weight.
std::uint32_t horseAge(std::uint32_t id);
inline void setHorseAge(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::Age>::set(id, v); }
inline std::uint32_t horseBloodLine(std::uint32_t id) { return InnateColumn<BaseHorseRecord::BloodLine>::get(id); }
inline void setHorseBloodLine(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::BloodLine>::set(id, v); }
inline std::uint32_t horseCoatColour(std::uint32_t id) { return InnateColumn<BaseHorseRecord::CoatColour>::get(id); }
inline void setHorseCoatColour(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::CoatColour>::set(id, v); }
inline std::uint32_t horseCoatGroup(std::uint32_t id) { return coatGroup(horseCoatColour(id)); }
inline std::uint32_t horseEarlySpeed(std::uint32_t id) { return InnateColumn<BaseHorseRecord::EarlySpeed>::get(id); }
inline void setHorseEarlySpeed(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::EarlySpeed>::set(id, v); }
inline std::uint32_t addHorseEarlySpeed(std::uint32_t id, std::uint32_t n) { return InnateColumn<BaseHorseRecord::EarlySpeed>::add(id, n); }
inline std::uint32_t horseGrowthType(std::uint32_t id) { return InnateColumn<BaseHorseRecord::GrowthType>::get(id); }
inline void setHorseGrowthType(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::GrowthType>::set(id, v); }
inline std::uint32_t horseGrit(std::uint32_t id) { return InnateColumn<BaseHorseRecord::Grit>::get(id); }
inline void setHorseGrit(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::Grit>::set(id, v); }
inline std::uint32_t horseTravelTolerance(std::uint32_t id) { return InnateColumn<BaseHorseRecord::TravelTolerance>::get(id); }
inline void setHorseTravelTolerance(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::TravelTolerance>::set(id, v); }
inline std::uint32_t horseFinishKick(std::uint32_t id) { return InnateColumn<BaseHorseRecord::FinishKick>::get(id); }
inline void setHorseFinishKick(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::FinishKick>::set(id, v); }
inline std::uint32_t addHorseFinishKick(std::uint32_t id, std::uint32_t n) { return InnateColumn<BaseHorseRecord::FinishKick>::add(id, n); }
inline bool hasStrongFinishKick(std::uint32_t id) { return isStrongFinishKick(horseFinishKick(id)); }
inline std::uint32_t horseTemperament(std::uint32_t id) { return InnateColumn<BaseHorseRecord::Temperament>::get(id); }
inline void setHorseTemperament(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::Temperament>::set(id, v); }
inline std::uint32_t horseHeavyTrackAptitude(std::uint32_t id) { return InnateColumn<BaseHorseRecord::HeavyTrackAptitude>::get(id); }
inline void setHorseHeavyTrackAptitude(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::HeavyTrackAptitude>::set(id, v); }
inline std::uint32_t horseDirtAptitude(std::uint32_t id) { return InnateColumn<BaseHorseRecord::DirtAptitude>::get(id); }
inline void setHorseDirtAptitude(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::DirtAptitude>::set(id, v); }
inline std::uint32_t horseTurfAptitude(std::uint32_t id) { return InnateColumn<BaseHorseRecord::TurfAptitude>::get(id); }
inline void setHorseTurfAptitude(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::TurfAptitude>::set(id, v); }
inline std::uint32_t horseFaceMarking(std::uint32_t id) { return InnateColumn<BaseHorseRecord::FaceMarking>::get(id); }
inline void setHorseFaceMarking(std::uint32_t id, std::uint32_t v) { InnateColumn<BaseHorseRecord::FaceMarking>::set(id, v); }
inline std::uint32_t horseLegMarking(std::uint32_t id, std::uint32_t leg) { return baseHorseLegMarking(horseBaseIndex(id), leg); }
inline void setHorseLegMarking(std::uint32_t id, std::uint32_t leg, std::uint32_t flag) { setBaseHorseLegMarking(horseBaseIndex(id), leg, flag); }
inline std::uint32_t horseCarriesWeightWell(std::uint32_t id) { return InnateColumn<BaseHorseRecord::CarriesWeightWell>::get(id); }
inline void setHorseCarriesWeightWell(std::uint32_t id, std::uint32_t flag) { setBaseHorseCarriesWeightWell(horseBaseIndex(id), flag); }
inline std::uint32_t horseRunningStyle(std::uint32_t id) { return baseHorseRunningStyle(horseBaseIndex(id)); }
inline std::uint32_t horseDistanceAptitude(std::uint32_t id) { return baseHorseDistanceAptitude(horseBaseIndex(id)); }

// --- Race gear and colours ------------------------------------------------------------

bool horseWearsGear1(std::uint32_t id);
bool horseWearsGear2(std::uint32_t id);
bool horseWearsGear3(std::uint32_t id);
bool horseWearsGear4(std::uint32_t id);
bool horseWearsGear5(std::uint32_t id);
// The picture variant 1-8 of a worn gear, 0 when not worn.
std::uint32_t horseGear1(std::uint32_t id);
std::uint32_t horseGear2(std::uint32_t id);
std::uint32_t horseGear3(std::uint32_t id);
std::uint32_t horseGear4(std::uint32_t id);
std::uint32_t horseGear5(std::uint32_t id);
std::uint32_t horseColour1(std::uint32_t id);
std::uint32_t horseColour2(std::uint32_t id);
std::uint32_t horseColour3(std::uint32_t id);
std::uint32_t horseColour4(std::uint32_t id);
std::uint32_t horsePattern1(std::uint32_t id);
std::uint32_t horsePattern2(std::uint32_t id);
std::uint32_t horsePattern1Picture(std::uint32_t id);
std::uint32_t horsePattern2Picture(std::uint32_t id);

// All of the above at once, as horseGear1 to horseGear5, horseColour1 to horseColour4 and
// horsePattern1Picture and horsePattern2Picture called in that order would give them (a visiting
// horse's draws included), with the horse's kind, its stable slot or its trainer and owner looked
// up once: a race's field reads every runner's.
struct HorseGearAndSilks {
    std::uint32_t gear[5];
    std::uint32_t colour[4];
    std::uint32_t patternPicture[2];
};
HorseGearAndSilks horseGearAndSilks(std::uint32_t id);

// --- Records --------------------------------------------------------------------------

// Every default of a fresh record, for the table that holds the horse.
void initHorseRecord(std::uint32_t id);

// Whether HORSE.QVL's records (image, the spare record after them) are what a new game can use:
// every field that has a range within it (ids of the other tables or none, race keys, none or
// rest), and no two horses in training on one base record (as all of a zero-filled file are).
bool areHorsesUsable(const std::uint8_t* image);
// HORSE.QVL into the table at a new game: false when missing (the block stays), the fatal file
// message for a file of the wrong size or whose records are not usable.
bool loadHorseFile(const char* name = "HORSE.QVL");
bool loadHorseFileFrom(DataFile& file);

}  // namespace qv
