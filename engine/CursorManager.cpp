#include "engine/CursorManager.h"

// Stand-in until the cursor files and regions land (listed in docs/stand-ins.md): the
// system's arrow stays the cursor everywhere.
namespace qv {

void loadCursors() {}
void chooseCursor(int, int) {}
void restoreCursor() {}

}  // namespace qv
