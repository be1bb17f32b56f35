// Stand-in until the awards, honours and memorial subsystem lands (listed in
// docs/stand-ins.md): no award is given and no ceremony is shown. The year end's new sire line
// is founded as after the awards.
#include "breeding/Services.h"
#include "honours/Services.h"

namespace qv {

void runAwardCeremony() { checkNewSireLine(); }

}  // namespace qv
