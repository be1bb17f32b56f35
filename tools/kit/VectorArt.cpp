#include "tools/kit/VectorArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Fonts.h"

namespace kit {

namespace {

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double length(double x, double y) { return std::sqrt(x * x + y * y); }

double segmentDistance(Point2 p, Point2 a, Point2 b) {
    const double px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const double l2 = bx * bx + by * by;
    const double t = l2 > 0 ? std::clamp((px * bx + py * by) / l2, 0.0, 1.0) : 0.0;
    return length(px - bx * t, py - by * t);
}

Shape boxed(double left, double top, double right, double bottom, std::function<double(double, double)> d,
            bool trueDistance = false) {
    return Shape{left, top, right, bottom, std::move(d), trueDistance};
}

// Coordinates far beyond any picture, where the rounding of a measure might outgrow the margin
// the fill keeps.
constexpr double kFarCoordinate = 1e7;

bool moderate(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(),
                       [](double v) { return std::isfinite(v) && std::abs(v) <= kFarCoordinate; });
}

// The segments of an outline under a tree of boxes, each box over a run of consecutive
// segments, so that the nearest segment to a point is found without measuring every one. A
// segment is always measured as segmentDistance measures it, from its own end points in their
// own order, and a box is passed over only when every segment in it is certainly farther than
// the nearest already measured; the least distance is therefore the very number that
// measuring every segment in turn gives (a minimum does not depend on the order of its terms).
class SegmentSet {
public:
    using Segment = std::pair<Point2, Point2>;

    explicit SegmentSet(std::vector<Segment> segments) : segments_(std::move(segments)) {
        for (const Segment& s : segments_) {
            for (const Point2 q : {s.first, s.second}) {
                if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
                scale_ = std::max({scale_, std::abs(q.x), std::abs(q.y)});
            }
        }
        if (segments_.empty() || scale_ > kFarCoordinate) return;
        // The terms of segmentDistance that depend on the segment alone, each the same
        // operations on the same numbers, so the same doubles.
        for (const Segment& s : segments_) {
            const Point2 a = s.first, b = s.second;
            const double bx = b.x - a.x, by = b.y - a.y;
            measures_.push_back({a.x, a.y, bx, by, bx * bx + by * by});
        }
        nodes_.reserve(2 * segments_.size() / kLeafSize + 2);
        build(0, static_cast<std::uint32_t>(segments_.size()));
        usable_ = true;
    }

    // Whether every end point is finite (and nearest may be asked).
    bool usable() const { return usable_; }
    std::size_t size() const { return segments_.size(); }
    const Segment& operator[](std::size_t i) const { return segments_[i]; }

    // The least segmentDistance from p to a segment. hint is the segment measured first (the
    // nearest of the last call: neighbouring pixels mostly share it) and receives the nearest.
    double nearest(Point2 p, std::size_t& hint) const {
        if (hint >= segments_.size()) hint = 0;
        const std::size_t measuredFirst = hint;
        // The squares are compared and the root of the least taken once: a correctly rounded
        // square root never reverses an order, so that root is the least of the roots.
        double best2 = squaredDistance(p, measures_[hint]);
        // Every measure is within a few units in the last place of the coordinates of the true
        // distance; a box is passed over only when it lies farther than the best by far more.
        const double margin = 1e-7 * (1 + scale_ + std::abs(p.x) + std::abs(p.y));
        double reach = std::sqrt(best2) + margin;
        double reach2 = reach * reach;
        std::array<std::uint32_t, 128> stack;
        std::size_t depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes_[stack[--depth]];
            if (boxDistance2(node, p) > reach2) continue;
            if (node.near == 0) {
                for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                    if (i == measuredFirst) continue;
                    const double d2 = squaredDistance(p, measures_[i]);
                    if (d2 < best2) {
                        best2 = d2;
                        hint = i;
                        reach = std::sqrt(best2) + margin;
                        reach2 = reach * reach;
                    }
                }
                continue;
            }
            // The nearer child is looked at first, so that the best shrinks early.
            std::uint32_t first = node.near, second = node.far;
            if (boxDistance2(nodes_[second], p) < boxDistance2(nodes_[first], p)) std::swap(first, second);
            stack[depth++] = second;
            stack[depth++] = first;
        }
        return std::sqrt(best2);
    }

private:
    static constexpr std::uint32_t kLeafSize = 4;

    struct Measure {
        double ax, ay, bx, by, l2;
    };

    // segmentDistance before its square root. Where the projection falls before the start or
    // past the end, the clamp's result is known without the division: a quotient of a number
    // at most 0 by a positive one is at most 0, and one of a number at least the divisor is at
    // least 1 (at -0 the difference below keeps its magnitude, and the square its sign).
    static double squaredDistance(Point2 p, const Measure& m) {
        const double px = p.x - m.ax, py = p.y - m.ay;
        double ex = px, ey = py;
        if (m.l2 > 0) {
            const double dot = px * m.bx + py * m.by;
            if (dot >= m.l2) {
                ex = px - m.bx;
                ey = py - m.by;
            } else if (dot > 0) {
                const double t = std::clamp(dot / m.l2, 0.0, 1.0);
                ex = px - m.bx * t;
                ey = py - m.by * t;
            }
        }
        return ex * ex + ey * ey;
    }

    struct Node {
        double left = 0, top = 0, right = 0, bottom = 0;
        std::uint32_t first = 0, count = 0;
        std::uint32_t near = 0, far = 0;  // the children; 0 for a leaf (the root is no one's child)
    };

    static double boxDistance2(const Node& n, Point2 p) {
        const double dx = p.x < n.left ? n.left - p.x : p.x > n.right ? p.x - n.right : 0.0;
        const double dy = p.y < n.top ? n.top - p.y : p.y > n.bottom ? p.y - n.bottom : 0.0;
        return dx * dx + dy * dy;
    }

    std::uint32_t build(std::uint32_t first, std::uint32_t count) {
        const auto index = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
        Node node;
        node.first = first;
        node.count = count;
        node.left = node.top = 1e300;
        node.right = node.bottom = -1e300;
        for (std::uint32_t i = first; i < first + count; ++i) {
            for (const Point2 q : {segments_[i].first, segments_[i].second}) {
                node.left = std::min(node.left, q.x);
                node.right = std::max(node.right, q.x);
                node.top = std::min(node.top, q.y);
                node.bottom = std::max(node.bottom, q.y);
            }
        }
        if (count > kLeafSize) {
            const std::uint32_t half = count / 2;
            node.near = build(first, half);
            node.far = build(first + half, count - half);
        }
        nodes_[index] = node;
        return index;
    }

    std::vector<Segment> segments_;
    std::vector<Measure> measures_;
    std::vector<Node> nodes_;
    double scale_ = 0;
    bool usable_ = false;
};

// The signed distance of a polygon (negative inside, by the even-odd rule). The crossings of
// the outline with the row last asked are kept, as a picture is filled row by row.
class PolygonDistance {
public:
    explicit PolygonDistance(const std::vector<Point2>& points) {
        std::vector<SegmentSet::Segment> segments;
        const std::size_t n = points.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) segments.emplace_back(points[i], points[j]);
        segments_ = std::make_shared<const SegmentSet>(std::move(segments));
    }

    // Whether every point is finite and near (the distance is then a true one).
    bool usable() const { return segments_->size() < 3 || segments_->usable(); }

    double operator()(double x, double y) {
        const SegmentSet& s = *segments_;
        if (s.size() < 3) return 1e9;
        if (!s.usable() || !std::isfinite(x) || !std::isfinite(y)) return everySegment(x, y);
        if (!rowKnown_ || rowY_ != y) {
            crossings_.clear();
            for (std::size_t i = 0; i < s.size(); ++i) {
                const Point2 a = s[i].first, b = s[i].second;
                if ((a.y > y) != (b.y > y)) crossings_.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
            }
            rowKnown_ = true;
            rowY_ = y;
        }
        bool inside = false;
        for (const double c : crossings_) {
            if (x < c) inside = !inside;
        }
        const double best = std::min(1e18, s.nearest({x, y}, hint_));
        return inside ? -best : best;
    }

private:
    double everySegment(double x, double y) const {
        const SegmentSet& s = *segments_;
        double best = 1e18;
        bool inside = false;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const Point2 a = s[i].first, b = s[i].second;
            best = std::min(best, segmentDistance({x, y}, a, b));
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -best : best;
    }

    std::shared_ptr<const SegmentSet> segments_;
    std::size_t hint_ = 0;
    bool rowKnown_ = false;
    double rowY_ = 0;
    std::vector<double> crossings_;
};

// The distance of a polyline less half its width.
class StrokeDistance {
public:
    StrokeDistance(const std::vector<Point2>& points, double halfWidth) : halfWidth_(halfWidth) {
        if (points.size() == 1) single_ = points[0];
        std::vector<SegmentSet::Segment> segments;
        for (std::size_t i = 1; i < points.size(); ++i) segments.emplace_back(points[i - 1], points[i]);
        segments_ = std::make_shared<const SegmentSet>(std::move(segments));
    }

    // Whether every point is finite and near (the distance is then a true one).
    bool usable() const {
        return (segments_->size() == 0 || segments_->usable()) && (!single_ || moderate({single_->x, single_->y}));
    }

    double operator()(double x, double y) {
        const SegmentSet& s = *segments_;
        double best = 1e18;
        if (single_) best = length(x - single_->x, y - single_->y);
        if (s.usable() && std::isfinite(x) && std::isfinite(y)) {
            best = std::min(best, s.nearest({x, y}, hint_));
        } else {
            for (std::size_t i = 0; i < s.size(); ++i)
                best = std::min(best, segmentDistance({x, y}, s[i].first, s[i].second));
        }
        return best - halfWidth_;
    }

private:
    std::shared_ptr<const SegmentSet> segments_;
    std::optional<Point2> single_;
    double halfWidth_;
    std::size_t hint_ = 0;
};

}  // namespace

Colourf rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

Colourf blend(Colourf a, Colourf b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colourf shade(Colourf c, double t) { return t < 0 ? blend(c, {0, 0, 0}, -t) : blend(c, {1, 1, 1}, t); }

double smoothStep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

Colourf ramp(const std::vector<ColourStop>& stops, double v) {
    if (v <= stops.front().at) return stops.front().colour;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (v <= stops[i].at) {
            const double t = (v - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return blend(stops[i - 1].colour, stops[i].colour, t);
        }
    }
    return stops.back().colour;
}

Shape ellipse(double cx, double cy, double rx, double ry, double degrees) {
    const double a = degrees * kPi / 180.0;
    const double cs = std::cos(a), sn = std::sin(a);
    const double reach = std::max(rx, ry) + 1;
    // Round, the estimate is the true distance.
    const bool trueDistance = rx == ry && rx > 0 && moderate({cx, cy, rx});
    return boxed(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double u = dx * cs + dy * sn, v = -dx * sn + dy * cs;
            // An estimate that is exact on the outline and close near it, which is all the edge
            // needs.
            const double k0 = length(u / rx, v / ry);
            const double k1 = length(u / (rx * rx), v / (ry * ry));
            if (k1 == 0) return -std::min(rx, ry);
            return k0 * (k0 - 1.0) / k1;
        },
        trueDistance);
}

Shape circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }

Shape polygon(const std::vector<Point2>& points) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Point2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    PolygonDistance distance(points);
    const bool trueDistance = distance.usable();
    return boxed(left - 1, top - 1, right + 1, bottom + 1, std::move(distance), trueDistance);
}

Shape stroke(const std::vector<Point2>& points, double width) {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (const Point2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double h = width / 2;
    StrokeDistance distance(points, h);
    const bool trueDistance = distance.usable() && moderate({h});
    return boxed(left - h - 1, top - h - 1, right + h + 1, bottom + h + 1, std::move(distance), trueDistance);
}

std::vector<Point2> curve(Point2 a, Point2 c, Point2 b, int steps) {
    std::vector<Point2> out;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        out.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return out;
}

Shape roundedRect(double x, double y, double w, double h, double radius) {
    const double cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    const bool trueDistance = moderate({x, y, w, h, radius});
    return boxed(
        x - 1, y - 1, x + w + 1, y + h + 1,
        [=](double px, double py) {
            const double qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
            return length(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
        },
        trueDistance);
}

Shape grown(const Shape& s, double by) {
    auto d = s.distance;
    return boxed(
        s.left - by, s.top - by, s.right + by, s.bottom + by, [d, by](double x, double y) { return d(x, y) - by; },
        s.trueDistance && moderate({by}));
}

Shape intersection(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return boxed(
        std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom),
        [da, db](double x, double y) { return std::max(da(x, y), db(x, y)); }, a.trueDistance && b.trueDistance);
}

Shape combined(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return boxed(
        std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom),
        [da, db](double x, double y) { return std::min(da(x, y), db(x, y)); }, a.trueDistance && b.trueDistance);
}

Paint solid(Colourf c) {
    return [c](double, double) { return c; };
}

Paint verticalPaint(double y0, Colourf c0, double y1, Colourf c1) {
    return [=](double, double y) { return blend(c0, c1, y1 == y0 ? 0.0 : clamp01((y - y0) / (y1 - y0))); };
}

Paint radialPaint(double cx, double cy, double r, Colourf centre, Colourf edge) {
    return [=](double x, double y) { return blend(centre, edge, clamp01(length(x - cx, y - cy) / r)); };
}

namespace {

// The planes of rasters gone, kept for the next ones: the kit paints picture after picture into
// fresh rasters, and memory newly taken from the system costs a page fault a page on first
// touch. A plane taken is always filled whole (zeros or a copy) before it is used.
class SparePlanes {
public:
    // An empty plane with room for n values.
    std::vector<double> take(std::size_t n) {
        std::size_t pick = planes_.size();
        for (std::size_t i = 0; i < planes_.size(); ++i) {
            if (planes_[i].capacity() >= n &&
                (pick == planes_.size() || planes_[i].capacity() < planes_[pick].capacity()))
                pick = i;
        }
        std::vector<double> plane;
        if (pick < planes_.size()) {
            plane = std::move(planes_[pick]);
            planes_.erase(planes_.begin() + static_cast<std::ptrdiff_t>(pick));
            plane.clear();
        } else {
            plane.reserve(n);
        }
        return plane;
    }

    void give(std::vector<double>& plane) {
        // Small planes cost the allocator nothing worth keeping.
        if (plane.capacity() < kWorthKeeping) return;
        planes_.push_back(std::move(plane));
        if (planes_.size() <= kKept) return;
        auto smallest = std::min_element(
            planes_.begin(), planes_.end(),
            [](const std::vector<double>& a, const std::vector<double>& b) { return a.capacity() < b.capacity(); });
        planes_.erase(smallest);
    }

private:
    static constexpr std::size_t kWorthKeeping = std::size_t{1} << 15;
    static constexpr std::size_t kKept = 8;  // two rasters' planes
    std::vector<std::vector<double>> planes_;
};

thread_local SparePlanes tSparePlanes;

std::vector<double> zeroPlane(std::size_t n) {
    std::vector<double> plane = tSparePlanes.take(n);
    plane.assign(n, 0.0);
    return plane;
}

std::vector<double> copiedPlane(const std::vector<double>& from) {
    std::vector<double> plane = tSparePlanes.take(from.size());
    plane.assign(from.begin(), from.end());
    return plane;
}

}  // namespace

Raster::Raster(int w, int h)
    : width_(w),
      height_(h),
      r_(zeroPlane(static_cast<std::size_t>(w * h))),
      g_(zeroPlane(r_.size())),
      b_(zeroPlane(r_.size())),
      a_(zeroPlane(r_.size())) {}

Raster::Raster(const Raster& other)
    : width_(other.width_),
      height_(other.height_),
      r_(copiedPlane(other.r_)),
      g_(copiedPlane(other.g_)),
      b_(copiedPlane(other.b_)),
      a_(copiedPlane(other.a_)) {}

Raster::~Raster() {
    for (std::vector<double>* plane : {&r_, &g_, &b_, &a_}) tSparePlanes.give(*plane);
}

void Raster::blendPixel(int x, int y, Colourf c, double coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    blendAt(static_cast<std::size_t>(y * width_ + x), c, coverage);
}

inline void Raster::blendAt(std::size_t i, Colourf c, double coverage) {
    coverage = std::min(coverage, 1.0);
    const double a = a_[i];
    const double out = coverage + a * (1 - coverage);
    if (out <= 0) return;
    r_[i] = (c.r * coverage + r_[i] * a * (1 - coverage)) / out;
    g_[i] = (c.g * coverage + g_[i] * a * (1 - coverage)) / out;
    b_[i] = (c.b * coverage + b_[i] * a * (1 - coverage)) / out;
    a_[i] = out;
}

void Raster::fill(const Shape& shape, const Paint& paint, double opacity, bool insideOnly) {
    const int x0 = std::max(0, static_cast<int>(std::floor(shape.left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(shape.top)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(shape.right)) + 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(shape.bottom)) + 1);
    // With a true distance d at a pixel, the pixels of its row less than |d| - 0.5 away lie as
    // surely outside (d at least 0.5: coverage 0) or inside (d at most -0.5: coverage exactly 1)
    // as it does; a margin far above the rounding of any measure keeps that sure.
    const bool skip = shape.trueDistance && std::isfinite(opacity);
    constexpr double kMargin = 1e-6;
    for (int y = y0; y <= y1; ++y) {
        int sureTo = x0 - 1;
        bool sureInside = false;
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            double edge = 1.0;
            if (x <= sureTo) {
                if (!sureInside) continue;
            } else {
                const double d = shape.distance(px, py);
                edge = clamp01(0.5 - d);
                const double reach = std::abs(d) - 0.5 - kMargin;
                if (skip && std::isfinite(d) && reach >= 1) {
                    sureTo = reach >= x1 - x ? x1 : x + static_cast<int>(reach);
                    sureInside = d < 0;
                }
            }
            double coverage = edge * opacity;
            if (coverage <= 0) continue;
            const auto i = static_cast<std::size_t>(y * width_ + x);
            if (insideOnly) coverage *= a_[i];
            // Inside the raster by the bounds above; blendPixel's test of the coverage is kept.
            const Colourf c = paint(px, py);
            if (!(coverage <= 0)) blendAt(i, c, coverage);
        }
    }
}

void Raster::wash(const Paint& paint, double opacity) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) blendPixel(x, y, paint(x + 0.5, y + 0.5), opacity);
    }
}

void Raster::glow(double cx, double cy, double rx, double ry, Colourf colour, double strength) {
    const int x0 = std::max(0, static_cast<int>(cx - rx)), x1 = std::min(width_ - 1, static_cast<int>(cx + rx) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - ry)), y1 = std::min(height_ - 1, static_cast<int>(cy + ry) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double d = length((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
            if (d >= 1) continue;
            blendPixel(x, y, colour, strength * (1 - d) * (1 - d));
        }
    }
}

void Raster::fillMask(const std::vector<double>& mask, int w, int h, int x, int y, const Paint& paint, double opacity) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const double m = mask[static_cast<std::size_t>(j * w + i)] * opacity;
            if (m > 0) blendPixel(x + i, y + j, paint(x + i + 0.5, y + j + 0.5), m);
        }
    }
}

Colourf Raster::colourAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const std::size_t i = static_cast<std::size_t>(y * width_ + x);
    return {r_[i], g_[i], b_[i]};
}

double Raster::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return a_[static_cast<std::size_t>(y * width_ + x)];
}

namespace {

// threshold 0.5 rounds; an ordered-dither threshold breaks the 32 levels' bands in gradients.
qv::Colour toRgb555(Colourf c, double threshold = 0.5) {
    auto level = [threshold](double v) { return std::min(31, static_cast<int>(std::floor(clamp01(v) * 31 + threshold))); };
    const auto v = static_cast<qv::Colour>(level(c.r) << 10 | level(c.g) << 5 | level(c.b));
    return v == 0 ? qv::kNearBlack : v;
}

double bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

}  // namespace

KitPicture Raster::opaquePicture(Colourf background) const { return opaquePicture(background, height_); }

KitPicture Raster::opaquePicture(Colourf background, int rowDitherFrom) const {
    KitPicture out{width_, height_, std::vector<std::uint16_t>(static_cast<std::size_t>(width_ * height_))};
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width_ + x);
            out.pixels[i] = toRgb555(blend(background, {r_[i], g_[i], b_[i]}, a_[i]), bayer(y >= rowDitherFrom ? 0 : x, y));
        }
    }
    return out;
}

KitPicture Raster::cutOutPicture() const {
    KitPicture out{width_, height_, std::vector<std::uint16_t>(static_cast<std::size_t>(width_ * height_))};
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        out.pixels[i] = a_[i] >= 0.5 ? toRgb555({r_[i], g_[i], b_[i]}) : 0;
    }
    return out;
}

namespace {

// The ink of a text printed in a font, as 0/1 values: a box of iw x ih from the printed cells.
struct Ink {
    int w = 0, h = 0;
    std::vector<double> v;
    double at(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0;
        return v[static_cast<std::size_t>(y * w + x)];
    }
};

// Prints the text and keeps the whole cell height; the columns are cut to the ink when trim.
Ink printInk(const std::string& sjisText, int font, bool trimColumns) {
    const int cell = qv::fontTableEntry(font).height;
    const int sw = static_cast<int>(sjisText.size()) * cell / 2 + 8, sh = cell + 8;
    Art scratch(sw, sh);
    qv::selectFont(font);
    scratch.canvas().setTextColour(qv::kRasterTransparent, qv::kWhite, 0);
    scratch.canvas().printText(4, 4, sjisText.c_str(), qv::kNoTextLimit);
    qv::restoreFont();
    int left = 0, right = sw - 1;
    if (trimColumns) {
        left = sw;
        right = -1;
        for (int y = 0; y < sh; ++y) {
            for (int x = 0; x < sw; ++x) {
                if (scratch.at(x, y) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    Ink ink;
    if (right < left) return ink;
    ink.w = right - left + 1;
    ink.h = sh;
    ink.v.resize(static_cast<std::size_t>(ink.w * ink.h));
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < ink.w; ++x) ink.v[static_cast<std::size_t>(y * ink.w + x)] = scratch.at(left + x, y) != 0 ? 1.0 : 0.0;
    }
    return ink;
}

}  // namespace

std::vector<double> textMask(const std::string& sjisText, int font, double scale, int& w, int& h, int letterGap) {
    Ink whole;
    if (letterGap < 0) {
        whole = printInk(sjisText, font, true);
    } else {
        // Letter by letter (one byte each), side by side at their own widths.
        std::vector<Ink> letters;
        const int space = qv::fontTableEntry(font).height / 4;
        for (char c : sjisText) {
            Ink l = printInk(std::string(1, c), font, true);
            if (l.w == 0) l = Ink{space, qv::fontTableEntry(font).height + 8, std::vector<double>(static_cast<std::size_t>(space * (qv::fontTableEntry(font).height + 8)))};
            letters.push_back(l);
        }
        whole.h = qv::fontTableEntry(font).height + 8;
        for (const Ink& l : letters) whole.w += l.w + letterGap;
        whole.w = std::max(1, whole.w - letterGap);
        whole.v.assign(static_cast<std::size_t>(whole.w * whole.h), 0.0);
        int x0 = 0;
        for (const Ink& l : letters) {
            for (int y = 0; y < l.h && y < whole.h; ++y) {
                for (int x = 0; x < l.w; ++x) whole.v[static_cast<std::size_t>(y * whole.w + x0 + x)] = l.at(x, y);
            }
            x0 += l.w + letterGap;
        }
    }
    // The rows with ink.
    int top = whole.h, bottom = -1;
    for (int y = 0; y < whole.h; ++y) {
        for (int x = 0; x < whole.w; ++x) {
            if (whole.at(x, y) == 0) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (bottom < 0) {
        w = h = 0;
        return {};
    }
    const int iw = whole.w, ih = bottom - top + 1;
    auto ink = [&](int x, int y) { return y < 0 || y >= ih ? 0.0 : whole.at(x, top + y); };
    w = std::max(1, static_cast<int>(std::lround(iw * scale)));
    h = std::max(1, static_cast<int>(std::lround(ih * scale)));
    std::vector<double> out(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double v = 0;
            if (scale < 1) {
                // The average of the ink under the output pixel.
                const int sx0 = static_cast<int>(x / scale), sx1 = std::max(sx0 + 1, static_cast<int>((x + 1) / scale));
                const int sy0 = static_cast<int>(y / scale), sy1 = std::max(sy0 + 1, static_cast<int>((y + 1) / scale));
                int n = 0;
                for (int sy = sy0; sy < sy1; ++sy) {
                    for (int sx = sx0; sx < sx1; ++sx, ++n) v += ink(sx, sy);
                }
                v /= std::max(n, 1);
            } else {
                // Bilinear over the ink, sharpened, so that enlarged letters keep smooth edges.
                const double fx = (x + 0.5) / scale - 0.5, fy = (y + 0.5) / scale - 0.5;
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                const double tx = fx - ix, ty = fy - iy;
                v = (ink(ix, iy) * (1 - tx) + ink(ix + 1, iy) * tx) * (1 - ty) +
                    (ink(ix, iy + 1) * (1 - tx) + ink(ix + 1, iy + 1) * tx) * ty;
                v = clamp01((v - 0.5) * 2.2 + 0.5);
            }
            out[static_cast<std::size_t>(y * w + x)] = v;
        }
    }
    return out;
}

std::vector<double> padMask(const std::vector<double>& mask, int w, int h, int m) {
    const int pw = w + 2 * m, ph = h + 2 * m;
    std::vector<double> out(static_cast<std::size_t>(pw * ph));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out[static_cast<std::size_t>((y + m) * pw + x + m)] = mask[static_cast<std::size_t>(y * w + x)];
    }
    return out;
}

std::vector<double> dilateMask(const std::vector<double>& mask, int w, int h, int radius) {
    std::vector<double> out(mask.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double best = 0;
            for (int dy = -radius; dy <= radius && best < 1; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const double reach = radius + 0.5 - length(dx, dy);
                    if (reach <= 0) continue;
                    best = std::max(best, mask[static_cast<std::size_t>(sy * w + sx)] * clamp01(reach));
                }
            }
            out[static_cast<std::size_t>(y * w + x)] = best;
        }
    }
    return out;
}

std::vector<double> blurMask(const std::vector<double>& mask, int w, int h, int radius) {
    std::vector<double> across(mask.size()), out(mask.size());
    const double n = 2.0 * radius + 1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int d = -radius; d <= radius; ++d) {
                const int sx = x + d;
                if (sx >= 0 && sx < w) s += mask[static_cast<std::size_t>(y * w + sx)];
            }
            across[static_cast<std::size_t>(y * w + x)] = s / n;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int d = -radius; d <= radius; ++d) {
                const int sy = y + d;
                if (sy >= 0 && sy < h) s += across[static_cast<std::size_t>(sy * w + x)];
            }
            out[static_cast<std::size_t>(y * w + x)] = s / n;
        }
    }
    return out;
}

std::uint32_t artHash(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    std::uint32_t h = a * 0x8DA6B343u ^ b * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

double valueNoise(double x, double y, std::uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<std::uint32_t>(static_cast<std::int64_t>(fx));
    const auto iy = static_cast<std::uint32_t>(static_cast<std::int64_t>(fy));
    auto corner = [&](std::uint32_t i, std::uint32_t j) { return (artHash(ix + i, iy + j, seed) & 0xFFFF) / 65535.0; };
    const double tx = x - fx, ty = y - fy;
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

double catmullRom(double a, double b, double c, double d, double t) {
    return 0.5 * (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (3 * b - a - 3 * c + d) * t * t * t);
}

// A closed outline through the points, rounded (Catmull-Rom), as a polygon's points.
std::vector<Point2> smoothLoop(const std::vector<Point2>& p, int steps) {
    std::vector<Point2> out;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point2 &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n], &d = p[(i + 2) % n];
        for (int k = 0; k < steps; ++k) {
            const double t = static_cast<double>(k) / steps;
            out.push_back({catmullRom(a.x, b.x, c.x, d.x, t), catmullRom(a.y, b.y, c.y, d.y, t)});
        }
    }
    return out;
}

// A limb between two points, tapering from one width to the other, with round ends.
Shape limb(Point2 a, Point2 b, double wa, double wb) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = std::max(1e-6, std::sqrt(dx * dx + dy * dy));
    const double nx = -dy / len, ny = dx / len;
    const Shape hull = polygon({{a.x + nx * wa / 2, a.y + ny * wa / 2},
                                {b.x + nx * wb / 2, b.y + ny * wb / 2},
                                {b.x - nx * wb / 2, b.y - ny * wb / 2},
                                {a.x - nx * wa / 2, a.y - ny * wa / 2}});
    return combined(combined(hull, circle(a.x, a.y, wa / 2)), circle(b.x, b.y, wb / 2));
}

// A tapering band along a polyline (mane locks, the tail).
Shape band(const std::vector<Point2>& points, double w0, double w1) {
    std::vector<Point2> left, right;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point2 a = points[i == 0 ? 0 : i - 1], b = points[i + 1 < points.size() ? i + 1 : i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::max(1e-6, std::sqrt(dx * dx + dy * dy));
        const double t = points.size() > 1 ? static_cast<double>(i) / static_cast<double>(points.size() - 1) : 0.0;
        const double w = (w0 + (w1 - w0) * t) / 2;
        left.push_back({points[i].x - dy / len * w, points[i].y + dx / len * w});
        right.push_back({points[i].x + dy / len * w, points[i].y - dx / len * w});
    }
    std::vector<Point2> outline(left.begin(), left.end());
    outline.insert(outline.end(), right.rbegin(), right.rend());
    return combined(polygon(outline), circle(points.front().x, points.front().y, w0 / 2));
}

}  // namespace kit
