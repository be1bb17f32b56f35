#include "stable/SaleWindows.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "platform/SjisLiteral.h"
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

namespace {

constexpr std::uint16_t kFarmBiddersId = 2565;
constexpr std::uint16_t kOwnerBiddersId = 2566;
constexpr std::uint16_t kSummaryId = 2567;
constexpr std::uint16_t kMoneyPanelId = 2568;

constexpr Colour kFrameFill = 0x4A4E;
constexpr Colour kListFill = 0x4AAE;
constexpr Colour kOutline = 0x0DA4;
constexpr Colour kText = 0x7FFF;
constexpr Colour kLabel = 0x6F7B;
constexpr Colour kPlayerRow = 0x7F60;
constexpr Colour kWinnerFill = 0x2A2E;

constexpr int kBidderX = 152;
constexpr int kBidderWidth = 320;
constexpr int kSummaryX = 488;
constexpr int kSummaryWidth = 296;
constexpr int kSummaryY = 80;

// The frame every sale window shares: a filled box with a double outline.
void paintFrame(TextCanvas& canvas, int w, int h) {
    canvas.fillRect(0, 0, w, h, 0, kRasterCopy, kFrameFill);
    canvas.fillRect(0, 0, w, h, 1, kRasterCopy, kOutline);
    canvas.fillRect(1, 1, w - 2, h - 2, 1, kRasterCopy, kOutline);
}

void centredTitle(TextCanvas& canvas, int w, const char* title) {
    const int width = static_cast<int>(std::strlen(title)) * 8;
    drawShadowText(canvas, (w - width) / 2, 8, kText, 0, title);
}

const char* amount(std::uint32_t value) {
    static char text[2][40];
    static int next = 0;
    next ^= 1;
    formatString(text[next], "%k円"_sj.c_str(), value);
    return text[next];
}

void labelled(TextCanvas& canvas, int y, const char* label, const char* value) {
    drawShadowText(canvas, 12, y, kLabel, 0, label);
    drawShadowText(canvas, 84, y, kText, 0, value);
}

}  // namespace

// --- Bidders ---------------------------------------------------------------------------------------

void BidderListWindow::openBidderList(Bidders kind, const std::uint16_t* bidders, const std::uint32_t* bids,
                                      std::uint32_t n) {
    kind_ = kind;
    bidders_ = bidders;
    bids_ = bids;
    n_ = n;
    const int h = 24 * static_cast<int>(n) + 48;
    // Left of the lot's summary and the funds, which stay in view.
    placePopup(mainWindowHandle(), kind == Bidders::Farms ? kFarmBiddersId : kOwnerBiddersId, kBidderX,
               std::max(8, (512 - 96 - h) / 2), kBidderWidth, h);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void BidderListWindow::closeBidderList() {
    if (isWindowOpen()) hidePopup();
}

void BidderListWindow::paint() {
    const int h = 24 * static_cast<int>(n_) + 48;
    paintFrame(*this, kBidderWidth, h);
    centredTitle(*this, kBidderWidth, "入札結果"_sj.c_str());
    fillRect(8, 32, kBidderWidth - 16, 24 * static_cast<int>(n_) + 8, 0, kRasterCopy, kListFill);
    fillRect(8, 32, kBidderWidth - 16, 24 * static_cast<int>(n_) + 8, 1, kRasterCopy, kOutline);
    if (n_ > 0) fillRect(10, 36, kBidderWidth - 20, 22, 0, kRasterCopy, kWinnerFill);
    for (std::uint32_t i = 0; i < n_; ++i) {
        const int y = 40 + 24 * static_cast<int>(i);
        const std::uint32_t bidder = bidders_[i];
        const bool player = kind_ == Bidders::Farms ? bidder == kPlayerFarm : bidder == kPlayerOwnerId;
        const char* name = kind_ == Bidders::Farms ? breederName(bidder) : ownerPersonName(bidder);
        const Colour colour = player ? kPlayerRow : kText;
        char rank[8];
        formatString(rank, "%y"_sj.c_str(), i + 1);
        drawShadowText(*this, 16, y, colour, 0, rank);
        drawShadowText(*this, 48, y, colour, 0, name);
        const char* bid = amount(bids_[i]);
        drawShadowText(*this, kBidderWidth - 20 - static_cast<int>(std::strlen(bid)) * 8, y, colour, 0, bid);
    }
}

// --- The lot ---------------------------------------------------------------------------------------

int HorseSummaryWindow::summaryHeight(std::uint32_t mode) { return mode == kBroodmare ? 144 : 96; }

void HorseSummaryWindow::openHorseSummary(std::uint32_t mode, std::uint32_t horse) {
    mode_ = mode == kBroodmare ? kBroodmare : kYoungHorse;
    id_ = horse;
    placePopup(mainWindowHandle(), kSummaryId, kSummaryX, kSummaryY, kSummaryWidth, summaryHeight(mode_));
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void HorseSummaryWindow::closeHorseSummary() {
    if (isWindowOpen()) hidePopup();
}

void HorseSummaryWindow::paint() {
    paintFrame(*this, kSummaryWidth, summaryHeight(mode_));
    char line[80];
    if (mode_ == kBroodmare) {
        drawShadowText(*this, 12, 8, kText, 0, mareName(id_));
        formatString(line, "%y歳"_sj.c_str(), mareAge(id_));
        labelled(*this, 32, "年齢"_sj.c_str(), line);
        labelled(*this, 54, "系統"_sj.c_str(), mareBloodLineName(id_));
        labelled(*this, 76, "受胎"_sj.c_str(), marePregnancyName(id_));
        labelled(*this, 98, "種付け"_sj.c_str(),
                 isValidSireId(mareMatingSire(id_)) ? sireName(mareMatingSire(id_)) : "－"_sj.c_str());
        labelled(*this, 120, "評価額"_sj.c_str(), amount(marePrice(id_)));
        return;
    }
    drawShadowText(*this, 12, 8, kText, 0, ponyDisplayName(id_));
    formatString(line, "%s歳　%s　%s"_sj.c_str(), ponyAge(id_) == 1 ? "当"_sj.c_str() : "２"_sj.c_str(),
                 ponySexName(id_), amount(ponyPrice(id_)));
    labelled(*this, 30, "齢性"_sj.c_str(), line);
    labelled(*this, 52, "父"_sj.c_str(), sireName(ponySire(id_)));
    labelled(*this, 74, "母"_sj.c_str(), mareName(ponyDam(id_)));
}

// --- Funds -----------------------------------------------------------------------------------------

void MoneyPanelWindow::openMoneyPanel(int y) {
    placePopup(mainWindowHandle(), kMoneyPanelId, kSummaryX, y, kSummaryWidth, 40);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void MoneyPanelWindow::closeMoneyPanel() {
    if (isWindowOpen()) hidePopup();
}

void MoneyPanelWindow::paint() {
    paintFrame(*this, kSummaryWidth, 40);
    labelled(*this, 12, "資金"_sj.c_str(), amount(playerMoney()));
}

// --- A lot in the hall --------------------------------------------------------------------------

std::uint32_t bidForSaleLot(std::uint32_t horse, std::uint32_t price, std::uint32_t summaryMode,
                            SaleLotBidders drawBidders, SaleLotBid bid) {
    if (price + 50 > playerMoney()) {
        showMessageOnce(breederFaceId(kPlayerFarm), messageText(7084), mainWindowHandle());
        return kSaleLotPassedOver;
    }
    std::array<std::uint16_t, kMaxBidders> bidders{};
    drawBidders(horse, bidders.data());
    HorseSummaryWindow summary;
    MoneyPanelWindow money;
    summary.openHorseSummary(summaryMode, horse);
    money.openMoneyPanel(88 + HorseSummaryWindow::summaryHeight(summaryMode));
    const std::uint32_t won = bid(horse, price, bidders.data());
    summary.closeHorseSummary();
    money.closeMoneyPanel();
    return won;
}

// --- The backdrop over the home screen ----------------------------------------------------------

void drawSaleBackdrop(std::uint32_t key) {
    if (!isHomeScreenOpen()) return;
    HomeScreenWindow& home = homeScreen();
    beginDraw(home);
    mainWindowGroup.drawGroupPicture(static_cast<GroupPictureKey>(key), 0, 0, kRasterCopy, home);
    endDraw(home);
}

void repaintHomeAfterSale() {
    if (!isHomeScreenOpen()) return;
    homeScreen().redrawWindow();
    animateHomeSprite();
}

}  // namespace qv
