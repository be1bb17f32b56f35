// The farm picker: breeding farms with their region and the numbers of their stallions and
// broodmares, built on the list pattern of screens/PickerList.h. Every column sorts by
// number: the farm by id, the region in table order in a fresh (降順) list.
#pragma once

#include <cstdint>

#include "screens/PickerList.h"

namespace qv {

enum BreederListColumn : std::int32_t {
    kBreederColumnName = 0,
    kBreederColumnRegion = 1,
    kBreederColumnSires = 2,
    kBreederColumnMares = 3,
};

class BreederList : public PickerListWindow {
public:
    BreederList(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    int sortRows(int columnId) override { return sortRowsByNumber(columnId); }
};

Picker& breederPicker();

// The run of the list (see Picker::run); ids end at the first invalid farm id (50).
int openBreederPicker(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                      std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);

}  // namespace qv
