/*
 * Holds the arithmetic and the random draws of a sealed bidding; apart from the random generator
 * it keeps no state and only reads the animal, farm and owner records. A draw function fills a
 * list of bidders, the bid functions give each an amount, and rankBids then sorts both arrays
 * together and turns the top bid into the price. The caller owns the arrays and adds the player
 * after the computer bidders, since ties are settled by position.
 */
#include "stable/rules/Bidding.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/Random.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace qv {

namespace {

// Base percentages of the farm manager, the secretary and the club owner, and how many steps
// of 10 each may add.
constexpr std::array<std::uint32_t, 3> kTableA = {190, 170, 150};
// Indexed by the delegate's choice, 0 to 2. With the steps below, the farm manager draws 250-290 %
// here, the secretary 220-310 % and the club owner 200-340 %.
constexpr std::array<std::uint32_t, 3> kTableB = {250, 220, 200};
constexpr std::array<std::uint32_t, 3> kDelegateSteps = {5, 10, 15};

bool isAmongFarms2To4(std::uint32_t farm) { return farm >= 2 && farm <= 4; }

// Orders bids from highest with their bidders; equal bids keep their order.
void sortBids(std::uint16_t* bidders, std::uint32_t* bids, std::uint32_t n) {
    // Sorts positions instead of the bids, so one order can be applied to both arrays; n may not
    // exceed kMaxBidders.
    std::array<std::uint32_t, kMaxBidders> order{};
    std::iota(order.begin(), order.begin() + n, 0u);
    std::stable_sort(order.begin(), order.begin() + n,
                     [&](std::uint32_t a, std::uint32_t b) { return bids[a] > bids[b]; });
    std::array<std::uint16_t, kMaxBidders> who{};
    std::array<std::uint32_t, kMaxBidders> amount{};
    for (std::uint32_t i = 0; i < n; ++i) {
        who[i] = bidders[order[i]];
        amount[i] = bids[order[i]];
    }
    std::copy(who.begin(), who.begin() + n, bidders);
    std::copy(amount.begin(), amount.begin() + n, bids);
}

// Draws distinct ids below `range` that `accepts` until k are taken; when fewer qualify (only
// with damaged owner or farm data), all of them in id order. Ends the list.
template <class Accepts>
std::uint32_t drawDistinct(std::uint32_t k, std::uint32_t range, Accepts accepts, std::uint16_t* out) {
    // One place of the kMaxBidders in `out` is left for the end mark.
    k = std::min(k, kMaxBidders - 1);
    std::uint32_t qualifying = 0;
    for (std::uint32_t id = 0; id < range; ++id) qualifying += accepts(id) ? 1 : 0;
    std::uint32_t n = 0;
    // Counted beforehand because the random loop below would never end with fewer qualifying ids
    // than it has to find.
    if (qualifying < k) {
        for (std::uint32_t id = 0; id < range; ++id) {
            if (accepts(id)) out[n++] = static_cast<std::uint16_t>(id);
        }
    } else {
        while (n < k) {
            const std::uint32_t id = randomBelow(range);
            if (!accepts(id) || std::find(out, out + n, id) != out + n) continue;
            out[n++] = static_cast<std::uint16_t>(id);
        }
    }
    out[n] = kBidderListEnd;
    return n;
}

}  // namespace

// `codes` needs room for five entries.
std::uint32_t auctionChoiceCodes(std::uint32_t money, std::uint32_t price, bool clubActive, std::uint32_t* codes) {
    std::uint32_t n = 0;
    if (money >= price + 50) {
        codes[n++] = kBidByFarmManager;
        codes[n++] = kBidBySecretary;
        if (clubActive) codes[n++] = kBidByClubOwner;
    }
    codes[n++] = kBidWithLimit;
    codes[n++] = kBidOutright;
    return n;
}

std::uint32_t delegateBidLimit(std::uint32_t choice, std::uint32_t price, std::uint32_t money, DelegateTable table,
                               std::uint32_t entered) {
    switch (choice) {
        case kBidByFarmManager:
        case kBidBySecretary:
        case kBidByClubOwner: {
            // With a price of 1000 and money of 6000 the cap is 1050, so even the lowest
            // percentage is cut to it. The cap may exceed the money when that is below the price
            // plus 50, a case in which auctionChoiceCodes offers no delegate.
            const std::uint32_t cap = std::max(price + 50, money > 5000 ? money - 5000 : 0u);
            const std::uint32_t base = (table == DelegateTable::B ? kTableB : kTableA)[choice];
            const std::uint32_t percent = base + 10 * randomBelow(kDelegateSteps[choice]);
            return std::min(price * percent / 100, cap);
        }
        case kBidWithLimit: return entered;
        case kBidOutright: return money;
        default: return 0;
    }
}

std::uint32_t computerFarmBid(std::uint32_t price, std::uint32_t farm, std::uint32_t mode) {
    // Size class 0 bids 100-340 % of the price, and each class above adds 10 to the upper end.
    if (mode == 0) return price * (100 + 10 * randomBelow(25 + breederSizeClass(farm))) / 100;
    return price * (180 + 10 * randomBelow(7)) / 100;
}

std::uint32_t computerOwnerBid(std::uint32_t price) { return price * (180 + 10 * randomBelow(7)) / 100; }

void rankBids(std::uint16_t* bidders, std::uint32_t* bids, std::uint32_t n, std::uint32_t player) {
    if (n == 0) return;
    n = std::min(n, kMaxBidders);
    sortBids(bidders, bids, n);
    if (n < 2) return;
    if (bids[0] == bids[1]) {
        // Every bidder tied with the first steps back by 100; the player instead pushes the
        // first back, so that he ends on top.
        const std::uint32_t top = bids[0];
        // `top` keeps the tied amount, as bids[0] may change inside the loop. If A, the player and
        // B all bid 3000, A and B drop to 2900, the player leads after the second sort, and he
        // pays 2950.
        for (std::uint32_t row = 1; row < n && bids[row] == top; ++row) {
            if (bidders[row] == player) {
                bids[0] -= 100;
            } else {
                bids[row] -= 100;
            }
        }
        sortBids(bidders, bids, n);
    }
    // The minimum matters when the runner-up is less than 50 behind: the winner then pays his own
    // bid.
    bids[0] = std::min(bids[0], bids[1] + 50);
}

bool mayFarmBuyMare(std::uint32_t farm, std::uint32_t mare) {
    const std::uint32_t own = mareFarm(mare);
    if (farm == own) return false;
    if (farm == 5 || farm == 15 || farm == 19 || farm == 28 || farm == 29) return false;
    return !(isAmongFarms2To4(farm) && isAmongFarms2To4(own));
}

bool mayOwnerBidForPony(std::uint32_t owner, std::uint32_t pony) {
    // The rules go by the farm the owner belongs to, not by the owner's id.
    const std::uint32_t farm = ownerFarm(owner);
    const std::uint32_t breeder = ponyBreeder(pony);
    if (farm == breeder) return false;
    if (ponyAge(pony) == 1) {
        static constexpr std::uint32_t kNoYearlings[] = {2, 3, 4, 6, 9, 12, 14, 17, 18, 25, 27};
        return std::find(std::begin(kNoYearlings), std::end(kNoYearlings), farm) == std::end(kNoYearlings);
    }
    // Yearlings need no such test, since farms 2-4 are already in the list above.
    return !(isAmongFarms2To4(breeder) && isAmongFarms2To4(farm));
}

std::uint32_t drawMareBidders(std::uint32_t mare, std::uint16_t* out) {
    // Better animals draw more bidders: an ability of 60 gives 4 to 8, one below 20 gives 4 or 5.
    const std::uint32_t k = randomBelow(mareAbility(mare) / 20 + 2) + 4;
    return drawDistinct(
        k, 39, [&](std::uint32_t farm) { return mayFarmBuyMare(farm, mare); }, out);
}

std::uint32_t drawPonyBidders(std::uint32_t pony, std::uint16_t* out) {
    const std::uint32_t k = randomBelow(ponyAbility(pony) / 20 + 2) + 4;
    return drawDistinct(
        k, 38, [&](std::uint32_t owner) { return mayOwnerBidForPony(owner, pony); }, out);
}

std::uint32_t drawFoalBidders(std::uint32_t pony, std::uint16_t* out) {
    const std::uint32_t k = 4 + randomBelow(ponyAbility(pony) / 20 + 2);
    // The breeder and age rules of mayOwnerBidForPony do not apply here, so 37 owners qualify for
    // any foal.
    return drawDistinct(
        k, 38, [](std::uint32_t owner) { return owner != 19; }, out);
}

}  // namespace qv
