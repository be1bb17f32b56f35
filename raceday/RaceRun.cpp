/*
 * Takes a race from the card's position through its run, its result screens and its booking, and
 * stages one-runner ceremony walks. setupProgrammeRace fills the programme conditions and runner
 * table, runRace plays or simulates a field, and afterRaceProcessing then books the outcome. The
 * steps hand data on through shared objects reached by accessor functions, so they belong in that
 * order for one race. Ceremonies fill the stand-alone conditions instead and go straight to
 * retirementCeremony, bypassing runRace and the booking.
 */
#include "raceday/RaceRun.h"

#include "game/world/GameState.h"
#include "honours/world/Memorial.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/Services.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/ResultBook.h"
#include "raceday/rules/WinTests.h"
#include "raceday/world/RaceCard.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseNames.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"

namespace qv {

using namespace plat::literals;

namespace {

// The ceremony run: race number 7 (a stand-alone race's own), the legend's coat, owner and
// jockey's face.
constexpr std::uint32_t kRunCeremonyRaceNumber = 7;
constexpr std::uint32_t kLegendCoatGroup = 1;
constexpr std::uint32_t kLegendOwner = 15;
constexpr std::uint32_t kLegendJockeyFace = 82;

// The series bids in the order the runner table names their titles.
using SeriesBid = std::uint32_t (*)(RaceId race, std::uint32_t horse);
struct SeriesTitle {
    SeriesBid bid;
    std::uint32_t nameId;
};
// Row order is also priority: noteSeriesTitles takes the first bid that answers nonzero.
constexpr SeriesTitle kSeriesTitles[] = {
    {seriesThirdBid0, kTripleCrownTitle},         {seriesThirdBid1, kFilliesTripleCrownTitle},
    {seriesThirdBid2, kEuropeanTripleCrownTitle}, {seriesThirdBid3, kAmericanTripleCrownTitle},
    {seriesThirdBid4, kDirtTripleCrownTitle},
};

}  // namespace

// A runner gets at most one title, because the scan stops at its first bid. A runner without a bid
// is not written to, so its entry in the table stays as it was.
void noteSeriesTitles(ProgrammeRunnerTable& table) {
    const RaceId race = currentRaceId();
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
    // The gate draw is handed the conditions, so key, weather, going and number must be set by
    // now. Preparation follows the draw, and the titles are noted on the finished field.
    table.drawGates(weekSlotIndex(raceCardKind(), raceCardDay(), raceCardNumber()), &race);
    table.prepareRunners();
    noteSeriesTitles(table);
}

bool isRaceNotHeld() { return raceRunnerCount() < kMinRunnersToHold; }

// A return of 0 means the race was held, whether or not its result was shown. The result flag is
// stored before the run, so it is already in place while the race is played or simulated.
std::uint32_t runRace(RunnerTable& table, std::uint32_t showResult, std::uint32_t watched) {
    if (isRaceNotHeld() != 0) return 1;
    lastRaceResult().setResultShown(showResult);
    if (watched != 0) watchRace(table);
    else raceSimulator().simulateRace(table);
    if (showResult == 0) return 0;
    // Versus races, ceremony runs and races at another track end with the board; at the
    // racecourse the player attends the talks follow on it (the jockeys are asked over it).
    const bool talksFollow = isProgrammeRace() && resultRaceAtAttendedTrack() != 0;
    showResultBoard(talksFollow);
    if (!talksFollow) return 0;
    showWinnerScene();
    showRunnerComments();
    return 0;
}

// Booking comes before the held test on purpose: a race with too few runners still gets its
// record, but skips the screens and the series titles. The outcome filled by the booking feeds the
// plan talks.
void afterRaceProcessing() {
    BookOutcome outcome;
    bookRaceResults(outcome);
    if (isRaceNotHeld() != 0) return;
    showResultReport();
    showPayouts();
    showAfterRacePlanTalks(outcome);
    bookSeriesTitles();
}

bool isAttendingHomeVenue() { return attendedArea() <= 2; }

void runCeremonyRace(const char* name, std::uint32_t jockey, std::uint32_t owner, std::uint32_t memorial) {
    const std::uint32_t track = isAttendingHomeVenue() != 0 ? attendedTrack() : raceTrackAt(0, currentMonth(), 0, 0, 0);
    RaceConditions& race = standAloneRaceConditions();
    race.clearProgrammeRaceFlag();
    race.setRaceTrack(track);
    race.setRaceSurface(0);
    race.setRaceWeather(trackWeather(track, raceCardDay() + 1));
    race.setRaceGoing(trackGoing(track, currentDayPhase(), 0));
    race.setRaceNumber(kRunCeremonyRaceNumber);
    // One runner filled field by field; it is not prepared, for it runs no race.
    setRunnerCount(1, &race);
    setRunnerBracket(0, 0);
    setRunnerJockey(0, jockey);
    setRunnerName(0, name);
    // Gear slots count from 1 to 5. They are cleared by hand because this runner skips the
    // preparation.
    for (std::uint32_t gear = 1; gear <= 5; ++gear) setRunnerGear(0, gear, 0);
    const bool memorialHorse = isValidMemorialIndex(memorial);
    setRunnerCoatGroup(0, memorialHorse ? memorialCoatColourClass(memorial) : kLegendCoatGroup);
    setRunnerFaceMarking(0, memorialHorse ? memorialFaceMark(memorial) : 0);
    const std::uint32_t legs[4] = {memorialLegMark0(memorial), memorialLegMark1(memorial), memorialLegMark2(memorial),
                                   memorialLegMark3(memorial)};
    // Leg marks are reduced to 0 or 1, so a mark of 3 is stored as 1.
    for (std::uint32_t leg = 0; leg < 4; ++leg) setRunnerLegMarking(0, leg, memorialHorse && legs[leg] != 0 ? 1 : 0);
    setRunnerColour(0, 1, ownerColour1(owner));
    setRunnerColour(0, 2, ownerColour2(owner));
    setRunnerColour(0, 4, ownerColour4(owner));
    setRunnerColour(0, 3, ownerColour3(owner));
    setRunnerPatternPicture(0, 1, ownerPattern1Picture(owner));
    setRunnerPatternPicture(0, 2, ownerPattern2Picture(owner));
    setRunnerSide(0, 0);
    // The last argument picks the ceremony: 0 for a valid memorial horse, 1 for the legend.
    retirementCeremony(standAloneRunnerTable(), memorialHorse ? 0 : 1);
}

// The message names are set first because the ceremony runs to its end inside runCeremonyRace.
void runMemorialCeremony(std::uint32_t memorial, std::uint32_t jockey, RaceId race) {
    setMessageMemorialHorse(memorial, 0);
    setMessageJockey(jockey, 0);
    setMessageRace(race, 0);
    runCeremonyRace(memorialHorseName(memorial), jockey, kPlayerOwnerId, memorial);
}

std::uint32_t legendCeremonyJockey() {
    std::uint32_t j = 0;
    while (isValidJockeyId(j) && !(isMainJockeyId(j) && jockeyFaceId(j).number() == kLegendJockeyFace)) ++j;
    return j;
}

void runLegendCeremony() {
    // The name's temporary string lives until this call returns, which covers the whole ceremony.
    runCeremonyRace("ダークレジェンド"_sj.c_str(), legendCeremonyJockey(), kLegendOwner, kNoMemorialHorse);
}

}  // namespace qv
