// Stand-in until the events and story subsystem lands (listed in docs/stand-ins.md): no row
// holds an event yet, so nothing ever fires. The row runs keep their one rule that is not an
// event's: row 9 runs at most once a week.
#include "events/Services.h"
#include "events/world/EventFlags.h"

namespace qv {

std::uint32_t tryEvent(std::uint32_t row, std::uint32_t column) {
    (void)row;
    (void)column;
    return 0;
}

void runEventRow(std::uint32_t row, std::uint32_t first) {
    if (row >= kEventRowCount) return;
    if (row == kHomeScreenEvents) {
        if (isEventDone(kFlagHomeEventsRanThisWeek) != 0) return;
        setEventDone(kFlagHomeEventsRanThisWeek, 1);
    }
    for (std::uint32_t column = first; column < eventRowCapacity(row); ++column) tryEvent(row, column);
}

}  // namespace qv
