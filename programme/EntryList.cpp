/*
 * Settles the jockeys of the listed horses' planned races, so that no jockey is left with races in
 * two areas. showEntryList opens the window on the caller's arrays, which are sorted in place by
 * race; each row's race and jockey are then copied into the window's own tables. A change of
 * jockey touches only the copy, and decide writes the copies back to the planned races once no
 * conflict is left. Row i must mean the same horse in the borrowed arrays and in both tables, so
 * the sort comes before the tables are filled.
 */
#include "programme/EntryList.h"

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/MergeSorter.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/EntryRegistration.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "screens/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {
constexpr std::uint32_t kListRaceInfoMode = 2;

constexpr EntryRowsLayout kEntryListLayout = {2571, 72,  568, 15, 3,   {16, 184, 480}, {160, 288, 48}, 16, 520, -1, 0,
                                              -1,   500, 8,   6,  552, false};

}  // namespace

EntryListWindow::EntryListWindow() : EntryRowsWindow(kEntryListLayout) {}

// Keeps the caller's pointers and reorders the arrays behind them; commitJockeys reads them again,
// so they must outlive the window. Horses past kEntryRowsMax get no row and are not committed.
void EntryListWindow::openEntryList(std::uint32_t count, std::uint16_t* horses, std::uint32_t* planIndexes) {
    count = std::min(count, kEntryRowsMax);
    horses_ = horses;
    planIndexes_ = planIndexes;
    std::array<std::uint32_t, kEntryRowsMax> keys{};
    for (std::uint32_t i = 0; i < count; ++i) {
        const RaceId race = raceOfKey(ownHorsePlannedRace(findOwnHorse(horses[i]), planIndexes[i]));
        // Prize class outweighs grade, and grade outweighs race number, as long as grade stays
        // below 256 and the number below 65536: class 3, grade 8, number 20 gives 0x03080014.
        keys[i] = (racePrizeClass(race) << 24) + (raceGrade(race) << 16) + race.number();
    }
    MergeSorter<std::uint32_t, std::uint16_t, std::uint32_t>::sort(0, count, compareUnsigned, keys.data(), horses,
                                                                   planIndexes);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The own-horse slot is looked up again because the sort may have put another horse in row
        // i.
        const std::uint32_t slot = findOwnHorse(horses[i]);
        races_[i] = ownHorsePlannedRace(slot, planIndexes[i]);
        jockeys_[i] = static_cast<std::uint16_t>(ownHorseEntryJockey(slot));
    }
    openRows(count);
}

// A row without a jockey books nobody, so it takes no part in the test.
bool EntryListWindow::isJockeyInTwoAreas(std::uint32_t jockey) const {
    if (!isValidJockeyId(jockey)) return false;
    // 0xFF stands for no area seen yet. For a jockey with rows in areas 1, 1 and 2, the first row
    // stores 1, the second agrees and the third returns true.
    std::uint32_t firstArea = 0xFF;
    for (std::uint32_t i = 0; i < rowCount(); ++i) {
        if (jockeys_[i] != jockey) continue;
        const std::uint32_t a = races_[i].area();
        if (firstArea == 0xFF) {
            firstArea = a;
        } else if (a != firstArea) {
            return true;
        }
    }
    return false;
}

bool EntryListWindow::noJockeyConflicts() const {
    for (std::uint32_t i = 0; i < rowCount(); ++i) {
        if (isJockeyInTwoAreas(jockeys_[i])) return false;
    }
    return true;
}

void EntryListWindow::commitJockeys() const {
    for (std::uint32_t i = 0; i < rowCount(); ++i)
        setPlannedRaceJockey(findOwnHorse(horses_[i]), planIndexes_[i], jockeys_[i]);
}

// Nothing is written while a conflict remains: the message is shown, no exit is requested and the
// player can go on changing jockeys.
void EntryListWindow::decide() {
    if (noJockeyConflicts()) {
        commitJockeys();
        requestModalExit();
        return;
    }
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::JockeyInTwoAreas).c_str(), mainWindowHandle());
}

void EntryListWindow::confirmByRightButton() {
    // A yes (1) still goes through decide, so the right button cannot get past the conflict test.
    if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::ConfirmAndClose).c_str(), mainWindowHandle()) == 1)
        decide();
}

void EntryListWindow::drawHeadings() {
    const EntryHeading headings[] = {
        {72, "出走馬"_sj}, {216, "開催"_sj}, {320, "レース"_sj}, {416, "クラス"_sj}, {488, "騎手"_sj}};
    drawEntryHeadings(*this, headings, kWhite);
}

void EntryListWindow::drawRow(std::uint32_t i, int y) {
    const RaceKey key = races_[i];
    const RaceId race = raceOfKey(key);
    setTextColour(kRasterTransparent, kWhite, 0);
    drawTextAt(*this, 16, y, horseName(horses_[i]), 18);
    setTextColour(kRasterTransparent, kBlack, 0);
    printText(184, y, countryName(trackCountry(raceKeyTrack(key))), 255);
    setTextColour(kRasterTransparent, raceGradeAtLeast(race, 8) ? raceGradeColour(race) : kWhite, 0);
    drawTextAt(*this, 288, y, raceName(race), 14);
    printText(408, y, raceGradeName(shownRaceGrade(raceGrade(race))), 255);
    // Tested afresh at each drawing against all rows, so both rows of a conflict turn red.
    setTextColour(kRasterTransparent, isJockeyInTwoAreas(jockeys_[i]) ? kPlayersRed : kBlack, 0);
    printText(480, y, isValidJockeyId(jockeys_[i]) ? jockeyShortName(jockeys_[i]) : " ---- ", 255);
}

void EntryListWindow::changeJockey(std::uint32_t i) {
    const std::uint32_t horse = horses_[i];
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageJockey(jockeys_[i], 0);
    setMessageTrainer(trainer, 0);
    if (askYesNoOnce(trainerFaceId(trainer), messageText(msg::AskChangeTravelJockey).c_str(), mainWindowHandle()) != 1)
        return;
    const std::uint32_t chosen = pickTravellingJockey(trainer, kJockeyColumnName);
    // Without a valid choice the row keeps its former jockey.
    if (isValidJockeyId(chosen)) jockeys_[i] = static_cast<std::uint16_t>(chosen);
}

void EntryListWindow::clickCell(std::uint32_t column, std::uint32_t i) {
    switch (column) {
        case 0: showTravellingHorseCard(horses_[i], races_[i]); break;
        case 1: showRaceInfo(races_[i], kListRaceInfoMode, kNoHorse); break;
        default:
            changeJockey(i);
            // All rows are repainted, not just row i, because the change can set or clear the red
            // of another row with the same jockey.
            repaintRows();
            break;
    }
}

void showEntryList(std::uint32_t count, std::uint16_t* horses, std::uint32_t* planIndexes) {
    if (count == 0 || horses == nullptr || planIndexes == nullptr) return;
    EntryListWindow window;
    window.openEntryList(count, horses, planIndexes);
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::CheckTheJockeys).c_str(), mainWindowHandle());
    runModal(mainWindowHandle());
    window.closeEntryWindow();
}

}  // namespace qv
