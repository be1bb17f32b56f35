// What the broodmare and stallion lists (MareListWindow, SireListWindow) show alike: the name,
// age, line, farm, aptitudes, growth and temperament of the breeding stock, read through the
// stock's shared reads (world/BreedingStock.h), with the same texts and keys; the name and the
// line sort by their names in kana order. Each list numbers its columns its own way, and its
// table of StockColumn says what each of its column ids shows; the columns it alone has
// (StockColumn::Own) it fills itself.
#pragma once

#include <cstdint>

#include "screens/PickerList.h"
#include "ui/views/ListNames.h"
#include "world/Breeders.h"

namespace qv {

enum class StockColumn : std::uint8_t { Own, Name, Age, BloodLine, Farm, Distance, Dirt, Heavy, Growth, Temperament };

// Stock is the kind's reads (MareStock, SireStock), NameKey the list key of its names.
template <class Stock, void (*NameKey)(std::uint32_t id, std::uint8_t* key)>
class BreedingStockListWindow : public PickerListWindow {
public:
    std::uint32_t sortKey(int row, int columnId) override {
        const std::uint32_t horse = rowId(row);
        switch (shownAt(columnId)) {
            case StockColumn::Own: return ownSortKey(horse, columnId);
            case StockColumn::Name: return 0;  // sorted by its text
            case StockColumn::Age: return Stock::age(horse);
            case StockColumn::BloodLine: return Stock::bloodLine(horse);
            case StockColumn::Farm: return Stock::farm(horse);
            case StockColumn::Distance: return Stock::distanceAptitude(horse);
            case StockColumn::Dirt: return Stock::dirtAptitude(horse);
            case StockColumn::Heavy: return Stock::heavyTrackAptitude(horse);
            case StockColumn::Growth: return Stock::growthClass(horse);
            case StockColumn::Temperament: return Stock::temperament(horse);
        }
        return 0;
    }

    const char* cellText(int row, int pos) override {
        const std::uint32_t horse = rowId(row);
        const std::int32_t column = columnAtPosition(pos);
        switch (shownAt(column)) {
            case StockColumn::Own: return ownCellText(horse, column);
            case StockColumn::Name: return Stock::name(horse);
            case StockColumn::Age: return cell("%*u", widthOf(column), Stock::age(horse));
            case StockColumn::BloodLine: return Stock::bloodLineName(horse);
            case StockColumn::Farm:
                return Stock::farm(horse) == kNoBreeder ? "" : breederNameHalfWidth(Stock::farm(horse));
            case StockColumn::Distance: return Stock::distanceAptitudeName(horse);
            case StockColumn::Dirt: return cell(" %s ", Stock::dirtMark(horse));
            case StockColumn::Heavy: return cell(" %s ", Stock::heavyTrackMark(horse));
            case StockColumn::Growth: return Stock::growthClassName(horse);
            case StockColumn::Temperament: return Stock::temperamentMark(horse);
        }
        return "";
    }

    int sortRows(int columnId) override {
        switch (shownAt(columnId)) {
            case StockColumn::Own: return sortOwnRows(columnId);
            case StockColumn::Name: return sortRowsByText(Stock::count, NameKey);
            case StockColumn::BloodLine: return sortRowsByText(Stock::count, fillBloodLineKey);
            default: return sortRowsByNumber(columnId);
        }
    }

protected:
    // shown: what each of the columnIds column ids shows, beside its header and width in columns.
    BreedingStockListWindow(std::uint16_t* rowIds, ListRowColourCallback colour, const ListColumn* columns,
                            const StockColumn* shown, std::uint32_t columnIds)
        : PickerListWindow(rowIds, colour, columns, columnIds), shown_(shown) {}

    // The list's own columns; a column id past the table comes here too.
    virtual std::uint32_t ownSortKey(std::uint32_t id, std::int32_t column) = 0;
    virtual const char* ownCellText(std::uint32_t id, std::int32_t column) = 0;
    // By number unless the list sorts the column by a text.
    virtual int sortOwnRows(int columnId) { return sortRowsByNumber(columnId); }

private:
    StockColumn shownAt(std::int32_t column) const { return isKnownColumn(column) ? shown_[column] : StockColumn::Own; }
    static void fillBloodLineKey(std::uint32_t id, std::uint8_t* key) { listTextKey(Stock::bloodLineName(id), key); }

    const StockColumn* shown_;
};

}  // namespace qv
