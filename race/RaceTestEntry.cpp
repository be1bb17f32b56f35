// The test entries' race: the conditions of the next race of a horse and a field placed in
// the programme runner table as the race day places one.
#include <vector>

#include "programme/RaceKey.h"
#include "race/Services.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "world/HorseRecords.h"

namespace qv {

bool setUpTestEntryRace(std::uint32_t horse) {
    const RaceKey key = static_cast<RaceKey>(horseNextRace(horse));
    if (!isValidRaceKey(key)) return false;
    ProgrammeRaceConditions& race = programmeRaceConditions();
    race.setRaceFromKey(key);
    race.setRaceWeather(0);
    race.setRaceGoing(0);
    race.setRaceNumber(10);
    race.setRaceAttendedTrack(currentRaceTrack());
    return true;
}

void placeTestEntryField(const std::vector<std::uint32_t>& horses) {
    ProgrammeRunnerTable& table = programmeRunnerTable();
    setRunnerCount(static_cast<std::uint32_t>(horses.size()), &programmeRaceConditions());
    for (std::uint32_t i = 0; i < horses.size(); ++i) {
        table.placeProgrammeRunner(i, horses[i]);
        setRunnerJockey(i, i * 5);
    }
}

}  // namespace qv
