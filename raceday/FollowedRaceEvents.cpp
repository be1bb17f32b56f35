/*
 * Plays the pending events around a followed race: a row's first pending event alone, then the
 * rest of that row, with the schedule switched to the front meanwhile; before the race, the single
 * events serve as a fallback.
 */
#include "raceday/FollowedRaceEvents.h"

#include "events/Services.h"

namespace qv {

namespace {

constexpr std::uint32_t kFirstRaceDaySingleEvent = 4;
constexpr std::uint32_t kLastRaceDaySingleEvent = 9;

// The first pending event of the row plays its action alone, the row goes on after it.
bool runInTwoSteps(std::uint32_t row, const ScheduleSwitch& schedule) {
    const std::uint32_t first = firstPendingEvent(row);
    // A column at or past the row's capacity means that nothing is pending; the schedule is then
    // left untouched.
    if (first >= eventRowCapacity(row)) return false;
    schedule(true);
    runEventAction(row, first);
    runEventRow(row, first + 1);
    schedule(false);
    return true;
}

}  // namespace

std::uint32_t runEventsBeforeFollowedRace(bool scheduleShowing, const ScheduleSwitch& schedule, EventTry tryOne) {
    if (runInTwoSteps(kBeforeHomeRaceEvents, schedule)) return kBeforeHomeRaceEvents;
    if (!scheduleShowing) return 0;
    for (std::uint32_t c = kFirstRaceDaySingleEvent; c <= kLastRaceDaySingleEvent; ++c) {
        // The first event that runs ends the search, so at most one single event plays.
        if (tryOne(kSingleEvents, c) != 0) return kSingleEvents;
    }
    return 0;
}

bool runEventsAfterFollowedRace(const ScheduleSwitch& schedule) {
    return runInTwoSteps(kAfterHomeRaceEvents, schedule);
}

}  // namespace qv
