// Oceania horse records (OceaniaHorseMem, the image of OHORSE.QVL): four invited horses from
// Australia and New Zealand, horse ids 3700-3703 at index id - 3700. Their condition, fatigue
// and body weight are drawn anew at every read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceKey.h"
#include "world/HorseId.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

using OceaniaHorseTable = RecordTable<OceaniaHorseMem, kOceaniaHorseCount, 16>;

inline constexpr std::uint32_t kOceaniaWinPositions = 2;

// OceaniaHorseRecord, 16 bytes. Columns: field, value for an invalid index, accepted range.
struct OceaniaHorseRecord {
    using BaseIndex = Column<OceaniaHorseTable, Field16<0>, kNoBaseHorse, 0, kNoBaseHorse>;
    using NamePart0 = Column<OceaniaHorseTable, Field16<2>>;
    using NamePart1 = Column<OceaniaHorseTable, Field16<4>>;
    using IdealWeightCode = Column<OceaniaHorseTable, Field16<6, 0x007F>, 15, 0, 100>;
    using Sex = Column<OceaniaHorseTable, Field16<6, 0x0080>>;
    using Region = Column<OceaniaHorseTable, Field16<6, 0x0100>>;  // region - 6
    using NextRace = Column<OceaniaHorseTable, Field16<8>, 0xFFFF>;
    template <std::size_t Position>
    using Win = Column<OceaniaHorseTable, Field16<10 + 2 * Position>, 0xFFFF>;
    using Jockey = Column<OceaniaHorseTable, Field8<14>, kNoJockey, 0, kNoJockey>;
};

inline std::uint8_t* oceaniaHorseRecord(std::uint32_t i) { return OceaniaHorseTable::record(i); }

inline std::uint32_t oceaniaHorseBaseIndex(std::uint32_t i) { return OceaniaHorseRecord::BaseIndex::get(i); }
inline void setOceaniaHorseBaseIndex(std::uint32_t i, std::uint32_t v) { OceaniaHorseRecord::BaseIndex::set(i, v); }

std::uint32_t oceaniaHorseNameId(std::uint32_t i, std::uint32_t part);
void setOceaniaHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId);

inline std::uint32_t oceaniaHorseIdealWeightCode(std::uint32_t i) { return OceaniaHorseRecord::IdealWeightCode::get(i); }
inline void setOceaniaHorseIdealWeightCode(std::uint32_t i, std::uint32_t v) { OceaniaHorseRecord::IdealWeightCode::set(i, v); }
inline std::uint32_t oceaniaHorseIdealBodyWeight(std::uint32_t i) {
    return weightKgOfCode(oceaniaHorseIdealWeightCode(i));
}

inline std::uint32_t oceaniaHorseSex(std::uint32_t i) { return OceaniaHorseRecord::Sex::get(i); }
inline void setOceaniaHorseSex(std::uint32_t i, std::uint32_t v) { OceaniaHorseRecord::Sex::set(i, v); }

// Region 6 (豪州) or 7 (新国).
inline std::uint32_t oceaniaHorseRegion(std::uint32_t i) { return 6 + OceaniaHorseRecord::Region::get(i); }
void setOceaniaHorseRegion(std::uint32_t i, std::uint32_t region);
const char* oceaniaHorseRegionName(std::uint32_t i);

inline std::uint32_t oceaniaHorseJockey(std::uint32_t i) { return OceaniaHorseRecord::Jockey::get(i); }
inline void setOceaniaHorseJockey(std::uint32_t i, std::uint32_t v) { OceaniaHorseRecord::Jockey::set(i, v); }
inline void clearOceaniaHorseJockey(std::uint32_t i) { setOceaniaHorseJockey(i, kNoJockey); }

inline RaceKey oceaniaHorseNextRace(std::uint32_t i) {
    return RaceKey::fromData(getWord16<OceaniaHorseRecord::NextRace>(i));
}
void setOceaniaHorseNextRace(std::uint32_t i, RaceKey key);
inline void clearOceaniaHorseNextRace(std::uint32_t i) { setOceaniaHorseNextRace(i, kNoRaceKey); }

// Won races, positions 0-1 (0xFFFF outside); the setter takes a valid race name id or 0xFFFF.
std::uint32_t oceaniaHorseSlot(std::uint32_t i, std::uint32_t position);
void setOceaniaHorseSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId);
std::uint32_t addOceaniaHorseWin(std::uint32_t i, std::uint32_t nameId);
std::uint32_t addOceaniaHorseWinOfRace(std::uint32_t i, RaceId raceId);
void clearOceaniaHorseWins(std::uint32_t i);
// Positions holding a valid race name; out (if given) gets every position, 0xFFFF for others.
std::uint32_t oceaniaHorseWinCount(std::uint32_t i, std::uint16_t* out);

std::uint32_t oceaniaHorseAge(std::uint32_t i);
const char* oceaniaHorseName(std::uint32_t i);
// 10000 per listed win, at most 65535; class earnings half of it.
std::uint32_t oceaniaHorsePrizeMoney(std::uint32_t i);
inline std::uint32_t oceaniaHorseClassEarnings(std::uint32_t i) { return oceaniaHorsePrizeMoney(i) / 2; }
const char* oceaniaHorseBestWinName(std::uint32_t i);
inline std::uint32_t oceaniaHorseClass(std::uint32_t i) { return OceaniaHorseTable::isValid(i) ? 6 : 0; }
inline std::uint32_t oceaniaHorseBuild(std::uint32_t) { return 2; }
inline std::uint32_t oceaniaHorseBestGrade(std::uint32_t) { return 0; }
inline std::uint32_t oceaniaHorseBestGradeAt3(std::uint32_t) { return 0; }
inline std::uint32_t oceaniaHorseZeroField(std::uint32_t) { return 0; }

// Drawn at every call: condition 15-30, fatigue 0-31, body weight around the ideal weight.
std::uint32_t oceaniaHorseCondition(std::uint32_t i);
std::uint32_t oceaniaHorseFatigue(std::uint32_t i);
std::uint32_t oceaniaHorseBodyWeight(std::uint32_t i);

void resetOceaniaHorse(std::uint32_t i);

bool loadOceaniaHorseFile(const char* name = "OHORSE.QVL");

}  // namespace qv
