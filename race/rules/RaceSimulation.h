// The simulation's shared state and step operations, for the files of the simulation only:
// the start (RaceSimulator.cpp), the middle and finish (RacePhases.cpp) and the booking of
// the result (RaceFinish.cpp).
#pragma once

#include <cstdint>

#include "race/rules/RaceSimulator.h"

namespace qv::sim {

// Single bits of State::flags. Bits 12 to 15 of the same word count how often a runner was
// blocked, so new flags must keep clear of them.
enum RaceFlag : std::uint32_t {
    kBadStart = 1,
    kGoodStart = 2,
    kPulled = 4,
    kDroppedBack = 8,
};

// Arrays are indexed by runner number, except finalOrder and finalGapTime, which go by place.
struct State {
    RaceCheckpoint store[kCheckpointCount];
    std::uint32_t index;
    // May exceed the size of the store, so readers must limit it before indexing.
    std::uint32_t count;
    RaceCheckpoint* current;
    RaceCheckpoint* previous;
    std::uint32_t replayIndex;
    RaceCheckpoint* replayCurrent;
    RaceCheckpoint* replayPrevious;
    std::uint32_t runners;
    RunnerTable* table;
    // Time up to the previous checkpoint; nextCheckpoint adds the segment just run.
    std::uint32_t elapsed;
    std::uint32_t timeAtPaceMark;
    std::uint32_t paceCode;
    bool aheadOfStandard;
    std::int32_t finishingSpeedReference;
    std::uint32_t mood[kMaxRunners];
    // The strength figure until the finish, where runFinishPhase replaces it with a top speed.
    std::uint32_t strength[kMaxRunners];
    std::uint32_t flags[kMaxRunners];
    std::uint32_t group[kMaxRunners];
    std::uint32_t reserve[kMaxRunners];
    // The runner fighting at present, or kNoRunner; likewise for dropping.
    std::uint32_t pulling;
    std::uint32_t dropping;
    std::uint32_t finalOrder[kMaxRunners];
    std::uint32_t finalGapTime[kMaxRunners];
};

extern State state;

// Pace is the leader's speed and offsets are relative to it, so changing pace alone changes
// everyone's speed.
inline std::int32_t speedOf(std::uint32_t i) {
    return static_cast<std::int32_t>(state.current->pace) + state.current->speedOffset[i];
}
inline std::uint32_t laneOf(std::uint32_t i) { return state.current->lane[i]; }
inline std::int32_t gapOf(std::uint32_t i) { return state.current->gap[i]; }
inline std::uint32_t runnerAt(std::uint32_t p) { return state.current->runnerAtPosition[p]; }
inline std::uint32_t positionOf(std::uint32_t i) { return state.current->positionOfRunner[i]; }

void orderRunners();
void adjustSpeed(std::uint32_t i, std::int32_t amount);
void advanceField(std::int32_t d);
void runSegment(std::int32_t d, bool clampPace, bool countBlocks);
bool changeLane(std::uint32_t i, std::uint32_t towardRail);
void nextCheckpoint();
void regroupByPosition(std::uint32_t i, std::uint32_t p);
void spendStamina(std::uint32_t i, std::int32_t cost);

// Lane queries.
std::uint32_t countAheadInLane(std::uint32_t i, std::uint32_t lane, std::int32_t within);
// Returns 16 where there is no such lane.
std::uint32_t neighbourLane(std::uint32_t lane, std::uint32_t direction);
std::uint32_t countBesideInLane(std::uint32_t i, std::uint32_t direction);
bool hasRunnerAlongside(std::uint32_t i);
bool isPathClear(std::uint32_t i, std::uint32_t lane, std::int32_t distance);
std::int32_t roomAhead(std::uint32_t i, std::uint32_t lane);

void runMiddlePhase();
void runFinishPhase();
void finishRace();

}  // namespace qv::sim
