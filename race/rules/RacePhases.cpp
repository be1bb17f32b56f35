// The middle of a race, a checkpoint every 200 m until 600 m from home, and the finish, 30
// checkpoints of 20 m in which every runner's top speed comes from its strength and the race
// so far.
#include <algorithm>
#include <cstdlib>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulation.h"

namespace qv::sim {
namespace {

std::int32_t s32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// Percentages looked up by mood % 5, to which checkFighting adds 2 for each runner close beside.
constexpr std::uint32_t kPullChance[5] = {0, 1, 10, 0, 0};
constexpr std::uint32_t kDropChance[5] = {0, 0, 1, 10, 0};

// b is the runner's speed less the leader's. A runner at least as fast eases and a slower one
// pushes, but a shortfall of 1 to 4 is left alone while the leader is easing.
std::int32_t ruleZ(std::int32_t leaderState, std::int32_t b) {
    if (leaderState == kStateEase && b > -5 && b < 0) return kStateHold;
    return b >= 0 ? kStateEase : kStatePush;
}
// Within 52 units of the leader a shortfall of 1 or 2 is simply held. At equal speed the runner
// copies the leader's state.
std::int32_t ruleX(std::int32_t leaderState, std::int32_t c, std::int32_t b) {
    if (c <= 52 && b > -3 && b < 0) return kStateHold;
    return b == 0 ? leaderState : ruleZ(leaderState, b);
}
std::int32_t ruleY(std::int32_t leaderState, std::int32_t c, std::int32_t b) {
    if (c <= 52 && b > -3 && b < 0) return kStateEase;
    return b == 0 ? leaderState : ruleZ(leaderState, b);
}

// Walks the field from the front because followers may copy the leader's state, settled at p == 0.
// The group sets how far a runner may fall behind before it must push: with 10 runners, 45 units
// for groups 0 and 1, 150 for 2 and 3, 195 for 4 and 5, and 240 for the last. A speed more than 6
// away from the leader's overrides the group.
void decideMiddleStates() {
    RaceCheckpoint& cp = *state.current;
    const std::int32_t n = s32(state.runners);
    std::int32_t leaderState = kStateHold;
    for (std::uint32_t p = 0; p < state.runners; ++p) {
        const std::uint32_t r = runnerAt(p);
        const std::uint32_t g = state.group[r];
        const std::int32_t c = cp.gap[r];
        const std::int32_t b = cp.speedOffset[r];
        std::int32_t s = kStateHold;
        if (p == 0) {
            if (g > 2 || state.aheadOfStandard) {
                s = kStateEase;
            } else if (cp.pace < standardSpeed()) {
                s = kStatePush;
            }
            leaderState = s;
        } else if (b > 6) {
            s = kStateEase;
        } else if (b < -6) {
            s = kStatePush;
        } else if (g <= 1) {
            s = c > 4 * n + 5 ? kStatePush : ruleX(leaderState, c, b);
        } else if (g <= 3) {
            s = c > 10 * n + 50 ? kStatePush : ruleX(leaderState, c, b);
        } else if (g <= 5) {
            s = c > 13 * n + 65 ? kStatePush : ruleY(leaderState, c, b);
        } else if (c > 16 * (n + 5)) {
            s = kStatePush;
        } else if (c < 4 * n + 5) {
            s = kStateEase;
        } else if (s32(p) <= n / 2 && b > -3) {
            s = b < 0 ? kStateHold : (b == 0 ? leaderState : ruleZ(leaderState, b));
        } else {
            s = b == 0 ? leaderState : ruleZ(leaderState, b);
        }
        cp.state[r] = s;
        // The old group was read above, so the new one first counts at the next checkpoint.
        if (s == kStateHold) regroupByPosition(r, p);
    }
}

// One runner a race may fight its jockey, and one may drop back; each goes on for as long as
// a ten-sided draw keeps it going.
void checkFighting(std::uint32_t& runner, std::int32_t fightState, std::int32_t endState, std::int32_t candidateState,
                   std::uint32_t flag, const std::uint32_t* chances, std::uint32_t quietMood, bool fromTheBack) {
    RaceCheckpoint& cp = *state.current;
    if (runner != kNoRunner) {
        const std::uint32_t temper = runnerRaceTemper(runner);
        // With temper 5, t is 3 and the runner goes on at draws of 0 to 3, four times in ten. A
        // speed 6 or more away from the leader's ends the fight whatever the draw.
        const std::uint32_t t = std::max<std::uint32_t>(temper, 2) - 2;
        if (randomBelow(10) > t || std::abs(cp.speedOffset[runner]) >= 6) {
            cp.state[runner] = endState;
            runner = kNoRunner;
        } else {
            cp.state[runner] = fightState;
        }
        return;
    }
    // These flags last the whole race, so once a runner carries this one nobody else can start.
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        if ((state.flags[i] & flag) != 0) return;
    }
    for (std::uint32_t k = 0; k < state.runners; ++k) {
        const std::uint32_t r = runnerAt(fromTheBack ? state.runners - 1 - k : k);
        const std::uint32_t mood = state.mood[r];
        if (mood == quietMood || mood == kMoodSettled || cp.state[r] != candidateState) continue;
        // A table entry of 10 with two runners beside makes 14 in 100. The first success ends the
        // search, so the direction of the walk decides who is tried first.
        const std::uint32_t beside = (laneOf(r) > 0 ? countBesideInLane(r, 1) : 0) + countBesideInLane(r, 0);
        if (randomBelow(100) < chances[mood % 5] + 2 * beside) {
            state.flags[r] |= flag;
            runner = r;
            cp.state[r] = fightState;
            return;
        }
    }
}

// Charged after the segment, at the speeds it was run at. For a full step of 2000 units a fighting
// runner pays 240; another pays 200 at standard speed and 20 more when 5 faster.
void spendMiddleStamina(std::int32_t s) {
    const RaceCheckpoint& cp = *state.current;
    const std::int32_t standard = s32(standardSpeed());
    const std::int32_t straight = s32(homeStraightPoint());
    const bool finalTurn = raceTrackHasFinalTurn() != 0;
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        std::int32_t cost = 0;
        if (cp.state[i] == kStatePulling || cp.state[i] == kStateDroppingBack) {
            cost = 6 * s / 50;
        } else {
            const std::int32_t v = speedOf(i) - standard;
            cost = v * s / 500 + s / 10;
            if (speedOf(i) > s32(runnerSpeed(i) / 2 + 150)) cost += s / 50;
            const std::int32_t position = s32(cp.mark) - cp.gap[i];
            // Running wide round the final turn.
            if (finalTurn && position >= straight && position <= straight + 800) cost += 2 * s32(cp.lane[i]);
        }
        spendStamina(i, cost);
    }
}

// Needs the mark set beforehand. The fights overwrite states just decided, so they come after
// decideMiddleStates and before the speeds are changed from those states. Lanes are chosen from
// the gaps the segment produced, and nextCheckpoint closes the step.
void middleStep(std::int32_t units) {
    RaceCheckpoint& cp = *state.current;
    decideMiddleStates();
    checkFighting(state.pulling, kStatePulling, kStateEase, kStateEase, kPulled, kPullChance, kMoodDull, false);
    checkFighting(state.dropping, kStateDroppingBack, kStatePush, kStatePush, kDroppedBack, kDropChance, kMoodKeen,
                  true);
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        if (cp.state[i] == kStatePush || cp.state[i] == kStatePulling) adjustSpeed(i, 3);
        if (cp.state[i] == kStateEase || cp.state[i] == kStateDroppingBack) adjustSpeed(i, -2);
        // An empty reserve costs 2 on top: a pushing runner gains only 1, an easing one loses 4.
        if (state.reserve[i] == 0) adjustSpeed(i, -2);
    }
    runSegment(units, true, false);
    spendMiddleStamina(units);
    for (std::uint32_t p = 0; p < state.runners; ++p) {
        const std::uint32_t r = runnerAt(p);
        if (changeLane(r, 1)) continue;
        const bool pushing = cp.state[r] == kStatePush || cp.state[r] == kStatePulling;
        if (pushing && countAheadInLane(r, laneOf(r), 78) != 0) changeLane(r, 0);
    }
    nextCheckpoint();
}

}  // namespace

void runMiddlePhase() {
    for (std::uint32_t i = 0; i < kMaxRunners; ++i) state.current->state[i] = kStateHold;
    const std::uint32_t d = currentRaceDistance();
    // The start ends at 400 m and the finish begins 600 m from home, so the distance must be at
    // least 1000 m, the subtraction being unsigned. At 1700 m there are 3 full steps, to 600, 800
    // and 1000 m, and a rest of 100 m.
    const std::uint32_t steps = (d - 1000) / 200;
    for (std::uint32_t k = 0; k < steps; ++k) {
        state.current->mark = 6000 + 2000 * k;
        middleStep(2000);
    }
    const std::uint32_t rest = (d - 1000) % 200;
    if (rest != 0) {
        state.current->mark = (d - 600) * 10;
        middleStep(static_cast<std::int32_t>(10 * rest));
    }
}

namespace {

std::uint32_t straightStart() { return homeStraightPoint() + (raceTrackHasFinalTurn() != 0 ? 800 : 0); }

// Everyone pushes unless excused. The leader holds only with the second at least 52 units back and
// its own speed less than 5 below its cap, which strength contains by this phase.
void decideFinishStates() {
    RaceCheckpoint& cp = *state.current;
    const std::int32_t remaining = s32(currentRaceDistance()) - s32(cp.mark / 10);
    const std::int32_t pace = s32(std::max<std::uint32_t>(cp.pace, 1));
    const std::uint32_t leader = runnerAt(0);
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        std::int32_t s = kStatePush;
        const std::int32_t b = cp.speedOffset[i];
        if (i == leader) {
            const bool clear = state.runners > 1 && cp.gap[runnerAt(1)] >= 52;
            if (clear && s32(cp.pace) > s32(state.strength[leader]) - 5) s = kStateHold;
        } else if (remaining >= 200 && b > 0) {
            // Already quick enough to reach the line with the leader: no need to ask more.
            if (10 * remaining / pace >= (cp.gap[i] + 10 * remaining) / (pace + b)) s = kStateHold;
        }
        cp.state[i] = s;
    }
}

void applyFinishStates() {
    RaceCheckpoint& cp = *state.current;
    const std::int32_t start = s32(straightStart());
    const std::int32_t reference = state.finishingSpeedReference;
    for (std::uint32_t p = 0; p < state.runners; ++p) {
        const std::uint32_t r = runnerAt(p);
        const std::uint32_t early = runnerEarlySpeed(r);
        const std::uint32_t kick = runnerFinishKick(r);
        if (state.reserve[r] == 0) {
            if (s32(cp.mark) - cp.gap[r] < start) {
                adjustSpeed(r, -1);
            } else {
                // A kick of 6 gives a loss of 5 - 2 less a draw of 0 to 2, so 1 to 3 a step.
                adjustSpeed(r, -(5 - s32((kick + 2) / 3) - s32(randomBelow(kick)) / 2));
            }
        } else if (cp.state[r] == kStatePush) {
            adjustSpeed(r, s32(randomBelow(early)) / 2 + s32((early + 2) / 3) + 2);
        } else if (cp.state[r] == kStateHold) {
            adjustSpeed(r, -1);
        }
        if (hasRunnerAlongside(r)) adjustSpeed(r, s32(randomBelow(early)) / 2);
        const std::int32_t v = speedOf(r);
        const std::int32_t cap = s32(state.strength[r]);
        // The limits come after all the gains and losses, or a later gain could break the cap. The
        // floor follows a quarter of the cap's lead over the reference: a cap 25 above it gives q
        // = 5 and a floor equal to the reference.
        if (v > cap) adjustSpeed(r, -(v - cap));
        const std::int32_t q = (cap - reference - 5) / 4;
        if (v < q + reference - 5) adjustSpeed(r, q + reference - 5 - v);
    }
}

// The order is fixed before anyone moves, from the outermost lane inwards and front to back within
// a lane. Outer runners thus clear their lanes before those inside them look for room.
void chooseFinishLanes() {
    RaceCheckpoint& cp = *state.current;
    const std::uint32_t n = state.runners;
    std::uint32_t order[kMaxRunners];
    for (std::uint32_t k = 0; k < n; ++k) order[k] = runnerAt(k);
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t k = j + 1; k < n; ++k) {
            const std::uint32_t a = order[j];
            const std::uint32_t b = order[k];
            if (cp.lane[b] > cp.lane[a] || (cp.lane[b] == cp.lane[a] && positionOf(b) < positionOf(a))) {
                std::swap(order[j], order[k]);
            }
        }
    }
    const std::int32_t sp = s32(homeStraightPoint());
    const std::uint32_t leader = runnerAt(0);
    for (std::uint32_t k = 0; k < n; ++k) {
        const std::uint32_t r = order[k];
        const std::uint32_t lane = cp.lane[r];
        const std::int32_t pos = s32(cp.mark) - cp.gap[r];
        const bool window = sp <= pos && pos <= sp + 800;
        const bool innerFree = lane > 0 && countBesideInLane(r, 1) == 0;
        const bool outerFree = lane < 15 && countBesideInLane(r, 0) == 0;
        // A flag of 0 lets two draws in three through, a flag of 1 one in three.
        if (outerFree && window && randomBelow(3) > runnerInnateFlag(r)) {
            changeLane(r, 0);
            continue;
        }
        if (!innerFree && !outerFree) continue;
        if (r == leader) {
            // The leader moves only when the draw falls below its temper, so 4 times in 40 at
            // temper 4. It prefers a side where no faster runner is closing from behind, and
            // tosses a coin if both sides or neither qualify.
            if (randomBelow(40) >= runnerRaceTemper(r)) continue;
            const bool inner = innerFree && isPathClear(r, lane - 1, 52);
            const bool outer = outerFree && isPathClear(r, lane + 1, 52);
            if (inner && !outer) {
                changeLane(r, 1);
            } else if (outer && !inner) {
                changeLane(r, 0);
            } else {
                changeLane(r, randomBelow(2) != 0 ? 1 : 0);
            }
            continue;
        }
        const std::uint32_t leaderLane = cp.lane[leader];
        const std::uint32_t apart = lane > leaderLane ? lane - leaderLane : leaderLane - lane;
        if (positionOf(r) == 1 && apart != 0) {
            // The second drifts towards a leader 2 to 4 lanes away; next to it or further off it
            // keeps its lane.
            if (apart >= 2 && apart <= 4) {
                if (leaderLane < lane) {
                    if (isPathClear(r, lane - 1, 52)) changeLane(r, 1);
                } else if (isPathClear(r, lane + 1, 52)) {
                    changeLane(r, 0);
                }
            }
            continue;
        }
        if (countAheadInLane(r, lane, 104) != 0) {
            const std::int32_t ri = innerFree ? roomAhead(r, lane - 1) : 0;
            std::int32_t ro = 0;
            if (outerFree) {
                ro = roomAhead(r, lane + 1);
                // A free outer lane counts for at least 52, so a blocked runner goes inward only
                // for more room than that.
                if (ro == 0) ro = 52;
            }
            const std::int32_t rc = roomAhead(r, lane);
            if (ro > rc && ro >= ri) {
                changeLane(r, 0);
            } else if (ri > std::max(rc, ro)) {
                changeLane(r, 1);
            }
        } else if (randomBelow(4) == 0 && lane != 0 && !innerFree && outerFree) {
            changeLane(r, 0);
        }
    }
}

}  // namespace

// Turns each runner's strength into a top speed, runs the last 600 m under it, then settles the
// order and the gaps in time.
void runFinishPhase() {
    const std::uint32_t d = currentRaceDistance();
    const std::int32_t m = s32((d - 600) * 10);
    const std::int32_t surplus = s32(state.elapsed) - s32(mulDiv(static_cast<std::uint32_t>(m), 100, standardSpeed()));
    // A slow race so far makes for a faster finish. At 1600 m, m is 10000 and a surplus of 50
    // gives 20 / 20 = 1 more; smaller surpluses round to nothing.
    const std::int32_t reference = s32(currentPaceBase()) + static_cast<std::int32_t>(4000LL * surplus / m) / 20;
    state.finishingSpeedReference = reference;
    RaceConditions* race = runnerRaceObject();
    const std::uint32_t q = race == nullptr || race->raceIsOpenOrBetter() != 0 ? 40 : 80;
    const bool slowFinish = raceTrackHasSlowFinish() != 0;
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        const std::uint32_t p = positionOf(i);
        regroupByPosition(i, p);
        const std::int32_t c = gapOf(i);
        const std::uint32_t s = state.strength[i];
        const std::int32_t w = (150 - s32(runnerSpeed(i))) * 20;
        std::int32_t cap = 0;
        if (w <= s32(d)) {
            cap = reference + s32(s / 10) + c / 35 - 5;
        } else {
            const std::uint32_t share = static_cast<std::uint32_t>(std::max(100 - (w - s32(d)) / s32(q), 0));
            // A speed figure of 50 makes w 2000, 400 m beyond a 1600 m race: the share of strength
            // kept is 90 percent with q at 40 and 95 with q at 80.
            cap = reference + s32(percentOf(s, share) / 10) + c / 35 - 5;
        }
        if (slowFinish) {
            cap = std::max(cap - (runnerInnateFlag(i) != 0 ? 1 : 2), 0);
            if (currentRaceTrack() == kHanshinTrack) cap = std::max(cap - 1, 0);
        }
        // From here on strength holds a speed cap, no longer the runner's strength figure.
        state.strength[i] = static_cast<std::uint32_t>(std::max(cap, 0));
    }
    for (std::uint32_t k = 0; k < 30; ++k) {
        RaceCheckpoint& cp = *state.current;
        cp.mark = (d - 580) * 10 + 200 * k;
        decideFinishStates();
        applyFinishStates();
        runSegment(200, false, true);
        for (std::uint32_t i = 0; i < state.runners; ++i) {
            std::int32_t cost = cp.state[i] == kStatePush ? 22 : 18;
            if (speedOf(i) >= s32(state.strength[i])) cost += 2;
            spendStamina(i, cost);
        }
        chooseFinishLanes();
        nextCheckpoint();
    }

    // Dead heats at the line are decided by lot.
    RaceCheckpoint& cp = *state.current;
    std::uint32_t level[kMaxRunners];
    std::uint32_t levelCount = 0;
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        if (cp.gap[i] == 0) level[levelCount++] = i;
    }
    if (levelCount >= 2) {
        const std::uint32_t winner = level[randomBelow(levelCount)];
        const std::int32_t offset = cp.speedOffset[winner];
        // The winner's offset must be 0, because orderRunners puts offset 0 first among equal
        // gaps. The other level runners get a gap of 1.
        for (std::uint32_t i = 0; i < state.runners; ++i) cp.speedOffset[i] -= offset;
        for (std::uint32_t k = 0; k < levelCount; ++k) {
            if (level[k] != winner) cp.gap[level[k]] = 1;
        }
        orderRunners();
    }

    std::uint32_t times[kMaxRunners];
    for (std::uint32_t p = 0; p < state.runners; ++p) {
        const std::uint32_t r = runnerAt(p);
        state.finalOrder[p] = r;
        times[r] = p == 0 ? 0 : mulDiv(static_cast<std::uint32_t>(cp.gap[r]), 1000, static_cast<std::uint32_t>(std::max(speedOf(r), 1)));
    }
    // The order goes by time, so a faster runner can pass one that is nearer to the line but
    // slower.
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        for (std::uint32_t k = j + 1; k < state.runners; ++k) {
            if (times[state.finalOrder[k]] < times[state.finalOrder[j]]) std::swap(state.finalOrder[j], state.finalOrder[k]);
        }
    }
    for (std::uint32_t p = 0; p < state.runners; ++p) {
        std::uint32_t t = times[state.finalOrder[p]];
        // Gap times must rise strictly from place to place: 0, 12, 12, 12 becomes 0, 12, 13, 14.
        if (p > 0 && t <= state.finalGapTime[p - 1]) t = state.finalGapTime[p - 1] + 1;
        state.finalGapTime[p] = t;
    }
}

}  // namespace qv::sim
