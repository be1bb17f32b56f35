// The booking of a simulated race: times and margins of every place into the last race
// result, and the two questions the result books ask of the store.
#include <algorithm>

#include "engine/IntMath.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulation.h"

namespace qv {
namespace sim {

void finishRace() {
    std::uint32_t total = 0;
    for (std::uint32_t k = 0; k < state.count && k < kCheckpointCount; ++k) total += state.store[k].segmentTime;
    const std::uint32_t last = state.count == 0 ? 0 : state.count - 1;
    state.current = &state.store[last < kCheckpointCount ? last : kCheckpointCount - 1];
    state.index = state.count;

    LastRaceResult& result = lastRaceResult();
    result.initLastRaceResult(state.table);
    result.setResultPaceCode(state.paceCode);
    const std::uint32_t runners = std::min(state.runners, kMaxRunners);
    for (std::uint32_t p = 0; p < runners; ++p) {
        result.setResultRunnerAtPlace(p, state.finalOrder[p]);
        result.setResultTimeAtPlace(p, (state.finalGapTime[p] / 10 + total) / 10);
        if (p >= 1) result.setResultMarginAtPlace(p, marginOfGap(state.finalGapTime[p] - state.finalGapTime[p - 1]));
    }
    result.normaliseResultTimes();
}

}  // namespace sim

namespace {

// Calls add(checkpoint) for each checkpoint that tells where the runners ran, from 800 m into
// the race up to 560 m before the line; returns how many there were.
template <class Add>
std::uint32_t walkRunningCheckpoints(Add add) {
    const std::int64_t limit = static_cast<std::int64_t>(currentRaceDistance()) * 10 - 5600;
    std::uint32_t counted = 0;
    for (std::uint32_t k = 0; k < sim::state.count && k < kCheckpointCount; ++k) {
        const RaceCheckpoint& c = sim::state.store[k];
        if (static_cast<std::int64_t>(c.mark) >= limit) break;
        if (c.mark < 8000) continue;
        add(c);
        ++counted;
    }
    return counted;
}

std::uint8_t classOfPositions(std::uint32_t sum, std::uint32_t counted, std::uint32_t n) {
    const std::uint32_t average = counted == 0 ? 0 : sum / counted;
    if (average <= percentOf(n, 33)) return 0;
    if (average < percentOf(n, 66)) return 1;
    return 2;
}

}  // namespace

std::uint32_t runningPositionClass(std::uint32_t i) {
    if (i >= sim::state.runners) return 0;
    std::uint32_t sum = 0;
    const std::uint32_t counted =
        walkRunningCheckpoints([&](const RaceCheckpoint& c) { sum += c.positionOfRunner[i]; });
    return classOfPositions(sum, counted, sim::state.runners);
}

RunningPositionClasses::RunningPositionClasses() {
    const std::uint32_t n = std::min(sim::state.runners, kMaxRunners);
    std::uint32_t sums[kMaxRunners] = {};
    const std::uint32_t counted = walkRunningCheckpoints([&](const RaceCheckpoint& c) {
        for (std::uint32_t i = 0; i < kMaxRunners; ++i) sums[i] += c.positionOfRunner[i];
    });
    for (std::uint32_t i = 0; i < n; ++i) classes_[i] = classOfPositions(sums[i], counted, sim::state.runners);
}

bool isPlaceInPhoto(std::uint32_t position) {
    if (sim::state.count == 0 || position >= sim::state.runners) return false;
    const RaceCheckpoint& c = sim::state.store[sim::state.count - 1];
    return c.gap[c.runnerAtPosition[position]] < 5;
}

}  // namespace qv
