// What the new year must leave of the breeding stock, checked after each year end: every
// broodmare and stallion has a base and a pedigree record of its own (shared with no other
// animal or racehorse), a farm, a fee or a value and an age its service allows; no racehorse
// past 7 races on; and the stallions of no region nor the broodmares die out. The breeding
// year keeps each crop within its region groups' sizes, and every pedigree can be walked: the
// four generations above a broodmare or stallion are named records or unknown. Each check adds
// the faults it finds to a FaultList (tests/game/SeasonChecks.h).
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "breeding/rules/Foaling.h"
#include "tests/game/SeasonChecks.h"
#include "world/Ancestors.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qvtest {

// Base and pedigree records are each used once.
struct RecordOwners {
    std::set<std::uint32_t> bases;
    std::set<std::uint32_t> ancestors;
    bool take(std::uint32_t base, std::uint32_t ancestor) {
        return bases.insert(base).second && (ancestor == qv::kUnknownAncestor || ancestors.insert(ancestor).second);
    }
};

// The ancestor's record and the 14 above it are named or unknown.
inline bool isWalkablePedigree(std::uint32_t ancestor) {
    using namespace qv;
    if (!isValidAncestor(ancestor) || isUnnamedAncestor(ancestor)) return false;
    std::uint16_t table[14];
    buildPedigreeTable(ancestorSireLink(ancestor), ancestorDamLink(ancestor), table, 3);
    for (std::uint16_t a : table) {
        if (a != kUnknownAncestor && (!isValidAncestor(a) || isUnnamedAncestor(a))) return false;
    }
    return true;
}

// Each region group's crops within its size.
inline void addCropFaults(FaultList& faults) {
    using namespace qv;
    std::uint32_t crop[3][3] = {};  // age 1, 2 by region group
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        const std::uint32_t age = ponyAge(p);
        const std::uint32_t g = cropGroupOfCountry(ponyCountry(p));
        if (age < 1 || age > 2 || g >= 3) {
            faults.add("pony " + std::to_string(p) + " of age " + std::to_string(age) + " in region group " +
                       std::to_string(g));
            continue;
        }
        ++crop[age][g];
    }
    for (std::uint32_t age = 1; age <= 2; ++age) {
        for (std::uint32_t g = 0; g < 3; ++g) {
            if (crop[age][g] > kCropGroupSize[g]) {
                faults.add("age " + std::to_string(age) + " group " + std::to_string(g) + ": " +
                           std::to_string(crop[age][g]) + " ponies, at most " + std::to_string(kCropGroupSize[g]));
            }
        }
    }
}

inline void addBreedingStockFaults(FaultList& faults) {
    using namespace qv;
    RecordOwners owners;
    std::uint32_t stallions[3] = {};
    std::uint32_t mares = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        const auto who = [s] { return "stallion " + std::to_string(s); };
        if (!isValidBaseHorse(sireBaseHorse(s))) {
            faults.add(who() + " has no base record");
            continue;
        }
        if (!owners.take(sireBaseHorse(s), sireAncestor(s))) faults.add(who() + " shares a record");
        if (isUnnamedAncestor(sireAncestor(s))) faults.add(who() + " has an unnamed pedigree record");
        if (!isWalkablePedigree(sireAncestor(s))) faults.add(who() + "'s pedigree cannot be walked");
        if (isSireRetired(s)) continue;
        ++stallions[isSireInJapan(s) ? 0 : isSireInUsa(s) ? 1 : 2];
        if (!isValidBreederId(sireFarm(s))) faults.add(who() + " stands at no farm");
        if (sireFeeUnits(s) < 1) faults.add(who() + " has no fee");
        if (sireAge(s) > (isSireInJapan(s) ? 24u : 19u)) faults.add(who() + " is " + std::to_string(sireAge(s)));
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m)) continue;
        const auto who = [m] { return "broodmare " + std::to_string(m); };
        if (!isValidBaseHorse(mareBaseIndex(m))) {
            faults.add(who() + " has no base record");
            continue;
        }
        if (!owners.take(mareBaseIndex(m), mareAncestor(m))) faults.add(who() + " shares a record");
        if (!isWalkablePedigree(mareAncestor(m))) faults.add(who() + "'s pedigree cannot be walked");
        if (isMareRetired(m)) continue;
        ++mares;
        if (!isValidBreederId(mareFarm(m))) faults.add(who() + " is at no farm");
        if (mareAge(m) > 15) faults.add(who() + " is " + std::to_string(mareAge(m)));
    }
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) != 0) continue;
        const auto who = [h] { return "horse " + std::to_string(h); };
        if (!owners.take(horseBaseIndex(h), kUnknownAncestor)) faults.add(who() + " shares its base record");
        if (horseAge(h) > 7) faults.add(who() + " races at " + std::to_string(horseAge(h)));
        if (isHorseRetired(h) != 0) faults.add(who() + " is retired");
    }
    const char* const regions[3] = {"Japan", "the USA", "Europe"};
    for (std::uint32_t r = 0; r < 3; ++r) {
        if (stallions[r] == 0) faults.add(std::string("no stallion stands in ") + regions[r]);
    }
    if (mares == 0) faults.add("no broodmare is left");
    addCropFaults(faults);
}

}  // namespace qvtest
