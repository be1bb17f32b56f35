// Saving the running game into a slot and loading it back.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "game/SaveFile.h"

namespace {

void BM_SaveSlot(benchmark::State& state) {
    for (auto _ : state) {
        if (qv::saveSlot(0) != 1) state.SkipWithError("the slot was not written");
    }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
    if (qv::saveSlot(1) != 1) {
        state.SkipWithError("the slot was not written");
        return;
    }
    for (auto _ : state) {
        if (qv::loadSlot(1) != 1) state.SkipWithError("the slot was not read");
    }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
