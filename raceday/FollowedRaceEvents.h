// The events of a followed race of the home venues, run by the race day around it: before the
// race (at the first display of its views) and after it (before its result is booked).
#pragma once

#include <cstdint>
#include <functional>

namespace qv {

using EventTry = std::uint32_t (*)(std::uint32_t row, std::uint32_t column);
// Brings the schedule view to the front (true) and gives the front back (false).
using ScheduleSwitch = std::function<void(bool front)>;

// Row 3 in two steps over the schedule view: the first pending event's action alone (its
// condition has just held in the search), then the row from the next column. When none played
// and the schedule is the view showing, the race day's single events 4-9 are tried with tryOne
// until one runs. Returns the row that played (3 or 12), 0 when nothing did.
std::uint32_t runEventsBeforeFollowedRace(bool scheduleShowing, const ScheduleSwitch& schedule, EventTry tryOne);
// Row 5 in the same two steps over the schedule view; true when an event played.
bool runEventsAfterFollowedRace(const ScheduleSwitch& schedule);

}  // namespace qv
