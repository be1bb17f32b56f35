/*
 * Decides which horses are sent to their next races and with which jockeys, and charges one fee
 * for each horse sent. runEntryRegistration opens the window, which sorts the caller's horses by
 * race, proposes jockeys where none is usable and marks the rows as entered. With money for at
 * least one fee the modal loop runs, and decide commits once the marked rows have jockeys and the
 * fees can be paid; with less, the marks are cleared and the withdrawals committed at once. The
 * December absence rule and the jockey picker here also work outside the window, the picker
 * serving EntryListWindow too.
 */
#include "programme/EntryRegistration.h"

#include <array>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "screens/Services.h"
#include "stable/Services.h"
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

constexpr std::uint32_t kRegistrationJockeyColumns = 0x7FE;
constexpr std::uint32_t kRegistrationRaceInfoMode = 2;
// The limit is inclusive: prestige 10 earns the remark, 9 does not.
constexpr std::uint32_t kPrestigeWorthARemark = 10;
// The December absences rotate through ids 0 to 115; a jockey with a higher id is never away. Four
// a year make 29 groups, so the same four return after 29 years.
constexpr std::uint32_t kRegularJockeys = 116;

// The panel is light: its white is outlined in near-black, and the red of the ＧⅡ races is a
// deeper one (ＧⅢ, ＧⅡ, ＧⅠ).
constexpr Colour kRegistrationGradeColours[3] = {kGradeThreeColour, kMarkedRed, kGradeOneColour};

// clang-format off
constexpr EntryRowsLayout kRegistrationLayout = {
    2570, 72, 616, 3, 3, {64, 232, 528}, {160, 288, 48}, 64, 520, 13, kWhite, 504, 552, 8, 2, 600, true,
    kBlack, kWhite, kNearBlack, kRegistrationGradeColours};
// clang-format on

// The ranking of the travelling jockeys, filled by the finder's filter; a table of its own so
// that the windows' pictures may use the scratch blocks meanwhile.
struct JockeyRanking {
    // keys[k] belongs to ids[k]: the filter appends the key while the finder collects the id, so
    // both must grow in the same order until they are sorted together.
    std::array<std::uint32_t, kJockeyCount + 1> keys{};
    std::array<std::uint16_t, kJockeyCount + 1> ids{};
    std::uint32_t count = 0;
    bool december = false;
};
// The finder hands its filter nothing but the jockey id, so the month and the growing key list
// reach the filter through this shared object. count and december must be set before each search.
JockeyRanking ranking;

std::uint32_t rankJockeyForRegistration(std::uint32_t jockey) {
    if (ranking.december && isJockeyAwayInDecember(jockey)) return 0;
    if (ranking.count < ranking.keys.size()) {
        // Prestige decides first, then career wins, and the random low byte shuffles jockeys equal
        // in both. Prestige 10 with 300 wins gives 0x0A012C00 plus 0 to 254. Wins must stay below
        // 65536, or they would spill into the prestige byte.
        ranking.keys[ranking.count++] =
            (jockeyPrestige(jockey) << 24) + (jockeyCareerWins(jockey) << 8) + randomBelow(255);
    }
    return 1;
}

// The next ranked jockey, none once the list is used up.
std::uint32_t nextRankedJockey(std::uint32_t& cursor, std::uint32_t count) {
    return cursor < count ? ranking.ids[cursor++] : kNoJockey;
}

}  // namespace

bool isJockeyAwayInDecember(std::uint32_t jockey) {
    // For the year 2000: 2000 % 116 = 28, 28 * 4 + 16 = 128, 128 % 116 = 12, so jockeys 12 to 15
    // are away; in 2001 it is 16 to 19. The result is always a multiple of 4, so a group never
    // straddles the end of the range.
    const std::uint32_t b = ((currentYear() % kRegularJockeys) * 4 + 16) % kRegularJockeys;
    for (std::uint32_t k = 0; k < 4; ++k) {
        if (jockey == (b + k) % kRegularJockeys) return true;
    }
    return false;
}

// The same test turned round into the form a finder filter needs, where 1 keeps the jockey.
std::uint32_t isJockeyAvailableInDecember(std::uint32_t jockey) { return isJockeyAwayInDecember(jockey) ? 0 : 1; }

// Offers the jockeys in a list and returns the chosen one, or kNoJockey; nothing is booked here,
// so the caller stores the result and should keep its old jockey when none comes back.
std::uint32_t pickTravellingJockey(std::uint32_t trainer, std::int32_t sortColumn) {
    std::array<std::uint16_t, kJockeyCount + 1> list{};
    // Months count from 0, so 11 is December; in other months no filter is applied.
    const FinderFilter filter = currentMonth() == 11 ? isJockeyAvailableInDecember : nullptr;
    const std::uint32_t n = findJockeys(kHomeRegionPeople, filter, list.data());
    // The list ends with kNoJockey. The array has one element more than there are jockeys, so the
    // end mark fits even when all of them are found.
    list[std::min<std::uint32_t>(n, kJockeyCount)] = static_cast<std::uint16_t>(kNoJockey);
    const std::uint16_t chosen = chooseJockey({.ids = list.data(),
                                               .columnMask = kRegistrationJockeyColumns,
                                               .flags = kListNoCancel,
                                               .sortColumn = sortColumn,
                                               .showMessage = true,
                                               .face = trainerFaceId(trainer),
                                               .message = messageText(msg::PickJockeyPrompt)});
    if (!isValidJockeyId(chosen)) return kNoJockey;
    setMessageJockey(chosen, 0);
    showMessageOnce(trainerFaceId(trainer), messageText(msg::JockeyChosen).c_str(), mainWindowHandle());
    return chosen;
}

EntryRegistrationWindow::EntryRegistrationWindow() : EntryRowsWindow(kRegistrationLayout) {}

// Needs horses_ set and count already limited to kEntryRowsMax. Races are read first because they
// give the sort keys; jockeys are assigned last, so that they follow the sorted rows and the
// leading races get the best-ranked proposals.
void EntryRegistrationWindow::prepareRegistration(std::uint32_t count) {
    const bool december = currentMonth() == 11;
    std::array<std::uint32_t, kEntryRowsMax> keys{};
    for (std::uint32_t i = 0; i < count; ++i) {
        races_[i] = horseNextRace(horses_[i]);
        const RaceId race = raceOfKey(races_[i]);
        keys[i] = (racePrizeClass(race) << 24) + (raceGrade(race) << 16) + race.number();
    }
    MergeSorter<std::uint32_t, std::uint16_t, RaceKey>::sort(0, count, compareUnsigned, keys.data(), horses_,
                                                             races_.data());
    ranking.count = 0;
    ranking.december = december;
    const std::uint32_t found = findJockeys(kHomeRegionPeople, rankJockeyForRegistration, ranking.ids.data());
    // The filter stops adding keys when its table is full but goes on accepting jockeys, so only
    // ids that have a key may be sorted.
    const std::uint32_t ranked = std::min(found, ranking.count);
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, ranked, compareUnsigned, ranking.keys.data(),
                                                                  ranking.ids.data(), nullptr);
    std::uint32_t cursor = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t booked = horseJockey(horses_[i]);
        // A horse's own jockey is kept. Otherwise the next ranked one is proposed, and the cursor
        // never goes back, so each place in the ranking is handed out once.
        std::uint32_t jockey = isValidJockeyId(booked) ? booked : nextRankedJockey(cursor, ranked);
        // Replaces a horse's own jockey who is away this December. The ranking already leaves such
        // jockeys out, so one step is enough; when it is used up, kNoJockey ends the loop and the
        // row stays without a jockey.
        while (december && isValidJockeyId(jockey) && isJockeyAwayInDecember(jockey))
            jockey = nextRankedJockey(cursor, ranked);
        jockeys_[i] = static_cast<std::uint16_t>(jockey);
    }
}

void EntryRegistrationWindow::openEntryRegistration(std::uint32_t count, std::uint16_t* horses) {
    horses_ = horses;
    count = std::min(count, kEntryRowsMax);
    prepareRegistration(count);
    // The marks and tables are filled before openRows, since the rows are drawn from them.
    entered_.fill(1);
    openRows(count);
}

bool EntryRegistrationWindow::introduceEntries() {
    const std::uint32_t money = playerMoney();
    if (money < kRegistrationFee) {
        showMessageOnce(currentSecretaryPortrait(), messageText(msg::RegistrationNoMoneyForAny).c_str(),
                        mainWindowHandle());
        // With all marks cleared, the commitEntries that follows in runEntryRegistration withdraws
        // every horse and charges nothing.
        entered_.fill(0);
        return false;
    }
    openMessageWindow(currentSecretaryPortrait(), nullptr, mainWindowHandle());
    printMessage(messageText(msg::RegistrationOpens).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // Widened to 64 bits so that the product cannot wrap. All rows are still marked here, so this
    // is the full fee; a shortage only brings a warning, and the player can unmark horses.
    if (static_cast<std::uint64_t>(rowCount()) * kRegistrationFee > money) {
        printMessage(messageText(msg::RegistrationNoMoneyForAll).c_str(), ClearFirst::Yes, WaitClick::Yes);
    }
    closeMessageWindow();
    return true;
}

std::uint32_t EntryRegistrationWindow::feeTotal() const {
    std::uint32_t marked = 0;
    // Adds the marks themselves, so a mark must be exactly 0 or 1.
    for (std::uint32_t i = 0; i < rowCount(); ++i) marked += entered_[i];
    return marked * kRegistrationFee;
}

std::int32_t EntryRegistrationWindow::moneyLeft() const {
    // Both sides are made signed before subtracting, so a shortage comes out negative instead of
    // as a huge unsigned number.
    return static_cast<std::int32_t>(playerMoney()) - static_cast<std::int32_t>(feeTotal());
}

// Makes a single remark, the first that applies: nobody sent, too little money, a prestigious new
// jockey, or else good luck to a marked horse picked at random.
void EntryRegistrationWindow::commentOnRegistration() {
    const std::uint32_t fee = feeTotal();
    const FaceKey face = currentSecretaryPortrait();
    if (fee == 0) {
        showMessageOnce(face, messageText(msg::NoneSentAbroad).c_str(), mainWindowHandle());
        return;
    }
    if (fee > playerMoney()) {
        showMessageOnce(face, messageText(msg::RegistrationNoMoneyForAll).c_str(), mainWindowHandle());
        return;
    }
    for (std::uint32_t i = 0; i < rowCount(); ++i) {
        // The remark is for a change of jockey, so a marked horse keeping its own is passed over.
        // The id is checked before its prestige is looked up.
        if (entered_[i] == 0 || jockeys_[i] == horseJockey(horses_[i]) || !isValidJockeyId(jockeys_[i]) ||
            jockeyPrestige(jockeys_[i]) < kPrestigeWorthARemark) {
            continue;
        }
        setMessageHorse(horses_[i], 0);
        setMessageJockey(jockeys_[i], 0);
        showMessageOnce(face, messageText(msg::PrestigiousJockey).c_str(), mainWindowHandle());
        return;
    }
    // Draws again until a marked row comes up. This ends because a fee of 0 has already returned
    // above, so at least one row is marked.
    std::uint32_t i = randomBelow(rowCount());
    while (entered_[i] == 0) i = randomBelow(rowCount());
    setMessageHorse(horses_[i], 0);
    setMessageRace(raceOfKey(races_[i]), 0);
    showMessageOnce(face, messageText(msg::AbroadRaceGoodLuck).c_str(), mainWindowHandle());
}

bool EntryRegistrationWindow::allJockeysChosen() const {
    for (std::uint32_t i = 0; i < rowCount(); ++i) {
        // Withdrawn rows may stay without a jockey. The first marked row lacking one brings the
        // message and ends the search, so it is shown once.
        if (entered_[i] != 0 && !isValidJockeyId(jockeys_[i])) {
            showMessageOnce(currentSecretaryPortrait(), messageText(msg::JockeysNotChosen).c_str(), mainWindowHandle());
            return false;
        }
    }
    return true;
}

bool EntryRegistrationWindow::canPayFees() const {
    if (playerMoney() >= feeTotal()) return true;
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::RegistrationNoMoneyForAll).c_str(),
                    mainWindowHandle());
    return false;
}

// Makes the marks final without checking jockeys or money; decide does that beforehand, and the
// path without money has nothing marked.
void EntryRegistrationWindow::commitEntries() {
    const std::uint32_t fee = feeTotal();
    for (std::uint32_t i = 0; i < rowCount(); ++i) {
        if (entered_[i] != 0) {
            setHorseStatus(horses_[i], HorseStatus::Abroad);
            setOwnHorseEntryJockey(findOwnHorse(horses_[i]), jockeys_[i]);
        } else {
            advanceWithdrawnPlan(horses_[i]);
        }
    }
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
    spendPlayerMoney(fee);
}

void EntryRegistrationWindow::decide() {
    // The jockey test comes first and the money test is skipped if it fails, so one attempt brings
    // at most one complaint. Either failure leaves the horses, the money and the window as they
    // are.
    if (!allJockeysChosen() || !canPayFees()) return;
    commitEntries();
    requestModalExit();
}

void EntryRegistrationWindow::confirmByRightButton() {
    if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::ConfirmAndClose).c_str(), mainWindowHandle()) != 1)
        return;
    decide();
}

void EntryRegistrationWindow::drawHeadings() {
    const EntryHeading headings[] = {{20, "出否"_sj},    {120, "出走馬"_sj}, {264, "開催"_sj},
                                     {368, "レース"_sj}, {464, "クラス"_sj}, {536, "騎手"_sj}};
    drawEntryHeadings(*this, headings, kWhite, kNearBlack);
}

void EntryRegistrationWindow::drawRow(std::uint32_t i, int y) {
    const bool marked = entered_[i] != 0;
    const RaceKey key = races_[i];
    const RaceId race = raceOfKey(key);
    // A text of the row in its colour; fitted to n bytes, the whole text for 0. The white of a
    // marked horse is outlined.
    const auto text = [&](int x, const char* s, int n, Colour colour) {
        if (colour == kWhite) {
            if (n != 0) {
                drawOutlinedTextAt(*this, x, y, s, n, colour, kNearBlack);
            } else {
                drawOutlinedText(*this, x, y, s, colour, kNearBlack);
            }
            return;
        }
        setTextColour(kRasterTransparent, colour, 0);
        if (n != 0) {
            drawTextAt(*this, x, y, s, n);
        } else {
            printText(x, y, s, 255);
        }
    };
    // A withdrawn row is drawn in plain black, without its grade colour; the country is black in
    // both cases.
    const Colour plain = marked ? kWhite : kBlack;
    text(64, horseName(horses_[i]), 18, plain);
    text(232, countryName(trackCountry(raceKeyTrack(key))), 0, kBlack);
    const Colour raceColour = marked && raceGradeAtLeast(race, 8) ? gradeColour(race) : plain;
    text(336, raceName(race), 14, raceColour);
    text(456, raceGradeName(shownRaceGrade(raceGrade(race))), 0, raceColour);
    text(528, isValidJockeyId(jockeys_[i]) ? jockeyShortName(jockeys_[i]) : " ---- ", 0, plain);
}

void EntryRegistrationWindow::changeJockey(std::uint32_t i) {
    const std::uint32_t horse = horses_[i];
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageJockey(jockeys_[i], 0);
    setMessageTrainer(trainer, 0);
    openMessageWindow(jockeyFaceId(jockeys_[i]), nullptr, mainWindowHandle());
    printMessage(messageText(msg::AbroadJockeyKeen).c_str(), ClearFirst::Yes, WaitClick::Yes);
    // The same message window passes from the jockey's face to the trainer's, who asks the
    // question; it is closed before the picker opens.
    setMessageFace(trainerFaceId(trainer));
    const int yes = askInMessageWindow(messageText(msg::AskChangeTravelJockey).c_str(), ClearFirst::Yes);
    closeMessageWindow();
    if (yes != 1) return;
    const std::uint32_t chosen = pickTravellingJockey(trainer, kJockeyColumnWins);
    if (isValidJockeyId(chosen)) jockeys_[i] = static_cast<std::uint16_t>(chosen);
}

void EntryRegistrationWindow::clickCell(std::uint32_t column, std::uint32_t i) {
    // A withdrawn row ignores these clicks, so its jockey cannot be changed until it is marked
    // again.
    if (entered_[i] == 0) return;
    switch (column) {
        case 0: showTravellingHorseCard(horses_[i], races_[i]); break;
        case 1: showRaceInfo(races_[i], kRegistrationRaceInfoMode, kNoHorse); break;
        default:
            changeJockey(i);
            repaintRows();
            break;
    }
}

void runEntryRegistration(std::uint32_t count, std::uint16_t* horses) {
    if (count == 0 || horses == nullptr) return;
    EntryRegistrationWindow window;
    window.openEntryRegistration(count, horses);
    if (window.introduceEntries()) {
        window.commentOnRegistration();
        runModal(mainWindowHandle());
    } else {
        // No modal loop runs on this path, yet the commit is still needed to move on the plans of
        // the withdrawn horses.
        window.commitEntries();
    }
    window.closeEntryWindow();
    drawStatusHeader();
}

}  // namespace qv
