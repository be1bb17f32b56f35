/*
 * Connects the game to the engine and runs it from start-up through the title menu to shutdown.
 * registerGame hands over the hooks and the two entry points; gameMain then keeps control in
 * titleMenuLoop until the player quits. A new, loaded or versus game runs inside that loop and
 * comes back to the title when it ends.
 */
#include "game/GameMain.h"

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/MainWindowHooks.h"
#include "engine/ProcessStart.h"
#include "engine/TextCanvas.h"
#include "game/NewGame.h"
#include "game/SaveLoad.h"
#include "game/Season.h"
#include "game/Services.h"
#include "game/StartUp.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "ui/ChoiceList.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/TextEntryField.h"
#include "ui/views/GameMessageReader.h"
#include "versus/Services.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr MainWindowKey kGameMainTitlePicture = pic::mainwin::Title;
constexpr std::uint32_t kTitleMenuRows = 10;

void drawTitlePicture() {
    beginDraw(MainCanvas);
    mainWindowGroup.drawGroupPicture(kGameMainTitlePicture, 0, 0, kRasterCopy, MainCanvas);
    endDraw(MainCanvas);
}

}  // namespace

const std::array<const char*, 4>& titleMenuTexts() {
    static const std::array<const char*, 4> texts = {
        "最初から"_sj.c_str(),
        "続きから"_sj.c_str(),
        "対戦レース"_sj.c_str(),
        "終了"_sj.c_str(),
    };
    return texts;
}

void registerGame() {
    installPrintWaits();
    installMessageWindowHooks();
    setChronicleMessageSource([](MessageNumber message) { return messageText(message); });
    installTextEntryHooks();
    GameEntryPoints entries;
    entries.gameMain = gameMain;
    entries.shutdownGame = shutdownGame;
    setGameEntryPoints(entries);
}

void gameMain() {
    startUp();
    pushHelpContext(HelpContext::Title);
    titleMenuLoop();
    popHelpContext();
    shutdownGame();
}

// Turns any nonzero result of the load command into 1.
int continueGame() { return loadCommand() != 0 ? 1 : 0; }

void titleMenuLoop() {
    // The picture is redrawn only after a game or versus mode has been run; a cancelled new game
    // or load leaves it as it is.
    bool titleShown = false;
    for (;;) {
        if (!titleShown) {
            drawTitlePicture();
            titleShown = true;
        }
        // Music and effects are on at the title whatever the last game's options were.
        setMusicOn(1);
        setSoundOn(1);
        const int choice = askChoice(static_cast<std::uint32_t>(titleMenuTexts().size()),
                                     titleMenuTexts().data(), 0, mainWindowHandle(), 0, kTitleMenuRows, 0);
        switch (choice) {
            case kTitleQuit:
                return;
            case kTitleNewGame:
                if (startNewGame() != 0) {
                    // The planned races are counted before the season starts, for a new and a
                    // loaded game alike.
                    countPlannedRaces();
                    runSeason();
                    titleShown = false;
                }
                break;
            case kTitleContinue:
                if (continueGame() != 0) {
                    // Only a loaded game sets this mark, and it does so before the season runs.
                    setResumedThisWeek(1);
                    countPlannedRaces();
                    runSeason();
                    titleShown = false;
                }
                break;
            case kTitleVersus:
                // The flag is on just for the length of versusMode, so it must be cleared again
                // before the menu returns.
                setVersusModeActive(1);
                versusMode();
                setVersusModeActive(0);
                titleShown = false;
                break;
            // A menu that ended without a choice is simply asked again.
            default:
                break;
        }
    }
}

}  // namespace qv
