/*
 * Checks the drawing primitives pixel by pixel on a small in-memory surface, against values worked
 * out in the tests themselves. The fixture paints a background that can be recomputed for any
 * coordinate, so a test can tell which pixels a call changed without keeping a copy. Most tests
 * set clip, origin, mode and colours on the shared surface, draw, and then compare the bitmap or
 * the area marked as dirty. That state lasts from one call to the next within a test, so loops
 * over cases repaint the background and set again what an earlier case altered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"

namespace {

using qv::Colour;
using i64 = std::int64_t;

// Several tests write the last column and row as plain 63 and 47, and the first column outside as
// 64, so a change of size means changing those numbers too.
constexpr int kW = 64;
constexpr int kH = 48;

// A small surface without a window, filled with a busy background so that every write shows.
class SurfacePrimitivesTest : public testing::Test {
protected:
    void SetUp() override {
        surface.setSurfaceSize(kW, kH);
        ASSERT_TRUE(surface.hasBitmap());
        paintBackground();
    }

    // A pure function of the coordinates, so an expected value never has to be read from the
    // surface. The channels vary differently with x and y, which makes a shifted or swapped copy
    // visible. For example (1, 1) has blue 8, green 0 and red 8, giving 0x2008; bit 15 is always
    // clear.
    static Colour backgroundAt(int x, int y) {
        return static_cast<Colour>(((x * 3 + y * 5) & 31) | (((x ^ y) & 31) << 5) |
                                   (((y * 7 + 1) & 31) << 10));
    }
    void paintBackground() {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) at(x, y) = backgroundAt(x, y);
    }
    // Works in surface coordinates whatever the origin is, and returns a reference into the
    // bitmap, so assigning through it writes a pixel without going through clip, mode or marking.
    Colour& at(int x, int y) { return *surface.surfacePixelAddress(x, y); }

    // The surface top row first.
    std::vector<Colour> snapshot() {
        // The pixel (x, y) ends up at index y * kW + x, which the tests use to look up and build
        // expected pictures.
        std::vector<Colour> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(at(x, y));
        return out;
    }

    // Runs f inside a bracket and gives back what it marked.
    qv::SurfaceArea marked(const std::function<void()>& f) {
        surface.lockDrawing(0);
        f();
        const qv::SurfaceArea area = surface.dirtyArea();
        surface.lockDrawing(1);
        return area;
    }

    // Pixels whose value differs from the background.
    std::vector<std::pair<int, int>> changedPixels() {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (at(x, y) != backgroundAt(x, y)) out.emplace_back(x, y);
        return out;
    }

    qv::Surface surface;
};

TEST_F(SurfacePrimitivesTest, ShallowLineSetsExactlyTheBresenhamPixels) {
    surface.setFillState(qv::kRasterCopy, 0, 0);
    qv::drawSurfaceLine(surface, 0, 0, 5, 2, 0x7FFF, 0xFFFF);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 1},
                                                       {3, 1}, {4, 2}, {5, 2}};
    std::vector<std::pair<int, int>> white;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (at(x, y) == 0x7FFF) white.emplace_back(x, y);
    // Sorted by row then column, as the loops above collect them.
    EXPECT_EQ(white, expected);
    // Six changed pixels in all: together with the list above this shows that nothing was written
    // in another colour either.
    EXPECT_EQ(changedPixels().size(), 6u);
    EXPECT_EQ(surface.fillColour(), 0x7FFF) << "the line's colour becomes the fill colour";
}

// The walk as written down, one pixel per step from the start, no shortcuts: the reference
// for the clipped, skipping walk of the engine.
struct RefPixel {
    i64 x, y, k;
};
// Lists the pixels of a line inside the inclusive corners c, in 64-bit arithmetic so that distant
// ends plus an origin cannot overflow. Horizontal and vertical lines are cut to the clip first and
// count their pattern from the cut end; sloped lines are walked in full and count from their true
// start.
std::vector<RefPixel> referenceLine(i64 x1, i64 y1, i64 x2, i64 y2, const qv::SurfaceCorners& c) {
    std::vector<RefPixel> out;
    if (x1 == x2) {
        if (x1 < c.x1 || x1 > c.x2) return out;
        // top is the smaller y after clipping, so the pattern starts at the upper visible pixel
        // whichever way the line was given. If the line lies above or below the clip, top exceeds
        // bottom and the loop yields nothing.
        const i64 top = std::max(std::min(y1, y2), i64{c.y1});
        const i64 bottom = std::min(std::max(y1, y2), i64{c.y2});
        for (i64 y = top; y <= bottom; ++y) out.push_back({x1, y, y - top});
        return out;
    }
    if (y1 == y2) {
        if (y1 < c.y1 || y1 > c.y2) return out;
        const i64 left = std::max(std::min(x1, x2), i64{c.x1});
        const i64 right = std::min(std::max(x1, x2), i64{c.x2});
        for (i64 x = left; x <= right; ++x) out.push_back({x, y1, x - left});
        return out;
    }
    const i64 adx = std::abs(x2 - x1), ady = std::abs(y2 - y1);
    // Drops pixels outside the clip, while the caller's k goes on counting. The pattern of a
    // sloped line therefore does not shift when its beginning is cut off.
    auto keep = [&](i64 x, i64 y, i64 k) {
        if (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) out.push_back({x, y, k});
    };
    // A line with equal spans takes the steep branch. There the error drops below 0 on each step,
    // so x moves along with y every time.
    if (adx > ady) {
        // The walk always goes left to right, which makes a line and its reverse give the same
        // pixels with the pattern starting at the left end.
        if (x1 > x2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const i64 step = y2 > y1 ? 1 : -1;
        // From (0, 0) to (5, 2) the error starts at 2. It becomes 0 after x = 0 and -2 after x =
        // 1, so y moves to 1 and the error to 3; then 1, then -1 after x = 3, so y moves to 2. The
        // rows are 0, 0, 1, 1, 2, 2.
        i64 error = adx >> 1, y = y1;
        for (i64 k = 0; k <= adx; ++k) {
            keep(x1 + k, y, k);
            error -= ady;
            if (error < 0) {
                error += adx;
                y += step;
            }
        }
    } else {
        // The same walk with the axes exchanged: it goes top to bottom, y advances on every step,
        // and x moves when the error runs out. Equal x values were handled above, so step is never
        // needed for a vertical line.
        if (y1 > y2) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const i64 step = x2 > x1 ? 1 : -1;
        i64 error = ady >> 1, x = x1;
        for (i64 k = 0; k <= ady; ++k) {
            keep(x, y1 + k, k);
            error -= adx;
            if (error < 0) {
                error += ady;
                x += step;
            }
        }
    }
    return out;
}

TEST_F(SurfacePrimitivesTest, LinesMatchTheStepByStepWalkInAndAcrossTheClip) {
    // A fixed seed gives the same lines on every run with the same library, so the line number in
    // a failure message can be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> near(-40, 100);
    std::uniform_int_distribution<int> far(-3000000, 3000000);
    std::uniform_int_distribution<int> bits(0, 0xFFFF);
    // XOR makes a pixel that is drawn twice fall back to its old value, so the comparison catches
    // repeated pixels as well as missing ones.
    surface.setFillState(qv::kRasterXor, 0, 0x0F0F);
    for (int i = 0; i < 600; ++i) {
        // Every twentieth line has one distant coordinate at each end, up to three million away,
        // so the part on the surface begins far into the walk.
        const bool farEnds = i % 20 == 0;
        const int x1 = farEnds ? far(random) : near(random), y1 = near(random);
        const int x2 = near(random), y2 = farEnds ? far(random) : near(random);
        const int originX = i % 3 - 1, originY = (i % 5) - 2;
        const auto pattern = static_cast<std::uint16_t>(bits(random));
        // The origin is returned to 0 before the clip is set, so that the clip of this round is
        // not chosen under the origin of the last one.
        surface.setSurfaceOrigin(0, 0);
        surface.setSurfaceClip(i % 7, i % 11, kW - 1 - i % 5, kH - 1 - i % 3);
        surface.setSurfaceOrigin(originX, originY);
        paintBackground();
        std::vector<Colour> expected = snapshot();
        // The ends are moved by the origin here, and the clip is taken from the surface, so both
        // are in surface coordinates. The clip stays inside the bitmap, which keeps every index
        // into expected valid.
        for (const RefPixel& p : referenceLine(i64{x1} + originX, i64{y1} + originY,
                                                i64{x2} + originX, i64{y2} + originY,
                                                surface.clip())) {
            // Bit 15 of the pattern belongs to the first pixel, and the mask by 15 repeats the
            // pattern after 16. Clear bits use the second colour 0x0F0F, which XOR applies as
            // well.
            const Colour colour = (pattern & (0x8000u >> (p.k & 15))) ? 0x1234 : 0x0F0F;
            expected[static_cast<std::size_t>(p.y * kW + p.x)] ^= colour;
        }
        qv::drawSurfaceLine(surface, x1, y1, x2, y2, 0x1234, pattern);
        ASSERT_EQ(snapshot(), expected) << "line " << i << ": (" << x1 << ", " << y1 << ")-(" << x2
                                        << ", " << y2 << ")";
    }
}

TEST_F(SurfacePrimitivesTest, LinePatternsFollowTheMode) {
    // Pattern 0xC000: the first two pixels are set bits, the rest clear bits.
    struct Case {
        int mode;
        Colour first, third;  // expected at x = 0 and x = 2 over a 0x0101 background
    };
    // Copy to or combine both colours with the background; transparent skips the clear bits, so
    // the third pixel keeps 0x0101; inverse exchanges the two colours, so set bits show 0x001F.
    // With XOR the first pixel is 0x03E0 ^ 0x0101 = 0x02E1.
    const Case cases[] = {
        {qv::kRasterCopy, 0x03E0, 0x001F},
        {qv::kRasterXor, 0x03E0 ^ 0x0101, 0x001F ^ 0x0101},
        {qv::kRasterAnd, 0x03E0 & 0x0101, 0x001F & 0x0101},
        {qv::kRasterOr, 0x03E0 | 0x0101, 0x001F | 0x0101},
        {qv::kRasterTransparent, 0x03E0, 0x0101},
        {qv::kRasterInverse, 0x001F, 0x03E0},
    };
    for (const Case& c : cases) {
        // The row has to be plain 0x0101 before each case. That works because the mode is put back
        // to copy at the end of the loop; left in XOR or AND, this fill would mix with the
        // previous line.
        qv::fillSurfaceRect(surface, 0, 0, kW - 1, 0, 0x0101, qv::kFillSolid);  // in copy mode
        surface.setFillState(c.mode, 0, 0x001F);
        qv::drawSurfaceLine(surface, 0, 0, 20, 0, 0x03E0, 0xC000);
        EXPECT_EQ(at(0, 0), c.first) << c.mode;
        EXPECT_EQ(at(1, 0), c.first) << c.mode;
        EXPECT_EQ(at(2, 0), c.third) << c.mode;
        EXPECT_EQ(at(16, 0), c.first) << c.mode << ": the pattern repeats every 16 pixels";
        surface.setRasterMode(qv::kRasterCopy);
    }
}

TEST_F(SurfacePrimitivesTest, AxisLinesStartTheirPatternAtTheClippedEnd) {
    surface.setSurfaceClip(0, 10, kW - 1, kH - 1);
    // The line is given from bottom to top and its upper part is clipped away. The pattern's one
    // set bit still lands on y = 10, the first visible row, and again 16 rows on at y = 26. The
    // clear bits write kNearBlack, the second colour of a surface on which none was set.
    qv::drawSurfaceLine(surface, 5, 40, 5, 0, 0x7FFF, 0x8000);
    EXPECT_EQ(at(5, 10), 0x7FFF);
    EXPECT_EQ(at(5, 11), qv::kNearBlack);
    EXPECT_EQ(at(5, 26), 0x7FFF);
    EXPECT_EQ(at(5, 9), backgroundAt(5, 9));
}

TEST_F(SurfacePrimitivesTest, PrimitivesWhollyOutsideTheClipDrawAndMarkNothing) {
    surface.setSurfaceClip(10, 10, 40, 30);
    const std::vector<Colour> picture(16 * 16, 0x7FFF);
    const std::vector<std::uint8_t> bytes(16 * 16, 1);
    const std::vector<std::uint8_t> glyph(2 * 16, 0xFF);
    // Most of the shapes end just one pixel short of the clip, at 9, 31 or 41, so a comparison
    // that is off by one would draw or mark something. For the move it is the destination that
    // lies outside; its source is inside the clip.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"fill left", [&] { qv::fillSurfaceRect(surface, 0, 10, 9, 30, 1, qv::kFillSolid); }},
        {"outline below", [&] { qv::fillSurfaceRect(surface, 10, 31, 40, 47, 1, qv::kFillOutline); }},
        {"tile right", [&] { qv::fillSurfaceRect(surface, 41, 0, 63, 47, 1, qv::kFillTile); }},
        {"vertical beside", [&] { qv::drawSurfaceLine(surface, 41, 0, 41, 47, 1, 0xFFFF); }},
        {"vertical below", [&] { qv::drawSurfaceLine(surface, 20, 31, 20, 47, 1, 0xFFFF); }},
        {"horizontal above", [&] { qv::drawSurfaceLine(surface, 0, 9, 63, 9, 1, 0xFFFF); }},
        {"horizontal left", [&] { qv::drawSurfaceLine(surface, 0, 20, 9, 20, 1, 0xFFFF); }},
        {"diagonal corner", [&] { qv::drawSurfaceLine(surface, 0, 0, 9, 5, 1, 0xFFFF); }},
        {"pixel", [&] { qv::plotPixel(surface, 9, 9); }},
        {"picture", [&] { qv::drawSurfacePixels(surface, 41, 31, 16, 16, picture.data()); }},
        {"indexed", [&] { qv::drawSurfaceIndexedPixels(surface, -6, 12, 16, 16, bytes.data()); }},
        {"glyph", [&] { qv::drawSurfaceMonoBitmap(surface, 20, -6, 16, 16, glyph.data()); }},
        {"move", [&] { qv::copySurfaceArea(surface, 20, 20, 8, 8, 50, 40); }},
    };
    for (const auto& [name, draw] : cases) {
        const qv::SurfaceArea area = marked(draw);
        EXPECT_EQ(area.w, 0) << name;
        EXPECT_EQ(area.h, 0) << name;
        EXPECT_TRUE(changedPixels().empty()) << name;
    }
}

TEST_F(SurfacePrimitivesTest, ClippedAreasAreMarkedAsDrawn) {
    surface.setSurfaceClip(10, 10, 40, 30);
    const qv::SurfaceArea fill =
        marked([&] { qv::fillSurfaceRect(surface, 0, 25, 20, 47, 0x7FFF, qv::kFillSolid); });
    // Columns 0 to 20 are cut to 10 to 20, eleven of them, and rows 25 to 47 to 25 to 30, six of
    // them.
    EXPECT_EQ(fill.x, 10);
    EXPECT_EQ(fill.y, 25);
    EXPECT_EQ(fill.w, 11);
    EXPECT_EQ(fill.h, 6);
    const qv::SurfaceArea line =
        marked([&] { qv::drawSurfaceLine(surface, 0, 0, 63, 47, 0x7FFF, 0xFFFF); });
    // A sloped line marks its bounding box cut to the clip, not the tightest box around its
    // pixels: this one enters the clip through the top at about x = 13, yet the mark starts at x =
    // 10.
    EXPECT_EQ(line.x, 10);
    EXPECT_EQ(line.y, 10);
    EXPECT_EQ(line.w, 31);
    EXPECT_EQ(line.h, 21);
}

TEST_F(SurfacePrimitivesTest, OutlineDrawsOnlyTheEdgesTheClipLeftWhole) {
    surface.setSurfaceClip(0, 10, kW - 1, kH - 1);
    // The box is 5 to 30 by 5 to 20. Its top edge at y = 5 is outside the clip and must vanish,
    // not slide down to the clip's first row, which the check at (17, 10) looks for.
    qv::fillSurfaceRect(surface, 30, 20, 5, 5, 0x7FFF, qv::kFillOutline);  // corners in any order
    for (int x = 5; x <= 30; ++x) EXPECT_EQ(at(x, 20), 0x7FFF) << x;
    for (int x = 6; x <= 29; ++x) EXPECT_EQ(at(x, 15), backgroundAt(x, 15)) << x;
    for (int y = 10; y <= 20; ++y) {
        EXPECT_EQ(at(5, y), 0x7FFF) << y;
        EXPECT_EQ(at(30, y), 0x7FFF) << y;
    }
    for (int y = 0; y < 10; ++y) EXPECT_EQ(at(5, y), backgroundAt(5, y)) << y;
    EXPECT_EQ(at(17, 10), backgroundAt(17, 10)) << "the clipped top edge is not drawn";
}

TEST_F(SurfacePrimitivesTest, XorOutlineInvertsItsCornersTwice) {
    surface.setRasterMode(qv::kRasterXor);
    // Each of the four edges includes its corners, so two edges meet on a corner pixel and the
    // second XOR undoes the first. Pixels along an edge, such as (10, 5), are hit once and stay
    // inverted.
    qv::fillSurfaceRect(surface, 5, 5, 15, 12, 0x7FFF, qv::kFillOutline);
    EXPECT_EQ(at(5, 5), backgroundAt(5, 5));
    EXPECT_EQ(at(15, 12), backgroundAt(15, 12));
    EXPECT_EQ(at(10, 5), backgroundAt(10, 5) ^ 0x7FFF);
    EXPECT_EQ(at(5, 8), backgroundAt(5, 8) ^ 0x7FFF);
    EXPECT_EQ(at(10, 8), backgroundAt(10, 8)) << "the inside stays";
}

// Each mode applied by each kind of primitive to one pixel of value kOld.
TEST_F(SurfacePrimitivesTest, RasterModesCombineAsEachPrimitiveDefines) {
    constexpr Colour kOld = 0x1A5C, kFill = 0x03E7, kSecond = 0x7C10;
    constexpr Colour kPicture = 0x2B6D, kIndexed = 0x4411;
    constexpr Colour kGlyph = 0x2222, kGlyphBack = 0x5001;
    // One column for each kind of source: the solid colour, the set and clear bits of a line, a
    // picture's value and its 0, an index and index 0, and the two kinds of glyph bit.
    struct Case {
        int mode;
        Colour plot, lineSet, lineClear, picture, pictureZero, indexed, indexZero, glyphSet,
            glyphClear;
    };
    // In mode 4 a 0 in a picture, index 0 and clear bits leave kOld. In mode 5 the sources with
    // two colours exchange them, while pictures, having no second colour, are copied. XOR and OR
    // with 0 keep kOld, and AND with 0 clears the pixel.
    const Case cases[] = {
        {0, kFill, kFill, kSecond, kPicture, 0, kIndexed, 0, kGlyph, kGlyphBack},
        {1, kOld ^ kFill, kOld ^ kFill, kOld ^ kSecond, kOld ^ kPicture, kOld, kOld ^ kIndexed,
         kOld, kOld ^ kGlyph, kOld ^ kGlyphBack},
        {2, kOld & kFill, kOld & kFill, kOld & kSecond, kOld & kPicture, 0, kOld & kIndexed, 0,
         kOld & kGlyph, kOld & kGlyphBack},
        {3, kOld | kFill, kOld | kFill, kOld | kSecond, kOld | kPicture, kOld, kOld | kIndexed,
         kOld, kOld | kGlyph, kOld | kGlyphBack},
        {4, kFill, kFill, kOld, kPicture, kOld, kIndexed, kOld, kGlyph, kOld},
        {5, kSecond, kSecond, kFill, kPicture, 0, kIndexed, 0, kGlyphBack, kGlyph},
    };
    // All entries but number 7 are 0, so index 0 looks up the colour 0 and its results match those
    // of a picture value 0.
    Colour table[256] = {};
    table[7] = kIndexed;
    surface.setColourTableEntries(0, 256, table);
    surface.setGlyphColours(0, kGlyph, kGlyphBack);
    for (const Case& c : cases) {
        // Needed before every draw: the pixel still holds the last result, and a line replaces the
        // fill colour. The glyph mode is set apart from the raster mode, and the glyph colours
        // given above the loop stay in place.
        auto reset = [&] {
            at(1, 1) = kOld;
            surface.setFillState(c.mode, kFill, kSecond);
            surface.setGlyphMode(c.mode);
        };
        reset();
        qv::plotPixel(surface, 1, 1);
        EXPECT_EQ(at(1, 1), c.plot) << "plot, mode " << c.mode;
        reset();
        qv::fillSurfaceRect(surface, 1, 1, 1, 1, kFill, qv::kFillSolid);
        EXPECT_EQ(at(1, 1), c.plot) << "solid fill, mode " << c.mode;
        reset();
        // A line whose ends coincide draws one pixel, which uses the pattern's first bit. The two
        // patterns 0xFFFF and 0x0000 thus test one set and one clear bit.
        qv::drawSurfaceLine(surface, 1, 1, 1, 1, kFill, 0xFFFF);
        EXPECT_EQ(at(1, 1), c.lineSet) << "line set bit, mode " << c.mode;
        reset();
        qv::drawSurfaceLine(surface, 1, 1, 1, 1, kFill, 0x0000);
        EXPECT_EQ(at(1, 1), c.lineClear) << "line clear bit, mode " << c.mode;
        reset();
        qv::drawSurfacePixels(surface, 1, 1, 1, 1, &kPicture);
        EXPECT_EQ(at(1, 1), c.picture) << "picture, mode " << c.mode;
        reset();
        const Colour zero = 0;
        qv::drawSurfacePixels(surface, 1, 1, 1, 1, &zero);
        EXPECT_EQ(at(1, 1), c.pictureZero) << "picture value 0, mode " << c.mode;
        reset();
        const std::uint8_t seven = 7, none = 0;
        qv::drawSurfaceIndexedPixels(surface, 1, 1, 1, 1, &seven);
        EXPECT_EQ(at(1, 1), c.indexed) << "indexed, mode " << c.mode;
        reset();
        qv::drawSurfaceIndexedPixels(surface, 1, 1, 1, 1, &none);
        EXPECT_EQ(at(1, 1), c.indexZero) << "index 0, mode " << c.mode;
        reset();
        // A bitmap one pixel wide uses the top bit of its byte. In 0x7F every other bit is set, so
        // reading the wrong one would show the set colour.
        const std::uint8_t setBit = 0x80, clearBit = 0x7F;
        qv::drawSurfaceMonoBitmap(surface, 1, 1, 1, 1, &setBit);
        EXPECT_EQ(at(1, 1), c.glyphSet) << "glyph set bit, mode " << c.mode;
        reset();
        qv::drawSurfaceMonoBitmap(surface, 1, 1, 1, 1, &clearBit);
        EXPECT_EQ(at(1, 1), c.glyphClear) << "glyph clear bit, mode " << c.mode;
    }
}

// A solid fill covers exactly its box inside the clip, every row of it, whatever its width.
TEST_F(SurfacePrimitivesTest, SolidFillsCoverExactlyTheirClippedBox) {
    struct SolidFillCase {
        const char* what;
        int x1, y1, x2, y2;
        int clipX1, clipY1, clipX2, clipY2;
    };
    const SolidFillCase cases[] = {
        {"one pixel", 7, 9, 7, 9, 0, 0, kW - 1, kH - 1},
        {"narrower than eight, several rows", 3, 2, 7, 11, 0, 0, kW - 1, kH - 1},
        {"eight wide", 8, 0, 15, 3, 0, 0, kW - 1, kH - 1},
        {"eight and a few over", 1, 20, 19, 26, 0, 0, kW - 1, kH - 1},
        {"cut by the clip on every side", -5, -5, 70, 60, 9, 4, 30, 13},
        {"the whole surface", 0, 0, kW - 1, kH - 1, 0, 0, kW - 1, kH - 1},
    };
    constexpr Colour kFillColour = 0x2A55;
    for (const SolidFillCase& c : cases) {
        SCOPED_TRACE(c.what);
        paintBackground();
        surface.setSurfaceClip(c.clipX1, c.clipY1, c.clipX2, c.clipY2);
        surface.setFillState(qv::kRasterCopy, 0, 0);
        qv::fillSurfaceRect(surface, c.x1, c.y1, c.x2, c.y2, kFillColour, qv::kFillSolid);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                // The expected box is the overlap of rectangle and clip with both ends included.
                // For the case cut on every side that is x = 9 to 30 and y = 4 to 13.
                const bool inside = x >= std::max(c.x1, c.clipX1) && x <= std::min(c.x2, c.clipX2) &&
                                    y >= std::max(c.y1, c.clipY1) && y <= std::min(c.y2, c.clipY2);
                ASSERT_EQ(at(x, y), inside ? kFillColour : backgroundAt(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST_F(SurfacePrimitivesTest, TransparentModeStillFillsWithColourZero) {
    surface.setFillState(qv::kRasterTransparent, 0, 0);
    // Colour 0 means transparent for picture sources, not for solid fills and plotted pixels,
    // which write it as black. The plot takes its 0 from the fill state.
    qv::fillSurfaceRect(surface, 2, 2, 4, 4, 0, qv::kFillSolid);
    qv::plotPixel(surface, 6, 6);
    EXPECT_EQ(at(3, 3), 0);
    EXPECT_EQ(at(6, 6), 0);
    const Colour picture[4] = {0, 0x1111, 0, 0x2222};
    // Under the same mode the 0 entries of a picture are skipped: column 0 of both rows keeps the
    // background and column 1 shows its colours.
    qv::drawSurfacePixels(surface, 10, 10, 2, 2, picture);
    EXPECT_EQ(at(10, 10), backgroundAt(10, 10));
    EXPECT_EQ(at(11, 10), 0x1111);
    EXPECT_EQ(at(10, 11), backgroundAt(10, 11));
    EXPECT_EQ(at(11, 11), 0x2222);
}

TEST_F(SurfacePrimitivesTest, ModesOutsideTheSixDrawNothing) {
    const Colour picture[4] = {1, 2, 3, 4};
    const std::uint8_t bytes[4] = {1, 2, 3, 4};
    const std::uint8_t bits[2] = {0xC0, 0x40};
    // The values next to the valid range 0 to 5 on both sides, and one more above it. The mode is
    // set for glyphs too, since they do not follow the raster mode.
    for (const int mode : {6, 7, -1}) {
        surface.setFillState(mode, 0x7FFF, 0x7FFF);
        surface.setGlyphMode(mode);
        const qv::SurfaceArea area = marked([&] {
            qv::plotPixel(surface, 1, 1);
            qv::drawSurfaceLine(surface, 0, 0, 9, 3, 0x7FFF, 0xFFFF);
            qv::drawSurfaceLine(surface, 0, 5, 9, 5, 0x7FFF, 0xFFFF);
            // Goes through all three kinds of fill, because each has to refuse the mode. The
            // unknown kind 3 is tried after the loop with a valid mode, so that the kind alone is
            // the reason nothing is drawn.
            for (int kind = 0; kind < 3; ++kind)
                qv::fillSurfaceRect(surface, 2, 2, 8, 8, 0x7FFF, kind);
            qv::drawSurfacePixels(surface, 3, 3, 2, 2, picture);
            qv::drawSurfaceIndexedPixels(surface, 3, 3, 2, 2, bytes);
            qv::drawSurfaceMonoBitmap(surface, 3, 3, 2, 2, bits);
        });
        EXPECT_EQ(area.w, 0) << mode;
        EXPECT_TRUE(changedPixels().empty()) << mode;
    }
    surface.setRasterMode(qv::kRasterCopy);
    qv::fillSurfaceRect(surface, 2, 2, 8, 8, 0x7FFF, 3);
    EXPECT_TRUE(changedPixels().empty()) << "an unknown kind draws nothing";
}

TEST_F(SurfacePrimitivesTest, TileIsAnchoredToTheSurface) {
    Colour tile[3][8];
    // Each entry names its row and column and is never 0, so a wrong tile row or column shows up
    // as a different colour.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 8; ++c) tile[r][c] = static_cast<Colour>(0x100 * r + c + 1);
    surface.setTilePattern(3, &tile[0][0]);
    qv::fillSurfaceRect(surface, 0, 0, 20, 20, 0, qv::kFillTile);
    const std::vector<Colour> first = snapshot();
    paintBackground();
    // The second rectangle starts three columns further right. Where the two overlap the pixels
    // must be equal, which holds if the tile column comes from the surface's x and not from the
    // distance to the rectangle's edge.
    qv::fillSurfaceRect(surface, 3, 3, 23, 23, 0, qv::kFillTile);
    for (int y = 3; y <= 20; ++y)
        for (int x = 3; x <= 20; ++x)
            ASSERT_EQ(at(x, y), first[static_cast<std::size_t>(y * kW + x)]) << x << ", " << y;
    // 9 % 8 = 1 and 4 % 3 = 1, so this is entry [1][1]. In the same way (5, 2) and (13, 5) below
    // both fall on entry [2][5], the one set to 0.
    EXPECT_EQ(at(9, 4), tile[1][1]);

    tile[2][5] = 0;
    surface.setTilePattern(3, &tile[0][0]);
    surface.setRasterMode(qv::kRasterTransparent);
    paintBackground();
    qv::fillSurfaceRect(surface, 0, 0, 20, 20, 0, qv::kFillTile);
    EXPECT_EQ(at(5, 2), backgroundAt(5, 2)) << "a 0 tile entry is transparent in mode 4";
    EXPECT_EQ(at(13, 5), backgroundAt(13, 5));
    EXPECT_EQ(at(6, 2), tile[2][6]);
}

// A transparent picture leaves the surface as it was under each 0 of the picture and shows
// every other pixel, whatever its width and wherever it is cut: runs of eight and the pixels
// left over alike. Drawn from its runs of colours (pixelRunsOf), as the cached pictures are,
// it shows the same and marks the same.
TEST_F(SurfacePrimitivesTest, TransparentPicturesShowEveryPixelButTheirZeros) {
    struct TransparentPictureCase {
        const char* what;
        int x, y, w, h;
        int pattern;  // 0 zeros among the colours, 1 no zero, 2 all zeros, 3 a colour at each end only
    };
    const TransparentPictureCase cases[] = {
        {"narrower than eight", 3, 2, 5, 4, 0},
        {"eight and a few over", 10, 6, 19, 5, 0},
        {"cut on the left inside a run of eight", -5, 10, 24, 3, 0},
        {"cut on the right", 50, 30, 27, 4, 0},
        {"wider than the surface", -9, 40, 83, 2, 0},
        {"cut above and below", 20, -3, 9, kH + 6, 0},
        {"no zero, cut on both sides", -2, 7, kW + 4, 3, 1},
        {"all zeros", 4, 4, 12, 6, 2},
        {"runs at the edges, cut inside them", -1, 12, kW + 2, 4, 3},
        {"wholly outside", kW + 2, 3, 8, 8, 1},
    };
    // Colours start at 0x0100 and grow with the index, so each visible pixel identifies its place
    // in the picture. In pattern 3 the first two and last two columns keep their colours; drawn at
    // x = -1 and 66 wide, each of those runs has one pixel on the surface and one off it.
    const auto pictureOf = [](const TransparentPictureCase& c) {
        std::vector<Colour> picture(static_cast<std::size_t>(c.w * c.h));
        for (std::size_t i = 0; i < picture.size(); ++i) {
            const auto column = static_cast<int>(i % static_cast<std::size_t>(c.w));
            bool zero = false;
            if (c.pattern == 0) {
                // Zeros alone, in pairs and in whole runs among the colours.
                zero = i % 3 == 0 || (i / 8) % 4 == 1;
            } else if (c.pattern == 2) {
                zero = true;
            } else if (c.pattern == 3) {
                zero = column > 1 && column < c.w - 2;
            }
            picture[i] = zero ? 0 : static_cast<Colour>(0x0100 + i);
        }
        return picture;
    };
    // The plain draw comes first in both passes, since its marked area is the measure for the
    // runs. In the second pass the background is repainted before the runs are drawn, so the pixel
    // check at the end sees their work alone.
    for (const bool fromRuns : {false, true}) {
        for (const TransparentPictureCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (fromRuns ? ", from its runs" : ""));
            const std::vector<Colour> picture = pictureOf(c);
            paintBackground();
            surface.setRasterMode(qv::kRasterTransparent);
            surface.setSurfaceClip(0, 0, kW - 1, kH - 1);
            const qv::SurfaceArea plainMark =
                marked([&] { qv::drawSurfacePixels(surface, c.x, c.y, c.w, c.h, picture.data()); });
            if (fromRuns) {
                paintBackground();
                const qv::PixelRuns runs = qv::pixelRunsOf(picture.data(), c.w, c.h);
                const qv::SurfaceArea runsMark =
                    marked([&] { qv::drawSurfacePixelRuns(surface, c.x, c.y, c.w, c.h, picture.data(), runs); });
                EXPECT_EQ(runsMark.x, plainMark.x);
                EXPECT_EQ(runsMark.y, plainMark.y);
                EXPECT_EQ(runsMark.w, plainMark.w);
                EXPECT_EQ(runsMark.h, plainMark.h);
                // Drawing from runs must leave the caller's raster mode as it found it.
                EXPECT_EQ(surface.rasterMode(), qv::kRasterTransparent);
            }
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const int px = x - c.x, py = y - c.y;
                    Colour expected = backgroundAt(x, y);
                    if (px >= 0 && px < c.w && py >= 0 && py < c.h) {
                        // The whole surface is compared, not just the picture's box, so a run that
                        // spills over an edge into the next row is noticed.
                        const Colour p = picture[static_cast<std::size_t>(py * c.w + px)];
                        if (p != 0) expected = p;
                    }
                    ASSERT_EQ(at(x, y), expected) << x << ", " << y;
                }
            }
        }
    }
}

// The runs of colours inside a clip that cuts them, with the surface's origin moved: the
// same pixels as the plain transparent draw; the runs of another picture size are not used.
TEST_F(SurfacePrimitivesTest, PixelRunsFollowTheClipAndTheOrigin) {
    std::vector<Colour> picture(20 * 10);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = (i % 7 < 3) ? 0 : static_cast<Colour>(0x2000 + i);
    const qv::PixelRuns runs = qv::pixelRunsOf(picture.data(), 20, 10);
    // Made from the same 200 pixels but for 10 x 20, so its runs break at other places. Passed
    // along with a 20 x 10 picture it must be ignored, and the result must still equal the plain
    // draw.
    const qv::PixelRuns otherSize = qv::pixelRunsOf(picture.data(), 10, 20);
    for (const qv::PixelRuns* used : {&runs, &otherSize}) {
        paintBackground();
        surface.setRasterMode(qv::kRasterTransparent);
        surface.setSurfaceOrigin(3, 2);
        surface.setSurfaceClip(5, 4, 17, 9);
        // With the origin at (3, 2) the picture's corner falls on the surface at (4, 3), outside
        // the clip, so runs are cut at both ends of a row.
        qv::drawSurfacePixels(surface, 1, 1, 20, 10, picture.data());
        const std::vector<Colour> plain = snapshot();
        paintBackground();
        qv::drawSurfacePixelRuns(surface, 1, 1, 20, 10, picture.data(), *used);
        EXPECT_TRUE(snapshot() == plain);
        surface.setSurfaceOrigin(0, 0);
    }
}

TEST_F(SurfacePrimitivesTest, ReadingBackAndDrawingAgainChangesNothingAlsoPastTheEdge) {
    struct Case {
        int x, y, w, h;
    };
    // A box fully inside, one over the top left corner, one over the bottom right corner, and one
    // that sticks out on both sides at once.
    for (const Case c : {Case{5, 5, 10, 10}, Case{-4, -3, 12, 9}, Case{58, 40, 20, 20},
                         Case{-10, 20, 100, 3}}) {
        // The filler shows which entries the read left alone: those whose pixel is off the surface
        // must still hold 0x1111 afterwards, and the others sit at their normal place in the
        // c.w-wide rows.
        std::vector<Colour> buffer(static_cast<std::size_t>(c.w * c.h), 0x1111);
        ASSERT_EQ(qv::readSurfacePixels(surface, c.x, c.y, c.w, c.h, buffer.data()), 1);
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const int sx = c.x + x, sy = c.y + y;
                const bool on = sx >= 0 && sx < kW && sy >= 0 && sy < kH;
                EXPECT_EQ(buffer[static_cast<std::size_t>(y * c.w + x)],
                          on ? backgroundAt(sx, sy) : 0x1111);
            }
        }
        // Outside the surface the buffer kept 0x1111; drawing it back must only touch pixels
        // of the surface, which it covers with what was read.
        qv::drawSurfacePixels(surface, c.x, c.y, c.w, c.h, buffer.data());
        EXPECT_TRUE(changedPixels().empty()) << c.x << ", " << c.y;
    }
    Colour buffer[4];
    // The result is 0 when there is nothing to read: x = 64 is the first column past the edge,
    // rows -2 and -1 lie above the surface, and the last box has no width.
    EXPECT_EQ(qv::readSurfacePixels(surface, 64, 0, 2, 2, buffer), 0);
    EXPECT_EQ(qv::readSurfacePixels(surface, 0, -2, 2, 2, buffer), 0);
    EXPECT_EQ(qv::readSurfacePixels(surface, 0, 0, 0, 2, buffer), 0);
}

TEST_F(SurfacePrimitivesTest, ReadingIgnoresTheClipAndMarksNothing) {
    surface.setSurfaceClip(10, 10, 20, 20);
    Colour buffer[4] = {};
    const qv::SurfaceArea area =
        marked([&] { EXPECT_EQ(qv::readSurfacePixels(surface, 0, 0, 2, 2, buffer), 1); });
    EXPECT_EQ(area.w, 0);
    EXPECT_EQ(buffer[3], backgroundAt(1, 1));
}

TEST_F(SurfacePrimitivesTest, PicturesTakeTheirClippedPartAtTheRightSourceOffset) {
    std::vector<Colour> picture(10 * 6);
    for (int i = 0; i < 60; ++i) picture[static_cast<std::size_t>(i)] = static_cast<Colour>(0x100 + i);
    surface.setSurfaceClip(3, 2, 40, 40);
    qv::drawSurfacePixels(surface, 0, 0, 10, 6, picture.data());
    // Clipping three columns and two rows away must skip as much of the source: the first visible
    // pixel is entry 2 * 10 + 3 = 23, with the value 0x117.
    EXPECT_EQ(at(3, 2), 0x100 + 2 * 10 + 3);
    EXPECT_EQ(at(9, 5), 0x100 + 5 * 10 + 9);
    EXPECT_EQ(at(2, 2), backgroundAt(2, 2));
    EXPECT_EQ(at(3, 1), backgroundAt(3, 1));
    // The origin moves the picture, and XOR combines it.
    paintBackground();
    surface.setSurfaceOrigin(20, 10);
    surface.setRasterMode(qv::kRasterXor);
    qv::drawSurfacePixels(surface, 0, 0, 10, 6, picture.data());
    EXPECT_EQ(at(20, 10), backgroundAt(20, 10) ^ 0x100);
    EXPECT_EQ(at(29, 15), backgroundAt(29, 15) ^ (0x100 + 59));
    // No picture value is 0, so XOR alters each of the 60 pixels, and the count shows that the
    // moved picture is whole and nothing else was touched.
    EXPECT_EQ(changedPixels().size(), 60u);
}

TEST_F(SurfacePrimitivesTest, IndexedPicturesLookUpTheColourTable) {
    Colour table[4] = {0x0001, 0x7C00, 0x03E0, 0x001F};
    surface.setColourTableEntries(0, 4, table);
    // Two rows of three bytes with no padding, so the second row begins at the fourth byte, index
    // 3. In copy mode index 0 is looked up like the others and gives 0x0001.
    const std::uint8_t bytes[6] = {0, 1, 2, 3, 2, 1};
    qv::drawSurfaceIndexedPixels(surface, 30, 30, 3, 2, bytes);
    EXPECT_EQ(at(30, 30), 0x0001);
    EXPECT_EQ(at(31, 30), 0x7C00);
    EXPECT_EQ(at(32, 30), 0x03E0);
    EXPECT_EQ(at(30, 31), 0x001F);
    EXPECT_EQ(at(32, 31), 0x7C00);
}

// A glyph clipped anywhere shows exactly the part of the unclipped glyph inside the clip.
TEST_F(SurfacePrimitivesTest, GlyphsClipToTheSamePixelsTheyDrawWhole) {
    std::vector<std::uint8_t> glyph(3 * 11);  // 20 wide: 3 bytes a row
    for (std::size_t i = 0; i < glyph.size(); ++i) glyph[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Both colours are non-zero, so under XOR each pixel of the glyph's box changes, those under
    // clear bits included.
    surface.setGlyphColours(qv::kRasterXor, 0x7FFF, 0x1234);
    qv::drawSurfaceMonoBitmap(surface, 20, 15, 20, 11, glyph.data());
    const std::vector<Colour> whole = snapshot();
    struct Clip {
        int x1, y1, x2, y2;
    };
    // The first clip begins five columns into the glyph, in the middle of a byte. The last leaves
    // one pixel, the glyph's bottom right at (39, 25).
    for (const Clip c : {Clip{25, 0, 63, 47}, Clip{0, 18, 30, 22}, Clip{21, 16, 38, 24},
                         Clip{39, 25, 63, 47}}) {
        paintBackground();
        surface.setSurfaceClip(c.x1, c.y1, c.x2, c.y2);
        qv::drawSurfaceMonoBitmap(surface, 20, 15, 20, 11, glyph.data());
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
                ASSERT_EQ(at(x, y), inside ? whole[static_cast<std::size_t>(y * kW + x)]
                                           : backgroundAt(x, y))
                    << x << ", " << y;
            }
        }
    }
}

TEST_F(SurfacePrimitivesTest, GlyphBitsRunFromTheHighBitAcrossWholeBytesPerRow) {
    // 10 wide: two bytes a row, the last 6 bits of each row unused.
    const std::uint8_t glyph[4] = {0x80, 0x40, 0x01, 0xFF};
    surface.setGlyphColours(qv::kRasterTransparent, 0x7FFF, 0);
    qv::drawSurfaceMonoBitmap(surface, 0, 0, 10, 2, glyph);
    EXPECT_EQ(at(0, 0), 0x7FFF);
    EXPECT_EQ(at(9, 0), 0x7FFF);
    EXPECT_EQ(at(7, 1), 0x7FFF);
    EXPECT_EQ(at(8, 1), 0x7FFF);
    EXPECT_EQ(at(9, 1), 0x7FFF);
    EXPECT_EQ(changedPixels().size(), 5u);
}

// Each pixel of a glyph is its bit's colour (the background's under a clear bit when
// transparent), wherever the glyph and the clip cut its bytes: empty bytes, full bytes and bytes
// cut at either end of a row alike, in glyphs of a word's width or less and in wider ones.
TEST_F(SurfacePrimitivesTest, GlyphPixelsFollowTheirBitsWhereverTheClipCutsTheBytes) {
    constexpr int kRows = 6;
    // Row r, byte k: empty, full, single bits at either end and mixed bits in turn.
    const auto glyphByte = [](int r, int k) -> std::uint8_t {
        constexpr std::uint8_t kBytes[] = {0x00, 0xFF, 0x81, 0x01, 0x80, 0x5A, 0xA5, 0x00, 0x28};
        return kBytes[(r * 5 + k * 2) % 9];
    };
    struct GlyphClipCase {
        const char* what;
        int mode;
        int w;               // the glyph's width
        int x, y;            // where the glyph is drawn
        int x1, y1, x2, y2;  // the clip
    };
    // The clips cut the glyph within its bytes, down to a single column, and also exactly between
    // them: in the last case columns 8 to 23 remain, two whole bytes. Widths of 16 to 75 need from
    // 2 to 10 bytes a row.
    const GlyphClipCase cases[] = {
        {"transparent, whole", qv::kRasterTransparent, 21, 8, 4, 0, 0, kW - 1, kH - 1},
        {"transparent, cut inside bytes at both ends", qv::kRasterTransparent, 21, 8, 4, 11, 0, 21, kH - 1},
        {"transparent, cut at the left edge of the surface", qv::kRasterTransparent, 21, -3, 2, 0, 0, kW - 1, kH - 1},
        {"transparent, a clip of one column", qv::kRasterTransparent, 21, 5, 5, 13, 0, 13, kH - 1},
        {"transparent, 64 wide, cut at both edges of the surface", qv::kRasterTransparent, 64, -2, 3, 0, 0, kW - 1,
         kH - 1},
        {"transparent, wider than a word, cut inside bytes", qv::kRasterTransparent, 75, -20, 30, 3, 0, 50, kH - 1},
        {"copy, cut inside bytes", qv::kRasterCopy, 21, 8, 4, 10, 5, 26, 8},
        {"inverse, whole", qv::kRasterInverse, 21, 30, 20, 0, 0, kW - 1, kH - 1},
        {"copy, wider than a word, cut at the left edge of the surface", qv::kRasterCopy, 75, -13, 9, 0, 0, kW - 1,
         kH - 1},
        {"inverse, 16 wide, a clip of one column", qv::kRasterInverse, 16, 2, 2, 9, 0, 9, kH - 1},
        {"transparent, 16 wide, whole", qv::kRasterTransparent, 16, 8, 4, 0, 0, kW - 1, kH - 1},
        {"copy, 24 wide, cut at the edges of its bytes", qv::kRasterCopy, 24, 3, 4, 11, 0, 26, kH - 1},
    };
    constexpr Colour kSet = 0x7FFF;
    constexpr Colour kClear = 0x0421;
    for (const GlyphClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows are padded to whole bytes: 21 pixels take 3 bytes, 75 take 10.
        const int stride = (c.w + 7) / 8;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stride * kRows));
        for (int r = 0; r < kRows; ++r)
            for (int k = 0; k < stride; ++k) bytes[static_cast<std::size_t>(r * stride + k)] = glyphByte(r, k);
        paintBackground();
        surface.setSurfaceClip(c.x1, c.y1, c.x2, c.y2);
        surface.setGlyphColours(c.mode, kSet, kClear);
        qv::drawSurfaceMonoBitmap(surface, c.x, c.y, c.w, kRows, bytes.data());
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const int gx = x - c.x, gy = y - c.y;
                const bool inGlyph = gx >= 0 && gx < c.w && gy >= 0 && gy < kRows;
                const bool inClip = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
                Colour expected = backgroundAt(x, y);
                if (inGlyph && inClip) {
                    // Column 10, for example, is byte 1 with the mask 0x20. Inverse mode exchanges
                    // the two colours, and transparent mode leaves the background under a clear
                    // bit.
                    const bool bit = (glyphByte(gy, gx / 8) & (0x80u >> (gx % 8))) != 0;
                    if (c.mode == qv::kRasterInverse) {
                        expected = bit ? kClear : kSet;
                    } else if (bit) {
                        expected = kSet;
                    } else if (c.mode != qv::kRasterTransparent) {
                        expected = kClear;
                    }
                }
                ASSERT_EQ(at(x, y), expected) << x << ", " << y;
            }
        }
    }
}

// Whatever comes in, nothing is written outside the buffer (the sanitizer build watches the
// memory) and no far-off line walks its whole length.
TEST_F(SurfacePrimitivesTest, FarOffCoordinatesAndHugeSizesStayInsideTheBuffer) {
    // The sources hold one surface row each. That is enough for any width b, because the wide
    // draws start at x = 0 and have one row, so the visible part is the first 64 entries.
    std::vector<Colour> picture(kW, 0x7FFF);
    std::vector<std::uint8_t> bytes(kW, 1);
    std::vector<std::uint8_t> glyph(kW, 0xFF);
    surface.setGlyphColours(qv::kRasterCopy, 0x7FFF, 0x7FFF);
    // The extremes of int, values just inside them, and both sides of the surface's edges. Paired
    // with each other, they give differences such as INT_MAX - INT_MIN that do not fit in 32 bits.
    const int far[] = {INT_MIN, INT_MIN + 1, -1000000, -1, 0, 63, 64, 1000000, INT_MAX - 1,
                       INT_MAX};
    for (const int a : far) {
        for (const int b : far) {
            qv::plotPixel(surface, a, b);
            qv::drawSurfaceLine(surface, a, b, b, a, 0x7FFF, 0xFFFF);
            qv::drawSurfaceLine(surface, a, 5, b, 40, 0x7FFF, 0xFFFF);
            qv::drawSurfaceLine(surface, 7, a, 50, b, 0x7FFF, 0xFFFF);
            qv::fillSurfaceRect(surface, a, b, b, a, 0x7FFF, qv::kFillOutline);
            qv::fillSurfaceRect(surface, a, 3, b, 9, 0x7FFF, qv::kFillSolid);
            // One row of a huge width: the part on the surface lies at the buffer's start.
            qv::drawSurfacePixels(surface, 0, 3, b, 1, picture.data());
            qv::drawSurfaceIndexedPixels(surface, 0, 4, b, 1, bytes.data());
            qv::drawSurfaceMonoBitmap(surface, 0, 5, b, 1, glyph.data());
            qv::drawSurfacePixels(surface, a, b, 1, 1, picture.data());
            qv::drawSurfaceMonoBitmap(surface, a, b, 8, 1, glyph.data());
            qv::copySurfaceArea(surface, a, b, 4, 4, 10, 10);
            qv::copySurfaceArea(surface, 10, 10, 4, 4, a, b);
            Colour buffer[4];
            qv::readSurfacePixels(surface, a, b, 2, 2, buffer);
            qv::exchangeSurfacePixels(surface, a, b, 2, 2, buffer);
        }
    }
    // With an origin that overflows 32 bits when added.
    surface.setSurfaceOrigin(INT_MAX, INT_MIN);
    qv::drawSurfaceLine(surface, INT_MAX, INT_MIN, 0, 0, 0x7FFF, 0xFFFF);
    qv::fillSurfaceRect(surface, INT_MIN + 5, INT_MAX, 0, 0, 0x7FFF, qv::kFillSolid);
    qv::drawSurfaceMonoBitmap(surface, INT_MIN + 10, INT_MAX - 10, 8, 1, glyph.data());
    // No pixel is compared here: the test passes by getting through all the calls.
    SUCCEED();
}

TEST_F(SurfacePrimitivesTest, AreaMovesHandleOverlapInEveryDirection) {
    struct Case {
        int sx, sy, dx, dy;
    };
    // The destination lies below right, above left, below left and above right of the source, then
    // exactly on it. With 30 x 20 pixels the boxes overlap each time, so a fixed copying order
    // would overwrite source pixels before they are read.
    for (const Case c : {Case{10, 10, 13, 12}, Case{13, 12, 10, 10}, Case{10, 10, 6, 14},
                         Case{10, 14, 15, 10}, Case{10, 10, 10, 10}}) {
        paintBackground();
        std::vector<Colour> expected = snapshot();
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                expected[static_cast<std::size_t>((c.dy + y) * kW + c.dx + x)] =
                    backgroundAt(c.sx + x, c.sy + y);
        const qv::SurfaceArea area = marked([&] { qv::copySurfaceArea(surface, c.sx, c.sy, 30, 20, c.dx, c.dy); });
        EXPECT_EQ(snapshot(), expected) << c.sx << ", " << c.sy << " -> " << c.dx << ", " << c.dy;
        EXPECT_EQ(area.x, c.dx);
        EXPECT_EQ(area.w, 30);
    }
}

TEST_F(SurfacePrimitivesTest, AreaMovesClipTheDestinationAndMoveTheSourceWithIt) {
    surface.setSurfaceClip(20, 20, 63, 47);
    const qv::SurfaceArea area = marked([&] { qv::copySurfaceArea(surface, 0, 0, 10, 10, 15, 18); });
    // The clip removes five columns and two rows of the destination, so the source starts at (5,
    // 2) as well, and 5 x 8 pixels are moved and marked.
    EXPECT_EQ(at(20, 20), backgroundAt(5, 2));
    EXPECT_EQ(at(24, 27), backgroundAt(9, 9));
    EXPECT_EQ(at(19, 20), backgroundAt(19, 20));
    EXPECT_EQ(area.x, 20);
    EXPECT_EQ(area.y, 20);
    EXPECT_EQ(area.w, 5);
    EXPECT_EQ(area.h, 8);
    // A source partly off the surface moves only its part on the surface.
    paintBackground();
    surface.setSurfaceClip(0, 0, kW - 1, kH - 1);
    // Source columns -3 to -1 do not exist, so destination columns 30 to 32 keep their pixels and
    // column 33 receives surface column 0.
    qv::copySurfaceArea(surface, -3, 0, 6, 2, 30, 30);
    EXPECT_EQ(at(30, 30), backgroundAt(30, 30));
    EXPECT_EQ(at(33, 30), backgroundAt(0, 0));
    EXPECT_EQ(at(35, 31), backgroundAt(2, 1));
}

TEST_F(SurfacePrimitivesTest, ExchangeSwapsPictureAndSurfaceAndTwiceRestoresBoth) {
    std::vector<Colour> picture(8 * 6);
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<Colour>(0x2000 + i);
    std::vector<Colour> buffer = picture;
    surface.setRasterMode(qv::kRasterXor);  // an exchange always copies
    qv::exchangeSurfacePixels(surface, 10, 12, 8, 6, buffer.data());
    EXPECT_EQ(at(10, 12), 0x2000);
    // The last of the 48 entries, row 5, column 7.
    EXPECT_EQ(at(17, 17), 0x2000 + 47);
    EXPECT_EQ(buffer[0], backgroundAt(10, 12));
    EXPECT_EQ(buffer[47], backgroundAt(17, 17));
    qv::exchangeSurfacePixels(surface, 10, 12, 8, 6, buffer.data());
    EXPECT_TRUE(changedPixels().empty());
    EXPECT_EQ(buffer, picture);

    // Half off the surface: the off part of the buffer stays, the on part swaps.
    qv::exchangeSurfacePixels(surface, -4, 0, 8, 6, buffer.data());
    EXPECT_EQ(buffer[0], 0x2000);
    EXPECT_EQ(buffer[4], backgroundAt(0, 0));
    EXPECT_EQ(at(0, 0), 0x2004);
    qv::exchangeSurfacePixels(surface, -4, 0, 8, 6, buffer.data());
    EXPECT_EQ(buffer, picture);
    EXPECT_TRUE(changedPixels().empty());

    // Outside the clip the surface keeps its pixels and the buffer is handed them.
    surface.setSurfaceClip(0, 0, 11, kH - 1);
    // Columns 10 and 11 are inside the clip and swap. From column 12 on the transfer goes one way:
    // the buffer takes the surface's pixels and its own values go nowhere, so a second exchange
    // would not bring them back.
    qv::exchangeSurfacePixels(surface, 10, 12, 8, 6, buffer.data());
    EXPECT_EQ(at(11, 12), 0x2001);
    EXPECT_EQ(at(12, 12), backgroundAt(12, 12));
    EXPECT_EQ(buffer[2], backgroundAt(12, 12));
}

}  // namespace
