// The owner picker: owners with their farm, prize money, ＧⅠ wins and fame, built on the list
// pattern of screens/PickerList.h. Every column sorts by number, the owner by id and the farm
// by farm id.
#pragma once

#include <cstdint>

#include "screens/PickerList.h"

namespace qv {

enum OwnerListColumn : std::int32_t {
    kOwnerColumnName = 0,
    kOwnerColumnFarm = 1,
    kOwnerColumnPrize = 2,
    kOwnerColumnG1 = 3,
    kOwnerColumnFame = 4,
};

class OwnerListWindow : public PickerListWindow {
public:
    OwnerListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    int sortRows(int columnId) override { return sortRowsByNumber(columnId); }
};

Picker& ownerPicker();

// The run of the list (see Picker::run); ids end at the first invalid owner id (50).
int runOwnerList(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                 std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);
void closeOwnerList();

// The player's farm keeps its name out of the lists during the first eight weeks of the game.
bool isFarmNameHidden(std::uint32_t farm);

// The people lists' row colours: marked rows red, the player's own row (owner 38, farm 39) in
// gold, every other black.
Colour playerOwnerRowColour(int marked, std::uint16_t owner);
Colour playerFarmRowColour(int marked, std::uint16_t farm);

}  // namespace qv
