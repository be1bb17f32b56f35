#include "screens/FillyListWindow.h"

#include <algorithm>
#include <array>

#include "breeding/Services.h"
#include "events/Services.h"
#include "platform/SjisLiteral.h"
#include "ui/views/ListNames.h"
#include "world/HorseNames.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kFillyListColumnCount = 3;
constexpr std::uint16_t kNoCandidate = 0xFFFF;
// The name column holds its longest cell whole, clear of the age column: the check mark and
// the list's blank before every cell (two units), the cell's own blank, a dam's name of the
// longest a mare may have and の９８.
constexpr int kFillyNameUnits = 2 + 1 + static_cast<int>(kAbroadNameLimit) + 6;

const std::array<ListColumn, kFillyListColumnCount> kFillyListColumns = {{
    {"馬名"_sj, kFillyNameUnits},
    {"齢"_sj, 6},
    {"父馬"_sj, 33},
}};

// The caller's list, copied so that the list may sort it; it lives while the list is open.
std::array<std::uint16_t, 6> candidateRows{};
bool (*rowFilter)(std::uint32_t candidate) = nullptr;

// The kana keys of the candidates' dam and sire names.
void fillDamKey(std::uint32_t n, std::uint8_t* key) { listTextKey(firstHorseCandidateDamName(n), key); }
void fillFillySireKey(std::uint32_t n, std::uint8_t* key) { listTextKey(firstHorseCandidateSireName(n), key); }

}  // namespace

FillyListWindow::FillyListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kFillyListColumns.data(), kFillyListColumnCount) {}

std::uint32_t FillyListWindow::sortKey(int, int columnId) { return columnId == kFillyColumnAge ? 30 : 0; }

const char* FillyListWindow::cellText(int row, int pos) {
    const std::uint32_t n = rowId(row);
    switch (columnAtPosition(pos)) {
        case kFillyColumnName: return cell(" %sの９８"_sj, firstHorseCandidateDamName(n));
        case kFillyColumnAge: return "３歳牝"_sj;
        case kFillyColumnSire: return firstHorseCandidateSireName(n);
        default: return "";
    }
}

int FillyListWindow::sortRows(int columnId) {
    switch (columnId) {
        case kFillyColumnName: return sortRowsByText(candidateRows.size() - 1, fillDamKey);
        case kFillyColumnSire: return sortRowsByText(candidateRows.size() - 1, fillFillySireKey);
        default: return sortRowsByNumber(columnId);
    }
}

bool FillyListWindow::isRowSelectable(int row) {
    return rowFilter == nullptr || rowFilter(rowId(row)) ? ListWindow::isRowSelectable(row) : false;
}

namespace {

PickerListWindow* makeFillyWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new FillyListWindow(ids, colour);
}

Picker& fillyPicker() {
    static Picker picker(
        kNoCandidate, [](std::uint32_t n) { return isFirstHorseCandidate(n); }, kFillyListColumnCount, makeFillyWindow);
    return picker;
}

}  // namespace

std::uint32_t chooseOfferedFilly(const std::uint16_t* candidates, std::uint32_t columnMask, std::uint32_t flags,
                                 std::uint32_t initialRow, bool (*filter)(std::uint32_t candidate)) {
    Picker& picker = fillyPicker();
    if (!picker.isOpen()) {
        candidateRows.fill(kNoCandidate);
        for (std::size_t i = 0;
             i + 1 < candidateRows.size() && candidates != nullptr && isFirstHorseCandidate(candidates[i]); ++i) {
            candidateRows[i] = candidates[i];
        }
        rowFilter = filter;
    }
    PickerCall call;
    call.ids = candidateRows.data();
    call.limit = 1;
    call.columnMask = columnMask;
    call.flags = flags | kListSingleChoice;
    call.scrollRow = initialRow;
    return picker.run(call) == kPickerCancelled ? kNoCandidate : picker.firstMarkedId();
}

void closeFillyList() { fillyPicker().close(); }

}  // namespace qv
