// A race computed whole, in checkpoints, before anything of it is shown: one checkpoint per
// step of the leader, up to 65 of them, then the finishing order, times and margins booked
// into the last race result. The scene replays the store; an unwatched race is only
// simulated. The simulation reseeds the generator with the race's seed and reads only the
// runner table, the race conditions and the track's course values, so the same field under
// the same conditions and seed runs the same race to the last tenth of a second.
//
// Units: positions and gaps in tenths of a metre (one length is 26), speeds in tenths of a
// metre per second, step times in hundredths of a second, finishing gaps in thousandths.
#pragma once

#include <cstdint>

#include "race/rules/RunnerTable.h"

namespace qv {

inline constexpr std::uint32_t kCheckpointCount = 65;

enum RunnerState : std::int32_t {
    kStateHold = 0,
    kStatePush = 1,
    kStatePushHard = 2,
    kStateEase = 3,
    kStatePulling = 4,
    kStateDroppingBack = 5,
};

struct RaceCheckpoint {
    std::uint32_t mark;         // the leader's race position at the end of the step
    std::uint32_t pace;         // the leader's speed
    std::uint32_t segmentTime;  // what the step took
    std::int32_t state[kMaxRunners];
    std::int32_t speedOffset[kMaxRunners];  // speed minus the pace
    std::int32_t gap[kMaxRunners];          // behind the leader
    std::uint32_t stamina[kMaxRunners];
    std::uint8_t lane[kMaxRunners];  // 0 the rail to 15
    std::uint8_t runnerAtPosition[kMaxRunners];
    std::uint8_t positionOfRunner[kMaxRunners];
};

class RaceSimulator {
public:
    virtual ~RaceSimulator() = default;
    // Runs the whole race of the prepared table and books its result.
    void simulateRace(RunnerTable& table);
};

RaceSimulator& raceSimulator();

// The standard speed of the current race (pace base and distance) and the standard time to a
// race position at it.
std::uint32_t standardSpeed();
std::uint32_t standardTimeTo(std::uint32_t mark);

// --- The store of the last race ----------------------------------------------------------------
const RaceCheckpoint& raceCheckpoint(std::uint32_t index);
std::uint32_t raceCheckpointCount();
std::uint32_t raceCheckpointIndex();
void setRaceCheckpointIndex(std::uint32_t index);
// The replay's step: the previous checkpoint takes the current one, the current the
// checkpoint of the index.
void stepReplayCheckpoint();
const RaceCheckpoint* currentReplayCheckpoint();
const RaceCheckpoint* previousReplayCheckpoint();
// 0 (very fast) to 8 (very slow); 9 when the pace mark was never reached.
std::uint32_t racePaceCode();
// The time the leader took to the pace mark, in hundredths of a second (0 when never reached).
std::uint32_t raceTimeAtPaceMark();

// --- The runners of the last race (0 beyond the runner count) ----------------------------------
std::uint32_t raceHorseFlag(std::uint32_t i);  // bad start: 1
std::uint32_t hadGoodStart(std::uint32_t i);   // 2
std::uint32_t wasPulling(std::uint32_t i);     // 4
std::uint32_t droppedBack(std::uint32_t i);    // 8
std::uint32_t blockedCount(std::uint32_t i);   // 0-15, in the finish
std::uint32_t raceHorseCodeClass(std::uint32_t i);
// Where the runner ran: 0 up front, 1 in the middle, 2 at the back.
std::uint32_t runningPositionClass(std::uint32_t i);
// runningPositionClass of every runner of the last race, worked out in one walk of the store
// when made: of(i) is what runningPositionClass(i) answered then.
class RunningPositionClasses {
public:
    RunningPositionClasses();
    std::uint32_t of(std::uint32_t i) const { return i < kMaxRunners ? classes_[i] : 0; }

private:
    std::uint8_t classes_[kMaxRunners] = {};
};
// The runner in the position is less than half a metre behind the leader at the line.
bool isPlaceInPhoto(std::uint32_t position);
// The finishing order and each place's gap behind the winner in thousandths of a second.
std::uint32_t finalOrderAt(std::uint32_t place);
std::uint32_t finalGapTimeAt(std::uint32_t place);

}  // namespace qv
