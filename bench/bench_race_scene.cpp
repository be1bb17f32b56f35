// The race scene's drawing: one whole frame of the home straight (ground, stands and rail
// scrolled, sixteen runners in their silks, the distance marker) composed on the 800 x 320 view
// from the pictures the loader decoded, as each drawn frame of the 33 ms pass does.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchWorld.h"
#include "engine/GlobalBlocks.h"
#include "race/RaceGraphics.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerSprite.h"
#include "race/rules/RunnerTable.h"
#include "race/rules/ScrollLayer.h"

namespace {

using namespace qv;

// The stand-alone race both frames draw: the first track's turf, sixteen runners of
// varied coats and silks, its pictures planned.
void setUpSixteenRunnerField() {
    RaceConditions& race = standAloneRaceConditions();
    race.setRaceTrack(0);
    race.setRaceSurface(0);
    race.setRaceDistanceIndex(6);
    setRunnerCount(16, &race);
    for (std::uint32_t i = 0; i < 16; ++i) {
        setRunnerCoatGroup(i, i % 5);
        setRunnerColour(i, 1, i % 13);
        setRunnerColour(i, 2, (i + 5) % 13);
    }
    planRaceGraphics(0, 0, 1);
}

void BM_RaceSceneFrame(benchmark::State& state) {
    setUpSixteenRunnerField();
    if (loadRaceGraphics() == 0) {
        state.SkipWithError("RACEGRP.QVL is missing");
        return;
    }
    std::vector<std::uint16_t> view(800 * 320);
    SpriteCanvas canvas;
    initSpriteCanvas(canvas, 800, 320, view.data(), -1, 1, 0, 0);
    using namespace race_pictures;
    ScrollLayer stand, rail, ground;
    stand.init(0, 0, 800, 96, 800, 5, 0, &canvas, memoryBlockPointer(GraphMem, kStand));
    rail.init(0, 64, 800, 32, 800, 5, 0, &canvas, memoryBlockPointer(GraphMem, kRail));
    ground.init(0, 96, 800, 224, 800, 5, 0, &canvas, memoryBlockPointer(GraphMem, kStraightGround));
    RunnerSprite runners[16];
    for (std::int32_t i = 0; i < 16; ++i) {
        runners[i].initRunnerSprite(i, 1, 1, &canvas, nullptr);
        runners[i].selectRunnerSprites(kSpriteHomeStretch);
    }
    std::int32_t camera = 15'000;
    for (auto _ : state) {
        camera += 15;
        selectColourTable(1);
        ground.layerOffset(camera);
        stand.layerOffset(camera);
        rail.layerOffset(camera);
        selectColourTable(0);
        blitSprite(canvas, 300, 1, 34, 92, memoryBlockPointer(GraphMem, kMarker100));
        for (std::int32_t i = 0; i < 16; ++i) {
            runners[i].position = camera - 40 - 9 * i;
            runners[i].laneValue = 10 * i;
            runners[i].drawHomeStretchRunner(camera, static_cast<std::uint32_t>(i % 14 + 1), 0, 0, 1);
        }
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaceSceneFrame)->Unit(benchmark::kMicrosecond);

// The back stretch, the costliest frame of the scene: the ground and the rail scrolled over the
// whole 800 x 320 view, sixteen runners seen from the side with their strip icons, and the
// upper strip's course picture and rail, as each drawn frame of the back stretch composes them.
void BM_BackStretchFrame(benchmark::State& state) {
    setUpSixteenRunnerField();
    if (loadRaceGraphics() == 0 || loadCourseLayout(0) == 0) {
        state.SkipWithError("RACEGRP.QVL or RACETBL.QVL is missing");
        return;
    }
    using namespace race_pictures;
    std::vector<std::uint16_t> view(800 * 320);
    SpriteCanvas canvas, strip;
    initSpriteCanvas(canvas, 800, 320, view.data(), -1, 1, 0, 0);
    initSpriteCanvas(strip, 800, 72, memoryBlockPointer(GraphMem, kStrip), -1, 0, 0, 0);
    const CourseLayout& layout = loadedCourseLayout();
    constexpr std::int32_t kBenchRaceLength = 16'000;
    ScrollLayer ground, rail, stripRail;
    CourseStripLayer course;
    ground.init(0, 0, 800, 320, 800, 8, 0, &canvas, memoryBlockPointer(GraphMem, kGround));
    rail.init(0, 288, 800, 32, 800, 6, 0, &canvas, memoryBlockPointer(GraphMem, kRail));
    stripRail.init(0, 46, 800, 18, 800, 2, 0, &strip, memoryBlockPointer(GraphMem, kStripRail));
    course.initStrip(0, 0, 500, 72, 800, 0, &strip, memoryBlockPointer(GraphMem, kStripCourse), &layout,
                     layout.starts[0][6].firstItem, kBenchRaceLength);
    RunnerSprite runners[16];
    for (std::int32_t i = 0; i < 16; ++i) {
        runners[i].initRunnerSprite(i, 1, 1, &canvas, &strip);
        runners[i].selectRunnerSprites(kSpriteBackStretch);
    }
    std::int32_t camera = 300, leader = 4'000;
    for (auto _ : state) {
        camera += 3;
        leader += 15;
        if (leader >= kBenchRaceLength - 1'000) leader = 4'000;
        selectColourTable(1);
        ground.layerOffset(camera);
        course.drawCourseStrip(kBenchRaceLength - leader);
        selectColourTable(0);
        for (std::int32_t i = 0; i < 16; ++i) {
            runners[i].position = leader - 9 * i;
            runners[i].laneValue = 10 * i;
            runners[i].drawBackStretchRunner(camera, leader, static_cast<std::uint32_t>(i % 14 + 1), 1, 0);
        }
        selectColourTable(1);
        rail.layerOffset(camera);
        stripRail.layerOffset(leader);
        selectColourTable(0);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackStretchFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return qvbench::runBenchmarks(argc, argv); }
