// The list window: the base of every table-like picker and browser of the game (horses,
// stallions, broodmares, people, honours, ...). A save-under popup showing a header row and
// rows of 20 pixels; the first column stays at the left while the others scroll sideways and
// the rows up and down; the rows sort by a chosen column, ascending or descending; the player
// marks rows with the mouse; the modal run ends with a result for the opener.
//
// A concrete list supplies its data through seven operations and owns the row data (usually
// the caller's array of 16-bit record ids); the base owns everything else. Its place, size,
// scroll position, sort column and sort direction live on in one static ListWindowState per
// list from one opening to the next.
//
// The opener's order: construct, openListWindow, show, runModal, hide, closeListParts, delete.
// The marks stay in ListMarks for the opener: the chosen rows are the marked entries, in the
// rows' current (possibly re-sorted) order.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "ui/Popup.h"

namespace qv {

class CaptionButton;
class CaptionRadioButton;
class HorizontalScrollBar;
class PushButton;
class ResizeGrip;
class ScrollBar;

// Room for the rows of the biggest list: the sort keys' room in SortMem.
constexpr std::uint32_t kListMaxRows = 3841;

// One mark per row (0 unmarked, 1 marked), shared by every list window; the opener reads it
// after the run.
extern std::uint16_t ListMarks[kListMaxRows];

// What survives of a list from one opening to the next; all zero at program start.
struct ListWindowState {
    Rect windowRect{};  // client coordinates
    std::int32_t topRow = 0;
    std::int32_t firstPosition = 0;
    std::int32_t sortColumn = 0;
    std::uint16_t flags = 0;
};

enum ListFlags : std::uint16_t {
    kListNoCancel = 0x0001,         // no cancel button; cancel, right and outside clicks do nothing
    kListRestore = 0x0002,          // place, scroll, sort column and flags from the state
    kListMaximised = 0x0004,        // set by the list: the window has its maximum size
    kListAscending = 0x0008,        // 昇順 pressed; clear: 降順
    kListCompactIds = 0x0040,       // the opener's: compact the marked ids afterwards
    kListChooseOnPress = 0x0080,    // a press that marked a row ends with 0x8000 + row
    kListCancelOutside = 0x0100,    // a left click outside the window cancels
    kListKeepMarks = 0x0200,        // without kListRestore, keep (recount) the marks
    kListKeptOpen = 0x0400,         // the opener's: the list stays open between runs
    kListSingleChoice = 0x0800,     // limit 1: a press that leaves one row marked ends with 1
    kListNoMarking = 0x1000,        // rows cannot be marked with the mouse
    kListDragMarks = 0x2000,        // every row the pointer passes changes once
    kListOkMinusTwo = 0x4000,       // OK gives -2; keeps OK in single choice
};

// Ids of the window and its controls.
constexpr std::uint16_t kListWindowId = 1000;
constexpr std::uint16_t kListAscendingId = 256;
constexpr std::uint16_t kListDescendingId = 257;
constexpr std::uint16_t kListSortButtonId = 258;
constexpr std::uint16_t kListOkId = 2456;
constexpr std::uint16_t kListCancelId = 2457;

// Results of a run besides the mark count.
constexpr int kListResultOkMinusTwo = -2;
constexpr int kListResultNone = -1;
constexpr int kListResultSingle = 1;
constexpr int kListResultRowBase = 0x8000;

// Rows are 20 pixels; the cells start at (24, 80) and the window is 48 wider and 104 higher
// than its cells.
constexpr int kListRowHeight = 20;
constexpr int kListCellX = 24;
constexpr int kListCellY = 80;
constexpr int kListExtraWidth = 48;
constexpr int kListExtraHeight = 104;

// Row colours (engine/Palette.h): marked rows in kListMarkedColour, a deep red that reads on
// the light rows at 4.5:1 and more, the others in kListRowColour.

class ListWindow : public PopupWindow {
public:
    // Nothing is set until openListWindow.
    ListWindow();
    // Deletes any child control still there (closeListParts is the normal way).
    ~ListWindow() override;

    // ---- What a concrete list supplies ----
    // Width of the column shown at a position, in 8-pixel units.
    virtual int columnWidth(int pos) = 0;
    virtual const char* columnHeader(int columnId) = 0;
    virtual std::uint32_t sortKey(int row, int columnId) = 0;
    // The text of a cell at a position (the list maps it through the column order).
    virtual const char* cellText(int row, int pos) = 0;
    // Reorders the row data and ListMarks alike; whether any row moved.
    virtual int sortRows(int columnId) = 0;
    virtual Colour rowColour(int marked, int row);
    virtual bool isRowSelectable(int row);

    // ---- The window's operations ----
    void onEvent(EventRecord& event) override;
    // The framed panel of the standard theme.
    void paint() override;
    // Ends a run that no click could ever end (see openListWindow).
    void onTick(EventRecord& event) override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onWheel(EventRecord& event) override;
    // ---- Opening and closing ----
    // Prepares the constructed list: rows, column order (ended by 255), the most rows that
    // may be marked, flags and sort column; place and size come from the state (rect is not
    // used). The opener then shows it and runs it.
    void openListWindow(ListWindowState& state, const std::int32_t* order, std::uint32_t rows,
                        std::uint32_t limit, std::uint16_t openFlags, std::int32_t column,
                        const Rect& rect);
    // Saves the state and deletes the child controls; after hide, before deleting the list.
    void closeListParts();
    // Clears marks past the limit (all of them in single choice) and counts the rest.
    void recountListMarks();

    // ---- Layout ----
    // With fit the size is the maximum (flag 0x0004) or rect's size within the maximum, then
    // at least the minimum, the height in whole rows; rect at (0xFFFF, 0xFFFF) keeps the
    // current centre. Places the bars and buttons; out gets the window's place and size.
    void layoutListWindow(Rect& out, const Rect& rect, int fit);
    Point minimumListSize();
    Point fullListSize();
    Point maximumListSize();

    // ---- Drawing ----
    // One cell (row -1 is the header); a position past the columns is background.
    void drawListCell(int row, int pos, int marked);
    void redrawListRow(int row);
    void redrawListColumn(int pos);
    void redrawHeaderRow() { redrawListRow(-1); }
    void redrawVisibleRows();
    void drawSortBox();

    // ---- Scrolling ----
    // Brings a row to the top (as far as the rows allow).
    void scrollListTo(int row);
    void scrollRowsUp(std::uint32_t n);
    void scrollRowsDown(std::uint32_t n);
    void scrollColumnLeft();
    void scrollColumnRight();

    // ---- Column and row arithmetic ----
    // Drawn width of a position: its units times 8, plus one blank.
    int columnPixels(int pos) { return columnWidth(pos) * 8 + 8; }
    std::uint32_t visibleColumnsFrom(std::uint32_t start);
    std::uint32_t pageLeftStart(std::uint32_t pos);
    std::uint32_t lastPageStart() { return pageLeftStart(columnCount); }
    std::uint32_t pageRightStart(std::uint32_t pos);
    // Left edge of a position in 8-pixel units.
    std::uint32_t columnOffsetChars(std::uint32_t pos);
    std::uint32_t columnAtOffset(std::uint32_t offset);
    // Position of the header cell under a window-local point, -1 for none.
    int headerColumnAt(Point p);
    // Row under a window-local point, -1 for none.
    int rowAt(Point p);

    // ---- State ----
    ListWindowState* state = nullptr;
    Rect cellArea{};
    std::unique_ptr<ScrollBar> verticalBar;
    std::unique_ptr<HorizontalScrollBar> horizontalBar;
    std::unique_ptr<CaptionRadioButton> ascendingButton;
    std::unique_ptr<CaptionRadioButton> descendingButton;
    std::unique_ptr<CaptionButton> sortButton;
    std::unique_ptr<ResizeGrip> grip;
    std::unique_ptr<PushButton> okButton;
    std::unique_ptr<PushButton> cancelButton;
    std::uint32_t topRow = 0;
    std::uint32_t firstPosition = 1;
    std::uint32_t visibleRows = 0;
    std::uint32_t visibleColumns = 0;
    std::uint32_t rowCount = 0;
    std::uint32_t columnCount = 0;
    const std::int32_t* columnOrder = nullptr;
    std::uint32_t selectionLimit = 0;
    std::uint32_t markCount = 0;
    std::uint16_t* marks = nullptr;
    std::uint16_t listFlags = 0;  // ListFlags (the Window's own flags are its window flags)
    std::int32_t sortColumn = -1;

protected:
    // The usual sortRows: every row's key into SortMem, then one stable merge pass that
    // carries the list's ids and the marks, in the window's direction.
    int sortRowsByKey(std::int32_t columnId, std::uint16_t* ids);

private:
    void addParts();
    void deleteParts();
    // The column id at a position.
    std::int32_t columnIdAt(std::uint32_t pos) const;
    // Left edge of a position's cell in the window.
    int cellLeft(int pos);
    int mark(int row) const;
    void setMark(int row, int value);
    void syncVerticalBar();
    void syncHorizontalBar();
    void redrawHeaderAndRows();
    void chooseSortColumn(std::int32_t columnId);
    void pressHeader(int pos);
    void askSortColumn();
    void setSortOrder(bool ascending);
    void markRows();
    void gripReleased();
    // Whether the player has no way left to end the run.
    bool cannotEnd();

    // Held for the window's lifetime when the opener's order is empty.
    std::int32_t defaultOrder_[2] = {0, 255};
};

// Text keys of name columns, built into PackMem by the concrete lists: 16 bytes per row,
// compared as signed bytes up to the first difference or the end of the left key.
int compareTextKeys(std::uint32_t ascending, std::uint32_t a, std::uint32_t b);
// 17 bytes per row: a byte, then the text from byte 1; equal texts are ordered by the byte.
int compareLengthPrefixedKeys(std::uint32_t ascending, std::uint32_t a, std::uint32_t b);

// The name columns of the world's lists are in ui/views/ListNames.h.

// How many rows a wheel turn moves: steps notches of lines rows each; -1 lines (page
// scrolling) or lines of at least a page move a page per notch; 0 lines moves nothing.
std::uint32_t wheelScrollAmount(int steps, std::int64_t lines, std::uint32_t pageRows);

// A Rect of the whole client area of a Screen.
void clientRect(Rect& out, plat::WindowHandle window);

}  // namespace qv
