#include "ui/InputWaits.h"

#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/TextCanvas.h"

namespace qv {

// The Screen is looked up at every step: a message pumped inside may close it.

bool isMouseButtonDown(plat::WindowHandle window) {
    Screen* screen = screenOfWindow(window);
    return screen != nullptr ? screen->screenIsButtonDown() : 0;
}

void waitRelease(plat::WindowHandle window) {
    while (isMouseButtonDown(window) != 0) {
    }
}

int takeKey(plat::WindowHandle window) {
    Screen* screen = screenOfWindow(window);
    return screen != nullptr ? screen->screenTakeKey() : 0;
}

void waitNoInput(plat::WindowHandle window) {
    for (;;) {
        if (isMouseButtonDown(window) != 0) continue;
        if (takeKey(window) == 0) return;
    }
}

namespace {

// A click counts once it is let go, or at once when both buttons are pressed: 1 when a button
// was down.
int takeInputClick(plat::WindowHandle window) {
    if (isMouseButtonDown(window) == 0) return 0;
    while (isMouseButtonDown(window) != 0) {
        Screen* screen = screenOfWindow(window);
        if (screen == nullptr) break;
        if (screen->isLeftButtonDown() != 0 && screen->isRightButtonDown() != 0) break;
    }
    return 1;
}

// Whether the Screen has a button down on record (read without pumping).
bool inputButtonOnRecord(plat::WindowHandle window) {
    Screen* screen = screenOfWindow(window);
    if (screen == nullptr) return false;
    const MouseButtons buttons = screen->recordedButtons();
    return buttons.left != 0 || buttons.right != 0;
}

}  // namespace

int takeInput(plat::WindowHandle window) {
    int seen = takeInputClick(window);
    const bool heldBefore = inputButtonOnRecord(window);
    if (takeKey(window) != 0) seen = 1;
    // The key's look pumps a message too: a press that it brings in is a click like the one
    // above, taken now rather than cleared with the flags below.
    if (seen == 0 && !heldBefore && inputButtonOnRecord(window)) seen = takeInputClick(window);
    if (Screen* screen = screenOfWindow(window)) {
        screen->flushInputQueues();
        screen->clearMouseButtons();
    }
    return seen;
}

void waitFramesPumped(int n) {
    pumpOneMessage();
    for (int i = 0; i < n; ++i) waitFrames(1);
}

int waitInputOrTenths(int n, plat::WindowHandle window) {
    // Six frames make a tenth of a second.
    for (int i = 0; i < 6 * n; ++i) {
        waitFramesPumped(1);
        if (takeInput(window) != 0) return 1;
    }
    return 0;
}

int waitSecondsOrInput(int seconds, plat::WindowHandle window) {
    return waitInputOrTenths(10 * seconds, window);
}

void waitClickOrKey(plat::WindowHandle window) {
    // Without a back end or a Screen no input can ever come.
    while (plat::hasBackend() && screenOfWindow(window) != nullptr) {
        if (waitInputOrTenths(2, window) != 0) break;
        if (isRandomStir() != 0) nextRandom();
        if (isMouseButtonDown(window) != 0) break;
    }
    waitRelease(window);
}

void waitForClick(plat::WindowHandle window) {
    setCursorKind(kCursorWaiting);
    waitClickOrKey(window);
    restoreCursorKind();
}

void installPrintWaits() {
    PrintWaits waits;
    waits.shortPause = [] { waitInputOrTenths(5, mainWindowHandle()); };
    waits.waitForClick = [] { waitForClick(mainWindowHandle()); };
    setPrintWaits(waits);
}

}  // namespace qv
