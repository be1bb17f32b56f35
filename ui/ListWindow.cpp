/*
 * A popup table with a fixed first column, scrolling rows and columns, sorting and row marks; the
 * concrete list supplies headers, cell texts and sort keys. openListWindow takes fresh or saved
 * scroll and sort state, builds the parts and has layoutListWindow place them. onEvent then turns
 * presses and bar codes into scrolling, sorting, marking or a modal result, and closeListParts
 * writes the state back. Columns are addressed by their position in columnOrder, and position 0
 * never scrolls. Drawing reads topRow, firstPosition and visibleColumns, so these must be up to
 * date before a redraw.
 */
#include "ui/ListWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "engine/MergeSorter.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "ui/Button.h"
#include "ui/ButtonFace.h"
#include "ui/ChoiceList.h"
#include "ui/DrawingFunctions.h"
#include "ui/ResizeGrip.h"
#include "ui/ScrollBar.h"

namespace qv {

using namespace plat::literals;

// One array serves whichever list is open: openListWindow points marks at it, and closeListParts
// leaves it alone, so the marks can still be read afterwards. The next opening clears its first
// rowCount entries unless it keeps marks or restores a list.
std::uint16_t ListMarks[kListMaxRows] = {};

namespace {

constexpr int kRowBackgroundTheme = 1;
constexpr int kHeaderFrameStyle = 2;
constexpr int kSortBoxTheme = 3;
constexpr int kSortOrderFrameStyle = 10;
constexpr int kSortButtonFrameStyle = 3;
// Ends a column order, and is also the highest column count that layoutListWindow accepts.
constexpr int kOrderEnd = 255;
constexpr int kMarkColumn = 16;
constexpr int kSortBoxChars = 14;
constexpr int kMinimumListWidth = 270;
// In pixels; layoutListWindow stretches a bar to this length when the cell area is smaller.
constexpr int kShortestBar = 64;

constexpr PictureId kOkNormal = pic::DecideButton;
constexpr PictureId kOkPressed = pic::DecideButtonPressed;
constexpr PictureId kCancelNormal = pic::CancelButton;
constexpr PictureId kCancelPressed = pic::CancelButtonPressed;
constexpr int kPictureButtonWidth = 56;
constexpr int kButtonHeight = 24;
constexpr int kSortOrderWidth = 40;

// The check mark of a marked row: 16 x 16, one bit a pixel, left half first.
constexpr std::uint8_t kCheckMark[32] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x04, 0x00, 0x08, 0x00, 0x08, 0x08, 0x18, 0x04, 0x10,
    0x06, 0x30, 0x06, 0x60, 0x06, 0xC0, 0x07, 0xC0, 0x07, 0x80, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// Window height: the fixed parts and whole rows.
int snapToRows(int height) {
    // A height below the fixed parts is passed through. Otherwise a partial row is dropped: the
    // fixed parts plus two and a half rows become the fixed parts plus two rows.
    if (height < kListExtraHeight) return height;
    return kListExtraHeight + (height - kListExtraHeight) / kListRowHeight * kListRowHeight;
}

// Rounds down for negative values too: 13 gives 8, -5 gives -8, -8 stays -8 and -9 gives -16.
int floorToEight(int v) { return v >= 0 ? (v & ~7) : -((-v + 7) & ~7); }

// Signed bytes of two text keys, up to the first difference or the end of the left one; the
// sign of a's byte against b's.
int compareKeyBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes from 0x80 up become negative, so 0x82 (-126) sorts before 0x41 (65).
        const auto x = static_cast<std::int8_t>(a[i]);
        const auto y = static_cast<std::int8_t>(b[i]);
        if (x != y) return x < y ? -1 : 1;
        // The bytes are equal here, so both keys end together; whatever follows the zero takes no
        // part in the order.
        if (x == 0) break;
    }
    return 0;
}

// Answers 1 when a's key belongs behind b's in the wanted direction. With a = 5 and b = 3 the sign
// is 1, which gives 1 ascending and 0 descending; equal keys give 0 both ways.
int orderedByDirection(std::uint32_t ascending, int sign) {
    return (ascending != 0 && sign > 0) || (ascending == 0 && sign < 0) ? 1 : 0;
}

}  // namespace

// ---- Comparisons ----

int compareTextKeys(std::uint32_t ascending, std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t kKey = 16;
    // a and b are key numbers, not offsets. A block of 64 bytes holds keys 0 to 3, so a number of
    // 4 or more is answered with 0 before any byte is read.
    if (!PackMem.isAllocated() || std::max(a, b) >= PackMem.size() / kKey) return 0;
    return orderedByDirection(ascending, compareKeyBytes(PackMem.pointer(a * kKey), PackMem.pointer(b * kKey), kKey));
}

// Keys of 17 bytes: the 16 text bytes behind the first byte decide, and only when they tie does
// that first byte, read unsigned, put the smaller one in front for ascending order.
int compareLengthPrefixedKeys(std::uint32_t ascending, std::uint32_t a, std::uint32_t b) {
    constexpr std::uint32_t kKey = 17;
    if (!PackMem.isAllocated() || std::max(a, b) >= PackMem.size() / kKey) return 0;
    const std::uint8_t* x = PackMem.pointer(a * kKey);
    const std::uint8_t* y = PackMem.pointer(b * kKey);
    int sign = compareKeyBytes(x + 1, y + 1, kKey - 1);
    if (sign == 0 && x[0] != y[0]) sign = x[0] < y[0] ? -1 : 1;
    return orderedByDirection(ascending, sign);
}

// Turns wheel steps into a number of rows without direction; onWheel takes the direction from the
// sign of the steps. For 2 steps and a page of 10 rows, 3 lines give 6 rows, while -1 (a page a
// step) or a setting of 10 and more gives 20.
std::uint32_t wheelScrollAmount(int steps, std::int64_t lines, std::uint32_t pageRows) {
    const auto notches = static_cast<std::uint32_t>(std::abs(steps));
    if (lines == 0) return 0;
    if (lines == -1 || lines >= static_cast<std::int64_t>(pageRows)) return notches * pageRows;
    return notches * static_cast<std::uint32_t>(lines);
}

void clientRect(Rect& out, plat::WindowHandle window) {
    // Stays empty when the window has no Screen. maximumListSize then comes out as zero, and a
    // fitted layout falls back on the minimum size.
    out = Rect{};
    if (Screen* screen = screenOfWindow(window)) out = Rect{0, 0, screen->clientWidth(), screen->clientHeight()};
}

// ---- The window ----

ListWindow::ListWindow() = default;

ListWindow::~ListWindow() {
    // Comes before deleteParts so that the window is hidden while its parts still exist. Inside a
    // destructor the call cannot reach an override in a class derived from ListWindow.
    if (isWindowOpen()) hide();
    deleteParts();
}

Colour ListWindow::rowColour(int marked, int) { return marked != 0 ? kListMarkedColour : kListRowColour; }

bool ListWindow::isRowSelectable(int) { return true; }

// Turns a position in the table into the column's id. Headers and sort keys are asked for by id,
// widths and cell texts by position, so the two must not be mixed. -1 stands for a position past
// the last column.
std::int32_t ListWindow::columnIdAt(std::uint32_t pos) const {
    return columnOrder != nullptr && pos < columnCount ? columnOrder[pos] : -1;
}

// A row outside the list reads as unmarked. The redraw loops rely on this when they pass rowCount
// itself to blank the line below the last row.
int ListWindow::mark(int row) const {
    return marks != nullptr && row >= 0 && static_cast<std::uint32_t>(row) < rowCount ? marks[row] : 0;
}

void ListWindow::setMark(int row, int value) {
    if (marks != nullptr && row >= 0 && static_cast<std::uint32_t>(row) < rowCount) {
        marks[row] = static_cast<std::uint16_t>(value);
    }
}

// ---- Column arithmetic ----

std::uint32_t ListWindow::visibleColumnsFrom(std::uint32_t start) {
    // The fixed column takes its share first, then whole columns are counted. With a cell area of
    // 300, a fixed column of 100 and others of 80, start 1 sums to 180, 260 and 340, so 2 columns
    // fit.
    int sum = columnPixels(0);
    for (std::uint32_t i = start; i < columnCount; ++i) {
        sum += columnPixels(static_cast<int>(i));
        if (sum > cellArea.w) return i - start;
    }
    return start < columnCount ? columnCount - start : 0;
}

// Walks back from pos for as long as the columns before it still fit beside the fixed one. With an
// area of 300, a fixed column of 100 and others of 80, pos 5 takes in 4 and 3 and stops at 2, so
// the answer is 3. The loop ends at 1, so the fixed column is not counted twice, and a pos of 0 or
// 1 comes back unchanged.
std::uint32_t ListWindow::pageLeftStart(std::uint32_t pos) {
    int sum = columnPixels(0);
    std::uint32_t fitted = pos;
    for (std::uint32_t i = pos; i-- > 1;) {
        sum += columnPixels(static_cast<int>(i));
        if (sum > cellArea.w) break;
        fitted = i;
    }
    return fitted;
}

// The first column that was not wholly visible becomes the first one shown, held back to the last
// page start.
std::uint32_t ListWindow::pageRightStart(std::uint32_t pos) {
    return std::min(pos + visibleColumnsFrom(pos), lastPageStart());
}

// The left edge of a position in the horizontal bar's unit of 8 pixels, fixed column included.
// With a fixed column of 96 and others of 80, position 3 gives (96 + 80 + 80) / 8 = 32.
std::uint32_t ListWindow::columnOffsetChars(std::uint32_t pos) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < pos && i < columnCount; ++i) sum += static_cast<std::uint32_t>(columnPixels(static_cast<int>(i)));
    return sum / 8;
}

// The way back from a bar offset to a position. With columns of 96, 80 and 80, offset 32 is 256
// pixels, passes the edges 96 and 176 and stops at 256, position 3. An offset between two edges
// goes on to the next column, so 23 (184 pixels) gives 3 as well.
std::uint32_t ListWindow::columnAtOffset(std::uint32_t offset) {
    std::int64_t edge = columnPixels(0);
    std::uint32_t i = 1;
    for (; i < columnCount; ++i) {
        if (static_cast<std::int64_t>(offset) * 8 <= edge + 1) break;
        edge += columnPixels(static_cast<int>(i));
    }
    return std::min(i, lastPageStart());
}

// Looks in the strip one row high just above the cells. After the fixed column the search goes on
// at firstPosition, as the columns in between are scrolled out: with a fixed width of 96 and
// firstPosition 3, a point 100 pixels in lies on position 3. Right of the last column the answer
// is -1.
int ListWindow::headerColumnAt(Point p) {
    const Rect header{cellArea.x, cellArea.y - kListRowHeight, cellArea.w, kListRowHeight};
    if (!isPointStrictlyInRect(p, header)) return -1;
    int d = p.x - cellArea.x;
    if (d < columnPixels(0)) return 0;
    d -= columnPixels(0);
    for (std::uint32_t i = firstPosition; i < columnCount; ++i) {
        const int w = columnPixels(static_cast<int>(i));
        if (d < w) return static_cast<int>(i);
        d -= w;
    }
    return -1;
}

// Only real rows count: in a list of 5 rows with room for 10, a point on the eighth line gives -1.
// With topRow 20, the third line is row 22.
int ListWindow::rowAt(Point p) {
    if (!isPointStrictlyInRect(p, cellArea)) return -1;
    const auto offset = static_cast<std::uint32_t>((p.y - cellArea.y) / kListRowHeight);
    const std::uint32_t shown = rowCount > topRow ? std::min(visibleRows, rowCount - topRow) : 0;
    if (offset >= shown) return -1;
    return static_cast<int>(offset + topRow);
}

// For pos equal to columnCount this is the right edge of the last column, which is where
// drawListCell starts the filler.
int ListWindow::cellLeft(int pos) {
    if (pos <= 0) return cellArea.x;
    int x = cellArea.x + columnPixels(0);
    for (int i = static_cast<int>(firstPosition); i < pos && static_cast<std::uint32_t>(i) < columnCount; ++i) {
        x += columnPixels(i);
    }
    return x;
}

// ---- Sizes and layout ----

Point ListWindow::minimumListSize() {
    // Room for the fixed column beside the widest other one, so that each column can be brought
    // wholly into view, but no less than the buttons need. The height holds a single row.
    int widest = 0;
    for (std::uint32_t i = 1; i < columnCount; ++i) widest = std::max(widest, columnPixels(static_cast<int>(i)));
    const int controls = kPictureButtonWidth + 72 + kSortOrderWidth;
    const int w = std::max(columnPixels(0) + widest, controls) + kListExtraWidth;
    return Point{std::max(w, kMinimumListWidth), kListRowHeight + kListExtraHeight};
}

Point ListWindow::fullListSize() {
    int sum = 0;
    for (std::uint32_t i = 0; i < columnCount; ++i) sum += columnPixels(static_cast<int>(i));
    const int controls = kPictureButtonWidth + 72 + kSortOrderWidth;
    const auto rows = static_cast<std::int64_t>(rowCount) * kListRowHeight;
    // The row height is multiplied in 64 bits and capped before it is narrowed to int.
    return Point{std::max(sum, controls) + kListExtraWidth,
                 static_cast<int>(std::min<std::int64_t>(rows, 1 << 20)) + kListExtraHeight};
}

// The full size limited to the client area, with the height cut to whole rows again.
Point ListWindow::maximumListSize() {
    Point size = fullListSize();
    Rect client;
    clientRect(client, screenWindow);
    size.x = std::min(size.x, client.w);
    size.y = snapToRows(std::min(size.y, client.h));
    return size;
}

void ListWindow::layoutListWindow(Rect& out, const Rect& rect, int fit) {
    // The count has to come first, because the size limits, the visible columns and the bar ranges
    // below all run over columnCount.
    columnCount = 0;
    while (columnOrder != nullptr && columnCount < kOrderEnd && columnOrder[columnCount] != kOrderEnd) ++columnCount;
    const Point minimum = minimumListSize();
    const Point maximum = maximumListSize();
    if (grip) {
        grip->minimumSize = minimum;
        grip->maximumSize = maximum;
    }

    Rect r = rect;
    // With fit the wanted size is limited by the maximum first and the minimum second, so the
    // minimum wins in a client area too small for it. Without fit the rectangle is taken as it is,
    // as when the sort order changes or the grip is let go.
    if (fit != 0) {
        Point size = (listFlags & kListMaximised) != 0 ? maximum
                                                       : Point{std::min(rect.w, maximum.x), std::min(rect.h, maximum.y)};
        size.x = std::max(size.x, minimum.x);
        size.y = snapToRows(std::max(size.y, minimum.y));
        Point at{rect.x, rect.y};
        // 0xFFFF in both x and y is no place but a request to centre on the window's present
        // rectangle.
        if (rect.x == 0xFFFF && rect.y == 0xFFFF) {
            // Keeps the current centre.
            at = Point{position.x + area.w / 2 - size.x / 2, position.y + area.h / 2 - size.y / 2};
        }
        Rect client;
        clientRect(client, screenWindow);
        // Rounded after the limit and downwards, so the right edge stays inside: a client width of
        // 640 and a list of 300 allow 340, which becomes 336. A list wider than the client area
        // gets a negative x.
        at.x = floorToEight(std::min(at.x, client.w - size.x));
        at.y = std::min(at.y, client.h - size.y);
        r = Rect{at.x, at.y, size.x, size.y};
    }
    // The flag follows the size reached and not the way it was reached, so a list dragged to its
    // full size counts as maximised too.
    if (r.w == maximum.x && r.h == maximum.y) {
        listFlags = static_cast<std::uint16_t>(listFlags | kListMaximised);
    } else {
        listFlags = static_cast<std::uint16_t>(listFlags & ~kListMaximised);
    }

    cellArea = Rect{kListCellX, kListCellY, r.w - kListExtraWidth, r.h - kListExtraHeight};
    visibleRows = cellArea.h > 0 ? static_cast<std::uint32_t>(cellArea.h / kListRowHeight) : 0;
    // Keeps the last page full: with 100 rows and 10 visible, a topRow of 95 becomes 90.
    topRow = rowCount > visibleRows ? std::min(topRow, rowCount - visibleRows) : 0;

    if (verticalBar) {
        Rect bar{cellArea.x + cellArea.w, cellArea.y, kScrollBarBreadth, cellArea.h};
        // Grows upwards so that the lower end stays put: a height of 40 moves y up by 24.
        if (bar.h < kShortestBar) {
            bar.y -= kShortestBar - bar.h;
            bar.h = kShortestBar;
        }
        // The bar is there only when some rows do not fit; onWheel also looks at its visibility
        // before scrolling.
        verticalBar->setControlVisible(visibleRows < rowCount ? 1 : 0);
        verticalBar->placeScrollBar(bar);
        verticalBar->setScrollMinimum(0);
        verticalBar->setScrollMaximum(rowCount);
        verticalBar->setScrollPage(visibleRows);
        verticalBar->setScrollPosition(topRow);
        verticalBar->useStandardArrowImages();
    }

    const std::uint32_t last = lastPageStart();
    // Position 0 is the fixed column, so the lower bound of 1 is applied last and holds whatever
    // lastPageStart answers.
    firstPosition = std::max<std::uint32_t>(1, std::min(firstPosition, last));
    visibleColumns = visibleColumnsFrom(firstPosition);
    if (horizontalBar) {
        const int fixed = columnPixels(0);
        Rect bar{cellArea.x + fixed, cellArea.y + cellArea.h, cellArea.w - fixed, kScrollBarBreadth};
        // Grows to the left, keeping the right end in place.
        if (bar.w < kShortestBar) {
            bar.x -= kShortestBar - bar.w;
            bar.w = kShortestBar;
        }
        horizontalBar->setControlVisible(last > 1 ? 1 : 0);
        horizontalBar->placeScrollBar(bar);
        // The range starts at column 1, since the fixed column takes no part in scrolling.
        // Minimum, maximum, page and position must all be in units of 8 pixels.
        horizontalBar->setScrollMinimum(columnOffsetChars(1));
        horizontalBar->setScrollMaximum(columnOffsetChars(columnCount));
        horizontalBar->setScrollPage(static_cast<std::uint32_t>(bar.w / 8));
        horizontalBar->setScrollPosition(columnOffsetChars(firstPosition));
        horizontalBar->useStandardArrowImages();
    }

    const bool ascending = (listFlags & kListAscending) != 0;
    if (ascendingButton) {
        ascendingButton->setPressed(ascending ? 1 : 0);
        ascendingButton->area.x = 24;
        ascendingButton->area.y = 8;
    }
    if (descendingButton) {
        descendingButton->setPressed(ascending ? 0 : 1);
        descendingButton->area.x = 24;
        descendingButton->area.y = 32;
    }
    const int right = cellArea.x + cellArea.w;
    if (sortButton) {
        // Leaves 120 pixels to its right: a gap of 4 and the 116-pixel box in which drawSortBox
        // shows the sort column.
        sortButton->area.x = right - sortButton->area.w - 120;
        sortButton->area.y = 32;
    }
    // Placed from the right edge inwards. A hidden button takes no room, so OK moves to the edge
    // when there is no cancel button; visibility must therefore be settled before the layout.
    int edge = right;
    if (cancelButton && cancelButton->isControlVisible()) {
        edge -= cancelButton->area.w;
        cancelButton->area.x = edge;
        cancelButton->area.y = 8;
    }
    if (okButton && okButton->isControlVisible()) {
        edge -= okButton->area.w;
        okButton->area.x = edge;
        okButton->area.y = 8;
    }
    // The cells begin one pixel left of the cell area (drawListCell): one more pixel wide.
    cellArea.w += 1;
    // cellArea is rebuilt from the rectangle on each layout, so the extra pixel does not add up
    // over repeated calls.
    out = r;
}

// ---- Drawing ----

void ListWindow::paint() {
    // Lays the panel only; header, sort box and cells follow when onEvent gets the redrawn event.
    beginDraw(*this);
    drawPanelRect(*this, Rect{0, 0, area.w, area.h}, kStandardPanelTheme);
    endDraw(*this);
}

// Draws a single cell: row -1 is the header, and a pos outside the columns is the filler behind
// the last one. Rows and positions beyond the list are allowed and come out as plain background,
// which is how callers wipe what stood there before.
void ListWindow::drawListCell(int row, int pos, int marked) {
    const bool header = row < 0;
    int y = cellArea.y - kListRowHeight;
    if (!header) {
        // Signed and wide, so a row above topRow gives a negative offset, lands above the cells
        // and is clipped away. An offset equal to visibleRows passes, since part of that row can
        // show when the height is not a whole number of rows.
        const std::int64_t offset = static_cast<std::int64_t>(row) - topRow;
        if (offset > static_cast<std::int64_t>(visibleRows)) return;
        y = cellArea.y + static_cast<int>(offset) * kListRowHeight;
    }
    const int x = cellLeft(pos);
    const bool filler = pos < 0 || static_cast<std::uint32_t>(pos) >= columnCount;
    const int n = filler ? 0 : columnWidth(pos) + 1;
    // The filler reaches to the end of the row.
    const int width = filler ? cellArea.x + cellArea.w - (x - 1) : n * 8;
    if (width <= 0) return;

    // One short-lived canvas over the cell, clipped to the row and, for rows, to the cells.
    const Rect cell{x - 1, y, width, kListRowHeight};
    Rect clip = intersectionOfRects(cell, Rect{cellArea.x - 1, y, cellArea.w, kListRowHeight});
    // Keeps partly visible rows from running over the header or below the cells; the header itself
    // lies outside cellArea and skips this.
    if (!header) clip = intersectionOfRects(clip, Rect{cellArea.x - 1, cellArea.y, cellArea.w, cellArea.h});
    if (clip.w <= 0 || clip.h <= 0) return;
    TextCanvas canvas;
    canvas.attachCanvas(screenWindow, this);
    canvas.setCanvasArea(cell);
    // The clip counts from the cell's own corner, because the canvas area was just set to the
    // cell.
    canvas.setCanvasClip(Rect{clip.x - cell.x, clip.y - cell.y, clip.w, clip.h});

    beginDraw(canvas);
    if (filler || (!header && static_cast<std::uint32_t>(row) >= rowCount)) {
        fillBackground(canvas, 0, 0, width, kListRowHeight, kRowBackgroundTheme);
        endDraw(canvas);
        return;
    }
    char text[512];
    if (header) {
        // marked is the pressed look for the header row.
        const int pressed = marked != 0 ? 1 : 0;
        formatString(text, "%=*s", n, columnHeader(columnIdAt(static_cast<std::uint32_t>(pos))));
        // The centring's trailing spaces draw nothing on the transparent text (a double-byte
        // character never ends in a space byte).
        for (std::size_t end = std::strlen(text); end > 0 && text[end - 1] == ' '; --end) text[end - 1] = '\0';
        drawFramedBox(canvas, 0, 0, n * 8, kListRowHeight, kHeaderFrameStyle, pressed == 0 ? 1 : 0);
        canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
        // An odd number of character cells shifts the caption by half a cell, 4 pixels. In the
        // pressed look it moves one pixel right and down with the sunk face.
        canvas.printText((n % 2 == 0 ? 0 : 4) + pressed, 2 + pressed, text, kNoTextLimit);
    } else {
        fillBackground(canvas, 0, 0, width, kListRowHeight, kRowBackgroundTheme);
        canvas.setTextColour(kRasterTransparent, rowColour(marked, row), 1);
        // The text starts with a space of 8 pixels, so its first letter stands at 4. In the fixed
        // column 16 more pixels are added, which puts it at 20, clear of the check mark that ends
        // at 12.
        int tx = -4;
        if (pos == 0) {
            if (marked != 0) canvas.drawMonoBitmap(-3, 2, 16, 16, kRasterTransparent, kCheckMark);
            tx += kMarkColumn;
        }
        // An escape sequence switches the shaded style on for rows that cannot be chosen; the one
        // at the end of the text switches it off again in either case.
        const char* shade = isRowSelectable(row) != 0 ? "" : "\x1b" "N1";
        // Unpadded: a space in transparent text leaves the background it lies on as it is.
        formatString(text, " %s%s\x1bN0", shade, cellText(row, pos));
        canvas.printText(tx, 2, text, kNoTextLimit);
    }
    endDraw(canvas);
}

void ListWindow::redrawListRow(int row) {
    beginDraw(*this);
    const int marked = row >= 0 ? mark(row) : 0;
    drawListCell(row, 0, marked);
    const std::uint32_t end = std::min(firstPosition + visibleColumns, columnCount);
    // Runs one position past the whole columns on purpose: that is either the partly visible
    // column or, at columnCount, the filler.
    for (std::uint32_t p = firstPosition; p <= end; ++p) drawListCell(row, static_cast<int>(p), marked);
    endDraw(*this);
}

void ListWindow::redrawListColumn(int pos) {
    beginDraw(*this);
    drawListCell(-1, pos, 0);
    const std::uint32_t end = std::min(topRow + visibleRows, rowCount);
    // As with the columns, one extra row is drawn: the partly visible one or, at rowCount, a blank
    // line.
    for (std::uint32_t r = topRow; r <= end; ++r) drawListCell(static_cast<int>(r), pos, mark(static_cast<int>(r)));
    endDraw(*this);
}

void ListWindow::redrawVisibleRows() {
    beginDraw(*this);
    const std::uint32_t end = std::min(topRow + visibleRows, rowCount);
    for (std::uint32_t r = topRow; r <= end; ++r) redrawListRow(static_cast<int>(r));
    endDraw(*this);
}

void ListWindow::redrawHeaderAndRows() {
    beginDraw(*this);
    redrawHeaderRow();
    redrawVisibleRows();
    endDraw(*this);
}

void ListWindow::drawSortBox() {
    if (!isWindowOpen() || !sortButton) return;
    const int right = cellArea.x + cellArea.w - sortButton->area.w;
    beginDraw(*this);
    // The box is 116 pixels wide: 14 characters of 8 pixels and a margin of 2 on each side.
    fillBackground(*this, right - 61, 36, 116, kListRowHeight, kSortBoxTheme);
    setTextColour(kRasterTransparent, 0, 0);
    // A sortColumn of -1 means that no column has been chosen for sorting, and dashes stand in for
    // its name.
    const char* name = sortColumn != -1 ? columnHeader(sortColumn) : "－－－－"_sj;
    char text[64];
    formatString(text, "%=*s", kSortBoxChars, name);
    printText(right - 59, 38, text, kNoTextLimit);
    sortButton->paint(0);
    endDraw(*this);
}

// ---- Scrolling ----

void ListWindow::syncVerticalBar() {
    if (!verticalBar) return;
    verticalBar->setScrollPosition(topRow);
    verticalBar->redraw();
}

void ListWindow::syncHorizontalBar() {
    // Has to be counted again even without a bar, since redrawListRow and scrollColumnRight take
    // the end of the visible columns from it.
    visibleColumns = visibleColumnsFrom(firstPosition);
    if (!horizontalBar) return;
    horizontalBar->setScrollPosition(columnOffsetChars(firstPosition));
    horizontalBar->redraw();
}

void ListWindow::scrollListTo(int row) {
    // A negative row is taken as 0, and topRow is held back so that the last page stays full.
    const std::uint32_t wanted = row > 0 ? static_cast<std::uint32_t>(row) : 0;
    topRow = rowCount > visibleRows ? std::min(wanted, rowCount - visibleRows) : 0;
    beginDraw(*this);
    syncVerticalBar();
    redrawVisibleRows();
    endDraw(*this);
}

void ListWindow::scrollRowsDown(std::uint32_t n) {
    // Also protects the subtraction below, which is unsigned and would wrap if all rows were
    // already in view.
    if (topRow + visibleRows >= rowCount) return;
    // With 100 rows, 10 visible and topRow 88, a wish for 5 rows is cut to 2 and topRow becomes
    // 90.
    n = std::min(n, rowCount - topRow - visibleRows);
    topRow += n;
    beginDraw(*this);
    syncVerticalBar();
    // What stays in view moves up; only the uncovered rows are drawn.
    const int moved = static_cast<int>(n) * kListRowHeight;
    if (cellArea.h > moved) {
        copyCanvasArea(cellArea.x, cellArea.y + moved, cellArea.w - 1, cellArea.h - moved, cellArea.x, cellArea.y);
    }
    const std::uint32_t end = topRow + visibleRows;
    // Starts at the first row uncovered at the bottom: rows 98 and 99 in a list of 100 after a
    // step of 2, then the line below them, which comes out blank.
    for (std::uint32_t r = end - n; r <= end; ++r) redrawListRow(static_cast<int>(r));
    endDraw(*this);
}

void ListWindow::scrollRowsUp(std::uint32_t n) {
    if (topRow == 0) return;
    // topRow is unsigned, so n may not exceed it.
    n = std::min(n, topRow);
    topRow -= n;
    beginDraw(*this);
    syncVerticalBar();
    const int moved = static_cast<int>(n) * kListRowHeight;
    // When the step is as high as the cell area or higher, nothing stays in view and there is
    // nothing to copy.
    if (cellArea.h > moved) {
        copyCanvasArea(cellArea.x, cellArea.y, cellArea.w - 1, cellArea.h - moved, cellArea.x, cellArea.y + moved);
    }
    for (std::uint32_t r = topRow; r < topRow + n; ++r) redrawListRow(static_cast<int>(r));
    endDraw(*this);
}

void ListWindow::scrollColumnLeft() {
    if (firstPosition <= 1) return;
    --firstPosition;
    beginDraw(*this);
    syncHorizontalBar();
    // The scrolled columns with their header move right by the column that comes in.
    const int fixed = columnPixels(0);
    // firstPosition is already lowered here, so this is the width of the column that comes in.
    const int shift = columnPixels(static_cast<int>(firstPosition));
    const int w = cellArea.w - fixed - shift;
    if (w > 0) {
        copyCanvasArea(cellArea.x + fixed - 1, cellArea.y - kListRowHeight, w, cellArea.h + kListRowHeight,
                       cellArea.x + fixed - 1 + shift, cellArea.y - kListRowHeight);
    }
    // Whatever stood at the right moved along with the copy, so this column is the only one to
    // draw.
    redrawListColumn(static_cast<int>(firstPosition));
    endDraw(*this);
}

void ListWindow::scrollColumnRight() {
    if (firstPosition >= lastPageStart()) return;
    // Must be taken before firstPosition and visibleColumns change: it is the first position that
    // was not wholly shown and so cannot simply be copied.
    const std::uint32_t oldEnd = std::min(firstPosition + visibleColumns, columnCount);
    ++firstPosition;
    beginDraw(*this);
    syncHorizontalBar();
    const int fixed = columnPixels(0);
    // The width of the column that leaves, now one position before firstPosition.
    const int shift = columnPixels(static_cast<int>(firstPosition - 1));
    const int w = cellArea.w - fixed - shift;
    if (w > 0) {
        copyCanvasArea(cellArea.x + fixed - 1 + shift, cellArea.y - kListRowHeight, w, cellArea.h + kListRowHeight,
                       cellArea.x + fixed - 1, cellArea.y - kListRowHeight);
    }
    const std::uint32_t end = std::min(firstPosition + visibleColumns, columnCount);
    // With firstPosition 1 and 2 whole columns, oldEnd is 3; if 2 columns fit after the step as
    // well, end is 4 and positions 3 and 4 are drawn.
    for (std::uint32_t p = oldEnd; p <= end; ++p) redrawListColumn(static_cast<int>(p));
    endDraw(*this);
}

// ---- Sorting ----

int ListWindow::sortRowsByKey(std::int32_t columnId, std::uint16_t* ids) {
    // Each row needs a 4-byte key in SortMem; when they do not fit, 0 is answered and the order is
    // left alone.
    if (!SortMem.isAllocated() || rowCount > SortMem.size() / 4 || rowCount > kListMaxRows) return 0;
    auto* keys = reinterpret_cast<std::uint32_t*>(SortMem.pointer(0));
    // All keys are fetched before the sort starts, because sortKey goes by row number and the rows
    // are about to move.
    for (std::uint32_t r = 0; r < rowCount; ++r) keys[r] = sortKey(static_cast<int>(r), columnId);
    const std::uint32_t ascending = (listFlags & kListAscending) != 0 ? 1u : 0u;
    // ids and marks are handed over with the keys, so that a mark stays with its record and not
    // with its line.
    return mergeSortK32P16P16(ascending, rowCount, &compareUnsigned, keys, ids, marks);
}

void ListWindow::chooseSortColumn(std::int32_t columnId) {
    sortColumn = columnId;
    drawSortBox();
    // A sort that answers 0 leaves the cells on the screen as they are.
    if (sortRows(columnId) != 0) redrawVisibleRows();
}

void ListWindow::pressHeader(int pos) {
    drawListCell(-1, pos, 1);
    // Sorting happens at the press, not at the release; the loop below only keeps the pressed
    // look.
    chooseSortColumn(columnIdAt(static_cast<std::uint32_t>(pos)));
    // Pressed while the button is held over the same header cell.
    if (Screen* screen = screenOfWindow(screenWindow)) {
        for (;;) {
            const MouseReading m = screen->localMouseState();
            if (m.left == 0 || headerColumnAt(m.position) != pos) break;
            // Looked up again for each round, because reading the mouse pumps messages and the
            // Screen may be gone.
            screen = screenOfWindow(screenWindow);
            if (screen == nullptr) break;
        }
    }
    drawListCell(-1, pos, 0);
}

void ListWindow::askSortColumn() {
    if (!sortButton) return;
    // The concrete list's texts live only until its next call: keep copies.
    std::vector<std::string> headers;
    headers.reserve(columnCount);
    for (std::uint32_t p = 0; p < columnCount; ++p) headers.emplace_back(columnHeader(columnIdAt(p)));
    // Only pointers into headers are collected, and the choice list copies just the pointers, so
    // headers has to live and stay unchanged until askChoiceAt returns.
    std::vector<const char*> texts;
    for (const std::string& h : headers) texts.push_back(h.c_str());
    // Opens just below the sort button, in screen coordinates, moved 4 pixels left and up.
    const int x = position.x + sortButton->area.x - 4;
    const int y = position.y + sortButton->area.y - 4 + sortButton->area.h;
    const int chosen = askChoiceAt(x, y, static_cast<std::uint32_t>(texts.size()), texts.data(), 1, screenWindow, 0, 10, 0);
    // The answer is a position in the column order and is turned into an id before sorting; -1
    // changes nothing.
    if (chosen >= 0 && static_cast<std::uint32_t>(chosen) < columnCount) {
        chooseSortColumn(columnIdAt(static_cast<std::uint32_t>(chosen)));
    }
}

void ListWindow::setSortOrder(bool ascending) {
    // Pressing the order that already applies does nothing. Otherwise the flag and the two buttons
    // change, while the rows keep their places; sortRowsByKey reads the flag at the next sort.
    if (((listFlags & kListAscending) != 0) == ascending) return;
    listFlags = static_cast<std::uint16_t>(ascending ? (listFlags | kListAscending) : (listFlags & ~kListAscending));
    Rect out;
    // Laid out at the present size only to bring the pressed states of the two order buttons into
    // line with the flag.
    layoutListWindow(out, Rect{position.x, position.y, area.w, area.h}, 0);
    beginDraw(*this);
    if (ascendingButton) ascendingButton->redraw();
    if (descendingButton) descendingButton->redraw();
    endDraw(*this);
}

// ---- Marking ----

void ListWindow::markRows() {
    Screen* screen = screenOfWindow(screenWindow);
    int previous = -1;
    int chosen = -1;
    const bool eachRowPassed = (listFlags & kListDragMarks) != 0;
    // The press is the first step, also when its button was let go before this first look.
    for (bool first = true; screen != nullptr; first = false) {
        const MouseReading m = screen->localMouseState();
        if (m.left == 0 && !first) break;
        int cur = rowAt(m.position);
        // A row that cannot be chosen is treated like empty ground.
        if (cur >= 0 && isRowSelectable(cur) == 0) cur = -1;
        // Acts only when the pointer reaches another row, so resting on one row does not switch
        // its mark back and forth.
        if (cur != previous) {
            if (!eachRowPassed && previous >= 0) {
                // Only the row under the pointer at release keeps its change.
                if (mark(previous) != 0) {
                    setMark(previous, 0);
                    if (markCount > 0) --markCount;
                    redrawListRow(previous);
                } else if (markCount + 1 < selectionLimit) {
                    setMark(previous, 1);
                    ++markCount;
                    redrawListRow(previous);
                }
            }
            previous = cur;
            if (cur >= 0) {
                if (mark(cur) != 0) {
                    setMark(cur, 0);
                    if (markCount > 0) --markCount;
                    chosen = -1;
                    redrawListRow(cur);
                } else if (markCount < selectionLimit) {
                    setMark(cur, 1);
                    ++markCount;
                    chosen = cur;
                    redrawListRow(cur);
                }
            } else {
                chosen = -1;
            }
        }
        screen = screenOfWindow(screenWindow);  // the pump inside may close it
        if (m.left == 0) break;
    }
    // A single pick ends the list at once. The count goes back to 0, but the mark stays in marks
    // and tells which row was picked.
    if (selectionLimit == 1 && markCount == 1 && (listFlags & kListSingleChoice) != 0) {
        markCount = 0;
        setModalResult(kListResultSingle);
    }
    // Here the result itself carries the row, as an offset from the base: row 7 gives the base
    // plus 7. The row must still be marked, so a press that takes a mark away gives no such
    // result.
    if ((listFlags & kListChooseOnPress) != 0 && chosen >= 0 && mark(chosen) != 0) {
        setModalResult(kListResultRowBase + chosen);
    }
}

void ListWindow::recountListMarks() {
    markCount = 0;
    const bool single = selectionLimit == 1 && (listFlags & kListSingleChoice) != 0;
    for (std::uint32_t r = 0; r < rowCount && marks != nullptr; ++r) {
        // Marks beyond the limit are cleared from the top down: with a limit of 2 and marks on
        // rows 1, 4 and 9, row 9 loses its mark. A single-choice list starts with none.
        if (single || markCount >= selectionLimit) {
            marks[r] = 0;
        } else if (marks[r] != 0) {
            ++markCount;
        }
    }
}

// ---- Events ----

void ListWindow::gripReleased() {
    if (!grip) return;
    // Cleared first so that the layout decides afresh: it sets the flag again only if the new size
    // is the full one.
    listFlags = static_cast<std::uint16_t>(listFlags & ~kListMaximised);
    Rect out;
    layoutListWindow(out, Rect{position.x, position.y, grip->requestedSize.x, grip->requestedSize.y}, 0);
    // Gives the grip the size the layout settled on, so that its next drag starts from there.
    grip->requestedSize = Point{out.w, out.h};
    if (out.w != area.w || out.h != area.h) resizeSavedPopup(out);
}

void ListWindow::onEvent(EventRecord& event) {
    if (event.type == kEventRedrawn) {
        lockScreen(screenWindow);
        redrawHeaderRow();
        drawSortBox();
        redrawVisibleRows();
        unlockScreen(screenWindow);
        return;
    }
    if (event.type != kEventLeftButton) return;
    const auto code = static_cast<std::uint16_t>(event.code);
    if (isWindowId(code)) {
        const Point p{event.x, event.y};
        // The header is tried before the rows; only a press on neither of them, and on this window
        // itself, drags the window.
        const int header = headerColumnAt(p);
        if (header >= 0) {
            pressHeader(header);
        } else if (rowAt(p) >= 0) {
            if ((listFlags & kListNoMarking) == 0) markRows();
        } else if (code == id) {
            dragWindow();
        }
        return;
    }
    switch (code) {
        case kListOkId:
            // A list that may not be cancelled gives no result while nothing is marked. Otherwise
            // OK answers the number of marks, which can be 0, or one fixed value when the flag
            // asks for it.
            if ((listFlags & kListNoCancel) != 0 && markCount == 0) {
                resetModalState();
            } else {
                setModalResult((listFlags & kListOkMinusTwo) != 0 ? kListResultOkMinusTwo : static_cast<int>(markCount));
            }
            break;
        case kListCancelId:
            if ((listFlags & kListNoCancel) == 0) requestModalExit();
            break;
        case kResizeGripId: gripReleased(); break;
        case kListAscendingId: setSortOrder(true); break;
        case kListDescendingId: setSortOrder(false); break;
        case kListSortButtonId: askSortColumn(); break;
        case kScrollLineUp:
        case kScrollLineDown: {
            // One row a step for the first four steps of a held arrow, two for the next four, ...
            const std::uint32_t n = (verticalBar ? verticalBar->scrollRepeatCount() : 0u) / 4u + 1u;
            if (code == kScrollLineUp) {
                scrollRowsUp(n);
            } else {
                scrollRowsDown(n);
            }
            event.code = kEventHandled;
            break;
        }
        case kScrollColumnLeft:
            scrollColumnLeft();
            event.code = kEventHandled;
            break;
        case kScrollColumnRight:
            scrollColumnRight();
            event.code = kEventHandled;
            break;
        case kScrollThumbVertical:
            // The bar has already moved its thumb, so its position is only taken over, and an
            // unchanged one saves the redraw.
            if (verticalBar && verticalBar->scrollBarPosition() != topRow) {
                topRow = verticalBar->scrollBarPosition();
                redrawHeaderAndRows();
            }
            break;
        case kScrollPageUp:
        case kScrollPageDown:
            // Both ends are limits: with 100 rows and 10 visible, a page up from 7 goes to 0 and a
            // page down from 85 goes to 90.
            if (code == kScrollPageUp) {
                topRow = topRow > visibleRows ? topRow - visibleRows : 0;
            } else if (rowCount > visibleRows) {
                topRow = std::min(topRow + visibleRows, rowCount - visibleRows);
            }
            if (verticalBar) verticalBar->setScrollPosition(topRow);
            redrawHeaderAndRows();
            break;
        case kScrollThumbHorizontal:
        case kScrollPageLeft:
        case kScrollPageRight: {
            std::uint32_t first = firstPosition;
            if (code == kScrollThumbHorizontal) {
                // The thumb moves in steps of 8 pixels and the columns in whole widths, so several
                // thumb places lead to the same column and need no redraw.
                first = columnAtOffset(horizontalBar ? horizontalBar->scrollBarPosition() : 0);
                if (first == firstPosition) break;
            } else if (code == kScrollPageLeft) {
                first = pageLeftStart(firstPosition);
            } else {
                first = pageRightStart(firstPosition);
            }
            firstPosition = std::max<std::uint32_t>(first, 1);
            // Puts the thumb on the exact edge of the column, which may differ from where it was
            // dropped.
            if (horizontalBar) horizontalBar->setScrollPosition(columnOffsetChars(firstPosition));
            // Must come before the redraw, which takes the last column to draw from this count.
            visibleColumns = visibleColumnsFrom(firstPosition);
            redrawHeaderAndRows();
            break;
        }
        default: break;
    }
}

int ListWindow::onLeftButton(EventRecord& event) {
    const int taken = dispatchLeftButton(event);
    // No part of the list took the press. It closes the list only if cancelling is allowed and
    // outside presses are set to cancel, and then counts as taken.
    if (taken == 0 && (listFlags & kListNoCancel) == 0 && (listFlags & kListCancelOutside) != 0) {
        keepInputAfterModal();
        requestModalExit();
        return 1;
    }
    return taken;
}

int ListWindow::onRightButton(EventRecord& event) {
    // A right press cancels wherever it falls, unless the list forbids it, and is still passed on.
    if ((listFlags & kListNoCancel) == 0) requestModalExit();
    return dispatchRightButton(event);
}

int ListWindow::onWheel(EventRecord& event) {
    // With all rows in view the bar is hidden and the wheel has nothing to scroll.
    if (!verticalBar || !verticalBar->isControlVisible()) return 0;
    if (!isPointInRect(Point{event.x, event.y}, windowScreenRect())) return 0;
    const unsigned lines = wheelScrollLines();
    // The system's page setting arrives as all bits set.
    const std::int64_t signedLines = lines == 0xFFFFFFFFu ? -1 : static_cast<std::int64_t>(lines);
    const std::uint32_t amount = wheelScrollAmount(event.wheelSteps, signedLines, visibleRows);
    if (amount == 0) return 0;
    const std::uint32_t before = topRow;
    if (event.wheelSteps < 0) {
        // Towards the player: down the list.
        const std::uint32_t last = rowCount > visibleRows ? rowCount - visibleRows : 0;
        // Added in 64 bits so that a large step cannot wrap round before it is limited to the last
        // page.
        topRow = static_cast<std::uint32_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(topRow) + amount, last));
    } else {
        topRow = topRow > amount ? topRow - amount : 0;
    }
    if (topRow != before) {
        beginDraw(*this);
        syncVerticalBar();
        redrawVisibleRows();
        endDraw(*this);
    }
    return 0;
}

bool ListWindow::cannotEnd() {
    // Either way out is enough: the list can be cancelled, or there is a mark for OK to answer
    // with.
    if ((listFlags & kListNoCancel) == 0 || markCount != 0) return false;
    if (rowCount == 0 || selectionLimit == 0 || (listFlags & kListNoMarking) != 0) return true;
    // One row that can be chosen is enough for the player to finish; if there is none, the list
    // cannot end by itself.
    for (std::uint32_t r = 0; r < rowCount; ++r) {
        if (isRowSelectable(static_cast<int>(r)) != 0) return false;
    }
    return true;
}

void ListWindow::onTick(EventRecord&) {
    // A list that cannot be cancelled and has no row the player could mark would wait for
    // ever: it ends at once with the none result. Only while it is the top window, so that a
    // box shown over a list kept open is left alone.
    if ((Window::flags & kWindowActive) != 0 && cannotEnd()) requestModalExit();
}

// ---- Opening and closing ----

void ListWindow::addParts() {
    // The places given here are provisional, since layoutListWindow moves the parts; their sizes
    // and ids stay.
    okButton = std::make_unique<PushButton>(kListOkId, 0, 8, kPictureButtonWidth, kButtonHeight, kOkNormal, kOkPressed,
                                            kNoPicture, 0);
    cancelButton = std::make_unique<PushButton>(kListCancelId, 0, 8, kPictureButtonWidth, kButtonHeight, kCancelNormal,
                                                kCancelPressed, kNoPicture, 0);
    grip = std::make_unique<ResizeGrip>(kResizeGripId, 1);
    verticalBar = std::make_unique<ScrollBar>();
    horizontalBar = std::make_unique<HorizontalScrollBar>();
    sortButton = std::make_unique<CaptionButton>(kListSortButtonId, 0, 32, kPictureButtonWidth, kButtonHeight, "並び順"_sj);
    sortButton->setFrameStyle(kSortButtonFrameStyle);
    ascendingButton =
        std::make_unique<CaptionRadioButton>(kListAscendingId, 24, 8, kSortOrderWidth, kButtonHeight, "昇順"_sj);
    ascendingButton->setFrameStyle(kSortOrderFrameStyle);
    descendingButton =
        std::make_unique<CaptionRadioButton>(kListDescendingId, 24, 32, kSortOrderWidth, kButtonHeight, "降順"_sj);
    descendingButton->setFrameStyle(kSortOrderFrameStyle);
    // The chosen order keeps its caption whole: its sunk face marks it, and a shaded caption
    // would not read.
    ascendingButton->radioFlag = 0;
    descendingButton->radioFlag = 0;
    // The window gets plain pointers while the members keep ownership, so a part must be taken out
    // with removeChild before it is destroyed.
    addChild(okButton.get());
    addChild(cancelButton.get());
    addChild(grip.get());
    addChild(verticalBar.get());
    addChild(horizontalBar.get());
    addChild(sortButton.get());
    addChild(ascendingButton.get());
    addChild(descendingButton.get());
}

void ListWindow::deleteParts() {
    // Unlinks first and frees second, so the window is not left with a pointer to a dead part.
    // Parts already gone are skipped, which lets opening, closing and the destructor each call
    // this.
    auto drop = [this](auto& part) {
        if (!part) return;
        removeChild(part.get());
        part.reset();
    };
    drop(ascendingButton);
    drop(descendingButton);
    drop(sortButton);
    drop(grip);
    drop(okButton);
    drop(cancelButton);
    drop(verticalBar);
    drop(horizontalBar);
}

void ListWindow::openListWindow(ListWindowState& listState, const std::int32_t* order, std::uint32_t rows,
                                std::uint32_t limit, std::uint16_t openFlags, std::int32_t column, const Rect&) {
    // The marks array has kListMaxRows entries, so rows beyond that are left out of the list.
    rowCount = std::min(rows, kListMaxRows);
    selectionLimit = std::min(limit, rowCount);
    marks = ListMarks;
    // A fresh list opens at its full size, as the fitted layout reads this flag; a restored one
    // takes the flag from its saved state instead.
    listFlags = static_cast<std::uint16_t>(openFlags | kListMaximised);
    state = &listState;
    if ((openFlags & kListRestore) == 0) {
        // Of the saved state a fresh opening takes over only the sort direction here; scroll place
        // and sort column start anew.
        listFlags = static_cast<std::uint16_t>((listFlags & ~kListAscending) | (listState.flags & kListAscending));
        topRow = 0;
        firstPosition = 1;
        sortColumn = column;
        markCount = 0;
        if ((openFlags & kListKeepMarks) != 0) {
            recountListMarks();
        } else {
            std::fill(ListMarks, ListMarks + rowCount, std::uint16_t{0});
        }
    } else {
        // On a restore the saved flags replace those passed in, except for cancelling by an
        // outside press, which follows the present call.
        listFlags = static_cast<std::uint16_t>((listState.flags & ~kListCancelOutside) | (openFlags & kListCancelOutside));
        topRow = listState.topRow > 0 ? static_cast<std::uint32_t>(listState.topRow) : 0;
        firstPosition = listState.firstPosition > 0 ? static_cast<std::uint32_t>(listState.firstPosition) : 1;
        sortColumn = listState.sortColumn;
        recountListMarks();
    }
    // An order that is missing or begins with the end mark is replaced by the default one.
    columnOrder = order != nullptr && order[0] != kOrderEnd ? order : defaultOrder_;
    // Needs rowCount, marks and the direction flag in place, and runs before anything is drawn.
    if (sortColumn != -1) sortRows(sortColumn);
    placePopupRect(screenWindow, kListWindowId, listState.windowRect);
    // Clears parts left from an earlier opening before new ones are linked in.
    deleteParts();
    addParts();
    // With at most one mark allowed, picking a row already ends the list, so OK is not needed.
    if (selectionLimit < 2 && (listFlags & kListSingleChoice) != 0 && (listFlags & kListOkMinusTwo) == 0) {
        okButton->setControlVisible(0);
    }
    if ((listFlags & kListNoCancel) != 0) cancelButton->setControlVisible(0);
    Rect out;
    // Comes after the buttons are hidden, because the layout gives places only to visible ones.
    layoutListWindow(out, listState.windowRect, 1);
    setWindowRect(out.x, out.y, out.w, out.h);
}

void ListWindow::closeListParts() {
    // Saved while the window still has its place and size, and read back by openListWindow on a
    // restore. The marks are not part of it; a restored list counts again what stands in
    // ListMarks.
    if (state != nullptr) {
        state->windowRect = windowScreenRect();
        state->topRow = static_cast<std::int32_t>(topRow);
        state->firstPosition = static_cast<std::int32_t>(firstPosition);
        state->sortColumn = sortColumn;
        state->flags = listFlags;
    }
    deleteParts();
}

}  // namespace qv
