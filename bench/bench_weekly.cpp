// The weekly world update of the season loop, week after week from a new game's world.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "game/Services.h"
#include "game/world/GameState.h"

namespace {

void BM_WeeklyUpdate(benchmark::State& state) {
    qv::setOptionFlag10(0);  // no greeting to click away
    std::uint32_t week = 0;
    for (auto _ : state) {
        qv::setCurrentDate(week / 4 % 12, week % 4, 0);
        qv::runWeeklyUpdate();
        ++week;
    }
}
BENCHMARK(BM_WeeklyUpdate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
