// The steps of a sale around its windows: a lot in the hall with its sheet and the funds, and
// the backdrops of the sales over the home screen.
#include <algorithm>
#include <array>
#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "stable/HomeScreen.h"
#include "stable/Services.h"
#include "stable/rules/Bidding.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

// --- A lot in the hall --------------------------------------------------------------------------

std::uint32_t bidForSaleLot(std::uint32_t horse, std::uint32_t price, std::uint32_t summaryMode,
                            SaleLotBidders drawBidders, SaleLotBid bid, InfoCard* lotCard) {
    if (price + 50 > playerMoney()) {
        showMessageOnce(breederFaceId(kPlayerFarm), messageText(msg::LotBeyondMeans).c_str(), mainWindowHandle());
        if (lotCard != nullptr) lotCard->closeCard();
        return kSaleLotPassedOver;
    }
    std::array<std::uint16_t, kMaxBidders> bidders{};
    drawBidders(horse, bidders.data());
    HorseSummaryWindow summary;
    MoneyPanelWindow money;
    beginDraw(MainCanvas);
    if (lotCard != nullptr) lotCard->closeCard();
    summary.openHorseSummary(horse, summaryMode);
    money.openMoneyPanel(summaryMode == HorseSummaryWindow::kBroodmare ? 1 : 0);
    endDraw(MainCanvas);
    const std::uint32_t won = bid(horse, price, bidders.data());
    summary.closeHorseSummary();
    money.closeMoneyPanel();
    return won;
}

// --- The backdrop over the home screen ----------------------------------------------------------

void drawSaleBackdrop(MainWindowKey key) {
    if (!isHomeScreenOpen()) return;
    HomeScreenWindow& home = homeScreen();
    beginDraw(home);
    mainWindowGroup.drawGroupPicture(key, 0, 0, kRasterCopy, home);
    endDraw(home);
}

void repaintHomeAfterSale() {
    if (!isHomeScreenOpen()) return;
    homeScreen().redrawWindow();
    animateHomeSprite();
}

}  // namespace qv
