// The rules of the sales without their screens: the bidding (menu, delegates' limits, ranking,
// tie rule and price, the drawing of the bidders even from damaged owner data) and the lots of
// the two yearly auctions over the kit's world.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "MessageIds.h"
#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/ResultHistory.h"
#include "stable/rules/Advisers.h"
#include "stable/rules/Auctions.h"
#include "stable/rules/Bidding.h"
#include "tests/game/WorldFixture.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {
namespace {

// The player's id in the bidder lists. The computer owners drawn in these tests have ids below 38,
// so the two ranges do not meet.
constexpr std::uint16_t kPlayer = 39;

// rankBids puts the winner and his price at index 0. A clear win costs the second bid plus 50,
// capped at the winner's own bid: 1000 against 900 gives 950, but 900 against 880 gives 900 and
// not 930. A tie at the top costs 50 less than the tied bid, so 800 against 800 is sold at 750,
// whether the player is in it or not.
TEST(BidRanking, TheHighestBidWinsAtTheSecondBidPlusFiftyAndThePlayerWinsTies) {
    const struct {
        const char* what;
        std::vector<std::uint16_t> bidders;  // bidding order, the player last
        // Parallel to bidders: bids[i] is the bid of bidders[i], so both lists need the same
        // length.
        std::vector<std::uint32_t> bids;
        std::uint16_t winner;
        std::uint32_t price;
    } cases[] = {
        {"the player outbids everyone", {3, 7, kPlayer}, {900, 700, 1000}, kPlayer, 950},
        {"a clear computer win is capped at its own bid", {3, 7, kPlayer}, {900, 880, 600}, 3, 900},
        {"the player ties the top computer bid", {3, 7, kPlayer}, {600, 800, 800}, kPlayer, 750},
        {"three tie at the top, the player among them", {3, 7, kPlayer}, {800, 800, 800}, kPlayer, 750},
        {"two computers tie without the player", {3, 7, kPlayer}, {800, 800, 0}, 3, 750},
        {"the earlier of two tied computers wins whatever their ids", {12, 4, kPlayer}, {650, 650, 400}, 12, 600},
        {"a limit of 0 never wins against a positive bid", {3, kPlayer}, {500, 0}, 3, 50},
        {"a single bidder pays his bid", {kPlayer}, {700}, kPlayer, 700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // rankBids works in place on both arrays. It gets copies, so that c.bids still holds the
        // original bids for the check of the highest one below.
        std::vector<std::uint16_t> bidders = c.bidders;
        std::vector<std::uint32_t> bids = c.bids;
        rankBids(bidders.data(), bids.data(), static_cast<std::uint32_t>(bids.size()), kPlayer);
        EXPECT_EQ(bidders[0], c.winner);
        EXPECT_EQ(bids[0], c.price);
        EXPECT_LE(bids[0], *std::max_element(c.bids.begin(), c.bids.end()));
    }
}

// Codes 3 and 4 are on the menu in every case here. Codes 0 to 2 need money of at least the price
// plus 50, so 1050 is enough for a price of 1000 and 1049 is not; code 2 needs the club as well.
TEST(AuctionMenu, DelegatesAreOfferedOnlyWhenTheMoneyCoversThePricePlusFifty) {
    const struct {
        const char* what;
        std::uint32_t money, price;
        bool club;
        std::vector<std::uint32_t> codes;
    } cases[] = {
        {"rich, with the club", 10000, 1000, true, {0, 1, 2, 3, 4}},
        {"rich, without the club", 10000, 1000, false, {0, 1, 3, 4}},
        {"exactly the price plus 50", 1050, 1000, true, {0, 1, 2, 3, 4}},
        {"one short of the price plus 50", 1049, 1000, true, {3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint32_t, 5> codes{};
        // The return value is the number of codes written. Entries from n on are not part of the
        // menu, so only the first n are compared.
        const std::uint32_t n = auctionChoiceCodes(c.money, c.price, c.club, codes.data());
        EXPECT_EQ(std::vector<std::uint32_t>(codes.begin(), codes.begin() + n), c.codes);
    }
}

// The room is 20 less the player's mares, and not below 0. With 15 mares it is 5: five marks bring
// the ordinary question and six the one about too many. With 20 mares a single mark is already too
// many.
TEST(AuctionMarks, MarkingMoreMaresThanTheFarmHasRoomForAsks7080) {
    const struct {
        std::uint32_t marked, playerMares;
        MessageNumber question;
        std::uint32_t room;
    } cases[] = {
        {3, 0, msg::AskBidOnMarkedLots, 20},        {5, 15, msg::AskBidOnMarkedLots, 5},
        {6, 15, msg::AskBidOnMarkedLotsTooMany, 5}, {1, 19, msg::AskBidOnMarkedLots, 1},
        {2, 19, msg::AskBidOnMarkedLotsTooMany, 1}, {1, 20, msg::AskBidOnMarkedLotsTooMany, 0},
        {1, 24, msg::AskBidOnMarkedLotsTooMany, 0},  // a damaged count above the limit leaves no room
    };
    for (const auto& c : cases) {
        EXPECT_EQ(auctionMareRoom(c.playerMares), c.room) << c.playerMares << " mares";
        EXPECT_EQ(auctionMarksQuestion(c.marked, c.playerMares), c.question)
            << c.marked << " marked with " << c.playerMares << " mares";
    }
}

// A delegate's draw is capped at the money less 5000, so 7000 leaves a limit of exactly 2000 for a
// price of 1000. If the money does not reach that far, as with 3000, the limit falls back to the
// price plus 50, here 1050.
TEST(DelegateLimit, DelegatesDrawWithinTheirTableAndNeverPassTheCap) {
    // The limits are random draws; a fixed seed makes a failure repeatable.
    setRandomSeed(5);
    const struct {
        const char* what;
        std::uint32_t choice, price, money;
        DelegateTable table;
        // Equal bounds mean that the cap decides and the draw no longer shows.
        std::uint32_t low, high;  // the limit lies in [low, high]
    } cases[] = {
        {"farm manager, table B", kBidByFarmManager, 1000, 1000000, DelegateTable::B, 2500, 2900},
        {"secretary, table A", kBidBySecretary, 1000, 1000000, DelegateTable::A, 1700, 2600},
        {"club owner, table A", kBidByClubOwner, 1000, 1000000, DelegateTable::A, 1500, 2900},
        {"little money: the price plus 50", kBidByFarmManager, 1000, 3000, DelegateTable::B, 1050, 1050},
        {"the money less 5000 caps the draw", kBidBySecretary, 1000, 7000, DelegateTable::B, 2000, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Forty draws per case, as a single one could lie inside the bounds by luck.
        for (int i = 0; i < 40; ++i) {
            const std::uint32_t limit = delegateBidLimit(c.choice, c.price, c.money, c.table, 0);
            EXPECT_GE(limit, c.low);
            EXPECT_LE(limit, c.high);
        }
    }
    // The player's own limit, the last argument, comes back unchanged.
    EXPECT_EQ(delegateBidLimit(kBidWithLimit, 1000, 5000, DelegateTable::A, 1234), 1234u);
    // An outright bid stakes all the money, without holding back the 5000 that limits the
    // delegates.
    EXPECT_EQ(delegateBidLimit(kBidOutright, 1000, 5000, DelegateTable::A, 0), 5000u);
    // A limit of 0 is a harmless result for a cancelled menu, because rankBids does not let it win
    // against a positive bid.
    EXPECT_EQ(delegateBidLimit(0xFFFFFFFFu, 1000, 5000, DelegateTable::A, 0), 0u) << "a cancelled menu bids nothing";
}

// --- Over the kit's world ---------------------------------------------------------------------

class SalesWorld : public qvtest::WorldFixture {
protected:
    // The base fixture has to be set up before the headless platform and the world go on top of
    // it. A fatal failure in here makes googletest skip the test's body, so no test runs on a
    // world that was not reset.
    void SetUp() override {
        qvtest::WorldFixture::SetUp();
        installHeadless("wait 36000000\nclick 1 1\n");
        ASSERT_FALSE(runUntilExit([] { resetWorld(); }).has_value());
        // Seeded after the reset, so that anything drawn during the reset cannot shift the random
        // numbers the test sees.
        setRandomSeed(23);
    }

    // The lowest farm id whose region lies in low to high, both included. The player's farm and
    // the one given as skip are passed over; kNoBreeder means that no farm fits.
    static std::uint32_t farmOfRegion(std::uint32_t low, std::uint32_t high, std::uint32_t skip = kNoBreeder) {
        for (std::uint32_t f = 0; f < kBreederCount; ++f) {
            if (f != skip && f != kPlayerFarm && breederRegion(f) >= low && breederRegion(f) <= high) return f;
        }
        return kNoBreeder;
    }
    // The ids come in ascending order, which the yearling sale test relies on when it expects the
    // two-year-olds in id order.
    static std::vector<std::uint32_t> livePonies() {
        std::vector<std::uint32_t> out;
        for (std::uint32_t p = 0; p < kPonyCount; ++p) {
            if (!isPonySlotEmpty(p)) out.push_back(p);
        }
        return out;
    }
    // Also in ascending id order. Retired mares are left out although their slots are still in
    // use.
    static std::vector<std::uint32_t> liveMares() {
        std::vector<std::uint32_t> out;
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (!isMareSlotEmpty(m) && !isMareRetired(m)) out.push_back(m);
        }
        return out;
    }
    // The age is kept in the base horse record, so the mare's id must first be turned into her
    // base index.
    static void setMareAge(std::uint32_t m, std::uint32_t age) { setBaseHorseAge(mareBaseIndex(m), age); }
};

// drawPonyBidders returns the number of bidders and closes the list with kBidderListEnd at out[n].
// The buffer therefore needs one entry more than there are bidders.
TEST_F(SalesWorld, BiddersAreDistinctAndAllowedAndAShortSupplyStillEnds) {
    const std::vector<std::uint32_t> ponies = livePonies();
    ASSERT_FALSE(ponies.empty());
    const std::uint32_t pony = ponies.front();
    std::array<std::uint16_t, kMaxBidders> out{};
    for (int round = 0; round < 20; ++round) {
        const std::uint32_t n = drawPonyBidders(pony, out.data());
        // Fatal, since a wrong count would make the reads of out below meaningless.
        ASSERT_GE(n, 4u);
        EXPECT_EQ(out[n], kBidderListEnd);
        for (std::uint32_t i = 0; i < n; ++i) {
            EXPECT_LT(out[i], 38u);
            EXPECT_TRUE(mayOwnerBidForPony(out[i], pony));
            // A count of exactly 1 for each entry shows that no owner was drawn twice.
            EXPECT_EQ(std::count(out.begin(), out.begin() + n, out[i]), 1);
        }
    }
    // Damaged owner data: only owners 5 and 9 may bid, fewer than the draw asks for.
    for (std::uint32_t o = 0; o < 38; ++o) setOwnerFarm(o, ponyBreeder(pony));
    // An owner whose farm bred the pony may not bid, so the loop above bars all 38. Taking the
    // farm away from owners 5 and 9 lets just these two in again.
    setOwnerFarm(5, kNoBreeder);
    setOwnerFarm(9, kNoBreeder);
    setBaseHorseAge(ponyBaseIndex(pony), 2);
    // The ordinary draw brings at least four bidders and here only two exist. The call must give
    // up and return the two, in id order, and not go on looking for more.
    const std::uint32_t n = drawPonyBidders(pony, out.data());
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(out[2], kBidderListEnd);
}

// A farm may not buy its own mare, farms 5 and 29 buy none, and farms 2 to 4 do not buy from each
// other. They may buy from elsewhere: a mare of farm 0 can go to farm 3, while one of farm 2
// cannot go to farm 4.
TEST_F(SalesWorld, FarmsThatMayBuyAMare) {
    const std::uint32_t mare = liveMares().front();
    const struct {
        const char* what;
        // own is the farm the mare stands at, farm the one that wants to buy her.
        std::uint32_t own, farm;
        bool may;
    } cases[] = {
        {"another ordinary farm", 0, 1, true},
        {"her own farm", 7, 7, false},
        {"farm 5 never buys", 0, 5, false},
        {"farm 29 never buys", 0, 29, false},
        {"within the farms 2-4", 2, 4, false},
        {"from outside into the farms 2-4", 0, 3, true},
        {"a mare taken off her farm may go to farm 3", kNoBreeder, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same mare serves all the cases, so her farm has to be set anew each time.
        setMareFarm(mare, c.own);
        EXPECT_EQ(mayFarmBuyMare(c.farm, mare), c.may);
    }
}

// What a farm gives depends on its size class, which sets how many mares it keeps: 2 at class 0
// and 2 + 3 at class 3. Three eligible mares at the class 0 farm therefore leave one to offer.
TEST_F(SalesWorld, TheBroodmareAuctionOffersOnlyWhatTheFarmsCanSpare) {
    const std::vector<std::uint32_t> mares = liveMares();
    // The setup below uses mares[0] to mares[21].
    ASSERT_GT(mares.size(), 20u);
    // Age 5 takes the whole herd out of the auction first. Otherwise mares the world already has
    // at farms 0 and 1 could be offered too and upset the counts.
    for (std::uint32_t m : mares) setMareAge(m, 5);
    const std::uint32_t small = 0;
    const std::uint32_t other = 1;
    setBreederSizeClass(small, 0);
    setBreederSizeClass(other, 3);
    // Three eligible mares at a farm of size class 0, and a 14-year-old without a mate and one
    // with a mate at a farm of the largest class with plenty of mares.
    for (std::uint32_t i = 0; i < 3; ++i) {
        setMareFarm(mares[i], small);
        setMareAge(mares[i], 11);
    }
    // Seventeen mares aged 12, thus of auction age, go to the farm of class 3.
    for (std::uint32_t i = 3; i < 20; ++i) {
        setMareFarm(mares[i], other);
        setMareAge(mares[i], 12);
    }
    const std::uint32_t withoutMate = mares[20];
    const std::uint32_t withMate = mares[21];
    for (std::uint32_t m : {withoutMate, withMate}) {
        setMareFarm(m, other);
        setMareAge(m, 14);
    }
    // The world may already have given her a mate, so he is removed explicitly.
    clearMareMatingSire(withoutMate);
    // Any occupied sire slot will do as the mate; the search below takes the first.
    std::uint32_t sire = 0;
    while (isSireSlotEmpty(sire)) ++sire;
    setMareMatingSire(withMate, sire);
    // At 14 the mate decides: the mare without one is out and the mare with one is still in. The
    // gathering below must then agree with this test.
    EXPECT_FALSE(isAuctionAgeMare(withoutMate));
    EXPECT_TRUE(isAuctionAgeMare(withMate));
    for (int round = 0; round < 10; ++round) {
        const std::vector<std::uint16_t> offered = gatherAuctionMares();
        EXPECT_EQ(std::count(offered.begin(), offered.end(), withoutMate), 0);
        // The mares are counted by their present farm, so a mare of farm 0 outside the three set
        // up above would be noticed as well.
        const auto fromSmall =
            std::count_if(offered.begin(), offered.end(), [&](std::uint16_t m) { return mareFarm(m) == small; });
        EXPECT_EQ(fromSmall, 1) << "a farm of class 0 keeps two of its three";
        // Farm 1 holds 19 eligible mares, keeps its 2 + 3 most valuable and its count must stay
        // above 20: it gives none.
        const auto fromOther =
            std::count_if(offered.begin(), offered.end(), [&](std::uint16_t m) { return mareFarm(m) == other; });
        EXPECT_EQ(fromOther, 0);
    }
    // With every mare eligible no more than 50 are offered.
    for (std::uint32_t m : mares) setMareAge(m, 11);
    const std::vector<std::uint16_t> offered = gatherAuctionMares();
    EXPECT_EQ(offered.size(), kMaxAuctionMares);
    // The topic list takes the more valuable mare first. Only the order of the first two entries
    // is checked, by value and not by id, since two mares may be worth the same.
    featureAuctionMares(offered);
    EXPECT_GE(mareValue(static_cast<std::uint32_t>(topicListId(0))),
              mareValue(static_cast<std::uint32_t>(topicListId(1))));
    // The call before filled both entries. Reading kNoMare at entry 1 now shows that a short list
    // clears what the longer one left there.
    featureAuctionMares({offered[0]});
    EXPECT_EQ(topicListId(0), offered[0]);
    EXPECT_EQ(topicListId(1), static_cast<std::int32_t>(kNoMare)) << "a short list leaves the none value";
}

// Of the 560 ponies without an owner, 40 are two-year-olds, 500 are yearlings at home and 20 are
// yearlings abroad. The sale takes all 40 and cuts the 500 down to 300, which makes 340 lots.
TEST_F(SalesWorld, TheYearlingSaleListsEveryTwoYearOldAndThreeHundredYearlings) {
    const std::vector<std::uint32_t> ponies = livePonies();
    // ponies[600] serves below as a pony the player sold, so 601 are needed.
    ASSERT_GE(ponies.size(), 601u);
    // Regions 0 to 7 count as home for the sale and 8 to 11 as abroad.
    const std::uint32_t hokkaido = farmOfRegion(0, 7);
    const std::uint32_t abroad = farmOfRegion(8, 11);
    // A pony with an owner is not for sale. Owner 0 gets them all first, so that only the 560
    // released below can become lots.
    for (std::uint32_t p : ponies) setPonyOwner(p, 0);
    for (std::uint32_t i = 0; i < 560; ++i) {
        const std::uint32_t p = ponies[i];
        setBaseHorseAge(ponyBaseIndex(p), i < 40 ? 2 : 1);
        setPonyOwner(p, kNoOwner);
        // The last 20 are kept abroad and never listed.
        setPonyFarm(p, i < 540 ? hokkaido : abroad);
    }
    const std::vector<std::uint16_t> items = gatherAuctionPonies();
    ASSERT_EQ(items.size(), 340u);
    for (std::uint32_t i = 0; i < 40; ++i) EXPECT_EQ(items[i], ponies[i]) << "two-year-olds first, in id order";
    // The yearlings are sorted by falling value. The loop starts at 41 because lot 40 is the first
    // yearling; comparing it with lot 39, a two-year-old placed by id, would mean nothing.
    for (std::uint32_t i = 41; i < items.size(); ++i) EXPECT_GE(ponyValue(items[i - 1]), ponyValue(items[i]));
    // Nobody bids: every lot and every pony the player sold gets a computer owner.
    const std::vector<std::uint16_t> sold = {static_cast<std::uint16_t>(ponies[600])};
    // This pony is not among the lots and reaches distributeUnsoldPonies through its second list
    // only.
    setPonyOwner(ponies[600], kNoOwner);
    distributeUnsoldPonies(items, sold);
    for (std::uint16_t p : items) {
        // Below 38 rules out both kNoOwner and the player, so the new owner must be a computer.
        EXPECT_LT(ponyOwner(p), 38u);
    }
    EXPECT_LT(ponyOwner(ponies[600]), 38u);
}

TEST_F(SalesWorld, AFewUnsoldLotsStillFindOwners) {
    // Fewer than five lots: the draw for owner 21 stays inside the list.
    const std::vector<std::uint32_t> ponies = livePonies();
    for (std::uint32_t p : ponies) setPonyOwner(p, 0);
    // Whether a draw would leave a list of two depends on the random numbers, so thirty seeds are
    // tried.
    for (std::uint32_t seed = 0; seed < 30; ++seed) {
        setRandomSeed(seed);
        std::vector<std::uint16_t> items;
        for (std::uint32_t i = 0; i < 2; ++i) {
            // The round before gave these two an owner, so they have to be released again.
            setPonyOwner(ponies[i], kNoOwner);
            items.push_back(static_cast<std::uint16_t>(ponies[i]));
        }
        distributeUnsoldPonies(items, {});
        for (std::uint16_t p : items) EXPECT_LT(ponyOwner(p), 38u);
    }
    // Nothing is left to check with two empty lists; the call only has to return.
    distributeUnsoldPonies({}, {});
}

// An adviser reorders the list and its marks in place and returns an index into the reordered
// list. That index must lie inside the list however short it is, and an empty list or one without
// a suitable lot gives kNoAdviserPick.
TEST_F(SalesWorld, AdvisersReorderShortListsWithTheirMarksAndPickInsideThem) {
    std::vector<std::uint16_t> mares;
    for (std::uint32_t m : liveMares()) {
        if (mares.size() < 3) mares.push_back(static_cast<std::uint16_t>(m));
    }
    const std::vector<std::uint16_t> ponies = [] {
        std::vector<std::uint16_t> out;
        for (std::uint32_t p : livePonies()) {
            if (out.size() < 4) out.push_back(static_cast<std::uint16_t>(p));
        }
        return out;
    }();
    for (std::uint32_t adviser = 0; adviser < 4; ++adviser) {
        // Adviser 2 has six strategies, the others three.
        for (std::uint32_t strategy = 0; strategy < (adviser == 2 ? 6u : 3u); ++strategy) {
            SCOPED_TRACE(testing::Message() << "adviser " << adviser << " strategy " << strategy);
            for (int round = 0; round < 10; ++round) {
                std::vector<std::uint16_t> list = mares;
                // marks runs parallel to list. The odd value 7 on the second mare makes it
                // possible to follow her through the reordering.
                std::vector<std::uint16_t> marks = {0, 7, 0};
                const std::uint16_t marked = list[1];
                const std::uint32_t pick = adviseBroodmares(static_cast<Adviser>(adviser), strategy, list, marks);
                ASSERT_LT(pick, list.size()) << "a pick of 5 or 10 stays inside three mares";
                // Sorted copies are compared, so a mare lost, added or doubled is noticed while a
                // new order is not.
                std::vector<std::uint16_t> sorted = list;
                std::vector<std::uint16_t> before = mares;
                std::sort(sorted.begin(), sorted.end());
                std::sort(before.begin(), before.end());
                EXPECT_EQ(sorted, before) << "the list is only reordered";
                const auto at = std::find(list.begin(), list.end(), marked) - list.begin();
                EXPECT_EQ(marks[static_cast<std::size_t>(at)], 7) << "the mark moves with its mare";

                std::vector<std::uint16_t> young = ponies;
                // The ponies come with an empty list of marks, which the reordering has to accept.
                std::vector<std::uint16_t> noMarks;
                const std::uint32_t none = advisePonies(static_cast<Adviser>(adviser), strategy, young, noMarks, false,
                                                        [](std::uint32_t) { return false; });
                EXPECT_EQ(none, kNoAdviserPick) << "no lot of an age with room: no pick";
                // young was already reordered by the call before. That does not matter here, as
                // only the range of the pick is checked.
                const std::uint32_t some = advisePonies(static_cast<Adviser>(adviser), strategy, young, noMarks, false,
                                                        [](std::uint32_t) { return true; });
                EXPECT_LT(some, young.size());
            }
        }
    }
    std::vector<std::uint16_t> empty;
    std::vector<std::uint16_t> emptyMarks;
    EXPECT_EQ(adviseBroodmares(Adviser::FarmManager, 0, empty, emptyMarks), kNoAdviserPick);
}

// A win for the horse at the key (run at its present age), linked to its latest result.
void winSaleTestRace(std::uint32_t horse, RaceKey yearless) {
    // The key is copied because its year is replaced by the horse's age, and the caller goes on
    // using his own.
    RaceKey key = yearless;
    key.setYear(horseAge(horse));
    setResultHorseAt(key, 0, horse, 0);
    // The link to the previous race must be read before the next line overwrites the latest
    // result; the other way round the new result would point at itself.
    setResultPreviousRaceAt(key, 0, horseLatestResult(horse), 0);
    setHorseLatestResult(horse, key);
}

TEST_F(SalesWorld, TheAdvisersNameAMaresGradedWinnersBestFirstAndHerHorsesInTheTrainersStable) {
    // Two races of the calendar of different priority ranks.
    std::vector<std::pair<RaceKey, std::uint32_t>> races;
    // w counts 48 weeks and is split by four for the key: w = 13 gives 3 and 1. The search stops
    // as soon as two races are found.
    for (std::uint32_t w = 0; w < 48 && races.size() < 2; ++w) {
        for (std::uint32_t number = 0; number < 12 && races.size() < 2; ++number) {
            const RaceKey key = raceKeyAt(0, w / 4, w % 4, 1, number);
            if (isRaceKeyNone(key)) continue;
            const std::uint32_t rank = racePriorityRankOf(raceOfKey(key));
            // The second race must differ in rank from the first, or best first would have no
            // clear answer.
            if (isValidPriorityRank(rank) && (races.empty() || races.front().second != rank)) {
                races.push_back({key, rank});
            }
        }
    }
    ASSERT_EQ(races.size(), 2u);
    // The smaller rank is the better race. Found as 5 and 9, the two are swapped, so that races[1]
    // is the one of rank 5.
    if (races[0].second < races[1].second) std::swap(races[0], races[1]);  // the better win second

    // A mare without racing offspring; three graded winners of the home regions made hers, the
    // first two with a win each, the better one by the later horse; one more horse of hers with
    // no graded win.
    std::vector<std::uint16_t> home(kMainHorseCount + 1);
    // Only the first homeCount entries of the buffer are filled and may be read; the same goes for
    // winnerCount below.
    const std::uint32_t homeCount = findHorsesByFlags(kHomeRegionHorses, home.data());
    std::vector<std::uint16_t> winners(kMainHorseCount + 1);
    const std::uint32_t winnerCount = findHorsesByFlags(kHomeRegionHorses | (1u << 18), winners.data());
    ASSERT_GE(winnerCount, 2u);
    std::uint32_t mare = kNoMare;
    for (std::uint32_t m : liveMares()) {
        // A mare who is the dam of no home horse yet, so that the offspring found later are the
        // ones given to her here.
        if (std::none_of(home.begin(), home.begin() + homeCount, [&](std::uint16_t h) { return horseDam(h) == m; })) {
            mare = m;
            break;
        }
    }
    ASSERT_NE(mare, kNoMare);
    EXPECT_TRUE(gradedOffspring(mare).empty()) << "no offspring, nothing to name";
    const std::uint32_t first = winners[0];
    const std::uint32_t second = winners[1];
    std::uint32_t plain = kNoHorse;
    for (std::uint32_t i = 0; i < homeCount && plain == kNoHorse; ++i) {
        if (!isGradedWinner(home[i])) plain = home[i];
    }
    ASSERT_NE(plain, kNoHorse);
    for (std::uint32_t h : {first, second, plain}) setHorseDam(h, mare);
    // Read before the two winners move to another trainer. After that plain is the only one of her
    // three horses in this stable, and the draw for this trainer has one possible result.
    const std::uint32_t trainer = horseTrainer(plain);
    std::uint32_t otherTrainer = kNoTrainer;
    for (std::uint32_t t = 0; t < kTrainerCount && otherTrainer == kNoTrainer; ++t) {
        if (t != trainer) otherTrainer = t;
    }
    setHorseTrainer(first, otherTrainer);
    setHorseTrainer(second, otherTrainer);

    // The first winner loses his results, and the whole list comes back empty although her second
    // graded winner is still there.
    clearHorseLatestResult(first);
    EXPECT_TRUE(gradedOffspring(mare).empty()) << "the first found names no win: nothing to name";

    // Leaves the win entered below as the only result of the second horse.
    clearHorseLatestResult(second);
    // The horse found first gets the lesser race and the second the better one, so a list in the
    // order of finding would fail the checks below.
    winSaleTestRace(first, races[0].first);
    winSaleTestRace(second, races[1].first);
    const std::vector<OffspringWin> offspring = gradedOffspring(mare);
    ASSERT_EQ(offspring.size(), 2u) << "only the graded winners";
    EXPECT_EQ(offspring[0].horse, second) << "the best win first";
    // Compared without the year, because winSaleTestRace put the horse's age there.
    EXPECT_EQ(offspring[0].win.withoutYear(), races[1].first.withoutYear());
    EXPECT_EQ(offspring[1].horse, first);

    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(randomOffspringOfTrainer(trainer, mare), plain);
        const std::uint32_t drawn = randomOffspringOfTrainer(otherTrainer, mare);
        EXPECT_TRUE(drawn == first || drawn == second) << drawn;
    }
    std::uint32_t stranger = kNoTrainer;
    // A trainer with none of her three horses, neither plain's nor the winners'.
    for (std::uint32_t t = 0; t < kTrainerCount && stranger == kNoTrainer; ++t) {
        if (t != trainer && t != otherTrainer) stranger = t;
    }
    EXPECT_EQ(randomOffspringOfTrainer(stranger, mare), kNoHorse) << "he trains none of hers";
}

}  // namespace
}  // namespace qv
