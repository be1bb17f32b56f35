/*
 * Supplies the stallion picker with its columns, its fee cells and the calls that run it. A single
 * Picker, made on first use, creates the list window through makeSireWindow and serves all the
 * functions below, so closing or redrawing acts on the same list that was run. The window class
 * answers only for the two fee columns; the others are mapped to what the shared breeding-stock
 * list shows.
 */
#include "screens/SireListWindow.h"

#include <array>

#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kSireListColumnCount = 11;

// The order must match SireListColumn and kSireListShows, since a column's id is its index. The
// fee appears twice because the callers' masks choose one form: 1534 has bits 1 to 8 and 10, 1022
// has bits 1 to 9.
const std::array<ListColumn, kSireListColumnCount> kSireListColumns = {{
    {"馬名"_sj, 30},
    {"年齢"_sj, 4},
    {"系統"_sj, 30},
    {"牧場"_sj, 22},
    {"距離適性"_sj, 10},
    {"ﾀﾞｰﾄ"_sj, 4},
    {"重"_sj, 4},
    {"成長"_sj, 8},
    {"気性"_sj, 4},
    {"種付け料"_sj, 16},
    {"種付け料"_sj, 16},
}};

// What each column id shows of what the broodmare list shows too.
constexpr std::array<StockColumn, kSireListColumnCount> kSireListShows = {
    StockColumn::Name,        StockColumn::Age,  StockColumn::BloodLine, StockColumn::Farm,
    StockColumn::Distance,    StockColumn::Dirt, StockColumn::Heavy,     StockColumn::Growth,
    StockColumn::Temperament, StockColumn::Own,  StockColumn::Own,
};

PickerListWindow* makeSireWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new SireListWindow(ids, colour);
}

}  // namespace

SireListWindow::SireListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : BreedingStockListWindow(rowIds, colour, kSireListColumns.data(), kSireListShows.data(), kSireListColumnCount) {}

std::uint32_t SireListWindow::ownSortKey(std::uint32_t sire, std::int32_t column) {
    switch (column) {
        case kSireColumnFee: return sireFee(sire);
        // A full book sorts with the cheapest.
        case kSireColumnFeeOrBookFull: return isSireBookFull(sire) ? 0 : sireFee(sire);
        default: return 0;
    }
}

const char* SireListWindow::ownCellText(std::uint32_t sire, std::int32_t column) {
    switch (column) {
        case kSireColumnFeeOrBookFull:
            if (isSireBookFull(sire)) return "   BOOKFULL";
            [[fallthrough]];
        // The number is two places narrower than the column because 円 takes two bytes in
        // Shift-JIS: a width of 16 leaves 14 for the fee.
        case kSireColumnFee: return cell("%*lk円"_sj, widthOf(column) - 2, sireFee(sire));
        default: return "";
    }
}

Picker& sirePicker() {
    // kNoSire is the id returned when nothing is chosen, and the lambda decides where a list of
    // ids ends.
    static Picker picker(
        static_cast<std::uint16_t>(kNoSire), [](std::uint32_t id) { return isValidSireId(id); }, kSireListColumnCount,
        makeSireWindow);
    return picker;
}

int runSireList(const PickerCall& call) { return sirePicker().run(call); }

std::uint16_t chooseSireOrNone(const PickerCall& call) { return sirePicker().choose(call); }

std::int32_t chooseSireIndex(const PickerCall& call) { return sirePicker().chooseIndex(call); }

// The home screen's lists: the information browser and the mating choice keep the list open
// over the card and sort by fee; the watch list chooses one stallion by farm.
std::uint32_t chooseSireIndex(std::uint16_t* sires, std::uint32_t start) {
    // Counted up front because the count is also the answer for a cancelled choice. A null array
    // gives 0.
    std::uint32_t count = 0;
    while (sires != nullptr && count < kSireCount && isValidSireId(sires[count])) ++count;
    // Shows the column with the book-full mark but sorts by the plain fee, so a stallion with a
    // full book keeps the place of his real fee instead of sorting as 0.
    const std::int32_t row = chooseSireIndex({.ids = sires,
                                              .columnMask = kSireMaskBookFull,
                                              .flags = kListChooseOnPress | kListCancelOutside,
                                              .sortColumn = kSireColumnFee,
                                              .scrollRow = start});
    // Turns the picker's -1 into a value not below the count: with 12 stallions a cancel returns
    // 12, while row 4 returns 4, a position in the array as sorted.
    return row >= 0 ? static_cast<std::uint32_t>(row) : count;
}

std::uint32_t chooseSire(std::uint16_t* sires) {
    return chooseSireOrNone({.ids = sires, .columnMask = kSireMaskBookFull, .sortColumn = kSireColumnFarm});
}

void closeSireList() { sirePicker().close(); }

void redrawSireListRow(int row) { sirePicker().redrawRow(row); }

}  // namespace qv
