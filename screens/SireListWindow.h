// The stallion picker: stallions with their age, line, farm, aptitudes and stud fee, built on
// the list pattern of screens/PickerList.h and on what it shows as the broodmare list does
// (screens/BreedingStockList.h). The name and line columns sort by their names in kana order;
// the fee comes plain (column 9) or with the book-full mark (column 10).
#pragma once

#include <cstdint>

#include "screens/BreedingStockList.h"
#include "screens/PickerList.h"
#include "ui/views/ListNames.h"
#include "world/Sires.h"

namespace qv {

enum SireListColumn : std::int32_t {
    kSireColumnName = 0,
    kSireColumnAge = 1,
    kSireColumnBloodLine = 2,
    kSireColumnFarm = 3,
    kSireColumnDistance = 4,
    kSireColumnDirt = 5,
    kSireColumnHeavy = 6,
    kSireColumnGrowth = 7,
    kSireColumnTemperament = 8,
    kSireColumnFee = 9,
    kSireColumnFeeOrBookFull = 10,
};

// The callers' column masks: columns 1-8 with the fee marked when the book is full, or plain.
inline constexpr std::uint32_t kSireMaskBookFull = 1534;
inline constexpr std::uint32_t kSireMaskPlainFee = 1022;

class SireListWindow : public BreedingStockListWindow<SireStock, listSireNameKey> {
public:
    SireListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

private:
    std::uint32_t ownSortKey(std::uint32_t sire, std::int32_t column) override;
    const char* ownCellText(std::uint32_t sire, std::int32_t column) override;
};

Picker& sirePicker();

// The run of the list (see Picker::run); ids end at the first invalid stallion id (360).
int runSireList(const PickerCall& call);
// One stallion: the chosen id, 360 when cancelled.
std::uint16_t chooseSireOrNone(const PickerCall& call);
// One stallion: the position in the (sorted) array, -1 when cancelled.
std::int32_t chooseSireIndex(const PickerCall& call);
// Counts the marks again and draws a row whose mark the caller changed.
void redrawSireListRow(int row);

}  // namespace qv
