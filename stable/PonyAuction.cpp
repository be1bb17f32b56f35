// The August sale of young horses as the player lives it: every unowned two-year-old and the
// 300 most valuable yearlings of the Hokkaido farms are on offer; the player may put up the
// young horses he bred, marks the lots he wants and bids for them one by one while his foal
// slots have room (20 of each age). Lots nobody bought, and the player's own, are shared out
// among the computer owners. The lots and the share-out are stable/rules/Auctions.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ProcessStart.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/SaleTalk.h"
#include "stable/Services.h"
#include "stable/rules/Auctions.h"
#include "stable/rules/Bidding.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/FoalSlots.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Runs the young horse sale from the player's side, with one PonyAuction carrying the state from
// step to step. He first picks ponies of his own to offer, then marks lots from a list prepared by
// the advisers. His offered ponies leave their slots, the marked lots are bid for in turn, and the
// whole list goes to the share-out. His sale money is paid last. If there is no screen or he
// declines to join, the lots go straight to the share-out.
constexpr std::uint32_t kAgeLimit = 20;
// Two ages of kAgeLimit each; also the number of own slots that pickOwnPony walks through.
constexpr std::uint32_t kFoalSlots = 40;
// The card of a lot: page buttons, previous, next, choose and advice.
constexpr std::uint32_t kPonyLotCardButtons = 0x500E;

// The arrays are indexed by ageOf, so entry 0 stays unused. held already leaves out the ponies put
// up for sale, and bidList is empty when the player buys nothing.
struct PonyAuction {
    std::vector<std::uint16_t> items;
    std::vector<std::uint16_t> bidList;
    std::vector<std::uint16_t> sold;
    std::array<std::uint32_t, 3> held{};     // by age 1 and 2
    std::array<std::uint32_t, 3> pending{};  // chosen lots of each age not yet sold
    // Runs parallel to sold, entry for entry; showOwnPonySales passes both with a single count.
    std::vector<std::uint32_t> soldPrices;
    std::uint32_t soldTotal = 0;
};

// Anything but 2 counts as 1, which keeps the result a valid index for held and pending.
std::uint32_t ageOf(std::uint32_t pony) { return ponyAge(pony) == 2 ? 2 : 1; }

// Runs a pony list until the player confirms a marking (its marked ponies) or gives up (empty).
// Marks set before (the advisers') are kept when `keep` is set.
// On the lots of the sale (`keep`) a row's press opens its card with the advisers' word.
template <class Confirm, class GiveUp>
std::vector<std::uint16_t> markPonies(std::vector<std::uint16_t>& list, bool keep, Confirm confirm, GiveUp giveUp) {
    using namespace sale_talk;
    PonyListRun window(list.data(), static_cast<std::uint32_t>(list.size()), keep ? kPonyColumnsSale : kPonyColumnsAll,
                       kPonyColumnName);
    const std::uint16_t press = keep ? kListChooseOnPress : 0;
    std::uint16_t options = (keep ? kListKeepMarks : 0) | press;
    for (;;) {
        // Three kinds of result: a pressed row, a positive confirmation, and anything else as
        // giving up. A refused confirmation or a withdrawn wish to give up shows the list again.
        const int k = window.run(options);
        // From the second run on the list is restored instead of started with the advisers' marks,
        // so a look at a card doesn't begin the marking anew.
        options = kListRestore | press;
        // Tested before k > 0, which would otherwise take a row's press for a confirmation. The
        // base is subtracted to get the row: base + 3 opens the card of row 3.
        if (keep && k >= kListResultRowBase) {
            browseSalePonyCard(list, static_cast<std::uint32_t>(k - kListResultRowBase), kPonyLotCardButtons);
            continue;
        }
        if (k > 0) {
            std::vector<std::uint16_t> marked = markedLots(list, list.size());
            if (confirm(marked)) return marked;
            continue;
        }
        if (giveUp()) return {};
    }
}

void pickOwnPony(PonyAuction& a) {
    using namespace sale_talk;
    // Starts from nothing and recounts from the slots, as it's handed to enterAuctionBidding as
    // well and may run again.
    a.sold.clear();
    a.held = {};
    std::vector<std::uint16_t> own;
    for (std::uint32_t slot = 0; slot < kFoalSlots; ++slot) {
        const std::uint32_t pony = ownFoalId(slot);
        if (!isValidPonyId(pony)) continue;
        ++a.held[ageOf(pony)];
        // Every pony in a slot takes up room, but only those bred on the player's own farm may be
        // offered.
        if (ponyBreeder(pony) == kPlayerFarm) own.push_back(static_cast<std::uint16_t>(pony));
    }
    if (own.empty()) {
        printMessage(messageText(msg::NothingToOfferAtAuction).c_str(), ClearFirst::Yes, WaitClick::Yes);
        return;
    }
    // The early returns leave the message window open, as it was on entry; the full path closes it
    // for the list and opens it again at the end. The talk that follows needs it.
    if (askInMessageWindow(messageText(msg::AskOfferAtAuction).c_str(), ClearFirst::Yes) == 0) return;
    closeMessageWindow();
    showMessageOnce(farmManager(), messageText(msg::MarkLotsToOffer).c_str(), screen());
    a.sold = markPonies(
        own, false,
        [&](const std::vector<std::uint16_t>& marked) {
            const auto k = static_cast<std::uint32_t>(marked.size());
            openMessageWindow(farmManager(), nullptr, screen());
            const bool yes =
                askInMessageWindow(formatMessage(msg::AskOfferMarkedLots, k).c_str(), ClearFirst::Yes) != 0;
            if (yes) printMessage(formatMessage(msg::MarkedLotsOffered, k).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return yes;
        },
        [] { return askYesNoOnce(farmManager(), messageText(msg::AskOfferNothing).c_str(), screen()) != 0; });
    // The offered ponies give up their room in the count now, though their slots are released only
    // in sellOwnPonies. With 20 of age 1 and 3 offered, held[1] becomes 17.
    for (std::uint16_t p : a.sold) --a.held[ageOf(p)];
    openMessageWindow(farmManager(), nullptr, screen());
}

// The room text of the list: "２歳馬を%y頭、当歳馬を%y頭".
std::string roomText(const PonyAuction& a) {
    std::string text;
    char part[40];
    // An age without room is left out, which also keeps the unsigned subtraction from wrapping.
    // With held[2] = 18 and held[1] = 15 the text names 2 and 5 places, joined by the comma; with
    // both full it's empty.
    if (a.held[2] < kAgeLimit) {
        formatString(part, "２歳馬を%y頭"_sj.c_str(), kAgeLimit - a.held[2]);
        text += part;
        if (a.held[1] < kAgeLimit) text += "、"_sj.c_str();
    }
    if (a.held[1] < kAgeLimit) {
        formatString(part, "当歳馬を%y頭"_sj.c_str(), kAgeLimit - a.held[1]);
        text += part;
    }
    return text;
}

// The auction whose room the advisers ask about.
const PonyAuction* advisedAuction = nullptr;
// Gets nothing but an age, so it finds the auction through advisedAuction. That pointer is set
// only around the advisers' run; outside it the answer is no room.
bool hasRoomForAge(std::uint32_t age) {
    return advisedAuction != nullptr && advisedAuction->held[age == 2 ? 2 : 1] < kAgeLimit;
}

void showAuctionItems(PonyAuction& a) {
    using namespace sale_talk;
    std::vector<std::uint16_t> marks;
    advisedAuction = &a;
    runPonyAdvisers(a.items, marks, false, hasRoomForAge);
    advisedAuction = nullptr;
    // Changes the order of the lots themselves, so the marks are copied to the list only after
    // this step.
    orderMarkedFirst(a.items, marks);
    // Cleared in full first, because the marks of an earlier list would otherwise show on rows the
    // copy doesn't reach. The copy is cut off at kListMaxRows.
    std::fill(ListMarks, ListMarks + kListMaxRows, 0);
    std::copy(marks.begin(), marks.begin() + std::min<std::size_t>(marks.size(), kListMaxRows), ListMarks);
    showMessageOnce(farmManager(), formatMessage(msg::PonyAuctionLotList, roomText(a).c_str()).c_str(), screen());
    a.pending = {};
    a.bidList = markPonies(
        a.items, true,
        [&](const std::vector<std::uint16_t>& marked) {
            return askYesNoOnce(
                       farmManager(),
                       formatMessage(msg::AskBidOnMarkedLots, static_cast<std::uint32_t>(marked.size())).c_str(),
                       screen()) != 0;
        },
        [&] {
            openMessageWindow(farmManager(), nullptr, screen());
            const bool yes = askInMessageWindow(messageText(msg::AskGiveUpAuction).c_str(), ClearFirst::Yes) != 0;
            // With own ponies sold the sale still has a result to show, so the word about leaving
            // without a purchase is dropped.
            if (yes && a.sold.empty())
                printMessage(messageText(msg::AuctionNoPurchase).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return yes;
        });
    for (std::uint16_t p : a.bidList) ++a.pending[ageOf(p)];
}

void auctionBidding(PonyAuction& a) {
    using namespace sale_talk;
    // An early return then leaves no lots chosen, and runAuction skips the bidding.
    a.bidList.clear();
    if (!enterAuctionBidding([&] { return a.held[1] + a.held[2] >= kFoalSlots; }, [&] { pickOwnPony(a); })) return;
    // A copy is sorted for the talk; the order of the lots on offer stays as it is.
    std::vector<std::uint16_t> order = a.items;
    std::stable_sort(order.begin(), order.end(),
                     [](std::uint16_t x, std::uint16_t y) { return ponyPrice(x) > ponyPrice(y); });
    setMessageTrainer(homeTrainer(), 0);
    // The trainer speaks of the dearest lot, which is first after the sort; without lots the slot
    // is not touched.
    if (!order.empty()) setMessageFoal(order.front(), 0);
    sayWithFace(secretary(), messageText(msg::AuctionAdvisersIntro).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(trainerFaceId(homeTrainer()), messageText(msg::AuctionTrainerOnPony).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    if (isClubActive()) {
        // Sorted again for the club owner, who speaks of the ablest pony. The sort is stable, so
        // among equals the dearer one stays ahead.
        std::stable_sort(order.begin(), order.end(),
                         [](std::uint16_t x, std::uint16_t y) { return ponyAbility(x) > ponyAbility(y); });
        if (!order.empty()) setMessageFoal(order.front(), 0);
        sayWithFace(secretary(), messageText(msg::AuctionClubOwnerIntro).c_str(), ClearFirst::Yes, WaitClick::Yes);
        sayWithFace(ownerFaceId(kClubOwnerId), messageText(msg::AuctionClubOwnerOnPony).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    }
    closeMessageWindow();
    drawSaleBackdrop(pic::mainwin::AuctionBackdrop);
    showAuctionItems(a);
}

void bidOnChosenItems(PonyAuction& a) {
    using namespace sale_talk;
    bool first = true;
    for (std::uint16_t pony : a.bidList) {
        const std::uint32_t age = ageOf(pony);
        // An age group may have filled up through earlier wins; its remaining lots are passed by
        // without a word.
        if (a.held[age] >= kAgeLimit) continue;
        setMessageFoal(pony, 0);
        const std::string opening =
            formatMessage(msg::PonyLotOpens, messageText(first ? msg::FirstLotWord : msg::NextLotWord).c_str());
        showMessageOnce(farmManager(), opening.c_str(), screen());
        // Cleared only after a lot has been called, so lots skipped above don't use up the word
        // for the first one.
        first = false;
        const std::uint32_t won =
            bidForSaleLot(pony, ponyPrice(pony), HorseSummaryWindow::kYoungHorse, drawPonyBidders, bidForPony);
        if (won == kSaleLotPassedOver) continue;
        --a.pending[age];
        // A result of 0 means the pony went elsewhere: the lot is done, but no place is filled.
        if (won == 0) continue;
        ++a.held[age];
        // Warnings about room and money matter only while chosen lots remain. A full farm, or less
        // than 1000 in hand, ends the bidding for all of them.
        if (a.pending[1] + a.pending[2] > 0) {
            if (a.held[1] + a.held[2] >= kFoalSlots) {
                showMessageOnce(farmManager(), messageText(msg::AuctionFarmNowFull).c_str(), screen());
                return;
            }
            if (playerMoney() < 1000) {
                showMessageOnce(farmManager(), messageText(msg::AuctionMoneyRunningLow).c_str(), screen());
                return;
            }
        }
        // Only this age is closed; the loop goes on for the other one.
        if (a.held[age] >= kAgeLimit && a.pending[age] > 0) {
            const char* mark = age == 1 ? "当"_sj.c_str() : "２"_sj.c_str();
            showMessageOnce(farmManager(), formatMessage(msg::AuctionAgeGroupFull, mark, mark).c_str(), screen());
        }
    }
}

// The player's ponies put up leave his slots and get their prices.
void sellOwnPonies(PonyAuction& a) {
    for (std::uint16_t p : a.sold) {
        // The slot is freed and the owner cleared before the share-out, which receives these
        // ponies in a.sold. The price is only noted here; showOwnPonySales pays it after the
        // bidding, so the player bids with the money he had before.
        releaseOwnFoal(findOwnFoal(p));
        setPonyOwner(p, kNoOwner);
        const std::uint32_t price = ownPonySalePrice(p);
        a.soldPrices.push_back(price);
        a.soldTotal += price;
    }
}

void showOwnPonySales(const PonyAuction& a) {
    using namespace sale_talk;
    // No total means nothing to show or pay.
    if (a.soldTotal == 0) return;
    SaleResultWindow window;
    window.openSaleResults(a.sold.data(), a.soldPrices.data(), static_cast<std::uint32_t>(a.sold.size()), a.soldTotal,
                           0);
    showMessageOnce(farmManager(), messageText(msg::AuctionSalesResult).c_str(), screen());
    // If the window didn't open there is nothing to wait for, but the money below is paid all the
    // same.
    if (window.isWindowOpen()) runModal(screen());
    window.closeSaleResults();
    addPlayerMoney(a.soldTotal);
    drawStatusHeader();
}

}  // namespace

void runAuction() {
    using namespace sale_talk;
    PonyAuction a;
    a.items = gatherAuctionPonies();
    featureAuctionPonies(a.items);
    // Leaves before the help context is pushed, so each push below has its pop.
    if (screen() == 0) {
        distributeUnsoldPonies(a.items, {});
        return;
    }
    pushHelpContext(HelpContext::Auction);
    openMessageWindow(farmManager(), nullptr, screen());
    if (askInMessageWindow(messageText(msg::AskJoinAuction).c_str(), ClearFirst::Yes) == 0) {
        printMessage(messageText(msg::AuctionSkipped).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        distributeUnsoldPonies(a.items, {});
        popHelpContext();
        return;
    }
    pickOwnPony(a);
    auctionBidding(a);
    // auctionBidding can return without closing the window itself, so it's closed here for that
    // case too.
    closeMessageWindow();
    // The player's ponies leave his slots before the bidding, so that their room is free.
    sellOwnPonies(a);
    if (!a.bidList.empty()) bidOnChosenItems(a);
    // Comes after the bidding, so that the player has had his turn before the computer owners get
    // their share.
    distributeUnsoldPonies(a.items, a.sold);
    showOwnPonySales(a);
    showMessageOnce(farmManager(), messageText(msg::AuctionOver).c_str(), screen());
    repaintHomeAfterSale();
    popHelpContext();
}

}  // namespace qv
