// Stand-in until the stable and farm management subsystem lands (listed in
// docs/stand-ins.md): the home screen is a plain backdrop with the status header, a notice of
// what cannot be played yet and six choices: "次の週へ", that ends the weekday, "システム",
// the system menu (which may end the game), "調教", the week's workouts, "所有馬", a horse's
// commands, "レコード", the records window, and "情報", the lists of the world's horses,
// jockeys and broodmares. The weekly update and the remembered selections work as the real
// screen's do; no base events, visits or buttons.
#include "stable/HomeScreen.h"

#include <cstring>
#include <string>

#include "engine/Application.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "game/Services.h"
#include "game/world/GameHelpers.h"
#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/WeeklyRaceSlots.h"
#include "programme/screens/Services.h"
#include "race/Services.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/MessageBox.h"
#include "ui/views/GameMessageReader.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kNoRememberedHorse = 3840;
constexpr std::uint32_t kNoRememberedMare = 2466;
constexpr Colour kBackdrop = 0x2D6B;
constexpr Colour kHeaderPanel = 0x0C63;
constexpr int kChoiceListTop = 216;
constexpr MessageNumber kStandInNotice = 36;

bool homeOpen = false;
std::uint32_t rememberedHorse = kNoRememberedHorse;
std::uint32_t rememberedMare = kNoRememberedMare;

void logLine(const char* line) {
    if (plat::hasBackend()) plat::backend().log(line);
}

// A list of the world's records kept on screen while the player picks row after row; each
// pick shows its card (a card not there yet only says so). Ends when the list is cancelled.
template <class Choose, class Show>
void browseList(std::uint16_t* ids, Choose choose, Show show) {
    std::uint32_t scroll = 0xFFFF;
    for (;;) {
        const std::int32_t row = choose(ids, scroll);
        if (row < 0) return;
        scroll = static_cast<std::uint32_t>(row);
        show(ids[row]);
    }
}

void informationLists() {
    static const char* const rows[] = {"競走馬"_sj.c_str(), "騎手"_sj.c_str(), "繁殖牝馬"_sj.c_str()};
    static std::uint16_t ids[kNoHorse + 1];
    constexpr std::uint32_t kKeptOpen = 0x180;
    switch (askChoice(3, rows, 1, mainWindowHandle(), 0, 10, 0)) {
        case 0:
            // The horses of the home regions: the abroad tables would make a long wait.
            findHorsesByFlags(0xC0000000u, ids);
            browseList(
                ids,
                [](std::uint16_t* list, std::uint32_t scroll) {
                    return chooseHorseIndex(list, 0x3E, kKeptOpen, kHorseColumnClass, nullptr, scroll);
                },
                [](std::uint32_t horse) { showInformationHorseCard(horse); });
            break;
        case 1:
            findJockeysByFlags(0, ids);
            browseList(
                ids,
                [](std::uint16_t* list, std::uint32_t scroll) {
                    return chooseJockeyIndex(list, 0x7FE, kKeptOpen, kJockeyColumnWins, nullptr, scroll, false, 0,
                                             nullptr);
                },
                [](std::uint32_t) { showNotYetPlayable("jockey card"); });
            break;
        case 2:
            findMaresByFlags(0, ids);
            browseList(
                ids,
                [](std::uint16_t* list, std::uint32_t scroll) {
                    return chooseMareIndex(list, 0xFFE, kKeptOpen, kMareColumnPrice, nullptr, scroll, false, 0,
                                           nullptr);
                },
                [](std::uint32_t) { showNotYetPlayable("broodmare card"); });
            break;
        default: break;
    }
}

// Until the information cards are there, a horse's card is its row of commands.
void runOwnHorseCommands(std::uint32_t horse) {
    struct Command {
        const char* text;
        std::uint32_t id;
    };
    static const Command kCommands[] = {
        {"ローテーション"_sj.c_str(), 264}, {"放牧の相談"_sj.c_str(), 265}, {"調子の相談"_sj.c_str(), 266},
        {"騎手の変更"_sj.c_str(), 267},     {"メモ"_sj.c_str(), 268},       {"出走予定"_sj.c_str(), 269},
        {"引退"_sj.c_str(), 270},           {"主戦騎手"_sj.c_str(), 271},   {"馬具"_sj.c_str(), 272},
    };
    HorseCardView card;
    card.horse = horse;
    card.buttonFlags = 0x800;
    for (;;) {
        const char* texts[std::size(kCommands)];
        std::uint32_t ids[std::size(kCommands)];
        std::uint32_t n = 0;
        for (const Command& c : kCommands) {
            if ((c.id == 265 && !card.showButton265) || (c.id == 267 && !card.showButton267)) continue;
            texts[n] = c.text;
            ids[n++] = c.id;
        }
        const int chosen = askChoice(n, texts, 1, mainWindowHandle(), 0, 10, 0);
        if (chosen < 0 || static_cast<std::uint32_t>(chosen) >= n) return;
        if (runHorseCardCommand(card, ids[chosen]) >= 0) return;
    }
}

void consultAboutOwnHorse() {
    std::uint16_t horses[kStableSlotCount];
    std::uint32_t n = 0;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (isOwnHorseSlotUsed(slot) && isHorseRetired(ownHorseId(slot)) == 0) {
            horses[n++] = static_cast<std::uint16_t>(ownHorseId(slot));
        }
    }
    if (n == 0) {
        showMessage("厩舎に馬がいません。"_sj.c_str(), mainWindowHandle());
        return;
    }
    const int chosen = runChoiceList(
        n, [&horses](std::uint32_t i) { return horseName(horses[i]); }, 1, mainWindowHandle(), 0, 10, 0);
    if (chosen >= 0 && static_cast<std::uint32_t>(chosen) < n) runOwnHorseCommands(horses[chosen]);
}

// The player is told that this screen is not the real one and what it offers, line by line,
// beside the status header: a window opened from the top hides it whole, and the message
// window at the bottom leaves it readable.
void drawStandInNotice() {
    MainCanvas.setTextColour(0, 0x7FFF, kBackdrop);
    int y = 24;
    for (const char* line = messageText(kStandInNotice); *line != '\0'; y += 28) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
        MainCanvas.printText(232, y, std::string(line, length).c_str(), static_cast<int>(length));
        line += length + (end != nullptr ? 1 : 0);
    }
}

}  // namespace

void openHomeScreen(std::uint32_t base) {
    (void)base;
    if (homeOpen) return;
    homeOpen = true;
    if (MainCanvas.surface() == nullptr) return;
    beginDraw(MainCanvas);
    MainCanvas.fillRect(0, 0, 800, 512, 0, kRasterCopy, kBackdrop);
    drawStandInNotice();
    endDraw(MainCanvas);
    drawStatusHeader();
}

void closeHomeScreen(std::uint32_t flag) {
    (void)flag;
    homeOpen = false;
}

bool isHomeScreenOpen() { return homeOpen; }

void resetHomeSelections() {
    rememberedHorse = kNoRememberedHorse;
    rememberedMare = kNoRememberedMare;
}

std::uint32_t homeScreenHorse() { return rememberedHorse; }
void setHomeScreenHorse(std::uint32_t horse) { rememberedHorse = horse; }
std::uint32_t homeScreenMare() { return rememberedMare; }
void setHomeScreenMare(std::uint32_t mare) { rememberedMare = mare; }

// The picker comes with the real home screen; nothing is shown until then.
void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags) {
    (void)count;
    (void)horses;
    (void)cardFlags;
}

// No news ticker on the stand-in screen, so there is nothing to gather again.
void markTickerStale(std::uint32_t flag) { (void)flag; }

void drawStatusHeader() {
    if (!homeOpen || MainCanvas.surface() == nullptr) return;
    beginDraw(MainCanvas);
    MainCanvas.fillRect(16, 16, 192, 64, 0, kRasterCopy, kHeaderPanel);
    MainCanvas.setTextColour(0, 0x7FFF, kHeaderPanel);
    MainCanvas.printAt(24, 24, "%4d年目  %y月%y週"_sj.c_str(), currentYear() + 1, currentMonth() + 1,
                       currentWeek() + 1);
    MainCanvas.printAt(24, 52, "%12k円"_sj.c_str(), playerMoney());
    endDraw(MainCanvas);
}

void homeLoop() {
    playMusic(ownHorseRunsG1ThisWeek() != 0 ? 1 : 0, 1, 0);
    openHomeScreen(homeBase());
    if (isResumedThisWeek() == 0) runWeeklyUpdate();
    setResumedThisWeek(0);
    drawStatusHeader();

    std::uint32_t entries = 0;
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) entries += copyWeeklyEntrants(slot, nullptr, nullptr);
    char line[112];
    formatString(line, "stand-in homeLoop %u/%u/%u money %u entries %u", currentYear() + 1, currentMonth() + 1,
                 currentWeek() + 1, playerMoney(), entries);
    logLine(line);
    watchRaceOnTestEntry();

    static const char* const rows[] = {"次の週へ"_sj.c_str(), "システム"_sj.c_str(), "調教"_sj.c_str(),
                                       "所有馬"_sj.c_str(),   "レコード"_sj.c_str(), "情報"_sj.c_str()};
    for (;;) {
        // Placed where the list of the first two rows stood, so that those keep their places.
        const int choice = askChoiceAt(-1, kChoiceListTop, 6, rows, 0, mainWindowHandle(), 0, 10, 0);
        if (choice == 1) systemMenu();
        if (choice == 2) trainingCommand();
        if (choice == 3) consultAboutOwnHorse();
        if (choice == 4) showNationalRecords();
        if (choice == 5) informationLists();
        if (choice == 0 || isGameOver() != 0) break;
    }
    closeHomeScreen(1);
    setShiftedSeasonPortraits(0);
}

}  // namespace qv
