/*
 * Draws one page of the chronicle's ring of entries, oldest first, inside a modal popup. first_ is
 * the entry at the top of the page: the scroll bar moves itself and onEvent copies its position,
 * while the wheel goes through scrollTo, which clamps the row and then moves the bar. Both ways
 * end in drawChronicleRows. runChronicleWindow shows the window, waits for a modal result and
 * hides it.
 */
#include "honours/ChronicleWindow.h"

#include <algorithm>
#include <cstdlib>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "honours/Services.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kChronicleWindowId = 0x0F00;
constexpr std::uint16_t kChronicleCloseId = 1;
constexpr MainWindowKey kChronicleBackground = pic::mainwin::Chronicle;
// The height holds exactly kChronicleRows rows, 18 x 24 = 432, so the three values must change
// together.
constexpr Rect kRowsRect{16, 64, 752, 432};
constexpr int kChronicleRowHeight = 24;
constexpr Colour kRowsBackground = 0x5F5B;
constexpr int kEscape = 27;
constexpr int kClosed = 14;

}  // namespace

void drawChronicleRows(TextCanvas& canvas, std::uint32_t first) {
    canvas.fillRectIn(kRowsRect, kFillSolid, kRasterCopy, kRowsBackground);
    canvas.setTextColour(kRasterCopy, kNearBlack, kRowsBackground);
    const std::uint32_t count = chronicleCount();
    const std::uint32_t oldest = chronicleOldestIndex();
    std::uint32_t shownYear = 0;
    for (std::uint32_t i = 0; i < kChronicleRows && first + i < count; ++i) {
        // The entries lie in a ring, so a row counts on from the oldest one and wraps at the
        // capacity: the last slot is followed by slot 0.
        const std::uint32_t entry = (first + i + oldest) % kChronicleCapacity;
        const std::uint32_t year = chronicleEntryYear(entry) + 1;
        const int y = kRowsRect.y + kChronicleRowHeight * static_cast<int>(i);
        if (i == 0 || year != shownYear) {
            if (year < 10)
                canvas.printAt(24, y, "%y年目"_sj, year);
            else
                canvas.printAt(16, y, "%3u年目"_sj, year);
            shownYear = year;
        }
        canvas.printAt(104, y, "%y月    %s"_sj, chronicleEntryMonth(entry) + 1, chronicleEntryText(entry));
    }
}

// Two steps down at 3 lines a step give -(-2) x 3 = 6 rows; a setting above 18 is cut to one page
// a step.
std::int32_t chronicleWheelRows(int steps, int lines) {
    if (lines == 0 || steps == 0) return 0;
    const int perStep =
        lines == -1 || lines >= static_cast<int>(kChronicleRows) ? static_cast<int>(kChronicleRows) : std::abs(lines);
    return -steps * perStep;
}

ChronicleWindow::~ChronicleWindow() { hide(); }

void ChronicleWindow::show() {
    placePopupRect(mainWindowHandle(), kChronicleWindowId, Rect{0, 0, 800, 512});
    count_ = chronicleCount();
    first_ = 0;
    close_ =
        new PushButton(kChronicleCloseId, 728, 16, 56, 24, pic::CloseButton, pic::CloseButtonPressed, kNoPicture, 0);
    addChild(close_);
    if (count_ > kChronicleRows) {
        bar_ = new ScrollBar();
        addChild(bar_);
        bar_->placeScrollBar({768, kRowsRect.y, kScrollBarBreadth, kRowsRect.h});
        bar_->setScrollMinimum(0);
        bar_->setScrollMaximum(count_);
        bar_->setScrollPage(kChronicleRows);
        bar_->setScrollPosition(0);
        bar_->useStandardArrowImages();
    }
    showPopup();
}

// May be called twice: runChronicleWindow hides the window and the destructor calls this again,
// which then returns at once. Each control leaves the child list before it is deleted, so that the
// list holds no dead pointer.
void ChronicleWindow::hide() {
    if (!isWindowOpen()) return;
    hidePopup();
    if (close_ != nullptr) {
        removeChild(close_);
        delete close_;
        close_ = nullptr;
    }
    if (bar_ != nullptr) {
        removeChild(bar_);
        delete bar_;
        bar_ = nullptr;
    }
}

void ChronicleWindow::paint() {
    mainWindowGroup.drawGroupPicture(kChronicleBackground, 0, 0, kRasterCopy, *this);
    drawChronicleRows(*this, first_);
}

void ChronicleWindow::redrawRows() {
    beginDraw(*this);
    drawChronicleRows(*this, first_);
    endDraw(*this);
}

void ChronicleWindow::scrollTo(std::int64_t row) {
    // The row is signed because a wheel step can pass the top: from row 2, three rows up give -1,
    // which becomes 0 before the cast to unsigned. With 30 entries the last top row is 12.
    const std::int64_t last = count_ > kChronicleRows ? count_ - kChronicleRows : 0;
    const auto wanted = static_cast<std::uint32_t>(std::clamp<std::int64_t>(row, 0, last));
    if (wanted == first_) return;
    first_ = wanted;
    beginDraw(*this);
    drawChronicleRows(*this, first_);
    if (bar_ != nullptr) {
        bar_->setScrollPosition(first_);
        bar_->redraw();
    }
    endDraw(*this);
}

void ChronicleWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    switch (event.code) {
        case kChronicleCloseId: setModalResult(kClosed); return;
        case kScrollLineUp:
        case kScrollLineDown:
        case kScrollThumbVertical:
        case kScrollPageUp:
        case kScrollPageDown:
            // The bar already stands at its new position here, so it is only read.
            if (bar_ != nullptr && bar_->scrollBarPosition() != first_) {
                first_ = bar_->scrollBarPosition();
                redrawRows();
            }
            return;
        default: return;
    }
}

int ChronicleWindow::onRightButton(EventRecord&) {
    setModalResult(kClosed);
    return 1;
}

int ChronicleWindow::onKey(EventRecord& event) {
    if (event.code != kEscape) return 0;
    setModalResult(kClosed);
    return 1;
}

int ChronicleWindow::onWheel(EventRecord& event) {
    if (PopupWindow::onWheel(event) == 0 || bar_ == nullptr) return 0;
    // A page setting of 0xFFFFFFFF becomes -1 in the cast, which chronicleWheelRows takes for a
    // page.
    const std::int32_t rows = chronicleWheelRows(event.wheelSteps, static_cast<int>(wheelScrollLines()));
    if (rows != 0) scrollTo(static_cast<std::int64_t>(first_) + rows);
    return 1;
}

void runChronicleWindow() {
    ChronicleWindow window;
    window.show();
    runModal(mainWindowHandle());
    window.hide();
}

}  // namespace qv
