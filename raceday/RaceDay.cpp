// The race day: every race of the calendar's week run and booked. On Saturday the overseas
// and local races come first, then the home races of both days in the race card's order.
// Where the player goes, which races he follows and the views and events around each race
// come with the race-day driver; until then the player attends no racecourse and sees the
// result board of each race his horses run in.
#include "raceday/Services.h"

#include "game/world/GameState.h"
#include "programme/RaceData.h"
#include "programme/RaceOpenTable.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceRun.h"
#include "raceday/world/RaceCard.h"

namespace qv {

namespace {

constexpr std::uint32_t kLastAwayRaceNumber = 13;

bool cardRaceExists() {
    return isValidRaceId(raceOpenAt(raceCardKind(), currentMonth(), currentWeek(), raceCardDay(), raceCardNumber()));
}

// The per-race state of the card, cleared before each race.
void prepareCardForRace() {
    clearInstructedRunners();
    setRivalPledgeFlag(0);
    setHorseCardPagesDrawn(0);
    setTicketWindowShown(0);
    setBettingLimit();
}

void runOneRace() {
    prepareCardForRace();
    setupProgrammeRace();
    const std::uint32_t shown = programmeRunnerTable().hasPlayersRunner();
    runPreparedRace(shown, shown);
}

void runAwayRaces() {
    resetRaceCard();
    noteChampionshipDayEntries();
    for (std::uint32_t area = 3; area <= 5; ++area) {
        setRaceCardKind(area);
        setAttendedArea(kNoAttendedArea);
        const std::uint32_t last = area == 5 ? 0 : kLastAwayRaceNumber;
        for (std::uint32_t number = 0; number <= last; ++number) {
            setRaceCardNumber(number);
            if (!cardRaceExists()) continue;
            setAttendedTrack(kNoAttendedTrack);
            runOneRace();
        }
    }
}

}  // namespace

void runRaceDay() {
    if (currentDayPhase() == kSaturdayRaceDay) runAwayRaces();
    resetRaceCard();
    do {
        if (cardRaceExists()) runOneRace();
    } while (advanceRaceCard() != 2);
}

}  // namespace qv
