/*
 * Lists young horses in nine columns and offers two ways to run the list. runPonyList, choosePony
 * and choosePonyIndex go through the shared ponyPicker, which works on the caller's array itself.
 * PonyListRun works on a copy in ids_, keeps its window between runs and copies the sorted ids
 * back after each modal run. Both ways use the picker's ListWindowState and the global ListMarks,
 * so the saved place and sort carry over from one to the other, and two such lists must not be
 * open together.
 */
#include "screens/PonyListWindow.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "engine/MergeSorter.h"
#include "engine/Screen.h"
#include "platform/SjisLiteral.h"
#include "ui/views/ListNames.h"
#include "world/Breeders.h"
#include "world/HorseNames.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kPonyListColumnCount = 9;
// One byte of age and the 16 bytes of a name key.
constexpr std::uint32_t kAgedKeyBytes = 17;
constexpr std::int32_t kPonyOrderEnd = 255;

const std::array<ListColumn, kPonyListColumnCount> kPonyListColumns = {{
    {"馬名"_sj, 34},
    {"齢性"_sj, 4},
    {"系統"_sj, 30},
    {"生産者"_sj, 26},
    {"繋養先"_sj, 22},
    {"所有者"_sj, 19},
    {"父馬"_sj, 30},
    {"評価額"_sj, 11},
    {"タイム"_sj, 6},
}};

void fillPonyBloodLineKey(std::uint32_t pony, std::uint8_t* key) { listTextKey(ponyBloodLineName(pony), key); }

void fillPonySireKey(std::uint32_t pony, std::uint8_t* key) { listSireNameKey(ponySire(pony), key); }

// Only the records in use get a key: an empty one's is left zero.
template <void (*Fill)(std::uint32_t, std::uint8_t*)>
void fillIfUsed(std::uint32_t pony, std::uint8_t* key) {
    // sortRowsByText has cleared the key already, so an empty record sorts by 16 zero bytes. Fill
    // is a template parameter because the sort takes a plain function pointer with no room for a
    // second one.
    if (!isPonySlotEmpty(pony)) Fill(pony, key);
}

PickerListWindow* makePonyWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new PonyListWindow(ids, colour);
}

}  // namespace

const char* ponyBreederWithRegion(std::uint32_t pony, char* out, std::size_t capacity) {
    const std::uint32_t breeder = ponyBreeder(pony);
    const char* region = isUsaFarm(breeder) ? "米・"_sj.c_str() : isEuropeFarm(breeder) ? "欧・"_sj.c_str() : "";
    return formatString(out, capacity, "%s%s", region, breederNameHalfWidth(breeder));
}

PonyListWindow::PonyListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kPonyListColumns.data(), kPonyListColumnCount) {}

std::uint32_t PonyListWindow::sortKey(int row, int columnId) {
    const std::uint32_t pony = rowId(row);
    switch (columnId) {
        case kPonyColumnAgeSex: {
            const std::uint32_t sex = ponySex(pony);
            // Age weighs ten, so it decides before sex: at age 1, sex 0 gives 12, sex 1 gives 11
            // and other values 10, while age 2 starts at 20.
            return ponyAge(pony) * 10 + (sex < 2 ? 2 - sex : 0);
        }
        case kPonyColumnBreeder: return ponyBreeder(pony) & 0xFFFF;
        case kPonyColumnFarm: return ponyFarm(pony) & 0xFFFF;
        // One is added so that owner 0 stays apart from having no owner.
        case kPonyColumnOwner: return hasPonyOwner(pony) ? ponyOwner(pony) + 1 : 0;
        case kPonyColumnPrice: return ponyPrice(pony);
        // The complement turns the order round: 345 gives a greater key than 350, so the shorter
        // time leads in 降順.
        case kPonyColumnTime: return ~ponyTime(pony);
        default: return 0;
    }
}

const char* PonyListWindow::cellText(int row, int pos) {
    const std::uint32_t pony = rowId(row);
    const std::int32_t column = columnAtPosition(pos);
    switch (column) {
        case kPonyColumnName: return ponyDisplayName(pony);
        case kPonyColumnAgeSex:
            return ponyAge(pony) == 1 ? cell("当%s"_sj, ponySexName(pony))
                                      : cell("%y%s", ponyAge(pony), ponySexName(pony));
        case kPonyColumnBloodLine: return ponyBloodLineName(pony);
        case kPonyColumnBreeder: return ponyBreederWithRegion(pony, cellText_, sizeof cellText_);
        case kPonyColumnFarm: return breederNameHalfWidth(ponyFarm(pony));
        case kPonyColumnOwner: {
            const std::uint32_t owner = ponyOwner(pony);
            if (!isValidOwnerId(owner)) return "－－－－－－"_sj;
            return isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner);
        }
        case kPonyColumnSire: return sireName(ponySire(pony));
        case kPonyColumnPrice: return cell("%*lk円"_sj, widthOf(column) - 2, ponyPrice(pony));
        // The time is held in tenths: 345 prints as 34.5.
        case kPonyColumnTime: return cell("%2d.%d", ponyTime(pony) / 10, ponyTime(pony) % 10);
        default: return "";
    }
}

int PonyListWindow::sortRows(int columnId) {
    switch (columnId) {
        case kPonyColumnName: {
            // The dam's name, then the age: two young horses of one dam stay together, the
            // younger first, whatever names the player gave them.
            // Only the listed ponies are compared: only their keys are written.
            if (!PackMem.isAllocated() || PackMem.size() < kPonyCount * kAgedKeyBytes) return 0;
            for (std::uint32_t row = 0; row < rowCount; ++row) {
                const std::uint32_t pony = ids[row];
                if (pony >= kPonyCount) continue;
                std::uint8_t* key = PackMem.pointer(pony * kAgedKeyBytes);
                std::fill(key, key + kAgedKeyBytes, std::uint8_t{0});
                if (isPonySlotEmpty(pony)) continue;
                // Byte 0 holds the age, bytes 1 to 16 the name key of the dam; an empty record was
                // skipped above with its key all zero.
                key[0] = static_cast<std::uint8_t>(ponyAge(pony));
                listMareNameKey(ponyDam(pony), key + 1);
            }
            const std::uint32_t increasing = (listFlags & kListAscending) != 0 ? 0u : 1u;
            return mergeSortK16P16P16(increasing, rowCount, &compareLengthPrefixedKeys, ids, marks, nullptr);
        }
        case kPonyColumnBloodLine: return sortRowsByText(kPonyCount, fillIfUsed<fillPonyBloodLineKey>);
        case kPonyColumnSire: return sortRowsByText(kPonyCount, fillIfUsed<fillPonySireKey>);
        default: return sortRowsByNumber(columnId);
    }
}

Picker& ponyPicker() {
    static Picker picker(
        static_cast<std::uint16_t>(kNoPony), [](std::uint32_t id) { return isValidPonyId(id); }, kPonyListColumnCount,
        makePonyWindow);
    return picker;
}

ListWindowState& ponyListState() { return ponyPicker().state; }

PonyListWindow* constructPonyList(std::uint16_t* ids, ListRowColourCallback colour) {
    return new PonyListWindow(ids, colour);
}

// The rows are counted to the first invalid id, so window.ids must end with one unless it fills
// kListMaxRows.
void fillPonyList(PonyListWindow& window, ListWindowState& state, std::uint32_t limit, std::uint16_t flags,
                  std::int32_t sortColumn, const std::int32_t* order, const Rect& rect) {
    std::uint32_t rows = 0;
    while (window.ids != nullptr && rows < kListMaxRows && isValidPonyId(window.ids[rows])) ++rows;
    window.openListWindow(state, order, rows, limit, flags, sortColumn, rect);
}

// Column 0 is written whatever the mask, so 0x6 gives 0, 1, 2, 255. out needs room for up to 11
// entries: the leading 0, nine columns and the end mark.
void bitsToIndexList(std::uint32_t mask, std::int32_t* out) {
    std::size_t n = 0;
    out[n++] = 0;
    for (std::int32_t bit = 0; bit < static_cast<std::int32_t>(kPonyListColumnCount); ++bit) {
        if ((mask & (1u << bit)) != 0) out[n++] = bit;
    }
    out[n] = kPonyOrderEnd;
}

int runPonyList(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow) {
    return ponyPicker().run({ids, limit, columnMask, flags, sortColumn, colour, scrollRow});
}

void closePonyList() { ponyPicker().close(); }

void redrawPonyListRow(int row) { ponyPicker().redrawRow(row); }

std::uint16_t firstMarkedPony(const std::uint16_t* ids) {
    const std::int32_t index = firstMarkedPonyIndex(ids);
    return index >= 0 ? ids[index] : static_cast<std::uint16_t>(kNoPony);
}

// Marks and ids are matched by position, so ids must be the array the list sorted, in the order it
// was left.
std::int32_t firstMarkedPonyIndex(const std::uint16_t* ids) {
    for (std::uint32_t r = 0; ids != nullptr && r < kListMaxRows && isValidPonyId(ids[r]); ++r) {
        if (ListMarks[r] != 0) return static_cast<std::int32_t>(r);
    }
    return -1;
}

// 0xFFFF switches scrolling off, where choosePonyIndex passes the caller's row. The limit and
// message fields of call are not used.
std::uint16_t choosePony(const PickerCall& call) {
    const int result =
        runPonyList(call.ids, 1, call.columnMask, call.flags | kListSingleChoice, call.sortColumn, call.colour, 0xFFFF);
    return result == kPickerCancelled ? static_cast<std::uint16_t>(kNoPony) : firstMarkedPony(call.ids);
}

std::int32_t choosePonyIndex(const PickerCall& call) {
    const int result = runPonyList(call.ids, 1, call.columnMask, call.flags | kListSingleChoice, call.sortColumn,
                                   call.colour, call.scrollRow);
    return result == kPickerCancelled ? -1 : firstMarkedPonyIndex(call.ids);
}

// ---- The list a caller runs ----

PonyListRun::PonyListRun(std::uint16_t* ids, std::uint32_t count, std::uint32_t columnMask, std::int32_t sortColumn)
    : caller_(ids), sortColumn_(sortColumn) {
    bitsToIndexList(columnMask, order_);
    // One place below kListMaxRows is kept for the closing kNoPony, which stops the row count in
    // fillPonyList. A null array gives an empty list.
    ids_.assign(ids, ids + (ids != nullptr ? std::min(count, kListMaxRows - 1) : 0));
    ids_.push_back(static_cast<std::uint16_t>(kNoPony));
}

// A run that restores the list after a row's press finds it still open, under nothing any
// more: what the press opened (a card, a word) is closed again. Built anew it would come back
// as it stands (its place, scroll, sort and the same order of rows), so only the rows are
// drawn again, with the marks the caller changed meanwhile.
bool PonyListRun::reopenKept(std::uint16_t flags, std::uint32_t count) {
    if (!rowPressed_ || window_ == nullptr || (flags & kListRestore) == 0) return false;
    // If the caller changed or reordered the array since the last run, the rows on the screen no
    // longer match it and the list is built anew.
    if (!std::equal(caller_, caller_ + count, ids_.begin())) return false;
    const Screen* screen = screenOfWindow(mainWindowHandle());
    // With another window on top, drawing the rows again is not enough, so run falls back to a new
    // window.
    if (screen == nullptr || screen->topWindow != static_cast<const ScreenWindow*>(window_)) return false;
    // Only the cancel-outside bit follows the new flags; the rest, such as kListAscending, stays
    // as the window has it.
    window_->listFlags =
        static_cast<std::uint16_t>((window_->listFlags & ~kListCancelOutside) | (flags & kListCancelOutside));
    window_->recountListMarks();
    window_->redrawVisibleRows();
    return true;
}

int PonyListRun::run(std::uint16_t flags) {
    const auto count = static_cast<std::uint32_t>(ids_.size() - 1);
    if (count == 0 || !reopenKept(flags, count)) {
        // Closing first saves the old window's state, from which the new one takes its place and
        // sort.
        close();
        if (count == 0) return kPickerCancelled;
        // The caller may have changed the ids between runs, so the copy is refreshed. The count
        // stays that of the constructor, and the caller's array must still hold that many.
        std::copy(caller_, caller_ + count, ids_.begin());
        PonyListWindow* window = constructPonyList(ids_.data(), nullptr);
        window_ = window;
        // The limit is count, so that all rows may be marked at once.
        fillPonyList(*window, ponyListState(), count, flags, sortColumn_, order_, kPickerRect);
        window->show();
    }
    const int result = runModal(mainWindowHandle());
    resetModalState();
    // The window sorted its rows and the marks: the caller's array follows.
    std::copy(ids_.begin(), ids_.begin() + count, caller_);
    // A row press comes as the base plus the row, while -1 and the number of marks lie below it.
    // The window is not closed here but by close or by the next run that builds anew.
    rowPressed_ = result >= kListResultRowBase;
    return result;
}

void PonyListRun::close() {
    rowPressed_ = false;
    closeListWindowIn(ponyListState(), window_);
}

}  // namespace qv
