// The engine's own look at the player's input on the main window, for the sound and movie
// waits that live below the toolkit: the main Screen's recorded buttons and key queue, read
// while pumping, exactly as the toolkit's input waits read them. Without a back end or a main
// Screen nothing is ever down or queued, so no wait can hang.
#pragma once

namespace qv {

// Pumps one message; 1 while the left or the right button is down on the main window.
int mainButtonDown();
// Loops until no button is down on the main window.
void waitMainRelease();
// Pumps one message and removes one key code from the main window's key queue; 1 when there
// was one.
int takeMainKey();
// Consumes the pending input of the main window (a click is taken once released, or at once
// when both buttons are down, also one pressed while the key is taken; a key empties both
// queues); 1 when there was some.
int takeMainInput();
// Waits up to n tenths of a second; 1 as soon as input arrives, 0 when the time ran out.
int waitMainInputOrTenths(int n);

}  // namespace qv
