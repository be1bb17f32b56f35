// Stand-in until the chronicle of the awards subsystem lands (listed in docs/stand-ins.md):
// the entry on the enlarged farm is not written, like every other chronicle entry today.
#include "events/EventHandlers.h"

namespace qv {

void recordFarmExpansion() {}

}  // namespace qv
