/*
 * Shows, in a modal pop-up, the old and new figures of a set of sires or mares and the direction
 * of each change. showChangeList drives it: it opens the window on the caller's arrays, runs it
 * modally and asks for confirmation until the answer is yes. The old figures come from the caller,
 * but the new ones are read as each row is drawn, so the revaluation must be done before the list
 * opens. Drawing and scrolling share first_, the index of the top row.
 */
#include "game/ChangeListWindow.h"

#include <algorithm>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kChangesWindowId = 3840;
constexpr std::uint16_t kChangesCloseId = 1;
constexpr int kChangesWidth = 536;
constexpr int kChangesRowHeight = 24;
constexpr int kListX = 16;
constexpr int kListY = 40;
constexpr int kChangesListWidth = 488;
constexpr int kChangesPanelTheme = 9;
constexpr int kChangesListTheme = 1;

// The dark copy goes down first, one pixel right and below, so that the gold text lies on top of
// it.
void drawShadowedHeading(TextCanvas& canvas, int x, int y, const char* text) {
    canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
    canvas.printText(x + 1, y + 1, text, 255);
    canvas.setTextColour(kRasterTransparent, kGold, 0);
    canvas.printText(x, y, text, 255);
}

}  // namespace

ChangeListWindow::Trend ChangeListWindow::trendOf(std::uint32_t oldUnits, std::uint32_t newUnits) {
    if (newUnits > oldUnits) return {"↑"_sj.c_str(), kRoyalBlue};
    if (newUnits < oldUnits) return {"↓"_sj.c_str(), kPlayersRed};
    return {"－"_sj.c_str(), kNearBlack};
}

void ChangeListWindow::openChangeList(std::uint32_t kind, std::uint32_t count, const std::uint16_t* ids,
                                      const std::uint8_t* oldValues) {
    kind_ = kind;
    // A null array counts as an empty list, so drawRow never reads through it.
    count_ = ids != nullptr && oldValues != nullptr ? count : 0;
    ids_ = ids;
    old_ = oldValues;
    first_ = 0;
    const int visible = static_cast<int>(std::min(count_, kVisibleRows));
    // Ten rows need 10 * 24 + 48 = 288 pixels. paintChangeList works out the same height for its
    // panel, so the two must change together.
    const int height = visible * kChangesRowHeight + 48;
    Screen* screen = screenOfWindow(mainWindowHandle());
    const Point client = screen != nullptr ? screen->screenClientSize() : Point{800, 512};
    placePopup(mainWindowHandle(), kChangesWindowId, fitSpan(-1, kChangesWidth, client.x),
               fitSpan(-1, height, client.y), kChangesWidth, height);
    close_ = std::make_unique<PushButton>(kChangesCloseId, 464, 12, 56, 24, pic::CloseButton, pic::CloseButtonPressed,
                                          kNoPicture, 0);
    addChild(close_.get());
    // With ten rows or fewer bar_ stays null, which the scrolling methods take to mean that there
    // is nothing to scroll.
    if (count_ > kVisibleRows) {
        bar_ = std::make_unique<ScrollBar>();
        addChild(bar_.get());
        // 232 is the height of ten rows less 8, the same as the list's background in
        // drawChangeRows.
        bar_->placeScrollBar({504, kListY, 16, 232});
        bar_->setScrollMinimum(0);
        bar_->setScrollMaximum(count_);
        bar_->setScrollPage(kVisibleRows);
        bar_->setScrollPosition(0);
        bar_->useStandardArrowImages();
    }
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// The destructor and hide() also come here, so each part is skipped when it is already gone. The
// controls are taken off the window before they are destroyed.
void ChangeListWindow::closeChangeList() {
    if (isWindowOpen()) hidePopup();
    if (close_ != nullptr) removeChild(close_.get());
    if (bar_ != nullptr) removeChild(bar_.get());
    close_.reset();
    bar_.reset();
}

void ChangeListWindow::paintChangeList() {
    const int visible = static_cast<int>(std::min(count_, kVisibleRows));
    drawPanel(*this, 0, 0, kChangesWidth, visible * kChangesRowHeight + 48, kChangesPanelTheme);
    drawShadowedHeading(*this, 112, 16, "馬名"_sj.c_str());
    drawShadowedHeading(*this, 248, 16, "年齢"_sj.c_str());
    if (kind_ == kStudFees) {
        drawShadowedHeading(*this, 352, 16, "種付け料"_sj.c_str());
    } else {
        drawShadowedHeading(*this, 360, 16, "評価額"_sj.c_str());
    }
    drawChangeRows();
}

void ChangeListWindow::drawChangeRows() {
    beginDraw(*this);
    const int visible = static_cast<int>(std::min(count_, kVisibleRows));
    // The text is printed transparently, so the previous rows must be wiped first or the new ones
    // would be drawn over them.
    fillBackgroundRect(*this, {kListX, kListY, kChangesListWidth, visible * kChangesRowHeight - 8}, kChangesListTheme);
    for (std::uint32_t r = first_; r < count_ && r < first_ + kVisibleRows; ++r) drawRow(r);
    endDraw(*this);
}

void ChangeListWindow::drawRow(std::uint32_t row) {
    const std::uint32_t animal = ids_[row];
    const bool fees = kind_ == kStudFees;
    const std::uint32_t newUnits = fees ? sireFeeUnits(animal) : mareValue(animal);
    // One unit of a valuation is 500, so an old value of 12 is shown as 6000.
    const std::uint32_t oldAmount = old_[row] * (fees ? kStudFeeUnit : 500u);
    const std::uint32_t newAmount = fees ? sireFee(animal) : marePrice(animal);
    const Trend trend = trendOf(old_[row], newUnits);
    // Rows are placed relative to the top one: row 12 with first_ at 10 lies at 2 * 24 + 40 = 88.
    const int y = static_cast<int>(row - first_) * kChangesRowHeight + kListY;
    setTextColour(kRasterTransparent, trend.colour, 0);
    printText(16, y, fees ? sireName(animal) : mareName(animal), 255);
    printAt(248, y, "%y歳"_sj, fees ? sireAge(animal) : mareAge(animal));
    printAt(296, y, "%9k →"_sj, oldAmount);
    printAt(400, y, "%9k", newAmount);
    printText(480, y, trend.mark, 255);
}

void ChangeListWindow::showFirstRow(std::uint32_t row) {
    if (row == first_) return;
    first_ = row;
    if (isWindowOpen()) drawChangeRows();
}

void ChangeListWindow::onChangeListCommand(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    // Codes from 0xE000 up are not taken for the close button even if their masked part equals its
    // id.
    if ((code & kControlIdMask) == kChangesCloseId && code < 0xE000) {
        requestModalExit();
        return;
    }
    switch (code) {
        case kScrollLineUp:
        case kScrollLineDown:
        case kScrollThumbVertical:
        case kScrollPageUp:
        case kScrollPageDown:
            // Whichever scroll code came, the bar's own position gives the new top row.
            if (bar_ != nullptr) showFirstRow(bar_->scrollBarPosition());
            return;
        default: dragWindow();
    }
}

int ChangeListWindow::onRightButton(EventRecord&) {
    requestModalExit();
    return 1;
}

int ChangeListWindow::onChangeListKey(EventRecord& event) {
    if (event.code != 27) return 0;
    requestModalExit();
    return 1;
}

bool ChangeListWindow::scrollByWheel(int steps, unsigned lines) {
    // A bar means more than ten rows, so count_ - kVisibleRows below cannot wrap.
    if (bar_ == nullptr || steps == 0 || lines == 0) return false;
    const std::uint32_t perStep = std::min(lines, 10u);
    const std::uint32_t amount = static_cast<std::uint32_t>(steps < 0 ? -steps : steps) * perStep;
    const std::uint32_t last = count_ - kVisibleRows;
    // With 25 rows the last top row is 15: from row 12 a movement of 6 down stops at 15, and from
    // row 4 one of 6 up stops at 0 instead of wrapping.
    const std::uint32_t row = steps < 0 ? std::min(first_ + amount, last) : (first_ > amount ? first_ - amount : 0);
    if (row == first_) return false;
    bar_->setScrollPosition(row);
    showFirstRow(row);
    if (isWindowOpen()) {
        beginDraw(*this);
        bar_->redraw();
        endDraw(*this);
    }
    return true;
}

int ChangeListWindow::onChangeListWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || bar_ == nullptr) return 0;
    const unsigned lines = wheelScrollLines();
    // With no lines per step set in the system the event still counts as handled, but nothing
    // moves.
    if (lines == 0) return 1;
    // 0xFFFFFFFF is the Windows setting for scrolling by whole pages; ten lines are one page of
    // this list.
    scrollByWheel(event.wheelSteps, lines == 0xFFFFFFFFu ? 10u : lines);
    return 1;
}

namespace {

void showChangeList(std::uint32_t kind, MessageNumber opening, std::uint32_t count, const std::uint16_t* ids,
                    const std::uint8_t* old) {
    if (count == 0) return;
    showMessageOnce(breederFaceId(kPlayerFarm), messageText(opening).c_str(), mainWindowHandle());
    ChangeListWindow window;
    window.openChangeList(kind, count, ids, old);
    // Leaving the modal run does not destroy the window, so an answer of no returns the player to
    // the same list at the same row. If the window is no longer open, only the question is
    // repeated.
    for (;;) {
        if (window.isWindowOpen()) runModal(mainWindowHandle());
        if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskChangesDone).c_str(), mainWindowHandle()) != 0)
            break;
    }
    window.closeChangeList();
}

}  // namespace

void showStudFeeChanges(std::uint32_t count, const std::uint16_t* sires, const std::uint8_t* oldFeeUnits) {
    showChangeList(ChangeListWindow::kStudFees, msg::StudFeeChangesIntro, count, sires, oldFeeUnits);
}

void showValuationChanges(std::uint32_t count, const std::uint16_t* mares, const std::uint8_t* oldValues) {
    showChangeList(ChangeListWindow::kValuations, msg::MareValueChangesIntro, count, mares, oldValues);
}

}  // namespace qv
