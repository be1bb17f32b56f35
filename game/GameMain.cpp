#include "game/GameMain.h"

#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/MainWindowHooks.h"
#include "engine/ProcessStart.h"
#include "ui/InputWaits.h"

namespace qv {

void registerGame() {
    installPrintWaits();
    GameEntryPoints entries;
    entries.gameMain = gameMain;
    entries.shutdownGame = shutdownGame;
    setGameEntryPoints(entries);
}

// Stand-in until the start-up, the title menu and the season loop land (listed in
// docs/stand-ins.md): the main window stays up, empty, and keeps pumping until the player
// quits through the menu or the close button.
void gameMain() {
    for (;;) waitFrames(1);
}

// Stand-in until the full shutdown lands (listed in docs/stand-ins.md): only the steps whose
// subsystems exist run.
void shutdownGame() {
    shutdownStarted = 1;
    resetCursor();
    exitApplication(1);
}

}  // namespace qv
