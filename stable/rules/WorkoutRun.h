// The movement of a workout run on the gallops, apart from its drawing: the runners' ten
// 100-metre sections from their workout times, their steps along the scrolling course, the
// lanes and the drift of a restless horse. The foal trial runs the same course alone.
#pragma once

#include <cstdint>

#include "stable/rules/Training.h"

namespace qv {

inline constexpr std::int32_t kWorkoutSections = 10;
inline constexpr std::int32_t kWorkoutScrollStep = 100;
inline constexpr std::int32_t kWorkoutSectionScroll = 1075;
inline constexpr std::int32_t kWorkoutRunOutScroll = 10752;
inline constexpr std::int32_t kWorkoutStartX = 900;
inline constexpr std::int32_t kWorkoutLeaveX = -200;

struct WorkoutRunner {
    std::int32_t x = 0;  // left edge of the sprite in the course view
    std::int32_t y = 0;  // lane row; the sprite is drawn at y + 100
    std::uint32_t frame = 0;
    std::uint16_t section[kWorkoutSections] = {};  // tenths of a second per 100 m
    std::uint32_t wander = 0;  // 0 none, 1/2 one/two rows in, 3/4 one/two rows out
    std::uint32_t wanderSection = 1;
    std::uint32_t horse = kNoHorse;
};

struct WorkoutRun {
    std::uint32_t runnerCount = 1;
    WorkoutRunner runners[2];
    TrainingRecord records[2];
    std::int32_t scroll = 0;
    std::uint32_t section = 0;  // 0 start, 1-10 the course, 11 run-out
    bool foal = false;
};

// Pixels a runner gains (negative: loses) per frame in a section of that duration.
std::int32_t sectionStep(std::uint32_t duration);
std::int32_t foalSectionStep(std::uint32_t duration);
// The section of a scroll position.
std::uint32_t workoutSectionOf(std::int32_t scroll);
// The ten sections of a run with those times; front runners (styles 0, 1) run the first half
// of each furlong faster.
void workoutSectionDurations(std::uint32_t t5, std::uint32_t t3, std::uint32_t t1, std::uint32_t style,
                             std::uint16_t* out);
// 1 when b takes the outer lane beside a: the player's horse runs outside a computer horse,
// then the more forward running style, then the lower class, else a coin.
std::uint32_t innerLaneOrder(std::uint32_t a, std::uint32_t b);

// Sets the run up from the records (draws from the random generator; loads nothing).
void setupWorkoutRun(WorkoutRun& run, const TrainingRecord& record, const TrainingRecord& partner);
void setupFoalTrialRun(WorkoutRun& run, std::uint32_t pony);
// One frame's movement: the section from the scroll, then the runners' steps. Returns the
// section the frame ran in.
std::uint32_t advanceWorkoutRun(WorkoutRun& run);
// After the frame is drawn: true when every runner has left the view.
bool hasWorkoutRunEnded(const WorkoutRun& run);
// The scroll moves on once the runners are on the course.
void scrollWorkoutRun(WorkoutRun& run);

}  // namespace qv
