#include "programme/Services.h"

#include "game/Services.h"
#include "programme/EntryConfirmation.h"
#include "programme/JockeyTalks.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/WeeklyAllocation.h"

namespace qv {

namespace {

// The working lists of one run; nothing of them lasts into the next week.
struct AllocationRun {
    WeeklyRunners runners;
    AvailableJockeys available;
    PlayersRunners players;
    BookingTable bookings;
    LostJockeys lost;
    FreeList freeList;
};

}  // namespace

void allocateJockeyRides() {
    static AllocationRun run;
    // The next races planned on the way (the horses without one met by the collection, the
    // computer runners dropped from a full race) all search the same weeks of the calendar.
    const CalendarUnchanged calendar;
    beginWeeklyAllocation();
    collectWeeklyRunners(run.runners);
    listAvailableJockeys(run.available);
    const std::uint32_t playersRunners = planJockeyRequests(run.runners, run.available, run.players);
    showSeasonGreeting(playersRunners);
    showEntryConfirmation(playersRunners, run.players.horses.data(), run.players.indexes.data(),
                          run.runners.slotStarts.data(), run.runners.horses.data(), run.runners.jockeys.data(),
                          run.runners.keyWords.data());
    run.bookings.clear();
    planJockeyVenues(run.bookings, run.runners, run.available);
    resolveRideConflicts(run.bookings, run.runners, run.lost, run.freeList, talkAboutDroppedRunner);
    talkAboutLostJockeys(run.bookings, run.runners, run.available, run.players, run.lost);
    assignFreeJockeys(run.bookings, run.runners, run.freeList);
    fillWeeklyEntries(run.runners);
    writeJockeyDayBookings(run.bookings);
}

}  // namespace qv
