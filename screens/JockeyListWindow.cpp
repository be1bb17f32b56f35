/*
 * Supplies the jockey side of a picker: the column table, the cell texts and the sort keys, with
 * one static Picker behind the functions at the end. Cell text and sort key both ask hasDashes
 * first and then take plain numbers from figure, so what a column shows and what it sorts by come
 * from the same source.
 */
#include "screens/JockeyListWindow.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "world/EnumerationNames.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

using namespace plat::literals;

namespace {

// Sizes the table below and is also passed to the window and the picker. With more entries than
// this the table doesn't compile; with fewer, the last columns would be left empty.
constexpr std::uint32_t kJockeyListColumnCount = 11;

const std::array<ListColumn, kJockeyListColumnCount> kJockeyListColumns = {{
    {"騎手名"_sj, 14},
    {"年齢"_sj, 6},
    {"本拠地"_sj, 6},
    {"本年度勝利数"_sj, 12},
    {"本年度獲得賞金"_sj, 14},
    {"本年度勝率"_sj, 10},
    {"通算勝利数"_sj, 10},
    {"通算G1獲得数"_sj, 12},
    {"逃先"_sj, 6},
    {"先差"_sj, 6},
    {"差追"_sj, 6},
}};

// What a jockey outside the main table shows for the figures only the main table keeps.
const char* dashesOf(std::int32_t column) {
    // The null answer also tells hasDashes that a column has no dashes, so a case added here is
    // enough to give a column dashes in both text and sorting.
    switch (column) {
        case kJockeyColumnAge: return "- - -";
        case kJockeyColumnCareerWins: return "- - - - -";
        case kJockeyColumnCareerG1: return "- - - - - -";
        default: return nullptr;
    }
}

// The number of a number column, before the dashes of a jockey outside the main table.
std::uint32_t figure(std::uint32_t jockey, std::int32_t column) {
    // Callers test hasDashes first, so age and career figures are read only for jockeys of the
    // main table.
    switch (column) {
        case kJockeyColumnAge: return jockeyAge(jockey);
        case kJockeyColumnWins: return jockeyPlacingsThisYear(jockey, 0);
        case kJockeyColumnPrize: return jockeyPrizeThisYear(jockey);
        case kJockeyColumnCareerWins: return jockeyCareerWins(jockey);
        case kJockeyColumnCareerG1: return jockeyCareerG1Wins(jockey);
        default: return 0;
    }
}

bool hasDashes(std::uint32_t jockey, std::int32_t column) {
    return dashesOf(column) != nullptr && !isMainJockeyId(jockey);
}

PickerListWindow* makeJockeyWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new JockeyListWindow(ids, colour);
}

}  // namespace

JockeyListWindow::JockeyListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kJockeyListColumns.data(), kJockeyListColumnCount) {}

std::uint32_t JockeyListWindow::sortKey(int row, int columnId) {
    const std::uint32_t jockey = rowId(row);
    // Dashes sort as 0, level with a main-table jockey whose figure really is 0.
    if (hasDashes(jockey, columnId)) return 0;
    switch (columnId) {
        case kJockeyColumnName: return jockeyNameSortKey(jockey);
        // Sorts by the region's number while the cell shows its name, so the rows group by region
        // but not in the order of the names.
        case kJockeyColumnRegion: return jockeyRegion(jockey);
        case kJockeyColumnWinRate: return jockeyWinRateThisYear(jockey);
        case kJockeyColumnFront: return jockeyFrontMark(jockey);
        case kJockeyColumnMiddle: return jockeyMiddleMark(jockey);
        case kJockeyColumnRear: return jockeyRearMark(jockey);
        // Takes the age, wins, prize and two career columns; an unknown column gets 0 for every
        // row.
        default: return figure(jockey, columnId);
    }
}

const char* JockeyListWindow::cellText(int row, int pos) {
    const std::uint32_t jockey = rowId(row);
    const std::int32_t column = columnAtPosition(pos);
    // Has to come before the switch, whose number cases would otherwise read figures that only the
    // main table keeps.
    if (hasDashes(jockey, column)) return dashesOf(column);
    switch (column) {
        case kJockeyColumnName: return jockeyName(jockey);
        case kJockeyColumnRegion: return regionName(jockeyRegion(jockey));
        case kJockeyColumnWinRate: {
            const std::uint32_t rate = jockeyWinRateThisYear(jockey);
            // The rate is in thousandths: 125 shows as 0.125. Five blanks and five characters fill
            // the 10 given for this column in the table.
            return cell("     %d.%03d", rate / 1000, rate % 1000);
        }
        case kJockeyColumnFront: return jockeyFrontMarkText(jockey);
        case kJockeyColumnMiddle: return jockeyMiddleMarkText(jockey);
        case kJockeyColumnRear: return jockeyRearMarkText(jockey);
        case kJockeyColumnAge:
        case kJockeyColumnWins:
        case kJockeyColumnPrize:
        case kJockeyColumnCareerWins:
        // The width is an argument of the format, so the numbers line up on the right: at width 6,
        // an age of 32 prints as four blanks and 32.
        case kJockeyColumnCareerG1: return cell("%*u", widthOf(column), figure(jockey, column));
        default: return "";
    }
}

Picker& jockeyPicker() {
    // Built on the first call and then shared by the functions below; kNoJockey is narrowed to the
    // 16 bits of the row ids.
    static Picker picker(
        static_cast<std::uint16_t>(kNoJockey), [](std::uint32_t id) { return isValidJockeyId(id); },
        kJockeyListColumnCount, makeJockeyWindow);
    return picker;
}

int openJockeyPicker(const PickerCall& call) { return jockeyPicker().run(call); }

// Shares its name with the chooseJockey of JockeyChooser.cpp, which takes eight arguments, shows
// no list and answers 240; the argument list decides which one a call reaches.
std::uint16_t chooseJockey(const PickerCall& call) { return jockeyPicker().choose(call); }

std::int32_t chooseJockeyIndex(const PickerCall& call) { return jockeyPicker().chooseIndex(call); }

void closeJockeyPicker() { jockeyPicker().close(); }

}  // namespace qv
