// The jockey picker: jockeys with their region, this year's and their career's figures and
// their riding marks, built on the list pattern of screens/PickerList.h. Callers may have the
// list opened with a trainer's message over it.
#pragma once

#include <cstdint>

#include "screens/PickerList.h"

namespace qv {

enum JockeyListColumn : std::int32_t {
    kJockeyColumnName = 0,
    kJockeyColumnAge = 1,
    kJockeyColumnRegion = 2,
    kJockeyColumnWins = 3,
    kJockeyColumnPrize = 4,
    kJockeyColumnWinRate = 5,
    kJockeyColumnCareerWins = 6,
    kJockeyColumnCareerG1 = 7,
    kJockeyColumnFront = 8,
    kJockeyColumnMiddle = 9,
    kJockeyColumnRear = 10,
};

class JockeyListWindow : public PickerListWindow {
public:
    JockeyListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    // Every column, the name too, by its number key.
    int sortRows(int columnId) override { return sortRowsByNumber(columnId); }
};

Picker& jockeyPicker();

// The run of the list (see Picker::run); ids end at the first invalid jockey id (240). With
// showMessage the message is shown with the face over a freshly built list.
int openJockeyPicker(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                     std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow, bool showMessage,
                     std::uint32_t face, const char* message);
// One jockey: the chosen id, 240 when cancelled.
std::uint16_t chooseJockey(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags, std::int32_t sortColumn,
                           ListRowColourCallback colour, bool showMessage, std::uint32_t face, const char* message);
// One jockey: the position in the (sorted) array, -1 when cancelled.
std::int32_t chooseJockeyIndex(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags,
                               std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow,
                               bool showMessage, std::uint32_t face, const char* message);
void closeJockeyPicker();

}  // namespace qv
