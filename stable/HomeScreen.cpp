// Stand-in until the stable and farm management subsystem lands (listed in
// docs/stand-ins.md): the home screen is a plain backdrop with the status header and three
// choices: "次の週へ", that ends the weekday, "システム", the system menu (which may end the
// game), and "レコード", the records window. The weekly update and the remembered selections
// work as the real screen's do; no base events, visits or buttons.
#include "stable/HomeScreen.h"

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
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kNoHorse = 3840;
constexpr std::uint32_t kNoMare = 2466;
constexpr Colour kBackdrop = 0x2D6B;
constexpr Colour kHeaderPanel = 0x0C63;
constexpr int kChoiceListTop = 216;

bool homeOpen = false;
std::uint32_t rememberedHorse = kNoHorse;
std::uint32_t rememberedMare = kNoMare;

void logLine(const char* line) {
    if (plat::hasBackend()) plat::backend().log(line);
}

}  // namespace

void openHomeScreen(std::uint32_t base) {
    (void)base;
    if (homeOpen) return;
    homeOpen = true;
    if (MainCanvas.surface() == nullptr) return;
    beginDraw(MainCanvas);
    MainCanvas.fillRect(0, 0, 800, 512, 0, kRasterCopy, kBackdrop);
    endDraw(MainCanvas);
    drawStatusHeader();
}

void closeHomeScreen(std::uint32_t flag) {
    (void)flag;
    homeOpen = false;
}

bool isHomeScreenOpen() { return homeOpen; }

void resetHomeSelections() {
    rememberedHorse = kNoHorse;
    rememberedMare = kNoMare;
}

std::uint32_t homeScreenHorse() { return rememberedHorse; }
void setHomeScreenHorse(std::uint32_t horse) { rememberedHorse = horse; }
std::uint32_t homeScreenMare() { return rememberedMare; }
void setHomeScreenMare(std::uint32_t mare) { rememberedMare = mare; }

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

    static const char* const rows[] = {"次の週へ"_sj.c_str(), "システム"_sj.c_str(), "レコード"_sj.c_str()};
    for (;;) {
        // Placed where the list of the first two rows stood, so that those keep their places.
        const int choice = askChoiceAt(-1, kChoiceListTop, 3, rows, 0, mainWindowHandle(), 0, 10, 0);
        if (choice == 1) systemMenu();
        if (choice == 2) showNationalRecords();
        if (choice == 0 || isGameOver() != 0) break;
    }
    closeHomeScreen(1);
    setShiftedSeasonPortraits(0);
}

}  // namespace qv
