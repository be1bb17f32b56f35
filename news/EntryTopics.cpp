// Stand-in until the news and topics subsystem lands (listed in docs/stand-ins.md): there are
// no entry topics to bind yet, so the checks on the entries never speak and fire nothing.
#include "news/Services.h"

namespace qv {

void initEntryTopics() {}

void runEntryTopicChecks(const std::uint8_t*, const std::uint16_t*, const std::uint16_t*, const std::uint16_t*,
                         const std::uint16_t*) {}

bool entryTopicsSpoke() { return false; }

void commitEntryTopicFlags() {}

}  // namespace qv
