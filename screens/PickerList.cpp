/*
 * Runs a modal list over the caller's ids and turns its outcome into a choice. Picker::run opens a
 * window or re-enters the one kept open, waits in runModal, then either leaves the window open
 * after a row press or closes it. Marks live in the shared ListMarks, and rows_ and rowCount_ stay
 * set after closing, which is how choose and chooseIndex can read the chosen row once run has
 * returned. PickerListWindow adds column lookup, row colours and the text sort.
 */
#include "screens/PickerList.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "engine/MergeSorter.h"
#include "ui/MessageWindow.h"

namespace qv {

namespace {

constexpr std::int32_t kOrderEnd = 255;
constexpr std::uint32_t kTextKeyBytes = 16;
constexpr std::uint32_t kNoScroll = 0xFFFF;

bool isSingleChoice(std::uint32_t flags) { return (flags & kListSingleChoice) != 0; }

}  // namespace

// ---- The window ----

Colour PickerListWindow::rowColour(int marked, int row) {
    if (colourCallback != nullptr) return colourCallback(marked, rowId(row));
    return ListWindow::rowColour(marked, row);
}

int PickerListWindow::columnWidth(int pos) { return widthOf(columnAtPosition(pos)); }

const char* PickerListWindow::columnHeader(int columnId) {
    return isKnownColumn(columnId) ? columns_[columnId].header : "";
}

std::int32_t PickerListWindow::columnAtPosition(int pos) const {
    return columnOrder != nullptr && pos >= 0 && static_cast<std::uint32_t>(pos) < columnCount ? columnOrder[pos] : -1;
}

// Gives up with 0 and leaves the rows unsorted when PackMem is not allocated or too short: 100 ids
// need 1600 bytes.
int PickerListWindow::sortRowsByText(std::uint32_t idCount, void (*fill)(std::uint32_t id, std::uint8_t* key)) {
    if (!PackMem.isAllocated() || PackMem.size() < idCount * kTextKeyBytes) return 0;
    // The sort compares the listed ids alone: only their keys are written, not the table's.
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        const std::uint32_t record = ids[row];
        // The key of such an id would lie past the space checked above.
        if (record >= idCount) continue;
        std::uint8_t* key = PackMem.pointer(record * kTextKeyBytes);
        // Cleared first, because PackMem may hold older data and fill may write nothing, as for an
        // empty pony record.
        std::fill(key, key + kTextKeyBytes, std::uint8_t{0});
        fill(record, key);
    }
    // Right before left when the left key is greater: increasing codes. The name columns read
    // in code order in 降順, the direction of a fresh list.
    const std::uint32_t increasing = (listFlags & kListAscending) != 0 ? 0u : 1u;
    // The marks go along so that a mark stays with its id when rows move.
    return mergeSortK16P16P16(increasing, rowCount, &compareTextKeys, ids, marks, nullptr);
}

// ---- The call ----

void Picker::buildColumnOrder(std::uint32_t mask) {
    std::size_t n = 0;
    order_[n++] = 0;
    // Mask 0x1E with five columns gives 0, 1, 2, 3, 4, 255. The bound on n keeps a place in order_
    // for the end mark.
    for (std::uint32_t column = 1; column < columnCount && n + 1 < order_.size(); ++column) {
        if ((mask & (1u << column)) != 0) order_[n++] = static_cast<std::int32_t>(column);
    }
    order_[n] = kOrderEnd;
}

std::uint16_t Picker::firstMarkedId() const {
    const std::int32_t index = firstMarkedIndex();
    return index >= 0 && rows_ != nullptr ? rows_[index] : noneId;
}

std::int32_t Picker::firstMarkedIndex() const {
    for (std::uint32_t r = 0; r < rowCount_; ++r) {
        if (ListMarks[r] != 0) return static_cast<std::int32_t>(r);
    }
    return -1;
}

// Of the new call only scrollRow is read: ids, columns, limit and flags stay those of the opening,
// so a caller with other rows must close the list first.
void Picker::reenter(const PickerCall& call) {
    PickerListWindow& list = *window_;
    list.recountListMarks();
    if (isSingleChoice(list.listFlags)) {
        for (std::uint32_t r = 0; r < list.rowCount; ++r) {
            if (ListMarks[r] != 0 || list.ids[r] == lastChosen) {
                ListMarks[r] = 0;
                list.redrawListRow(static_cast<int>(r));
            }
        }
    } else {
        list.redrawListRow(lastRow);
    }
    if (call.scrollRow != kNoScroll) list.scrollListTo(static_cast<int>(call.scrollRow));
}

bool Picker::buildWindow(const PickerCall& call) {
    rows_ = call.ids;
    // The rows end at the first invalid id or at kListMaxRows; a null array gives an empty list.
    rowCount_ = 0;
    while (rows_ != nullptr && rowCount_ < kListMaxRows && isValidId(rows_[rowCount_])) ++rowCount_;
    window_ = create_(rows_, call.colour);
    window_->openListWindow(state, order_.data(), rowCount_, call.limit, static_cast<std::uint16_t>(call.flags),
                            call.sortColumn, kPickerRect);
    window_->show();
    return true;
}

// Works in place, since n never passes r: ids 7, 8, 9 with marks 0, 1, 1 become 8, 9 and the none
// id.
void Picker::compactMarkedIds(std::uint16_t* ids) const {
    std::uint32_t n = 0;
    for (std::uint32_t r = 0; r < rowCount_; ++r) {
        if (ListMarks[r] != 0) ids[n++] = ids[r];
    }
    ids[n] = noneId;
}

int Picker::run(const PickerCall& call) {
    const bool keptOpen = (state.flags & kListKeptOpen) != 0 && window_ != nullptr;
    if (keptOpen) {
        reenter(call);
    } else {
        buildColumnOrder(call.columnMask);
        buildWindow(call);
        if (call.showMessage && !call.message.empty())
            showMessageOnce(call.face, call.message.c_str(), mainWindowHandle());
    }
    const std::uint32_t flags = window_->listFlags;
    const int result = runModal(mainWindowHandle());
    resetModalState();

    // -1 has all bits set, the row base bit too, so a cancel must be ruled out first.
    if (result != kPickerCancelled && (result & kListResultRowBase) != 0) {
        state.flags = static_cast<std::uint16_t>(state.flags | kListKeptOpen);
        if (isSingleChoice(flags)) {
            lastChosen = firstMarkedId();
            return kListResultSingle;
        }
        lastRow = result & ~kListResultRowBase;
        return result;
    }
    std::uint16_t* ids = rows_;
    close();
    if (result == kPickerCancelled) return result;
    // Done after close, when the list window no longer draws from the array.
    if ((call.flags & kListCompactIds) != 0 && ids != nullptr) compactMarkedIds(ids);
    return result;
}

std::uint16_t Picker::choose(PickerCall call) {
    call.limit = 1;
    call.flags |= kListSingleChoice;
    call.scrollRow = kNoScroll;
    return run(call) == kPickerCancelled ? noneId : firstMarkedId();
}

std::int32_t Picker::chooseIndex(PickerCall call) {
    call.limit = 1;
    call.flags |= kListSingleChoice;
    return run(call) == kPickerCancelled ? -1 : firstMarkedIndex();
}

// The window pointer is taken by reference and set to null, since Picker::run and redrawRow test
// it before use.
void closeListWindowIn(ListWindowState& listState, PickerListWindow*& window) {
    listState.flags = static_cast<std::uint16_t>(listState.flags & ~kListKeptOpen);
    if (window == nullptr) return;
    window->hide();
    window->closeListParts();
    delete window;
    window = nullptr;
}

void Picker::close() { closeListWindowIn(state, window_); }

void Picker::redrawRow(int row) {
    if (window_ == nullptr) return;
    window_->recountListMarks();
    window_->redrawListRow(row);
}

}  // namespace qv
