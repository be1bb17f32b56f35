// The painted pictures' shapes give the same numbers however they are found: an outline's
// distance is the least over every segment, measured segment by segment, and a fill that passes
// over the pixels a true distance shows surely outside or inside paints the very same raster.
// The kit's files and the goldens depend on these bits, not on values close to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "tools/kit/VectorArt.h"

namespace {

// Distance from p to the segment a-b, as the painter has always measured it.
double segmentReach(kit::Point2 p, kit::Point2 a, kit::Point2 b) {
    const double px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const double l2 = bx * bx + by * by;
    const double t = l2 > 0 ? std::clamp((px * bx + py * by) / l2, 0.0, 1.0) : 0.0;
    return std::sqrt((px - bx * t) * (px - bx * t) + (py - by * t) * (py - by * t));
}

// Every segment in turn, and the even-odd count of crossings to the right.
double polygonByEverySegment(const std::vector<kit::Point2>& points, double x, double y) {
    const std::size_t n = points.size();
    if (n < 3) return 1e9;
    double best = 1e18;
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const kit::Point2 a = points[i], b = points[j];
        best = std::min(best, segmentReach({x, y}, a, b));
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

double strokeByEverySegment(const std::vector<kit::Point2>& points, double width, double x, double y) {
    double best = 1e18;
    if (points.size() == 1)
        best = std::sqrt((x - points[0].x) * (x - points[0].x) + (y - points[0].y) * (y - points[0].y));
    for (std::size_t i = 1; i < points.size(); ++i)
        best = std::min(best, segmentReach({x, y}, points[i - 1], points[i]));
    return best - width / 2;
}

// The points asked: every pixel centre of the box and a margin, row by row as a fill asks them,
// then scattered points off the pixel grid, each row met once (the kept row and nearest segment
// of the last call must not lead the next astray).
std::vector<kit::Point2> vectorArtProbePoints(const kit::Shape& s) {
    std::vector<kit::Point2> out;
    for (double y = std::floor(s.top) - 3.5; y <= s.bottom + 3; y += 1.0)
        for (double x = std::floor(s.left) - 3.5; x <= s.right + 3; x += 1.0) out.push_back({x, y});
    std::uint32_t seed = 12345;
    for (int k = 0; k < 3000; ++k) {
        seed = seed * 1664525u + 1013904223u;
        const double u = (seed >> 8) / 16777216.0;
        seed = seed * 1664525u + 1013904223u;
        const double v = (seed >> 8) / 16777216.0;
        out.push_back({s.left - 5 + u * (s.right - s.left + 10), s.top - 5 + v * (s.bottom - s.top + 10)});
    }
    return out;
}

std::vector<kit::Point2> vectorArtBlob() {
    std::vector<kit::Point2> ring;
    for (int i = 0; i < 23; ++i) {
        const double a = i * 2 * 3.14159265358979 / 23, r = 40 + 14 * std::sin(3 * a) + 6 * std::cos(7 * a);
        ring.push_back({100 + r * std::cos(a), 80 + 0.7 * r * std::sin(a)});
    }
    return kit::smoothLoop(ring, 9);
}

TEST(OutlineDistance, IsTheSameNumberAsMeasuringEverySegment) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<kit::Point2> points;
        double strokeWidth;  // 0: the points are a polygon
    };
    const std::vector<kit::Point2> blob = vectorArtBlob();
    const Case cases[] = {
        {"a rounded blob of some two hundred segments", blob, 0},
        {"a self-crossing star (even-odd inside)", {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}, 0},
        {"a polygon with repeated points and a level edge",
         {{10, 10}, {10, 10}, {60, 10}, {60, 40}, {60, 40}, {10, 40}},
         0},
        {"a square whose corners fall on pixel centres", {{10.5, 10.5}, {30.5, 10.5}, {30.5, 30.5}, {10.5, 30.5}}, 0},
        {"two points, no polygon", {{0, 0}, {5, 5}}, 0},
        {"a polygon with a point that is not a number", {{0, 0}, {40, 0}, {nan, 20}, {0, 30}}, 0},
        {"a long wavy stroke", kit::curve({5, 60}, {90, -40}, {180, 70}, 40), 3.5},
        {"a stroke through the blob's outline", blob, 1.2},
        {"a stroke of one point", {{20, 20}}, 6},
        {"a stroke of a zero-length segment", {{20, 20}, {20, 20}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const kit::Shape s = c.strokeWidth > 0 ? kit::stroke(c.points, c.strokeWidth) : kit::polygon(c.points);
        const double left = std::isfinite(s.left) ? s.left : -10, right = std::isfinite(s.right) ? s.right : 60;
        const kit::Shape box{
            left, std::isfinite(s.top) ? s.top : -10, right, std::isfinite(s.bottom) ? s.bottom : 60, {}};
        for (const kit::Point2 p : vectorArtProbePoints(box)) {
            const double expected = c.strokeWidth > 0 ? strokeByEverySegment(c.points, c.strokeWidth, p.x, p.y)
                                                      : polygonByEverySegment(c.points, p.x, p.y);
            const double got = s.distance(p.x, p.y);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                << "at " << p.x << "," << p.y << ": " << got << " against " << expected;
        }
    }
}

// The shape asked at every pixel, as a fill does without knowing its distance is a true one.
kit::Shape askedEverywhere(kit::Shape s) {
    s.trueDistance = false;
    return s;
}

TEST(OutlineDistance, AFillPassingOverSurePixelsPaintsTheSameRaster) {
    const std::vector<kit::Point2> blob = vectorArtBlob();
    struct Case {
        const char* what;
        kit::Shape shape;
        double opacity;
        bool insideOnly;
    };
    const Case cases[] = {
        {"a polygon", kit::polygon(blob), 1.0, false},
        {"a polygon at part opacity", kit::polygon(blob), 0.37, false},
        {"a stroke", kit::stroke(kit::curve({5, 60}, {90, -40}, {180, 70}, 40), 7), 1.0, false},
        {"a circle, turned", kit::ellipse(90, 70, 33.3, 33.3, 25), 0.8, false},
        {"a rounded box", kit::roundedRect(20.25, 15.5, 140, 90, 12), 1.0, false},
        {"a rounded box rounder than it is wide", kit::roundedRect(40, 30, 10, 80, 9), 1.0, false},
        {"a polygon grown", kit::grown(kit::polygon(blob), 4.5), 1.0, false},
        {"a limb (a polygon and two circles)", kit::limb({30, 30}, {150, 110}, 24, 9), 1.0, false},
        {"a band over a circle", kit::intersection(kit::band(blob, 8, 2), kit::circle(100, 80, 45)), 0.9, false},
        {"shading inside what is painted", kit::circle(70, 60, 38), 0.7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.shape.trueDistance);
        kit::Raster passing(200, 160), asking(200, 160);
        for (kit::Raster* r : {&passing, &asking}) {
            // Something below, so that shading inside it has something to shade.
            r->fill(kit::roundedRect(30, 25, 120, 90, 20),
                    kit::verticalPaint(0, kit::rgb(200, 40, 40), 160, kit::rgb(20, 40, 200)), 0.8);
        }
        const kit::Paint paint = kit::radialPaint(100, 80, 90, kit::rgb(250, 240, 200), kit::rgb(30, 90, 60));
        passing.fill(c.shape, paint, c.opacity, c.insideOnly);
        asking.fill(askedEverywhere(c.shape), paint, c.opacity, c.insideOnly);
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 200; ++x) {
                const kit::Colourf a = passing.colourAt(x, y), b = asking.colourAt(x, y);
                ASSERT_TRUE(std::bit_cast<std::uint64_t>(a.r) == std::bit_cast<std::uint64_t>(b.r) &&
                            std::bit_cast<std::uint64_t>(a.g) == std::bit_cast<std::uint64_t>(b.g) &&
                            std::bit_cast<std::uint64_t>(a.b) == std::bit_cast<std::uint64_t>(b.b) &&
                            std::bit_cast<std::uint64_t>(passing.alphaAt(x, y)) ==
                                std::bit_cast<std::uint64_t>(asking.alphaAt(x, y)))
                    << "pixel " << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(kit::ellipse(90, 70, 40, 20).trueDistance) << "an oval's distance is an estimate";
}

}  // namespace
