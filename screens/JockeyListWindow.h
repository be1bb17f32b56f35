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

// The callers' column masks (bit n shows column n): every column after the name, or the
// riding marks alone.
inline constexpr std::uint32_t kJockeyColumnsAll = 0x7FE;
inline constexpr std::uint32_t kJockeyColumnsRiding = 0x700;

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
int openJockeyPicker(const PickerCall& call);
// One jockey: the chosen id, 240 when cancelled.
std::uint16_t chooseJockey(const PickerCall& call);
// One jockey: the position in the (sorted) array, -1 when cancelled.
std::int32_t chooseJockeyIndex(const PickerCall& call);
void closeJockeyPicker();

}  // namespace qv
