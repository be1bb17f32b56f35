/*
 * Lets the player pick trainers from a table that can be sorted by column. The entry functions
 * pass their arguments to one shared Picker, which builds a TrainerListWindow through
 * makeTrainerWindow; the window then supplies a sort number and a text for each cell. Rows are
 * sorted inside the id array that was passed in, so a returned position refers to the new order.
 * chooseTrainer works on a copy to spare its caller that.
 */
#include "screens/TrainerListWindow.h"

#include <array>
#include <vector>

#include "platform/SjisLiteral.h"
#include "screens/Services.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/IdTests.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kTrainerListColumnCount = 8;
// Bits 1 to 7, the columns after the name.
constexpr std::uint32_t kTrainerHomeColumns = 0xFE;
constexpr std::uint32_t kTrainerHomeFlags = kListChooseOnPress | kListCancelOutside;

// The entries stand in the order of TrainerListColumn, whose values sortKey and cellText switch
// on; moving an entry means changing the enum as well.
const std::array<ListColumn, kTrainerListColumnCount> kTrainerListColumns = {{
    {"調教師名"_sj, 14},
    {"所属"_sj, 6},
    {"性格"_sj, 10},
    {"預託数"_sj, 6},
    {"成績"_sj, 6},
    {"賞金"_sj, 6},
    {"本年度勝率"_sj, 10},
    {"ﾛｰﾃｰｼｮﾝ"_sj, 10},
}};

// The player's horses in the trainer's stable, those at stud left out.
std::uint32_t playerHorsesWith(std::uint32_t trainer) { return findStableHorsesOfTrainer(0, trainer, nullptr); }

// The window is allocated here and handed over to the Picker; nothing in this file deletes it.
PickerListWindow* makeTrainerWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new TrainerListWindow(ids, colour);
}

}  // namespace

TrainerListWindow::TrainerListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kTrainerListColumns.data(), kTrainerListColumnCount) {}

// Columns that show words sort by the number behind them, so regions come in the order of their
// ids and not of their names. The player's horses are counted anew at each call.
std::uint32_t TrainerListWindow::sortKey(int row, int columnId) {
    const std::uint32_t trainer = rowId(row);
    switch (columnId) {
        case kTrainerColumnName: return trainer;
        case kTrainerColumnRegion: return trainerRegion(trainer);
        case kTrainerColumnSpecialty: return trainerSpecialty(trainer);
        case kTrainerColumnPlayerHorses: return playerHorsesWith(trainer);
        case kTrainerColumnWins: return trainerPlaceCount(trainer, 0);
        case kTrainerColumnEarnings: return trainerEarnings(trainer);
        case kTrainerColumnWinRate: return trainerWinRate(trainer);
        case kTrainerColumnPolicy: return trainerRacePolicy(trainer);
        default: return 0;
    }
}

// Unlike sortKey, this gets a position on the screen, which has to be turned into a column id
// before the switch.
const char* TrainerListWindow::cellText(int row, int pos) {
    const std::uint32_t trainer = rowId(row);
    const std::int32_t column = columnAtPosition(pos);
    switch (column) {
        case kTrainerColumnName: return trainerFullName(trainer);
        case kTrainerColumnRegion: return regionName(trainerRegion(trainer));
        case kTrainerColumnSpecialty: return trainerSpecialtyText(trainer);
        case kTrainerColumnPlayerHorses: return cell("%*u", widthOf(column), playerHorsesWith(trainer));
        case kTrainerColumnWins: return cell("%*u", widthOf(column), trainerPlaceCount(trainer, 0));
        case kTrainerColumnEarnings: return cell("%*u", widthOf(column), trainerEarnings(trainer));
        // The rate is in thousandths. The three-digit remainder keeps its zeros: 85 gives 0.085
        // and 1000 gives 1.000.
        case kTrainerColumnWinRate: {
            const std::uint32_t rate = trainerWinRate(trainer);
            return cell("     %d.%03d", rate / 1000, rate % 1000);
        }
        case kTrainerColumnPolicy: return trainerRacePolicyText(trainer);
        default: return "";
    }
}

// Created at the first call and kept until the program ends, so closeTrainerList reaches the same
// picker that the run and choose functions use.
Picker& trainerPicker() {
    static Picker picker(
        static_cast<std::uint16_t>(kNoTrainer), [](std::uint32_t id) { return isValidTrainerId(id); },
        kTrainerListColumnCount, makeTrainerWindow);
    return picker;
}

int runTrainerList(std::uint16_t* ids, std::uint32_t limit, std::uint32_t columnMask, std::uint32_t flags,
                   std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow) {
    return trainerPicker().run({ids, limit, columnMask, flags, sortColumn, colour, scrollRow});
}

// The limit of 1 makes this a choice of a single trainer. Read the id from the array after the
// call, since sorting may have moved it.
std::int32_t chooseTrainerFromList(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags,
                                   std::int32_t sortColumn, ListRowColourCallback colour, std::uint32_t scrollRow) {
    return trainerPicker().chooseIndex({ids, 1, columnMask, flags, sortColumn, colour, scrollRow});
}

std::uint32_t chooseTrainer(const std::uint16_t* trainers, std::uint32_t columnMask, std::uint32_t flags) {
    // The list sorts its rows in place; the caller's array stays as it is.
    std::vector<std::uint16_t> ids;
    // The size test comes before the read, so at most kNoTrainer (90) entries are looked at even
    // when the array has no end mark.
    while (trainers != nullptr && ids.size() < kNoTrainer && isValidTrainerId(trainers[ids.size()])) {
        ids.push_back(trainers[ids.size()]);
    }
    // A list that cannot be cancelled is only opened with someone to choose.
    if (ids.empty()) return kNoTrainer;
    // The list finds its end at the first invalid id, so the copy needs this mark. data() is taken
    // afterwards, because push_back may move the storage.
    ids.push_back(static_cast<std::uint16_t>(kNoTrainer));
    return trainerPicker().choose({ids.data(), 1, columnMask, flags, kTrainerColumnName});
}

// Sorts the caller's own array, at first by the number of the player's horses. A cancelled list's
// -1 comes back as 0xFFFFFFFF, so compare with that and not with a negative number.
std::uint32_t chooseTrainerIndex(std::uint16_t* trainers, std::uint32_t start) {
    return static_cast<std::uint32_t>(chooseTrainerFromList(trainers, kTrainerHomeColumns, kTrainerHomeFlags,
                                                            kTrainerColumnPlayerHorses, nullptr, start));
}

void closeTrainerList() { trainerPicker().close(); }

}  // namespace qv
