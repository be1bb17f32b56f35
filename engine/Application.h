// The one application object: the list of Screens (one per top-level window), the message
// pump that every wait, file read, sort step and modal loop goes through, frame waits, the
// mouse-wheel setting, the close handler of the main window and the single process exit.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace qv {

class Screen;
class ScreenWindow;
struct DrawingState;
struct EventRecord;
struct Point;
struct Rect;

using ConfirmCallback = int (*)(const char* text);
using CloseHandler = void (*)();

void constructApplication();
int initApplication(plat::WindowHandle mainWindow, int width, int height,
                    ConfirmCallback confirm);
void setCloseHandler(CloseHandler handler);
CloseHandler closeHandler();
// Ends the process with the code; a call made while the exit is under way returns at once.
void exitApplication(int exitCode);
// Closes every window open on every Screen, each as its owner closes it, while the back end
// still stands and nothing has been freed yet; the application is exiting from then on
// (isApplicationExiting) and nothing more is painted on the Screens. Once per application:
// the game's ends run it before they free what the windows may use, exitApplication runs
// it, and so does every back end's end of the process (initApplication installs it as the
// process end hook), so that nothing the game keeps open at file level is left to be closed
// by the process's own end, after the back end has gone.
void endApplication();
bool isApplicationExiting();

// Whether the caller runs on the application's thread, the process's first: the one thread
// that takes messages, draws and calls the back end. A worker thread's reads (the race
// graphics' loader) pump nothing and keep nothing in the archives' store of kept entries.
bool isApplicationThread();

// Work that runs beside the application's thread and writes into the memory blocks (the race
// graphics' loader) names how to stop it and wait for its end, and clears that once it has
// ended; a fatal error's end runs it before the blocks go, as the shutdown stops the loader.
void setBackgroundWorkStop(void (*stopAndWait)());
void stopBackgroundWork();

// Removes and dispatches at most one message; 0 when the queue was empty (and when no
// back end is installed, as in the data kit, where nothing is ever pumped, or when called off
// the application's thread).
std::intptr_t pumpOneMessage();
// The same between the steps of a long piece of work: with nothing waiting it returns at once
// rather than idling a moment as a wait's pump does.
std::intptr_t pumpOneMessageWhileWorking();
// Removes and dispatches every message waiting now.
void pumpAllMessages();
// The same around a read of a data file (the headless clock does not move for it).
void pumpAllMessagesWhileReading();
// Waits n frames of 1/60 second while pumping (n * 50 / 3 ms).
void waitFrames(int n);
// One pass of input polling over all screens; at most one event is dispatched.
void dispatchEvents();
std::uint32_t currentTickCount();
unsigned wheelScrollLines();
void setupWheel();

plat::WindowHandle mainWindowHandle();
void createScreen(plat::WindowHandle window, int width, int height, int centre);
int closeScreen(plat::WindowHandle window);
Screen* screenOfWindow(plat::WindowHandle window);
Screen* firstScreen();
int screenCount();

std::intptr_t handleMainWindowMessage(plat::WindowHandle window, std::uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t handleScreenWindowMessage(plat::WindowHandle window, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam);
void handleInputMessage(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam);
std::uint16_t keyWithModifiers(std::uint16_t virtualKey);

// What the toolkit's windows ask of the Screen of their system window. Each does nothing
// (0 or null) when the window has no Screen.
void addWindowToScreen(plat::WindowHandle screenWindow, ScreenWindow* window);
void raiseWindowOnScreen(plat::WindowHandle screenWindow, ScreenWindow* window);
void removeWindowFromScreen(plat::WindowHandle screenWindow, ScreenWindow* window);
// A new record of the Surface origin and clip and the mouse origin; null without a Screen.
DrawingState* saveDrawingState(plat::WindowHandle screenWindow);
// Puts the record back and deletes it; a null record does nothing.
void restoreDrawingState(DrawingState* state, plat::WindowHandle screenWindow);
void lockScreen(plat::WindowHandle screenWindow);
void unlockScreen(plat::WindowHandle screenWindow);
void setScreenClip(plat::WindowHandle screenWindow, const Rect& rect);
// rect in the window's own coordinates.
void repaintWindowPart(plat::WindowHandle screenWindow, ScreenWindow* window, const Rect& rect);
void setMouseOrigin(plat::WindowHandle screenWindow, const Point& origin);

}  // namespace qv
