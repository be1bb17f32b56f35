/*
 * Answers questions about the race just run by passing them on to the runner functions, the last
 * race result or the race conditions, and keeps nothing itself. Questions on the race's kind go
 * through lastRace, which settles which conditions object applies. The answers therefore follow
 * whatever race those sources hold at the moment of the call.
 */
#include "raceday/rules/AfterRaceQueries.h"

#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"

namespace qv {

namespace {

// When no race object is attached to the runners, the stand-alone conditions answer instead, so
// callers get a usable reference and need no null test.
RaceConditions& lastRace() {
    RaceConditions* race = runnerRaceObject();
    return race != nullptr ? *race : standAloneRaceConditions();
}

}  // namespace

std::uint32_t lastRaceRunnerCount() { return raceRunnerCount(); }

// Places count from 0, the winner's place, as in resultWinnerJockey. Without a runner table the
// answer is false.
bool isPlayersRunnerAtPlace(std::uint32_t place) {
    const RunnerTable* table = lastRaceResult().resultRunnerTable();
    if (table == nullptr) return false;
    return table->isPlayersRunner(lastRaceResult().resultRunnerAtPlace(place)) != 0;
}

std::uint32_t resultHasPlayersRunner() {
    const RunnerTable* table = lastRaceResult().resultRunnerTable();
    // The null test must stay first. Whatever nonzero value the table gives becomes exactly 1.
    return table != nullptr && table->hasPlayersRunner() != 0 ? 1 : 0;
}

std::uint32_t resultRunnerBracket(std::uint32_t runner) { return runnerGate(runner); }
std::uint32_t resultWinnerJockey() { return lastRaceResult().resultJockeyAtPlaceOf(0); }
const char* resultRunnerName(std::uint32_t runner) { return runnerNameWithMark(runner); }
std::uint32_t resultRunnerPopularity(std::uint32_t runner) { return runnerPopularity(runner); }
std::uint32_t resultRunnerAbility(std::uint32_t runner) { return runnerAbility(runner); }
std::uint32_t resultRunnerWeightCarried(std::uint32_t runner) { return runnerWeightCarried(runner); }
std::uint32_t resultRunnerPaddockMood(std::uint32_t runner) { return runnerPaddockMood(runner); }
std::uint32_t resultPaceCode() { return lastRaceResult().resultPaceCode(); }
std::uint32_t resultRaceIsOverseas() { return lastRace().raceIsOverseas(); }
std::uint32_t resultRaceIsLocal() { return lastRace().raceIsLocalTrack(); }
std::uint32_t resultRaceIsGraded() { return lastRace().raceIsGraded(); }
std::uint32_t resultRaceAtAttendedTrack() { return lastRace().isRaceAtAttendedTrack(); }
std::uint32_t resultTrackId() { return currentRaceTrack(); }
const char* resultTrackName() { return raceTrackName(); }
std::uint32_t resultRaceNumber() { return currentRaceNumber(); }
std::uint32_t resultRaceDistance() { return currentRaceDistance(); }
std::uint32_t resultRaceDistanceIndex() { return currentRaceDistanceIndex(); }
// Surface code 0 counts as turf; other codes give 0.
std::uint32_t resultRaceIsTurf() { return lastRaceResult().resultSurface() == 0 ? 1 : 0; }
std::uint32_t resultRaceGoing() { return currentRaceGoing(); }

}  // namespace qv
