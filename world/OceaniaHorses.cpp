#include "world/OceaniaHorses.h"

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "world/BaseHorses.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseNames.h"
#include "world/HorseNextRace.h"
#include "world/RankedWins.h"

namespace qv {

using namespace plat::literals;

namespace {

using OceaniaRow = OceaniaHorseRecord;

using OceaniaSlotGetter = std::uint32_t (*)(std::uint32_t);
using OceaniaSlotSetter = void (*)(std::uint32_t, std::uint32_t);
constexpr OceaniaSlotGetter kOceaniaSlotGetters[kOceaniaWinPositions] = {OceaniaRow::Win0::get, OceaniaRow::Win1::get};
constexpr OceaniaSlotSetter kOceaniaSlotSetters[kOceaniaWinPositions] = {OceaniaRow::Win0::set, OceaniaRow::Win1::set};

}  // namespace

std::uint32_t oceaniaHorseNameId(std::uint32_t i, std::uint32_t part) {
    if (part == 0) return OceaniaRow::NamePart0::get(i);
    return part == 1 ? OceaniaRow::NamePart1::get(i) : 0;
}

void setOceaniaHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
    if (!isNameIdOrNone(nameId)) return;
    if (part == 0) OceaniaRow::NamePart0::set(i, nameId);
    if (part == 1) OceaniaRow::NamePart1::set(i, nameId);
}

void setOceaniaHorseRegion(std::uint32_t i, std::uint32_t region) {
    if (region == 6 || region == 7) OceaniaRow::Region::set(i, region - 6);
}

const char* oceaniaHorseRegionName(std::uint32_t i) { return regionName(oceaniaHorseRegion(i)); }

void setOceaniaHorseNextRace(std::uint32_t i, RaceKey key) {
    if (!OceaniaHorseTable::isValid(i)) return;
    leaveNextRace(oceaniaHorseNextRace(i), oceaniaHorseId(i));
    OceaniaRow::NextRace::set(i, visitorNextRaceToStore(key, oceaniaHorseAge(i)).word());
}

std::uint32_t oceaniaHorseSlot(std::uint32_t i, std::uint32_t position) {
    return position < kOceaniaWinPositions ? kOceaniaSlotGetters[position](i) : 0xFFFF;
}

void setOceaniaHorseSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId) {
    if (position >= kOceaniaWinPositions) return;
    if (isValidRaceNameId(nameId) || nameId == 0xFFFF) kOceaniaSlotSetters[position](i, nameId);
}

std::uint32_t addOceaniaHorseWin(std::uint32_t i, std::uint32_t nameId) {
    if (!OceaniaHorseTable::isValid(i)) return 0;
    std::uint16_t list[kRankedWinPositions];
    for (std::uint32_t p = 0; p < kRankedWinPositions; ++p) {
        list[p] = static_cast<std::uint16_t>(oceaniaHorseSlot(i, p));
    }
    const std::uint32_t result = insertRankedWin(list, nameId);
    for (std::uint32_t p = 0; p < kOceaniaWinPositions; ++p) setOceaniaHorseSlot(i, p, list[p]);
    return result;
}

std::uint32_t addOceaniaHorseWinOfRace(std::uint32_t i, std::uint32_t raceId) {
    return addOceaniaHorseWin(i, raceNameId(raceId));
}

void clearOceaniaHorseWins(std::uint32_t i) {
    for (std::uint32_t p = 0; p < kOceaniaWinPositions; ++p) setOceaniaHorseSlot(i, p, 0xFFFF);
}

std::uint32_t oceaniaHorseWinCount(std::uint32_t i, std::uint16_t* out) {
    std::uint32_t count = 0;
    for (std::uint32_t p = 0; p < kOceaniaWinPositions; ++p) {
        const std::uint32_t name = oceaniaHorseSlot(i, p);
        const bool won = isValidRaceNameId(name);
        count += won ? 1 : 0;
        if (out != nullptr) out[p] = static_cast<std::uint16_t>(won ? name : 0xFFFF);
    }
    return count;
}

std::uint32_t oceaniaHorseAge(std::uint32_t i) {
    return OceaniaHorseTable::isValid(i) ? baseHorseAge(oceaniaHorseBaseIndex(i)) : 0;
}

const char* oceaniaHorseName(std::uint32_t i) {
    static TextRing<5, 25> ring;
    if (!OceaniaHorseTable::isValid(i)) return emptyText();
    char* text = ring.next();
    return decodeNameToText(oceaniaHorseNameId(i, 0), oceaniaHorseNameId(i, 1), text,
                            ring.capacity);
}

std::uint32_t oceaniaHorsePrizeMoney(std::uint32_t i) {
    if (!OceaniaHorseTable::isValid(i)) return 0;
    return minUnsigned(10000 * oceaniaHorseWinCount(i, nullptr), 65535);
}

const char* oceaniaHorseBestWinName(std::uint32_t i) {
    const std::uint32_t best = oceaniaHorseSlot(i, 0);
    return isValidRaceNameId(best) ? raceLongName(best) : static_cast<const char*>("なし"_sj);
}

std::uint32_t oceaniaHorseCondition(std::uint32_t i) {
    return OceaniaHorseTable::isValid(i) ? 15 + randomBelow(16) : 0;
}

std::uint32_t oceaniaHorseFatigue(std::uint32_t i) {
    return OceaniaHorseTable::isValid(i) ? randomBelow(32) : 0;
}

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
    setOceaniaHorseRegion(i, 6);
    clearOceaniaHorseNextRace(i);
    clearOceaniaHorseWins(i);
    setOceaniaHorseJockey(i, kNoJockey);
}

bool loadOceaniaHorseFile(const char* name) { return loadMasterFile<OceaniaHorseTable>(name); }

}  // namespace qv
