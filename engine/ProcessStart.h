// The process entry and the main window: single instance, display checks, the window and
// its procedure, the menu with the help commands, the help-context stack, the standard
// boxes and the quit confirmation.
#pragma once

#include <cstdint>

#include "engine/Format.h"
#include "engine/HelpContexts.h"
#include "platform/Platform.h"

namespace qv {

// Runs the whole game on the installed back end with the entry points the game registered
// (setGameEntryPoints); returns the exit code when the start is refused (kExitQuit when another
// instance took over, else kExitFailure); the other ends leave through exitApplication.
int winMain();

// The betting-ticket window of the race days, 0 until it is created; help asks for its page
// while it is visible.
extern plat::WindowHandle ticketWindowHandle;

int initInstance();
int openInstanceMutex(const char* name);
int checkColourDepth(int minimumBits, int& outBits);
int checkScreenSize(int width, int height);

// Boxes under the caption "Quorvel 実行エラー". The texts are formatted into 128 bytes.
void showErrorText(const char* text);
int askRetryCancelText(const char* text);
int confirmBox(const char* text);

template <class... Args>
void showErrorBox(const char* format, const Args&... args) {
    char text[128];
    formatString(text, sizeof text, format, args...);
    showErrorText(text);
}

template <class... Args>
int askRetryCancel(const char* format, const Args&... args) {
    char text[128];
    formatString(text, sizeof text, format, args...);
    return askRetryCancelText(text);
}

void resetHelpContexts();
void pushHelpContext(HelpContext context);
void popHelpContext();
HelpContext currentHelpContext();

std::intptr_t mainWindowProc(plat::WindowHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t onMenuCommand(plat::WindowHandle window, std::uint32_t message,
                            std::uintptr_t wParam, std::intptr_t lParam);
void confirmQuit();

extern int startBitsPerPixel;
extern int shutdownStarted;

}  // namespace qv
