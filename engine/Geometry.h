// Points, rectangles and the corner form used for clipping, in pixels of the 800 by 512
// client area (or of a window where the caller says so). Plain values; nothing allocated.
#pragma once

#include <cstdint>

namespace qv {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const Point&) const = default;
};

// The pixels x .. x + w - 1 and y .. y + h - 1. A zero or negative size holds no point.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;

    bool operator==(const Rect&) const = default;
};

// Inclusive corners, normally x1 <= x2 and y1 <= y2.
struct CornerRect {
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;

    bool operator==(const CornerRect&) const = default;
};

// Point
Point makePoint(std::int32_t x, std::int32_t y);
Point makePointUniform(std::int32_t v);
void assignPoint(Point& p, const Point& other);
Point addToPoint(Point p, std::int32_t k);
Point subtractFromPoint(Point p, std::int32_t k);
Point addPoints(Point a, Point b);
Point subtractPoints(Point a, Point b);
Point scalePoint(Point p, std::int32_t k);
// Truncates toward zero.
Point dividePoint(Point p, std::int32_t k);
void pointAdd(Point& p, Point q);
void pointSubtractScalar(Point& p, std::int32_t k);

// Rect
Rect makeRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// makeRectUniform(0) is the empty rectangle.
Rect makeRectUniform(std::int32_t v);
Rect makeRectFromPoints(Point position, Point size);
void assignRect(Rect& r, const Rect& other);
void copyRectFrom(Rect& r, const Rect& other);
Rect offsetRect(Rect r, Point p);
Rect moveRectBack(Rect r, Point p);
void rectOffset(Rect& r, Point p);
void addToRectPosition(Rect& r, std::int32_t k);
// r becomes its overlap with other; (0, 0, 0, 0) when they do not overlap.
void intersectRect(Rect& r, const Rect& other);
Rect intersectionOfRects(const Rect& a, const Rect& b);
bool isSameRect(const Rect& a, const Rect& b);
bool isPointInRect(Point p, const Rect& r);
bool rectHasPoint(const Rect& r, Point p);
bool isPointOutsideRect(Point p, const Rect& r);
bool rectLacksPoint(const Rect& r, Point p);
// Inside with the border excluded.
bool isPointStrictlyInRect(Point p, const Rect& r);

// CornerRect
CornerRect rectToCorners(const Rect& r);
CornerRect cornersFromPoints(Point p, Point q);
CornerRect offsetCorners(CornerRect c, Point p);
bool cornersHavePoint(const CornerRect& c, Point p);
bool isPointInCorners(Point p, const CornerRect& c);
// Both corners of a lie inside b.
bool areCornersInRect(const CornerRect& a, const CornerRect& b);
// The overlap of two corner rectangles; all zero when they do not overlap.
CornerRect intersectCorners(const CornerRect& a, const CornerRect& b);

}  // namespace qv
