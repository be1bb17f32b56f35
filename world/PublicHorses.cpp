#include "world/PublicHorses.h"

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
#include "world/HorseRecords.h"
#include "world/RankedWins.h"

namespace qv {

using namespace plat::literals;

namespace {

using R = PublicHorseRecord;

using PublicSlotGetter = std::uint32_t (*)(std::uint32_t);
using PublicSlotSetter = void (*)(std::uint32_t, std::uint32_t);
constexpr PublicSlotGetter kPublicSlotGetters[kPublicWinPositions] = {R::Win<0>::get, R::Win<1>::get, R::Win<2>::get,
                                                                      R::Win<3>::get, R::Win<4>::get};
constexpr PublicSlotSetter kPublicSlotSetters[kPublicWinPositions] = {R::Win<0>::set, R::Win<1>::set, R::Win<2>::set,
                                                                      R::Win<3>::set, R::Win<4>::set};

}  // namespace

std::uint32_t publicHorseNameId(std::uint32_t i, std::uint32_t part) {
    if (part == 0) return R::NamePart0::get(i);
    return part == 1 ? R::NamePart1::get(i) : 0;
}

void setPublicHorseNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
    if (!isNameIdOrNone(nameId)) return;
    if (part == 0) R::NamePart0::set(i, nameId);
    if (part == 1) R::NamePart1::set(i, nameId);
}

void setPublicHorseRegion(std::uint32_t i, std::uint32_t region) {
    if (region >= 8 && region <= 21) R::Region::set(i, region - 8);
}

const char* publicHorseRegionName(std::uint32_t i) { return regionName(publicHorseRegion(i)); }

void setPublicHorseNextRace(std::uint32_t i, RaceKey key) {
    if (!PublicHorseTable::isValid(i)) return;
    leaveNextRace(publicHorseNextRace(i), publicHorseId(i));
    R::NextRace::set(i, visitorNextRaceToStore(key, publicHorseAge(i)).word());
}

std::uint32_t publicHorseSlot(std::uint32_t i, std::uint32_t position) {
    return position < kPublicWinPositions ? kPublicSlotGetters[position](i) : 0xFFFF;
}

void setPublicHorseSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId) {
    if (position >= kPublicWinPositions) return;
    if (isValidRaceNameId(nameId) || nameId == 0xFFFF) kPublicSlotSetters[position](i, nameId);
}

std::uint32_t addPublicHorseWin(std::uint32_t i, std::uint32_t nameId) {
    if (!PublicHorseTable::isValid(i)) return 0;
    std::uint16_t list[kRankedWinPositions];
    for (std::uint32_t p = 0; p < kRankedWinPositions; ++p) {
        list[p] = static_cast<std::uint16_t>(publicHorseSlot(i, p));
    }
    const std::uint32_t result = insertRankedWin(list, nameId);
    for (std::uint32_t p = 0; p < kPublicWinPositions; ++p) setPublicHorseSlot(i, p, list[p]);
    return result;
}

std::uint32_t addPublicHorseWinOfRace(std::uint32_t i, std::uint32_t raceId) {
    return addPublicHorseWin(i, raceNameId(raceId));
}

void clearPublicHorseWins(std::uint32_t i) {
    for (std::uint32_t p = 0; p < kPublicWinPositions; ++p) setPublicHorseSlot(i, p, 0xFFFF);
}

std::uint32_t publicHorseWinCount(std::uint32_t i, std::uint16_t* out) {
    std::uint32_t count = 0;
    for (std::uint32_t p = 0; p < kPublicWinPositions; ++p) {
        const std::uint32_t name = publicHorseSlot(i, p);
        const bool won = isValidRaceNameId(name);
        count += won ? 1 : 0;
        if (out != nullptr) out[p] = static_cast<std::uint16_t>(won ? name : 0xFFFF);
    }
    return count;
}

std::uint32_t publicHorseAge(std::uint32_t i) {
    return PublicHorseTable::isValid(i) ? baseHorseAge(publicHorseBaseIndex(i)) : 0;
}

const char* publicHorseName(std::uint32_t i) {
    static TextRing<5, 25> ring;
    if (!PublicHorseTable::isValid(i)) return emptyText();
    char* text = ring.next();
    return decodeNameToText(publicHorseNameId(i, 0), publicHorseNameId(i, 1), text,
                            ring.capacity);
}

std::uint32_t publicHorsePrizeMoney(std::uint32_t i) {
    if (!PublicHorseTable::isValid(i)) return 0;
    return minUnsigned(5000 * publicHorseWinCount(i, nullptr), 65535);
}

const char* publicHorseBestWinName(std::uint32_t i) {
    const std::uint32_t best = publicHorseSlot(i, 0);
    return isValidRaceNameId(best) ? raceLongName(best) : static_cast<const char*>("なし"_sj);
}

std::uint32_t publicHorseFatigue(std::uint32_t i) {
    return PublicHorseTable::isValid(i) ? randomBelow(32) : 0;
}

std::uint32_t publicHorseWeightState(std::uint32_t i) {
    return weightState(publicHorseBodyWeight(i), publicHorseIdealBodyWeight(i));
}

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
