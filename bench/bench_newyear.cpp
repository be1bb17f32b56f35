// The new year of a new game's world, without a window: retirements, the revaluation, new
// broodmares and stallions, the renewal of records and people, the yearlings and the racing
// world abroad. Each run starts again from the new game's world.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "game/NewGame.h"
#include "game/NewYear.h"
#include "game/world/GameState.h"
#include "world/HorseNames.h"

namespace {

void BM_NewYear(benchmark::State& state) {
    qv::setOptionFlag10(0);
    if (!qv::setUpHorseNameDictionary()) {
        state.SkipWithError("no name dictionary");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        qv::resetWorld();
        qv::setCurrentDate(11, 3, 2);
        state.ResumeTiming();
        qv::runNewYear();
    }
}
BENCHMARK(BM_NewYear)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
