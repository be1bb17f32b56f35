/*
 * Draws the popups of a horse sale over the main window and handles the input of the results list.
 * An open method first stores whatever paint will read, then places the popup and shows it between
 * beginDraw and endDraw. The two kinds of list keep the caller's arrays by pointer and read them
 * again at each paint, so the arrays must outlive the open window. The bidder rows also search the
 * screen for the broodmare's sheet to choose their height on it, and both kinds of list print
 * money through saleAmountText.
 */
#include "screens/SalePopups.h"

#include <algorithm>
#include <cstdlib>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Screen.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/ScrollCodes.h"
#include "ui/views/HorsePortraits.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr int kSalePanelTheme = 2;
constexpr int kMoneyTheme = 4;
// The sale panels are dark wood: the winning bid is a light red and the labels a light green,
// so that they read on it beside the white values (kLightRed, kLightGreen).
constexpr int kClientHeight = 512;
// Shared by the bidder rows and the results list; the heights, the cleared strip and the row
// positions are all derived from it.
constexpr int kSaleRowHeight = 24;

constexpr std::uint16_t kSaleResultsId = 2567;
constexpr std::uint16_t kSaleCloseId = 2737;
constexpr std::uint16_t kSummaryId = 2562;
constexpr std::uint16_t kMoneyPanelId = 2563;
// The broodmare's sheet: the line of her temperament, the last of its right column.
constexpr int kBroodmareTemperamentLine = 160;

// The broodmare's sheet while it is shown over the main window, else null.
const HorseSummaryWindow* shownBroodmareSheet() {
    // Walks down from the topmost window. Without a screen the loop does not run and the answer is
    // null.
    const Screen* screen = screenOfWindow(mainWindowHandle());
    for (ScreenWindow* w = screen != nullptr ? screen->topWindow : nullptr; w != nullptr; w = w->windowBelow()) {
        const Window* window = Window::fromScreenWindow(w);
        // Only the lot's sheet takes its id.
        if (window->id != (kSummaryId | kWindowIdBits)) continue;
        // The cast is unchecked and rests on the id test alone, so no other class of window may be
        // opened under kSummaryId.
        const auto* sheet = static_cast<const HorseSummaryWindow*>(window);
        return sheet->summaryMode() == HorseSummaryWindow::kBroodmare ? sheet : nullptr;
    }
    return nullptr;
}

// The three pieces of an amount at their columns.
void printAmount(TextCanvas& canvas, int y, std::uint32_t amount, int okuX, int manX, int yenX) {
    // An empty piece is skipped and its column left blank, while the yen sign is printed for every
    // amount, so the columns line up from row to row.
    const SaleAmountText text = saleAmountText(amount);
    if (text.oku[0] != '\0') canvas.printText(okuX, y, text.oku, 255);
    if (text.man[0] != '\0') canvas.printText(manX, y, text.man, 255);
    canvas.printText(yenX, y, "円"_sj, 255);
}

void saleLabel(TextCanvas& canvas, int x, int y, const char* text) {
    drawShadowText(canvas, x, y, kLightGreen, 0, text);
}

}  // namespace

SaleAmountText saleAmountText(std::uint32_t amount) {
    SaleAmountText text;
    // The unit is 10,000 yen, so 10000 units make one 億. 12345 gives "1億" and "2345万"; 20000 gives
    // "2億" and an empty second piece; 0 still gives a 万 piece, so that a zero amount does not show
    // as a bare yen sign.
    if (amount / 10000 != 0) formatString(text.oku, "%y億"_sj, amount / 10000);
    if (amount % 10000 != 0 || amount == 0) formatString(text.man, "%4d万"_sj, amount % 10000);
    return text;
}

// ---- Bidders ----

void BidderRowsWindow::openBidderRows(std::uint16_t windowId, const std::uint16_t* bidders,
                                      const std::uint32_t* amounts, std::uint32_t n) {
    // Only the pointers are stored; paint reads the arrays through them.
    bidders_ = bidders;
    amounts_ = amounts;
    // If either array is missing the count becomes 0, so paint never follows a null pointer and
    // the panel shows just its titles.
    n_ = bidders != nullptr && amounts != nullptr ? n : 0;
    // 40 above the first row for the titles and 8 below the last: three rows give 120.
    height_ = static_cast<int>(n_) * kSaleRowHeight + 48;
    int top = (kClientHeight - height_) / 2;
    // Centred, the rows covered the broodmare's temperament: they go down to the line below
    // it, as far as they still end above the announcer's words, which open under them.
    if (const HorseSummaryWindow* sheet = shownBroodmareSheet()) {
        // With the sheet at y 8 this is 8 + 160 + 24 = 192. Four rows are 144 high and would be
        // centred at 184, so they move down to 192 if the message window leaves room; three rows
        // are centred at 196 and stay. The outer max means the rows are never moved up from the
        // centre, even when the message window's limit is higher.
        const int belowSheetLines = sheet->windowPosition().y + kBroodmareTemperamentLine + kSaleRowHeight;
        top = std::max(top, std::min(belowSheetLines, kMessageWindowPlace.y - height_));
    }
    placePopup(mainWindowHandle(), windowId, 268, top, 264, height_);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void BidderRowsWindow::closeBidderRows() {
    if (isWindowOpen()) hidePopup();
}

void BidderRowsWindow::paint() {
    drawPanel(*this, 0, 0, 264, height_, kSalePanelTheme);
    drawShadowText(*this, 56, 16, kWhite, 0, "参加者"_sj);
    drawShadowText(*this, 176, 16, kWhite, 0, "提示額"_sj);
    for (std::uint32_t i = 0; i < n_; ++i) {
        const int y = 40 + kSaleRowHeight * static_cast<int>(i);
        // Row 0 is tested first, so a successful bid by the player is light red like any other;
        // gold marks only those of the player's bids that did not win.
        const Colour colour = i == 0 ? kLightRed : isPlayersBid(bidders_[i]) ? kGold : kWhite;
        setTextColour(4, colour, 0);
        printAt(16, y, "%s", bidderName(bidders_[i]));
        printAmount(*this, y, amounts_[i], 152, 184, 232);
    }
}

// The ids of this list are farms, so the player is recognised by his farm; the owners' list below
// has to compare with his owner id instead. Swapping the two would mark the wrong bidder.
bool FarmBidderListWindow::isPlayersBid(std::uint16_t bidder) const { return bidder == kPlayerFarm; }
const char* FarmBidderListWindow::bidderName(std::uint16_t bidder) const { return breederShortName(bidder); }

bool BidderListWindow::isPlayersBid(std::uint16_t bidder) const { return bidder == kPlayerOwnerId; }
const char* BidderListWindow::bidderName(std::uint16_t bidder) const { return ownerPersonName(bidder); }

// ---- The sale results ----

int SaleResultWindow::heightFor(std::uint32_t n) {
    // 72 above the rows for the button and titles and 40 below for the total. Three rows give 184,
    // eight are cut to five and give 232, none gives 112.
    return static_cast<int>(std::min(n, kRowsShown)) * kSaleRowHeight + 112;
}

// Takes the button and the scroll bar out of the window before the members that own them are
// destroyed.
SaleResultWindow::~SaleResultWindow() { closeSaleResults(); }

void SaleResultWindow::openSaleResults(const std::uint16_t* ids, const std::uint32_t* prices, std::uint32_t count,
                                       std::uint32_t total, std::uint32_t kind) {
    ids_ = ids;
    prices_ = prices;
    // A missing array counts as an empty list; rowName, rowBuyer and paintRows then read neither
    // pointer.
    count_ = ids != nullptr && prices != nullptr ? count : 0;
    total_ = total;
    kind_ = kind;
    // Makes the next paint draw the whole panel; without it only the strip of rows would be filled
    // in.
    firstPaint_ = true;
    height_ = heightFor(count_);
    // The strip that is cleared before rows are redrawn. It ends at x 472, where the scroll bar
    // begins, so clearing it does not touch the bar.
    list_ = {16, 72, 456, static_cast<int>(std::min(count_, kRowsShown)) * kSaleRowHeight};
    placePopup(mainWindowHandle(), kSaleResultsId, 148, (kClientHeight - height_) / 2, 504, height_);
    close_ = std::make_unique<PushButton>(kSaleCloseId, 408, 16, 56, 24, pic::CloseButton, pic::CloseButtonPressed,
                                          kNoPicture, 0);
    addChild(close_.get());
    // The existence of bar_ also tells the other methods that there are more than kRowsShown rows:
    // firstShownRow returns 0 without it, and onWheel relies on it for its subtraction.
    if (count_ > kRowsShown) {
        bar_ = std::make_unique<ScrollBar>();
        addChild(bar_.get());
        bar_->placeScrollBar({472, 72, 16, height_ - 120});
        bar_->setScrollMinimum(0);
        bar_->setScrollMaximum(count_);
        bar_->setScrollPage(kRowsShown);
        bar_->setScrollPosition(0);
        bar_->useStandardArrowImages();
    }
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void SaleResultWindow::closeSaleResults() {
    // The children are detached while they still exist and freed afterwards, so the window does
    // not keep a pointer to a freed child. The null tests let this run again on a closed window,
    // as it does when the destructor follows an ordinary close.
    if (bar_ != nullptr) removeChild(bar_.get());
    if (close_ != nullptr) removeChild(close_.get());
    bar_.reset();
    close_.reset();
    if (isWindowOpen()) hidePopup();
}

const char* SaleResultWindow::rowName(std::uint32_t row) const {
    // Keeps the index inside ids_, and also covers the list whose arrays were null, since its
    // count is 0.
    if (row >= count_) return "";
    const std::uint32_t lot = ids_[row];
    switch (kind_) {
        case kYoungHorses: return ponyDisplayName(lot);
        case kBroodmares: return mareName(lot);
        default: return sireName(lot);
    }
}

const char* SaleResultWindow::rowBuyer(std::uint32_t row) const {
    if (row >= count_) return "";
    const std::uint32_t lot = ids_[row];
    switch (kind_) {
        case kYoungHorses: {
            // The buyer is whoever the record names as owner now, so the sale must already be
            // entered in the records when the list is painted. The same holds for the farms below.
            const std::uint32_t owner = ponyOwner(lot);
            return isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner);
        }
        case kBroodmares: return breederName(mareFarm(lot));
        default: return breederNameHalfWidth(sireFarm(lot));
    }
}

void SaleResultWindow::paint() {
    setTextColour(4, kWhite, 0);
    if (firstPaint_) {
        firstPaint_ = false;
        drawPanel(*this, 0, 0, 504, height_, kSalePanelTheme);
        drawShadowText(*this, 104, 48, kWhite, 0, "馬名"_sj);
        drawShadowText(*this, 272, 48, kWhite, 0, "売却先"_sj);
        drawShadowText(*this, 392, 48, kWhite, 0, "売却額"_sj);
        drawShadowText(*this, 312, height_ - 32, kWhite, 0, "合計額"_sj);
        setTextColour(4, kWhite, 0);
        printAmount(*this, height_ - 32, total_, 368, 400, 448);
    } else {
        // Later paints clear only the rows; the titles and the total stay as the first paint drew
        // them.
        fillBackgroundRect(*this, list_, kSalePanelTheme);
    }
    paintRows();
}

void SaleResultWindow::paintRows() {
    setTextColour(4, kWhite, 0);
    // Does not clear anything itself: callers fill list_ first, or the new rows would be drawn
    // over the old. With eight rows scrolled to 3, rows 3 to 7 are drawn; a list shorter than a
    // page stops at count_.
    const std::uint32_t first = firstShownRow();
    for (std::uint32_t i = 0; i < kRowsShown && first + i < count_; ++i) {
        const int y = 72 + kSaleRowHeight * static_cast<int>(i);
        drawTextAt(*this, 16, y, rowName(first + i), 22);
        printText(232, y, rowBuyer(first + i), 255);
        printAmount(*this, y, prices_[first + i], 368, 400, 448);
    }
}

void SaleResultWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    // Only the low 16 bits are compared. The close button comes first because its code is below
    // 0xE000 and would otherwise start a drag; codes from 0xE000 up that are not row scrolls are
    // ignored.
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code == kSaleCloseId) {
        // Only asks the modal run to end; the popup is hidden by closeSaleResults.
        requestModalExit();
        return;
    }
    // The new position is not taken from the event: paintRows asks the scroll bar for it through
    // firstShownRow.
    if (isRowScrollCode(code)) {
        beginDraw(*this);
        fillBackgroundRect(*this, list_, kSalePanelTheme);
        paintRows();
        endDraw(*this);
        return;
    }
    if (code < 0xE000) dragWindow();
}

int SaleResultWindow::onRightButton(EventRecord&) {
    requestModalExit();
    return 1;
}

int SaleResultWindow::onWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || bar_ == nullptr || event.wheelSteps == 0) return 0;
    // One notch scrolls the lines the system asks for, a page at most; down is a negative step.
    const std::uint32_t lines = std::min<std::uint32_t>(std::max(1u, wheelScrollLines()), kRowsShown);
    const std::uint32_t steps = static_cast<std::uint32_t>(std::abs(event.wheelSteps)) * lines;
    // Cannot wrap below zero, because a scroll bar exists only when count_ is above kRowsShown.
    const std::uint32_t last = count_ - kRowsShown;
    const std::uint32_t now = firstShownRow();
    // The values are unsigned, so going up subtracts at most now and stops at 0. With eight rows
    // the last start is 3: from 2, one notch of three lines leads down to min(5, 3) = 3, or up to
    // 0.
    const std::uint32_t to = event.wheelSteps < 0 ? std::min(now + steps, last) : now - std::min(now, steps);
    // At either end nothing is redrawn, but the wheel event still counts as handled.
    if (to != now) {
        bar_->setScrollPosition(to);
        beginDraw(*this);
        fillBackgroundRect(*this, list_, kSalePanelTheme);
        paintRows();
        bar_->redraw();
        endDraw(*this);
    }
    return 1;
}

// ---- The lot's sheet ----

void HorseSummaryWindow::openHorseSummary(std::uint32_t lot, std::uint32_t mode) {
    // Stored before the popup is shown, since paint picks the sheet by it and the bidder rows ask
    // for it through summaryMode.
    mode_ = mode;
    if (mode == kYoungHorse) {
        pony_ = lot;
        placePopup(mainWindowHandle(), kSummaryId, 8, 8, 560, 168);
    } else {
        mare_ = lot;
        placePopup(mainWindowHandle(), kSummaryId, 8, 8, 680, 216);
    }
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void HorseSummaryWindow::closeHorseSummary() {
    if (isWindowOpen()) hidePopup();
}

void HorseSummaryWindow::paint() {
    beginDraw(*this);
    // Uses the window's own size, because the two sheets differ in height and width.
    drawPanelRect(*this, {0, 0, area.w, area.h}, kSalePanelTheme);
    if (mode_ == kYoungHorse) {
        paintYoungHorseSheet();
    } else {
        paintBroodmareSheet();
    }
    endDraw(*this);
}

void HorseSummaryWindow::paintYoungHorseSheet() {
    const std::uint32_t p = pony_;
    drawPonyPortrait(*this, 8, 8, p);
    saleLabel(*this, 248, 40, "生産牧場"_sj);
    saleLabel(*this, 248, 64, "所有者"_sj);
    saleLabel(*this, 248, 88, "繋養先"_sj);
    saleLabel(*this, 248, 112, "出身"_sj);
    saleLabel(*this, 248, 136, "評価額"_sj);
    setTextColour(4, kWhite, 0);
    printTextFitted(248, 8, ponyDisplayName(p), 18);
    // Age 1 is written with the word for a foal of the year instead of a number.
    if (ponyAge(p) == 1) {
        printAt(440, 8, "当歳"_sj);
    } else {
        printAt(440, 8, "%y歳"_sj, ponyAge(p));
    }
    // Given no position, so the sex follows the age text, whose length varies.
    printFormatted("%s", ponySexName(p));
    printAt(496, 8, "%s", ponyCoatColourName(p));
    printAt(320, 40, "%s", breederName(ponyBreeder(p)));
    const std::uint32_t owner = ponyOwner(p);
    // The id is tested before any name is looked up, and a horse without a valid owner gets
    // dashes. Only a person's name takes the suffix 氏.
    if (!isValidOwnerId(owner)) {
        printAt(304, 64, "－－－－－－"_sj);
    } else if (isCompanyOwner(owner)) {
        printAt(304, 64, "%s", ownerCompanyName(owner));
    } else {
        printAt(304, 64, "%s氏"_sj, ownerPersonName(owner));
    }
    printAt(304, 88, "%s", breederName(ponyFarm(p)));
    printAt(288, 112, "%s", ponyCountryName(p));
    printAt(304, 136, "%10k円"_sj, ponyPrice(p));
}

void HorseSummaryWindow::paintBroodmareSheet() {
    const std::uint32_t m = mare_;
    drawMarePortrait(*this, 8, 8, m);
    saleLabel(*this, 496, 8, "評価額"_sj);
    saleLabel(*this, 248, 40, "競走成績"_sj);
    saleLabel(*this, 464, 40, "所属牧場"_sj);
    saleLabel(*this, 248, 64, "主な勝ち鞍"_sj);
    saleLabel(*this, 464, 64, "出身"_sj);
    saleLabel(*this, 464, 88, "距離適性"_sj);
    saleLabel(*this, 464, 112, "ダート"_sj);
    saleLabel(*this, 544, 112, "重馬場"_sj);
    saleLabel(*this, 464, 136, "成長"_sj);
    // The bidder rows use the same constant to open just below this line, so moving the line moves
    // them too.
    saleLabel(*this, 464, kBroodmareTemperamentLine, "気性"_sj);
    saleLabel(*this, 8, 168, "受胎状況"_sj);
    saleLabel(*this, 8, 192, "種付け種牡馬"_sj);
    setTextColour(4, kWhite, 0);
    printTextFitted(248, 8, mareName(m), 18);
    printAt(400, 8, "%y歳 %s"_sj, mareAge(m), mareCoatColourName(m));
    printAt(552, 8, "%10k円"_sj, marePrice(m));
    printAt(320, 40, "%y戦%y勝"_sj, mareStarts(m), mareWins(m));
    printAt(536, 40, "%s", breederNameHalfWidth(mareFarm(m)));
    const std::uint32_t win = mareMainWinNameId(m);
    // A mare without a valid main win leaves this line blank; the mating sire below is guarded in
    // the same way.
    if (isValidRaceNameId(win)) printTextFitted(264, 88, raceLongName(win), 14);
    printAt(504, 64, "%s", mareCountryName(m));
    printAt(536, 88, "%s", distanceAptitudeName(aptitudeClass(mareSpeed(m), mareStamina(m))));
    printAt(520, 112, "%s", mareDirtMark(m));
    printAt(600, 112, "%s", mareHeavyTrackMark(m));
    printAt(504, 136, "%s", mareGrowthClassName(m));
    printAt(504, kBroodmareTemperamentLine, "%s", mareTemperamentMark(m));
    printAt(80, 168, "%s", marePregnancyName(m));
    if (isValidSireId(mareMatingSire(m))) printTextFitted(112, 192, sireName(mareMatingSire(m)), 18);
}

// ---- The funds ----

void MoneyPanelWindow::openMoneyPanel(int lower) {
    // Leaves a gap of 8 under the sheet: 8 + 168 + 8 = 184 for the young horse, 8 + 216 + 8 = 232
    // for the broodmare.
    placePopup(mainWindowHandle(), kMoneyPanelId, 8, lower != 0 ? 232 : 184, 208, 32);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void MoneyPanelWindow::closeMoneyPanel() {
    if (isWindowOpen()) hidePopup();
}

void MoneyPanelWindow::paint() {
    beginDraw(*this);
    drawPanelRect(*this, {0, 0, 208, 32}, kMoneyTheme);
    setTextColour(4, 0, 0);
    printAt(16, 8, "所持金  %12k円"_sj, playerMoney());
    endDraw(*this);
}

}  // namespace qv
