// Stand-in until the events and story subsystem lands (listed in docs/stand-ins.md): no row
// holds an event yet, so nothing ever fires but the breeding year's fixed steps, which run at
// their dates. The row runs keep their one rule that is not an event's: row 9 runs at most
// once a week.
#include "breeding/Services.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"

namespace qv {

std::uint32_t tryEvent(std::uint32_t row, std::uint32_t column) {
    (void)row;
    (void)column;
    return 0;
}

namespace {

// The breeding year's actions of rows 0 (month end) and 1 (the weekly update); they are never
// marked done, so they come again every year.
void runBreedingYearActions(std::uint32_t row) {
    const std::uint32_t month = currentMonth();
    const std::uint32_t week = currentWeek();
    if (row == kWeekBeforeEntriesEvents) {
        if (month == 3 && week == 0) createFoals();
        if (month == 4 && week == 0) {
            runAutomaticMating();
            sellFoalsToComputerOwners();
        }
        if ((month == 4 || month == 5) && week == 3) runMatingPolicyEvent();
    } else if (row == kMonthEndEvents && (month == 4 || month == 5)) {
        settleMatingResults();
        if (month == 5) clearStallionBookFullBits();
    }
}

}  // namespace

void runEventRow(std::uint32_t row, std::uint32_t first) {
    if (row >= kEventRowCount) return;
    if (first == 0 && row == kWeekBeforeEntriesEvents) runDueOpeningScenes();
    if (first == 0) runBreedingYearActions(row);
    if (row == kHomeScreenEvents) {
        if (isEventDone(kFlagHomeEventsRanThisWeek) != 0) return;
        setEventDone(kFlagHomeEventsRanThisWeek, 1);
    }
    for (std::uint32_t column = first; column < eventRowCapacity(row); ++column) tryEvent(row, column);
}

}  // namespace qv
