/*
 * Shows owners in a picker list and lets the player choose among them. A single Picker, made at
 * the first ownerPicker call, creates an OwnerListWindow through makeOwnerWindow, and the window
 * supplies cell texts and sort keys by column id. The caller's array must end with an invalid
 * owner id and comes back sorted, so a chosen index counts in the new order.
 */
#include "screens/OwnerListWindow.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "screens/world/WeekRules.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Owners.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kOwnerListColumnCount = 5;
// Bits 1 to 4, from the farm to the fame; the name needs no bit, as the picker puts column 0 first
// by itself.
constexpr std::uint32_t kOwnerHomeColumns = 0x1E;
constexpr std::uint32_t kOwnerHomeFlags = kListChooseOnPress | kListCancelOutside;
constexpr std::uint32_t kFarmNameWeeks = 8;

// Subscripted by column id, so the rows must keep the order of OwnerListColumn.
const std::array<ListColumn, kOwnerListColumnCount> kOwnerListColumns = {{
    {"馬主"_sj, 19},
    {"牧場"_sj, 22},
    {"獲得賞金"_sj, 14},
    {"ＧⅠ"_sj, 4},
    {"名声"_sj, 6},
}};

Colour playerRowColour(int marked, bool players) {
    if (marked != 0) return kListMarkedColour;
    return players ? kGold : kBlack;
}

PickerListWindow* makeOwnerWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new OwnerListWindow(ids, colour);
}

}  // namespace

bool isFarmNameHidden(std::uint32_t farm) { return farm == kPlayerFarm && isWithinFirstWeeks(kFarmNameWeeks); }

Colour playerOwnerRowColour(int marked, std::uint16_t owner) { return playerRowColour(marked, isPlayerOwner(owner)); }

Colour playerFarmRowColour(int marked, std::uint16_t farm) { return playerRowColour(marked, farm == kPlayerFarm); }

OwnerListWindow::OwnerListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kOwnerListColumns.data(), kOwnerListColumnCount) {}

std::uint32_t OwnerListWindow::sortKey(int row, int columnId) {
    const std::uint32_t owner = rowId(row);
    switch (columnId) {
        case kOwnerColumnName: return owner;
        // Goes by the id even where cellText hides the farm's name, so such a dashed row still
        // sorts by its farm.
        case kOwnerColumnFarm: return ownerFarm(owner) & 0xFFFF;
        case kOwnerColumnPrize: return ownerPrizeMoney(owner);
        case kOwnerColumnG1: return ownerG1Wins(owner);
        case kOwnerColumnFame: return ownerFame(owner);
        default: return 0;
    }
}

const char* OwnerListWindow::cellText(int row, int pos) {
    const std::uint32_t owner = rowId(row);
    const std::int32_t column = columnAtPosition(pos);
    switch (column) {
        case kOwnerColumnName: return isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner);
        case kOwnerColumnFarm: {
            const std::uint32_t farm = ownerFarm(owner);
            return !isValidBreederId(farm) || isFarmNameHidden(farm) ? "－－－－－"_sj : breederNameHalfWidth(farm);
        }
        // Two cells of the column's 14 are left for 円, a full-width character, so the number takes
        // 12.
        case kOwnerColumnPrize: return cell("%*k円"_sj, widthOf(column) - 2, ownerPrizeMoney(owner));
        case kOwnerColumnG1: return cell("%*u", widthOf(column), ownerG1Wins(owner));
        case kOwnerColumnFame: return cell("%*u", widthOf(column), ownerFame(owner));
        default: return "";
    }
}

Picker& ownerPicker() {
    static Picker picker(
        static_cast<std::uint16_t>(kNoOwner), [](std::uint32_t id) { return isValidOwnerId(id); },
        kOwnerListColumnCount, makeOwnerWindow);
    return picker;
}

int runOwnerList(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                 std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow) {
    return ownerPicker().run({ids, limit, columnMask, flags, sortColumn, colour, scrollRow});
}

void closeOwnerList() { ownerPicker().close(); }

// A cancelled list yields -1, which the cast turns into 0xFFFFFFFF; callers must check for it
// before using the index. start is a scroll row, used when a list kept open is entered again.
std::uint32_t chooseOwnerIndex(std::uint16_t* owners, std::uint32_t start) {
    return static_cast<std::uint32_t>(ownerPicker().chooseIndex(
        {owners, 1, kOwnerHomeColumns, kOwnerHomeFlags, kOwnerColumnName, playerOwnerRowColour, start}));
}

// Without a colour callback rowColour falls back to ListWindow, so the player's row gets no gold
// here.
std::uint32_t chooseOwner(std::uint16_t* owners) {
    return ownerPicker().choose({owners, 1, kOwnerHomeColumns, 0, kOwnerColumnName, nullptr});
}

}  // namespace qv
