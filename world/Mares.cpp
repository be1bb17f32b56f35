#include "world/Mares.h"

#include <vector>

#include "game/world/GameHelpers.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {
std::uint32_t mareBase(std::uint32_t id) { return mareBaseIndex(id); }
}  // namespace

void initMareRecord(std::uint32_t id) {
    if (!isValidMareId(id)) return;
    setMareBaseIndex(id, kNoBaseHorse);
    setMareMainWinNameId(id, 0xFFFF);
    setMareAncestor(id, kUnknownAncestor);
    setMareMatingSire(id, kNoSire);
    setMareFarm(id, kNoBreeder);
    setMareValue(id, 0);
    setMarePregnancy(id, 0);
    setMareBuild(id, 1);
    setMareBodySize(id, 1);
    setMareCountry(id, 0);
    setMareStarts(id, 0);
    setMareWins(id, 0);
}

bool isMareSlotEmpty(std::uint32_t id) { return !isValidBaseHorse(mareBaseIndex(id)); }

const char* mareMainWinName(std::uint32_t id) {
    const std::uint32_t name = mareMainWinNameId(id);
    return isValidRaceNameId(name) ? raceLongName(name) : "なし"_sj.c_str();
}

const char* marePregnancyName(std::uint32_t id) { return pregnancyName(marePregnancy(id)); }
std::uint32_t mareBodySizeClass(std::uint32_t id) { return bodySizeClass(mareBodySize(id)); }
const char* mareCountryName(std::uint32_t id) { return originCountryName(mareCountry(id)); }

bool isMareAtDomesticFarm(std::uint32_t id) { return isDomesticBreeder(mareFarm(id)); }
bool isPlayerFarmMare(std::uint32_t id) { return mareFarm(id) == kPlayerFarm; }
bool isMareAtUsaFarm(std::uint32_t id) { return isUsaFarm(mareFarm(id)); }
bool isMareAtEuropeFarm(std::uint32_t id) { return isEuropeFarm(mareFarm(id)); }

// An invalid mare has base index 8966, whose values are the invalid-id values.
std::uint32_t mareAbility(std::uint32_t id) { return baseHorseAbility(mareBase(id)); }
std::uint32_t mareSpeed(std::uint32_t id) { return baseHorseSpeed(mareBase(id)); }
std::uint32_t mareStamina(std::uint32_t id) { return baseHorseStamina(mareBase(id)); }
std::uint32_t mareVitalityCapCode(std::uint32_t id) { return baseHorseVitalityCapCode(mareBase(id)); }
std::uint32_t mareVitalityCap(std::uint32_t id) { return baseHorseVitalityCap(mareBase(id)); }
std::uint32_t mareAge(std::uint32_t id) { return baseHorseAge(mareBase(id)); }
std::uint32_t mareBloodLine(std::uint32_t id) { return baseHorseBloodLine(mareBase(id)); }
void setMareBloodLine(std::uint32_t id, std::uint32_t line) {
    if (isValidMareId(id)) setBaseHorseBloodLine(mareBase(id), line);
}
const char* mareBloodLineName(std::uint32_t id) { return bloodLineName(mareBloodLine(id)); }
std::uint32_t mareCoatColour(std::uint32_t id) { return baseHorseCoatColour(mareBase(id)); }
const char* mareCoatColourName(std::uint32_t id) { return coatColourName(mareCoatColour(id)); }
std::uint32_t mareCoatGroup(std::uint32_t id) { return coatGroup(mareCoatColour(id)); }
std::uint32_t mareEarlySpeed(std::uint32_t id) { return baseHorseEarlySpeed(mareBase(id)); }
std::uint32_t mareGrowthType(std::uint32_t id) { return baseHorseGrowthType(mareBase(id)); }
std::uint32_t mareGrowthClass(std::uint32_t id) { return growthClassOfType(mareGrowthType(id)); }
const char* mareGrowthClassName(std::uint32_t id) { return growthClassName(mareGrowthClass(id)); }
std::uint32_t mareTraitA(std::uint32_t id) { return baseHorseTraitA(mareBase(id)); }
std::uint32_t mareTravelTolerance(std::uint32_t id) { return baseHorseTravelTolerance(mareBase(id)); }
std::uint32_t mareFinishKick(std::uint32_t id) { return baseHorseFinishKick(mareBase(id)); }
bool hasMareHighFinishKick(std::uint32_t id) { return isStrongFinishKick(mareFinishKick(id)); }
std::uint32_t mareTemperament(std::uint32_t id) { return baseHorseTemperament(mareBase(id)); }
const char* mareTemperamentMark(std::uint32_t id) { return markBestFirst(mareTemperament(id)); }
std::uint32_t mareHeavyTrackAptitude(std::uint32_t id) { return baseHorseHeavyTrackAptitude(mareBase(id)); }
const char* mareHeavyTrackMark(std::uint32_t id) { return markWorstFirst(mareHeavyTrackAptitude(id)); }
std::uint32_t mareDirtAptitude(std::uint32_t id) { return baseHorseDirtAptitude(mareBase(id)); }
const char* mareDirtMark(std::uint32_t id) { return markWorstFirst(mareDirtAptitude(id)); }
std::uint32_t mareFaceMarking(std::uint32_t id) { return baseHorseFaceMarking(mareBase(id)); }
std::uint32_t mareLegMarking(std::uint32_t id, std::uint32_t leg) { return baseHorseLegMarking(mareBase(id), leg); }
std::uint32_t mareDistanceAptitude(std::uint32_t id) { return aptitudeClass(mareSpeed(id), mareStamina(id)); }
const char* mareDistanceAptitudeName(std::uint32_t id) { return distanceAptitudeName(mareDistanceAptitude(id)); }

const char* mareName(std::uint32_t id) { return ancestorName(mareAncestor(id)); }
std::uint32_t mareNameId(std::uint32_t id, std::uint32_t part) { return ancestorNameId(mareAncestor(id), part); }
std::uint32_t mareSireAncestor(std::uint32_t id) { return ancestorSireLink(mareAncestor(id)); }
std::uint32_t mareDamAncestor(std::uint32_t id) { return ancestorDamLink(mareAncestor(id)); }
std::uint32_t mareDamSireAncestor(std::uint32_t id) {
    if (!isValidMareId(id)) return kUnknownAncestor;
    return ancestorSireLink(mareDamAncestor(id));
}
std::uint32_t mareAncestorNumber(std::uint32_t id) { return ancestorNumber(mareAncestor(id)); }

bool areMaresUsable(const std::uint8_t* image) {
    namespace c = mare_columns;
    using MareAncestorRange = Column<MareTable, mare_fields::Ancestor, kUnknownAncestor, 0, kUnknownAncestor>;
    std::vector<bool> bases(kNoBaseHorse, false);
    for (std::uint32_t m = 0; m < MareTable::count; ++m) {
        const std::uint8_t* record = image + static_cast<std::size_t>(m) * MareTable::recordSize;
        if (!areFieldsInRange<c::BaseHorse, c::MatingSire, c::Farm, c::Build, MareAncestorRange>(record)) return false;
        // One base record belongs to one animal; the none value marks an empty slot.
        const std::uint32_t base = c::BaseHorse::getIn(record);
        if (base == kNoBaseHorse) continue;
        if (bases[base]) return false;
        bases[base] = true;
    }
    return true;
}

bool loadMareFile(const char* name) { return loadMasterFile<MareTable>(name, areMaresUsable); }
bool loadMareFileFrom(DataFile& file) { return loadTableFrom<MareTable>(file, areMaresUsable); }

}  // namespace qv
