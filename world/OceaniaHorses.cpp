/*
 * Gives the Oceania horses their accessors, mostly by forwarding to the shared visiting-horse
 * template, bound here to this table, its record layout and two win positions. Handled here are
 * the region code, the condition and body weight draws, and the reset. Since those draws use the
 * random generator, a caller that needs one steady figure must keep the result of a single call.
 */
#include "world/OceaniaHorses.h"

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/VisitingHorseRecords.h"

namespace qv {

namespace {

using OceaniaRow = OceaniaHorseRecord;
using Oceania = VisitingHorseRecords<OceaniaHorseTable, OceaniaRow, kOceaniaWinPositions>;

}  // namespace

std::uint32_t oceaniaHorseNameId(std::uint32_t i, std::uint32_t part) { return Oceania::nameId(i, part); }
void setOceaniaHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
    Oceania::setNameId(i, part, nameId);
}

// One bit holds the region: 6 is stored as 0 and 7 as 1, and the getter adds the 6 back. Other
// values leave the record as it was.
void setOceaniaHorseRegion(std::uint32_t i, std::uint32_t region) {
    if (region == 6 || region == 7) OceaniaRow::Region::set(i, region - 6);
}

const char* oceaniaHorseRegionName(std::uint32_t i) { return regionName(oceaniaHorseRegion(i)); }

void setOceaniaHorseNextRace(std::uint32_t i, RaceKey key) { Oceania::setNextRace(i, oceaniaHorseId(i), key); }

std::uint32_t oceaniaHorseSlot(std::uint32_t i, std::uint32_t position) { return Oceania::slot(i, position); }
void setOceaniaHorseSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId) {
    Oceania::setSlot(i, position, nameId);
}
std::uint32_t addOceaniaHorseWin(std::uint32_t i, std::uint32_t nameId) { return Oceania::addWin(i, nameId); }
std::uint32_t addOceaniaHorseWinOfRace(std::uint32_t i, RaceId raceId) { return Oceania::addWinOfRace(i, raceId); }
void clearOceaniaHorseWins(std::uint32_t i) { Oceania::clearWins(i); }
std::uint32_t oceaniaHorseWinCount(std::uint32_t i, std::uint16_t* out) { return Oceania::winCount(i, out); }

std::uint32_t oceaniaHorseAge(std::uint32_t i) { return Oceania::age(i); }
const char* oceaniaHorseName(std::uint32_t i) { return Oceania::name(i); }
// With two win positions this reaches 20000 at most.
std::uint32_t oceaniaHorsePrizeMoney(std::uint32_t i) { return Oceania::prizeMoney(i, 10000); }
const char* oceaniaHorseBestWinName(std::uint32_t i) { return Oceania::bestWinName(i); }

// An invalid index gives 0, which no draw for a valid horse can give.
std::uint32_t oceaniaHorseCondition(std::uint32_t i) {
    return OceaniaHorseTable::isValid(i) ? 15 + randomBelow(16) : 0;
}

std::uint32_t oceaniaHorseFatigue(std::uint32_t i) { return Oceania::fatigue(i); }

// The change is 0, 2, 4 or 6, then an even chance picks its direction: an ideal of 480 with change
// 6 gives 486 or 474. The limits are 370 and 600, and an invalid index gives 370 without using a
// draw.
std::uint32_t oceaniaHorseBodyWeight(std::uint32_t i) {
    if (!OceaniaHorseTable::isValid(i)) return 370;
    const std::uint32_t change = 2 * randomBelow(4);
    const std::uint32_t ideal = oceaniaHorseIdealBodyWeight(i);
    return chancePercent(50) ? addCapped(ideal, change, 600) : subtractFloored(ideal, change, 370);
}

void resetOceaniaHorse(std::uint32_t i) {
    setOceaniaHorseBaseIndex(i, kNoBaseHorse);
    setOceaniaHorseNameId(i, 0, 0xFFFF);
    setOceaniaHorseNameId(i, 1, 0xFFFF);
    setOceaniaHorseIdealWeightCode(i, 15);
    setOceaniaHorseSex(i, 0);
    // Takes the region itself, not the stored bit; a 0 here would be ignored and leave the old
    // region.
    setOceaniaHorseRegion(i, 6);
    clearOceaniaHorseNextRace(i);
    clearOceaniaHorseWins(i);
    setOceaniaHorseJockey(i, kNoJockey);
}

bool loadOceaniaHorseFile(const char* name) { return loadMasterFile<OceaniaHorseTable>(name); }

}  // namespace qv
