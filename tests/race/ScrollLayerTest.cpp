// The scene's geometry: the layers' offsets before and after the clock speeds up, the course
// strip's tiles, and the lanes' points in the picture of the final turn.
#include <gtest/gtest.h>

#include <vector>

#include "race/rules/ScrollLayer.h"

namespace qv {
namespace {

// The layer is given a width and period of 800 and no canvas or picture, so only the arithmetic of
// offsetAt is under test. The expected speedUp of 4 is the ratio of the two rates, 20 to 5.
TEST(ScrollLayerOffsets, KeepTheirSpeedWhenTheClockSpeedsUp) {
    ScrollLayer layer;
    layer.init(0, 0, 800, 1, 800, 8, 0, nullptr, nullptr);
    layer.setScrollRates(20, 5);
    EXPECT_EQ(layer.speedUp, 4);
    EXPECT_EQ(layer.step, 40);
    EXPECT_EQ(layer.phase, 120);
    EXPECT_EQ(layer.rate, 2);
    // Each 20 units of position move the layer by step, 40 pixels, which is the rate of 2 per
    // unit. The first offset equals the period less the phase, 800 - 120 = 680, and after 760 the
    // next would be 800, which wraps to 0.
    const int expected[] = {680, 720, 760, 0};
    int position = 200;
    for (int offset : expected) {
        SCOPED_TRACE(position);
        EXPECT_EQ(layer.offsetAt(position), offset);
        position += 20;
    }
}

// layerOffset both returns the offset and draws the row, so each call is checked through the
// pixels it leaves.
TEST(ScrollLayerOffsets, AMirroredLayerAtAWholePeriodIsDrawnUnrotated) {
    std::vector<std::uint8_t> picture(4);
    for (int i = 0; i < 4; ++i) picture[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    std::vector<std::uint8_t> pixels(4, 0);
    SpriteCanvas canvas;
    initSpriteCanvas(canvas, 4, 1, pixels.data(), -1, 0, 0, 0);
    ScrollLayer layer;
    layer.init(0, 0, 4, 1, 4, 1, 1, &canvas, picture.data());
    // Position 8 is two whole periods of 4. Mirrored, the offset counts back from the period, 4 -
    // 0 = 4 and not 0, so drawing has to accept an offset equal to the full width and still show
    // the picture from its first column.
    EXPECT_EQ(layer.layerOffset(8), 4);
    EXPECT_EQ(pixels, picture);
    layer.layerOffset(1);  // offset 3: the last column first
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{4, 1, 2, 3}));
}

TEST(TurnViewPosition, PlacesTheLanesAlongTheTurn) {
    struct Case {
        // The lane is counted in tenths: 150 is lane 15 and 35 lies between lanes 3 and 4.
        // Direction 0 mirrors the course.
        std::int32_t t, lane, direction;
        TurnPoint expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 0, {419, -11, 66, 54, 0}, "the start, mirrored by the sprite's own width"},
        {0, 0, 1, {844, -11, 66, 54, 0}, "the start"},
        {800, 0, 1, {630, 264, 72, 64, 5}, "the end of the turn: row 11 exactly"},
        {799, 0, 1, {627, 263, 72, 64, 5}, "just before: between rows 10 and 11 at scale 5"},
        {800, 150, 1, {399, 452, 72, 64, 5}, "lane 15 alone"},
        {0, 35, 1, {822, -21, 66, 54, 0}, "half-way between lanes 3 and 4"},
        {904, 0, 1, {850, 319, 72, 64, 5}, "the straight after the turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TurnPoint p;
        // This must be an ASSERT: when the call returns false it leaves the point unwritten, and
        // the comparisons below would read values that were never set.
        ASSERT_TRUE(turnViewPosition(c.t, c.lane, c.direction, p));
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.w, c.expected.w);
        EXPECT_EQ(p.h, c.expected.h);
        EXPECT_EQ(p.scale, c.expected.scale);
    }
    TurnPoint untouched{1, 2, 3, 4, 5};
    EXPECT_FALSE(turnViewPosition(-1, 0, 1, untouched));
    EXPECT_EQ(untouched.x, 1) << "a runner still before the turn changes nothing";
    // The offsets can be checked by hand: 89,100 is 25 x 66 x 54, and five frames of 72 x 64, the
    // sprite size at scale 5 above, add 23,040 to give 112,140.
    EXPECT_EQ(turnBodyFrameOffset(5), 89'100);
    EXPECT_EQ(turnBodyFrameOffset(5) + 5 * 72 * 64, 112'140);
}

TEST(TurnViewBackground, ShowsTheEndPartAtItsFixedPlaceOnceTheViewHasScrolledToItsEnd) {
    // A picture whose every pixel says where it lies (never 250) and an end part all 250.
    std::vector<std::uint8_t> turnPicture(static_cast<std::size_t>(kTurnPictureWidth) * kTurnPictureHeight);
    for (std::int32_t y = 0; y < kTurnPictureHeight; ++y) {
        // The values run from 1 to 240, so they never meet the 250 of the end part or the 0 of an
        // undrawn view. One column off changes a value by 7 and one row off by 3, which shows up a
        // picture drawn slightly out of place.
        for (std::int32_t x = 0; x < kTurnPictureWidth; ++x)
            turnPicture[static_cast<std::size_t>(y * kTurnPictureWidth + x)] =
                static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 240);
    }
    const std::vector<std::uint8_t> endPart(kTurnEndPartBytes, 250);
    struct Case {
        std::int32_t a, direction;
        bool atEnd;
        std::int32_t endX;  // where the end part lies in the view
        const char* what;
    };
    const Case cases[] = {
        {600, 1, false, 0, "in the bend"},
        {900, 0, false, 0, "just into the straight, the view still moving"},
        {1100, 1, true, 260, "past the end of the scroll: the far corner, bottom right"},
        {1100, 0, true, 0, "the other way round: bottom left"},
        {4000, 1, true, 260, "far down the straight, the view stays at its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> view(static_cast<std::size_t>(kTurnViewWidth) * kTurnViewHeight, 0);
        SpriteCanvas canvas;
        initSpriteCanvas(canvas, kTurnViewWidth, kTurnViewHeight, view.data(), -1, 0, 0, 0);
        const TurnScroll scroll = turnViewScroll(c.a);
        EXPECT_EQ(turnScrollAtEnd(scroll), c.atEnd);
        EXPECT_EQ(drawTurnBackground(canvas, turnPicture.data(), endPart.data(), scroll, c.direction), c.atEnd);
        // The other way round, the view is measured from the picture's right edge. At the end of
        // the scroll, scroll.x is the picture's width less the view's, so left becomes 0 and the
        // view shows the picture's left end.
        const std::int32_t left = c.direction != 0 ? scroll.x : kTurnPictureWidth - kTurnViewWidth - scroll.x;
        std::int32_t fromEndPart = 0, wrong = 0;
        for (std::int32_t y = 0; y < kTurnViewHeight; ++y) {
            for (std::int32_t x = 0; x < kTurnViewWidth; ++x) {
                const bool inEndPart =
                    c.atEnd && x >= c.endX && x < c.endX + kTurnEndPartW && y >= kTurnViewHeight - kTurnEndPartH;
                const std::uint8_t expected =
                    inEndPart ? 250
                              : turnPicture[static_cast<std::size_t>((scroll.y + y) * kTurnPictureWidth + left + x)];
                const std::uint8_t got = view[static_cast<std::size_t>(y * kTurnViewWidth + x)];
                // No picture pixel is 250, so this total equals kTurnEndPartBytes only if the end
                // part was drawn whole. A pixel left at 0 counts as wrong, since no expected value
                // is 0.
                fromEndPart += got == 250;
                wrong += got != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(fromEndPart, c.atEnd ? kTurnEndPartBytes : 0);
    }
    // The view moves on until it reaches its end, and stays there.
    std::int32_t reached = -1;
    for (std::int32_t a = 0; a <= 4000 && reached < 0; a += 5) {
        if (turnScrollAtEnd(turnViewScroll(a))) reached = a;
    }
    // If the loop finds no end, reached is still -1 and this stops the test before reached - 5 is
    // used.
    ASSERT_GT(reached, 800) << "the end is in the straight after the turn";
    // The loop goes in steps of 5, so this is the last position it tried before the end: x has
    // already stopped while y still has some way to go.
    const TurnScroll before = turnViewScroll(reached - 5);
    EXPECT_EQ(before.x, kTurnPictureWidth - kTurnViewWidth) << "across first, then down";
    EXPECT_LT(before.y, kTurnPictureHeight - kTurnViewHeight);
}

// A course of scenery items: kinds at distances (metres) from the finish, linked far to near.
CourseLayout courseOf(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& items) {
    // Items are linked by index, so two items give 0 -> 1 -> kCourseListEnd. The list may hold no
    // more items than layout.items has room for.
    CourseLayout layout{};
    layout.itemCount = static_cast<std::uint32_t>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        layout.items[i] = {items[i].first, items[i].second,
                           i + 1 < items.size() ? static_cast<std::uint32_t>(i + 1) : kCourseListEnd};
    }
    return layout;
}

TEST(CourseStrip, DrawsTheTilesOfTheScenery) {
    // Tile k is filled with 10 + k, so a pixel on the canvas tells which kind was drawn: 14 is
    // kind 4, the stands.
    std::vector<std::uint8_t> tiles(6 * kStripTileBytes);
    for (int k = 0; k < 6; ++k)
        std::fill_n(tiles.begin() + k * kStripTileBytes, kStripTileBytes, static_cast<std::uint8_t>(10 + k));
    std::vector<std::uint8_t> pixels(800 * 72, 0);
    SpriteCanvas canvas;
    initSpriteCanvas(canvas, 800, 72, pixels.data(), -1, 0, 0, 0);

    CourseStripLayer empty;
    CourseLayout none{};
    empty.initStrip(0, 0, 500, 72, 800, 1, &canvas, tiles.data(), &none, kCourseListEnd, 1000);
    // The other two strips set the flag to 1 or 0, so a 7 that survives shows it was not written
    // at all. This strip has to come first, because all three draw on the same pixels and the
    // check below needs them still blank.
    empty.standsInView = 7;
    empty.drawCourseStrip(1000);
    EXPECT_EQ(empty.standsInView, 7) << "an empty list draws nothing and leaves the flag";
    EXPECT_EQ(pixels[0], 0);

    // Stands (kind 4) from 200 m to go, plain course before them.
    const CourseLayout course = courseOf({{0, 400}, {4, 20}});
    CourseStripLayer strip;
    strip.initStrip(0, 0, 500, 72, 800, 1, &canvas, tiles.data(), &course, 0, 2000);
    strip.drawCourseStrip(100);
    EXPECT_EQ(strip.standsInView, 1);
    EXPECT_EQ(pixels[799], 14) << "the stands cover the near end";

    const CourseLayout beyond = courseOf({{3, 1000}});
    CourseStripLayer far;
    far.initStrip(0, 0, 500, 72, 800, 1, &canvas, tiles.data(), &beyond, 0, 0);
    // Starting from 1 shows that the flag is really cleared here, unlike with the empty list
    // above.
    far.standsInView = 1;
    far.drawCourseStrip(0);
    EXPECT_EQ(far.standsInView, 0) << "an item beyond the window with nothing after it";
}

TEST(CourseStrip, TheLastVariantServesEverythingFarther) {
    EXPECT_EQ(firstTileVariant(39'500), firstTileVariant(79 * 500));
    // Counted in steps of 500, 200,000 is step 400, yet it gets the same variant as step 79.
    EXPECT_EQ(firstTileVariant(200'000), firstTileVariant(79 * 500));
    EXPECT_EQ(firstTileVariant(3'000), 2);
}

}  // namespace
}  // namespace qv
