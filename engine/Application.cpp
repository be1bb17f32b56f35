#include "engine/Application.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "engine/Screen.h"
#include "platform/ExitCodes.h"
#include "platform/Messages.h"

namespace qv {
namespace {

struct Application {
    int exiting = 0;
    ConfirmCallback confirm = nullptr;
    int screenCount = 0;
    Screen* firstScreen = nullptr;
    unsigned wheelScrollLines = 3;
    CloseHandler closeHandler = nullptr;
    plat::WindowHandle mainWindow = 0;
    int ended = 0;  // endApplication has run
};

Application gApp;
// Static initialisation runs on the process's first thread, before main.
const std::thread::id gApplicationThread = std::this_thread::get_id();

// Messages are taken on the application's thread alone: the queue, the windows and the back
// end are its own.
bool canPump() { return plat::hasBackend() && isApplicationThread(); }

void deleteScreen(Screen* screen) {
    screen->screenClose();
    delete screen;
}

void updateMouseButtons(plat::WindowHandle window, std::uint32_t message) {
    for (Screen* s = gApp.firstScreen; s != nullptr; s = s->next) {
        if (s->window() == window) {
            s->screenMouseMessage(message);
        } else {
            s->clearMouseButtons();
        }
    }
}

std::intptr_t handleCommonMessage(plat::WindowHandle window, std::uint32_t message,
                                  std::uintptr_t wParam, std::intptr_t lParam, bool& handled) {
    handled = true;
    switch (message) {
        case plat::WM_SETFOCUS:
            if (Screen* s = screenOfWindow(window)) s->invalidateScreenWindow();
            return 0;
        case plat::WM_PAINT:
            if (Screen* s = screenOfWindow(window)) s->screenPaint();
            return 0;
        case plat::WM_ERASEBKGND:
        case plat::WM_QUERYNEWPALETTE:
        case plat::WM_PALETTECHANGED:
            return 0;
        default:
            break;
    }
    handled = false;
    handleInputMessage(window, message, wParam, lParam);
    return plat::defWindowProc(window, message, wParam, lParam);
}

}  // namespace

void constructApplication() {
    gApp = Application{};
}

int initApplication(plat::WindowHandle mainWindow, int width, int height, ConfirmCallback confirm) {
    gApp.exiting = 0;
    gApp.ended = 0;
    gApp.confirm = confirm;
    if (mainWindow == 0) return 0;
    gApp.mainWindow = mainWindow;
    createScreen(mainWindow, width, height, 1);
    setupWheel();
    // However the process ends, what the game has open is closed first.
    plat::setProcessEndHook(&endApplication);
    return 1;
}

void setCloseHandler(CloseHandler handler) { gApp.closeHandler = handler; }
CloseHandler closeHandler() { return gApp.closeHandler; }
bool isApplicationExiting() { return gApp.exiting != 0 || gApp.ended != 0; }
plat::WindowHandle mainWindowHandle() { return gApp.mainWindow; }

void endApplication() {
    if (gApp.ended != 0) return;
    // From here on nothing closed is drawn back (isApplicationExiting).
    gApp.ended = 1;
    // The windows open on the Screens, whoever keeps them (a card kept at file level, the
    // shared message window), are closed while the back end still stands: the process's own
    // end destroys what is kept at file level only after the back end has gone.
    for (Screen* s = gApp.firstScreen; s != nullptr; s = s->next) s->closeEveryWindow();
}

void exitApplication(int exitCode) {
    if (gApp.exiting) {
        // The main window's WM_DESTROY arrives here from inside the first call: the process
        // ends there, with the first code.
        return;
    }
    gApp.exiting = 1;
    // A back end that hands the end back to its caller instead of ending the process (the
    // headless one under test) unwinds through here: the application has ended, its main
    // window is gone, and the next end in the same process runs in full again.
    struct Ended {
        ~Ended() {
            gApp.exiting = 0;
            gApp.ended = 0;
            gApp.mainWindow = 0;
        }
    } ended;
    const plat::WindowHandle window = gApp.mainWindow;
    endApplication();
    if (window != 0) closeScreen(window);
    gApp.closeHandler = nullptr;
    if (window != 0 && plat::hasBackend()) {
        plat::backend().destroyWindow(window);  // its WM_DESTROY comes back here and returns
    }
    if (plat::hasBackend()) plat::backend().exitProcess(exitCode);
    std::exit(exitCode);
}

bool isApplicationThread() { return std::this_thread::get_id() == gApplicationThread; }

namespace {
void (*gBackgroundWorkStop)() = nullptr;
}  // namespace

void setBackgroundWorkStop(void (*stopAndWait)()) { gBackgroundWorkStop = stopAndWait; }

void stopBackgroundWork() {
    // Only the application's thread waits for the work: the work itself never ends the process.
    if (gBackgroundWorkStop != nullptr && isApplicationThread()) gBackgroundWorkStop();
}

std::intptr_t pumpOneMessage() {
    if (!canPump()) return 0;
    plat::Message message;
    if (!plat::backend().peekMessage(message)) return 0;
    return plat::dispatchMessage(message);
}

std::intptr_t pumpOneMessageWhileWorking() {
    if (!canPump()) return 0;
    plat::Message message;
    if (!plat::backend().peekMessageWhileWorking(message)) return 0;
    return plat::dispatchMessage(message);
}

void pumpAllMessages() {
    if (!canPump()) return;
    plat::Message message;
    while (plat::backend().peekMessage(message)) plat::dispatchMessage(message);
}

void pumpAllMessagesWhileReading() {
    if (!canPump()) return;
    plat::Message message;
    while (plat::backend().peekMessageWhileReading(message)) plat::dispatchMessage(message);
}

void waitFrames(int n) {
    if (n <= 0) return;
    const std::uint32_t start = currentTickCount();
    const std::uint32_t end = start + static_cast<std::uint32_t>(n * 50 / 3);
    // Compared as unsigned like the original, but through the elapsed time so that a tick
    // count wrapping past zero during the wait cannot end it early or make it endless.
    const std::uint32_t length = end - start;
    while (currentTickCount() - start < length) {
        if (!plat::hasBackend()) break;
        pumpOneMessage();
    }
}

void dispatchEvents() {
    EventRecord event;
    for (Screen* s = gApp.firstScreen; s != nullptr; s = s->next) {
        pumpOneMessage();
        if (s->pollScreenWithState(event)) break;
    }
}

std::uint32_t currentTickCount() { return plat::hasBackend() ? plat::backend().ticks() : 0; }

unsigned wheelScrollLines() { return gApp.wheelScrollLines; }

void setupWheel() {
    // The lists scroll this many rows per notch: the system's own setting where it has one,
    // else the usual 3 (there is no separate wheel driver to ask).
    const int lines = plat::hasBackend() ? plat::backend().systemWheelScrollLines() : -1;
    gApp.wheelScrollLines = lines >= 0 ? static_cast<unsigned>(lines) : 3u;
}

void createScreen(plat::WindowHandle window, int width, int height, int centre) {
    auto* screen = new Screen(window, width, height, centre);
    if (gApp.firstScreen == nullptr) {
        gApp.firstScreen = screen;
    } else {
        Screen* last = gApp.firstScreen;
        while (last->next != nullptr) last = last->next;
        last->next = screen;
    }
    ++gApp.screenCount;
}

int closeScreen(plat::WindowHandle window) {
    if (gApp.firstScreen == nullptr) return 0;
    if (window == gApp.mainWindow) {
        Screen* rest = gApp.firstScreen->next;
        while (rest != nullptr) {
            Screen* next = rest->next;
            deleteScreen(rest);
            rest = next;
        }
        deleteScreen(gApp.firstScreen);
        gApp.firstScreen = nullptr;
        gApp.screenCount = 0;
        // The main window is the window of the first Screen: with it gone there is none, and
        // nothing may draw into it or wait for it (a window of a back end since replaced).
        gApp.mainWindow = 0;
        return 1;
    }
    // The first Screen is never removed on behalf of another window.
    for (Screen* prev = gApp.firstScreen; prev->next != nullptr; prev = prev->next) {
        Screen* s = prev->next;
        if (s->window() == window) {
            prev->next = s->next;
            deleteScreen(s);
            --gApp.screenCount;
            return 1;
        }
    }
    return 0;
}

Screen* screenOfWindow(plat::WindowHandle window) {
    for (Screen* s = gApp.firstScreen; s != nullptr; s = s->next) {
        if (s->window() == window) return s;
    }
    return nullptr;
}

Screen* firstScreen() { return gApp.firstScreen; }
int screenCount() { return gApp.screenCount; }

std::intptr_t handleMainWindowMessage(plat::WindowHandle window, std::uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == plat::WM_CLOSE) {
        // Cleared while it runs: a second close during its box finds no handler.
        if (CloseHandler handler = gApp.closeHandler) {
            gApp.closeHandler = nullptr;
            handler();
            gApp.closeHandler = handler;
        }
        return 0;
    }
    if (message == plat::WM_DESTROY) {
        exitApplication(plat::kExitQuit);
        return 0;
    }
    bool handled = false;
    return handleCommonMessage(window, message, wParam, lParam, handled);
}

std::intptr_t handleScreenWindowMessage(plat::WindowHandle window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == plat::WM_CLOSE) {
        if (plat::hasBackend()) plat::backend().destroyWindow(window);
        return 0;
    }
    if (message == plat::WM_DESTROY) {
        if (window == gApp.mainWindow) {
            exitApplication(plat::kExitQuit);
        } else {
            closeScreen(window);
        }
        return 0;
    }
    bool handled = false;
    return handleCommonMessage(window, message, wParam, lParam, handled);
}

void handleInputMessage(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t /*lParam*/) {
    Screen* screen = screenOfWindow(window);
    switch (message) {
        case plat::WM_SIZE:
            if (screen != nullptr) screen->screenOnSize(wParam);
            break;
        case plat::WM_ACTIVATE:
            if (screen != nullptr) screen->setScreenInputEnabled(static_cast<int>(wParam & 0xFFFF));
            break;
        case plat::WM_WININICHANGE:
            if (wParam == plat::SPI_SETWHEELSCROLLLINES) setupWheel();
            break;
        case plat::WM_KEYDOWN:
        case plat::WM_SYSKEYDOWN:
            if (wParam != static_cast<std::uintptr_t>(plat::VK_SHIFT) &&
                wParam != static_cast<std::uintptr_t>(plat::VK_CONTROL) &&
                wParam != static_cast<std::uintptr_t>(plat::VK_MENU) && screen != nullptr) {
                screen->pushKey(keyWithModifiers(static_cast<std::uint16_t>(wParam)));
            }
            break;
        case plat::WM_CHAR:
            if (screen != nullptr) screen->pushChar(static_cast<std::uint8_t>(wParam & 0xFF));
            break;
        case plat::WM_LBUTTONDOWN:
        case plat::WM_LBUTTONUP:
        case plat::WM_RBUTTONDOWN:
        case plat::WM_RBUTTONUP:
            updateMouseButtons(window, message);
            break;
        case plat::WM_MOUSEWHEEL: {
            const auto delta = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
            for (Screen* s = gApp.firstScreen; s != nullptr; s = s->next) {
                if (s->window() == window) s->setWheelDelta(delta);
            }
            updateMouseButtons(window, message);
            break;
        }
        default:
            break;
    }
}

void addWindowToScreen(plat::WindowHandle screenWindow, ScreenWindow* window) {
    if (Screen* s = screenOfWindow(screenWindow)) s->screenAddWindow(window);
}

void raiseWindowOnScreen(plat::WindowHandle screenWindow, ScreenWindow* window) {
    if (Screen* s = screenOfWindow(screenWindow)) s->screenRaiseWindow(window);
}

void removeWindowFromScreen(plat::WindowHandle screenWindow, ScreenWindow* window) {
    if (Screen* s = screenOfWindow(screenWindow)) s->screenRemoveWindow(window);
}

DrawingState* saveDrawingState(plat::WindowHandle screenWindow) {
    Screen* s = screenOfWindow(screenWindow);
    return s != nullptr ? s->screenSaveDrawingState() : nullptr;
}

void restoreDrawingState(DrawingState* state, plat::WindowHandle screenWindow) {
    if (state == nullptr) return;
    if (Screen* s = screenOfWindow(screenWindow)) {
        s->screenRestoreDrawingState(state);
    } else {
        delete state;  // its Screen went away meanwhile: nothing to put back
    }
}

void lockScreen(plat::WindowHandle screenWindow) {
    if (Screen* s = screenOfWindow(screenWindow)) s->surface().lockDrawing(0);
}

void unlockScreen(plat::WindowHandle screenWindow) {
    if (Screen* s = screenOfWindow(screenWindow)) s->surface().lockDrawing(1);
}

void setScreenClip(plat::WindowHandle screenWindow, const Rect& rect) {
    if (Screen* s = screenOfWindow(screenWindow)) {
        s->surface().setSurfaceClip(rect.x, rect.y, rect.x + rect.w - 1, rect.y + rect.h - 1);
    }
}

void repaintWindowPart(plat::WindowHandle screenWindow, ScreenWindow* window, const Rect& rect) {
    if (Screen* s = screenOfWindow(screenWindow)) s->screenRepaintWindowPart(window, rect);
}

void setMouseOrigin(plat::WindowHandle screenWindow, const Point& origin) {
    if (Screen* s = screenOfWindow(screenWindow)) s->setMouseOrigin(origin.x, origin.y);
}

std::uint16_t keyWithModifiers(std::uint16_t virtualKey) {
    std::uint16_t code = virtualKey;
    if (!plat::hasBackend()) return code;
    if (plat::backend().isKeyDown(plat::VK_SHIFT)) code = static_cast<std::uint16_t>(code + 0x100);
    if (plat::backend().isKeyDown(plat::VK_CONTROL)) code = static_cast<std::uint16_t>(code + 0x200);
    if (plat::backend().isKeyDown(plat::VK_MENU)) code = static_cast<std::uint16_t>(code + 0x400);
    return code;
}

}  // namespace qv
