// Stand-in until the news and topics subsystem lands (listed in docs/stand-ins.md): nothing
// is recorded, as when the grand prix has no result.
#include "news/Services.h"

namespace qv {

void recordGrandPrixResult() {}

}  // namespace qv
