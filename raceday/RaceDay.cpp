// Stand-in until the race day subsystem lands (listed in docs/stand-ins.md): no race is run,
// so the week's entries stay where they are and no result is written.
#include "raceday/Services.h"

namespace qv {

void runRaceDay() {}

}  // namespace qv
