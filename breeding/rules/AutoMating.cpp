/*
 * Books mares to stallions through ordered chains of strategies, each made of a stallion list, a
 * set of tests and an inbreeding limit. Mares are gathered dearest first, and for each one the
 * first stallion that passes the earliest possible strategy is taken. A booking made for one mare
 * counts against the room seen by the next, so the price order is also the order of priority. The
 * domestic pass clears the booking counts before it starts, the overseas pass adds to them, and
 * the player's pass recounts them.
 */
#include "breeding/rules/AutoMating.h"

#include <algorithm>

#include "breeding/rules/MatingTests.h"
#include "engine/Random.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

namespace {

using IdList = std::vector<std::uint16_t>;

// The tests a strategy makes, cheap ones first; the inbreeding limit comes last.
enum Test : std::uint32_t {
    kRoom = 1,          // bookings below the computer capacity
    kNotOpposed = 2,
    kSameRegion = 4,
    kOtherRoot = 8,
    kDiverse = 16,
    kNick = 32,
    kRare10 = 64,
    kRare5 = 128,
    kRare3 = 256,
    kOpen = 512,        // book-full bit clear
    kAffordable = 1024,
    kOwnSire = 2048,    // stands at the player's farm
    kTaste = 4096,      // suits the secretary's taste
};

// One step of a chain. The list is borrowed, so it must outlive the chain, and a shuffle of that
// list between two mares is seen here without rebuilding the chain.
struct Strategy {
    IdList* list;
    std::uint32_t tests;
    std::uint32_t limit;
    std::uint32_t walk;          // positions walked at most
    bool shuffleAllFirst;        // the whole list gets 200 swaps when this strategy is reached
};

// A test runs when its bit is set in the mask, and the first failure rejects the stallion. The
// inbreeding limit has no bit: it applies even when the mask is 0.
bool passes(std::uint32_t s, std::uint32_t m, const MatePedigreeRow& row, std::uint32_t tests, std::uint32_t limit) {
    if ((tests & kRoom) && isSireBookedOut(s)) return false;
    if ((tests & kOpen) && isSireBookFull(s)) return false;
    if ((tests & kOwnSire) && !isPlayerFarmSire(s)) return false;
    if ((tests & kAffordable) && !canAffordSire(s)) return false;
    if ((tests & kNotOpposed) && hasOpposedBias(s, m)) return false;
    if ((tests & kSameRegion) && !isSameFarmRegion(s, m)) return false;
    if ((tests & kNick) && !isNickCross(s, m)) return false;
    if ((tests & kOtherRoot) && sameBloodLine(s, m)) return false;
    if ((tests & kRare10) && !isRareLineSire(s, 10)) return false;
    if ((tests & kRare5) && !isRareLineSire(s, 5)) return false;
    if ((tests & kRare3) && !isRareLineSire(s, 3)) return false;
    if ((tests & kTaste) && !suitsSecretaryTaste(s)) return false;
    // A negative diversity is the failure value; 0 still passes.
    if ((tests & kDiverse) && greatGrandparentLineDiversity(s, m) < 0) return false;
    // The limit is inclusive, so a result of exactly 1875 passes a limit of 1875. The sire's half
    // comes from the cache, so he must have gone through cacheSirePedigree first.
    return maxInbreedingCached(row, s) <= limit;
}

void shuffle(IdList& list, std::uint32_t count, std::uint32_t swaps) {
    // Callers pass a nominal count that may exceed the list: 15 asked of a list of 9 mixes all 9,
    // and an empty list is left alone.
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(list.size()));
    if (count > 0) shuffleIds16(list.data(), count, swaps);
}

// Tries the strategies from strict to loose and returns the first stallion that passes, so the
// order inside a list decides between equals. The result is kNoSire when the whole chain fails,
// which callers must test for.
std::uint32_t runChain(const std::vector<Strategy>& chain, IdList& all, std::uint32_t mare, const MatePedigreeRow& row) {
    for (const Strategy& st : chain) {
        // This is reached when the strategies before it have failed for this mare. The new order
        // stays in the caller's list and is what later mares walk.
        if (st.shuffleAllFirst) shuffle(all, static_cast<std::uint32_t>(all.size()), 200);
        std::uint32_t walked = 0;
        for (std::uint16_t s : *st.list) {
            // Rejected stallions count too: with a walk of 10 the eleventh is not tested, even if
            // none of the ten passed.
            if (walked++ >= st.walk) break;
            if (passes(s, mare, row, st.tests, st.limit)) return s;
        }
    }
    return kNoSire;
}

template <class Pred>
IdList gatherMares(Pred here) {
    IdList mares;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m) || !here(m)) continue;
        mares.push_back(static_cast<std::uint16_t>(m));
    }
    // The stable sort leaves mares of equal price in slot order, so the booking order is
    // repeatable.
    std::stable_sort(mares.begin(), mares.end(), [](std::uint16_t a, std::uint16_t b) { return marePrice(a) > marePrice(b); });
    return mares;
}

template <class Pred>
IdList gatherSires(Pred here) {
    IdList sires;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s) || !here(s)) continue;
        sires.push_back(static_cast<std::uint16_t>(s));
        // The inbreeding test in passes() reads this cache, so each stallion is cached as he
        // enters a list.
        cacheSirePedigree(s);
    }
    std::stable_sort(sires.begin(), sires.end(), [](std::uint16_t a, std::uint16_t b) { return sireFee(a) > sireFee(b); });
    return sires;
}

// Returns a copy, so shuffling a slice leaves the full list as it was. Both ends are clamped, and
// a short list gives a short or empty slice instead of reading past its end.
IdList slice(const IdList& list, std::size_t from, std::size_t to) {
    from = std::min(from, list.size());
    to = std::min(to, list.size());
    return IdList(list.begin() + static_cast<std::ptrdiff_t>(from), list.begin() + static_cast<std::ptrdiff_t>(to));
}

void bookOrFree(std::uint32_t sire, std::uint32_t mare) {
    if (isValidSireId(sire)) {
        recordComputerMating(sire, mare);
    } else {
        // A mare who finds no stallion has her stored mate cleared, so that an earlier one is not
        // read as this season's.
        setMareMatingSire(mare, kNoSire);
        setMarePregnancy(mare, 0);
    }
}

// Larger than a list of 16-bit stallion ids can grow here, so the walk ends with the list.
constexpr std::uint32_t kAll = 0xFFFFFFFFu;

}  // namespace

void recordComputerMating(std::uint32_t sire, std::uint32_t mare) {
    addSireBooking(sire);
    setMareMatingSire(mare, sire);
    setMarePregnancy(mare, 3);
}

void recordPolicyMating(std::uint32_t sire, std::uint32_t mare) {
    recordComputerMating(sire, mare);
    // The player's own stallion costs no fee, and his book-full bit is not touched here.
    if (isPlayerFarmSire(sire)) return;
    spendPlayerMoney(sireFee(sire));
    // The room is asked for after the booking above has been added, so the stallion closes on the
    // mare that takes his last place.
    if (!hasRoomForPlayerMare(sire)) setSireBookFull(sire, 1);
}

// Splits the mares by price rank: the first 100 choose from the ten dearest stallions, the next
// 300 from the dearer half, and the rest from the other half. Each group falls back on the whole
// list when its own part has nobody suitable.
void mateDomesticFarms() {
    const IdList mares = gatherMares([](std::uint32_t m) {
        return isMareAtDomesticFarm(m) && !isPlayerFarmMare(m) && mareAge(m) < kMatingAgeLimit;
    });
    IdList all = gatherSires([](std::uint32_t s) { return isSireInJapan(s); });
    // An empty list counts as 1. With 41 stallions h is 20, so b gets 20 and cList 21; with a
    // single stallion b is empty and he stands in cList.
    const std::uint32_t c = std::max<std::uint32_t>(static_cast<std::uint32_t>(all.size()), 1);
    const std::uint32_t h = c / 2;
    // The room test reads these counts, so they are emptied before the first mare is booked.
    clearSireBookings();
    rankBloodLinesByStallions(0);
    IdList a = slice(all, 0, 10);
    IdList b = slice(all, 0, h);
    IdList cList = slice(all, h, all.size());
    // The last entry has no tests and a limit of 5000, so a mare stays unbooked when each stallion
    // in Japan exceeds that limit with her. Lists a and all are not shuffled for this group, which
    // therefore meets the dearest stallions first.
    const std::vector<Strategy> d1 = {
        {&a, kRoom | kNotOpposed | kSameRegion | kOtherRoot | kDiverse, 1875, kAll, false},
        {&a, kRoom | kNick, 1875, kAll, false},
        {&a, kRoom | kNotOpposed | kOtherRoot, 1875, kAll, false},
        {&all, kRoom, 2500, kAll, false},
        {&all, 0, 5000, kAll, false}};
    const std::vector<Strategy> d2 = {
        {&b, kRoom | kSameRegion | kOtherRoot | kDiverse, 1875, kAll, false},
        {&b, kRoom | kNick, 1875, kAll, false},
        {&b, kRoom | kSameRegion, 1875, kAll, false},
        {&all, kRoom, 2500, kAll, false},
        {&all, 0, 5000, kAll, false}};
    const std::vector<Strategy> d3 = {
        {&cList, kRoom | kSameRegion, 1875, kAll, false},
        {&cList, kRoom | kOtherRoot, 1875, kAll, false},
        {&all, kRoom, 2500, kAll, true},
        {&all, 0, 5000, kAll, true}};
    for (std::size_t i = 0; i < mares.size(); ++i) {
        const std::uint32_t m = mares[i];
        const MatePedigreeRow row = marePedigreeRow(m);
        std::uint32_t sire = kNoSire;
        if (i < 100) {
            sire = runChain(d1, all, m, row);
        } else if (i < 400) {
            // Mixed again for each mare, otherwise the dearest stallions of this half would be
            // offered first to all of them.
            shuffle(b, h, 200);
            sire = runChain(d2, all, m, row);
        } else {
            // The count c - h is the size of cList, except with no stallions at all, where it is 1
            // and shuffle() cuts it to 0.
            shuffle(cList, c - h, 200);
            sire = runChain(d3, all, m, row);
        }
        bookOrFree(sire, m);
    }
}

// Reads the mates stored on the mares, so it has to follow the booking. Each outside mare pays the
// full fee: two mares booked to a stallion with a fee of 300 bring 600.
std::uint32_t collectPlayerStudFees() {
    std::uint32_t sum = 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m) || isPlayerFarmMare(m)) continue;
        const std::uint32_t s = mareMatingSire(m);
        if (isValidSireId(s) && isPlayerFarmSire(s)) sum += sireFee(s);
    }
    addPlayerMoney(sum);
    return sum;
}

std::vector<std::uint16_t> visitingMaresOfPlayerSires() {
    return gatherMares([](std::uint32_t m) {
        const std::uint32_t s = mareMatingSire(m);
        return !isPlayerFarmMare(m) && isValidSireId(s) && isPlayerFarmSire(s);
    });
}

void closeFullDomesticBooks() {
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireInJapan(s) || isPlayerFarmSire(s)) continue;
        // The player's bonus places are kept free of computer mares: with a capacity of 60 and a
        // bonus of 5 the book closes at 65 bookings.
        if (sireBookings(s) >= sireBookCapacity(s) + playerBookingBonus(s)) setSireBookFull(s, 1);
    }
}

void mateOverseasFarms() {
    // Mode 1 is the USA and mode 2 is Europe; the same number selects the farms, the stallions and
    // the region passed to the line ranking.
    for (std::uint32_t mode = 1; mode <= 2; ++mode) {
        const IdList mares = gatherMares([mode](std::uint32_t m) {
            return (mode == 1 ? isMareAtUsaFarm(m) : isMareAtEuropeFarm(m)) && !isPlayerFarmMare(m) &&
                   mareAge(m) < kMatingAgeLimit;
        });
        IdList all = gatherSires([mode](std::uint32_t s) { return mode == 1 ? isSireInUsa(s) : isSireInEurope(s); });
        const std::uint32_t c = std::max<std::uint32_t>(static_cast<std::uint32_t>(all.size()), 1);
        const std::uint32_t h = c / 2;
        rankBloodLinesByStallions(mode);
        IdList a = slice(all, 0, 15);
        IdList b = slice(all, 15, all.size());
        const std::vector<Strategy> o1 = {
            {&a, kRoom | kNick, 1875, kAll, false},
            {&a, kRoom | kOtherRoot | kDiverse, 1875, kAll, false},
            {&a, kRoom | kOtherRoot | kRare10, 1875, kAll, false},
            {&all, kRoom, 2500, kAll, false},
            {&all, 0, 5000, kAll, false}};
        const std::vector<Strategy> o2 = {
            {&b, kRoom | kNick | kRare10, 1875, kAll, false},
            {&all, kRoom | kOtherRoot | kRare5 | kDiverse, 1875, kAll, false},
            {&all, kRoom | kOtherRoot, 1875, kAll, false},
            {&all, kRoom, 2500, kAll, true},
            {&all, 0, 5000, kAll, true}};
        for (std::size_t i = 0; i < mares.size(); ++i) {
            const std::uint32_t m = mares[i];
            const MatePedigreeRow row = marePedigreeRow(m);
            std::uint32_t sire = kNoSire;
            if (i < 100) {
                // All of the leading group is mixed for each mare, so the first 100 share out
                // these stallions instead of meeting the dearest first.
                shuffle(a, 15, 200);
                sire = runChain(o1, all, m, row);
            } else {
                // The count is half of all stallions, not the size of b. With 50 stallions b holds
                // 35 and its first 25 places are mixed, while the last ten keep their fee order.
                shuffle(b, h, 200);
                sire = runChain(o2, all, m, row);
            }
            bookOrFree(sire, m);
        }
    }
}

void closeFullOverseasBooks() {
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireAbroad(s)) continue;
        if (isSireBookedOut(s)) setSireBookFull(s, 1);
    }
}

// The order matters: the stud fees are summed from the mates stored when the domestic pass ends,
// before the overseas farms store theirs.
ComputerMatingResult mateComputerFarms() {
    ComputerMatingResult result;
    mateDomesticFarms();
    result.studFees = collectPlayerStudFees();
    closeFullDomesticBooks();
    mateOverseasFarms();
    closeFullOverseasBooks();
    return result;
}

std::vector<std::uint16_t> policyStallionList(std::uint32_t openMares) {
    const std::uint32_t money = playerMoney();
    if (money >= 5000) return gatherSires([](std::uint32_t s) { return isSireInJapan(s); });
    // Each open mare gets an equal share of the money: 3000 for 6 mares allows fees up to 500.
    // With no open mares the whole sum is used, which also avoids a division by zero.
    const std::uint32_t budget = openMares == 0 ? money : money / openMares;
    IdList own;
    IdList others;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireInJapan(s)) continue;
        // The player's own stallions enter whatever their fee, since recordPolicyMating does not
        // charge for them.
        if (isPlayerFarmSire(s)) {
            own.push_back(static_cast<std::uint16_t>(s));
        } else if (sireFee(s) <= budget) {
            others.push_back(static_cast<std::uint16_t>(s));
        } else {
            continue;
        }
        cacheSirePedigree(s);
    }
    std::stable_sort(own.begin(), own.end(), [](std::uint16_t a, std::uint16_t b) { return sireFee(a) > sireFee(b); });
    // Own stallions come dearest first and the others cheapest first, so a chain meets the free
    // ones and then the lowest fees.
    std::stable_sort(others.begin(), others.end(), [](std::uint16_t a, std::uint16_t b) { return sireFee(a) < sireFee(b); });
    own.insert(own.end(), others.begin(), others.end());
    return own;
}

std::uint32_t matePlayerMaresWithPolicy(std::uint32_t policy) {
    IdList mares = gatherMares([](std::uint32_t m) { return isMareOpenForMating(m); });
    if (mares.empty()) return 0;
    // Recounted rather than cleared, so that bookings already made this season still use up room.
    recountSireBookings();
    rankBloodLinesByStallions(0);
    IdList all = policyStallionList(static_cast<std::uint32_t>(mares.size()));
    // These chains test the book-full bit, which recordPolicyMating sets, instead of the computer
    // farms' room. The short walks of 10 and 50 look at the front of the list, and the last entry
    // drops the book-full test but still asks that the fee can be paid.
    const std::vector<Strategy> secretary = {
        {&all, kOpen | kOwnSire | kNick | kTaste, 1875, kAll, false},
        {&all, kOpen | kAffordable | kNick | kSameRegion | kTaste, 1875, 10, false},
        {&all, kOpen | kAffordable | kOtherRoot, 1875, 50, false},
        {&all, kOpen | kAffordable, 2500, kAll, false},
        {&all, kAffordable, 5000, kAll, false}};
    const std::vector<Strategy> manager = {
        {&all, kOpen | kAffordable | kOwnSire | kOtherRoot | kDiverse, 1250, kAll, false},
        {&all, kOpen | kAffordable | kOtherRoot | kSameRegion | kDiverse, 1250, 10, false},
        {&all, kOpen | kAffordable | kOtherRoot | kRare3, 1250, kAll, false},
        {&all, kOpen | kAffordable, 2500, kAll, false},
        {&all, kAffordable, 5000, kAll, false}};
    std::uint32_t booked = 0;
    for (std::uint16_t m : mares) {
        const MatePedigreeRow row = marePedigreeRow(m);
        // Mixes the first ten places for each mare; the stallions behind them keep the order
        // policyStallionList gave them.
        shuffle(all, 10, 200);
        // No strategy of these two chains asks for the shuffle of the whole list, so an empty one
        // satisfies runChain.
        IdList unused;
        const std::uint32_t sire = runChain(policy == 0 ? secretary : manager, unused, m, row);
        // Unlike bookOrFree, a mare without a stallion keeps her stored state unchanged.
        if (!isValidSireId(sire)) continue;
        recordPolicyMating(sire, m);
        ++booked;
    }
    return booked;
}

}  // namespace qv
