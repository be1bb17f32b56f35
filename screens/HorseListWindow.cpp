/*
 * Supplies the horse side of a picker: the column table, the text of each cell and the numbers or
 * name keys the rows sort by. The shared picker window asks for these by row and column, and a row
 * leads to its horse through rowId. One static Picker serves the functions at the end and gets its
 * window from makeHorseWindow. The next-race text and its sort key test the same cases separately,
 * so a change to one needs the same change in the other.
 */
#include "screens/HorseListWindow.h"

#include <array>

#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "ui/views/ListNames.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kHorseListColumnCount = 6;

// The entries stand in the order of the HorseListColumn ids; a new column needs its id, its entry
// here and its cases in sortKey and cellText.
const std::array<ListColumn, kHorseListColumnCount> kHorseListColumns = {{
    {"馬名"_sj, 30},
    {"齢性"_sj, 6},
    {"厩舎"_sj, 11},
    {"馬主"_sj, 19},
    {"条件"_sj, 8},
    {"次走"_sj, 49},
}};

// The id test comes first, so the weeks at pasture are read only for horses of the main table.
bool isMainHorseAtPasture(std::uint32_t horse) { return isMainHorseId(horse) && horseWeeksAtPasture(horse) != 0; }

const char* ownerText(std::uint32_t owner) {
    return isCompanyOwner(owner) ? ownerCompanyName(owner) : ownerPersonName(owner);
}

void fillHorseNameKey(std::uint32_t horse, std::uint8_t* key) { listHorseNameKey(horse, key); }

PickerListWindow* makeHorseWindow(std::uint16_t* ids, ListRowColourCallback colour) {
    return new HorseListWindow(ids, colour);
}

}  // namespace

const char* horseNextRaceText(std::uint32_t horse, char* out, std::size_t capacity) {
    const RaceKey key = horseNextRace(horse);
    if (!isValidRaceKey(key)) {
        formatString(out, capacity, "%s", isMainHorseAtPasture(horse) ? "放牧中"_sj : "未定"_sj);
        return out;
    }
    // Month and week count from 0 in the key and from 1 on screen: month 3, week 1 shows as 4/2.
    // The race number below is raised by 1 in the same way.
    const std::uint32_t month = key.month() + 1;
    const std::uint32_t week = key.week() + 1;
    const std::uint32_t track = raceKeyTrack(key);
    const char* race = raceName(raceOfKey(key));
    if (isOverseasRaceKey(key)) {
        formatString(out, capacity, "%y/%y%s %s", month, week, countryShortName(trackCountry(track)), race);
    } else if (isLocalRaceKey(key)) {
        formatString(out, capacity, "%y/%y%s %s", month, week, trackName(track), race);
    } else {
        formatString(out, capacity, "%y/%y%s%s曜%yＲ %s"_sj, month, week, trackName(track), raceKeyDayName(key.day()),
                     key.number() + 1, race);
    }
    return out;
}

std::uint32_t horseNextRaceSortKey(std::uint32_t horse) {
    const RaceKey key = horseNextRace(horse);
    // These two values lie far above the dated keys, so horses without a race gather at the end,
    // those at pasture just before the undecided.
    if (!isValidRaceKey(key)) return isMainHorseAtPasture(horse) ? 0xFFFFFFFEu : 0xFFFFFFFFu;
    const std::uint32_t month = key.month();
    // A race in the current week still counts as this year's. In month 5, week 2, a race of month
    // 5, week 1 is next year's.
    const bool nextYear = month < currentMonth() || (month == currentMonth() && key.week() < currentWeek());
    // Adding 0xFFFF lifts next year's races above this year's and keeps their own order: the word
    // 0x0100 becomes 0x100FF.
    return nextYear ? std::uint32_t{key.word()} + 0xFFFFu : std::uint32_t{key.word()};
}

HorseListWindow::HorseListWindow(std::uint16_t* rowIds, ListRowColourCallback colour)
    : PickerListWindow(rowIds, colour, kHorseListColumns.data(), kHorseListColumnCount) {}

std::uint32_t HorseListWindow::sortKey(int row, int columnId) {
    const std::uint32_t horse = rowId(row);
    switch (columnId) {
        case kHorseColumnAgeSex: {
            const std::uint32_t sex = horseSex(horse);
            // Age decides first, as the sex part stays below 10. At age 4, sex 0 gives 42, sex 1
            // gives 41 and any other 40.
            return horseAge(horse) * 10 + (sex < 2 ? 2 - sex : 0);
        }
        case kHorseColumnTrainer: return horseTrainer(horse);
        case kHorseColumnOwner: return horseOwner(horse);
        // Class decides first and earnings break ties, which holds while the earnings stay below
        // 1000000: class 3 with 2400 gives 3002400.
        case kHorseColumnClass: return horseClass(horse) * 1000000 + horseEffectiveClassEarnings(horse);
        case kHorseColumnNextRace: return horseNextRaceSortKey(horse);
        default: return 0;
    }
}

const char* HorseListWindow::cellText(int row, int pos) {
    const std::uint32_t horse = rowId(row);
    switch (columnAtPosition(pos)) {
        case kHorseColumnName: return horseNameWithMark(horse, 0);
        case kHorseColumnAgeSex: return cell("%y%s", horseAge(horse), horseSexName(horse));
        case kHorseColumnTrainer: return trainerShortName(horseTrainer(horse));
        case kHorseColumnOwner: return ownerText(horseOwner(horse));
        case kHorseColumnClass: return horseClassText(horse);
        // Built in the window's own buffer, so the pointer stays good after the return, until the
        // buffer is written again.
        case kHorseColumnNextRace: return horseNextRaceText(horse, cellText_, sizeof cellText_);
        default: return "";
    }
}

int HorseListWindow::sortRows(int columnId) {
    // Names need a text key for each horse; sortKey has no case for this column and would give 0
    // for every row.
    if (columnId == kHorseColumnName) return sortRowsByText(kHorseIdCount, fillHorseNameKey);
    return sortRowsByNumber(columnId);
}

Picker& horsePicker() {
    // Built on the first call and kept from then on, so all the functions below work on the same
    // picker state.
    static Picker picker(
        static_cast<std::uint16_t>(kNoHorse), [](std::uint32_t id) { return isValidHorseId(id); },
        kHorseListColumnCount, makeHorseWindow);
    return picker;
}

int openHorsePicker(const PickerCall& call) { return horsePicker().run(call); }

std::uint16_t chooseHorse(const PickerCall& call) { return horsePicker().choose(call); }

std::int32_t chooseHorseIndex(const PickerCall& call) { return horsePicker().chooseIndex(call); }

void closeHorsePicker() { horsePicker().close(); }

void redrawHorsePickerRow(int row) { horsePicker().redrawRow(row); }

}  // namespace qv
