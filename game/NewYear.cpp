// Stand-in until the new-year processing lands (listed in docs/stand-ins.md): the world is
// not renewed; only the year counter moves on, as the season loop does it.
#include "game/NewYear.h"

namespace qv {

void runNewYear() {}

}  // namespace qv
