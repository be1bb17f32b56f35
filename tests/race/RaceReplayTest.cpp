// The replay of a computed race: the replay clock's steps, the frame pacing, the orders by
// place and by drawing depth, and the camera's reach.
#include <gtest/gtest.h>

#include "race/RaceViewer.h"

namespace qv {
namespace {

// Builds a replay by hand, without a simulated race, so that each test can put the clock, phase,
// camera and runners where it needs them and call a single step. Positions are in tenths of a
// metre: the race is 2000 m long, with the home straight from 1500 m. The starting step of 7 is
// none of the 5, 15 and 20 that the sections set, so a step that was merely kept can be
// recognised.
RaceReplay replayOf(std::int32_t clock, std::int32_t phase) {
    RaceReplay r;
    r.runnerCount = 2;
    r.raceLength = 20'000;
    r.homeStraightMark = 15'000;
    r.lastStretchMark = 17'500;
    r.replayClock = clock;
    r.phase = phase;
    r.clockStep = 7;  // what the previous frame used
    return r;
}

TEST(ReplayClock, StepsBySectionOfTheCourse) {
    struct Case {
        std::int32_t clock, phase, cameraPos, step;
        const char* what;
    };
    // The step is chosen from the clock before it moves: 195 still takes 5 and lands on 200, and
    // the next call takes 20. At 15,000 the phase is still the home turn, so the mark decides and
    // not the phase. The last two cases differ only in the camera, with the limit at 20,000 + 112.
    const Case cases[] = {
        {0, kPhaseBackStretch, 100, 5, "the first 20 m"},
        {195, kPhaseBackStretch, 100, 5, "just before 20 m"},
        {200, kPhaseBackStretch, 300, 20, "from exactly 20 m"},
        {14'995, kPhaseHomeTurn, 14'000, 7, "the turn keeps the step it had"},
        {15'000, kPhaseHomeTurn, 14'000, 15, "from the home-straight mark"},
        {19'000, kPhaseHomeStretch, 20'111, 15, "the camera just short of the finish plus 11.2 m"},
        {19'000, kPhaseHomeStretch, 20'112, 5, "the camera 11.2 m past the finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceReplay r = replayOf(c.clock, c.phase);
        r.cameraPos = c.cameraPos;
        r.advanceClock();
        EXPECT_EQ(r.clockStep, c.step);
        EXPECT_EQ(r.replayClock, c.clock + c.step);
    }
}

TEST(ReplayClock, TheGroundAndRailSpeedUpOnceAtTwentyMetres) {
    ScrollLayer ground, rail;
    ground.init(0, 0, 800, 1, 800, 8, 0, nullptr, nullptr);
    rail.init(0, 0, 800, 1, 800, 6, 0, nullptr, nullptr);
    RaceReplay r = replayOf(0, kPhaseBackStretch);
    r.speedUpLayers[0] = &ground;
    r.speedUpLayers[1] = &rail;
    // Forty steps of 5 reach 200 and ten of 20 reach 400, so several calls come after the mark and
    // a repeated speed-up would show in the rate. The factor of 4 matches the step's growth from 5
    // to 20.
    while (r.replayClock < 400) {
        r.advanceClock();
        EXPECT_EQ(r.replayClock % 5, 0) << "the clock stays on multiples of 5";
    }
    EXPECT_EQ(ground.speedUp, 4);
    EXPECT_EQ(rail.speedUp, 4);
    EXPECT_EQ(ground.rate, 2) << "changed once only";
}

TEST(FramePacing, ALateFrameShortensTheNextWait) {
    struct Case {
        std::uint32_t now, deadline, next;
    };
    // The next deadline is the old one plus 33, but not before now: 10 late still gives 1033, a
    // wait of 23, while 40 late gives 1040, so lost time is not made up by a burst of frames.
    const Case cases[] = {{1000, 1000, 1033}, {1010, 1000, 1033}, {1040, 1000, 1040}, {1100, 1000, 1100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(nextFrameDeadline(c.now, c.deadline), c.next);
    }
}

TEST(ReplayOrders, EqualPositionsKeepTheRunnerInFront) {
    RaceReplay r = replayOf(0, kPhaseBackStretch);
    r.runnerCount = 4;
    r.resetRunners();
    const std::int32_t positions[4] = {100, 300, 300, 50};
    for (int i = 0; i < 4; ++i) r.runnerPos[i] = positions[i];
    r.sortRunnerOrders(kPhaseBackStretch);
    EXPECT_EQ(r.order[0], 1);
    EXPECT_EQ(r.order[1], 2);
    EXPECT_EQ(r.order[2], 0);
    EXPECT_EQ(r.order[3], 3);
    EXPECT_EQ(r.rank[3], 3);
    // Outer lanes are drawn first in the back stretch, inner ones first in the straight.
    EXPECT_EQ(r.drawOrder[0], 3);
    // The positions are unchanged, so the phase alone turns the drawing order round.
    r.sortRunnerOrders(kPhaseHomeStretch);
    EXPECT_EQ(r.drawOrder[0], 0);
}

TEST(ReplayCamera, FollowsTheFocusInTheStraightAndKeepsTheFieldInView) {
    RaceReplay r = replayOf(18'000, kPhaseHomeStretch);
    r.resetRunners();
    r.runnerPos[0] = 18'000;
    r.runnerPos[1] = 17'000;
    r.sortRunnerOrders(kPhaseHomeStretch);
    r.focusRunner = 0;
    r.updateCamera();
    // The span runs from 17,500 to 19,000, so at 18,000 a third of it is done.
    EXPECT_EQ(r.cameraPos, 18'000 + 6 + 75) << "6 ahead, and 114% of the share of the 150 m before the last 100 m";
    EXPECT_EQ(r.isRunnerInView(16), 0);
    // Index 16 lies past the last of the sixteen runner places and stands for no runner.
    r.focusRunner = 16;
    const std::int32_t before = r.cameraPos;
    r.updateCamera();
    EXPECT_EQ(r.cameraPos, before) << "nobody followed: the camera stays";
}

}  // namespace
}  // namespace qv
