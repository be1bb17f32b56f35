// The list pattern of the pickers: the modal lists over a caller's array of record ids with
// which nearly every screen lets the player choose or mark horses, jockeys, broodmares and the
// other kinds. A concrete list (HorseListWindow, JockeyListWindow, ...) supplies its column
// table, cells and sort keys on PickerListWindow; its Picker keeps the state that outlives a
// window (place, sort, the window kept open between calls) and runs the call.
//
// A picker sorts the caller's array in place: every row number it returns is a position in
// that array as it stands after the run. The row marks are the toolkit's ListMarks, shared by
// every list, so only one list is open at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Format.h"
#include "engine/NumberedId.h"
#include "engine/Surface.h"
#include "ui/ListWindow.h"

namespace qv {

// A caller's colour of a row's text from its mark and id.
using ListRowColourCallback = Colour (*)(int marked, std::uint16_t id);

// Results of a run beside the mark count and 0x8000 + row.
constexpr int kPickerCancelled = -1;

// A column of a list: its header and its width in half-width character cells.
struct ListColumn {
    const char* header;
    int width;
};

class PickerListWindow : public ListWindow {
public:
    PickerListWindow(std::uint16_t* rowIds, ListRowColourCallback colour, const ListColumn* columns,
                     std::uint32_t columnIds)
        : ids(rowIds), colourCallback(colour), columns_(columns), columnIds_(columnIds) {}

    // The caller's colour for the row, or red for a marked row and near-black for the others.
    Colour rowColour(int marked, int row) override;
    // From the kind's column table; a column id past it has width 0 and the empty header.
    int columnWidth(int pos) override;
    const char* columnHeader(int columnId) override;

    // The id of a row.
    std::uint16_t rowId(int row) const { return ids[row]; }
    // The column id shown at a position; -1 past the columns.
    std::int32_t columnAtPosition(int pos) const;
    bool isKnownColumn(std::int32_t column) const {
        return column >= 0 && static_cast<std::uint32_t>(column) < columnIds_;
    }
    int widthOf(std::int32_t column) const { return isKnownColumn(column) ? columns_[column].width : 0; }

    std::uint16_t* ids;
    ListRowColourCallback colourCallback;

protected:
    // The family's numeric sort: sortKey of every row, increasing in 昇順, decreasing in 降順.
    int sortRowsByNumber(int columnId) { return sortRowsByKey(columnId, ids); }
    // The name sort: fill writes the 16-byte key of every listed id below idCount into PackMem
    // at id x 16, then the ids sort by those keys, in increasing code order in 降順 (the default)
    // and decreasing in 昇順, so that names read in kana order in a fresh list.
    int sortRowsByText(std::uint32_t idCount, void (*fill)(std::uint32_t id, std::uint8_t* key));
    // A formatted cell; each call overwrites the one before.
    template <class... Args>
    const char* cell(const char* format, const Args&... args) {
        return formatString(cellText_, format, args...);
    }

    char cellText_[256] = {};

private:
    const ListColumn* columns_;
    std::uint32_t columnIds_;
};

// The arguments of a call, as every picker of the family takes them.
struct PickerCall {
    std::uint16_t* ids = nullptr;
    std::uint32_t limit = 1;
    std::uint32_t columnMask = 0;
    std::uint32_t flags = 0;
    std::int32_t sortColumn = 0;
    ListRowColourCallback colour = nullptr;
    std::uint32_t scrollRow = 0xFFFF;
    // A message shown over the list when it is freshly built (a trainer speaking, say).
    bool showMessage = false;
    FaceKey face = kNoFace;
    std::string message{};
};

class Picker {
public:
    using Factory = PickerListWindow* (*)(std::uint16_t* ids, ListRowColourCallback colour);

    // The kind's none id, its validity test, the number of its column ids and its window.
    Picker(std::uint16_t none, bool (*isValid)(std::uint32_t), std::uint32_t columns, Factory create)
        : lastChosen(none), noneId(none), isValidId(isValid), columnCount(columns), create_(create) {}

    // Opens the list (or re-enters the one kept open) and runs it: -1 cancelled; with flag
    // 0x800 1 for a row chosen (kept open with 0x80); without it 0x8000 + row when flag 0x80
    // and a click marked a row (kept open); OK the number of marked rows, the marked ids
    // first with flag 0x40.
    int run(const PickerCall& call);
    // Single choice: the chosen id, the none id when cancelled.
    std::uint16_t choose(PickerCall call);
    // Single choice: the position of the chosen row in the caller's (sorted) array, -1 when
    // cancelled or nothing was chosen.
    std::int32_t chooseIndex(PickerCall call);
    // Closes a list kept open: the screen under it comes back and its state is saved.
    void close();
    // Counts the marks again and draws a row whose mark the caller changed.
    void redrawRow(int row);

    bool isOpen() const { return window_ != nullptr; }
    // The column ids of the last opening, left to right, ended by 255.
    const std::int32_t* columnOrder() const { return order_.data(); }
    PickerListWindow* window() const { return window_; }
    std::uint16_t firstMarkedId() const;
    std::int32_t firstMarkedIndex() const;

    ListWindowState state{};
    std::uint16_t lastChosen;
    std::int32_t lastRow = 0;

private:
    // Column 0, the columns whose bit is set (from column 1 up), 255.
    void buildColumnOrder(std::uint32_t mask);
    void reenter(const PickerCall& call);
    bool buildWindow(const PickerCall& call);
    void compactMarkedIds(std::uint16_t* ids) const;

    const std::uint16_t noneId;
    bool (*const isValidId)(std::uint32_t);
    const std::uint32_t columnCount;
    const Factory create_;
    PickerListWindow* window_ = nullptr;
    std::uint16_t* rows_ = nullptr;
    std::uint32_t rowCount_ = 0;
    std::array<std::int32_t, 34> order_{};
};

// Hides a list, saves its state into it and deletes it; the state's kept-open bit is cleared.
void closeListWindowIn(ListWindowState& state, PickerListWindow*& window);

// Where the pickers open: their openers all hand the toolkit this rectangle, which the list's
// saved place overrides.
inline constexpr Rect kPickerRect{160, 80, 320, 240};

}  // namespace qv
