/*
 * Answers small questions about the current field by scanning it afresh on each call, keeping no
 * state of its own. The answers therefore follow the runner table as it stands.
 */
#include "raceday/rules/RunnerQueries.h"

#include "programme/world/RaceKey.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/OddsBoardCells.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

bool isValidBetPair(std::uint32_t a, std::uint32_t b) { return isValidBetPair(a, b, raceRunnerCount()); }

// Checks the range alone, so a runner paired with itself passes.
bool isValidRunnerPair(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t n = raceRunnerCount();
    return a < n && b < n;
}

std::uint32_t countRunnersWithStyle(std::uint32_t style, std::uint32_t runner) {
    const ProgrammeRunnerTable& table = programmeRunnerTable();
    std::uint32_t n = 0;
    // Bounded by the table size as well as by the runner count.
    for (std::uint32_t i = 0; i < raceRunnerCount() && i < kMaxRunners; ++i) {
        const std::uint32_t horse = table.runnerHorse(i);
        // An index outside the field excludes nobody.
        if (i != runner && isValidHorseId(horse) && horseRunningStyle(horse) == style) ++n;
    }
    return n;
}

bool hasNoRaceRecord(std::uint32_t horse) { return !isValidRaceKey(horseLatestResult(horse)); }

std::uint32_t bestRunnerOfOwner(std::uint32_t owner, std::uint32_t* runner) {
    const ProgrammeRunnerTable& table = programmeRunnerTable();
    std::uint32_t best = kNoHorse;
    std::uint32_t bestRunner = 0;
    std::uint32_t bestPopularity = 0;
    for (std::uint32_t i = 0; i < raceRunnerCount() && i < kMaxRunners; ++i) {
        const std::uint32_t horse = table.runnerHorse(i);
        if (!isMainHorseId(horse) || horseOwner(horse) != owner) continue;
        const std::uint32_t popularity = runnerPopularity(i);
        // A lower popularity number means better backed. Numbers 5, 2, 2 pick the second runner,
        // since an equal one does not replace it.
        if (best != kNoHorse && popularity >= bestPopularity) continue;
        best = horse;
        bestRunner = i;
        bestPopularity = popularity;
    }
    if (runner != nullptr) *runner = bestRunner;
    return best;
}

}  // namespace qv
