/*
 * Starts the program and answers the messages of its main window. winMain lets initInstance run
 * its checks and create the window, then sets up the cursors and the close handler before it
 * enters the registered gameMain. The window procedure reaches text entry through registered hooks
 * and the menu through onMenuCommand, and hands most messages on to handleMainWindowMessage as
 * well. The colour depth found at the start is kept, because restoring the window later is checked
 * against it.
 */
#include "engine/ProcessStart.h"

#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/MainWindowHooks.h"
#include "engine/Movie.h"
#include "platform/ExitCodes.h"
#include "platform/Instance.h"
#include "platform/Messages.h"
#include "platform/SjisLiteral.h"

namespace qv {

using namespace plat::literals;

// Filled by checkColourDepth during initInstance; mainWindowProc compares the display with it on
// WM_QUERYOPEN.
int startBitsPerPixel = 0;
int shutdownStarted = 0;
plat::WindowHandle ticketWindowHandle = 0;

namespace {

constexpr const char* kProgramName = "Quorvel";
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 512;
constexpr std::uint32_t kColourModeRefused = plat::WM_USER + 1;

// Slot 0 is never written and reads 0, so 29 contexts fit.
HelpContext helpContexts[30] = {};
// The index of the top entry, not of the next free slot: a push raises it before writing, and 0
// means an empty stack.
int helpContextCount = 0;

// The start was refused because another instance runs (and was asked to come forward).
bool handedOver = false;

TextEntryHooks gTextEntry;
GameEntryPoints gEntries;

const char* errorCaption() { return "Quorvel 実行エラー"_sj; }

// A hook that was not registered is skipped, so the window procedure can run before
// setTextEntryHooks has been called.
void runTextEntry(void (*hook)()) {
    if (hook != nullptr) hook();
}

bool textEntryActive() { return gTextEntry.isTextEntryActive != nullptr && gTextEntry.isTextEntryActive(); }

}  // namespace

void setTextEntryHooks(const TextEntryHooks& hooks) { gTextEntry = hooks; }
// Has to come before winMain, which looks at gameMain once and returns at once when it is null.
void setGameEntryPoints(const GameEntryPoints& entries) { gEntries = entries; }
const GameEntryPoints& gameEntryPoints() { return gEntries; }

int openInstanceMutex(const char* name) { return plat::anotherInstanceRuns(name) ? 1 : 0; }

// With a minimum of 16, a 16-bit display gives 1, a 32-bit one 2 and an 8-bit one 0. outBits is
// written even when the depth is too low, but stays as it was when there is no display.
int checkColourDepth(int minimumBits, int& outBits) {
    const int bits = plat::backend().displayBitsPerPixel();
    if (bits <= 0) return 0;  // no display to ask
    outBits = bits;
    if (bits == minimumBits) return 1;
    return bits > minimumBits ? 2 : 0;
}

// Both sides must reach the minimum: for 800 x 600, a 1024 x 576 screen fails on its height. The
// sizes begin at 0, so a back end that reports nothing fails too.
int checkScreenSize(int width, int height) {
    int screenWidth = 0;
    int screenHeight = 0;
    plat::backend().screenSize(screenWidth, screenHeight);
    return screenWidth >= width && screenHeight >= height ? 1 : 0;
}

void showErrorText(const char* text) {
    plat::backend().messageBox(mainWindowHandle(), text, errorCaption(), plat::BoxButtons::Ok,
                               plat::BoxIcon::Warning);
}

// Any answer but OK counts as no. initInstance also hands this function to initApplication as its
// way to ask.
int confirmBox(const char* text) {
    return plat::backend().messageBox(mainWindowHandle(), text, errorCaption(),
                                      plat::BoxButtons::OkCancel,
                                      plat::BoxIcon::Warning) == plat::kIdOk
               ? 1
               : 0;
}

int askRetryCancelText(const char* text) {
    return plat::backend().messageBox(mainWindowHandle(), text, errorCaption(),
                                      plat::BoxButtons::RetryCancel,
                                      plat::BoxIcon::Warning) == plat::kIdRetry
               ? 1
               : 0;
}

// The title page becomes the bottom entry, in slot 1. Older entries stay in the array until later
// pushes overwrite them.
void resetHelpContexts() {
    helpContextCount = 0;
    pushHelpContext(HelpContext::Title);
}

void pushHelpContext(HelpContext context) {
    // The index is raised before the write, so a push at 28 fills slot 29, the last of the 30; at
    // 29 it would write past the end.
    if (helpContextCount >= 29) return;
    helpContexts[++helpContextCount] = context;
}

void popHelpContext() {
    if (helpContextCount > 0) --helpContextCount;
}

HelpContext currentHelpContext() {
    // A visible ticket window outranks the stack, which it leaves unchanged. The handle is tested
    // first, so the back end is never asked about window 0.
    if (ticketWindowHandle != 0 && plat::backend().isWindowVisible(ticketWindowHandle)) return HelpContext::Betting;
    return helpContexts[helpContextCount];
}

int initInstance() {
    handedOver = openInstanceMutex(kProgramName) != 0;
    if (handedOver) return 0;  // the other one has been raised
    resetHelpContexts();
    // Results 1 and 2 are both accepted; only 0 stops the start.
    if (checkColourDepth(16, startBitsPerPixel) == 0) {
        showErrorBox("High Color以上のディスプレイドライバを使用してください。"_sj);
        return 0;
    }
    if (checkScreenSize(800, 600) == 0) {
        char text[128];
        formatString(text, sizeof text, "%sを起動するには\n%u×%u以上の表示能力が必要です。"_sj,
                     kProgramName, 800u, 600u);
        showErrorText(text);
        return 0;
    }
    plat::WindowSpec spec;
    spec.className = kProgramName;
    spec.title = kProgramName;
    spec.proc = mainWindowProc;
    spec.hasMenu = true;
    const plat::WindowHandle window = plat::backend().createWindow(spec);
    if (window == 0) return 0;
    return initApplication(window, kClientWidth, kClientHeight, confirmBox);
}

int winMain() {
    // Handing over to a running instance ends as an ordinary quit; any other refusal is reported
    // as a failure.
    if (initInstance() == 0) return handedOver ? plat::kExitQuit : plat::kExitFailure;
    initCursorManager();
    setCloseHandler(confirmQuit);
    if (gEntries.gameMain != nullptr) gEntries.gameMain();
    return plat::kExitQuit;
}

// Once shutdownStarted is set, further requests to close are ignored without a box. The movie is
// closed only after OK, and before either way out.
void confirmQuit() {
    if (shutdownStarted) return;
    const int answer = plat::backend().messageBox(mainWindowHandle(), "Quorvel を終了します。"_sj.c_str(),
                                                  "Quorvel の終了"_sj.c_str(), plat::BoxButtons::OkCancel,
                                                  plat::BoxIcon::Information);
    if (answer != plat::kIdOk) return;
    closeMovie(mainWindowHandle());
    if (gEntries.shutdownGame != nullptr) {
        gEntries.shutdownGame();
    } else {
        exitApplication(plat::kExitQuit);
    }
}

std::intptr_t onMenuCommand(plat::WindowHandle window, std::uint32_t, std::uintptr_t wParam,
                            std::intptr_t) {
    // The whole wParam is the command: a notification code in the high word matches nothing.
    switch (wParam) {
        case plat::kCommandAbout:
            plat::backend().aboutBox(window);
            break;
        case plat::kCommandExit:
            // Posting WM_CLOSE sends the menu's Exit down the same path as the window's own close
            // button.
            plat::postMessage(mainWindowHandle(), plat::WM_CLOSE, 0, 0);
            break;
        case plat::kCommandHelpContents:
            plat::backend().openHelp(plat::HelpCommand::Contents, 0);
            break;
        case plat::kCommandHelpSearch:
            plat::backend().openHelp(plat::HelpCommand::KeywordSearch, 0);
            break;
        case plat::kCommandHelpScreen:
            plat::backend().openHelp(plat::HelpCommand::Context, helpContextNumber(currentHelpContext()));
            break;
        case plat::kCommandGlossary:
            plat::backend().openHelp(plat::HelpCommand::Context, helpContextNumber(HelpContext::Glossary));
            break;
        default:
            break;
    }
    return 0;
}

// A case that breaks still passes its message to handleMainWindowMessage; only WM_COMMAND and a
// refused WM_QUERYOPEN return early.
std::intptr_t mainWindowProc(plat::WindowHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case plat::WM_CREATE:
            runTextEntry(gTextEntry.measureFont);
            runTextEntry(gTextEntry.resetCompositionWindow);
            break;
        case plat::WM_SETFOCUS:
            // The caret comes back only while text entry is active, whereas losing the focus
            // always removes it.
            if (textEntryActive()) runTextEntry(gTextEntry.placeCaret);
            break;
        case plat::WM_KILLFOCUS:
            runTextEntry(gTextEntry.destroyCaret);
            runTextEntry(gTextEntry.resetCompositionWindow);
            break;
        case plat::WM_QUERYOPEN:
            // Restoring into another colour depth than the one we started with is refused.
            if (plat::backend().displayBitsPerPixel() != startBitsPerPixel) {
                // Posted, so the box opens after this message has been answered; returning 0 keeps
                // the window minimised.
                plat::postMessage(window, kColourModeRefused, 0, 0);
                return 0;
            }
            break;
        case plat::WM_WINDOWPOSCHANGED:
            centreMovieWindow(window);
            break;
        case plat::WM_DISPLAYCHANGE:
            // Minimising forces the player to restore the window, which brings the WM_QUERYOPEN
            // depth check. After a start at 16 bits, a switch to 32 is refused there, although 32
            // would have passed at the start.
            plat::backend().showWindow(window, plat::ShowCommand::Minimise);
            break;
        case plat::WM_KEYDOWN:
            if (textEntryActive() && gTextEntry.onKey != nullptr) {
                gTextEntry.onKey(static_cast<int>(wParam));
            }
            break;
        case plat::WM_CHAR:
            if (textEntryActive() && gTextEntry.onChar != nullptr) {
                gTextEntry.onChar(static_cast<int>(wParam));
            }
            break;
        case plat::WM_COMMAND:
            return onMenuCommand(window, message, wParam, lParam);
        case plat::WM_MOUSEMOVE:
            cursorAt(plat::pointParamX(lParam), plat::pointParamY(lParam));
            break;
        case plat::MM_MCINOTIFY:
            onMovieNotify(wParam, lParam);
            break;
        case kColourModeRefused:
            showErrorBox("ゲーム開始時のカラーモードに設定されるまで\n元のサイズに戻せません。"_sj);
            break;
        default:
            break;
    }
    return handleMainWindowMessage(window, message, wParam, lParam);
}

}  // namespace qv
