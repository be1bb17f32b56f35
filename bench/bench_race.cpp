// The race simulation: one calendar race of sixteen runners simulated whole, and every race of
// the calendar's busiest week set up, prepared and simulated as an unwatched race is.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWorld.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace {

using namespace qv;

// Ids come out in ascending order, leaving out horses at stud, retired or under four. The list may
// hold fewer than sixteen, so callers check its size before they set a race up.
std::vector<std::uint32_t> racehorses() {
    std::vector<std::uint32_t> horses;
    for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
        if (isHorseAtStud(id) == 0 && isHorseRetired(id) == 0 && horseAge(id) >= 4) horses.push_back(id);
    }
    return horses;
}

std::vector<RaceKey> racesOfWeek(std::uint32_t month, std::uint32_t week) {
    std::vector<RaceKey> keys;
    for (std::uint32_t area = 0; area < 6; ++area) {
        // Areas 0 to 2 are searched over two days and 3 to 5 over one, so a week tries (3 * 2 + 3
        // * 1) * 14 = 126 keys and keeps those that name a valid race.
        for (std::uint32_t day = 0; day < (area < 3 ? 2u : 1u); ++day) {
            for (std::uint32_t number = 0; number < 14; ++number) {
                const RaceKey key = makeRaceKey(month, week, day, area, number, 0);
                if (isValidRaceId(raceOfKey(key))) keys.push_back(key);
            }
        }
    }
    return keys;
}

// Sets the race up with sixteen horses of the world from the given place of the list.
void setUpRace(RaceKey key, const std::vector<std::uint32_t>& horses, std::size_t from) {
    ProgrammeRaceConditions& race = programmeRaceConditions();
    race.setRaceFromKey(key);
    race.setRaceWeather(0);
    race.setRaceGoing(0);
    race.setRaceNumber(0);
    ProgrammeRunnerTable& table = programmeRunnerTable();
    setRunnerCount(16, &race);
    for (std::uint32_t i = 0; i < 16; ++i) {
        // The list wraps: with 40 horses and from = 32, runners 0 to 7 take places 32 to 39 and
        // runners 8 to 15 take places 0 to 7. Sixteen or more horses keep the runners distinct; an
        // empty list would divide by zero.
        table.placeProgrammeRunner(i, horses[(from + i) % horses.size()]);
        setRunnerJockey(i, i);
    }
    table.prepareRunners();
}

void BM_SimulateRace(benchmark::State& state) {
    const std::vector<std::uint32_t> horses = racehorses();
    // Month and week count from 0, so this is the fourth week of the fifth month.
    const std::vector<RaceKey> week = racesOfWeek(4, 3);
    if (horses.size() < 16 || week.empty()) {
        state.SkipWithError("no world");
        return;
    }
    // Set up once, before the loop, so that the time is the simulation's alone.
    setUpRace(week.front(), horses, 0);
    for (auto _ : state) {
        raceSimulator().simulateRace(programmeRunnerTable());
        benchmark::DoNotOptimize(lastRaceResult().resultTimeAtPlace(0));
    }
    state.counters["checkpoints"] = raceCheckpointCount();
}
BENCHMARK(BM_SimulateRace)->Unit(benchmark::kMicrosecond);

void BM_WeekOfRacesUnwatched(benchmark::State& state) {
    const std::vector<std::uint32_t> horses = racehorses();
    std::vector<RaceKey> busiest;
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            std::vector<RaceKey> keys = racesOfWeek(month, week);
            // The strict comparison keeps the earliest week when two have equally many races.
            if (keys.size() > busiest.size()) busiest = keys;
        }
    }
    if (horses.size() < 16 || busiest.empty()) {
        state.SkipWithError("no world");
        return;
    }
    for (auto _ : state) {
        // Starting again from 0 gives each race the same runners in every iteration, so iterations
        // do equal work.
        std::size_t from = 0;
        for (RaceKey key : busiest) {
            setUpRace(key, horses, from);
            raceSimulator().simulateRace(programmeRunnerTable());
            from += 16;
        }
        benchmark::DoNotOptimize(lastRaceResult().resultTimeAtPlace(0));
    }
    // The reported time covers the whole week; divide it by this count for the mean per race.
    state.counters["races"] = static_cast<double>(busiest.size());
}
BENCHMARK(BM_WeekOfRacesUnwatched)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
