#include "engine/MainWindowInput.h"

#include "engine/Application.h"
#include "engine/Screen.h"

namespace qv {
namespace {

Screen* inputMainScreen() { return plat::hasBackend() ? screenOfWindow(mainWindowHandle()) : nullptr; }

}  // namespace

int mainButtonDown() {
    pumpOneMessage();
    Screen* screen = inputMainScreen();
    if (screen == nullptr) return 0;
    const MouseButtons buttons = screen->takeRecordedButtons();
    return buttons.left != 0 || buttons.right != 0 ? 1 : 0;
}

void waitMainRelease() {
    while (mainButtonDown() != 0) {
    }
}

int takeMainKey() {
    pumpOneMessage();
    Screen* screen = inputMainScreen();
    std::int16_t code = 0;
    return screen != nullptr ? screen->keyQueue().pop(code) : 0;
}

namespace {

// Whether the main Screen has a button down on record (read without pumping).
bool mainButtonOnRecord() {
    Screen* screen = inputMainScreen();
    if (screen == nullptr) return false;
    const MouseButtons buttons = screen->recordedButtons();
    return buttons.left != 0 || buttons.right != 0;
}

// A click counts once it is let go, or at once when both buttons are pressed: 1 when a button
// was down.
int takeMainClick() {
    if (mainButtonDown() == 0) return 0;
    while (mainButtonDown() != 0) {
        Screen* screen = inputMainScreen();
        if (screen == nullptr) break;
        const MouseButtons buttons = screen->recordedButtons();
        if (buttons.left != 0 && buttons.right != 0) break;
    }
    return 1;
}

}  // namespace

int takeMainInput() {
    if (inputMainScreen() == nullptr) return 0;
    int seen = takeMainClick();
    const bool heldBefore = mainButtonOnRecord();
    if (takeMainKey() != 0) seen = 1;
    // As in the toolkit's takeInput: a press that the key's pumped message brings in is a click.
    if (seen == 0 && !heldBefore && mainButtonOnRecord()) seen = takeMainClick();
    if (Screen* screen = inputMainScreen()) {
        screen->flushInputQueues();
        screen->clearMouseButtons();
    }
    return seen;
}

int waitMainInputOrTenths(int n) {
    for (int i = 0; i < 6 * n; ++i) {
        pumpOneMessage();
        waitFrames(1);
        if (takeMainInput() != 0) return 1;
    }
    return 0;
}

}  // namespace qv
