// The trainer picker: trainers with their region, character, the number of the player's
// horses in their stable, this year's wins, earnings and win rate, and their racing policy,
// built on the list pattern of screens/PickerList.h. Every column sorts by number, the name
// by trainer id.
#pragma once

#include <cstdint>

#include "screens/PickerList.h"

namespace qv {

enum TrainerListColumn : std::int32_t {
    kTrainerColumnName = 0,
    kTrainerColumnRegion = 1,
    kTrainerColumnSpecialty = 2,
    kTrainerColumnPlayerHorses = 3,
    kTrainerColumnWins = 4,
    kTrainerColumnEarnings = 5,
    kTrainerColumnWinRate = 6,
    kTrainerColumnPolicy = 7,
};

// The callers' column mask: every column after the name (bit n shows column n).
inline constexpr std::uint32_t kTrainerColumnsAll = 0xFE;

class TrainerListWindow : public PickerListWindow {
public:
    TrainerListWindow(std::uint16_t* rowIds, ListRowColourCallback colour);

    std::uint32_t sortKey(int row, int columnId) override;
    const char* cellText(int row, int pos) override;
    int sortRows(int columnId) override { return sortRowsByNumber(columnId); }
};

Picker& trainerPicker();

// The run of the list (see Picker::run); ids end at the first invalid trainer id (90). With
// flag 0x0001 the list can only be left by choosing, so the caller passes at least one
// trainer.
int runTrainerList(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                   std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);
// One trainer: the position in the (sorted) array, -1 when cancelled.
std::int32_t chooseTrainerFromList(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags,
                                   std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow);

}  // namespace qv
