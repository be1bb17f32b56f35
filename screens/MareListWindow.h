// The broodmare picker: broodmares with their line, farm, pregnancy, mating stallion,
// aptitudes, price and temperament, built on the list pattern of screens/PickerList.h and on
// what it shows as the stallion list does (screens/BreedingStockList.h). The name, line and
// mating-stallion columns sort by their names in kana order.
#pragma once

#include <cstdint>

#include "screens/BreedingStockList.h"
#include "screens/PickerList.h"
#include "ui/views/ListNames.h"
#include "world/Mares.h"

namespace qv {

enum MareListColumn : std::int32_t {
    kMareColumnName = 0,
    kMareColumnAge = 1,
    kMareColumnBloodLine = 2,
    kMareColumnFarm = 3,
    kMareColumnPregnancy = 4,
    kMareColumnMatingSire = 5,
    kMareColumnDistance = 6,
    kMareColumnPrice = 7,
    kMareColumnDirt = 8,
    kMareColumnHeavy = 9,
    kMareColumnGrowth = 10,
    kMareColumnTemperament = 11,
};

// The callers' column mask: every column after the name (bit n shows column n).
inline constexpr std::uint32_t kMareColumnsAll = 0xFFE;

class MareListWindow : public BreedingStockListWindow<MareStock, listMareNameKey> {
public:
    MareListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

private:
    std::uint32_t ownSortKey(std::uint32_t mare, std::int32_t column) override;
    const char* ownCellText(std::uint32_t mare, std::int32_t column) override;
    int sortOwnRows(int columnId) override;
};

Picker& marePicker();

// The run of the list (see Picker::run); ids end at the first invalid broodmare id (2466).
int runMareList(const PickerCall& call);
// One broodmare: the chosen id, 2466 when cancelled.
std::uint16_t chooseMareOrNone(const PickerCall& call);
// One broodmare: the position in the (sorted) array, -1 when cancelled.
std::int32_t chooseMareIndex(const PickerCall& call);
void closeMareList();
void reselectMareRow(int row);

}  // namespace qv
