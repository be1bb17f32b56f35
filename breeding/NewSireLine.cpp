// Stand-in until the founding of new sire lines lands (listed in docs/stand-ins.md): the
// yearly check founds none.
#include "breeding/Services.h"

namespace qv {

void checkNewSireLine() {}

}  // namespace qv
