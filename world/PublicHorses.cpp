/*
 * Binds generic horse code to the local-track table: names, win lists, age, prize money and
 * fatigue are one-line calls into a template given this table, its record layout and five win
 * positions. Plain fields go through the header's columns instead. Horses are addressed by table
 * index, not by horse id. Loading copies a whole file image over the block, so values set before a
 * successful load are lost.
 */
#include "world/PublicHorses.h"

#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/VisitingHorseRecords.h"

namespace qv {

namespace {

using R = PublicHorseRecord;
using Public = VisitingHorseRecords<PublicHorseTable, R, kPublicWinPositions>;

}  // namespace

std::uint32_t publicHorseNameId(std::uint32_t i, std::uint32_t part) { return Public::nameId(i, part); }
void setPublicHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
    Public::setNameId(i, part, nameId);
}

void setPublicHorseRegion(std::uint32_t i, std::uint32_t region) {
    // The range is tested before the subtraction because the stored value is region - 8: region 21
    // is kept as 13, while 7 would wrap round to a huge number.
    if (region >= 8 && region <= 21) R::Region::set(i, region - 8);
}

// An invalid index reads as region 8, so it gets that region's name.
const char* publicHorseRegionName(std::uint32_t i) { return regionName(publicHorseRegion(i)); }

void setPublicHorseNextRace(std::uint32_t i, RaceKey key) { Public::setNextRace(i, publicHorseId(i), key); }

std::uint32_t publicHorseSlot(std::uint32_t i, std::uint32_t position) { return Public::slot(i, position); }
void setPublicHorseSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId) {
    Public::setSlot(i, position, nameId);
}
std::uint32_t addPublicHorseWin(std::uint32_t i, std::uint32_t nameId) { return Public::addWin(i, nameId); }
std::uint32_t addPublicHorseWinOfRace(std::uint32_t i, RaceId raceId) { return Public::addWinOfRace(i, raceId); }
void clearPublicHorseWins(std::uint32_t i) { Public::clearWins(i); }
std::uint32_t publicHorseWinCount(std::uint32_t i, std::uint16_t* out) { return Public::winCount(i, out); }

std::uint32_t publicHorseAge(std::uint32_t i) { return Public::age(i); }
const char* publicHorseName(std::uint32_t i) { return Public::name(i); }
std::uint32_t publicHorsePrizeMoney(std::uint32_t i) { return Public::prizeMoney(i, 5000); }
const char* publicHorseBestWinName(std::uint32_t i) { return Public::bestWinName(i); }

std::uint32_t publicHorseFatigue(std::uint32_t i) { return Public::fatigue(i); }

std::uint32_t publicHorseWeightState(std::uint32_t i) {
    return weightState(publicHorseBodyWeight(i), publicHorseIdealBodyWeight(i));
}

// Touches each field of the layout, so nothing of a slot's former horse remains. Region 8 is
// stored as 0, and ideal weight code 15 equals the getter's answer for an invalid index.
void initPublicHorse(std::uint32_t i) {
    setPublicHorseBaseIndex(i, kNoBaseHorse);
    setPublicHorseNameId(i, 0, 0xFFFF);
    setPublicHorseNameId(i, 1, 0xFFFF);
    setPublicHorseIdealWeightCode(i, 15);
    setPublicHorseCondition(i, 0);
    setPublicHorseRegion(i, 8);
    setPublicHorseBodyWeightCode(i, 0);
    setPublicHorseSex(i, 0);
    setPublicHorseJockey(i, kNoJockey);
    clearPublicHorseNextRace(i);
    clearPublicHorseWins(i);
}

bool loadPublicHorseFile(const char* name) { return loadMasterFile<PublicHorseTable>(name); }

}  // namespace qv
