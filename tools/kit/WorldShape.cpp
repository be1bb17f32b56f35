#include "tools/kit/WorldShape.h"

#include "breeding/rules/FoalOffer.h"
#include "breeding/rules/Foaling.h"
#include "game/rules/BreedingStockSurvey.h"
#include "game/rules/NewBreedingStock.h"
#include "game/rules/RacehorseRetirement.h"
#include "game/rules/Yearlings.h"

namespace kit {

std::uint32_t cropOfGroup(std::uint32_t regionGroup) { return regionGroup < 3 ? qv::kCropGroupSize[regionGroup] : 0; }
std::uint32_t cropFoalsOfSex(std::uint32_t regionGroup) { return cropOfGroup(regionGroup) / 2; }
std::uint32_t wholeCrop() { return cropOfGroup(0) + cropOfGroup(1) + cropOfGroup(2); }

// The offer takes kOfferGroupSize of each sex from the USA and as many from the rest abroad.
std::uint32_t offeredForeignFoals() { return 2 * qv::kOfferGroupSize; }

namespace {

// A table's racehorses of an age: the intake at the yearling age, then the quota's retirements
// of each year from the first retirement age.
std::uint32_t racehorsesOfShape(std::uint32_t regionGroup, std::uint32_t intake, std::uint32_t age, std::uint32_t sex) {
    if (age < qv::kYearlingAge || age > qv::kRacehorseRetirementAge) return 0;
    std::uint32_t count = intake;
    for (std::uint32_t a = qv::kYearlingAge; a < age; ++a) {
        const std::uint32_t quota = qv::retirementQuota(regionGroup, sex, a);
        count = count > quota ? count - quota : 0;
    }
    return count;
}

}  // namespace

std::uint32_t homeRacehorses(std::uint32_t age, std::uint32_t sex) {
    return racehorsesOfShape(0, cropFoalsOfSex(0) + offeredForeignFoals(), age, sex);
}

std::uint32_t abroadRacehorses(std::uint32_t regionGroup, std::uint32_t age, std::uint32_t sex) {
    if (regionGroup != 1 && regionGroup != 2) return 0;
    return racehorsesOfShape(regionGroup, cropFoalsOfSex(regionGroup) - qv::kOfferGroupSize, age, sex);
}

// A filly retired at age a goes to stud at a and is a year older in January.
std::uint32_t youngestStudAge() { return qv::kFirstRetirementAge + 1; }
std::uint32_t oldestBroodmareAge() { return qv::kMareSlotFreedAge; }

std::uint32_t broodmaresOfAge(std::uint32_t regionGroup, std::uint32_t age) {
    if (age < youngestStudAge() || age > oldestBroodmareAge()) return 0;
    std::uint32_t count = 0;
    for (std::uint32_t a = qv::kFirstRetirementAge; a < age && a <= qv::kRacehorseRetirementAge; ++a) {
        count += qv::newBroodmareIntake(regionGroup, a);
    }
    return count;
}

}  // namespace kit
