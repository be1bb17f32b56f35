// Waits outside the modal loop: until the player lets go of the mouse, for a click or a key,
// or a few tenths of a second unless the player clicks first. They read the recorded input
// of the Screen of a system window directly (no events), pump a message at every step so
// that painting and the window procedure keep running, and, while random stirring is on,
// let the player's timing feed the random generator. A handle without a Screen returns at
// once.
#pragma once

#include "platform/Platform.h"

namespace qv {

// 1 while the left or right button is down (pumps one message).
bool isMouseButtonDown(plat::WindowHandle window);
// Until no button is down.
void waitRelease(plat::WindowHandle window);
// Pumps one message and takes one key code; 1 when there was one.
int takeKey(plat::WindowHandle window);
// Until no button is down and every queued key has been taken.
void waitNoInput(plat::WindowHandle window);
// Consumes the pending input: a held button is waited out (not when both are down), one key
// is taken (a press that comes in meanwhile is waited out as a click too), then both queues
// and both button flags are cleared. 1 when there was input.
int takeInput(plat::WindowHandle window);
// Pumps one message, then waits n frames of 1/60 second.
void waitFramesPumped(int n);
// Up to n tenths of a second; 1 as soon as input arrives, 0 when the time ran out.
int waitInputOrTenths(int n, plat::WindowHandle window);
int waitSecondsOrInput(int seconds, plat::WindowHandle window);
// Without limit for a click or a key, then for the buttons to be let go.
void waitClickOrKey(plat::WindowHandle window);
// waitClickOrKey with the waiting cursor over the whole client area.
void waitForClick(plat::WindowHandle window);

// Gives the text canvas's ESC V and ESC W these waits on the main window.
void installPrintWaits();

}  // namespace qv
