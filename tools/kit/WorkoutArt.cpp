#include "tools/kit/WorkoutArt.h"

#include <algorithm>
#include <cmath>

#include "stable/rules/WorkoutColours.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/PackWriter.h"
#include "tools/kit/ParadeArt.h"
#include "tools/kit/RaceSceneArt.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kFrameW = 128;
constexpr int kFrameH = 80;
constexpr int kCourseW = 768;
constexpr int kCourseH = 288;
constexpr int kCourseEntry = 612;
constexpr int kFirstBodyEntry = 90;
constexpr double kPi = 3.14159265358979;

// The five coat groups: bay, chestnut, dark bay, black, grey.
Galloper coatRunner(int coat) {
    static const Colourf kCoats[5] = {rgb(126, 70, 38), rgb(168, 92, 44), rgb(74, 44, 30), rgb(36, 30, 30),
                                      rgb(178, 176, 170)};
    static const Colourf kPoints[5] = {rgb(34, 26, 24), rgb(150, 84, 40), rgb(28, 22, 20), rgb(20, 18, 18),
                                       rgb(120, 118, 114)};
    Galloper g;
    g.coat = kCoats[std::clamp(coat, 0, 4)];
    g.points = kPoints[std::clamp(coat, 0, 4)];
    // The stable's work riders wear its plain colours.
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
double wave(double x, int k, double phase) { return std::sin(2 * kPi * k * x / kCourseW + phase); }

}  // namespace

std::vector<std::uint8_t> workoutBodyFrames(int coat) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kFrameW) * kFrameH * 5, 0);
    const Galloper runner = coatRunner(coat);
    for (int f = 0; f < 5; ++f) {
        Raster r(kFrameW, kFrameH);
        drawGalloper(r, runner, 60, 77, 0.46, f / 5.0, GallopLight{});
        // The gallops run right to left: the runner faces left.
        for (int y = 0; y < kFrameH; ++y) {
            for (int x = 0; x < kFrameW; ++x) {
                if (r.alphaAt(x, y) < 0.5) continue;
                out[static_cast<std::size_t>(f) * kFrameW * kFrameH + static_cast<std::size_t>(y) * kFrameW +
                    (kFrameW - 1 - x)] = indexOf(r.colourAt(x, y));
            }
        }
    }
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
        hills.push_back({double(x), 52 - 10 * wave(x, 2, 0.4) - 5 * wave(x, 5, 1.3)});
        trees.push_back({double(x), 80 - 6 * std::abs(wave(x, 24, 0.2)) - 4 * std::abs(wave(x, 37, 1.1)) - 2 * wave(x, 3, 2)});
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
    std::vector<std::vector<std::uint8_t>> entries(static_cast<std::size_t>(kCourseEntry) + 1);
    addRaceSceneEntries(entries);
    addParadeEntries(entries);
    for (int coat = 0; coat < 5; ++coat) entries[static_cast<std::size_t>(kFirstBodyEntry + coat)] = workoutBodyFrames(coat);
    entries[kCourseEntry] = workoutCourse();
    PackWriter pack;
    for (const auto& entry : entries) pack.addEntry(entry);
    return pack.writeFile(outPath);
}

}  // namespace kit
