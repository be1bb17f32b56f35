// Foreign horse records (AbroadHorseMem, the image of AHORSE.QVL): the horses of the USA and
// Europe, horse ids 2400-3699 at table index id - 2400. A smaller record than a domestic horse's:
// its prize money serves as class earnings, its class is always open, one best-grade field
// serves all ages.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceKey.h"
#include "world/HorseId.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using AbroadHorseTable = RecordTable<AbroadHorseMem, kAbroadHorseCount, 24>;

// AbroadHorseRecord, 24 bytes. Columns: field, value for an invalid index, accepted range.
struct AbroadHorseRecord {
    using BaseIndex = Column<AbroadHorseTable, Field16<0>, kNoBaseHorse, 0, kNoBaseHorse>;
    using NamePart0 = Column<AbroadHorseTable, Field16<2>>;
    using NamePart1 = Column<AbroadHorseTable, Field16<4>>;
    using PrizeMoneyStored = Column<AbroadHorseTable, Field16<6>>;
    using Breeder = Column<AbroadHorseTable, Field32<8, 0x0000007F>, kNoBreeder>;
    using BodyWeightCode = Column<AbroadHorseTable, Field32<8, 0x00003F80>, 0, 0, 115>;
    using IdealWeightCode = Column<AbroadHorseTable, Field32<8, 0x001FC000>, 15, 0, 100>;
    using Condition = Column<AbroadHorseTable, Field32<8, 0x03E00000>>;
    using Fatigue = Column<AbroadHorseTable, Field32<8, 0x7C000000>>;
    using AtStud = Column<AbroadHorseTable, Field32<8, 0x80000000>>;
    using Dam = Column<AbroadHorseTable, Field32<12, 0x00000FFF>, kNoMare>;
    using Sire = Column<AbroadHorseTable, Field32<12, 0x001FF000>, kNoSire>;
    using Trainer = Column<AbroadHorseTable, Field32<12, 0x0FE00000>, kNoTrainer>;
    using Build = Column<AbroadHorseTable, Field32<12, 0x30000000>, 2, 0, 2>;
    using Sex = Column<AbroadHorseTable, Field32<12, 0x40000000>>;
    using ConditionFalling = Column<AbroadHorseTable, Field32<12, 0x80000000>>;
    using Owner = Column<AbroadHorseTable, Field16<16, 0x007F>, kNoOwner>;
    using Retired = Column<AbroadHorseTable, Field16<16, 0x0080>>;
    using BestGrade = Column<AbroadHorseTable, Field16<16, 0x0300>>;
    using NextRace = Column<AbroadHorseTable, Field16<18>, 0xFFFF>;
    using LatestResult = Column<AbroadHorseTable, Field16<20>, 0xFFFF>;
    using GrowthAdjustment = Field8<22>;  // signed byte -100..100
    using Jockey = Column<AbroadHorseTable, Field8<23>, kNoJockey, 0, kNoJockey>;
};

// Takes a table index, not a horse id: id 2400 is index 0 and id 3699 is index 1299. A write
// through the raw pointer skips the ranges that the columns name.
inline std::uint8_t* abroadHorseRecord(std::uint32_t i) { return AbroadHorseTable::record(i); }

// Links the horse to its innate values in the base horse table. kNoBaseHorse is both the answer
// for an invalid index and the top of the accepted range, so a horse without a base record and an
// index outside the table read alike.
inline std::uint32_t abroadHorseBaseIndex(std::uint32_t i) { return AbroadHorseRecord::BaseIndex::get(i); }
inline void setAbroadHorseBaseIndex(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::BaseIndex::set(i, v); }

// part 0 or 1; 0 for another part.
std::uint32_t abroadHorseNameId(std::uint32_t i, std::uint32_t part);
void setAbroadHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId);

// The unit is ten: 16 bits reach 65535, which stands for 655,350 in prize money.
inline std::uint32_t abroadHorsePrizeMoneyStored(std::uint32_t i) { return AbroadHorseRecord::PrizeMoneyStored::get(i); }
// v is in tens, so divide an amount by 10 first: 12,340 is stored as 1,234, and a remainder below
// ten is lost.
inline void setAbroadHorsePrizeMoneyStored(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::PrizeMoneyStored::set(i, v); }
// Stored prize money * 10; also its class earnings.
inline std::uint32_t abroadHorsePrizeMoney(std::uint32_t i) { return abroadHorsePrizeMoneyStored(i) * 10; }

// Seven bits hold 0-127. The breeder shares the 32-bit word at byte 8 with the weight codes,
// condition, fatigue and the stud flag; together they fill it, so no field there can grow without
// moving another.
inline std::uint32_t abroadHorseBreeder(std::uint32_t i) { return AbroadHorseRecord::Breeder::get(i); }
inline void setAbroadHorseBreeder(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Breeder::store(i, v); }

inline std::uint32_t abroadHorseBodyWeightCode(std::uint32_t i) { return AbroadHorseRecord::BodyWeightCode::get(i); }
inline void setAbroadHorseBodyWeightCode(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::BodyWeightCode::set(i, v); }
// Worked out from the code at each call. For an invalid index the code is 0, so the answer is
// whatever weight code 0 stands for.
inline std::uint32_t abroadHorseBodyWeight(std::uint32_t i) { return weightKgOfCode(abroadHorseBodyWeightCode(i)); }

inline std::uint32_t abroadHorseIdealWeightCode(std::uint32_t i) { return AbroadHorseRecord::IdealWeightCode::get(i); }
inline void setAbroadHorseIdealWeightCode(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::IdealWeightCode::set(i, v); }
// An invalid index converts code 15 here, against code 0 for the body weight, so the two weights
// of such an index need not agree.
inline std::uint32_t abroadHorseIdealBodyWeight(std::uint32_t i) {
    return weightKgOfCode(abroadHorseIdealWeightCode(i));
}

// Condition and fatigue have five bits each, so 0-31.
inline std::uint32_t abroadHorseCondition(std::uint32_t i) { return AbroadHorseRecord::Condition::get(i); }
inline void setAbroadHorseCondition(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Condition::set(i, v); }
inline std::uint32_t abroadHorseFatigue(std::uint32_t i) { return AbroadHorseRecord::Fatigue::get(i); }
inline void setAbroadHorseFatigue(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Fatigue::set(i, v); }

inline bool isAbroadHorseAtStud(std::uint32_t i) { return AbroadHorseRecord::AtStud::get(i) != 0; }
inline void setAbroadHorseAtStud(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::AtStud::setFlag(i, v); }

// Dam, sire and trainer share the 32-bit word at byte 12, with 12, 9 and 7 bits: the highest
// values that fit are 4095, 511 and 127. A none value has to fit its width too if it is to be
// stored.
inline std::uint32_t abroadHorseDam(std::uint32_t i) { return AbroadHorseRecord::Dam::get(i); }
inline void setAbroadHorseDam(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Dam::store(i, v); }
inline std::uint32_t abroadHorseSire(std::uint32_t i) { return AbroadHorseRecord::Sire::get(i); }
inline void setAbroadHorseSire(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Sire::store(i, v); }
inline std::uint32_t abroadHorseTrainer(std::uint32_t i) { return AbroadHorseRecord::Trainer::get(i); }
inline void setAbroadHorseTrainer(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Trainer::store(i, v); }

// 2 for an invalid index; a fresh record has 1.
inline std::uint32_t abroadHorseBuild(std::uint32_t i) { return AbroadHorseRecord::Build::get(i); }
// Two bits could hold 3, but the column accepts only 0-2.
inline void setAbroadHorseBuild(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Build::set(i, v); }
inline std::uint32_t abroadHorseSex(std::uint32_t i) { return AbroadHorseRecord::Sex::get(i); }
inline void setAbroadHorseSex(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Sex::set(i, v); }
inline bool isAbroadHorseConditionFalling(std::uint32_t i) { return AbroadHorseRecord::ConditionFalling::get(i) != 0; }
// Pass 0 or 1: the field is a single bit, and this goes through set where the stud and retired
// flags use setFlag.
inline void setAbroadHorseConditionFalling(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::ConditionFalling::set(i, v); }

inline std::uint32_t abroadHorseOwner(std::uint32_t i) { return AbroadHorseRecord::Owner::get(i); }
inline void setAbroadHorseOwner(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Owner::store(i, v); }
inline bool isAbroadHorseRetired(std::uint32_t i) { return AbroadHorseRecord::Retired::get(i) != 0; }
inline void setAbroadHorseRetired(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Retired::setFlag(i, v); }

// Two bits, so 0-3, beside the owner and the retired flag in the 16-bit word at byte 16; the top
// six bits of that word belong to no column.
inline std::uint32_t abroadHorseBestGrade(std::uint32_t i) { return AbroadHorseRecord::BestGrade::get(i); }
inline void setAbroadHorseBestGrade(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::BestGrade::set(i, v); }

inline RaceKey abroadHorseNextRace(std::uint32_t i) {
    return RaceKey::fromData(getWord16<AbroadHorseRecord::NextRace>(i));
}
// Leaves the old career race; keeps a new career race only when it lies in a later week.
void setAbroadHorseNextRace(std::uint32_t i, RaceKey key);
// Clears through the setter so that the horse also leaves its old career race; writing the field
// alone would not take it out of that race.
inline void clearAbroadHorseNextRace(std::uint32_t i) { setAbroadHorseNextRace(i, kNoRaceKey); }

inline RaceKey abroadHorseLatestResult(std::uint32_t i) {
    return RaceKey::fromData(getWord16<AbroadHorseRecord::LatestResult>(i));
}
// Only the stored word changes: unlike the next race, no career race is left or joined and no week
// is compared.
inline void setAbroadHorseLatestResult(std::uint32_t i, RaceKey key) {
    AbroadHorseRecord::LatestResult::set(i, key.word());
}
inline void clearAbroadHorseLatestResult(std::uint32_t i) { setAbroadHorseLatestResult(i, kNoRaceKey); }

// The field is a bare byte and not a column, so it has no built-in answer for an invalid index.
// The byte is signed: 0x9C, 156 when read unsigned, stands for -100.
std::int32_t abroadHorseGrowthAdjustment(std::uint32_t i);
// Clamps to -100..100; writes through the record lookup, so an invalid index changes only the
// spare record.
void setAbroadHorseGrowthAdjustment(std::uint32_t i, std::int32_t value);

// kNoJockey is the answer for an invalid index as well as a value that can be stored, so it does
// not tell the two cases apart.
inline std::uint32_t abroadHorseJockey(std::uint32_t i) { return AbroadHorseRecord::Jockey::get(i); }
inline void setAbroadHorseJockey(std::uint32_t i, std::uint32_t v) { AbroadHorseRecord::Jockey::set(i, v); }
inline void clearAbroadHorseJockey(std::uint32_t i) { setAbroadHorseJockey(i, kNoJockey); }

std::uint32_t abroadHorseAge(std::uint32_t i);
// The decoded name in the next of five 25-byte buffers; the empty text for an invalid index.
const char* abroadHorseName(std::uint32_t i);
// The answer rests on the index alone: 6, the open class, for a valid index whatever its prize
// money, and 0 outside the table.
inline std::uint32_t abroadHorseClass(std::uint32_t i) { return AbroadHorseTable::isValid(i) ? 6 : 0; }
// The record has no field for pasture weeks, so the index is ignored.
inline std::uint32_t abroadHorseWeeksAtPasture(std::uint32_t) { return 0; }
std::uint32_t abroadHorseWeightState(std::uint32_t i);
// The prize money of its results at its current age; 0 for an invalid index.
std::uint32_t abroadHorseEarningsThisYear(std::uint32_t i);

void initAbroadHorse(std::uint32_t i);

bool loadAbroadHorseFile(const char* name = "AHORSE.QVL");

}  // namespace qv
