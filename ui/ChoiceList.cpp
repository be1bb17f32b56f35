/*
 * Shows a popup list of rows, lets the player choose one and returns its index from a modal loop.
 * The run functions build the list on the stack, set it up, run the loop and hide the list again.
 * Setup measures the texts, sizes the window and makes the scroll bar and cancel button when they
 * are needed. Input then either scrolls, ends the loop or tracks a press over the rows. Drawing
 * and hit testing share the window of rows from first to first + visible - 1, and the keyboard
 * list adds a cursor that moves along with it.
 */
#include "ui/ChoiceList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "ui/ButtonFace.h"

namespace qv {
namespace {

using namespace plat::literals;

constexpr int kRowHeight = 32;
constexpr int kMargin = 8;
// A deep brown, which reads on the cancel button's light face at 4.5:1 and more.
constexpr Colour kCancelCaption = 0x4920;
constexpr int kCancelFrameStyle = 14;
constexpr int kCancelMinimumWidth = 56;

constexpr int kChoiceEnterKey = 13;
constexpr int kChoiceEscKey = 27;
constexpr int kPageUpKey = 33;
constexpr int kPageDownKey = 34;
constexpr int kEndKey = 35;
constexpr int kHomeKey = 36;
constexpr int kChoiceUpKey = 38;
constexpr int kDownKey = 40;

constexpr const char* kCancelCaptionText = "ｷｬﾝｾﾙ"_sj;

// The codes after which the bar's position may differ from first. kScrollPressEnded is left out,
// as onEvent handles it apart.
bool isScrollCodeOfRows(std::int32_t code) {
    return code == kScrollLineUp || code == kScrollLineDown || code == kScrollThumbVertical ||
           code == kScrollPageUp || code == kScrollPageDown;
}

Point clientSizeOf(plat::WindowHandle window) {
    Screen* screen = screenOfWindow(window);
    // Without a Screen the popup is still fitted, into an assumed client area of 800 by 512.
    return screen != nullptr ? screen->screenClientSize() : Point{800, 512};
}

// A list that shows no row and that nothing can close would wait for ever.
bool cannotBeAnswered(std::uint32_t count, std::uint32_t maximumVisible, int cancelButton, int closeOnOutside) {
    return std::min(count, maximumVisible) == 0 && cancelButton == 0 && closeOnOutside == 0;
}

}  // namespace

// ---- ChoiceListWindow ----

ChoiceListWindow::~ChoiceListWindow() { hideChoiceList(); }

void ChoiceListWindow::setupChoiceList(int x, int y, std::uint32_t rowCount, const char* const* items,
                                       const ChoiceRowText& rowTextCallback, int cancelButtonFlagArg,
                                       plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible,
                                       int closeOnOutsideFlag) {
    // A second setup would overwrite the pointers to the scroll bar and cancel button, which
    // hideChoiceList has to delete, so an open list ignores it.
    if (isWindowOpen()) return;
    // Opened at one pixel, because the real size is known only after the texts are measured;
    // moveTo at the end sets it.
    placePopup(window, kChoiceListWindowId, 0, 0, 1, 1);
    count = rowCount;
    selected = -1;
    cancelButtonFlag = cancelButtonFlagArg;
    closeOnOutside = closeOnOutsideFlag;
    // Keeps visible at or below count, so that count - visible, the highest first row, cannot wrap
    // below zero.
    visible = std::min(count, maximumVisible);
    first = 0;
    // The bar exists just when some rows do not fit. Other methods read a null scrollBar as "all
    // rows are shown".
    if (visible < count) {
        scrollBar = new ScrollBar;
        addChild(scrollBar);
    }
    itemTexts.clear();
    rowText = nullptr;
    if (items != nullptr) {
        // Copies the pointers, not the strings: the texts must outlive the open list, while the
        // array itself need not. When items are given, the callback is ignored.
        itemTexts.assign(items, items + count);
    } else {
        rowText = rowTextCallback;
    }

    std::uint32_t widest = 0;
    // Asks for the text of each row, also those below the visible part, so a callback must be able
    // to answer for the whole list here and again at each drawing.
    for (std::uint32_t i = 0; i < count; ++i) widest = std::max(widest, stringLength(choiceRowText(i)));
    // Counted in cells of 8 pixels, with two spare cells beside the longest text. A longest text
    // of 10 bytes and a minimum of 120 give max(12, 15) cells, so 120 pixels. Too narrow a row
    // would lose its caption, as drawCaption skips a text that does not fit.
    textWidth = 8 * std::max(static_cast<std::int32_t>(widest) + 2, minimumWidth / 8);
    if (cancelButtonFlag != 0) textWidth = std::max(textWidth, kCancelMinimumWidth);

    // For rows 96 wide, 5 of 9 visible, with a cancel button: w is 96 + 16 + 16 = 128 and h is 160
    // + 16 + 32 = 208.
    const int w = textWidth + 16 + (scrollBar != nullptr ? 16 : 0);
    const int h = kRowHeight * static_cast<int>(visible) + 16 + (cancelButtonFlag != 0 ? 32 : 0);
    const Point client = clientSizeOf(window);
    // Fitting needs the finished w and h, so it comes after the measuring.
    x = fitSpan(x, w, client.x);
    y = fitSpan(y, h, client.y);

    if (scrollBar != nullptr) {
        const int top = cancelButtonFlag != 0 ? 40 : 8;
        // In the same example the bar stands at x 104, where the rows end (8 + 96), and from y 40
        // for 160 pixels, the height of the five rows.
        scrollBar->placeScrollBar(Rect{w - 24, top, kScrollBarBreadth, h - top - 8});
        scrollBar->setScrollMinimum(0);
        scrollBar->setScrollMaximum(count);
        scrollBar->setScrollPage(visible);
        scrollBar->setScrollPosition(first);
        scrollBar->useStandardArrowImages();
    }
    if (cancelButtonFlag != 0) {
        // Lies above the rows and spans the scroll bar's column too. Its click comes back to
        // onEvent as kChoiceCancelCode.
        cancelButton = new CaptionButton(kChoiceCancelCode, kMargin, kMargin, w - 16, kRowHeight, kCancelCaptionText);
        cancelButton->setCaptionColours(kCancelCaption);
        cancelButton->setFrameStyle(kCancelFrameStyle);
        addChild(cancelButton);
    }
    moveTo(x, y, w, h);
}

void ChoiceListWindow::hideChoiceList() {
    // Makes a repeated call harmless, such as the destructor's after the list has been hidden.
    if (!isWindowOpen()) return;
    hidePopup();
    itemTexts.clear();
    rowText = nullptr;
    if (scrollBar != nullptr) {
        // Each control leaves the window's children before it is deleted, so that the window keeps
        // no pointer to it.
        removeChild(scrollBar);
        delete scrollBar;
        scrollBar = nullptr;
    }
    if (cancelButton != nullptr) {
        removeChild(cancelButton);
        delete cancelButton;
        cancelButton = nullptr;
    }
}

const char* ChoiceListWindow::choiceRowText(std::uint32_t i) const {
    // A bad index, a null entry, a null from the callback and a list without texts all give an
    // empty string, so measuring and drawing need no null check.
    if (i >= count) return "";
    if (!itemTexts.empty()) return itemTexts[i] != nullptr ? itemTexts[i] : "";
    if (rowText) {
        const char* text = rowText(i);
        return text != nullptr ? text : "";
    }
    return "";
}

std::int32_t ChoiceListWindow::choiceRowAt(Point p) const {
    if (!isPointInRect(p, area)) return -1;
    const Point q{p.x - kMargin, p.y - rowsTop()};
    if (!isPointInRect(q, Rect{0, 0, textWidth, kRowHeight * static_cast<int>(visible)})) return -1;
    // With first at 3, an offset q.y of 70 falls in the third shown row (70 / 32 = 2), which is
    // row 5.
    return static_cast<std::int32_t>(first) + q.y / kRowHeight;
}

void ChoiceListWindow::paint() {
    drawPanelRect(*this, Rect{0, 0, area.w, area.h}, panelTheme());
    drawChoiceRows();
}

void ChoiceListWindow::drawChoiceRows() {
    beginDraw(*this);
    for (std::uint32_t i = first; i < first + visible; ++i) drawChoiceRow(static_cast<std::int32_t>(i));
    endDraw(*this);
}

void ChoiceListWindow::drawChoiceRow(std::int32_t index) {
    // Rows out of view and -1 are dropped here, so callers may pass an old selection or cursor
    // without checking it.
    if (index < 0 || static_cast<std::uint32_t>(index) < first ||
        static_cast<std::uint32_t>(index) >= first + visible) {
        return;
    }
    const int y = kRowHeight * (index - static_cast<int>(first)) + rowsTop();
    // The row under the held pointer is drawn sunk, the others raised.
    drawCaptionBox(*this, kMargin, y, textWidth, kRowHeight, choiceRowText(static_cast<std::uint32_t>(index)),
                   kPictureFrameFace, index == selected ? 1 : 0, kWhite, rowFrameStyle());
}

// Does not clamp: newFirst must be at most count - visible, or empty rows would be drawn past the
// end. The bar gets the new position before it is redrawn.
void ChoiceListWindow::scrollRowsTo(std::uint32_t newFirst) {
    first = newFirst;
    if (scrollBar != nullptr) scrollBar->setScrollPosition(first);
    drawChoiceRows();
    if (scrollBar != nullptr) scrollBar->redraw();
}

int ChoiceListWindow::onLeftButton(EventRecord& event) {
    if (dispatchLeftButton(event) == 0) {
        // A click outside closes the list at once, without waiting for the button.
        if (closeOnOutside != 0) {
            keepInputAfterModal();
            requestModalExit();
        }
        return 0;
    }
    // Rows are drawn, not child controls, so a click on one can carry the window's own id. This
    // test must stay ahead of the id test, or pressing a row would drag the window.
    if (choiceRowAt(Point{event.x, event.y}) != -1) return 1;
    if (event.code == id) {
        dragWindow();
        return 0;
    }
    return 1;
}

int ChoiceListWindow::onRightButton(EventRecord&) {
    // Without a cancel button the list cannot be dismissed this way; the Esc key follows the same
    // rule.
    if (cancelButton == nullptr) return 0;
    requestModalExit();
    return 1;
}

int ChoiceListWindow::onKey(EventRecord& event) {
    if (cancelButton == nullptr || event.code != kChoiceEscKey) return 0;
    requestModalExit();
    return 1;
}

std::uint32_t ChoiceListWindow::wheelTarget(const EventRecord& event) const {
    const unsigned lines = wheelScrollLines();
    if (lines == 0) return first;
    // The product is taken in 64 bits, so a large line setting cannot overflow it.
    std::uint64_t n = static_cast<std::uint64_t>(std::abs(static_cast<int>(event.wheelSteps)));
    // A setting of -1 scrolls by pages.
    n *= (lines == std::numeric_limits<unsigned>::max() || lines >= visible) ? visible : lines;
    // Scrolling down stops at the last full page: with 20 rows, 5 visible, first at 13 and one
    // step of 3 lines, 16 is cut to 15. Scrolling up stops at 0, tested before the unsigned
    // subtraction.
    if (event.wheelSteps < 0) return static_cast<std::uint32_t>(std::min<std::uint64_t>(first + n, count - visible));
    return n >= first ? 0u : static_cast<std::uint32_t>(first - n);
}

int ChoiceListWindow::onWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || scrollBar == nullptr) return 0;
    const std::uint32_t target = wheelTarget(event);
    // At either end the target equals first, and nothing is redrawn.
    if (target != first) scrollRowsTo(target);
    return 0;
}

// Polls the mouse until the left button is let go, moving the sunk look from row to row, and then
// offers the row as the modal result. With a cursor pointer the keyboard cursor follows too, even
// to -1 while the pointer is over no row.
void ChoiceListWindow::trackSelection(std::int32_t* cursor) {
    Screen* screen = screenOfWindow(screenWindow);
    if (screen == nullptr) return;
    MouseReading m;
    // Reads the mouse at least once, so a button already released still selects the row under the
    // pointer.
    do {
        m = screen->localMouseState();
        const std::int32_t row = choiceRowAt(m.position);
        if (row != selected) {
            const std::int32_t old = selected;
            // Set before the old row is drawn, because drawChoiceRow compares with selected and
            // would otherwise paint the old row sunk again. The cursor below follows the same
            // order.
            selected = row;
            drawChoiceRow(old);
            if (cursor != nullptr && *cursor != row) {
                const std::int32_t oldCursor = *cursor;
                *cursor = row;
                drawChoiceRow(oldCursor);
            }
            drawChoiceRow(row);
        }
    } while (m.left != 0);
    // Let go over no row: -1 leaves the loop running.
    setModalResult(selected);
}

void ChoiceListWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    if (event.code == kChoiceCancelCode) {
        requestModalExit();
    } else if (isScrollCodeOfRows(event.code)) {
        if (scrollBar != nullptr && scrollBar->scrollBarPosition() != first) {
            // The bar has already moved, so its position is taken over and only the rows are
            // drawn; scrollRowsTo would set and redraw the bar once more.
            first = scrollBar->scrollBarPosition();
            drawChoiceRows();
        }
    } else if (event.code != kScrollPressEnded && event.code != kEventHandled) {
        // A press that ended on the scroll bar (its thumb may be let go over a row) chooses
        // nothing.
        trackSelection(nullptr);
    }
}

// ---- KeyboardChoiceListWindow ----

void KeyboardChoiceListWindow::setupKeyboardChoiceList(int x, int y, std::uint32_t rowCount, const char* const* items,
                                                       const ChoiceRowText& rowTextCallback, int cancelButtonFlagArg,
                                                       plat::WindowHandle window, int minimumWidth,
                                                       std::uint32_t maximumVisible) {
    // Tested here as well as in setupChoiceList, since the cursor of an open list would otherwise
    // jump to row 0.
    if (isWindowOpen()) return;
    cursor = 0;
    // The last argument is closeOnOutside: clicks outside do not close a keyboard list.
    setupChoiceList(x, y, rowCount, items, rowTextCallback, cancelButtonFlagArg, window, minimumWidth, maximumVisible,
                    0);
}

void KeyboardChoiceListWindow::drawChoiceRow(std::int32_t index) {
    // The range test is repeated because the ring below is drawn here, not by the base method.
    if (index < 0 || static_cast<std::uint32_t>(index) < first ||
        static_cast<std::uint32_t>(index) >= first + visible) {
        return;
    }
    beginDraw(*this);
    ChoiceListWindow::drawChoiceRow(index);
    if (index == cursor) {
        const int y = kRowHeight * (index - static_cast<int>(first)) + rowsTop();
        // Two nested outlines make a ring 2 pixels thick, 4 pixels inside the row's box: x is 8 +
        // 4, the width textWidth - 8 and the height 32 - 8.
        fillRect(12, y + 4, textWidth - 8, 24, kFillOutline, kRasterCopy, kWhite);
        fillRect(13, y + 5, textWidth - 10, 22, kFillOutline, kRasterCopy, kWhite);
    }
    endDraw(*this);
}

void KeyboardChoiceListWindow::scrollWithCursor(std::uint32_t newFirst) {
    // Shifts the cursor by as much as the rows, so it keeps its place on screen: first from 3 to 6
    // takes cursor 4 to 7. This must come before scrollRowsTo changes first; the casts let the
    // difference be negative.
    cursor += static_cast<std::int32_t>(newFirst) - static_cast<std::int32_t>(first);
    scrollRowsTo(newFirst);
}

void KeyboardChoiceListWindow::moveCursorTo(std::int32_t row) {
    const std::int32_t old = cursor;
    // Changed before drawing, so that the old row is painted without its ring. No scrolling
    // happens here: the new row must already be in view.
    cursor = row;
    beginDraw(*this);
    drawChoiceRow(old);
    drawChoiceRow(cursor);
    endDraw(*this);
}

int KeyboardChoiceListWindow::onKey(EventRecord& event) {
    // An empty list has no row for the cursor, so only Esc does anything.
    if (count == 0) {
        if (event.code == kChoiceEscKey && cancelButton != nullptr) requestModalExit();
        return 0;
    }
    const std::int32_t last = static_cast<std::int32_t>(count) - 1;
    switch (event.code) {
        case kChoiceEnterKey:
            if (cursor >= 0 && cursor <= last) setModalResult(cursor);
            break;
        case kChoiceEscKey:
            if (cancelButton != nullptr) requestModalExit();
            break;
        case kPageUpKey:
            // First at 7 with 5 visible goes to 2; first at 3 goes to 0 instead of wrapping. The
            // cursor moves by the same distance.
            if (first > 0) scrollWithCursor(first > visible ? first - visible : 0);
            break;
        case kPageDownKey:
            // With 12 rows, 5 visible and first at 4, the target is min(9, 7) = 7. On the last
            // page the key does nothing, so the cursor need not reach the last row.
            if (first + visible < count) scrollWithCursor(std::min(first + visible, count - visible));
            break;
        case kEndKey:
            cursor = last;
            // Either branch redraws all shown rows, which moves the ring as well.
            if (scrollBar != nullptr) {
                scrollRowsTo(count - visible);
            } else {
                drawChoiceRows();
            }
            break;
        case kHomeKey:
            cursor = 0;
            if (scrollBar != nullptr) {
                scrollRowsTo(0);
            } else {
                drawChoiceRows();
            }
            break;
        case kChoiceUpKey:
            if (cursor > 0) {
                // On the top shown row the view follows by one, so that the cursor stays in sight;
                // elsewhere two rows are redrawn.
                if (scrollBar != nullptr && cursor == static_cast<std::int32_t>(first)) {
                    cursor -= 1;
                    scrollRowsTo(static_cast<std::uint32_t>(cursor));
                } else {
                    moveCursorTo(cursor - 1);
                }
            }
            break;
        case kDownKey:
            if (cursor < last) {
                if (scrollBar != nullptr && cursor + 1 == static_cast<std::int32_t>(first + visible)) {
                    cursor += 1;
                    // With first 4, 5 visible and the cursor on 8, the cursor becomes 9 and first
                    // 9 - 5 + 1 = 5, which leaves row 9 as the last one shown.
                    scrollRowsTo(static_cast<std::uint32_t>(cursor) - visible + 1);
                } else {
                    moveCursorTo(cursor + 1);
                }
            }
            break;
        default:
            break;
    }
    return 0;
}

int KeyboardChoiceListWindow::onWheel(EventRecord& event) {
    if (dispatchWheel(event) == 0 || scrollBar == nullptr) return 0;
    const std::uint32_t target = wheelTarget(event);
    // The cursor is carried along, unlike in the base list, which has none.
    if (target != first) scrollWithCursor(target);
    return 0;
}

void KeyboardChoiceListWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton) return;
    if (isScrollCodeOfRows(event.code)) {
        if (scrollBar != nullptr && scrollBar->scrollBarPosition() != first) {
            // Needs the old first, so it comes before the next line overwrites it.
            cursor += static_cast<std::int32_t>(scrollBar->scrollBarPosition()) - static_cast<std::int32_t>(first);
            first = scrollBar->scrollBarPosition();
            drawChoiceRows();
        }
        return;
    }
    // For these codes the base method closes the list or does nothing; none of them may start
    // tracking.
    if (event.code == kChoiceCancelCode || event.code == kScrollPressEnded || event.code == kEventHandled) {
        ChoiceListWindow::onEvent(event);
        return;
    }
    const std::int32_t before = cursor;
    trackSelection(&cursor);
    // Let go over no row, the loop goes on and tracking has left the cursor at -1. The earlier row
    // is restored and the rows are drawn again to show its ring.
    if (selected == -1) {
        cursor = before;
        drawChoiceRows();
    }
}

// ---- Run functions ----

int runChoiceListWindow(int x, int y, std::uint32_t count, const char* const* items, const ChoiceRowText& rowText,
                        int cancelButton, plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible,
                        int closeOnOutside) {
    // Returns -1 without opening a window, since the modal loop would have no way to end.
    if (cannotBeAnswered(count, maximumVisible, cancelButton, closeOnOutside)) return -1;
    ChoiceListWindow list;
    list.setupChoiceList(x, y, count, items, rowText, cancelButton, window, minimumWidth, maximumVisible,
                         closeOnOutside);
    // Blocks until a row is chosen or an exit is requested. The item strings and whatever the
    // callback uses must stay alive until the list is hidden.
    const int r = runModal(window);
    list.hide();
    return r;
}

int runChoiceListWindow15(int x, int y, std::uint32_t count, const char* const* items, const ChoiceRowText& rowText,
                          int cancelButton, plat::WindowHandle window, int minimumWidth,
                          std::uint32_t maximumVisible) {
    if (cannotBeAnswered(count, maximumVisible, cancelButton, 0)) return -1;
    // Same course as runChoiceListWindow, but with a cursor for the keys and no closing by a click
    // outside, hence the 0 in the test above.
    KeyboardChoiceListWindow list;
    list.setupKeyboardChoiceList(x, y, count, items, rowText, cancelButton, window, minimumWidth, maximumVisible);
    const int r = runModal(window);
    list.hide();
    return r;
}

int askChoiceAt(int x, int y, std::uint32_t count, const char* const* items, int cancelButton,
                plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside) {
    // With no callback, a null items array would give rows without text.
    return runChoiceListWindow(x, y, count, items, nullptr, cancelButton, window, minimumWidth, maximumVisible,
                               closeOnOutside);
}

int askChoice(std::uint32_t count, const char* const* items, int cancelButton, plat::WindowHandle window,
              int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside) {
    return askChoiceAt(-1, -1, count, items, cancelButton, window, minimumWidth, maximumVisible, closeOnOutside);
}

int runChoiceListAt(int x, int y, std::uint32_t count, const ChoiceRowText& rowText, int cancelButton,
                    plat::WindowHandle window, int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside) {
    // The null items array is what makes setup take the callback.
    return runChoiceListWindow(x, y, count, nullptr, rowText, cancelButton, window, minimumWidth, maximumVisible,
                               closeOnOutside);
}

int runChoiceList(std::uint32_t count, const ChoiceRowText& rowText, int cancelButton, plat::WindowHandle window,
                  int minimumWidth, std::uint32_t maximumVisible, int closeOnOutside) {
    return runChoiceListAt(-1, -1, count, rowText, cancelButton, window, minimumWidth, maximumVisible,
                           closeOnOutside);
}

}  // namespace qv
