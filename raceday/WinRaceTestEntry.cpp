// The headless runs' way to the screens after a win while the race days cannot bring the
// player there yet: the test entry "win-race" runs the race of the player's first horse with
// the least able racehorses of the world of its age at the track he attends, on a seed under
// which his horse wins, with a win ticket on it; then the result board, the winner scene, the books,
// the payouts and the talks follow as after any race at his track.
#include <algorithm>
#include <vector>

#include "platform/Platform.h"
#include "platform/TestEntry.h"
#include "programme/RaceKey.h"
#include "race/Services.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceRun.h"
#include "raceday/Services.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/TicketSheet.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace qv {

namespace {
constexpr std::uint32_t kField = 12;
constexpr std::uint32_t kSeedsTried = 2000;
constexpr std::uint32_t kTicket = 10;
}  // namespace

void winRaceOnTestEntry() {
    static bool taken = false;
    if (taken || plat::testEntry() != "win-race") return;
    taken = true;
    const std::uint32_t horse = ownHorseId(0);
    if (!isValidHorseId(horse) || !setUpTestEntryRace(horse)) return;
    ProgrammeRaceConditions& race = programmeRaceConditions();
    // The least able rivals of its age, so that some seed lets it win.
    std::vector<std::uint32_t> rivals;
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        if (id == horse || isHorseAtStud(id) != 0 || isHorseRetired(id) != 0 || isHorseResting(id)) continue;
        if (horseAge(id) == horseAge(horse)) rivals.push_back(id);
    }
    std::stable_sort(rivals.begin(), rivals.end(),
                     [](std::uint32_t a, std::uint32_t b) { return horseAbility(a) < horseAbility(b); });
    std::vector<std::uint32_t> horses{horse};
    for (std::size_t i = 0; i < rivals.size() && horses.size() < kField; ++i) horses.push_back(rivals[i]);
    placeTestEntryField(horses);
    ProgrammeRunnerTable& table = programmeRunnerTable();
    bool wins = false;
    for (std::uint32_t seed = 0; seed < kSeedsTried && !wins; ++seed) {
        race.setRaceSeed(seed);
        table.prepareRunners();
        raceSimulator().simulateRace(table);
        wins = lastRaceResult().resultWinnerHorse() == horse;
    }
    if (!wins) {
        plat::backend().log("win-race: no seed lets the player's horse win");
        return;
    }
    table.prepareRunners();
    clearBettingPools();
    fillBettingPools();
    clearTicketSheet();
    addWinStake(0, kTicket);
    spendPlayerMoney(kTicket);
    runRace(table, 1, 0);
    afterRaceProcessing();
}

}  // namespace qv
