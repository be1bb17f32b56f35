// The October broodmare auction as the player lives it: up to fifty mares of the computer
// farms are on offer; the player may put up his own mares of that age, marks the mares he
// wants and bids for them one by one while his farm has room for them (20 broodmares). The
// mares nobody bought from the offer go to other computer farms, his own to random farms. The
// lots and prices are stable/rules/Auctions.
#include <algorithm>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "platform/Platform.h"
#include "screens/Services.h"
#include "stable/SaleTalk.h"
#include "stable/Services.h"
#include "stable/rules/Auctions.h"
#include "stable/rules/Bidding.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// The card of a mare on offer: close, previous, next, choose and advice.
constexpr std::uint32_t kLotCardButtons = 0x181A;

struct MareAuction {
    std::vector<std::uint16_t> offered;
    std::vector<std::uint16_t> bidList;
    std::vector<std::uint16_t> sold;
    std::uint32_t playerMares = 0;
};

// The headless runs follow the sale: the mares on offer and each one the player wins.
void logMareAuction(const char* what, std::uint32_t value) {
    if (!plat::hasBackend()) return;
    char line[64];
    formatString(line, sizeof line, "mare auction %s %u", what, value);
    plat::backend().log(line);
}

std::vector<std::uint16_t> terminatedAuctionList(std::vector<std::uint16_t> ids) {
    ids.push_back(static_cast<std::uint16_t>(kNoMare));
    return ids;
}

// The card of a listed mare from the row the player pressed: ending on the take code marks the
// row the card ended on.
void browseLotCard(const std::vector<std::uint16_t>& list, std::uint32_t count, std::uint32_t row, std::uint32_t flags,
                   int take, CardIdCallback advice = nullptr) {
    if (row >= count) return;
    ListMarks[row] = 0;
    reselectMareRow(static_cast<int>(row));
    const int result = browseMares(count, &row, list.data(), flags, nullptr, advice);
    if (result == take && row < count) ListMarks[row] = 1;
    reselectMareRow(static_cast<int>(row));
}

// The player's mares of the auction's age put up for sale (a new choice replaces the last).
void offerOwnMares(MareAuction& a) {
    using namespace sale_talk;
    a.sold.clear();
    a.playerMares = 0;
    std::vector<std::uint16_t> own;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m) || !isPlayerFarmMare(m)) continue;
        ++a.playerMares;
        if (isAuctionAgeMare(m)) own.push_back(static_cast<std::uint16_t>(m));
    }
    if (own.empty()) {
        printMessage(messageText(msg::NothingToOfferAtAuction).c_str(), ClearFirst::Yes, WaitClick::Yes);
        return;
    }
    if (askInMessageWindow(messageText(msg::AskOfferAtAuction).c_str(), ClearFirst::Yes) == 0) return;
    closeMessageWindow();
    std::vector<std::uint16_t> list = terminatedAuctionList(own);
    const auto count = static_cast<std::uint32_t>(own.size());
    std::fill(ListMarks, ListMarks + kListMaxRows, 0);
    for (bool first = true;; first = false) {
        const int k = runMareList({.ids = list.data(),
                                   .limit = count,
                                   .columnMask = kMareColumnsAll,
                                   .flags = kListKeepMarks | kListChooseOnPress,
                                   .sortColumn = kMareColumnFarm,
                                   .scrollRow = 0,
                                   .showMessage = first,
                                   .face = farmManager(),
                                   .message = messageText(msg::MarkLotsToOffer)});
        if (k >= kListResultRowBase) {
            // A row's card: taking her (8) marks the row the card ended on.
            browseLotCard(list, count, static_cast<std::uint32_t>(k - kListResultRowBase),
                          kStudCardViewing | kMareCardSell266, kCardMareOwn);
            continue;
        }
        if (k <= 0) {
            if (askYesNoOnce(farmManager(), messageText(msg::AskOfferNothing).c_str(), screen()) != 0) break;
            continue;
        }
        const std::vector<std::uint16_t> marked = markedLots(list, count);
        openMessageWindow(farmManager(), nullptr, screen());
        if (askInMessageWindow(
                formatMessage(msg::AskOfferMarkedLots, static_cast<std::uint32_t>(marked.size())).c_str(),
                ClearFirst::Yes) != 0) {
            printMessage(formatMessage(msg::MarkedLotsOffered, static_cast<std::uint32_t>(marked.size())).c_str(),
                         ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            a.sold = marked;
            a.playerMares -= static_cast<std::uint32_t>(marked.size());
            break;
        }
        closeMessageWindow();
    }
    openMessageWindow(farmManager(), nullptr, screen());
}

// The mares the player marks from the offer, in bidding order; those passed over on the way
// leave their farms for other farms.
void chooseAuctionMares(MareAuction& a) {
    using namespace sale_talk;
    std::vector<std::uint16_t> marks;
    runMareAdvisers(a.offered, marks);
    orderMarkedFirst(a.offered, marks);
    std::vector<std::uint16_t> list = terminatedAuctionList(a.offered);
    const auto count = static_cast<std::uint32_t>(a.offered.size());
    std::fill(ListMarks, ListMarks + kListMaxRows, 0);
    std::copy(marks.begin(), marks.begin() + std::min<std::size_t>(marks.size(), kListMaxRows), ListMarks);
    const std::uint32_t room = auctionMareRoom(a.playerMares);
    for (bool first = true;; first = false) {
        const int k = runMareList({.ids = list.data(),
                                   .limit = kMaxAuctionMares,
                                   .columnMask = kMareColumnsAll,
                                   .flags = kListKeepMarks | kListChooseOnPress,
                                   .sortColumn = kMareColumnPrice,
                                   .scrollRow = 0,
                                   .showMessage = first,
                                   .face = farmManager(),
                                   .message = formatMessage(msg::MareAuctionLotList, room)});
        if (k >= kListResultRowBase) {
            // A row's card with the advisers' word on her: choosing her (9) marks the row the card
            // ended on.
            browseLotCard(list, count, static_cast<std::uint32_t>(k - kListResultRowBase), kLotCardButtons,
                          kCardAskManager, adviseOnAuctionMare);
            continue;
        }
        if (k > 0) {
            const auto marked = static_cast<std::uint32_t>(k);
            const MessageNumber number = auctionMarksQuestion(marked, a.playerMares);
            const std::string question = number == msg::AskBidOnMarkedLotsTooMany
                                             ? formatMessage(msg::AskBidOnMarkedLotsTooMany, marked, room)
                                             : formatMessage(msg::AskBidOnMarkedLots, marked);
            if (askYesNoOnce(farmManager(), question.c_str(), screen()) == 0) continue;
            // Walk the list as shown: marked mares are bid for, the others passed on the way
            // leave their farms.
            std::uint32_t taken = 0;
            for (std::uint32_t i = 0; i < count && taken < marked; ++i) {
                if (ListMarks[i] != 0) {
                    a.bidList.push_back(list[i]);
                    ++taken;
                } else {
                    clearMareFarm(list[i]);
                }
            }
            if (taken > 0) shuffleIds16(a.bidList.data(), taken, taken);
            return;
        }
        openMessageWindow(farmManager(), nullptr, screen());
        if (askInMessageWindow(messageText(msg::AskGiveUpAuction).c_str(), ClearFirst::Yes) != 0) {
            if (a.sold.empty())
                printMessage(messageText(msg::AuctionNoPurchase).c_str(), ClearFirst::Yes, WaitClick::Yes);
            closeMessageWindow();
            return;
        }
        closeMessageWindow();
    }
}

void enterMareAuction(MareAuction& a) {
    using namespace sale_talk;
    a.bidList.clear();
    if (!enterAuctionBidding([&] { return a.playerMares >= kPlayerFarmMareLimit; }, [&] { offerOwnMares(a); })) return;
    std::stable_sort(a.offered.begin(), a.offered.end(),
                     [](std::uint16_t x, std::uint16_t y) { return mareValue(x) > mareValue(y); });
    setMessageTrainer(homeTrainer(), 0);
    if (!a.offered.empty()) setMessageBroodmare(a.offered.front(), 0);
    sayWithFace(secretary(), messageText(msg::AuctionAdvisersIntro).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(trainerFaceId(homeTrainer()), messageText(msg::AuctionTrainerOnMare).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    if (isClubActive()) {
        sayWithFace(secretary(), messageText(msg::AuctionClubOwnerIntro).c_str(), ClearFirst::Yes, WaitClick::Yes);
        sayWithFace(ownerFaceId(kClubOwnerId), messageText(msg::AuctionClubOwnerOnMare).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    }
    closeMessageWindow();
    drawSaleBackdrop(pic::mainwin::AuctionBackdrop);
    chooseAuctionMares(a);
}

void bidOnChosenMares(MareAuction& a) {
    using namespace sale_talk;
    MareCardWindow card;
    for (std::size_t i = 0; i < a.bidList.size() && a.playerMares < kPlayerFarmMareLimit; ++i) {
        const std::uint32_t mare = a.bidList[i];
        // The lot on its card (only the close button) while the farm manager names it.
        card.openMareCard(mare, 2);
        setMessageBroodmare(mare, 0);
        const std::string opening =
            formatMessage(msg::MareLotOpens, messageText(i == 0 ? msg::FirstLotWord : msg::NextLotWord).c_str());
        showMessageOnce(farmManager(), opening.c_str(), screen());
        runModal(screen());
        const std::uint32_t won = bidForSaleLot(
            mare, marePrice(mare), HorseSummaryWindow::kBroodmare, drawMareBidders,
            [](std::uint32_t m, std::uint32_t price, const std::uint16_t* bidders) {
                return bidForMare(m, price, bidders, 0);
            },
            &card);
        if (won != 1) continue;
        logMareAuction("bought", mare);
        ++a.playerMares;
        if (i + 1 >= a.bidList.size()) break;
        if (a.playerMares >= kPlayerFarmMareLimit) {
            showMessageOnce(farmManager(), messageText(msg::AuctionFarmNowFull).c_str(), screen());
            break;
        }
        if (playerMoney() < 1000) {
            showMessageOnce(farmManager(), messageText(msg::AuctionMoneyRunningLow).c_str(), screen());
            break;
        }
    }
}

void settleMareAuction(const MareAuction& a) {
    using namespace sale_talk;
    if (!a.sold.empty()) {
        std::vector<std::uint32_t> prices;
        std::uint32_t total = 0;
        for (std::uint16_t m : a.sold) {
            const std::uint32_t price = ownMareSalePrice(m);
            setMareFarm(m, randomBelow(39));
            prices.push_back(price);
            total += price;
        }
        SaleResultWindow window;
        window.openSaleResults(a.sold.data(), prices.data(), static_cast<std::uint32_t>(a.sold.size()), total, 1);
        showMessageOnce(farmManager(), messageText(msg::AuctionSalesResult).c_str(), screen());
        if (window.isWindowOpen()) runModal(screen());
        window.closeSaleResults();
        addPlayerMoney(total);
    }
    placeReleasedMares(a.offered);
    drawStatusHeader();
}

}  // namespace

void runMareAuction() {
    using namespace sale_talk;
    MareAuction a;
    a.offered = gatherAuctionMares();
    featureAuctionMares(a.offered);
    if (screen() == 0) {
        // Without a window nobody takes part: every mare on offer moves to another farm.
        releaseAuctionMares(a.offered);
        settleMareAuction(a);
        return;
    }
    pushHelpContext(HelpContext::Auction);
    logMareAuction("offers", static_cast<std::uint32_t>(a.offered.size()));
    openMessageWindow(farmManager(), nullptr, screen());
    if (askInMessageWindow(messageText(msg::AskJoinAuction).c_str(), ClearFirst::Yes) == 0) {
        printMessage(messageText(msg::AuctionSkipped).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        releaseAuctionMares(a.offered);
        settleMareAuction(a);
        popHelpContext();
        return;
    }
    offerOwnMares(a);
    enterMareAuction(a);
    closeMessageWindow();
    if (!a.bidList.empty()) {
        bidOnChosenMares(a);
    } else {
        releaseAuctionMares(a.offered);
    }
    settleMareAuction(a);
    showMessageOnce(farmManager(), messageText(msg::AuctionOver).c_str(), screen());
    repaintHomeAfterSale();
    popHelpContext();
}

}  // namespace qv
