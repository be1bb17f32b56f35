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

// The callers' column masks (bit n shows column n): every column after the name; without the
// class, which only the main table's horses have; the age, class and next race of one
// trainer's horses of the player.
inline constexpr std::uint32_t kHorseColumnsAll = 0x3E;
inline constexpr std::uint32_t kHorseColumnsWithoutClass = 0x2E;
inline constexpr std::uint32_t kHorseColumnsOfOneTrainer = 0x32;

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
int openHorsePicker(const PickerCall& call);
// One horse: the chosen id, kNoHorse when cancelled.
std::uint16_t chooseHorse(const PickerCall& call);
// One horse: its position in the (sorted) array, -1 when cancelled.
std::int32_t chooseHorseIndex(const PickerCall& call);
void closeHorsePicker();
void redrawHorsePickerRow(int row);

}  // namespace qv
