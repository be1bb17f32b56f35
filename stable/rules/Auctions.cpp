/*
 * Builds the lots of the two sales from the mare and pony records, prices what the player puts up
 * and hands out what nobody bought. Lists of ids pass between the calls, and the farm or owner
 * stored with each animal tells a sold one from an unsold one. For mares the order therefore
 * counts: the list is gathered, mares are released from their farms, and placeReleasedMares comes
 * last to house those still without one. distributeUnsoldPonies likewise belongs after the
 * bidding, as it reads the owners as they stand then.
 */
#include "stable/rules/Auctions.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "MessageIds.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "stable/rules/Bidding.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace qv {

namespace {

template <class Id, class Key>
void sortDescending(std::vector<Id>& ids, Key key) {
    // Stable, so lots with equal keys keep the order they came in; the two-year-olds of the August
    // list stay in id order only because of this.
    std::stable_sort(ids.begin(), ids.end(), [&](Id a, Id b) { return key(a) > key(b); });
}
template <class Id, class Key>
void sortAscending(std::vector<Id>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](Id a, Id b) { return key(a) < key(b); });
}

// The three first ids of a list ordered by value into featured slots 0-2.
template <class Value>
void featureMostValuable(std::vector<std::uint16_t> lots, Value value, std::uint16_t none) {
    // `lots` is a copy, so sorting here leaves the caller's running order of the sale alone.
    sortDescending(lots, value);
    for (std::uint32_t i = 0; i < 3; ++i) setTopicListId(i, i < lots.size() ? lots[i] : none);
}

// The least number of eligible mares a farm keeps, by size class.
constexpr std::uint32_t kKeptMares[4] = {2, 5, 10, 20};

// Size classes above 3 count as 3, which keeps the index inside the table.
std::uint32_t keptMares(std::uint32_t farm) { return kKeptMares[std::min<std::uint32_t>(breederSizeClass(farm), 3)]; }

}  // namespace

bool isAuctionAgeMare(std::uint32_t mare) {
    if (isMareSlotEmpty(mare) || isMareRetired(mare)) return false;
    const std::uint32_t age = mareAge(mare);
    return (age >= 10 && age <= 13) || (age == 14 && isValidSireId(mareMatingSire(mare)));
}

// Two limits hold a farm's mares back. With size class 2 and 14 mares of auction age, the 4 most
// valuable are struck out, the other 10 are shuffled, and at most 4 of those are offered, because
// the farm's count may not fall below 10. A farm that has no more than its kept number offers
// none.
std::vector<std::uint16_t> gatherAuctionMares() {
    std::vector<std::uint32_t> keys;
    std::array<std::uint32_t, kPlayerFarm> counts{};
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isAuctionAgeMare(m)) continue;
        const std::uint32_t farm = mareFarm(m);
        // `counts` has slots only for farms below kPlayerFarm, so other mares must be skipped
        // before the tally.
        if (farm >= kPlayerFarm) continue;
        // The key sorts by farm, then by falling value, then by id. Farm 3, value 200 and mare 100
        // give 3, 55 and 400 to 403 in its three parts; dividing the last by 4 returns the id and
        // drops the random part. Values above 255 rank as 255.
        keys.push_back((farm << 24) | ((255 - std::min<std::uint32_t>(mareValue(m), 255)) << 16) |
                       ((m * 4 + randomBelow(4)) & 0xFFFF));
        ++counts[farm];
    }
    // Farm by farm, the most valuable first: each farm's first ones stay at home.
    std::stable_sort(keys.begin(), keys.end());
    std::size_t remaining = keys.size();
    for (std::size_t first = 0; first < keys.size();) {
        const std::uint32_t farm = keys[first] >> 24;
        const std::size_t count = counts[farm];
        // `counts` is not lowered for these mares: they still belong to the farm and count towards
        // keptMares below.
        const std::size_t keep = std::min<std::size_t>(breederSizeClass(farm) + 2, count);
        // A blanked key is larger than any real one, so the next sort moves it to the end, where
        // the resize cuts it off.
        for (std::size_t i = 0; i < keep; ++i) keys[first + i] = 0xFFFFFFFFu;
        remaining -= keep;
        first += count;
    }
    std::stable_sort(keys.begin(), keys.end());
    keys.resize(remaining);
    if (!keys.empty())
        shuffleIds32(keys.data(), static_cast<std::uint32_t>(keys.size()), static_cast<std::uint32_t>(keys.size()));
    std::vector<std::uint16_t> offered;
    for (std::uint32_t key : keys) {
        if (offered.size() >= kMaxAuctionMares) break;
        const std::uint32_t m = (key & 0xFFFF) / 4;
        if (!isValidMareId(m)) continue;
        const std::uint32_t farm = key >> 24;
        // The count starts from all the farm's mares of auction age and drops with each one
        // offered, so the check tightens as the list fills.
        if (counts[farm] > keptMares(farm)) {
            offered.push_back(static_cast<std::uint16_t>(m));
            --counts[farm];
        }
    }
    return offered;
}

std::vector<std::uint16_t> gatherAuctionPonies() {
    std::vector<std::uint16_t> items;
    std::uint32_t twoYearOlds = 0;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || hasPonyOwner(p) || breederRegion(ponyFarm(p)) > 7) continue;
        items.push_back(static_cast<std::uint16_t>(p));
        if (ponyAge(p) == 2) ++twoYearOlds;
    }
    // The fixed key puts two-year-olds ahead of the yearlings, so the cut below can only remove
    // yearlings, the least valuable first.
    sortDescending(items, [](std::uint32_t p) { return ponyAge(p) == 2 ? 0x80000000u : ponyValue(p); });
    if (items.size() > twoYearOlds + kAuctionYearlings) items.resize(twoYearOlds + kAuctionYearlings);
    return items;
}

void featureAuctionMares(const std::vector<std::uint16_t>& mares) {
    featureMostValuable(
        mares, [](std::uint32_t m) { return mareValue(m); }, static_cast<std::uint16_t>(kNoMare));
}

void featureAuctionPonies(const std::vector<std::uint16_t>& ponies) {
    featureMostValuable(
        ponies, [](std::uint32_t p) { return ponyValue(p); }, static_cast<std::uint16_t>(kNoPony));
}

std::uint32_t ownMareSalePrice(std::uint32_t mare) {
    const std::uint32_t price = marePrice(mare);
    // The cap at 15 keeps the range of the draw at 1 or more. At age 10 the factor is 1.0 to 1.5,
    // at 14 it is 1.0 or 1.1, and from 15 on the price plus 50 always wins.
    const std::uint32_t age = std::min<std::uint32_t>(mareAge(mare), 15);
    return std::max(price + 50, price * (10 + randomBelow(16 - age)) / 10);
}

std::uint32_t ownPonySalePrice(std::uint32_t pony) {
    const std::uint32_t price = ponyPrice(pony);
    // At a price of 400 the draws give 400 to 600 in steps of 40, and the two lowest are raised to
    // 450.
    return std::max(price + 50, price * (10 + randomBelow(6)) / 10);
}

void releaseAuctionMares(const std::vector<std::uint16_t>& mares) {
    for (std::uint16_t m : mares) clearMareFarm(m);
}

void placeUnsoldMare(std::uint32_t mare) {
    std::uint32_t farm = 0;
    // The loop ends because mayFarmBuyMare turns down at most 8 of the 39 farms for any mare.
    do {
        farm = randomBelow(39);
    } while (!mayFarmBuyMare(farm, mare));
    setMareFarm(mare, farm);
}

void placeReleasedMares(const std::vector<std::uint16_t>& offered) {
    for (std::uint16_t m : offered) {
        // Mares that found a buyer have a valid farm again and are left there.
        if (!isValidBreederId(mareFarm(m))) placeUnsoldMare(m);
    }
}

// Horses in `sold` are added whatever owner they carry, so one that has no owner must not stand in
// both lists, or it would be dealt twice.
void distributeUnsoldPonies(const std::vector<std::uint16_t>& sale, const std::vector<std::uint16_t>& sold) {
    std::vector<std::uint32_t> items;
    for (std::uint16_t p : sale) {
        if (!hasPonyOwner(p)) items.push_back(p);
    }
    items.insert(items.end(), sold.begin(), sold.end());
    sortDescending(items, [](std::uint32_t p) { return ponyAbility(p); });
    // Now and then owner 21 takes one of the best.
    if (chancePercent(10) && !items.empty()) {
        const std::uint32_t k = randomBelow(std::min<std::uint32_t>(5, static_cast<std::uint32_t>(items.size())));
        setPonyOwner(items[k], 21);
        // The last horse fills the gap. This breaks the order by ability, which is no longer
        // needed, as the list is sorted anew by random keys.
        items[k] = items.back();
        items.pop_back();
    }
    std::vector<std::uint32_t> keys(kPonyCount, 0);
    // The draw stays below 256, so every yearling comes before the older horses, with a random
    // order inside each group. remainingOfAge looks only at the next horse and depends on this.
    for (std::uint32_t p : items) keys[p] = randomBelow(255) + (ponyAge(p) == 1 ? 256 : 0);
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
    // The highest count sorts these 13 owners behind the 27 who buy yearlings.
    for (std::uint32_t o : {1u, 2u, 10u, 11u, 15u, 18u, 19u, 20u, 23u, 31u, 36u, 38u, 39u})
        yearlingCount[o] = 0xFFFFFFFFu;
    twoCount[38] = twoCount[39] = 0xFFFFFFFFu;
    std::vector<std::uint32_t> yOrder(40);
    std::iota(yOrder.begin(), yOrder.end(), 0u);
    sortAscending(yOrder, [&](std::uint32_t o) { return yearlingCount[o]; });
    std::vector<std::uint32_t> tOrder(40);
    std::iota(tOrder.begin(), tOrder.end(), 0u);
    sortAscending(tOrder, [&](std::uint32_t o) { return twoCount[o]; });
    std::size_t at = 0;
    auto remainingOfAge = [&](std::uint32_t age) { return at < items.size() && ponyAge(items[at]) == age; };
    // Yearlings level the counts of the 27 owners who buy them (the 28th count is an excluded
    // owner's, so the last round takes every yearling left).
    for (std::uint32_t k = 1; k <= 27 && remainingOfAge(1); ++k) {
        // The k owners with the fewest yearlings get one each per round until they reach the next
        // owner's count. With counts 2, 2 and 4, the first two take two each, and from then on all
        // three share.
        while (remainingOfAge(1) && yearlingCount[yOrder[0]] < yearlingCount[yOrder[k]]) {
            for (std::uint32_t i = 0; i < k && remainingOfAge(1); ++i) {
                setPonyOwner(items[at++], yOrder[i]);
                ++yearlingCount[yOrder[i]];
            }
        }
    }
    while (remainingOfAge(1)) setPonyOwner(items[at++], yOrder[randomBelow(27)]);
    // Two-year-olds in turns up to 15 each, then at random.
    if (at < items.size() && twoCount[tOrder[0]] < 15) {
        std::uint32_t pos = 0;
        // Each round starts at the owner with the fewest and turns back at the first one who has
        // 15; the marks of owners 38 and 39 stop it at the latest. It ends once the first owner
        // reaches 15, so those who began level with him stay at 14.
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
        const std::uint32_t o = randomBelow(40);
        if (o == 38 || o == 39) continue;
        const std::uint32_t state = ownerState(o);
        // A refused draw picks a new owner, so an owner in state 3 receives on average twice as
        // many as one accepted at 50 %.
        if (!chancePercent(state == 3 ? 100 : state == 2 ? 80 : 50)) continue;
        setPonyOwner(items[at++], o);
    }
}

std::uint32_t auctionMareRoom(std::uint32_t playerMares) {
    // The smaller of the two is subtracted, so a farm over the limit has room 0 instead of
    // wrapping round.
    return kPlayerFarmMareLimit - std::min(playerMares, kPlayerFarmMareLimit);
}

MessageNumber auctionMarksQuestion(std::uint32_t marked, std::uint32_t playerMares) {
    return marked > auctionMareRoom(playerMares) ? msg::AskBidOnMarkedLotsTooMany : msg::AskBidOnMarkedLots;
}

}  // namespace qv
