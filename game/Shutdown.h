// The orderly end of the program: what runs is stopped, what the start-up acquired is
// released in the reverse order, and the process ends with code 1.
#pragma once

namespace qv {

// shutdownGame itself is declared with the main routine (game/GameMain.h).

// Group picture 25 of MAINWIN.QVL over the whole window for up to one second, ending early on
// a click or key; nothing once PackMem is gone.
void showFarewellPicture();

}  // namespace qv
