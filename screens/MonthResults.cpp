/*
 * Shows a month's runs as a popup list and opens the race information for a clicked row.
 * showMonthRaceResults keeps the caller's three parallel arrays by pointer, builds the controls
 * and sizes the window; closeMonthResults must come before the next showing, because it takes the
 * controls off the window before they are deleted. The scroll bar holds the scroll position, so
 * the entry drawn or clicked is the bar's position plus the row on the page. Hovering saves the
 * pixels under a row before framing it, so code that scrolls or opens something over the list
 * takes the frame off first.
 */
#include "screens/MonthResults.h"

#include <algorithm>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Screen.h"
#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/ListWindow.h"
#include "ui/MessageWindow.h"
#include "ui/ScrollCodes.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kMonthResultsWindowId = 2572;
constexpr std::uint16_t kMonthResultsCloseId = 2736;
constexpr int kMonthResultsRowHeight = 20;
constexpr int kFrameTheme = 2;
constexpr int kMonthResultsListTheme = 1;
constexpr std::uint32_t kResultInfoMode = 4;

struct Header {
    int x;
    const char* text;
};

// The top four bits hold 15 minus the place, so a better place makes a larger word. In 0xD3012C00
// they are 13, which gives place 2 and prints as 3着.
std::uint32_t placeOf(std::uint32_t word) { return 15 - (word >> 28); }
// The 16 bits above the low byte: 0xD3012C00 gives 0x012C, or 300 units of 10,000 yen. The field
// can carry no more than 65535 units.
std::uint32_t moneyOf(std::uint32_t word) { return (word >> 8) & 0xFFFF; }

}  // namespace

// The 68 is made up of 56 above the list, 4 of margin inside it and 8 below it. Three rows give
// 576 by 128. Eleven rows are cut to a page of ten, so the height stays at 268, and the width
// grows by 16 for the scroll bar.
Point MonthResultsWindow::windowSize(std::uint32_t count) {
    const int rows = static_cast<int>(std::min(count, kPageRows));
    return {count > kPageRows ? 592 : 576, rows * kMonthResultsRowHeight + 68};
}

std::uint32_t MonthResultsWindow::shownGrade(std::uint32_t grade) {
    if (grade == 5) return 4;
    if (grade == 3) return 2;
    return grade;
}

void MonthResultsWindow::showMonthRaceResults(std::uint32_t count, const std::uint16_t* horses, const RaceKey* keys,
                                              const std::uint32_t* words) {
    // One null array makes the list empty. The row loops stop at count_, so none of the three
    // arrays is read then.
    const bool arrays = horses != nullptr && keys != nullptr && words != nullptr;
    count_ = arrays ? count : 0;
    horses_ = horses;
    keys_ = keys;
    words_ = words;
    hovered_ = kNoRow;
    under_.clear();
    close_ = std::make_unique<PushButton>(kMonthResultsCloseId, 504, 8, 56, 24, pic::CloseButton,
                                          pic::CloseButtonPressed, kNoPicture, 0);
    addChild(close_.get());
    lastTop_ = 0;
    // A null bar_ also tells the other methods that the list fits on one page: topRow gives 0 and
    // the wheel scrolls nothing.
    if (count_ > kPageRows) {
        bar_ = std::make_unique<ScrollBar>();
        addChild(bar_.get());
        bar_->placeScrollBar({560, 56, 16, 204});
        bar_->setScrollMinimum(0);
        bar_->setScrollMaximum(count_);
        bar_->setScrollPage(kPageRows);
        bar_->setScrollPosition(0);
        bar_->useStandardArrowImages();
        lastTop_ = static_cast<std::int32_t>(kPageRows);  // the first paint draws the rows
    }
    const int rows = static_cast<int>(std::min(count_, kPageRows));
    list_ = {16, 56, 544, rows * kMonthResultsRowHeight + 4};
    const Point size = windowSize(count_);
    placePopup(mainWindowHandle(), kMonthResultsWindowId, 208, 32, size.x, size.y);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
    if (plat::hasBackend()) plat::backend().log("month results " + std::to_string(count_) + " rows");
}

void MonthResultsWindow::closeMonthResults() {
    under_.clear();
    hovered_ = kNoRow;
    if (isWindowOpen()) hidePopup();
    // The controls come off the window before they are freed, so that it is not left with pointers
    // to deleted children. The null checks let this run a second time, as when the destructor
    // follows an earlier close.
    if (close_ != nullptr) removeChild(close_.get());
    if (bar_ != nullptr) removeChild(bar_.get());
    close_.reset();
    bar_.reset();
}

void MonthResultsWindow::paint() {
    // A full paint draws over any frame: the pixels saved under it are stale.
    under_.clear();
    hovered_ = kNoRow;
    paintMonthResultsFrame();
    drawMonthResultRows();
}

void MonthResultsWindow::paintMonthResultsFrame() {
    const Point size = windowSize(count_);
    drawPanelRect(*this, {0, 0, size.x, size.y}, kFrameTheme);
    char title[64];
    // currentMonth counts from 0, so a value of 0 prints as 1月.
    formatString(title, "%y月の出走結果"_sj.c_str(), currentMonth() + 1);
    drawShadowText(*this, 232, 8, kWhite, kBlack, title);
    static const Header kHeaders[] = {{68, "出走馬"_sj.c_str()},  {188, "出走レース"_sj.c_str()},
                                      {300, "クラス"_sj.c_str()}, {372, "騎手"_sj.c_str()},
                                      {420, "着順"_sj.c_str()},   {476, "獲得賞金"_sj.c_str()}};
    for (const Header& h : kHeaders) drawShadowText(*this, h.x, 36, kWhite, kBlack, h.text);
}

void MonthResultsWindow::drawMonthResultRows() {
    const std::int32_t top = static_cast<std::int32_t>(topRow());
    if (bar_ != nullptr && top == lastTop_) return;
    lastTop_ = top;
    beginDraw(*this);
    fillBackgroundRect(*this, list_, kMonthResultsListTheme);
    fillRectIn(list_, 1, kRasterCopy, kDarkGreen);
    // Each row in white inside a near-black ring: the list's light background swallows white
    // alone, and a shadow under it still reads at no more than 2.3:1.
    for (std::uint32_t i = 0; i < kPageRows && top + i < count_; ++i) {
        const std::uint32_t row = static_cast<std::uint32_t>(top) + i;
        const RaceKey key = keys_[row];
        const RaceId race = raceOfKey(key);
        const std::uint32_t place = placeOf(words_[row]);
        const int y = 60 + kMonthResultsRowHeight * static_cast<int>(i);
        const auto cell = [&](int x, const char* text) { drawOutlinedText(*this, x, y, text, kWhite, kNearBlack); };
        char text[32];
        cell(20, horseName(horses_[row]));
        drawOutlinedTextAt(*this, 172, y, raceName(race), 14, kWhite, kNearBlack);
        cell(292, raceGradeName(shownGrade(raceGrade(race))));
        // The rider is looked up by race and finishing place, not by horse. Keys and words must
        // therefore stay in step, or the row names another runner's jockey.
        cell(364, jockeyShortName(resultJockeyAt(key, place, 0)));
        cell(420, formatString(text, "%y着"_sj.c_str(), place + 1));
        cell(460, formatString(text, "%10k円"_sj.c_str(), moneyOf(words_[row])));
    }
    if (bar_ != nullptr) bar_->redraw();
    endDraw(*this);
}

// The row counts from the top of the page, not of the list. With the list at y 56, row 0 covers 58
// to 77 and row 1 starts at 78, so no point between two rows misses both. The hit test and the
// hover frame share this box and so agree.
Rect MonthResultsWindow::rowBox(std::uint32_t row) const {
    return {list_.x, list_.y + 2 + kMonthResultsRowHeight * static_cast<int>(row), list_.w, kMonthResultsRowHeight};
}

std::uint32_t MonthResultsWindow::monthResultRowAt(Point p) const {
    // Only the window in front frames its rows: not under a question or the race information.
    const Screen* screen = screenOfWindow(screenWindow);
    if (!isWindowOpen() || screen == nullptr || screen->topWindow != this) return kNoRow;
    const std::uint32_t rows = std::min(count_, kPageRows);
    for (std::uint32_t i = 0; i < rows; ++i) {
        if (isPointInRect(p, rowBox(i))) return i;
    }
    return kNoRow;
}

void MonthResultsWindow::removeHoverFrame() {
    // The pixels go back while hovered_ still names the framed row, hence before the reset below.
    // kNoRow equals kPageRows, so the one comparison also covers the case of no row.
    if (hovered_ < kPageRows && !under_.empty()) drawPixelsIn(rowBox(hovered_), kRasterCopy, under_.data());
    under_.clear();
    hovered_ = kNoRow;
}

void MonthResultsWindow::hoverMonthResultRow(std::uint32_t row) {
    // Ticks repeat the same row while the pointer rests on it; this saves restoring, reading and
    // framing it again on each one.
    if (row == hovered_) return;
    beginDraw(*this);
    removeHoverFrame();
    hovered_ = row;
    if (row < kPageRows) {
        const Rect box = rowBox(row);
        under_.assign(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h), 0);
        // Without the saved pixels a frame could not be taken off again, so none is drawn when the
        // read yields nothing. hovered_ still keeps the row, so the read is not tried again until
        // the hovered row changes.
        if (readPixelsIn(box, under_.data()) == 0) {
            under_.clear();
        } else {
            fillRectIn(box, 1, kRasterCopy, kDarkGreen);
            // The ring around the rows' white.
            fillRectIn({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, 1, kRasterCopy, kRoyalBlue);
        }
    }
    endDraw(*this);
}

void MonthResultsWindow::onTick(EventRecord& event) {
    Window::onTick(event);
    hoverMonthResultRow(monthResultRowAt({event.x, event.y}));
}

void MonthResultsWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    const std::uint32_t code = static_cast<std::uint32_t>(event.code) & 0xFFFF;
    if (code == id) {
        const std::uint32_t row = monthResultRowAt({event.x, event.y});
        // A press on the window's body but on no row moves the window instead of opening a race.
        if (row >= kPageRows) {
            hoverMonthResultRow(kNoRow);
            dragWindow();
            return;
        }
        waitRelease(screenWindow);
        hoverMonthResultRow(kNoRow);
        // Turns the page row into a list entry: with top row 5, a click on page row 3 opens entry
        // 8.
        const std::uint32_t shown = topRow() + row;
        if (shown < count_) showRaceInfo(keys_[shown], kResultInfoMode, horses_[shown]);
        return;
    }
    if (code == kMonthResultsCloseId) {
        hoverMonthResultRow(kNoRow);
        requestModalExit();
        return;
    }
    if (isRowScrollCode(code)) {
        // The saved pixels belong to the rows at the old position. Put back after the redraw, they
        // would leave a stale row on the new page.
        hoverMonthResultRow(kNoRow);
        drawMonthResultRows();
        return;
    }
    if (code < 0xE000) {
        hoverMonthResultRow(kNoRow);
        dragWindow();
    }
}

int MonthResultsWindow::onRightButton(EventRecord&) {
    char text[512];
    formatString(text, messageText(msg::ConfirmCloseListOf).c_str(), "所有馬出走"_sj.c_str());
    hoverMonthResultRow(kNoRow);
    // Any non-zero answer ends the window. The right button counts as handled whichever answer is
    // given.
    if (askYesNoOnce(currentSecretaryPortrait(), text, mainWindowHandle()) != 0) requestModalExit();
    return 1;
}

bool MonthResultsWindow::scrollMonthResultsByWheel(int steps, std::uint32_t lines) {
    if (bar_ == nullptr || steps == 0 || lines == 0) return false;
    // All bits set means whole pages and is passed on as -1; converted directly, it would read as
    // 4294967295 lines.
    const std::uint32_t move =
        wheelScrollAmount(steps, lines == 0xFFFFFFFFu ? -1 : static_cast<std::int64_t>(lines), kPageRows);
    const std::uint32_t now = topRow();
    // A bar exists only with more than ten rows, so this subtraction cannot wrap. With 25 rows the
    // last top row is 15: three rows down from 14 stop at 15, and three up from 2 stop at 0.
    // Comparing before subtracting keeps the unsigned value from wrapping at the top.
    const std::uint32_t last = count_ - kPageRows;
    const std::uint32_t row = steps < 0 ? std::min(now + move, last) : (now > move ? now - move : 0);
    if (row == now) return false;
    bar_->setScrollPosition(row);
    if (isWindowOpen()) {
        hoverMonthResultRow(kNoRow);
        drawMonthResultRows();
    }
    return true;
}

int MonthResultsWindow::onWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || bar_ == nullptr) return 0;
    // The result is ignored on purpose of the return below: at either end of the list nothing
    // moves, yet the wheel still counts as taken.
    scrollMonthResultsByWheel(event.wheelSteps, wheelScrollLines());
    return 1;
}

}  // namespace qv
