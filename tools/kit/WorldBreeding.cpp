// The breeding year of the world's history, by the game's rules: foaling with the foals'
// inherited values and the crop's normalisation (April), the computer owners' foal purchases
// and the computer farms' matings (May), the season's conceptions (June), the yearling and
// two-year-old sale (August) and the offer of the unowned foreign two-year-olds (December).
// The player takes no part: his farm holds nothing and he buys nothing.
#include <algorithm>
#include <numeric>

#include "breeding/rules/AutoMating.h"
#include "breeding/rules/FoalOwners.h"
#include "breeding/rules/Foaling.h"
#include "breeding/rules/MatingSettlement.h"
#include "breeding/rules/StudValues.h"
#include "engine/Random.h"
#include "tools/kit/WorldHistory.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace kit {

namespace {

using namespace qv;

std::uint32_t rb(std::uint32_t n) { return randomBelow(n); }

// Stable orders of ids by a key (descending or ascending).
template <class Key>
void sortDescending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) > key(b); });
}
template <class Key>
void sortAscending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

// The game's shuffle over a vector of 16-bit ids.
void shuffle16(std::vector<std::uint16_t>& ids, std::uint32_t count, std::uint32_t swaps) {
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(ids.size()));
    if (count > 0) shuffleIds16(ids.data(), count, swaps);
}

}  // namespace

// The breeding year's steps are the game's own rules (breeding/rules), so that the world's
// history and the game follow one rule.
void WorldHistory::createFoals() { qv::createFoalCrop(); }

void WorldHistory::sellFoalsToOwners() { qv::sellFoalsToOwners(); }

void WorldHistory::mateComputerFarms() { qv::mateComputerFarms(); }

void WorldHistory::settleMatingResults() {
    qv::SettlementLists lists = qv::settlePlayerMatings(true);
    qv::settleComputerMatings(lists);
}

void WorldHistory::distributeAuctionPonies() {
    std::vector<std::uint32_t> items;
    std::uint32_t twoYearOlds = 0;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || hasPonyOwner(p) || breederRegion(ponyFarm(p)) > 7) continue;
        items.push_back(p);
        if (ponyAge(p) == 2) ++twoYearOlds;
    }
    sortDescending(items, [](std::uint32_t p) { return ponyAge(p) == 2 ? 0x80000000u : ponyValue(p); });
    if (items.size() > twoYearOlds + 300) items.resize(twoYearOlds + 300);
    // Nobody bids: every sale item is shared out among the computer owners.
    sortDescending(items, [](std::uint32_t p) { return ponyAbility(p); });
    if (chancePercent(10) && items.size() >= 5) {
        const std::uint32_t k = rb(5);
        setPonyOwner(items[k], 21);
        items[k] = items.back();
        items.pop_back();
    }
    std::vector<std::uint32_t> keys(kPonyCount, 0);
    for (std::uint32_t p : items) keys[p] = rb(255) + (ponyAge(p) == 1 ? 256 : 0);
    sortDescending(items, [&](std::uint32_t p) { return keys[p]; });
    std::array<std::uint32_t, 40> yearlingCount{};
    std::array<std::uint32_t, 40> twoCount{};
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        const std::uint32_t o = ponyOwner(p);
        if (o >= 40) continue;
        if (ponyAge(p) == 1) ++yearlingCount[o];
        if (ponyAge(p) == 2) ++twoCount[o];
    }
    for (std::uint32_t o : {1u, 2u, 10u, 11u, 15u, 18u, 19u, 20u, 23u, 31u, 36u, 38u, 39u}) yearlingCount[o] = 0xFFFFFFFFu;
    twoCount[38] = twoCount[39] = 0xFFFFFFFFu;
    std::vector<std::uint32_t> yOrder(40);
    std::iota(yOrder.begin(), yOrder.end(), 0u);
    sortAscending(yOrder, [&](std::uint32_t o) { return yearlingCount[o]; });
    std::vector<std::uint32_t> tOrder(40);
    std::iota(tOrder.begin(), tOrder.end(), 0u);
    sortAscending(tOrder, [&](std::uint32_t o) { return twoCount[o]; });
    std::size_t at = 0;
    auto remainingOfAge = [&](std::uint32_t age) { return at < items.size() && ponyAge(items[at]) == age; };
    // Yearlings level the counts of the 27 owners who buy them.
    for (std::uint32_t k = 1; k <= 27 && remainingOfAge(1); ++k) {
        while (remainingOfAge(1) && yearlingCount[yOrder[0]] < yearlingCount[yOrder[k]]) {
            for (std::uint32_t i = 0; i < k && remainingOfAge(1); ++i) {
                setPonyOwner(items[at++], yOrder[i]);
                ++yearlingCount[yOrder[i]];
            }
        }
    }
    while (remainingOfAge(1)) setPonyOwner(items[at++], yOrder[rb(27)]);
    // Two-year-olds in turns up to 15 each, then at random.
    if (at < items.size() && twoCount[tOrder[0]] < 15) {
        std::uint32_t pos = 0;
        while (at < items.size() && twoCount[tOrder[0]] < 15) {
            if (twoCount[tOrder[pos]] >= 15) {
                pos = 0;
                continue;
            }
            setPonyOwner(items[at++], tOrder[pos]);
            ++twoCount[tOrder[pos]];
            pos = (pos + 1) % 40;
        }
    }
    while (at < items.size()) {
        const std::uint32_t o = rb(40);
        if (o == 38 || o == 39) continue;
        const std::uint32_t state = ownerState(o);
        if (!chancePercent(state == 3 ? 100 : state == 2 ? 80 : 50)) continue;
        setPonyOwner(items[at++], o);
    }
}

void WorldHistory::offerUnownedFoals() {
    std::vector<std::uint16_t> candidates;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || ponyAge(p) != 2 || hasPonyOwner(p)) continue;
        const std::uint32_t region = breederRegion(ponyFarm(p));
        if (region >= 8 && region <= 11) candidates.push_back(static_cast<std::uint16_t>(p));
    }
    shuffle16(candidates, static_cast<std::uint32_t>(candidates.size()), static_cast<std::uint32_t>(candidates.size()));
    std::array<std::uint32_t, 4> groupCount{};
    std::vector<std::uint32_t> offered;
    for (std::uint16_t p : candidates) {
        const bool usa = ponyCountry(p) == 1;
        const std::uint32_t g = (usa ? 0 : 2) + ponySex(p);
        if (groupCount[g] >= 13) {
            std::uint32_t o = 0;
            do {
                o = 40 + rb(10);
            } while (usa ? ownerRegion(o) != 2 : ownerRegion(o) == 2);
            setPonyOwner(p, o);
        } else {
            offered.push_back(p);
            ++groupCount[g];
        }
    }
    // Nobody buys: the offered foals go to Japanese owners and farms.
    sortDescending(offered, [](std::uint32_t p) { return ponyAbility(p); });
    static constexpr std::uint32_t kFallbackFarms[] = {2, 3, 4, 16};
    std::array<bool, 2> flag{};
    if (chancePercent(10) && offered.size() >= 5) {
        const std::uint32_t k = rb(5);
        const std::uint32_t p = offered[k];
        setPonyOwner(p, 21);
        setPonyFarm(p, kFallbackFarms[rb(4)]);
        flag[ponySex(p)] = true;
        offered[k] = offered.back();
        offered.pop_back();
    }
    for (std::uint32_t p : offered) {
        const std::uint32_t wanted = flag[ponySex(p)] ? 0 : 1;
        std::uint32_t o = 0;
        do {
            o = rb(38);
        } while (o == 19 || ownerRegion(o) != wanted);
        flag[ponySex(p)] = !flag[ponySex(p)];
        setPonyOwner(p, o);
        const std::uint32_t farm = ownerFarm(o);
        setPonyFarm(p, isValidBreederId(farm) ? farm : kFallbackFarms[rb(4)]);
    }
}

// A racehorse entering stud: its values reshaped onto the breeding scale.
void WorldHistory::applyStudBreedingValues(std::uint32_t base, std::uint32_t ownLine, std::uint32_t damLine,
                                           bool mare) {
    qv::applyStudBreedingValues(base, ownLine, damLine, mare);
}

}  // namespace kit
