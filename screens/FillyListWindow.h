// The list of the fillies offered as the player's first horse: each candidate by her dam
// (" <dam>の９８"), her age and her sire, single choice, built on the list pattern of
// screens/PickerList.h. The list stays open while the opening shows a candidate's card and
// comes back with no row marked.
#pragma once

#include <cstdint>

#include "screens/PickerList.h"

namespace qv {

enum FillyListColumn : std::int32_t {
    kFillyColumnName = 0,
    kFillyColumnAge = 1,
    kFillyColumnSire = 2,
};

class FillyListWindow : public PickerListWindow {
public:
    FillyListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    int sortRows(int columnId) override;
    bool isRowSelectable(int row) override;
};

}  // namespace qv
