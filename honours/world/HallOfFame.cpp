// Stand-in until the awards, honours and memorial subsystem lands (listed in
// docs/stand-ins.md): there is no hall of fame to clear yet.
#include "honours/world/HallOfFame.h"

namespace qv {

void clearHallOfFame() {}

}  // namespace qv
