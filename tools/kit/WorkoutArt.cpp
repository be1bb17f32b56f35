#include "tools/kit/WorkoutArt.h"

#include <algorithm>
#include <cmath>

#include "stable/rules/WorkoutColours.h"
#include "stable/rules/WorkoutPictures.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/HorseColours.h"
#include "tools/kit/PackWriter.h"
#include "tools/kit/ParadeArt.h"
#include "tools/kit/RaceSceneArt.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kFrameW = qv::kWorkoutFrameWidth;
constexpr int kFrameH = qv::kWorkoutBodyHeight;
constexpr int kCourseW = 768;
constexpr int kCourseH = 288;
constexpr double kWorkoutPi = 3.14159265358979;

// A runner of a coat group, in the stable's plain colours: the work riders wear no silks.
Galloper workoutCoatRunner(int coat) {
    const int group = std::clamp(coat, 0, kCoatGroups - 1);
    Galloper g;
    g.coat = kCoatColours[group];
    g.points = group == 4 ? shade(kCoatColours[group], -0.12) : kManeColours[group];
    g.silks = rgb(40, 70, 150);
    g.sleeves = rgb(230, 230, 235);
    g.cap = rgb(40, 70, 150);
    return g;
}

std::uint8_t indexOf(Colourf c) {
    const auto five = [](double v) { return static_cast<std::uint16_t>(std::clamp(v, 0.0, 1.0) * 31 + 0.5); };
    return qv::nearestWorkoutColour(static_cast<std::uint16_t>(five(c.r) << 10 | five(c.g) << 5 | five(c.b)));
}

// A smooth wave of the course's repeat width, so the course joins at its edges.
double workoutWave(double x, int k, double phase) { return std::sin(2 * kWorkoutPi * k * x / kCourseW + phase); }

}  // namespace

namespace {

// One running frame of the runner, facing left as the gallops run, as colour indices (0 where
// nothing is drawn).
std::vector<std::uint8_t> runnerFrame(const Galloper& runner, int f) {
    Raster r(kFrameW, kFrameH);
    drawGalloper(r, runner, 60, 77, 0.46, f / 5.0, GallopLight{});
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kFrameW) * kFrameH, 0);
    for (int y = 0; y < kFrameH; ++y) {
        for (int x = 0; x < kFrameW; ++x) {
            if (r.alphaAt(x, y) < 0.5) continue;
            out[static_cast<std::size_t>(y) * kFrameW + (kFrameW - 1 - x)] = indexOf(r.colourAt(x, y));
        }
    }
    return out;
}

bool isWhiteIndex(std::uint8_t index) {
    const std::uint16_t c = qv::workoutColourTable()[index];
    return std::min({c >> 10 & 31, c >> 5 & 31, c & 31}) >= 15;
}

// What a marked runner shows in white over the plain one: a marking that a nearer leg or the
// body hides stays hidden, and the edges blended with the coat are left to the coat.
std::vector<std::uint8_t> markingOf(const std::vector<std::uint8_t>& plain, const std::vector<std::uint8_t>& marked) {
    std::vector<std::uint8_t> out(plain.size(), 0);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (plain[i] != 0 && marked[i] != plain[i] && isWhiteIndex(marked[i])) out[i] = marked[i];
    }
    return out;
}

// The star: the blaze's end at the forehead, the third of it furthest from the nose. The face
// reaches forward and down, to the lower left of a frame that faces left.
std::vector<std::uint8_t> starOf(const std::vector<std::uint8_t>& blaze) {
    const auto along = [](std::size_t i) {
        return -0.82 * static_cast<double>(i % kFrameW) + 0.57 * static_cast<double>(i / kFrameW);
    };
    double lo = 1e9, hi = -1e9;
    for (std::size_t i = 0; i < blaze.size(); ++i) {
        if (blaze[i] == 0) continue;
        lo = std::min(lo, along(i));
        hi = std::max(hi, along(i));
    }
    std::vector<std::uint8_t> out(blaze.size(), 0);
    for (std::size_t i = 0; i < blaze.size(); ++i) {
        if (blaze[i] != 0 && along(i) <= lo + (hi - lo) / 3) out[i] = blaze[i];
    }
    return out;
}

void append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& frame) {
    out.insert(out.end(), frame.begin(), frame.end());
}

}  // namespace

std::vector<std::uint8_t> workoutBodyFrames(int coat) {
    std::vector<std::uint8_t> out;
    for (int f = 0; f < 5; ++f) append(out, runnerFrame(workoutCoatRunner(coat), f));
    return out;
}

std::vector<std::uint8_t> workoutMarkingFrames() {
    std::vector<std::vector<std::uint8_t>> sets(qv::kWorkoutMarkingSets);
    for (int f = 0; f < 5; ++f) {
        // Drawn on the bay, whose dark lower legs and face set the white apart.
        Galloper runner = workoutCoatRunner(2);
        const std::vector<std::uint8_t> plain = runnerFrame(runner, f);
        runner.blaze = true;
        const std::vector<std::uint8_t> blaze = markingOf(plain, runnerFrame(runner, f));
        runner.blaze = false;
        append(sets[qv::kWorkoutStarSet], starOf(blaze));
        append(sets[qv::kWorkoutBlazeSet], blaze);
        for (int leg = 0; leg < 4; ++leg) {
            runner.socks = 1 << leg;
            append(sets[static_cast<std::size_t>(qv::kWorkoutFirstSockSet + leg)],
                   markingOf(plain, runnerFrame(runner, f)));
        }
    }
    std::vector<std::uint8_t> out;
    for (const auto& set : sets) append(out, set);
    return out;
}

std::vector<std::uint8_t> workoutCourse() {
    Raster r(kCourseW, kCourseH);
    // Morning sky over the training centre.
    r.wash(verticalPaint(0, rgb(150, 196, 236), 78, rgb(222, 236, 244)));
    // Far hills and a line of trees, both repeating with the course.
    std::vector<Point2> hills{{-2, 300}};
    std::vector<Point2> trees{{-2, 300}};
    for (int x = -2; x <= kCourseW + 2; x += 2) {
        hills.push_back({double(x), 52 - 10 * workoutWave(x, 2, 0.4) - 5 * workoutWave(x, 5, 1.3)});
        trees.push_back({double(x), 80 - 6 * std::abs(workoutWave(x, 24, 0.2)) - 4 * std::abs(workoutWave(x, 37, 1.1)) -
                                        2 * workoutWave(x, 3, 2)});
    }
    hills.push_back({kCourseW + 2.0, 300});
    trees.push_back({kCourseW + 2.0, 300});
    r.fill(polygon(hills), solid(rgb(130, 160, 150)));
    r.fill(polygon(trees), verticalPaint(64, rgb(58, 104, 62), 96, rgb(40, 78, 46)));
    // The far rail and the turf of the gallops with mown stripes.
    r.fill(roundedRect(-2, 96, kCourseW + 4, 200, 0), [](double x, double y) {
        const double stripe = std::fmod(std::floor((x + 2.2 * y) / 64), 2) == 0 ? 0.0 : 0.05;
        return shade(blend(rgb(96, 150, 70), rgb(70, 124, 52), (y - 96) / 192), stripe);
    });
    for (int x = 0; x < kCourseW; x += 48) r.fill(roundedRect(x + 20, 90, 3, 14, 1), solid(rgb(240, 240, 236)));
    r.fill(roundedRect(-2, 90, kCourseW + 4, 3, 1), solid(rgb(246, 246, 242)));
    // The worn line where the horses gallop.
    r.fill(roundedRect(-2, 176, kCourseW + 4, 34, 6), solid(rgb(120, 150, 76)), 0.35);
    // The near rail in front, with a furlong pole.
    for (int x = 0; x < kCourseW; x += 96) r.fill(roundedRect(x + 40, 248, 5, 30, 1), solid(rgb(244, 244, 240)));
    r.fill(roundedRect(-2, 246, kCourseW + 4, 5, 2), solid(rgb(250, 250, 246)));
    r.fill(roundedRect(-2, 251, kCourseW + 4, 2, 0), solid(rgb(160, 160, 156)));
    r.fill(roundedRect(372, 200, 6, 78, 2), solid(rgb(236, 60, 50)));
    r.fill(roundedRect(360, 196, 30, 12, 2), solid(rgb(250, 250, 246)));
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kCourseW) * kCourseH);
    for (int y = 0; y < kCourseH; ++y) {
        for (int x = 0; x < kCourseW; ++x) out[static_cast<std::size_t>(y) * kCourseW + x] = indexOf(r.colourAt(x, y));
    }
    return out;
}

bool writeRaceGraphicsFile(const std::string& outPath) {
    std::vector<std::vector<std::uint8_t>> entries(static_cast<std::size_t>(qv::kWorkoutCourseEntry) + 1);
    addRaceSceneEntries(entries);
    addParadeEntries(entries);
    for (int coat = 0; coat < 5; ++coat)
        entries[static_cast<std::size_t>(qv::kWorkoutFirstBodyEntry + coat)] = workoutBodyFrames(coat);
    entries[qv::kWorkoutCourseEntry] = workoutCourse();
    if (entries.size() <= qv::kWorkoutMarkingEntry) entries.resize(qv::kWorkoutMarkingEntry + 1);
    entries[qv::kWorkoutMarkingEntry] = workoutMarkingFrames();
    PackWriter pack;
    for (const auto& entry : entries) pack.addEntry(entry);
    return pack.writeFile(outPath);
}

}  // namespace kit
