// A whole breeding spring of a new game's world, without a window: April's foaling of every
// mare in foal, May's matings of every computer farm with the owners' foal purchases, and the
// June settlement. Each run starts again from the new game's world with last year's matings
// settled, so that the foaling has a full crop to make.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"
#include "breeding/rules/AutoMating.h"
#include "breeding/rules/FoalOwners.h"
#include "breeding/rules/Foaling.h"
#include "breeding/rules/MatingSettlement.h"
#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "world/BaseHorses.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Ponies.h"

namespace {

// A crop's room: the ponies of the older crop leave, as they do at the new year.
void freeOldestCrop() {
    for (std::uint32_t p = 0; p < qv::kPonyCount; ++p) {
        if (qv::isPonySlotEmpty(p) || qv::ponyAge(p) < 2) continue;
        qv::initBaseHorse(qv::ponyBaseIndex(p));
        qv::initPonyRecord(p);
    }
}

void BM_BreedingSpring(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        qv::resetWorld();
        qv::mateComputerFarms();
        qv::SettlementLists last = qv::settlePlayerMatings(true);
        qv::settleComputerMatings(last);
        freeOldestCrop();
        state.ResumeTiming();
        qv::setCurrentDate(3, 0, 0);
        benchmark::DoNotOptimize(qv::createFoalCrop());
        qv::setCurrentDate(4, 0, 0);
        qv::mateComputerFarms();
        benchmark::DoNotOptimize(qv::sellFoalsToOwners());
        qv::setCurrentDate(5, 3, 0);
        qv::SettlementLists lists = qv::settlePlayerMatings(true);
        qv::settleComputerMatings(lists);
    }
}
BENCHMARK(BM_BreedingSpring)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
