#include "raceday/RaceRun.h"

#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "programme/RaceData.h"
#include "programme/RaceNames.h"
#include "programme/RaceTracks.h"
#include "programme/WeeklyRaceSlots.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/Services.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/ResultBook.h"
#include "raceday/rules/WinTests.h"
#include "raceday/world/RaceCard.h"

namespace qv {

namespace {

// The series bids in the order the runner table names their titles.
using SeriesBid = std::uint32_t (*)(std::uint32_t race, std::uint32_t horse);
struct SeriesTitle {
    SeriesBid bid;
    std::uint32_t nameId;
};
constexpr SeriesTitle kSeriesTitles[] = {
    {seriesThirdBid0, 1369}, {seriesThirdBid1, 1370}, {seriesThirdBid2, 1372},
    {seriesThirdBid3, 1371}, {seriesThirdBid4, 1374},
};

}  // namespace

void noteSeriesTitles(ProgrammeRunnerTable& table) {
    const std::uint32_t race = currentRaceId();
    for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) {
        const std::uint32_t horse = table.runnerHorse(i);
        for (const SeriesTitle& title : kSeriesTitles) {
            if (title.bid(race, horse) == 0) continue;
            table.setRunnerSeriesTitle(i, title.nameId);
            break;
        }
    }
}

void setupProgrammeRace() {
    ProgrammeRaceConditions& race = programmeRaceConditions();
    const RaceKey key = makeRaceKey(currentMonth(), currentWeek(), raceCardDay(), raceCardKind(), raceCardNumber(), 0);
    race.setRaceFromKey(key);
    race.setRaceWeather(trackWeather(raceCardTrack(), raceCardDay() + 1));
    race.setRaceGoing(raceCardGoing());
    race.setRaceNumber(raceCardNumber());
    race.setRaceAttendedTrack(attendedTrack());
    ProgrammeRunnerTable& table = programmeRunnerTable();
    table.drawGates(weekSlotIndex(raceCardKind(), raceCardDay(), raceCardNumber()), &race);
    table.prepareRunners();
    noteSeriesTitles(table);
}

std::uint32_t isRaceNotHeld() { return raceRunnerCount() < kMinRunnersToHold ? 1 : 0; }

std::uint32_t runRace(RunnerTable& table, std::uint32_t showResult, std::uint32_t watched) {
    if (isRaceNotHeld() != 0) return 1;
    lastRaceResult().setResultShown(showResult);
    if (watched != 0) watchRace(table);
    else raceSimulator().simulateRace(table);
    if (showResult == 0) return 0;
    showResultBoard();
    // Versus races, ceremony runs and races at another track end with the board.
    if (!isProgrammeRace() || resultRaceAtAttendedTrack() == 0) return 0;
    showWinnerScene();
    showRunnerComments();
    return 0;
}

void afterRaceProcessing() {
    BookOutcome outcome;
    bookRaceResults(outcome);
    if (isRaceNotHeld() != 0) return;
    showResultReport();
    showPayouts();
    showAfterRacePlanTalks(outcome);
    bookSeriesTitles();
}

std::uint32_t isAttendingHomeVenue() { return attendedArea() <= 2 ? 1 : 0; }

void runPreparedRace(std::uint32_t showResult, std::uint32_t watched) {
    clearBettingPools();
    fillBettingPools();
    runRace(programmeRunnerTable(), showResult, watched);
    afterRaceProcessing();
}

}  // namespace qv
