/*
 * Handles the parts of a base horse that need more than one column access: leg markings chosen at
 * run time, clearing a record, and the checks on a loaded file. It also derives running style,
 * distance aptitude and body build from the innate values. The rules are plain functions of
 * numbers, and the versions that take an index check it, read the fields and pass them on.
 */
#include "world/BaseHorses.h"

#include "engine/IntMath.h"

namespace qv {

namespace {

using LegGetter = std::uint32_t (*)(std::uint32_t);
using LegSetter = void (*)(std::uint32_t, std::uint32_t);
// The leg is a template argument of its column, so a run-time leg number needs a table. Entries
// must stay in leg order, and callers check leg < 4 before indexing.
constexpr LegGetter kLegGetters[4] = {
    BaseHorseRecord::LegMarking<0>::get, BaseHorseRecord::LegMarking<1>::get,
    BaseHorseRecord::LegMarking<2>::get, BaseHorseRecord::LegMarking<3>::get};
constexpr LegSetter kLegSetters[4] = {
    BaseHorseRecord::LegMarking<0>::setFlag, BaseHorseRecord::LegMarking<1>::setFlag,
    BaseHorseRecord::LegMarking<2>::setFlag, BaseHorseRecord::LegMarking<3>::setFlag};

}  // namespace

std::uint32_t baseHorseLegMarking(std::uint32_t i, std::uint32_t leg) {
    return leg < 4 ? kLegGetters[leg](i) : 0;
}

void setBaseHorseLegMarking(std::uint32_t i, std::uint32_t leg, std::uint32_t flag) {
    if (leg < 4) kLegSetters[leg](i, flag);
}

void initBaseHorse(std::uint32_t i) {
    // Ability 0 is what marks the record as free.
    setBaseHorseAbility(i, 0);
    setBaseHorseSpeed(i, 0);
    setBaseHorseStamina(i, 0);
    setBaseHorseVitalityCapCode(i, 0);
    setBaseHorseAge(i, 0);
    setBaseHorseBloodLine(i, 0);
    setBaseHorseCoatColour(i, 0);
    setBaseHorseEarlySpeed(i, 0);
    setBaseHorseGrowthType(i, 0);
    setBaseHorseGrit(i, 0);
    setBaseHorseTravelTolerance(i, 0);
    setBaseHorseFinishKick(i, 0);
    setBaseHorseTemperament(i, 0);
    setBaseHorseHeavyTrackAptitude(i, 0);
    setBaseHorseDirtAptitude(i, 0);
    setBaseHorseTurfAptitude(i, 0);
    setBaseHorseFaceMarking(i, 0);
    for (std::uint32_t leg = 0; leg < 4; ++leg) setBaseHorseLegMarking(i, leg, 0);
    setBaseHorseCarriesWeightWell(i, 0);
}

std::uint32_t coatGroup(std::uint32_t coat) {
    if (coat <= 2) return coat;
    return coat <= 5 ? 3 : 4;
}

std::uint32_t growthClassOfType(std::uint32_t type) { return type <= 7 ? type / 2 : 3; }

std::uint32_t runningStyleOf(std::uint32_t earlySpeed, std::uint32_t finishKick,
                             std::uint32_t temperament) {
    const bool hot = temperament >= 2;
    // A tie counts as a finisher: early speed 4, finish kick 4 and temperament 2 give style 3.
    if (earlySpeed > finishKick) return hot ? 0 : 1;
    return hot ? 3 : 2;
}

// An invalid index answers 0, like every other innate value it stands for.
std::uint32_t baseHorseRunningStyle(std::uint32_t i) {
    // Without this check the zeros read for an invalid index would come out as style 2.
    if (!BaseHorseTable::isValid(i)) return 0;
    return runningStyleOf(baseHorseEarlySpeed(i), baseHorseFinishKick(i), baseHorseTemperament(i));
}

// Adding before subtracting keeps the unsigned sum from wrapping: with values up to 100 the result
// stays within 1000-3000.
std::uint32_t aptitudeScore(std::uint32_t speed, std::uint32_t stamina) { return 2000u + 10u * stamina - 10u * speed; }

std::uint32_t aptitudeClass(std::uint32_t speed, std::uint32_t stamina) {
    // Tested before the bands, since a good all-rounder would otherwise land in the middle: 70 and
    // 70 score 2000, which is band 2.
    if (speed >= 60 && stamina >= 60 && speed + stamina >= 140) return 5;
    const std::uint32_t score = aptitudeScore(speed, stamina);
    // Each band is 400 wide from 1000. Speed 80 and stamina 40 score 1600, which lies in 1400-1799
    // and gives 1.
    for (std::uint32_t i = 0; i < 5; ++i) {
        if (1000 + 400 * i <= score && score < 1400 + 400 * i) return i;
    }
    // The top band includes its end: all stamina and no speed (3000) is a stayer.
    return score == 3000 ? 4 : 0;
}

std::uint32_t baseHorseDistanceAptitude(std::uint32_t i) {
    // Zero speed and stamina would score 2000 and answer 2, so an invalid index is caught here.
    if (!BaseHorseTable::isValid(i)) return 0;
    return aptitudeClass(baseHorseSpeed(i), baseHorseStamina(i));
}

std::uint32_t racehorseBuildOf(std::uint32_t speed, std::uint32_t stamina) {
    // Speed 70 and stamina 50 give (30 + 50) * 10 + 1000 = 1800, build 1.
    const std::uint32_t v = (subtractToZero(100, speed) + stamina) * 10 + 1000;
    if (v <= 1600) return 0;
    return v >= 2400 ? 2 : 1;
}

bool areBaseHorsesUsable(const std::uint8_t* image) {
    using R = BaseHorseRecord;
    bool anyInUse = false;
    for (std::uint32_t i = 0; i < BaseHorseTable::count; ++i) {
        const std::uint8_t* record = image + static_cast<std::size_t>(i) * BaseHorseTable::recordSize;
        // Only these fields have a range narrower than their bits; the others cannot hold a value
        // out of range.
        if (!areFieldsInRange<R::Ability, R::Speed, R::Stamina, R::VitalityCapCode, R::Age, R::BloodLine,
                              R::FaceMarking>(record)) {
            return false;
        }
        // Finding a horse in use does not end the loop, because later records still need their
        // range check.
        anyInUse = anyInUse || R::Ability::getIn(record) != 0;
    }
    return anyInUse;
}

bool loadBaseHorseFile(const char* name) { return loadMasterFile<BaseHorseTable>(name, areBaseHorsesUsable); }
bool loadBaseHorseFileFrom(DataFile& file) { return loadTableFrom<BaseHorseTable>(file, areBaseHorsesUsable); }

}  // namespace qv
