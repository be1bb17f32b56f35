/*
 * Shows breeding farms in a picker list with name, region and the numbers of sires and mares.
 * BreederList supplies the sort keys and cell texts, while one shared Picker creates the window
 * through makeBreederWindow and runs it. The open, choose and close functions go through that same
 * picker, so closeBreederList acts on the list the others opened.
 */
#include "screens/BreederList.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "screens/OwnerListWindow.h"
#include "screens/Services.h"
#include "world/Breeders.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/IdTests.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kBreederListColumnCount = 4;
constexpr std::uint32_t kBreederHomeColumns = 0x0E;
constexpr std::uint32_t kBreederHomeFlags = kListChooseOnPress | kListCancelOutside;
// The regions sort reversed, so that a fresh (降順) list shows them in table order.
constexpr std::uint32_t kRegionKeyBase = 12;

const std::array<ListColumn, kBreederListColumnCount> kBreederListColumns = {{
    {"牧場"_sj, 22},
    {"所在地"_sj, 6},
    {"種牡馬"_sj, 6},
    {"繁殖牝馬"_sj, 8},
}};

// Counted each time, so that a farm whose stock changed shows it at the next drawing.
std::uint32_t farmSires(std::uint32_t farm) { return findFarmSiresByFlags(0, farm, nullptr); }
// A null output asks for the count alone.
std::uint32_t farmMares(std::uint32_t farm) { return findFarmMaresByFlags(0, farm, nullptr); }

PickerListWindow* makeBreederWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new BreederList(ids, colour);
}

}  // namespace

BreederList::BreederList(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kBreederListColumns.data(), kBreederListColumnCount) {}

// Works from the column id, while cellText gets a screen position and must translate it first.
// Names sort by farm id, not by their text.
std::uint32_t BreederList::sortKey(int row, int columnId) {
    const std::uint32_t farm = rowId(row);
    switch (columnId) {
        case kBreederColumnName: return farm;
        // Region 0 gets key 12 and region 3 gets 9. The subtraction is unsigned, so a region above
        // 12 would wrap to a huge key.
        case kBreederColumnRegion: return kRegionKeyBase - breederRegion(farm);
        case kBreederColumnSires: return farmSires(farm);
        case kBreederColumnMares: return farmMares(farm);
        default: return 0;
    }
}

const char* BreederList::cellText(int row, int pos) {
    const std::uint32_t farm = rowId(row);
    const std::int32_t column = columnAtPosition(pos);
    switch (column) {
        case kBreederColumnName: return breederNameHalfWidth(farm);
        case kBreederColumnRegion: return farmRegionName(breederRegion(farm));
        // Padded to the column's width, so the digits line up on the right.
        case kBreederColumnSires: return cell("%*u", widthOf(column), farmSires(farm));
        case kBreederColumnMares: return cell("%*u", widthOf(column), farmMares(farm));
        default: return "";
    }
}

// Created on first use and kept for the whole run. It knows a farm id by kNoBreeder and
// isValidBreederId.
Picker& breederPicker() {
    static Picker picker(
        static_cast<std::uint16_t>(kNoBreeder), [](std::uint32_t id) { return isValidBreederId(id); },
        kBreederListColumnCount, makeBreederWindow);
    return picker;
}

int openBreederPicker(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                      std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow) {
    return breederPicker().run({ids, limit, columnMask, flags, sortColumn, colour, scrollRow});
}

// Chooses one farm, with the player's farm coloured by playerFarmRowColour and the list scrolled
// to start. The result is a place in breeders, not a farm id.
std::uint32_t chooseBreederIndex(std::uint16_t* breeders, std::uint32_t start) {
    return static_cast<std::uint32_t>(breederPicker().chooseIndex(
        {breeders, 1, kBreederHomeColumns, kBreederHomeFlags, kBreederColumnName, playerFarmRowColour, start}));
}

// Same columns and limit of one as chooseBreederIndex, but with neither press-to-choose nor
// cancel-outside, no row colour and no starting row.
std::uint32_t chooseBreeder(std::uint16_t* breeders) {
    return breederPicker().choose({breeders, 1, kBreederHomeColumns, 0, kBreederColumnName, nullptr});
}

void closeBreederList() { breederPicker().close(); }

}  // namespace qv
