// Stand-in until the chronicle lands (listed in docs/stand-ins.md): the office's button says
// plainly that the screen is not there yet.
#include "honours/Services.h"
#include "ui/MessageBox.h"

namespace qv {

void showChronicle() { showNotYetPlayable("showChronicle"); }

}  // namespace qv
