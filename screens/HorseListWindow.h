// The horse picker: a list of racehorses with up to six columns (馬名 always first, then
// 齢性, 厩舎, 馬主, 条件 and 次走 as the caller's mask asks), for choosing one horse or marking
// several. The model of the family of pickers (screens/PickerList.h).
#pragma once

#include <cstdint>

#include "screens/PickerList.h"

namespace qv {

// Column ids of the horse list.
enum HorseListColumn : std::int32_t {
    kHorseColumnName = 0,
    kHorseColumnAgeSex = 1,
    kHorseColumnTrainer = 2,
    kHorseColumnOwner = 3,
    kHorseColumnClass = 4,
    kHorseColumnNextRace = 5,
};

class HorseListWindow : public PickerListWindow {
public:
    HorseListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    int sortRows(int columnId) override;
};

// The next race of a horse as the 次走 column shows it and its sort key: without a race,
// 放牧中 (sorting just below the end) for a main-table horse at pasture and 未定 (the end)
// otherwise; a race in a month or week already past this year sorts as next year's.
const char* horseNextRaceText(std::uint32_t horse, char* out, std::size_t capacity);
std::uint32_t horseNextRaceSortKey(std::uint32_t horse);

// The list's state and its window, for the whole run.
Picker& horsePicker();

// The run of the list (see Picker::run); ids end at the first invalid horse id.
int openHorsePicker(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                    std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);
// One horse: the chosen id, kNoHorse when cancelled.
std::uint16_t chooseHorse(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags, std::int32_t sortColumn,
                          ListRowColourCallback colour);
// One horse: its position in the (sorted) array, -1 when cancelled.
std::int32_t chooseHorseIndex(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags,
                              std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);
void closeHorsePicker();
void redrawHorsePickerRow(int row);

}  // namespace qv
