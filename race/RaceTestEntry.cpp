// The headless runs' way into the race scene while the race days cannot show a race yet: the
// test entry "watch-race" watches the race of the player's first horse with a field of the
// world's racehorses of its age, as the race day will set it up.
#include <vector>

#include "platform/TestEntry.h"
#include "programme/RaceKey.h"
#include "race/Services.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "stable/Services.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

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

void watchRaceOnTestEntry() {
    static bool taken = false;
    if (taken || plat::testEntry() != "watch-race") return;
    taken = true;
    const std::uint32_t horse = ownHorseId(0);
    if (!isValidHorseId(horse) || !setUpTestEntryRace(horse)) return;
    constexpr std::uint32_t kField = 12;
    std::vector<std::uint32_t> horses{horse};
    for (std::uint32_t id = 0; id < kMainHorseCount && horses.size() < kField; ++id) {
        if (id == horse || isHorseAtStud(id) != 0 || isHorseRetired(id) != 0 || isHorseResting(id)) continue;
        if (horseAge(id) != horseAge(horse)) continue;
        horses.push_back(id);
    }
    placeTestEntryField(horses);
    ProgrammeRunnerTable& table = programmeRunnerTable();
    table.prepareRunners();
    // Called before the home screen opens: the scene uses WindowMem, where screens keep the
    // pixels under their popups.
    watchRace(table);
}

}  // namespace qv
