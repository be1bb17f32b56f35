// Stand-in until the news and topics subsystem lands (listed in docs/stand-ins.md): there are
// no entry topics to bind yet.
#include "news/Services.h"

namespace qv {

void initEntryTopics() {}

}  // namespace qv
