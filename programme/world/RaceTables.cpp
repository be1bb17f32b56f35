/*
 * Loads the race tables at start-up, loads again what a new game needs, and scans the calendar for
 * races without a reference time. Start-up folds the load results into one verdict; the scan comes
 * last because it reads the loaded tables.
 */
#include "programme/world/RaceTables.h"

#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTableFile.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/ResultHistory.h"

namespace qv {

bool loadRaceTables() {
    bool sound = true;
    // A refusal does not end the loop, so the remaining tables are still tried.
    for (TableLoad (*load)() : {loadRaceData, loadTrackNames, loadTrackData, loadRaceNames,
                                loadRaceOpenTable, loadRacePriorityTable}) {
        if (load() == TableLoad::Refused) sound = false;
    }
    // Gathered from the calendar, hence only after the loop above.
    buildRacePlanLists();
    for (TableLoad (*load)() : {loadClassicRaces, loadClassicWinners}) {
        if (load() == TableLoad::Refused) sound = false;
    }
    // The scan runs only when no file was refused, as && stops at false.
    return sound && isRaceKeyNone(firstRaceWithoutReferenceTime());
}

bool loadNewGameRaceTables(const char** failed) {
    const bool history = loadResultHistory() == TableLoad::Loaded;
    const bool winners = resetClassicWinners() == TableLoad::Loaded;
    // Both loads have run by now; when both failed, the history is the one named.
    if (failed != nullptr) *failed = !history ? kResultHistoryFileName : !winners ? kClassicWinnerFileName : nullptr;
    return history && winners;
}

RaceKey firstRaceWithoutReferenceTime() {
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            for (std::uint32_t area = 0; area < 6; ++area) {
                // Areas 0-2 have two days of 7 races, areas 3 and 4 one day of 14, and area 5 a
                // single race: 42 + 28 + 1 = 71 positions a week.
                const std::uint32_t days = area <= 2 ? 2 : 1;
                const std::uint32_t numbers = area <= 2 ? 7 : (area <= 4 ? 14 : 1);
                for (std::uint32_t day = 0; day < days; ++day) {
                    for (std::uint32_t number = 0; number < numbers; ++number) {
                        const RaceKey key = raceKeyAt(area, month, week, day, number);
                        if (isRaceKeyNone(key)) continue;
                        const RaceId race = raceOfKey(key);
                        const std::uint32_t time = recordTimeOfTrack(
                            raceKeyTrack(key), raceSurface(race), raceDistanceIndexOf(race), nullptr);
                        if (time == kNoReferenceTime) return key;
                    }
                }
            }
        }
    }
    return kNoRaceKey;
}

}  // namespace qv
