// What the new year must leave of the breeding stock, checked after each year end: every
// broodmare and stallion has a base and a pedigree record of its own (shared with no other
// animal or racehorse), a farm, a fee or a value and an age its service allows; no racehorse
// past 7 races on; and the stallions of no region nor the broodmares die out. The breeding
// year keeps each crop within its region groups' sizes, and every pedigree can be walked: the
// four generations above a broodmare or stallion are named records or unknown.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "breeding/rules/Foaling.h"
#include "world/Ancestors.h"
#include "world/HorseRecords.h"
#include "world/Ponies.h"
#include "world/Mares.h"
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

inline void expectCropsWithinTheirGroups(const std::string& when) {
    using namespace qv;
    std::uint32_t crop[3][3] = {};  // age 1, 2 by region group
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        const std::uint32_t age = ponyAge(p);
        const std::uint32_t g = cropGroupOfCountry(ponyCountry(p));
        ASSERT_TRUE(age >= 1 && age <= 2) << "pony " << p << " of age " << age << " " << when;
        ASSERT_LT(g, 3u) << "pony " << p << " " << when;
        ++crop[age][g];
    }
    for (std::uint32_t age = 1; age <= 2; ++age) {
        for (std::uint32_t g = 0; g < 3; ++g) {
            EXPECT_LE(crop[age][g], kCropGroupSize[g]) << "age " << age << " group " << g << " " << when;
        }
    }
}

inline void expectSoundBreedingStock(const std::string& when) {
    using namespace qv;
    RecordOwners owners;
    std::uint32_t stallions[3] = {};
    std::uint32_t mares = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) continue;
        ASSERT_TRUE(isValidBaseHorse(sireBaseHorse(s))) << "stallion " << s << " " << when;
        EXPECT_TRUE(owners.take(sireBaseHorse(s), sireAncestor(s))) << "stallion " << s << " shares a record";
        EXPECT_FALSE(isUnnamedAncestor(sireAncestor(s))) << "stallion " << s;
        EXPECT_TRUE(isWalkablePedigree(sireAncestor(s))) << "stallion " << s << " " << when;
        if (isSireRetired(s)) continue;
        ++stallions[isSireInJapan(s) ? 0 : isSireInUsa(s) ? 1 : 2];
        EXPECT_TRUE(isValidBreederId(sireFarm(s))) << "stallion " << s << " stands at no farm";
        EXPECT_GE(sireFeeUnits(s), 1u) << "stallion " << s;
        EXPECT_LE(sireAge(s), isSireInJapan(s) ? 24u : 19u) << "stallion " << s;
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m)) continue;
        ASSERT_TRUE(isValidBaseHorse(mareBaseIndex(m))) << "broodmare " << m << " " << when;
        EXPECT_TRUE(owners.take(mareBaseIndex(m), mareAncestor(m))) << "broodmare " << m << " shares a record";
        EXPECT_TRUE(isWalkablePedigree(mareAncestor(m))) << "broodmare " << m << " " << when;
        if (isMareRetired(m)) continue;
        ++mares;
        EXPECT_TRUE(isValidBreederId(mareFarm(m))) << "broodmare " << m << " is at no farm";
        EXPECT_LE(mareAge(m), 15u) << "broodmare " << m;
    }
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) != 0) continue;
        EXPECT_TRUE(owners.take(horseBaseIndex(h), kUnknownAncestor)) << "horse " << h << " shares its base record";
        EXPECT_LE(horseAge(h), 7u) << "horse " << h;
        EXPECT_EQ(isHorseRetired(h), 0u) << "horse " << h;
    }
    EXPECT_GT(stallions[0], 0u) << when;
    EXPECT_GT(stallions[1], 0u) << when;
    EXPECT_GT(stallions[2], 0u) << when;
    EXPECT_GT(mares, 0u) << when;
    expectCropsWithinTheirGroups(when);
}

}  // namespace qvtest
