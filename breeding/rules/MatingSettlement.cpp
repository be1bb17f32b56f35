/*
 * Rolls booked matings into pregnancies: a booked mare (state 3) becomes in foal (1) or missed
 * (2), or goes back to 0 with no mate. settlePlayerMatings must run first, as it sorts the mares
 * into lists, records the foal statuses and settles the player's mares. settleComputerMatings then
 * works from the same SettlementLists, because the first group's limit depends on the player's
 * results and the rolls on those statuses. In May it returns at once.
 */
#include "breeding/rules/MatingSettlement.h"

#include "breeding/rules/Foaling.h"
#include "engine/Random.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// A negative chance is raised to 0 before the cast, since as an unsigned number it would become a
// huge percentage.
bool conceives(std::uint32_t mare, std::uint32_t status, bool sameRegionFactor) {
    const std::int32_t c = conceptionChance(mareAge(mare), status, sameRegionFactor);
    return chancePercent(static_cast<std::uint32_t>(c < 0 ? 0 : c)) != 0;
}

void freeMare(std::uint32_t mare) {
    setMarePregnancy(mare, 0);
    setMareMatingSire(mare, kNoSire);
}

void shuffleList(std::vector<std::uint16_t>& list) {
    const auto n = static_cast<std::uint32_t>(list.size());
    if (n > 0) shuffleIds16(list.data(), n, n);
}

}  // namespace

std::int32_t conceptionChance(std::uint32_t age, std::uint32_t foalStatus, bool sameRegionFactor) {
    // All terms are even, so the factor 3 / 2 loses nothing. A mare of 14 with status 0 gets 130 -
    // 84 = 46, or 69 with the factor; one of 4 with status 2 gets 126.
    const std::int32_t c = 130 + 10 * static_cast<std::int32_t>(foalStatus) - 6 * static_cast<std::int32_t>(age);
    return sameRegionFactor ? c * 3 / 2 : c;
}

std::vector<std::uint8_t> buildFoalStatusTable() {
    std::vector<std::uint8_t> young(kMareCount, 0);
    std::vector<std::uint8_t> older(kMareCount, 0);
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        const std::uint32_t dam = ponyDam(p);
        if (!isValidMareId(dam)) continue;
        if (ponyAge(p) == 1) young[dam] = 1;
        if (ponyAge(p) == 2) older[dam] = 1;
    }
    std::vector<std::uint8_t> status(kMareCount, 2);
    // A foal of age 1 outweighs one of age 2, so a dam with both gets 0.
    for (std::uint32_t m = 0; m < kMareCount; ++m) status[m] = young[m] ? 0 : older[m] ? 1 : 2;
    return status;
}

SettlementLists settlePlayerMatings(bool june) {
    SettlementLists lists;
    lists.june = june;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
        const std::uint32_t s = marePregnancy(m);
        if (s == 1) ++lists.inFoalBefore;
        // This runs before the June rolls, so a player's mare that misses in June keeps state 2
        // until settleComputerMatings frees her.
        if (s == 2 && june) freeMare(m);
        if (s != 3) continue;
        const std::uint32_t farm = mareFarm(m);
        if (farm == kPlayerFarm) {
            lists.player.push_back(static_cast<std::uint16_t>(m));
        } else if (june) {
            lists.computer[isDomesticBreeder(farm) ? 0 : breederRegion(farm) == 8 ? 1 : 2].push_back(static_cast<std::uint16_t>(m));
        }
    }
    lists.foalStatus = buildFoalStatusTable();
    for (std::uint16_t m : lists.player) {
        const std::uint32_t sire = mareMatingSire(m);
        // The id test comes first so that no farm is looked up for an invalid mate; such a mare is
        // still rolled, without the factor.
        const bool sameRegion = isValidSireId(sire) && breederRegion(mareFarm(m)) == breederRegion(sireFarm(sire));
        if (conceives(m, lists.foalStatus[m], sameRegion)) {
            setMarePregnancy(m, 1);
            ++lists.playerInFoal;
        } else {
            setMarePregnancy(m, 2);
        }
    }
    return lists;
}

void settleFarmGroup(std::vector<std::uint16_t>& list, std::int32_t limit, const std::vector<std::uint8_t>& foalStatus) {
    std::int32_t conceptions = 0;
    while (conceptions < limit && !list.empty()) {
        std::vector<std::uint16_t> remaining;
        std::size_t i = 0;
        bool anyChance = false;
        // Each pass rolls the mares that failed the last one. With limit 2 and mares A, B, C, if
        // only B conceives, A and C are rolled again; if A then conceives, the walk stops and C is
        // freed without a second roll.
        for (; i < list.size() && conceptions < limit; ++i) {
            const std::uint16_t m = list[i];
            anyChance = anyChance || conceptionChance(mareAge(m), foalStatus[m], false) > 0;
            if (conceives(m, foalStatus[m], false)) {
                setMarePregnancy(m, 1);
                ++conceptions;
            } else {
                remaining.push_back(m);
            }
        }
        remaining.insert(remaining.end(), list.begin() + static_cast<std::ptrdiff_t>(i), list.end());
        list.swap(remaining);
        // Mares too old to conceive at all would keep the walk going for ever.
        if (!anyChance) break;
    }
    for (std::uint16_t m : list) freeMare(m);
    list.clear();
}

void settleComputerMatings(SettlementLists& lists) {
    if (!lists.june) return;
    const std::int32_t playerYear = static_cast<std::int32_t>(lists.playerInFoal + lists.inFoalBefore);
    for (std::uint32_t g = 0; g < 3; ++g) {
        shuffleList(lists.computer[g]);
        // Mares already in foal and the player's new ones use up the first group's crop size. If
        // they reach or exceed it, the whole group is freed without a roll.
        const std::int32_t limit = static_cast<std::int32_t>(kCropGroupSize[g]) - (g == 0 ? playerYear : 0);
        settleFarmGroup(lists.computer[g], limit, lists.foalStatus);
    }
    for (std::uint16_t m : lists.player) {
        if (marePregnancy(m) == 2) freeMare(m);
    }
}

}  // namespace qv
