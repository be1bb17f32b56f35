#include "game/Shutdown.h"

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/ProcessStart.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "game/GameMain.h"
#include "platform/ExitCodes.h"
#include "race/Services.h"
#include "raceday/Services.h"
#include "ui/InputWaits.h"
#include "ui/views/GameMessageReader.h"

namespace qv {

namespace {

constexpr MainWindowKey kFarewellPicture = pic::mainwin::Farewell;
constexpr std::uint32_t kFarewellMilliseconds = 1000;

}  // namespace

void showFarewellPicture() {
    if (!PackMem.isAllocated()) return;
    beginDraw(MainCanvas);
    mainWindowGroup.drawGroupPicture(kFarewellPicture, 0, 0, kRasterCopy, MainCanvas);
    endDraw(MainCanvas);
    // Up to one second by the clock, not by counting frames: the input checks between the
    // frames would stretch a count of sixty past the second.
    const plat::WindowHandle main = mainWindowHandle();
    const std::uint32_t start = currentTickCount();
    while (takeInput(main) == 0 && currentTickCount() - start < kFarewellMilliseconds) pumpOneMessage();
}

void shutdownGame() {
    shutdownStarted = 1;
    stopMusic(0);
    // The loader is asked to stop and joined before anything it may still touch goes away.
    stopGraphicsThread();
    resetCursor();
    hideTicketWindow();
    closeTicketScreen();
    showFarewellPicture();
    // The windows still open (a card kept open beside a talk, the message window) are closed
    // while what they use is still there.
    endApplication();
    gameMessageReader.closeMessageFile();
    releasePictureCache(mainPictureCache);
    releaseFaceCache();
    raceWindowGroup.closeGroupFile();
    horseGroup.closeGroupFile();
    mainWindowGroup.closeGroupFile();
    restoreCustomGlyphs();
    deleteFonts();
    terminateSoundManager();
    freeAllMemoryBlocks();
    exitApplication(plat::kExitQuit);
}

}  // namespace qv
