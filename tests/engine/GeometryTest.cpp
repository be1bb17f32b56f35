/*
 * Checks the point, rectangle and corner arithmetic against worked values, then samples the
 * constant table of window places built from the same types. Two models run through the cases: a
 * Rect is a position with a size, so x + w is already outside it, while a CornerRect names its
 * last pixel, so x2 and y2 belong to it. Larger sets of cases sit in local tables whose loops send
 * one row through the sibling functions or through both argument orders. Rectangles are compared
 * with isSameRect, points and corners with ==. The PrintTo overloads stay in namespace qv because
 * gtest finds them by argument-dependent lookup.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/CommonLayout.h"
#include "engine/Geometry.h"

namespace qv {

// Printed in failures as (x, y, w, h).
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
// Brackets and dots set the inclusive corners apart from the (x, y, w, h) form in a failure
// message.
void PrintTo(const CornerRect& c, std::ostream* os) {
    *os << "[" << c.x1 << ", " << c.y1 << " .. " << c.x2 << ", " << c.y2 << "]";
}

namespace {

TEST(GeometryTest, PointArithmetic) {
    EXPECT_EQ(addToPoint(makePoint(1, 2), 3), makePoint(4, 5));
    EXPECT_EQ(subtractFromPoint(makePoint(1, 2), 3), makePoint(-2, -1));
    EXPECT_EQ(addPoints(makePoint(1, 2), makePoint(10, 20)), makePoint(11, 22));
    EXPECT_EQ(subtractPoints(makePoint(1, 2), makePoint(10, 20)), makePoint(-9, -18));
    EXPECT_EQ(scalePoint(makePoint(-3, 4), 3), makePoint(-9, 12));
    EXPECT_EQ(dividePoint(makePoint(-3, 3), 2), makePoint(-1, 1)) << "truncates toward zero";
    // A negative divisor truncates the same way: 7 / -2 gives -3 and -7 / -2 gives 3.
    EXPECT_EQ(dividePoint(makePoint(7, -7), -2), makePoint(-3, 3));
    EXPECT_EQ(makePointUniform(6), makePoint(6, 6));
    // From here the calls change their first argument, so each expected value builds on the one
    // before: (1, 1) plus (2, 3) is (3, 4), and 5 less on both axes is (-2, -1).
    Point p = makePoint(1, 1);
    pointAdd(p, makePoint(2, 3));
    EXPECT_EQ(p, makePoint(3, 4));
    pointSubtractScalar(p, 5);
    EXPECT_EQ(p, makePoint(-2, -1));
    Point q;
    assignPoint(q, p);
    EXPECT_EQ(q, p);
}

TEST(GeometryTest, RectMovesKeepTheirSize) {
    const Rect r = makeRect(10, 20, 30, 40);
    EXPECT_TRUE(isSameRect(offsetRect(r, makePoint(1, 2)), makeRect(11, 22, 30, 40)));
    EXPECT_TRUE(isSameRect(moveRectBack(r, makePoint(1, 2)), makeRect(9, 18, 30, 40)));
    Rect s = r;
    // Brings s back to the origin, which is why the next step expects exactly (5, 5).
    rectOffset(s, makePoint(-10, -20));
    EXPECT_TRUE(isSameRect(s, makeRect(0, 0, 30, 40)));
    addToRectPosition(s, 5);
    EXPECT_TRUE(isSameRect(s, makeRect(5, 5, 30, 40)));
    // The second point is taken as the size, not as the far corner: (3, 4) becomes w = 3, h = 4.
    EXPECT_TRUE(isSameRect(makeRectFromPoints(makePoint(1, 2), makePoint(3, 4)),
                           makeRect(1, 2, 3, 4)));
    EXPECT_TRUE(isSameRect(makeRectUniform(0), Rect{}));
    Rect t, u;
    assignRect(t, r);
    copyRectFrom(u, r);
    EXPECT_TRUE(isSameRect(t, r));
    EXPECT_TRUE(isSameRect(u, r));
    // The checks above rest on isSameRect, so one pair that differs only in height shows that it
    // can also say no.
    EXPECT_FALSE(isSameRect(r, makeRect(10, 20, 30, 41)));
}

TEST(GeometryTest, Overlap) {
    struct Case {
        Rect a, b, expected;
    };
    // An overlap without area is the all-zero rectangle, not an empty one at the place of contact:
    // the touching pair gives (0, 0, 0, 0), not (10, 0, 0, 10). In the last row x runs from
    // max(-20, -15) = -15 to min(-10, 5) = -10 and y from -12 to min(-10, 8) = -10, hence 5 by 2.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 0, 0, 0}},   // touching edges
        {{0, 0, 10, 10}, {9, 9, 10, 10}, {9, 9, 1, 1}},    // one shared pixel
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},      // contained
        {{0, 0, 10, 10}, {-5, -5, 10, 10}, {0, 0, 5, 5}},
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},    // apart
        {{0, 0, 10, 10}, {5, 5, 0, 0}, {0, 0, 0, 0}},      // empty inside
        {{0, 0, 10, 10}, {5, 5, 0, 3}, {0, 0, 0, 0}},
        {{3, 3, 0, 0}, {0, 0, 10, 10}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {2, 2, -3, 4}, {0, 0, 0, 0}},     // negative size
        {{-20, -20, 10, 10}, {-15, -12, 20, 20}, {-15, -12, 5, 2}},
    };
    for (const Case& c : cases) {
        // Names the pair in a failure, since all rows share the same expectations.
        SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.a) << " & "
                                          << ::testing::PrintToString(c.b));
        EXPECT_TRUE(isSameRect(intersectionOfRects(c.a, c.b), c.expected))
            << ::testing::PrintToString(intersectionOfRects(c.a, c.b));
        EXPECT_TRUE(isSameRect(intersectionOfRects(c.b, c.a), c.expected));
        // The in-place form overwrites its first argument, so it works on a copy of the constant
        // row.
        Rect inPlace = c.a;
        intersectRect(inPlace, c.b);
        EXPECT_TRUE(isSameRect(inPlace, c.expected)) << ::testing::PrintToString(inPlace);
    }
}

TEST(GeometryTest, PointTests) {
    struct Case {
        Point p;
        Rect r;
        bool in, strictly;
    };
    // A point is in when x <= px < x + w, and likewise for y. Strictly in also leaves out the
    // border pixels, so for a width of 6 only 1 to 4 count. The last row shows that a negative
    // size is empty here and is not turned round: ordered, (1, 1, -3, -3) would cover (0, 0).
    const Case cases[] = {
        {{5, 5}, {0, 0, 6, 6}, true, false},   // on the far border
        {{1, 1}, {0, 0, 6, 6}, true, true},
        {{0, 0}, {0, 0, 6, 6}, true, false},
        {{4, 4}, {0, 0, 6, 6}, true, true},
        {{6, 5}, {0, 0, 6, 6}, false, false},
        {{-1, 2}, {0, 0, 6, 6}, false, false},
        {{0, 0}, {0, 0, 0, 0}, false, false},  // an empty rectangle holds no point
        {{0, 0}, {0, 0, 1, 0}, false, false},
        {{0, 0}, {0, 0, 1, 1}, true, false},
        {{0, 0}, {1, 1, -3, -3}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.p.x << ", " << c.p.y << ") in "
                                          << ::testing::PrintToString(c.r));
        // Both argument orders must agree, and the outside and lacks forms must be their exact
        // negation, also for empty rectangles.
        EXPECT_EQ(isPointInRect(c.p, c.r), c.in);
        EXPECT_EQ(rectHasPoint(c.r, c.p), c.in);
        EXPECT_EQ(isPointOutsideRect(c.p, c.r), !c.in);
        EXPECT_EQ(rectLacksPoint(c.r, c.p), !c.in);
        EXPECT_EQ(isPointStrictlyInRect(c.p, c.r), c.strictly);
    }
}

TEST(GeometryTest, Corners) {
    struct Case {
        Rect r;
        CornerRect expected;
    };
    // The far corner is x + w - 1, so a height of 5 from 20 ends at 24. A width of -4 from 10
    // gives 10 - 4 - 1 = 5, and the two ends are then swapped into 5 to 10.
    const Case cases[] = {
        {{10, 20, 0, 5}, {10, 20, 10, 24}},   // zero width keeps x2 at x
        {{10, 20, 5, 0}, {10, 20, 14, 20}},
        {{10, 20, 1, 1}, {10, 20, 10, 20}},
        {{10, 20, -4, 3}, {5, 20, 10, 22}},   // negative width is ordered
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rectToCorners(c.r), c.expected) << ::testing::PrintToString(c.r);
    }
    // Each axis is sorted by itself: the x values 5 and 2 change places, while 1 and 9 stay.
    EXPECT_EQ(cornersFromPoints(makePoint(5, 1), makePoint(2, 9)), (CornerRect{2, 1, 5, 9}));
    EXPECT_EQ(offsetCorners(CornerRect{1, 2, 3, 4}, makePoint(10, -1)),
              (CornerRect{11, 1, 13, 3}));

    const CornerRect box{0, 0, 9, 9};
    // The pixel (9, 9) belongs to this box, although a Rect of the numbers 0, 0, 9, 9 would leave
    // it out.
    EXPECT_TRUE(cornersHavePoint(box, makePoint(9, 9)));
    EXPECT_TRUE(isPointInCorners(makePoint(0, 0), box));
    EXPECT_FALSE(isPointInCorners(makePoint(10, 0), box));
    // Shared edges still count as inside; one pixel past x2, or one before x1, is enough to fail.
    EXPECT_TRUE(areCornersInRect(CornerRect{1, 1, 9, 9}, box));
    EXPECT_FALSE(areCornersInRect(CornerRect{1, 1, 10, 9}, box));
    EXPECT_FALSE(areCornersInRect(CornerRect{-1, 1, 5, 5}, box));
}

TEST(GeometryTest, CornerOverlap) {
    struct Case {
        CornerRect a, b, expected;
    };
    // With inclusive corners, boxes that both name pixel 9 share it, and a gap begins at 10. In
    // the last row the larger near corner is (-5, -9) and the smaller far corner (-1, -3), so
    // wholly negative boxes must not be clamped at 0.
    const Case cases[] = {
        {{0, 0, 9, 9}, {9, 9, 18, 18}, {9, 9, 9, 9}},
        {{0, 0, 9, 9}, {10, 0, 19, 9}, {0, 0, 0, 0}},
        {{0, 0, 9, 9}, {3, -4, 5, 20}, {3, 0, 5, 9}},
        {{-9, -9, -1, -1}, {-5, -20, 30, -3}, {-5, -9, -1, -3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intersectCorners(c.a, c.b), c.expected) << ::testing::PrintToString(c.a);
        EXPECT_EQ(intersectCorners(c.b, c.a), c.expected);
    }
}

TEST(GeometryTest, ExtremeCoordinatesDoNotOverflow) {
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    // The far edge, big - 1 + 2, does not fit in 32 bits. A plain 32-bit sum could wrap to a
    // negative number and put the rectangle's second column outside it.
    EXPECT_TRUE(isPointInRect(makePoint(big, 0), makeRect(big - 1, 0, 2, 1)));
    Rect r = makeRect(big - 10, 0, 100, 10);
    intersectRect(r, makeRect(0, 0, 50, 50));
    EXPECT_TRUE(isSameRect(r, Rect{}));
}

TEST(CommonLayoutTest, KeepsTheSharedPlaces) {
    // Single entries are sampled with their numbers written out, so that moving a shared place or
    // shifting a group's order shows up here.
    const CommonLayout& l = commonLayout;
    EXPECT_TRUE(isSameRect(l.group1[0], makeRect(0, 0, 800, 512)));
    EXPECT_TRUE(isSameRect(l.group1[2], makeRect(728, 96, 56, 24)));
    EXPECT_EQ(l.group2, makePoint(24, 80));
    EXPECT_EQ(l.group3, makePoint(48, 104));
    EXPECT_TRUE(isSameRect(l.group4, Rect{}));
    EXPECT_TRUE(isSameRect(l.group6[1], makeRect(449, 0, 24, 120)));
    EXPECT_TRUE(isSameRect(l.group8[8], makeRect(728, 40, 56, 24)));
    EXPECT_TRUE(isSameRect(l.group9[11], makeRect(672, 16, 56, 24)));
    EXPECT_TRUE(isSameRect(l.group12[13], makeRect(728, 40, 56, 24)));
    EXPECT_TRUE(isSameRect(l.group13[12], makeRect(16, 472, 56, 24)));
    EXPECT_TRUE(isSameRect(l.group13[15], makeRect(672, 40, 56, 24)));
    EXPECT_TRUE(isSameRect(l.group18[7], makeRect(568, 40, 56, 24)));
    EXPECT_TRUE(isSameRect(l.group20[0], makeRect(112, 208, 672, 289)));
    EXPECT_EQ(l.group21[1], makePoint(0, 48));
    EXPECT_TRUE(isSameRect(l.group22[4], makeRect(318, 16, 56, 24)));
    // Popup button places lie inside their popup frame.
    auto placesInsideFrame = [](const auto& group) {
        // Entry 0 is the frame and the loop starts after it. Only its size is used, because the
        // places count from the frame's own corner. An edge equal to the frame's size passes, as x
        // + w is one past the last pixel.
        const Rect frame = group[0];
        for (std::size_t i = 1; i < group.size(); ++i) {
            EXPECT_LE(group[i].x + group[i].w, frame.w) << i;
            EXPECT_LE(group[i].y + group[i].h, frame.h) << i;
        }
    };
    placesInsideFrame(l.group15);
    placesInsideFrame(l.group16);
    placesInsideFrame(l.group17);
    placesInsideFrame(l.group18);
    placesInsideFrame(l.group22);
}

}  // namespace
}  // namespace qv
