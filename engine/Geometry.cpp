/*
 * Integer geometry on plain values: points, rectangles stored as position and size, and rectangles
 * stored as inclusive corners. The small helpers at the top give the arithmetic a fixed result at
 * the ends of the 32-bit range, and the public functions build on them. Overlaps are found by
 * clipping the edges and then testing the middle of the candidate with the same containment test
 * other callers use. Functions taking a non-const reference change their first argument in place;
 * the rest return a new value. No state is kept, so calls can come in any order.
 */
#include "engine/Geometry.h"

#include <algorithm>

namespace qv {
namespace {

// Coordinates come from tables and window arithmetic; wrap like the 32-bit machine
// arithmetic they were made for instead of overflowing.
std::int32_t add(std::int32_t a, std::int32_t b) {
    // Unsigned addition wraps modulo 2^32 where signed overflow would be undefined: 2147483647 + 1
    // gives -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) +
                                     static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) -
                                     static_cast<std::uint32_t>(b));
}
std::int32_t mul(std::int32_t a, std::int32_t b) {
    // The product keeps its low 32 bits, so 65536 * 65536 gives 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) *
                                     static_cast<std::uint32_t>(b));
}
// The divisor must not be 0; there is no check for it here or in dividePoint.
std::int32_t div(std::int32_t a, std::int32_t b) {
    if (b == -1) return sub(0, a);  // the most negative value divided by -1 wraps
    return a / b;
}
// Start 10 and size 5 give 14. Since both steps wrap, the result is right whenever the last pixel
// itself fits, even if start + size does not: 2147483647 with size 1 gives 2147483647 again.
std::int32_t lastPixel(std::int32_t start, std::int32_t size) { return sub(add(start, size), 1); }
std::int32_t midpoint(std::int32_t a, std::int32_t b) {
    // The 64-bit sum cannot overflow, and the half never leaves the span between a and b. Halves
    // drop toward zero: 3 and 8 give 5, -3 and -2 give -2.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
}

}  // namespace

Point makePoint(std::int32_t x, std::int32_t y) { return Point{x, y}; }
Point makePointUniform(std::int32_t v) { return Point{v, v}; }
void assignPoint(Point& p, const Point& other) { p = other; }
Point addToPoint(Point p, std::int32_t k) { return Point{add(p.x, k), add(p.y, k)}; }
Point subtractFromPoint(Point p, std::int32_t k) { return Point{sub(p.x, k), sub(p.y, k)}; }
Point addPoints(Point a, Point b) { return Point{add(a.x, b.x), add(a.y, b.y)}; }
Point subtractPoints(Point a, Point b) { return Point{sub(a.x, b.x), sub(a.y, b.y)}; }
Point scalePoint(Point p, std::int32_t k) { return Point{mul(p.x, k), mul(p.y, k)}; }
Point dividePoint(Point p, std::int32_t k) { return Point{div(p.x, k), div(p.y, k)}; }
void pointAdd(Point& p, Point q) { p = addPoints(p, q); }
void pointSubtractScalar(Point& p, std::int32_t k) { p = subtractFromPoint(p, k); }

Rect makeRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    return Rect{x, y, w, h};
}
Rect makeRectUniform(std::int32_t v) { return Rect{v, v, v, v}; }
Rect makeRectFromPoints(Point position, Point size) {
    return Rect{position.x, position.y, size.x, size.y};
}
void assignRect(Rect& r, const Rect& other) { r = other; }
void copyRectFrom(Rect& r, const Rect& other) { r = other; }
Rect offsetRect(Rect r, Point p) { return Rect{add(r.x, p.x), add(r.y, p.y), r.w, r.h}; }
Rect moveRectBack(Rect r, Point p) { return Rect{sub(r.x, p.x), sub(r.y, p.y), r.w, r.h}; }
void rectOffset(Rect& r, Point p) { r = offsetRect(r, p); }
void addToRectPosition(Rect& r, std::int32_t k) {
    r.x = add(r.x, k);
    r.y = add(r.y, k);
}

Rect intersectionOfRects(const Rect& a, const Rect& b) {
    // Size 0 has no last pixel: lastPixel would return the one before the start, or wrap at the
    // lowest coordinate. Negative sizes pass this test and are turned away by isPointInRect below.
    if (a.w == 0 || a.h == 0 || b.w == 0 || b.h == 0) return Rect{};
    Point topLeft{std::max(a.x, b.x), std::max(a.y, b.y)};
    Point bottomRight{std::min(lastPixel(a.x, a.w), lastPixel(b.x, b.w)),
                      std::min(lastPixel(a.y, a.h), lastPixel(b.y, b.h))};
    // The middle of the candidate lies in both exactly when the two really overlap.
    Point middle{midpoint(topLeft.x, bottomRight.x), midpoint(topLeft.y, bottomRight.y)};
    // For spans 0..9 and 10..19 the candidate runs from 10 back to 9 and its middle is 9, which
    // the second span lacks, so touching neighbours do not overlap.
    if (!isPointInRect(middle, a) || !isPointInRect(middle, b)) return Rect{};
    // The + 1 turns inclusive edges back into a size: (0, 0, 10, 10) and (5, 5, 10, 10) share
    // pixels 5 to 9, giving (5, 5, 5, 5).
    return Rect{topLeft.x, topLeft.y, add(sub(bottomRight.x, topLeft.x), 1),
                add(sub(bottomRight.y, topLeft.y), 1)};
}

// The result is complete before it is assigned, so other may refer to r itself.
void intersectRect(Rect& r, const Rect& other) { r = intersectionOfRects(r, other); }

bool isSameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool isPointInRect(Point p, const Rect& r) {
    if (r.w == 0 || r.h == 0) return false;
    // Widened so that a rectangle reaching the end of the range still holds its pixels.
    const std::int64_t right = static_cast<std::int64_t>(r.x) + r.w - 1;
    const std::int64_t bottom = static_cast<std::int64_t>(r.y) + r.h - 1;
    return r.x <= p.x && p.x <= right && r.y <= p.y && p.y <= bottom;
}
bool rectHasPoint(const Rect& r, Point p) { return isPointInRect(p, r); }
bool isPointOutsideRect(Point p, const Rect& r) { return !isPointInRect(p, r); }
bool rectLacksPoint(const Rect& r, Point p) { return !isPointInRect(p, r); }

// A size below 3 on either axis leaves nothing between the borders, so the answer is false. With x
// = 0 and w = 10, x from 1 to 8 passes.
bool isPointStrictlyInRect(Point p, const Rect& r) {
    if (r.w == 0 || r.h == 0) return false;
    const std::int64_t right = static_cast<std::int64_t>(r.x) + r.w - 1;
    const std::int64_t bottom = static_cast<std::int64_t>(r.y) + r.h - 1;
    return r.x < p.x && p.x < right && r.y < p.y && p.y < bottom;
}

CornerRect rectToCorners(const Rect& r) {
    // A zero size collapses onto the start coordinate instead of the pixel before it, so (10, 20,
    // 5, 0) becomes corners (10, 20) and (14, 20). As corners are inclusive, that row now counts
    // as covered, unlike in isPointInRect.
    const std::int32_t x2 = r.w == 0 ? r.x : lastPixel(r.x, r.w);
    const std::int32_t y2 = r.h == 0 ? r.y : lastPixel(r.y, r.h);
    // A negative size puts the second corner before the first; cornersFromPoints sorts them, so x
    // = 10 with w = -3 spans 6 to 10.
    return cornersFromPoints(Point{r.x, r.y}, Point{x2, y2});
}

CornerRect cornersFromPoints(Point p, Point q) {
    return CornerRect{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x),
                      std::max(p.y, q.y)};
}

CornerRect offsetCorners(CornerRect c, Point p) {
    return CornerRect{add(c.x1, p.x), add(c.y1, p.y), add(c.x2, p.x), add(c.y2, p.y)};
}

bool cornersHavePoint(const CornerRect& c, Point p) {
    return c.x1 <= p.x && p.x <= c.x2 && c.y1 <= p.y && p.y <= c.y2;
}
bool isPointInCorners(Point p, const CornerRect& c) { return cornersHavePoint(c, p); }

bool areCornersInRect(const CornerRect& a, const CornerRect& b) {
    // Two corners are enough, because b is one unbroken range on each axis and everything between
    // two values inside it is inside too.
    return cornersHavePoint(b, Point{a.x1, a.y1}) && cornersHavePoint(b, Point{a.x2, a.y2});
}

CornerRect intersectCorners(const CornerRect& a, const CornerRect& b) {
    Point topLeft{std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    Point bottomRight{std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
    Point middle{midpoint(topLeft.x, bottomRight.x), midpoint(topLeft.y, bottomRight.y)};
    // As in intersectionOfRects, a gap puts the middle outside at least one input. Corners in
    // reversed order hold no point, so they also end here.
    if (!isPointInCorners(middle, a) || !isPointInCorners(middle, b)) return CornerRect{};
    return cornersFromPoints(topLeft, bottomRight);
}

}  // namespace qv
