// Stand-in until the awards, honours and memorial subsystem lands (listed in
// docs/stand-ins.md): no award is given and no ceremony is shown.
#include "honours/Services.h"

namespace qv {

void runAwardCeremony() {}

}  // namespace qv
