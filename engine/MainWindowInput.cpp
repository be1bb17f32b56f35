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
    return screen != nullptr && (screen->mouse().leftDown != 0 || screen->mouse().rightDown != 0) ? 1 : 0;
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

int takeMainInput() {
    Screen* screen = inputMainScreen();
    if (screen == nullptr) return 0;
    int seen = 0;
    if (mainButtonDown() != 0) {
        seen = 1;
        while (mainButtonDown() != 0) {
            if (screen->mouse().leftDown != 0 && screen->mouse().rightDown != 0) break;
        }
    }
    if (takeMainKey() != 0) seen = 1;
    screen->flushInputQueues();
    screen->clearMouseButtons();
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
