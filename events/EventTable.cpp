// Stand-in until the events and story subsystem lands (listed in docs/stand-ins.md): there is
// no event table to bind yet.
#include "events/Services.h"

namespace qv {

void initEventTable() {}

}  // namespace qv
