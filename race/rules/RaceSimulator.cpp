/*
 * Runs a whole race from one seed and keeps it as a row of checkpoints, which the query functions
 * at the end read for replay and results. simulateRace prepares the runners, breaks them from the
 * gates, takes them to 400 m in steps of 20 m, then hands over to the middle, the finish and the
 * booking. Each step sets the mark, picks a state per runner, turns states into speed changes,
 * advances the field, charges stamina and moves lanes; nextCheckpoint then carries the field into
 * the next slot. Everything works on the one global state, so a new race overwrites the last.
 * Random draws follow a single seeded sequence, so adding or reordering one changes every race
 * after that point.
 */
#include "race/rules/RaceSimulator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulation.h"

namespace qv {
namespace sim {

State state;

namespace {

std::int32_t simS32(std::uint32_t v) { return static_cast<std::int32_t>(v); }
std::uint32_t distanceMetres() { return currentRaceDistance(); }

// Spreads the runners over seven groups from front to back. Styles fill only the even groups; the
// odd ones take the overflow. A group of 4 or more sends its fastest runner forward if the group
// ahead has fewer than 3, otherwise its slowest back. Five runners of style 0 leave three in group
// 0 and two in group 1.
void assignPositionGroups() {
    std::uint32_t counts[7] = {};
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        state.group[i] = 2 * (runnerStyle(i) & 3);
        ++counts[state.group[i]];
    }
    for (std::uint32_t p = 0; p < 7; ++p) {
        while (counts[p] >= 4) {
            const bool moveUp = p > 0 && counts[p - 1] < 3;
            if (!moveUp && p == 6) break;  // the back group keeps whoever is left
            std::uint32_t chosen = kNoRunner;
            for (std::uint32_t i = 0; i < state.runners; ++i) {
                if (state.group[i] != p) continue;
                if (chosen == kNoRunner || (moveUp ? runnerSpeed(i) > runnerSpeed(chosen)
                                                   : runnerSpeed(i) < runnerSpeed(chosen))) {
                    chosen = i;
                }
            }
            --counts[p];
            state.group[chosen] = moveUp ? p - 1 : p + 1;
            ++counts[state.group[chosen]];
        }
    }
}

// Resets what the simulation steps read, starting with the seed, since the mood changes below
// already draw from it. The replay fields are left as they are.
void beginSimulation() {
    setRandomSeed(currentRaceSeed());
    state.runners = std::min(raceRunnerCount(), kMaxRunners);
    assignPositionGroups();
    const std::uint32_t n = state.runners;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t mood = runnerPaddockMood(i);
        const std::uint32_t trait = runnerGrit(i);
        // With a trait of 4 and 10 runners the chance is 2 * 10 * 4 = 80 percent. A trait of 2 or
        // less is tested first, so the unsigned subtraction cannot wrap.
        if (trait > 2 && chancePercent(std::min<std::uint32_t>(100, (trait - 2) * n * 4)) != 0) {
            if (mood == kMoodPlain || mood == kMoodSettled) {
                mood = kMoodKeen;
            } else if (mood == kMoodOverKeen || mood == kMoodDull) {
                mood = kMoodPlain;
            }
        }
        state.mood[i] = mood;
        state.strength[i] = runnerStrength(i);
        state.flags[i] = 0;
    }
    // Stamina reserves in metres, the longer races asking more of the stamina figure.
    const std::uint32_t d = distanceMetres();
    std::uint32_t e[kMaxRunners];
    std::uint32_t maxE = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Up to 2400 m a stamina of 50 gives 20 * 50 + 1000 = 2000. At 3200 m the factor is 25,
        // which gives 2250.
        e[i] = ((d > 2400 ? d - 2400 : 0) / 160 + 20) * runnerStamina(i) + 1000;
        maxE = std::max(maxE, e[i]);
    }
    const bool anyAbove = std::any_of(e, e + n, [d](std::uint32_t v) { return v > d; });
    // If someone has more than the distance, everybody is merely capped at it. Otherwise all are
    // scaled up so that the best just lasts: at 2400 m, figures of 2000 and 1800 become 2400 and
    // 2160.
    for (std::uint32_t i = 0; i < n; ++i) state.reserve[i] = anyAbove ? std::min(d, e[i]) : mulDiv(e[i], d, maxE);
    const std::uint32_t smallest = n == 0 ? d : *std::min_element(state.reserve, state.reserve + n);
    // Squeezes the shortfalls so that the weakest lacks 600. At 2400 m with a smallest reserve of
    // 1200, that one rises to 1800 and a reserve of 1800 to 2100.
    if (smallest + 600 < d) {
        for (std::uint32_t i = 0; i < n; ++i) state.reserve[i] = d - mulDiv(600, d - state.reserve[i], d - smallest);
    }
    // breakFromGates charges no stamina, so its 20 m are taken off here.
    for (std::uint32_t i = 0; i < n; ++i) state.reserve[i] = state.reserve[i] > 20 ? state.reserve[i] - 20 : 0;

    state.elapsed = 0;
    state.aheadOfStandard = false;
    state.index = 0;
    state.count = 0;
    state.previous = nullptr;
    state.current = &state.store[0];
    state.pulling = kNoRunner;
    state.dropping = kNoRunner;
    // Stays 9 until a checkpoint falls on the pace mark; nextCheckpoint then sets 0 to 8.
    state.paceCode = 9;
    state.timeAtPaceMark = 0;
    state.finishingSpeedReference = 0;
}

struct StartRule {
    std::uint32_t mood;
    std::int32_t chance;
};

// Writes the first checkpoint from nothing: lanes and places start in runner order, then bad, good
// and ordinary starts set gaps and speeds. Bad starts are drawn first, because a runner that has
// one is barred from a good one.
void breakFromGates() {
    RaceCheckpoint& c = *state.current;
    const std::uint32_t n = state.runners;
    c.mark = 200;
    c.pace = 0;
    c.segmentTime = 0;
    for (std::uint32_t i = 0; i < kMaxRunners; ++i) {
        c.state[i] = kStateHold;
        c.speedOffset[i] = 0;
        c.gap[i] = 0;
        c.lane[i] = static_cast<std::uint8_t>(i);
        c.runnerAtPosition[i] = static_cast<std::uint8_t>(i);
        c.positionOfRunner[i] = static_cast<std::uint8_t>(i);
        c.stamina[i] = i < n ? state.reserve[i] : 0;
    }
    // At most two bad starts, the over-keen first, a front-running jockey keeping his horse in hand.
    static constexpr StartRule kBadStarts[] = {{kMoodOverKeen, 50}, {kMoodDull, 30}, {kMoodPlain, 5}};
    std::uint32_t bad = 0;
    for (const StartRule& rule : kBadStarts) {
        for (std::uint32_t i = 0; i < n && bad < 2; ++i) {
            if (state.mood[i] != rule.mood) continue;
            // An over-keen runner whose jockey has a front mark of 3 has 50 - 30 = 20 chances in
            // 100; at least 1 always remains.
            const std::int32_t chance = std::max(rule.chance - 10 * simS32(runnerJockeyFrontMark(i)), 1);
            if (simS32(randomBelow(100)) >= chance) continue;
            const std::uint32_t t = runnerRaceTemper(i);
            state.flags[i] |= kBadStart;
            // With temper 4 the runner starts 20 to 45 units back and 10 to 21 slower.
            c.gap[i] = simS32(randomBelow(t + 2) + 4) * 5;
            c.speedOffset[i] = -10 - simS32(randomBelow(2 * t + 4));
            ++bad;
        }
    }
    std::uint32_t good = 0;
    for (std::uint32_t rule = 0; rule < 3; ++rule) {
        static constexpr std::uint32_t kGoodMoods[] = {kMoodKeen, kMoodOverKeen, kMoodPlain};
        static constexpr std::int32_t kGoodBonus[] = {7, 2, 1};
        for (std::uint32_t i = 0; i < n && good < 2; ++i) {
            if (state.mood[i] != kGoodMoods[rule] || (state.flags[i] & kBadStart) != 0) continue;
            const std::int32_t chance = simS32(runnerJockeyFrontMark(i)) + kGoodBonus[rule];
            if (simS32(randomBelow(100)) >= chance) continue;
            const std::uint32_t t = runnerRaceTemper(i);
            state.flags[i] |= kGoodStart;
            // With temper 4 the gap is 0 to 5 and the speed 10 to 15 higher.
            c.gap[i] = simS32(randomBelow(t + 2));
            c.speedOffset[i] = simS32(randomBelow(t + 2)) + 10;
            ++good;
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        if ((state.flags[i] & (kBadStart | kGoodStart)) != 0) continue;
        const std::uint32_t t = runnerRaceTemper(i);
        // Each draw has its own statement, which fixes their order; inside one expression the
        // compiler could choose it.
        const std::int32_t r1 = simS32(randomBelow(runnerJockeyFrontMark(i)));
        const std::int32_t r2 = simS32(randomBelow(2 * t + 4));
        c.gap[i] = r2 - r1 + 10;
        const std::int32_t r3 = simS32(randomBelow(2 * t + 4));
        const std::uint32_t r4 = randomBelow(2);
        c.speedOffset[i] = r4 != 0 ? -r3 : r3;
    }
    // Gaps are only relative so far and may be negative. orderRunners brings the front one to 0,
    // and the loop below does the same for the leader's speed offset, as speedOf needs pace to be
    // the leader's own speed.
    orderRunners();
    const std::uint32_t leader = runnerAt(0);
    const std::int32_t leaderOffset = c.speedOffset[leader];
    for (std::uint32_t i = 0; i < n; ++i) c.speedOffset[i] -= leaderOffset;

    // Without a good start the pace is 3 lower. If any runner has style 0, a leader of style 0
    // takes off another 3 and one of style 1 another 2.
    std::int32_t deduction = good == 0 ? 3 : 0;
    bool anyFrontRunner = false;
    for (std::uint32_t i = 0; i < n; ++i) anyFrontRunner = anyFrontRunner || runnerStyle(i) == 0;
    if (anyFrontRunner) {
        if (runnerStyle(leader) == 0) deduction += 3;
        if (runnerStyle(leader) == 1) deduction += 2;
    }
    c.pace = static_cast<std::uint32_t>(std::max(simS32(standardSpeed() + runnerSpeed(leader) / 40) - deduction, 0));
    advanceField(200);
}

// Compares each runner's place and speed with what its group wants. Group 0 pushes whenever slower
// than the leader, and from third place back even at equal speed. The other groups tolerate a
// shortfall as large as their group number, so group 4 pushes only from -5 down.
void decideStartStates() {
    RaceCheckpoint& c = *state.current;
    const std::uint32_t n = state.runners;
    const bool slowPace = c.pace < standardSpeed();
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t g = state.group[i];
        const std::uint32_t p = positionOf(i);
        const std::int32_t b = c.speedOffset[i];
        std::int32_t s = kStateHold;
        if (g == 0) {
            if (b < 0) {
                s = slowPace ? kStatePushHard : kStatePush;
            } else if (p >= 4) {
                s = b == 0 ? kStatePushHard : kStatePush;
            } else if (p >= 2) {
                s = b == 0 ? kStatePush : kStateHold;
            }
        } else if (g == 1 || g == 2) {
            if (b < -simS32(g)) {
                s = kStatePush;
            } else if (p > n / 2) {
                s = kStatePush;
            }
        } else if (g == 3 || g == 4) {
            if (b < -simS32(g)) {
                s = kStatePush;
            } else if (p == n - 1) {
                s = kStatePush;
            } else {
                s = b < 0 ? kStateHold : kStateEase;
            }
        } else {
            if (b < -simS32(g)) {
                s = kStatePush;
            } else {
                s = b < 0 ? kStateHold : kStateEase;
            }
        }
        // Comes last to override the group: a runner more than 6 faster than the leader eases.
        if (b > 6) s = kStateEase;
        c.state[i] = s;
    }
}

void applyStartStates() {
    RaceCheckpoint& c = *state.current;
    // Marks rise by 200, so this holds at every second step: lanes 4 to 7 lose speed half as often
    // as lanes 8 and beyond.
    const bool everyFourHundred = c.mark % 400 == 0;
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        if (c.state[i] == kStatePush) adjustSpeed(i, 2);
        if (c.state[i] == kStatePushHard) adjustSpeed(i, 3);
        if (c.state[i] == kStateEase) adjustSpeed(i, -1);
        // Running wide costs ground.
        if (c.lane[i] >= 8 || (everyFourHundred && c.lane[i] >= 4)) adjustSpeed(i, -1);
    }
}

void spendStartStamina() {
    RaceCheckpoint& c = *state.current;
    for (std::uint32_t i = 0; i < state.runners; ++i) {
        std::int32_t cost = 22;
        if (c.state[i] == kStateEase) cost = 18;
        if (c.state[i] == kStatePush) cost = 24;
        if (c.state[i] == kStatePushHard) cost = 26;
        // A speed figure of 60 sets the limit at 180; anything faster costs 4 extra in each step.
        if (speedOf(i) > simS32(runnerSpeed(i) / 2 + 150)) cost += 4;
        spendStamina(i, cost);
    }
}

// In the start, the front-runners move out of a runner's way when they are right behind it;
// everybody else makes for the rail.
void settleLanes() {
    for (std::uint32_t p = 0; p < state.runners; ++p) {
        const std::uint32_t r = runnerAt(p);
        bool boxedIn = false;
        if (state.group[r] <= 1) {
            for (std::uint32_t j = 0; j < state.runners; ++j) {
                // Boxed in means a runner ahead in the same lane by less than 52 units; one
                // exactly level does not count.
                if (j != r && laneOf(j) == laneOf(r) && gapOf(j) < gapOf(r) && gapOf(r) < gapOf(j) + 52) boxedIn = true;
            }
        }
        if (!changeLane(r, 1) && boxedIn) changeLane(r, 0);
    }
}

}  // namespace

// Works in 64 bits so that a cost above the reserve ends at 0 and does not wrap. It also records
// the reserve in the checkpoint, which nextCheckpoint does not copy, so each step has to call this
// for every runner.
void spendStamina(std::uint32_t i, std::int32_t cost) {
    const std::int64_t left = static_cast<std::int64_t>(state.reserve[i]) - cost;
    state.reserve[i] = static_cast<std::uint32_t>(std::max<std::int64_t>(left, 0));
    state.current->stamina[i] = state.reserve[i];
}

// Restores what the rest relies on: the leader has gap 0 and both place tables agree. It sorts the
// order already there, which must list each runner once. Among equal gaps offset 0 goes first, so
// a leader is not displaced by a runner that only draws level.
void orderRunners() {
    RaceCheckpoint& c = *state.current;
    const std::uint32_t n = state.runners;
    if (n == 0) return;
    std::int32_t smallest = c.gap[0];
    for (std::uint32_t i = 1; i < n; ++i) smallest = std::min(smallest, c.gap[i]);
    for (std::uint32_t i = 0; i < n; ++i) c.gap[i] -= smallest;
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t k = j + 1; k < n; ++k) {
            const std::uint32_t a = c.runnerAtPosition[j];
            const std::uint32_t b = c.runnerAtPosition[k];
            if (c.gap[b] < c.gap[a] || (c.gap[b] == c.gap[a] && c.speedOffset[b] == 0)) {
                std::swap(c.runnerAtPosition[j], c.runnerAtPosition[k]);
            }
        }
    }
    for (std::uint32_t p = 0; p < n; ++p) c.positionOfRunner[c.runnerAtPosition[p]] = static_cast<std::uint8_t>(p);
}

// Changes the speed of this runner alone. For the leader that means moving the pace and shifting
// all other offsets back: at pace 160 with another runner at +2, a gain of 3 gives 163 and -1, and
// the other still runs at 162.
void adjustSpeed(std::uint32_t i, std::int32_t amount) {
    RaceCheckpoint& c = *state.current;
    if (positionOf(i) == 0) {
        c.pace = static_cast<std::uint32_t>(simS32(c.pace) + amount);
        for (std::uint32_t j = 0; j < state.runners; ++j) {
            if (j != i) c.speedOffset[j] -= amount;
        }
    } else {
        c.speedOffset[i] += amount;
    }
}

namespace {

// A runner never stands still: a speed of 0 or less would divide by nothing.
std::uint32_t movingSpeed(std::int32_t v) { return static_cast<std::uint32_t>(std::max(v, 1)); }

}  // namespace

// Moves the field until the first runner reaches the mark. That need not be the old leader: at
// pace 160 over 200 units the leader takes 1250, while a runner 10 back at 180 takes about 1167
// and wins the segment. It then sets the pace, and the old leader ends 14 behind.
void advanceField(std::int32_t d) {
    RaceCheckpoint& c = *state.current;
    const std::uint32_t n = state.runners;
    std::uint32_t first = runnerAt(0);
    std::uint32_t best = 0xFFFFFFFFu;
    for (std::uint32_t p = 0; p < n; ++p) {
        const std::uint32_t r = runnerAt(p);
        const std::uint32_t t = mulDiv(static_cast<std::uint32_t>(c.gap[r] + d), 1000, movingSpeed(speedOf(r)));
        if (t < best) {
            best = t;
            first = r;
        }
    }
    // Pace and offsets move by the same amount in opposite directions, so every runner keeps its
    // actual speed.
    if (first != runnerAt(0)) {
        const std::int32_t offset = c.speedOffset[first];
        c.pace = static_cast<std::uint32_t>(simS32(c.pace) + offset);
        for (std::uint32_t i = 0; i < n; ++i) c.speedOffset[i] -= offset;
    }
    const std::int32_t g = c.gap[first];
    const std::uint32_t pace = movingSpeed(simS32(c.pace));
    c.segmentTime = mulDiv(static_cast<std::uint32_t>(g + d), 100, pace);
    // Elapsed does not yet include this segment, hence the sum. The mark must already be set for
    // this checkpoint.
    state.aheadOfStandard = state.elapsed + c.segmentTime < standardTimeTo(c.mark);
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int64_t covered = static_cast<std::int64_t>(speedOf(i)) * (g + d) / simS32(pace);
        c.gap[i] += d - static_cast<std::int32_t>(covered);
    }
    orderRunners();
}

// Settles conflicts within lanes before advancing the field. With clampPace the pace is first kept
// near the standard: at 1600 m it may be at most (4000 - 1600) / 400 + 2 = 8 above it.
void runSegment(std::int32_t d, bool clampPace, bool countBlocks) {
    RaceCheckpoint& c = *state.current;
    const std::uint32_t n = state.runners;
    if (clampPace) {
        const std::int32_t m = (4000 - simS32(distanceMetres())) / 400 + 2;
        const std::int32_t standard = simS32(standardSpeed());
        if (simS32(c.pace) > standard + m) c.pace = static_cast<std::uint32_t>(standard + m);
        if (simS32(c.pace) < standard - m - 5) c.pace = static_cast<std::uint32_t>(standard - m + 5);
    }
    const std::int32_t pace = static_cast<std::int32_t>(movingSpeed(simS32(c.pace)));
    auto projected = [&](std::uint32_t r) {
        return c.gap[r] - static_cast<std::int32_t>(static_cast<std::int64_t>(speedOf(r)) * d / pace) + d;
    };
    // Goes from front to back, so a runner's speed is final before those behind are measured
    // against it. Two runners in one lane should end at least 26 units apart; a faster one behind
    // loses speed a point at a time until that holds or it only matches the one ahead.
    for (std::uint32_t s = 0; s < n; ++s) {
        const std::uint32_t a = runnerAt(s);
        for (std::uint32_t t = s + 1; t < n; ++t) {
            const std::uint32_t b = runnerAt(t);
            if (c.lane[b] != c.lane[a] || projected(a) + 26 <= projected(b)) continue;
            // The count has four bits and stops at 15, otherwise it would carry into the bits
            // above.
            if (countBlocks && ((state.flags[b] >> 12) & 15) < 15) state.flags[b] += 1u << 12;
            if (c.speedOffset[b] <= c.speedOffset[a]) {
                c.speedOffset[b] = c.speedOffset[a];
            } else {
                while (c.speedOffset[b] > c.speedOffset[a] && projected(b) < projected(a) + 26) --c.speedOffset[b];
            }
        }
    }
    advanceField(d);
}

// Moves one lane in or out and tells whether it did. It refuses at the edges, lanes 0 and 15, and
// when another runner in the target lane is less than 26 units away either way, so callers may
// simply try.
bool changeLane(std::uint32_t i, std::uint32_t towardRail) {
    RaceCheckpoint& c = *state.current;
    const std::uint32_t lane = c.lane[i];
    if (towardRail != 0 ? lane == 0 : lane >= 15) return false;
    const std::uint32_t target = towardRail != 0 ? lane - 1 : lane + 1;
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        if (j != i && c.lane[j] == target && std::abs(c.gap[j] - c.gap[i]) < 26) return false;
    }
    c.lane[i] = static_cast<std::uint8_t>(target);
    return true;
}

// Closes the current checkpoint and opens the next with the same pace, speeds, gaps, lanes and
// order. Mark, segment time and stamina are not carried over and must be filled by the next step.
// When the store is full, index and count still grow but current stays on the last slot.
void nextCheckpoint() {
    const std::uint32_t next = state.index + 1;
    state.count = next;
    state.index = next;
    if (next >= kCheckpointCount) return;
    state.previous = state.current;
    state.current = &state.store[next];
    state.elapsed += state.previous->segmentTime;
    // Matches only if a checkpoint ends exactly on the pace mark. Elapsed already includes the
    // segment just closed.
    if (state.previous->mark == paceMarkUnits()) {
        state.timeAtPaceMark = state.elapsed;
        // The ratio is the time in percent of standard, so low codes mean a fast race: 97 gives 2,
        // 99 to 101 give 4 and 102 gives 5.
        const std::uint32_t ratio = mulDiv(state.elapsed, 100, standardTimeTo(state.previous->mark));
        if (ratio < 96) {
            state.paceCode = 0;
        } else if (ratio <= 98) {
            state.paceCode = ratio - 95;
        } else if (ratio <= 101) {
            state.paceCode = 4;
        } else if (ratio <= 104) {
            state.paceCode = ratio - 97;
        } else {
            state.paceCode = 8;
        }
    }
    RaceCheckpoint& c = *state.current;
    const RaceCheckpoint& p = *state.previous;
    c.pace = p.pace;
    std::memcpy(c.state, p.state, sizeof c.state);
    std::memcpy(c.speedOffset, p.speedOffset, sizeof c.speedOffset);
    std::memcpy(c.gap, p.gap, sizeof c.gap);
    std::memcpy(c.lane, p.lane, sizeof c.lane);
    std::memcpy(c.runnerAtPosition, p.runnerAtPosition, sizeof c.runnerAtPosition);
    std::memcpy(c.positionOfRunner, p.positionOfRunner, sizeof c.positionOfRunner);
}

// With 16 runners e is 2: the first three places get group 0, the last three 6, places 3 to 7
// (counted from 0) get 2 and 8 to 12 get 4.
void regroupByPosition(std::uint32_t i, std::uint32_t p) {
    const std::uint32_t n = state.runners;
    const std::uint32_t e = n / 8;
    if (p < e + 1) {
        state.group[i] = 0;
    } else if (p + e + 1 >= n) {
        state.group[i] = 6;
    } else if (simS32(p) <= simS32(n / 2) - 1) {
        state.group[i] = 2;
    } else {
        state.group[i] = 4;
    }
}

// --- Lane queries ----------------------------------------------------------------------------

std::uint32_t countAheadInLane(std::uint32_t i, std::uint32_t lane, std::int32_t within) {
    std::uint32_t count = 0;
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        if (j == i || laneOf(j) != lane || gapOf(j) >= gapOf(i)) continue;
        // A limit of 0 means any distance ahead.
        if (within != 0 && gapOf(i) >= gapOf(j) + within) continue;
        ++count;
    }
    return count;
}

std::uint32_t neighbourLane(std::uint32_t lane, std::uint32_t direction) {
    if (direction == 2) return lane;
    if (direction == 1) return lane == 0 ? 16 : lane - 1;
    return lane >= 15 ? 16 : lane + 1;
}

// Uses the same 26 units as changeLane, so a count of 0 in an existing lane means a move there
// will succeed. Beyond the edges the count is also 0, and callers must check the lane themselves.
std::uint32_t countBesideInLane(std::uint32_t i, std::uint32_t direction) {
    const std::uint32_t lane = neighbourLane(laneOf(i), direction);
    if (lane > 15) return 0;
    std::uint32_t count = 0;
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        if (j != i && laneOf(j) == lane && std::abs(gapOf(j) - gapOf(i)) < 26) ++count;
    }
    return count;
}

namespace {

bool alongsideIn(std::uint32_t i, std::uint32_t lane) {
    const RaceCheckpoint& c = *state.current;
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        if (j == i || c.lane[j] != lane) continue;
        // Positive when j is in front. A runner less than 19 ahead counts at any speed, one less
        // than 19 behind only if it is faster, and one exactly level not at all.
        const std::int32_t ahead = c.gap[i] - c.gap[j];
        if (ahead > 0 && ahead < 19) return true;
        if (ahead < 0 && -ahead < 19 && c.speedOffset[j] > c.speedOffset[i]) return true;
    }
    return false;
}

// A faster runner behind i in the lane by less than the distance.
bool fasterBehind(std::uint32_t i, std::uint32_t lane, std::int32_t distance) {
    const RaceCheckpoint& c = *state.current;
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        if (j == i || c.lane[j] != lane) continue;
        const std::int32_t behind = c.gap[j] - c.gap[i];
        if (behind > 0 && behind < distance && c.speedOffset[j] > c.speedOffset[i]) return true;
    }
    return false;
}

}  // namespace

bool hasRunnerAlongside(std::uint32_t i) {
    const std::uint32_t lane = laneOf(i);
    if (lane < 15 && alongsideIn(i, lane + 1)) return true;
    return lane > 0 && alongsideIn(i, lane - 1);
}

// Looks only for faster runners coming from behind. Whether the lane is occupied is left to
// changeLane.
bool isPathClear(std::uint32_t i, std::uint32_t lane, std::int32_t distance) {
    return lane <= 15 && !fasterBehind(i, lane, distance);
}

// Estimates the free ground in a lane, less the 26 units of spacing and corrected by the
// difference in speed. With a gap of 100 and offset 2 behind a runner at 40 and -1, that is -1 - 2
// + 100 - 40 - 26 = 31. A faster runner less than 52 behind makes it 0.
std::int32_t roomAhead(std::uint32_t i, std::uint32_t lane) {
    if (lane > 15 || fasterBehind(i, lane, 52)) return 0;
    const RaceCheckpoint& c = *state.current;
    std::uint32_t nearest = kNoRunner;
    for (std::uint32_t j = 0; j < state.runners; ++j) {
        if (j == i || c.lane[j] != lane || c.gap[j] >= c.gap[i]) continue;
        if (nearest == kNoRunner || c.gap[j] > c.gap[nearest]) nearest = j;
    }
    // With nobody ahead in the lane the distance to the leader serves as the room, which is 0 for
    // the leader itself.
    if (nearest == kNoRunner) return c.gap[i];
    return std::max(0, c.speedOffset[nearest] - c.speedOffset[i] + c.gap[i] - c.gap[nearest] - 26);
}

}  // namespace sim

// Shorter races have a higher standard: 1200 m gives 2800 * 20 / 1600 = 35 above the pace base,
// 2000 m gives 15 and 2400 m gives 12. From 4000 m only the base is left.
std::uint32_t standardSpeed() {
    const std::uint32_t d = currentRaceDistance();
    std::uint32_t k = 12;
    if (d <= 1400) {
        k = (3200 - d) / 100;
    } else if (d <= 1950) {
        k = (3100 - d) / 100;
    } else if (d <= 2000) {
        k = (3200 - d) / 100;
    }
    return mulDiv(d < 4000 ? 4000 - d : 0, k, 1600) + currentPaceBase();
}

// On the same time scale as segmentTime, so it can be compared with elapsed.
std::uint32_t standardTimeTo(std::uint32_t mark) { return mulDiv(mark, 100, standardSpeed()); }

// The order of the phases is fixed, as each goes on from the checkpoint the last one left open.
// The table is kept by address and read again in finishRace, so it must outlive the call.
void RaceSimulator::simulateRace(RunnerTable& table) {
    using namespace sim;
    state.table = &table;
    beginSimulation();
    breakFromGates();
    settleLanes();
    nextCheckpoint();
    for (std::uint32_t mark = 400; mark <= 4000; mark += 200) {
        state.current->mark = mark;
        decideStartStates();
        applyStartStates();
        runSegment(200, false, false);
        spendStartStamina();
        settleLanes();
        nextCheckpoint();
    }
    runMiddlePhase();
    runFinishPhase();
    finishRace();
}

RaceSimulator& raceSimulator() {
    static RaceSimulator simulator;
    return simulator;
}

const RaceCheckpoint& raceCheckpoint(std::uint32_t index) {
    return sim::state.store[index < kCheckpointCount ? index : kCheckpointCount - 1];
}
std::uint32_t raceCheckpointCount() { return sim::state.count; }
std::uint32_t raceCheckpointIndex() { return sim::state.replayIndex; }
void setRaceCheckpointIndex(std::uint32_t index) { sim::state.replayIndex = index; }
// Set the replay index first: changing it alone moves neither pointer. The old current becomes the
// previous, so successive calls give the pair of checkpoints to draw between.
void stepReplayCheckpoint() {
    sim::state.replayPrevious = sim::state.replayCurrent;
    sim::state.replayCurrent =
        &sim::state.store[sim::state.replayIndex < kCheckpointCount ? sim::state.replayIndex : kCheckpointCount - 1];
}
const RaceCheckpoint* currentReplayCheckpoint() { return sim::state.replayCurrent; }
const RaceCheckpoint* previousReplayCheckpoint() { return sim::state.replayPrevious; }
std::uint32_t racePaceCode() { return sim::state.paceCode; }
std::uint32_t raceTimeAtPaceMark() { return sim::state.timeAtPaceMark; }

namespace {
// Returns the bit itself and not 1, so a runner that dropped back yields 8.
std::uint32_t flagOf(std::uint32_t i, std::uint32_t flag) {
    return i < sim::state.runners ? sim::state.flags[i] & flag : 0;
}
}  // namespace

std::uint32_t raceHorseFlag(std::uint32_t i) { return flagOf(i, sim::kBadStart); }
std::uint32_t hadGoodStart(std::uint32_t i) { return flagOf(i, sim::kGoodStart); }
std::uint32_t wasPulling(std::uint32_t i) { return flagOf(i, sim::kPulled); }
std::uint32_t droppedBack(std::uint32_t i) { return flagOf(i, sim::kDroppedBack); }
std::uint32_t blockedCount(std::uint32_t i) { return i < sim::state.runners ? (sim::state.flags[i] >> 12) & 15 : 0; }
std::uint32_t raceHorseCodeClass(std::uint32_t i) {
    if (i >= sim::state.runners) return 0;
    const std::uint32_t g = sim::state.group[i];
    // Folds the seven groups into four classes: 0 stays 0, 1 and 2 give 1, 3 and 4 give 2, 5 and 6
    // give 3.
    return g == 0 ? 0 : (g + 1) / 2;
}
// A place out of range gives 0, which is also a runner's number, so callers must check the place
// themselves.
std::uint32_t finalOrderAt(std::uint32_t place) {
    return place < sim::state.runners ? sim::state.finalOrder[place] : 0;
}
std::uint32_t finalGapTimeAt(std::uint32_t place) {
    return place < sim::state.runners ? sim::state.finalGapTime[place] : 0;
}

}  // namespace qv
