/*
 * Moves the field of a watched race: first the walk into the gate, then the race itself, rebuilt
 * from stored checkpoints. Places count tenths of a metre from the gate line and are negative
 * behind it; lanes are kept times ten. resetRunners and setUpGateApproach prepare the state, then
 * a step function moves the field, has the orders sorted and hands the places to the sprites.
 * Camera and clock are moved by calls of their own, so a frame can be drawn again without the race
 * going on.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"

namespace qv {

// Sets up 16 slots whatever the field's size. order and drawOrder must hold each index once before
// the first sort, since sortRunnerOrders merely swaps their entries.
void RaceReplay::resetRunners() {
    for (std::uint32_t i = 0; i < 16; ++i) {
        segmentStart[i] = runnerPos[i] = 0;
        order[i] = static_cast<std::uint8_t>(i);
        rank[i] = 0;
        drawOrder[i] = static_cast<std::uint8_t>(i);
        lane[i] = laneAtSegmentStart[i] = static_cast<std::uint8_t>(10 * i);
    }
    segmentStartMark = 0;
}

namespace {
// gateState packs a runner's walk into one byte: bits 0 and 1 are the speed, bits 2 and 3 the two
// flags below, and the upper four bits count the backward steps still to go.
constexpr std::uint8_t kGateSpeedMask = 0x03;
constexpr std::uint8_t kGateRestless = 0x04;
constexpr std::uint8_t kGateBackedAway = 0x08;
}  // namespace

// The field starts in two staggered files, odd indexes 50 units further back: runner 2 gets -140
// to -149, runner 3 gets -195 to -204.
void RaceReplay::setUpGateApproach() {
    segmentStartMark = 0;
    const std::uint32_t n = std::min<std::uint32_t>(runnerCount, 16);
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::int32_t>(i);
        runnerPos[i] = -5 * k - 50 * (k & 1) - randomBelow(10) - 130;
        lane[i] = static_cast<std::uint8_t>(10 * i);
        const std::uint32_t mood = runnerPaddockMood(i);
        std::int32_t speed = 0;
        if (mood == kMoodOverKeen) {
            speed = 0;
        } else if (mood == kMoodDull) {
            speed = 1;
        } else {
            // An even index gets 2 or 3 here, an odd one 1 or 2; a forward step in
            // stepGateApproach is 2 units longer than this.
            speed = (1 - (k % 2)) + randomBelow(2) + 1;
        }
        gateState[i] = static_cast<std::uint8_t>(speed & kGateSpeedMask);
        if (raceHorseFlag(i) != 0 && randomBelow(4) < 3) gateState[i] |= kGateRestless;
        order[i] = static_cast<std::uint8_t>(i);
        rank[i] = 0;
        drawOrder[i] = static_cast<std::uint8_t>(i);
    }
}

void RaceReplay::stepGateApproach() {
    const std::uint32_t n = std::min<std::uint32_t>(runnerCount, 16);
    for (std::uint32_t i = 0; i < n; ++i) {
        RunnerSprite& s = sprites[i];
        if (runnerPos[i] == 0) {
            // In its stall: it stands still (its frame does not run on).
            s.position = 0;
            s.laneValue = lane[i];
            s.moved = 0;
            continue;
        }
        std::uint8_t& g = gateState[i];
        const std::int32_t speed = g & kGateSpeedMask;
        std::uint32_t moved = 1;
        if ((g >> 4) != 0) {
            runnerPos[i] -= 2;
            g = static_cast<std::uint8_t>(g - 0x10);
            moved = 0;
        } else {
            runnerPos[i] = std::min(0, runnerPos[i] + 2 + speed);
            // A restless runner's first retreat is certain once it is in the window below. After
            // that the odds depend on the speed: one in 24 at speed 0, one in 6 at speed 3.
            const bool tries = (g & kGateRestless) != 0 &&
                               ((g & kGateBackedAway) == 0 || randomBelow(6 * std::max(6 - (2 + speed), 1)) == 0);
            // The window is 15 units wide and a step at most 5, so no runner can pass over it. The
            // 12 to 15 steps of 2 units take it 24 to 30 units back, and 15 is the most the upper
            // four bits can hold.
            if (tries && runnerPos[i] >= -112 && runnerPos[i] <= -98) {
                const std::int32_t frames = 12 + randomBelow(4);
                g = static_cast<std::uint8_t>((g & 0x0F) | kGateBackedAway | frames << 4);
            }
        }
        s.position = runnerPos[i];
        s.laneValue = lane[i];
        s.moved = moved;
    }
    sortRunnerOrders(kPhaseGate);
}

// Reaching a checkpoint fixes the field's places and starts a new segment; until the next one,
// places and lanes are interpolated by the share of the segment's clock that has gone. The caller
// advances the clock afterwards, so that clock 0 is met here and sets the first animation states.
void RaceReplay::stepRunners() {
    const std::uint32_t n = std::min<std::uint32_t>(runnerCount, 16);
    if (replayClock == 0) {
        for (std::uint32_t i = 0; i < n; ++i) animState[i] = runnerStyle(i) <= 1 ? 1 : 0;
    } else if (raceCheckpointIndex() < raceCheckpointCount()) {
        const RaceCheckpoint* cur = currentReplayCheckpoint();
        if (cur != nullptr && static_cast<std::int32_t>(cur->mark) <= replayClock) {
            segmentStartMark = static_cast<std::int32_t>(cur->mark);
            for (std::uint32_t i = 0; i < n; ++i) {
                lane[i] = laneAtSegmentStart[i] = static_cast<std::uint8_t>(cur->lane[i] * 10);
                segmentStart[i] = runnerPos[i] = std::max(0, replayClock - cur->gap[i]);
            }
            setRaceCheckpointIndex(raceCheckpointIndex() + 1);
            if (raceCheckpointIndex() < raceCheckpointCount()) stepReplayCheckpoint();
            const RaceCheckpoint* next = currentReplayCheckpoint();
            if (checkpointReplayFrozen == 0 && next != nullptr) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    const std::int32_t s = next->state[i];
                    const std::int32_t off = next->speedOffset[i];
                    if (phase == kPhaseBackStretch) {
                        animState[i] = ((s == 1 || s == 2) && off < 0) || s == 5 ? 1
                                       : (s == 4 || (s == 3 && off >= 0))        ? 2
                                                                                 : 0;
                    } else {
                        // The jockey's grade flag is not kept by the jockeys' records yet: it counts 0.
                        const std::uint32_t limit = runnerJockeyRearMark(i) + 1;
                        animState[i] = s == 1 && randomBelow(10) < limit ? 1 : 0;
                    }
                }
            }
        }
        const RaceCheckpoint* next = currentReplayCheckpoint();
        if (raceCheckpointIndex() < raceCheckpointCount() && next != nullptr && segmentStartMark != replayClock) {
            const std::int32_t d = static_cast<std::int32_t>(next->mark) - segmentStartMark;
            const std::int32_t e = replayClock - segmentStartMark;
            for (std::uint32_t i = 0; i < n && d > 0; ++i) {
                // Say a runner is at 970 when a segment of 200 clock units starts, and the next
                // checkpoint, at mark 1200, gives it a gap of 40: the target is 1160, the travel
                // 190, and halfway through it stands at 970 + 95 = 1065.
                const std::int32_t target = std::max(0, static_cast<std::int32_t>(next->mark) - next->gap[i]);
                const std::int32_t travel = std::max(0, target - segmentStart[i]);
                runnerPos[i] = segmentStart[i] + static_cast<std::int32_t>(mulDiv(travel, e, d));
                const std::int32_t to = next->lane[i] * 10;
                const std::int32_t diff = to - laneAtSegmentStart[i];
                if (diff != 0) {
                    const std::int32_t moved = static_cast<std::int32_t>(mulDiv(std::abs(diff), e, d));
                    lane[i] = static_cast<std::uint8_t>(laneAtSegmentStart[i] + (diff > 0 ? moved : -moved));
                }
            }
        }
    } else {
        // After the last checkpoint every runner keeps its last segment's speed.
        const RaceCheckpoint* cur = currentReplayCheckpoint();
        const RaceCheckpoint* prev = previousReplayCheckpoint();
        if (cur != nullptr && prev != nullptr) {
            if (replayClock - segmentStartMark >= 200) {
                segmentStartMark += 200;
                for (std::uint32_t i = 0; i < n; ++i) {
                    // A runner covers 200 units plus what it gained over the last segment: gaps of
                    // 30 and then 20 give 210. Moving the start on by whole segments keeps the
                    // rounding of the division below from adding up.
                    segmentStart[i] += prev->gap[i] - cur->gap[i] + 200;
                    runnerPos[i] = segmentStart[i];
                }
            }
            if (segmentStartMark != replayClock) {
                for (std::uint32_t i = 0; i < n; ++i) {
                    runnerPos[i] =
                        segmentStart[i] + (prev->gap[i] - cur->gap[i] + 200) * (replayClock - segmentStartMark) / 200;
                }
            }
        }
    }
    sortRunnerOrders(phase);
    for (std::uint32_t i = 0; i < n; ++i) {
        sprites[i].position = runnerPos[i];
        sprites[i].laneValue = lane[i];
        sprites[i].moved = 1;
    }
}

// order runs from the leader to the last runner and rank is its inverse. drawOrder is the painting
// order, in which a later runner covers an earlier one.
void RaceReplay::sortRunnerOrders(std::int32_t p) {
    const std::uint32_t n = std::min<std::uint32_t>(runnerCount, 16);
    for (std::uint32_t a = 0; a < n; ++a) {
        for (std::uint32_t b = a + 1; b < n; ++b) {
            if (runnerPos[order[b]] > runnerPos[order[a]]) std::swap(order[a], order[b]);
        }
    }
    for (std::uint32_t k = 0; k < n; ++k) rank[order[k]] = static_cast<std::uint8_t>(k);
    const auto laneNumber = [this](std::uint32_t i) { return lane[i] / 10 + (lane[i] % 10 >= 5 ? 1 : 0); };
    if (p != kPhaseGate && p != kPhaseBackStretch && p != kPhaseHomeStretch && p != kPhaseHomeTurn) return;
    const std::int32_t turnMark = hasFinalTurn != 0 ? 670 : 0;
    for (std::uint32_t a = 0; a < n; ++a) {
        for (std::uint32_t b = a + 1; b < n; ++b) {
            const std::uint32_t pa = drawOrder[a], qb = drawOrder[b];
            bool swap = false;
            if (p == kPhaseHomeStretch) {
                swap = laneNumber(pa) > laneNumber(qb);
            } else if (p == kPhaseHomeTurn) {
                const std::int32_t ta = runnerPos[pa] - homeStraightMark, tb = runnerPos[qb] - homeStraightMark;
                const std::int32_t la = laneNumber(pa), lb = laneNumber(qb);
                // Before turnMark higher lanes are painted first, from it on lower ones. Within a
                // lane the runner further back goes first, and runners short of the mark go before
                // those past it.
                swap = (std::max(ta, tb) < turnMark && la < lb) || (std::min(ta, tb) >= turnMark && la > lb) ||
                       (la == lb && ta > tb) || (tb < turnMark && turnMark <= ta);
            } else {
                swap = laneNumber(qb) > laneNumber(pa);
            }
            if (swap) std::swap(drawOrder[a], drawOrder[b]);
        }
    }
}

void RaceReplay::updateCamera() {
    if (focusRunner > 15) return;
    const std::int32_t f = runnerPos[focusRunner];
    const std::int32_t l = leaderPosition();
    if (phase == kPhaseBackStretch) {
        cameraPos += clockStep;
        if (cameraMode == 0) {
            if (cameraPos < f + 67) {
                cameraPos = std::min(cameraPos + 6, f + 67);
            } else if (cameraPos * 5 - 800 > f * 5 - 464) {
                cameraPos = std::max(cameraPos - 2, (f * 5 + 336) / 5);
            }
            cameraPos = std::min(cameraPos, l + 9);
        } else {
            // On top of the clock's step the camera closes up by at most 6 units a frame and falls
            // back by at most 2, so the view does not jump when the focus changes.
            const std::int32_t target = f + 9;
            cameraPos = cameraPos < target ? std::min(cameraPos + 6, target) : std::max(cameraPos - 2, target);
        }
        leaderMark = l + 19;
    } else if (phase == kPhaseHomeStretch) {
        const std::int32_t g = raceLength - f;
        // The two formulas meet at 1000 units to go, where both put the camera 6 ahead of the
        // runner. The lead is 120 at 2500 to go and 48 on the finish line.
        if (g >= 1000) {
            cameraPos =
                f + 6 +
                static_cast<std::int32_t>(percentOf(mulDiv(static_cast<std::uint32_t>(g - 1000), 100, 1500), 114));
        } else {
            cameraPos =
                f + 48 -
                static_cast<std::int32_t>(percentOf(mulDiv(static_cast<std::uint32_t>(std::abs(g)), 100, 1000), 42));
        }
        if (cameraCorrection < 0) cameraPos += cameraCorrection;
        const std::int32_t back = lastPosition() + 134;
        if (cameraPos < back) {
            cameraCorrection += back - cameraPos;
            cameraPos = back;
        }
        cameraPos = std::min(cameraPos, raceLength + 112);
    }
}

bool RaceReplay::isRunnerInView(std::uint32_t i) const {
    if (i >= 16) return false;
    // The runner's place and the 128 pixels behind it must both lie within the view's 800 pixels.
    return cameraPos * 5 >= runnerPos[i] * 5 && cameraPos * 5 - 800 < runnerPos[i] * 5 - 128;
}

void RaceReplay::advanceClock() {
    // Steps of 5 from 0 land exactly on 200, which the test for the faster scroll rates below
    // needs. The clock slows to 5 again once the camera has reached its last place.
    if (cameraPos >= raceLength + 112 || replayClock < 200) {
        clockStep = 5;
    } else if (replayClock >= homeStraightMark) {
        clockStep = 15;
    } else if (phase == kPhaseBackStretch) {
        if (replayClock == 200) {
            for (ScrollLayer* layer : speedUpLayers) {
                if (layer != nullptr) layer->setScrollRates(20, 5);
            }
        }
        clockStep = 20;
    }
    replayClock += clockStep;
}

// The difference read as signed stays right when the tick counter wraps. Lateness is taken off the
// next wait, down to none: 10 ms late leaves kFrameMs - 10.
std::uint32_t nextFrameDeadline(std::uint32_t t, std::uint32_t next) {
    const std::int32_t late = static_cast<std::int32_t>(t - next);
    return t + static_cast<std::uint32_t>(std::max<std::int32_t>(0, static_cast<std::int32_t>(kFrameMs) - late));
}

}  // namespace qv
