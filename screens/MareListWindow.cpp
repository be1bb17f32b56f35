/*
 * Gives the shared stock list what is special to broodmares, and gives callers one picker to run
 * it with. Columns marked Own in kMareListShows are answered here by the own... overrides; the
 * others name something the stallion list shows too and are left to the base class. The picker
 * gets its window through makeMareWindow, and the free functions at the end go through that one
 * picker, so they share its state.
 */
#include "screens/MareListWindow.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "ui/views/ListNames.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kMareListColumnCount = 12;

// The place in this table is the column id, as in MareListColumn, and kMareListShows below follows
// the same order. A column added or moved here has to move in both of those and in the callers'
// masks.
const std::array<ListColumn, kMareListColumnCount> kMareListColumns = {{
    {"馬名"_sj, 30},
    {"年齢"_sj, 4},
    {"系統"_sj, 30},
    {"牧場"_sj, 22},
    {"受胎"_sj, 6},
    {"種付け種牡馬"_sj, 30},
    {"距離適性"_sj, 10},
    {"評価額"_sj, 11},
    {"ﾀﾞｰﾄ"_sj, 4},
    {"重"_sj, 4},
    {"成長"_sj, 8},
    {"気性"_sj, 4},
}};

// What each column id shows of what the stallion list shows too.
constexpr std::array<StockColumn, kMareListColumnCount> kMareListShows = {
    StockColumn::Name, StockColumn::Age,   StockColumn::BloodLine, StockColumn::Farm,
    StockColumn::Own,  StockColumn::Own,   StockColumn::Distance,  StockColumn::Own,
    StockColumn::Dirt, StockColumn::Heavy, StockColumn::Growth,    StockColumn::Temperament,
};

// An unmated mare's key stays empty: she comes before every named stallion.
void fillMatingSireKey(std::uint32_t mare, std::uint8_t* key) { listSireNameKey(mareMatingSire(mare), key); }

PickerListWindow* makeMareWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new MareListWindow(ids, colour);
}

}  // namespace

MareListWindow::MareListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : BreedingStockListWindow(rowIds, colour, kMareListColumns.data(), kMareListShows.data(), kMareListColumnCount) {}

// The mating stallion's id returned here does not set that column's order: sortOwnRows sends it to
// the name sort instead.
std::uint32_t MareListWindow::ownSortKey(std::uint32_t mare, std::int32_t column) {
    switch (column) {
        case kMareColumnPregnancy: return marePregnancy(mare);
        case kMareColumnMatingSire: return mareMatingSire(mare);
        case kMareColumnPrice: return marePrice(mare);
        default: return 0;
    }
}

const char* MareListWindow::ownCellText(std::uint32_t mare, std::int32_t column) {
    switch (column) {
        case kMareColumnPregnancy: return marePregnancyName(mare);
        case kMareColumnMatingSire:
            return isValidSireId(mareMatingSire(mare)) ? sireName(mareMatingSire(mare)) : "なし"_sj;
        // 円 takes two bytes in Shift-JIS, so the number gets the column width less 2, which is 9
        // places in a column of 11.
        case kMareColumnPrice: return cell("%*lk円"_sj, widthOf(column) - 2, marePrice(mare));
        default: return "";
    }
}

int MareListWindow::sortOwnRows(int columnId) {
    if (columnId == kMareColumnMatingSire) return sortRowsByText(kMareCount, fillMatingSireKey);
    return sortRowsByNumber(columnId);
}

Picker& marePicker() {
    // Built at the first call and kept until the program ends. kNoMare is what a cancelled choice
    // hands back.
    static Picker picker(
        static_cast<std::uint16_t>(kNoMare), [](std::uint32_t id) { return isValidMareId(id); }, kMareListColumnCount,
        makeMareWindow);
    return picker;
}

int runMareList(const PickerCall& call) { return marePicker().run(call); }

std::uint16_t chooseMareOrNone(const PickerCall& call) { return marePicker().choose(call); }

std::int32_t chooseMareIndex(const PickerCall& call) { return marePicker().chooseIndex(call); }

void closeMareList() { marePicker().close(); }

void reselectMareRow(int row) { marePicker().redrawRow(row); }

}  // namespace qv
