// The event table's runs: one event tried, a row run from a column, the first pending event
// of a row and an action run alone. The done bit of an event is its only record.
#include "events/EventHandlers.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"

namespace qv {

namespace {

EventCondition conditionAt(std::uint32_t row, std::uint32_t column) {
    const EventRowHandlers handlers = eventRowHandlers(row);
    return column < handlers.count ? handlers.conditions[column] : nullptr;
}

EventHandler actionAt(std::uint32_t row, std::uint32_t column) {
    const EventRowHandlers handlers = eventRowHandlers(row);
    return column < handlers.count ? handlers.actions[column] : nullptr;
}

}  // namespace

void initEventTable() { clearEventFarmSubject(); }

std::uint32_t tryEvent(std::uint32_t row, std::uint32_t column) {
    const EventCondition condition = conditionAt(row, column);
    if (condition == nullptr || isEventDone(row, column)) return 0;
    if (!condition()) return 0;
    runEventAction(row, column);
    return 1;
}

void runEventRow(std::uint32_t row, std::uint32_t first) {
    if (row >= kEventRowCount) return;
    if (row == kHomeScreenEvents) {
        if (isEventDone(kFlagHomeEventsRanThisWeek) != 0) return;
        setEventDone(kFlagHomeEventsRanThisWeek, 1);
    }
    for (std::uint32_t column = first; column < eventRowCapacity(row); ++column) tryEvent(row, column);
}

std::uint32_t firstPendingEvent(std::uint32_t row) {
    if (row >= kEventRowCount) return 0;
    for (std::uint32_t column = 0; column < eventRowCapacity(row); ++column) {
        if (isEventDone(row, column) != 0) continue;
        const EventCondition condition = conditionAt(row, column);
        if (condition == nullptr) break;
        if (condition() != 0) return column;
    }
    return eventRowCapacity(row);
}

void runEventAction(std::uint32_t row, std::uint32_t column) {
    const EventHandler action = actionAt(row, column);
    if (action == nullptr) return;
    if (action() != 0) setEventDone(row, column, 1);
}

}  // namespace qv
