// The December offer of the foreign two-year-olds still without an owner, as the player lives
// it: he may make room among his own two-year-olds, marks up to four of the offered foals and
// bids for them one by one against the computer owners. What stays unowned goes to Japanese
// owners and farms. Which foals are offered and where the rest go is breeding/rules.
#include <algorithm>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "breeding/Services.h"
#include "breeding/rules/FoalOffer.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "screens/Services.h"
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

namespace {

// The number of two-year-olds at Japanese farms at which buying ends. A player who already stands
// at it must sell some before he may look at the offer.
constexpr std::uint32_t kHeldLimit = kOfferHeldLimit;
constexpr std::uint32_t kMostBought = kOfferMostBought;
constexpr MainWindowKey kOfferBackdrop = pic::mainwin::FoalOfferBackdrop;
// The card of an offered foal: close, previous, next, the trial time, choose and advice.
constexpr std::uint32_t kOfferedFoalCardButtons = 0x510D;

// Zero when there is no main window; offerUnownedFoals tests this before any dialogue starts.
plat::WindowHandle offerScreen() { return mainWindowHandle(); }
FaceKey offerFarmManager() { return breederFaceId(kPlayerFarm); }
FaceKey offerSecretary() { return currentSecretaryPortrait(); }

// The player's two-year-olds at Japanese farms.
std::vector<std::uint16_t> ownTwoYearOlds() {
    std::vector<std::uint16_t> out;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        // The empty-slot test comes first so that age, owner and farm are read only from slots in
        // use. Two-year-olds the player keeps at foreign farms do not count towards his limit.
        if (!isPonySlotEmpty(p) && ponyAge(p) == 2 && isPlayerOwner(ponyOwner(p)) && isDomesticBreeder(ponyFarm(p))) {
            out.push_back(static_cast<std::uint16_t>(p));
        }
    }
    return out;
}

// Matches marks to foals purely by position: row i of the last list shown belongs to list[i]. The
// vector must therefore still be in the order of that list, and the marks must be read before
// another list uses the shared ListMarks array.
std::vector<std::uint16_t> markedOf(const std::vector<std::uint16_t>& list) {
    std::vector<std::uint16_t> marked;
    for (std::size_t i = 0; i < list.size() && i < kListMaxRows; ++i) {
        if (ListMarks[i] != 0) marked.push_back(list[i]);
    }
    return marked;
}

// The marked two-year-olds go to random owners at their prices, shown in the sale results.
void sellMarkedFoals(const std::vector<std::uint16_t>& foals) {
    std::vector<std::uint32_t> prices;
    std::uint32_t total = 0;
    for (std::uint16_t p : foals) {
        // The buyer is drawn from owner ids 0 to 37, separately for each foal, so one owner may
        // take several.
        const std::uint32_t buyer = randomBelow(38);
        // The foal leaves the player's own records first, while it still belongs to him; only then
        // does it get its new owner.
        releaseOwnFoal(findOwnFoal(p));
        setPonyOwner(p, buyer);
        const std::uint32_t price = ownPonySalePrice(p);
        prices.push_back(price);
        total += price;
    }
    SaleResultWindow window;
    // The window is given the arrays of both vectors, so foals and prices have to stay alive and
    // unchanged until it is closed below.
    window.openSaleResults(foals.data(), prices.data(), static_cast<std::uint32_t>(foals.size()), total, 0);
    showMessageOnce(offerFarmManager(), messageText(msg::AuctionSalesResult).c_str(), offerScreen());
    // The farm manager's message comes up over the open results. The modal run is entered only if
    // the window is still open after that message.
    if (window.isWindowOpen()) runModal(offerScreen());
    window.closeSaleResults();
    // The takings are credited as one sum after the results are closed; the caller then redraws
    // the status header to show the new balance.
    addPlayerMoney(total);
}

// Room among the player's two-year-olds: true when the offer goes on. `held` falls by the
// number sold.
bool releaseOwnTwoYearOlds(std::uint32_t& held) {
    std::vector<std::uint16_t> own = ownTwoYearOlds();
    showMessageOnce(offerFarmManager(), messageText(msg::MarkTwoYearOldsToSell).c_str(), offerScreen());
    PonyListRun window(own.data(), static_cast<std::uint32_t>(own.size()), kPonyColumnsAll, kPonyColumnName);
    std::uint16_t options = 0;
    for (;;) {
        const int k = window.run(options);
        // The first run starts a fresh list; each later run, after a cancelled question, restores
        // the one the player was working in.
        options = kListRestore;
        // A positive result is the number of marked rows; zero or less means that the list was
        // left with nothing to sell.
        if (k <= 0) {
            openMessageWindow(offerFarmManager(), nullptr, offerScreen());
            if (askInMessageWindow(messageText(msg::AskSellNone).c_str(), ClearFirst::Yes) != 0) {
                // Selling none is accepted only while there is room. At the limit the whole offer
                // ends here, and the false result keeps the caller from presenting the foals.
                if (held >= kHeldLimit) {
                    printMessage(messageText(msg::AuctionSkipped).c_str(), ClearFirst::Yes, WaitClick::Yes);
                    closeMessageWindow();
                    return false;
                }
                closeMessageWindow();
                return true;
            }
            closeMessageWindow();
            continue;
        }
        if (askYesNoOnce(offerFarmManager(), formatMessage(msg::AskSellMarked, static_cast<std::uint32_t>(k)).c_str(),
                         offerScreen()) == 0)
            continue;
        const std::vector<std::uint16_t> marked = markedOf(own);
        sellMarkedFoals(marked);
        // Counts the foals really handed over. The std::min keeps the unsigned count from wrapping
        // below zero: 19 held and 3 marked leave 16.
        held -= std::min(held, static_cast<std::uint32_t>(marked.size()));
        drawStatusHeader();
        return true;
    }
}

// Counts the player's two-year-olds into `held` and decides whether he must, may or need not sell
// first. It prints into the message window that offerUnownedFoals left open after its question and
// closes it on each path, because the sale list opens message windows of its own.
bool checkHeldTwoYearOlds(std::uint32_t& held) {
    held = static_cast<std::uint32_t>(ownTwoYearOlds().size());
    // With 16 or fewer there is no sale step and the offer goes on at once.
    if (held <= 16) {
        printMessage(messageText(msg::ForeignYearlingsNoRoom).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return true;
    }
    if (held < kHeldLimit) {
        // Tells the player how many places are free and how many of the most he may buy would
        // still lack one. The second number is an unsigned difference, so kHeldLimit, kMostBought
        // and the 16 above have to be changed together.
        const std::uint32_t free = kHeldLimit - held;
        printMessage(formatMessage(msg::ForeignYearlingsSomeFree, free, kMostBought - free).c_str(), ClearFirst::Yes,
                     WaitClick::Yes);
    } else {
        printMessage(messageText(msg::ForeignYearlingsOnSale).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    closeMessageWindow();
    return releaseOwnTwoYearOlds(held);
}

// Shows the offer with the advisers' picks already marked and returns the foals the player settles
// on, or an empty list when he gives up. The foals are taken by value because the picks are moved
// to the top, while the caller's offer keeps its order.
std::vector<std::uint16_t> chooseOfferedFoals(std::vector<std::uint16_t> foals, std::uint32_t held) {
    std::vector<std::uint16_t> marks;
    runPonyAdvisers(foals, marks, true, nullptr);
    orderMarkedFirst(foals, marks);
    // ListMarks is shared with the earlier sale list, so old marks are wiped before the advisers'
    // picks are copied in. The first run keeps these marks; later runs restore the list as the
    // player left it.
    std::fill(ListMarks, ListMarks + kListMaxRows, 0);
    std::copy(marks.begin(), marks.begin() + std::min<std::size_t>(marks.size(), kListMaxRows), ListMarks);
    showMessageOnce(offerFarmManager(), messageText(msg::ForeignYearlingsList).c_str(), offerScreen());
    PonyListRun window(foals.data(), static_cast<std::uint32_t>(foals.size()), kPonyColumnsOffer, kPonyColumnName);
    std::uint16_t options = kListKeepMarks | kListChooseOnPress;
    const std::uint32_t most = foalsThePlayerMayChoose(held);
    for (;;) {
        const int k = window.run(options);
        options = kListRestore | kListChooseOnPress;
        // Row presses are tested first because they are positive too: kListResultRowBase + 2 opens
        // the card of foals[2], whereas a smaller positive result is the number of marked foals.
        if (k >= kListResultRowBase) {
            // A row's card with the advisers' word; choosing the foal marks its row.
            browseSalePonyCard(foals, static_cast<std::uint32_t>(k - kListResultRowBase), kOfferedFoalCardButtons);
            continue;
        }
        if (k <= 0) {
            openMessageWindow(offerFarmManager(), nullptr, offerScreen());
            if (askInMessageWindow(messageText(msg::AskGiveUpAuction).c_str(), ClearFirst::Yes) != 0) {
                printMessage(messageText(msg::AuctionNoPurchase).c_str(), ClearFirst::Yes, WaitClick::Yes);
                closeMessageWindow();
                return {};
            }
            closeMessageWindow();
            continue;
        }
        // The limit and the number marked go into the question only; a longer selection is not cut
        // here. buyChosenFoals stops by what the player holds and has bought.
        if (askYesNoOnce(offerFarmManager(),
                         formatMessage(msg::ForeignYearlingsOverLimit, most, static_cast<std::uint32_t>(k)).c_str(),
                         offerScreen()) != 0) {
            return markedOf(foals);
        }
    }
}

std::vector<std::uint16_t> presentOfferedFoals(const FoalOffer& offer, std::uint32_t held) {
    openMessageWindow(offerFarmManager(), nullptr, offerScreen());
    // With less than 5000 the player sees no foals; the empty list makes the bidding loop end
    // before its first lot.
    if (playerMoney() < 5000) {
        printMessage(messageText(msg::AuctionTooLittleMoney).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        return {};
    }
    setMessageTrainer(homeTrainer(), 0);
    // The message foal is set before the trainer speaks, so his words are about the most valuable
    // foal. With an active club it is replaced below by the most able one for the club owner.
    setMessageFoal(offer.bestValue, 0);
    sayWithFace(offerSecretary(), messageText(msg::AuctionAdvisersIntro).c_str(), ClearFirst::Yes, WaitClick::Yes);
    sayWithFace(trainerFaceId(homeTrainer()), messageText(msg::AuctionTrainerOnPony).c_str(), ClearFirst::Yes,
                WaitClick::Yes);
    if (isClubActive()) {
        setMessageFoal(offer.bestAbility, 0);
        sayWithFace(offerSecretary(), messageText(msg::AuctionClubOwnerIntro).c_str(), ClearFirst::Yes, WaitClick::Yes);
        sayWithFace(ownerFaceId(kClubOwnerId), messageText(msg::AuctionClubOwnerOnPony).c_str(), ClearFirst::Yes,
                    WaitClick::Yes);
    }
    closeMessageWindow();
    drawSaleBackdrop(kOfferBackdrop);
    return chooseOfferedFoals(offer.foals, held);
}

void buyChosenFoals(const std::vector<std::uint16_t>& chosen, std::uint32_t held) {
    std::uint32_t bought = 0;
    // The limit is tested before each lot as well, since a player who sold too few may still stand
    // at it on arrival.
    for (std::size_t i = 0; i < chosen.size() && held < kHeldLimit; ++i) {
        const std::uint32_t foal = chosen[i];
        setMessageFoal(foal, 0);
        const std::string opening =
            formatMessage(msg::PonyLotOpens, messageText(i == 0 ? msg::FirstLotWord : msg::NextLotWord).c_str());
        showMessageOnce(offerFarmManager(), opening.c_str(), offerScreen());
        const std::uint32_t won =
            bidForSaleLot(foal, ponyPrice(foal), HorseSummaryWindow::kYoungHorse, drawFoalBidders, bidForOfferedFoal);
        // Only a result of 1 means that the player won. A lost lot takes no place and skips the
        // stop tests below.
        if (won != 1) continue;
        ++held;
        ++bought;
        // After the last lot there is nothing left to stop, so the messages about a full farm or
        // low money are not shown.
        if (i + 1 >= chosen.size()) break;
        if (foalBuyingStops(held, bought)) {
            showMessageOnce(offerFarmManager(), messageText(msg::AuctionFarmNowFull).c_str(), offerScreen());
            break;
        }
        if (playerMoney() < 1000) {
            showMessageOnce(offerFarmManager(), messageText(msg::AuctionMoneyRunningLow).c_str(), offerScreen());
            break;
        }
    }
}

}  // namespace

// Runs the offer from the choice of foals to the giving away of the rest. Without a screen, or
// when the player stays out, the dialogue is skipped, but giveOfferedFoalsAway is still called on
// each way out. The help context pushed here is popped on both exits that follow it.
void offerUnownedFoals() {
    const FoalOffer offer = pickOfferedFoals(listOfferCandidates());
    if (offerScreen() == 0 || offer.foals.empty()) {
        giveOfferedFoalsAway(offer.foals);
        return;
    }
    pushHelpContext(HelpContext::Auction);
    openMessageWindow(offerFarmManager(), nullptr, offerScreen());
    if (askInMessageWindow(messageText(msg::AskJoinAuction).c_str(), ClearFirst::Yes) == 0) {
        printMessage(messageText(msg::AuctionSkipped).c_str(), ClearFirst::Yes, WaitClick::Yes);
        closeMessageWindow();
        giveOfferedFoalsAway(offer.foals);
        popHelpContext();
        return;
    }
    std::uint32_t held = 0;
    // checkHeldTwoYearOlds fills `held` first, and both later steps use that value. A player who
    // gives up or lacks money yields an empty choice, so buyChosenFoals does nothing.
    if (checkHeldTwoYearOlds(held)) buyChosenFoals(presentOfferedFoals(offer, held), held);
    closeMessageWindow();
    giveOfferedFoalsAway(offer.foals);
    showMessageOnce(offerFarmManager(), messageText(msg::AuctionOver).c_str(), offerScreen());
    repaintHomeAfterSale();
    popHelpContext();
}

}  // namespace qv
