// The sealed bidding of a lot as the player lives it: the farm manager opens it, the player
// chooses how to bid (a delegate, a limit, or outright), the computer bidders bid, and the
// result is shown with the bidders' list and the words of the player's side and of a named
// bidder before the lot changes hands. The numbers are stable/rules/Bidding.
#include <array>

#include "MessageIds.h"
#include "breeding/rules/FoalOffer.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/SaleTalk.h"
#include "stable/Services.h"
#include "stable/rules/Bidding.h"
#include "ui/ChoiceList.h"
#include "ui/MessageWindow.h"
#include "ui/NumberEntry.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/FoalSlots.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr EffectNumber kBiddingEffect = 19;
constexpr EffectNumber kKnockDownEffect = 20;

FaceKey clubOwner() { return ownerFaceId(kClubOwnerId); }

// bidders and bids run in parallel and are ranked together. The extra element holds the
// kBidderListEnd mark after the last bidder, which n does not count.
struct Bidding {
    std::array<std::uint16_t, kMaxBidders + 1> bidders{};
    std::array<std::uint32_t, kMaxBidders + 1> bids{};
    std::uint32_t n = 0;
    // The same value that auctionChoiceMenu returns for a cancelled menu; it lies above the real
    // choices, which announcer tests for.
    std::uint32_t choice = 0xFFFFFFFFu;
    bool won = false;
};

// The player's limit for his choice, with the word of whoever bids for him.
std::uint32_t playerLimit(std::uint32_t choice, std::uint32_t price, DelegateTable table) {
    using namespace sale_talk;
    const std::uint32_t money = playerMoney();
    std::uint32_t entered = 0;
    if (choice == kBidWithLimit) {
        // A limit can be entered only if the player can pay at least 50 above the price. At a
        // price of 1000, money of 3000 allows 1050 to 3000, while money of 1020 skips the entry
        // and takes all 1020.
        if (money >= price + 50) {
            const int number = askNumber(price + 50, money, 0, screen());
            // A negative number means the entry was cancelled, and the lowest allowed limit is
            // used instead of leaving the sale.
            entered = number < 0 ? price + 50 : static_cast<std::uint32_t>(number);
        } else {
            entered = money;
        }
    }
    // entered stays 0 for every choice but kBidWithLimit.
    const std::uint32_t limit = delegateBidLimit(choice, price, money, table, entered);
    switch (choice) {
        case kBidByFarmManager:
        case kBidWithLimit:
            showMessageOnce(farmManager(), formatMessage(msg::BidLimitByManager, limit).c_str(), screen());
            break;
        case kBidBySecretary:
            showMessageOnce(secretary(), formatMessage(msg::BidLimitBySecretary, limit).c_str(), screen());
            break;
        case kBidByClubOwner:
            showMessageOnce(clubOwner(), formatMessage(msg::BidLimitByClubOwner, limit).c_str(), screen());
            break;
        case kBidOutright:
            showMessageOnce(farmManager(), messageText(msg::BidOutrightByManager).c_str(), screen());
            break;
        // A cancelled menu ends here: nobody speaks, but the limit worked out above is still
        // returned and entered as the player's bid.
        default: break;
    }
    return limit;
}

// The computer bids of the list (ended by 50), then the player's, ranked.
template <class Bid>
void collectBids(Bidding& b, const std::uint16_t* bidders, std::uint16_t player, std::uint32_t price,
                 DelegateTable table, Bid bid) {
    b.n = 0;
    // Stopping at kMaxBidders - 1 keeps a place for the player, so n ends at kMaxBidders at most
    // and the end mark still fits in the last element. The count is tested before the list is
    // read.
    for (const std::uint16_t* p = bidders; b.n < kMaxBidders - 1 && *p < kBidderListEnd; ++p) {
        b.bidders[b.n] = *p;
        b.bids[b.n] = bid(*p);
        ++b.n;
    }
    b.bidders[b.n] = player;
    // b.choice must be set before this call. The player's limit is settled, with its dialogue,
    // after the computer bids are fixed.
    b.bids[b.n] = playerLimit(b.choice, price, table);
    ++b.n;
    b.bidders[b.n] = kBidderListEnd;
    rankBids(b.bidders.data(), b.bids.data(), b.n, player);
    // Relies on rankBids putting the winner at index 0; the callers read the winner and his bid
    // from there too.
    b.won = b.bidders[0] == player;
}

// Who announces the result for a choice: the secretary also for a cancelled menu.
struct Announcer {
    FaceKey face;
    // Added to the first message number of a group, so the variants of each result text must be
    // numbered consecutively in this order.
    std::uint32_t offset;  // 0 secretary, 1 club owner, 2 farm manager
};
Announcer announcer(std::uint32_t choice) {
    using namespace sale_talk;
    if (choice == kBidByClubOwner) return {clubOwner(), 1};
    // The second test catches the 0xFFFFFFFF of a cancelled menu.
    if (choice == kBidBySecretary || choice > kBidOutright) return {secretary(), 0};
    return {farmManager(), 2};
}

// The suspense line, the knock-down, the bidders' list and the announcer's word with the price.
template <class OpenList>
void announce(const Bidding& b, const Announcer& who, const char* text, OpenList openList) {
    using namespace sale_talk;
    openMessageWindow(who.face, nullptr, screen());
    printMessage(messageText(msg::AuctionResultSuspense).c_str(), ClearFirst::Yes, WaitClick::No);
    closeMessageWindow();
    playEffect(kKnockDownEffect, 0, 0, 0);
    openList(b);
    // This second window is left open on return, so that the bidder can speak in it; the caller
    // closes it and then the list.
    openMessageWindow(who.face, nullptr, screen());
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}

// Valid only after ranking: index 0 is the winner, so the draw starts at 1. With five bids it
// picks among the ranks 1 to 4.
std::uint32_t randomLoser(const Bidding& b) { return b.bidders[1 + randomBelow(b.n > 1 ? b.n - 1 : 1)]; }

struct SaleOutcome {
    bool won = false;
    std::uint32_t winner = kNoBreeder;
};

// The farm-bidder sale of a broodmare or a stallion; a won lot is paid.
SaleOutcome runFarmSale(std::uint32_t price, const std::uint16_t* bidders, std::uint32_t mode, bool effect) {
    using namespace sale_talk;
    if (effect) playEffect(kBiddingEffect, 0, 0, 0);
    // mode decides the opening line here, the delegate table below, and is also passed on to each
    // computer bid.
    if (mode == 0) {
        showMessageOnce(farmManager(), messageText(msg::BiddingStarts).c_str(), screen());
    } else {
        showMessageOnce(farmManager(), formatMessage(msg::BiddingStartsWithFunds, playerMoney()).c_str(), screen());
    }
    Bidding b;
    b.choice = auctionChoiceMenu(price);
    collectBids(b, bidders, static_cast<std::uint16_t>(kPlayerFarm), price,
                mode == 0 ? DelegateTable::B : DelegateTable::A,
                [&](std::uint32_t farm) { return computerFarmBid(price, farm, mode); });
    // The farm that speaks at the end is a beaten one if the player won, otherwise the winner. The
    // slot is set before the texts are built.
    const std::uint32_t named = b.won ? randomLoser(b) : b.bidders[0];
    setMessageBreeder(named, 0);
    const Announcer who = announcer(b.choice);
    FarmBidderListWindow list;
    announce(b, who, formatMessage((b.won ? msg::BidWonBy : msg::BidLostToFarmBy) + who.offset, b.bids[0]).c_str(),
             [&](const Bidding& r) { list.openFarmBidderList(r.bidders.data(), r.bids.data(), r.n); });
    sayWithFace(breederFaceId(named), messageText(b.won ? msg::FarmBuyerLostMare : msg::FarmBuyerGotMare).c_str(),
                ClearFirst::Yes, WaitClick::Yes);
    closeMessageWindow();
    list.closeFarmBidderList();
    // The price paid is the top bid after ranking. The header is redrawn after the payment, so
    // that it is drawn from the reduced money.
    if (b.won) spendPlayerMoney(b.bids[0]);
    drawStatusHeader();
    return {b.won, b.bidders[0]};
}

// The owner-bidder sale of a young horse: the bids ranked and announced; true when the player
// won. The caller moves the pony.
bool runOwnerSale(std::uint32_t pony, std::uint32_t price, const std::uint16_t* bidders, std::uint32_t& winner,
                  std::uint32_t& paid) {
    using namespace sale_talk;
    playEffect(kBiddingEffect, 0, 0, 0);
    showMessageOnce(farmManager(), messageText(msg::BiddingStarts).c_str(), screen());
    Bidding b;
    b.choice = auctionChoiceMenu(price);
    collectBids(b, bidders, static_cast<std::uint16_t>(kPlayerOwnerId), price, DelegateTable::A,
                [&](std::uint32_t) { return computerOwnerBid(price); });
    const Announcer who = announcer(b.choice);
    BidderListWindow list;
    const auto openList = [&](const Bidding& r) { list.openBidderList(r.bidders.data(), r.bids.data(), r.n); };
    setMessageFoal(pony, 0);
    if (b.won) {
        const std::uint32_t named = randomLoser(b);
        announce(b, who, formatMessage(msg::BidWonBy + who.offset, b.bids[0]).c_str(), openList);
        setMessageOwner(named, 0);
        sayWithFace(ownerFaceId(named), messageText(msg::OwnerBuyerOnPony).c_str(), ClearFirst::Yes, WaitClick::Yes);
    } else {
        // On a loss the owner slot is set before the announcement, whose text is about him; on a
        // win the beaten owner is named only after it.
        setMessageOwner(b.bidders[0], 0);
        announce(b, who, messageText(msg::BidLostToOwnerBy + who.offset).c_str(), openList);
        sayWithFace(ownerFaceId(b.bidders[0]), messageText(msg::OwnerBuyerWillMeetAtRaces).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    }
    closeMessageWindow();
    list.closeBidderList();
    // Both results are filled in on a loss as well, with the winning owner and his bid. No money
    // moves here, unlike in runFarmSale, so the caller must charge the player after a win.
    winner = b.bidders[0];
    paid = b.bids[0];
    return b.won;
}

void takeOwnPony(std::uint32_t pony, std::uint32_t price) {
    spendPlayerMoney(price);
    registerOwnFoal(pony);
    setPonyOwner(pony, kPlayerOwnerId);
    drawStatusHeader();
}

}  // namespace

std::uint32_t auctionChoiceMenu(std::uint32_t price) {
    using namespace sale_talk;
    // The rows are indexed by choice code: leave it to the farm manager, the secretary or the club
    // owner, set a limit, or buy outright. Their order must match the codes.
    static const char* const kItems[] = {"牧場長に任せる"_sj.c_str(), "秘書に任せる"_sj.c_str(),
                                         "クラブ馬主に任せる"_sj.c_str(), "限度額設定"_sj.c_str(),
                                         "セリ落とす"_sj.c_str()};
    std::array<std::uint32_t, 5> codes{};
    const std::uint32_t n = auctionChoiceCodes(playerMoney(), price, isActiveOwner(kClubOwnerId), codes.data());
    std::array<const char*, 5> items{};
    for (std::uint32_t i = 0; i < n; ++i) items[i] = kItems[codes[i]];
    const int chosen = askChoice(n, items.data(), 1, screen(), 0, 10, 0);
    // The menu may show fewer than five rows, so the chosen row is translated back into a code. If
    // the codes were 0, 1, 3, 4, row 2 would return 3.
    return chosen >= 0 && static_cast<std::uint32_t>(chosen) < n ? codes[static_cast<std::uint32_t>(chosen)]
                                                                 : 0xFFFFFFFFu;
}

std::uint32_t bidForMare(std::uint32_t mare, std::uint32_t price, const std::uint16_t* bidders, std::uint32_t mode) {
    setMessageBroodmare(mare, 0);
    const SaleOutcome sale = runFarmSale(price, bidders, mode, true);
    // Needs no branch: when the player wins, the winner is kPlayerFarm itself.
    setMareFarm(mare, sale.winner);
    return sale.won ? 1 : 0;
}

std::uint32_t bidForStallion(std::uint32_t sire, std::uint32_t price, const std::uint16_t* bidders) {
    setMessageStallion(sire, 0);
    // Mode 1 gives the opening line with the player's funds and delegate table A; the bidding
    // sound is left out.
    const SaleOutcome sale = runFarmSale(price, bidders, 1, false);
    setSireFarm(sire, sale.winner);
    return sale.won ? 1 : 0;
}

std::uint32_t bidForPony(std::uint32_t pony, std::uint32_t price, const std::uint16_t* bidders) {
    std::uint32_t winner = kNoOwner;
    std::uint32_t paid = 0;
    if (runOwnerSale(pony, price, bidders, winner, paid)) {
        takeOwnPony(pony, paid);
        return 1;
    }
    // Only the owner changes here; the pony's farm is left as it was.
    setPonyOwner(pony, winner);
    return 0;
}

std::uint32_t bidForOfferedFoal(std::uint32_t pony, std::uint32_t price, const std::uint16_t* bidders) {
    std::uint32_t winner = kNoOwner;
    std::uint32_t paid = 0;
    if (runOwnerSale(pony, price, bidders, winner, paid)) {
        takeOwnPony(pony, paid);
        // An offered foal also moves to a new farm, which bidForPony does not do.
        setPonyFarm(pony, kPlayerFarm);
        return 1;
    }
    setPonyOwner(pony, winner);
    const std::uint32_t farm = ownerFarm(winner);
    // The foal goes to the winner's own farm if he has a valid one. Otherwise one of four fallback
    // farms is drawn, so that table needs at least four entries.
    setPonyFarm(pony, isValidBreederId(farm) ? farm : kOfferFallbackFarms[randomBelow(4)]);
    return 0;
}

}  // namespace qv
