/*
 * Shows a month's mating results in a popup and lets the player scroll and close it.
 * showMatingResults keeps the caller's list, creates the close button and, for more than ten
 * mares, a scroll bar, then opens the window. The bar's position is the only record of the first
 * visible row: clicks and wheel steps move it, and paintMatingResultRows compares it with the row
 * last drawn. Names and states are read from the mare records at each drawing, not stored. Closing
 * by button or right click only requests the end of the modal run; destroyMatingResultsWindow
 * removes the window.
 */
#include "breeding/MatingResultsWindow.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Screen.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/ScrollCodes.h"
#include "ui/views/GameMessageReader.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kMatingResultsWindowId = 2573;
constexpr std::uint16_t kMatingResultsCloseId = 2736;
constexpr int kMatingRowHeight = 20;
constexpr Colour kFrameFill = 0x4A4E;
constexpr Colour kMatingResultsListFill = 0x4AAE;

}  // namespace

// The 68 covers the 56 above the list, its 4 of padding and 8 below; the extra 16 in width is the
// scroll bar. Seven mares give 560 by 208, twenty-five give 576 by 268.
Point MatingResultsWindow::windowSize(std::uint32_t count) {
    const int rows = static_cast<int>(std::min(count, kVisibleRows));
    return {count > kVisibleRows ? 576 : 560, rows * kMatingRowHeight + 68};
}

void MatingResultsWindow::showMatingResults(std::uint32_t count, const std::uint16_t* mares) {
    // A null list counts as empty, so no row is ever read through it.
    count_ = mares != nullptr ? count : 0;
    mares_ = mares;
    close_ = std::make_unique<PushButton>(kMatingResultsCloseId, 496, 8, 56, 24, pic::CloseButton,
                                          pic::CloseButtonPressed, kNoPicture, 0);
    addChild(close_.get());
    lastFirst_ = 0;
    if (count_ > kVisibleRows) {
        bar_ = std::make_unique<ScrollBar>();
        addChild(bar_.get());
        bar_->placeScrollBar({552, 56, 16, 202});
        bar_->setScrollMinimum(0);
        bar_->setScrollMaximum(count_);
        bar_->setScrollPage(kVisibleRows);
        bar_->setScrollPosition(0);
        bar_->useStandardArrowImages();
        lastFirst_ = static_cast<std::int32_t>(kVisibleRows);  // the first paint always draws
    }
    const int rows = static_cast<int>(std::min(count_, kVisibleRows));
    // The list area has to be set before the popup is shown, because painting the rows fills it.
    list_ = {8, 56, 544, rows * kMatingRowHeight + 4};
    const Point size = windowSize(count_);
    placePopup(mainWindowHandle(), kMatingResultsWindowId, 224, 32, size.x, size.y);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// Called by the destructor too, so each step tests what still exists and a second call does
// nothing. The children are detached before they are deleted, so that the popup keeps no pointer
// to a dead control.
void MatingResultsWindow::destroyMatingResultsWindow() {
    if (isWindowOpen()) hidePopup();
    if (close_ != nullptr) removeChild(close_.get());
    if (bar_ != nullptr) removeChild(bar_.get());
    close_.reset();
    bar_.reset();
}

void MatingResultsWindow::paintMatingResults() {
    const Point size = windowSize(count_);
    fillRect(0, 0, size.x, size.y, 0, kRasterCopy, kFrameFill);
    fillRect(0, 0, size.x, size.y, 1, kRasterCopy, kDarkGreen);
    fillRect(1, 1, size.x - 2, size.y - 2, 1, kRasterCopy, kDarkGreen);
    char title[64];
    // currentMonth counts from 0, so 4 is printed as month 5.
    formatString(title, "%y月の種付け結果"_sj.c_str(), currentMonth() + 1);
    // Eight pixels a byte fits Shift-JIS text, where a full-width character takes two bytes and
    // sixteen pixels. A title of 16 bytes is 128 wide and starts at 216 in a window of 560.
    const int width = static_cast<int>(std::strlen(title)) * 8;
    drawShadowText(*this, (size.x - width) / 2, 8, kWhite, 0, title);
    drawShadowText(*this, 76, 36, kWhite, 0, "繁殖牝馬"_sj.c_str());
    drawShadowText(*this, 228, 36, kWhite, 0, "結果"_sj.c_str());
    drawShadowText(*this, 332, 36, kWhite, 0, "種付け種牡馬"_sj.c_str());
    paintMatingResultRows(false);
}

void MatingResultsWindow::paintMatingResultRows(bool force) {
    const std::int32_t first = static_cast<std::int32_t>(firstRow());
    // A scroll event that leaves the first row unchanged draws nothing. Without a bar there is no
    // position to compare, and the rows are drawn each time.
    if (bar_ != nullptr && first == lastFirst_ && !force) return;
    lastFirst_ = first;
    beginDraw(*this);
    fillRectIn(list_, 0, kRasterCopy, kMatingResultsListFill);
    fillRectIn(list_, 1, kRasterCopy, kDarkGreen);
    setTextColour(kRasterTransparent, kWhite, 0);
    // Stops at ten rows or at the end of the list, whichever comes first.
    for (std::uint32_t i = 0; i < kVisibleRows && first + i < count_; ++i) {
        const std::uint32_t mare = mares_[first + i];
        const int y = 60 + 20 * static_cast<int>(i);
        printText(12, y, mareName(mare), 255);
        printText(220, y, marePregnancyName(mare), 255);
        printText(284, y, sireName(mareMatingSire(mare)), 255);
    }
    if (bar_ != nullptr) bar_->redraw();
    endDraw(*this);
}

void MatingResultsWindow::onMatingResultsEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    // The control's code is in the low 16 bits. After the close button and the scroll codes, what
    // remains below 0xE000 drags the window, and higher codes are ignored.
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code == kMatingResultsCloseId) {
        requestModalExit();
        return;
    }
    if (isRowScrollCode(code)) {
        paintMatingResultRows(false);
        return;
    }
    if (code < 0xE000) dragWindow();
}

int MatingResultsWindow::onRightButton(EventRecord&) {
    char text[256];
    formatString(text, messageText(msg::ConfirmCloseListOf).c_str(), "種付け"_sj.c_str());
    if (askYesNoOnce(currentSecretaryPortrait(), text, mainWindowHandle()) != 0) requestModalExit();
    return 1;
}

bool MatingResultsWindow::scrollMatingResultsByWheel(int steps, std::uint32_t lines) {
    if (bar_ == nullptr || steps == 0 || lines == 0) return false;
    const std::uint32_t n = static_cast<std::uint32_t>(steps < 0 ? -steps : steps);
    // A whole-page setting, or one of ten lines or more, moves a page for each step; otherwise
    // each step moves the given lines.
    const std::uint32_t move = lines == 0xFFFFFFFFu || lines >= kVisibleRows ? n * kVisibleRows : n * lines;
    const std::uint32_t now = firstRow();
    // Cannot wrap, because a bar exists only for more than ten mares.
    const std::uint32_t last = count_ - kVisibleRows;
    // Both ends are clamped without letting the unsigned row go below zero. With 25 mares and 3
    // lines, two steps down from row 10 aim at 16 and stop at 15; two steps up from row 4 stop at
    // 0.
    const std::uint32_t row = steps < 0 ? std::min(now + move, last) : (now > move ? now - move : 0);
    if (row == now) return false;
    bar_->setScrollPosition(row);
    if (isWindowOpen()) paintMatingResultRows(false);
    return true;
}

int MatingResultsWindow::onWheel(EventRecord& event) {
    // Once accepted, the wheel event counts as handled even if the list was already at its end.
    if (dispatchWheel(event) == 0 || bar_ == nullptr) return 0;
    scrollMatingResultsByWheel(event.wheelSteps, wheelScrollLines());
    return 1;
}

}  // namespace qv
