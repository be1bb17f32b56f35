// Local-track horse records (PublicHorseMem, the image of PHORSE.QVL): 136 horses of the local
// tracks, horse ids 3704-3839 at index id - 3704. Their fatigue is drawn anew at every read.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceKey.h"
#include "world/HorseId.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using PublicHorseTable = RecordTable<PublicHorseMem, kPublicHorseCount, 22>;

// Five 16-bit words from byte 12 end exactly at byte 22, the record size; a sixth position would
// reach into the next record.
inline constexpr std::uint32_t kPublicWinPositions = 5;

// PublicHorseRecord, 22 bytes. Columns: field, value for an invalid index, accepted range.
struct PublicHorseRecord {
    using BaseIndex = Column<PublicHorseTable, Field16<0>, kNoBaseHorse, 0, kNoBaseHorse>;
    using NamePart0 = Column<PublicHorseTable, Field16<2>>;
    using NamePart1 = Column<PublicHorseTable, Field16<4>>;
    using IdealWeightCode = Column<PublicHorseTable, Field16<6, 0x007F>, 15, 0, 100>;
    using Condition = Column<PublicHorseTable, Field16<6, 0x0F80>>;
    using Region = Column<PublicHorseTable, Field16<6, 0xF000>, 0, 0, 13>;  // region - 8
    using BodyWeightCode = Column<PublicHorseTable, Field8<8, 0x7F>, 0, 0, 115>;
    using Sex = Column<PublicHorseTable, Field8<8, 0x80>>;
    using Jockey = Column<PublicHorseTable, Field8<9>, kNoJockey, 0, kNoJockey>;
    using NextRace = Column<PublicHorseTable, Field16<10>, 0xFFFF>;
    // Position 0 lies at byte 12 and position 4 at byte 20. The position is a template argument,
    // so one known only at run time must first be mapped to a column.
    template <std::size_t Position>
    using Win = Column<PublicHorseTable, Field16<12 + 2 * Position>, 0xFFFF>;
};

// Never null: an invalid index gives the spare record and an unallocated block gives scratch
// memory. Writes through this pointer bypass the range checks of the columns.
inline std::uint8_t* publicHorseRecord(std::uint32_t i) { return PublicHorseTable::record(i); }

// An invalid index reads as kNoBaseHorse, just like a horse without a base record.
inline std::uint32_t publicHorseBaseIndex(std::uint32_t i) { return PublicHorseRecord::BaseIndex::get(i); }
inline void setPublicHorseBaseIndex(std::uint32_t i, std::uint32_t v) { PublicHorseRecord::BaseIndex::set(i, v); }

std::uint32_t publicHorseNameId(std::uint32_t i, std::uint32_t part);
void setPublicHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId);

// The field is seven bits wide but its setter takes only 0 to 100. It shares the word at byte 6
// with condition and region, so change one of them through its column, not by writing the whole
// word.
inline std::uint32_t publicHorseIdealWeightCode(std::uint32_t i) { return PublicHorseRecord::IdealWeightCode::get(i); }
inline void setPublicHorseIdealWeightCode(std::uint32_t i, std::uint32_t v) { PublicHorseRecord::IdealWeightCode::set(i, v); }
inline std::uint32_t publicHorseIdealBodyWeight(std::uint32_t i) {
    return weightKgOfCode(publicHorseIdealWeightCode(i));
}
// Code (kg - 370) / 2 computed without sign, so a weight below 370 is refused.
inline void setPublicHorseIdealBodyWeight(std::uint32_t i, std::uint32_t kg) {
    // Halving drops the odd kilogram: 470 and 471 kg both give code 50. 570 kg gives 100, the
    // highest code accepted; from 572 kg on the old value stays.
    setPublicHorseIdealWeightCode(i, weightCodeOfKg(kg));
}

inline std::uint32_t publicHorseCondition(std::uint32_t i) { return PublicHorseRecord::Condition::get(i); }
// Five bits without a narrower range: 31 is stored, 32 is refused and does not spill into the
// region bits.
inline void setPublicHorseCondition(std::uint32_t i, std::uint32_t v) { PublicHorseRecord::Condition::set(i, v); }

// Regions 8-21, the local tracks.
inline std::uint32_t publicHorseRegion(std::uint32_t i) { return 8 + PublicHorseRecord::Region::get(i); }
// Takes the region number itself, 8 to 21, not the stored offset; any other number leaves the
// record as it is.
void setPublicHorseRegion(std::uint32_t i, std::uint32_t region);
const char* publicHorseRegionName(std::uint32_t i);

// An invalid index answers code 0 here but 15 for the ideal weight, so its two weights differ.
inline std::uint32_t publicHorseBodyWeightCode(std::uint32_t i) { return PublicHorseRecord::BodyWeightCode::get(i); }
inline void setPublicHorseBodyWeightCode(std::uint32_t i, std::uint32_t v) { PublicHorseRecord::BodyWeightCode::set(i, v); }
inline std::uint32_t publicHorseBodyWeight(std::uint32_t i) { return weightKgOfCode(publicHorseBodyWeightCode(i)); }
inline void setPublicHorseBodyWeight(std::uint32_t i, std::uint32_t kg) {
    // The limit is higher than for the ideal weight: 600 kg gives code 115 and is stored, 602 kg
    // gives 116 and is refused.
    setPublicHorseBodyWeightCode(i, weightCodeOfKg(kg));
}

inline std::uint32_t publicHorseSex(std::uint32_t i) { return PublicHorseRecord::Sex::get(i); }
// One bit, the top one of the body weight byte. A value of 2 or more is refused, not turned into
// 1.
inline void setPublicHorseSex(std::uint32_t i, std::uint32_t v) { PublicHorseRecord::Sex::set(i, v); }

inline std::uint32_t publicHorseJockey(std::uint32_t i) { return PublicHorseRecord::Jockey::get(i); }
// kNoJockey is the highest value accepted and also the answer for an invalid index, so a reader
// cannot tell the two cases apart.
inline void setPublicHorseJockey(std::uint32_t i, std::uint32_t v) { PublicHorseRecord::Jockey::set(i, v); }
inline void clearPublicHorseJockey(std::uint32_t i) { setPublicHorseJockey(i, kNoJockey); }

inline RaceKey publicHorseNextRace(std::uint32_t i) {
    // The key's data is the whole stored word, so it is read uncut as 16 bits; an invalid index
    // hands 0xFFFF to fromData.
    return RaceKey::fromData(getWord16<PublicHorseRecord::NextRace>(i));
}
void setPublicHorseNextRace(std::uint32_t i, RaceKey key);
// Uses the full setter, which also passes the horse id, so that clearing and setting a race take
// the same path.
inline void clearPublicHorseNextRace(std::uint32_t i) { setPublicHorseNextRace(i, kNoRaceKey); }

// Won races, positions 0-4 (0xFFFF outside); the setter takes a valid race name id or 0xFFFF.
std::uint32_t publicHorseSlot(std::uint32_t i, std::uint32_t position);
void setPublicHorseSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId);
std::uint32_t addPublicHorseWin(std::uint32_t i, std::uint32_t nameId);
std::uint32_t addPublicHorseWinOfRace(std::uint32_t i, RaceId raceId);
void clearPublicHorseWins(std::uint32_t i);
std::uint32_t publicHorseWinCount(std::uint32_t i, std::uint16_t* out);

std::uint32_t publicHorseAge(std::uint32_t i);
const char* publicHorseName(std::uint32_t i);
// 5000 per listed win, at most 65535; class earnings half of it.
std::uint32_t publicHorsePrizeMoney(std::uint32_t i);
// The record has no earnings field: the amount follows from the win list at each call. Three
// listed wins give 15000 in prize money and 7500 here.
inline std::uint32_t publicHorseClassEarnings(std::uint32_t i) { return publicHorsePrizeMoney(i) / 2; }
const char* publicHorseBestWinName(std::uint32_t i);
// Class is not stored either. Validity looks at the low 16 bits only, so 0x10000 counts as index 0
// and gives 6.
inline std::uint32_t publicHorseClass(std::uint32_t i) { return PublicHorseTable::isValid(i) ? 6 : 0; }
// This and the next three functions ignore the index, because the record has no field for these
// values; an invalid index gets the same constant.
inline std::uint32_t publicHorseBuild(std::uint32_t) { return 2; }
inline std::uint32_t publicHorseBestGrade(std::uint32_t) { return 0; }
inline std::uint32_t publicHorseZeroField(std::uint32_t) { return 0; }
inline std::uint32_t publicHorseWeeksAtPasture(std::uint32_t) { return 0; }

// Drawn at every call: 0-31.
std::uint32_t publicHorseFatigue(std::uint32_t i);
std::uint32_t publicHorseWeightState(std::uint32_t i);

void initPublicHorse(std::uint32_t i);

// With 136 horses and the spare record at 22 bytes each, the file must be 3014 bytes long.
bool loadPublicHorseFile(const char* name = "PHORSE.QVL");

}  // namespace qv
