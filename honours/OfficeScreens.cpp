// Stand-in until the awards, honours and memorial subsystem lands (listed in
// docs/stand-ins.md): the office's buttons say plainly that these screens are not there yet.
#include "honours/Services.h"
#include "ui/MessageBox.h"

namespace qv {

void showChronicle() { showNotYetPlayable("showChronicle"); }
void openHonoursScreen() { showNotYetPlayable("openHonoursScreen"); }
void showMemorialHall() { showNotYetPlayable("showMemorialHall"); }

}  // namespace qv
