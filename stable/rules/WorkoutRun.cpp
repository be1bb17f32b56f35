/*
 * Moves one or two runners through a start, ten course sections and a run-out, one frame at a
 * time. Setup fixes section durations, starting places and lanes; each frame then advances the
 * runners, and the scroll moves on afterwards to decide the next frame's section. A smaller x is
 * further ahead, and runner 0 has the inner lane. Setup and its helpers share one random
 * generator, so the order and number of draws affect later results.
 */
#include "stable/rules/WorkoutRun.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Random.h"
#include "world/HorseRecords.h"
#include "world/Ponies.h"

namespace qv {

namespace {

struct StepBand {
    std::uint32_t upTo;
    std::int32_t step;
};
// The limits must rise, because the first band that fits is taken: a duration of 65 gives -2, and
// anything above 75 gives 5.
constexpr StepBand kWorkoutSteps[] = {{60, -5}, {63, -4}, {66, -2}, {69, 0}, {72, 2}, {75, 4}};
constexpr StepBand kFoalSteps[] = {{50, -5}, {52, -4}, {55, -2}, {58, 0}, {60, 2}, {63, 4}};

template <std::size_t N>
std::int32_t stepOf(const StepBand (&bands)[N], std::uint32_t duration) {
    for (const StepBand& b : bands) {
        if (duration <= b.upTo) return b.step;
    }
    return 5;
}

void advanceFrame(WorkoutRunner& r) { r.frame = (r.frame + 1) % 5; }

void drawWander(WorkoutRunner& r, std::uint32_t horse) {
    const std::uint32_t m = horseCondition(horse) / 10 + 4 * horseTemperament(horse);
    const bool early = horseEarlySpeed(horse) >= 5;
    r.wander = 0;
    // The chance is drawn before m is tested, so this draw happens even for a calm horse. The
    // second draw happens only when the first branch fails: condition 25 and temperament 3 give m
    // = 14, which can still end in the smaller drift.
    if (chancePercent(50) != 0 && m >= 12) {
        r.wander = early ? 2 : 4;
    } else if (chancePercent(80) != 0 && m >= 7) {
        r.wander = early ? 1 : 3;
    }
    r.wanderSection = randomBelow(10) + 1u;
}

void stepRunnerInSection(WorkoutRun& run, std::uint32_t i) {
    WorkoutRunner& r = run.runners[i];
    const std::uint32_t duration = r.section[run.section - 1];
    // Each frame carries the runner 3 pixels forward, adjusted by its pace: a step of -5 moves it
    // 8 to the left, a step of 5 moves it 2 back. The index relies on the caller passing only
    // sections 1 to 10.
    r.x += (run.foal ? foalSectionStep(duration) : sectionStep(duration)) - 3;
    if (!run.foal && r.wander != 0 && r.wanderSection == run.section &&
        run.scroll % kWorkoutSectionScroll >= 1000) {
        switch (r.wander) {
            case 1: r.y = std::max(r.y - 1, 0); break;
            case 2: r.y = std::max(r.y - 2, 0); break;
            case 3: r.y += 1; break;
            default: r.y += 2; break;
        }
        // The runner that has just drifted gives way, so the inner one stays at least a row above
        // the outer one.
        if (run.runnerCount == 2) {
            WorkoutRunner& inner = run.runners[0];
            WorkoutRunner& outer = run.runners[1];
            if (i == 1) outer.y = std::max(outer.y, inner.y + 1);
            else inner.y = std::min(inner.y, outer.y - 1);
        }
        // Clearing the drift makes it happen at most once in a run.
        r.wander = 0;
    }
    advanceFrame(r);
}

}  // namespace

std::int32_t sectionStep(std::uint32_t duration) { return stepOf(kWorkoutSteps, duration); }
std::int32_t foalSectionStep(std::uint32_t duration) { return stepOf(kFoalSteps, duration); }

std::uint32_t workoutSectionOf(std::int32_t scroll) {
    if (scroll == 0) return 0;
    // Scroll 1074 is still section 1 and 1075 begins section 2.
    if (scroll < kWorkoutRunOutScroll) return static_cast<std::uint32_t>(scroll / kWorkoutSectionScroll + 1);
    return 11;
}

void workoutSectionDurations(std::uint32_t t5, std::uint32_t t3, std::uint32_t t1, std::uint32_t style,
                             std::uint16_t* out) {
    // The two furlongs before the last 3F share the difference evenly. Taking the smaller time
    // first keeps the unsigned subtraction from wrapping when the times are out of order.
    const std::uint32_t a = (t5 - std::min(t3, t5)) / 2;
    const std::uint32_t b = (t3 - std::min(t1, t3)) / 2;
    const std::int32_t d = style <= 1 ? -1 : 1;
    auto firstHalf = [d](std::uint32_t f) { return static_cast<std::uint16_t>(static_cast<std::int32_t>(f / 2) + d); };
    auto secondHalf = [d](std::uint32_t f) {
        return static_cast<std::uint16_t>(static_cast<std::int32_t>(f - f / 2) - d);
    };
    // With times 690, 404 and 128 and style 0, a is 143 and splits into 70 and 73, b is 138 and
    // splits into 68 and 70, and the last furlong into 63 and 65; together they make 690 again.
    out[0] = out[2] = firstHalf(a);
    out[1] = out[3] = secondHalf(a);
    out[4] = out[6] = firstHalf(b);
    out[5] = out[7] = secondHalf(b);
    out[8] = firstHalf(t1);
    out[9] = secondHalf(t1);
}

std::uint32_t innerLaneOrder(std::uint32_t a, std::uint32_t b) {
    const bool ownA = isPlayersHorse(a);
    const bool ownB = isPlayersHorse(b);
    if (ownA && !ownB) return 1;
    if (ownB && !ownA) return 0;
    const std::uint32_t styleA = horseRunningStyle(a);
    const std::uint32_t styleB = horseRunningStyle(b);
    if (styleB != styleA) return styleB < styleA ? 1 : 0;
    const std::uint32_t classA = horseClass(a);
    const std::uint32_t classB = horseClass(b);
    if (classB != classA) return classB < classA ? 1 : 0;
    // The coin is drawn only on a complete tie, so the number of random draws depends on the two
    // horses.
    return chancePercent(50) != 0 ? 1 : 0;
}

void setupWorkoutRun(WorkoutRun& run, const TrainingRecord& record, const TrainingRecord& partner) {
    run.scroll = 0;
    run.section = 0;
    run.foal = false;
    run.runnerCount = record.kind == 1 ? 2 : 1;
    run.records[0] = record;
    std::uint32_t partnerRunner = 1;
    if (run.runnerCount == 2) {
        run.records[1] = partner;
        if (innerLaneOrder(record.horse, partner.horse) == 1) {
            // The records are swapped so that index 0 is the inner lane; partnerRunner remembers
            // where the partner went.
            std::swap(run.records[0], run.records[1]);
            partnerRunner = 0;
        }
    }
    for (std::uint32_t i = 0; i < run.runnerCount; ++i) {
        WorkoutRunner& r = run.runners[i];
        const TrainingRecord& rec = run.records[i];
        r = WorkoutRunner{};
        r.horse = rec.horse;
        r.y = static_cast<std::int32_t>(24 * i + 2);
        r.frame = randomBelow(5);
        workoutSectionDurations(rec.time5F, rec.time3F, rec.time1F, horseRunningStyle(rec.horse), r.section);
        std::int32_t steps = 0;
        for (std::uint16_t d : r.section) steps += sectionStep(d);
        // A section lasts about ten frames, so this offsets the gains and losses to come: a fast
        // horse starts further back, and both would finish roughly level before the gap below is
        // added.
        r.x = kWorkoutStartX - 10 * steps;
        drawWander(r, rec.horse);
    }
    if (run.runnerCount == 2) {
        const std::uint32_t t0 = run.records[0].time5F;
        const std::uint32_t t1 = run.records[1].time5F;
        const std::int32_t gap = 4 * std::abs(static_cast<std::int32_t>(t0) - static_cast<std::int32_t>(t1));
        // The slower horse is set back 4 pixels per tenth of a second: 700 against 690 puts it 40
        // behind. Equal times add 0.
        run.runners[t0 > t1 ? 0 : 1].x += gap;
        // A partner nobody could be: the record still holds an earlier run's horse (or none),
        // which runs unseen and unnamed so that the draws stay those of a run with two.
        if (!isValidHorseId(record.partner)) {
            run.runners[partnerRunner].horse = kNoHorse;
            run.records[partnerRunner].horse = kNoHorse;
        }
    }
}

void setupFoalTrialRun(WorkoutRun& run, std::uint32_t pony) {
    run.scroll = 0;
    run.section = 0;
    run.foal = true;
    run.runnerCount = 1;
    WorkoutRunner& r = run.runners[0];
    r = WorkoutRunner{};
    r.y = 2;
    r.frame = randomBelow(5);
    const std::uint32_t b = ponyTime(pony);
    for (std::int32_t k = 0; k < 5; ++k) {
        // One time serves all five furlongs, and the second half takes the odd tenth: 117 splits
        // into 58 and 59.
        r.section[2 * k] = static_cast<std::uint16_t>(b / 2);
        r.section[2 * k + 1] = static_cast<std::uint16_t>(b - b / 2);
    }
    r.x = kWorkoutStartX;
}

std::uint32_t advanceWorkoutRun(WorkoutRun& run) {
    // Scroll 0 maps to section 0, which would undo the move to section 1 made at the end of the
    // start phase, so the stored section is kept.
    run.section = workoutSectionOf(run.scroll) == 0 ? run.section : workoutSectionOf(run.scroll);
    if (run.section == 0) {
        std::int32_t smallest = run.runners[0].x;
        for (std::uint32_t i = 0; i < run.runnerCount; ++i) {
            run.runners[i].x -= 25;
            advanceFrame(run.runners[i]);
            smallest = std::min(smallest, run.runners[i].x);
        }
        // The leading runner alone ends the start phase; from x 900 it takes 12 frames to reach
        // 600, and that last frame still returns 0.
        if (smallest <= 600) run.section = 1;
        return 0;
    }
    if (run.section <= 10) {
        for (std::uint32_t i = 0; i < run.runnerCount; ++i) stepRunnerInSection(run, i);
        return run.section;
    }
    for (std::uint32_t i = 0; i < run.runnerCount; ++i) {
        run.runners[i].x -= 20;
        advanceFrame(run.runners[i]);
    }
    return 11;
}

bool hasWorkoutRunEnded(const WorkoutRun& run) {
    for (std::uint32_t i = 0; i < run.runnerCount; ++i) {
        if (run.runners[i].x >= kWorkoutLeaveX) return false;
    }
    return true;
}

void scrollWorkoutRun(WorkoutRun& run) {
    // Holding the scroll during the start gives the runners the full length of section 1.
    if (run.section != 0) run.scroll += kWorkoutScrollStep;
}

}  // namespace qv
