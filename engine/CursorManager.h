// The mouse cursors of the game, chosen by the region under the pointer.
#pragma once

namespace qv {

void loadCursors();
void chooseCursor(int x, int y);
void restoreCursor();

}  // namespace qv
