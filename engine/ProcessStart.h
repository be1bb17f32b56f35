// The process entry and the main window: single instance, display checks, the window and
// its procedure, the menu with the help commands, the help-context stack, the standard
// boxes and the quit confirmation.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace qv {

// Runs the whole game on the installed back end; returns the exit code when the start is
// refused (the orderly ends leave through exitApplication).
int winMain();

int initInstance();
int openInstanceMutex(const char* name);
int checkColourDepth(int minimumBits, int& outBits);
int checkScreenSize(int width, int height);

// Boxes under the caption "Quorvel 実行エラー"; format and arguments as printf's %s %d %u.
void showErrorBox(const char* format, ...);
int confirmBox(const char* text);
int askRetryCancel(const char* format, ...);

void resetHelpContexts();
void pushHelpContext(int context);
void popHelpContext();
int currentHelpContext();

std::intptr_t mainWindowProc(plat::WindowHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t onMenuCommand(plat::WindowHandle window, std::uint32_t message,
                            std::uintptr_t wParam, std::intptr_t lParam);
void confirmQuit();

extern int startBitsPerPixel;
extern int shutdownStarted;

}  // namespace qv
