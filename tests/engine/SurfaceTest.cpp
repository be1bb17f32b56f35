/*
 * Checks a surface from two sides: the colours in its pixel memory and the rectangles that reach
 * the window through the backend. The SurfaceTest fixture installs a logging backend and a 100 by
 * 60 surface for each test, which then draws with the primitives and compares the log or the
 * pixels with worked values. The last test does its own setup, because it follows the default
 * glyph font across two surfaces and needs hooks that record their calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/Screen.h"
#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"
#include "platform/Messages.h"
#include "tests/support/RecordingBackend.h"

namespace {

struct Rect {
    int x, y, w, h;
    // Lets whole vectors of rectangles be compared, so one check covers the number of copies,
    // their order and their geometry.
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable rectangles when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// Keeps every rectangle copied to a window.
class PresentLog : public qvtest::RecordingBackend {
public:
    std::vector<Rect> copies;
    void presentPixels(plat::WindowHandle window, const std::uint16_t* pixels, int width,
                       int height, const plat::PixelRect& rect) override {
        RecordingBackend::presentPixels(window, pixels, width, height, rect);
        copies.push_back({rect.x, rect.y, rect.w, rect.h});
    }
};

class SurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<PresentLog>();
        // The pointer must be taken before the move empties owned. It does not own the backend, so
        // it is usable only while that backend stays installed.
        log = owned.get();
        plat::setBackend(std::move(owned));
        surface.bindSurfaceToWindow(7, 100, 60, 0);
        ASSERT_EQ(surface.createSurfaceBitmap(), 1);
        // Anything copied during setup is dropped, so each test sees only the copies it causes
        // itself.
        log->copies.clear();
    }
    // The surface member is destroyed only after TearDown, so its bitmap is given up here while
    // the backend is still installed.
    void TearDown() override {
        surface.destroySurfaceBitmap();
        plat::setBackend(nullptr);
    }

    PresentLog* log = nullptr;
    qv::Surface surface;
};

TEST_F(SurfaceTest, NewBitmapStartsInTheDocumentedState) {
    qv::Surface fresh;
    // An unbound surface starts with transparent glyphs, whereas the fixture's surface, bound and
    // given a bitmap, reports copy mode below.
    EXPECT_EQ(fresh.glyphMode(), qv::kRasterTransparent);
    EXPECT_FALSE(fresh.hasBitmap());

    EXPECT_EQ(surface.width(), 100);
    EXPECT_EQ(surface.height(), 60);
    EXPECT_EQ(surface.rasterMode(), qv::kRasterCopy);
    EXPECT_EQ(surface.glyphMode(), qv::kRasterCopy);
    EXPECT_EQ(surface.fillColour(), qv::kWhite);
    EXPECT_EQ(surface.glyphColour(), qv::kWhite);
    EXPECT_EQ(surface.secondColour(), qv::kNearBlack);
    EXPECT_EQ(surface.glyphBackground(), qv::kNearBlack);
    // Clip corners are inclusive, so a width of 100 and a height of 60 end at 99 and 59.
    const qv::SurfaceCorners clip = surface.clip();
    EXPECT_EQ(clip.x1, 0);
    EXPECT_EQ(clip.y1, 0);
    EXPECT_EQ(clip.x2, 99);
    EXPECT_EQ(clip.y2, 59);
    EXPECT_EQ(surface.dirtyArea().w, 0);
    EXPECT_EQ(surface.dirtyArea().h, 0);
    EXPECT_EQ(surface.createSurfaceBitmap(), 0) << "a second bitmap is refused while one exists";
}

TEST_F(SurfaceTest, RowsLieBottomUpInMemory) {
    EXPECT_EQ(surface.surfacePixelAddress(0, 59), surface.pixels());
    // Row y starts at (59 - y) * 100, so (3, 0) lies at offset 5903. Going down one row moves back
    // by 100 pixels, which makes the row step negative.
    EXPECT_EQ(surface.surfacePixelAddress(3, 0), surface.pixels() + 59 * 100 + 3);
    EXPECT_EQ(surface.surfacePixelAddress(0, 1) - surface.surfacePixelAddress(0, 0),
              surface.rowStep());
}

// A new bitmap is black without being cleared; whatever way pixels were written since, a
// clear makes the whole surface black again and copies it to the window.
TEST_F(SurfaceTest, AClearBlackensWhateverWasWrittenAndANewBitmapIsBlack) {
    struct Case {
        const char* what;
        void (*write)(qv::Surface&);
    };
    const Case cases[] = {
        {"nothing written", [](qv::Surface&) {}},
        {"a primitive", [](qv::Surface& s) { qv::fillSurfaceRect(s, 0, 0, 99, 59, 0x1234, qv::kFillSolid); }},
        {"the pixel address", [](qv::Surface& s) { *s.surfacePixelAddress(5, 5) = 0x7FFF; }},
        {"the buffer kept from before an earlier clear",
         [](qv::Surface& s) {
             // The pointer is taken before a clear and written after it, with no further call to
             // the surface. The next clear must still blacken that pixel, even though nothing
             // announced the write.
             qv::Colour* kept = s.pixels();
             s.clearSurface();
             kept[42] = 0x7FFF;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        surface.destroySurfaceBitmap();
        ASSERT_EQ(surface.createSurfaceBitmap(), 1);
        const qv::Surface& fresh = surface;
        EXPECT_TRUE(std::all_of(fresh.pixels(), fresh.pixels() + 100 * 60, [](qv::Colour p) { return p == 0; }));
        c.write(surface);
        // The primitive case has already copied its own rectangle, so the log is emptied to leave
        // just the one made by the clear.
        log->copies.clear();
        surface.clearSurface();
        EXPECT_TRUE(std::all_of(fresh.pixels(), fresh.pixels() + 100 * 60, [](qv::Colour p) { return p == 0; }));
        EXPECT_EQ(log->copies, (std::vector<Rect>{{0, 0, 100, 60}}));
    }
}

TEST_F(SurfaceTest, DrawingOutsideABracketReachesTheWindowAtOnce) {
    surface.addDirtyRect(1, 2, 3, 4);
    surface.addDirtyRect(5, 5, 0, 9);  // empty: nothing
    qv::fillSurfaceRect(surface, 10, 10, 12, 11, 0x1234, qv::kFillSolid);
    // The fill's corners are inclusive: 10 to 12 gives width 3 and 10 to 11 gives height 2.
    EXPECT_EQ(log->copies, (std::vector<Rect>{{1, 2, 3, 4}, {10, 10, 3, 2}}));
}

TEST_F(SurfaceTest, OverlappingBracketsCopyTheBoundingBoxOnceAtTheOutermostEnd) {
    EXPECT_EQ(surface.lockDrawing(0), 1);
    qv::fillSurfaceRect(surface, 20, 20, 29, 29, 0x1234, qv::kFillSolid);
    // The result is still 1 at depth two, so it tells whether a bracket is open and is not the
    // nesting count.
    EXPECT_EQ(surface.lockDrawing(0), 1);
    qv::plotPixel(surface, 50, 5);
    EXPECT_EQ(surface.lockDrawing(1), 1) << "the inner end still leaves a bracket open";
    EXPECT_TRUE(log->copies.empty());
    qv::drawSurfaceLine(surface, 5, 40, 8, 40, 0x7C00, 0xFFFF);
    EXPECT_EQ(surface.lockDrawing(1), 0);
    // The fill spans 20 to 29 both ways, the pixel is at (50, 5) and the line runs from x 5 to 8
    // at y 40. Together they cover x 5 to 50 and y 5 to 40, hence 46 by 36.
    EXPECT_EQ(log->copies, (std::vector<Rect>{{5, 5, 46, 36}}));
    EXPECT_EQ(surface.dirtyArea().w, 0);
    EXPECT_EQ(surface.dirtyArea().h, 0);

    EXPECT_EQ(surface.lockDrawing(1), 0) << "an unlock at 0 is ignored";
    EXPECT_EQ(surface.lockCount(), 0);
    EXPECT_EQ(log->copies.size(), 1u);
}

TEST_F(SurfaceTest, TwoMarksInOneBracketArePresentedAsOneRectangle) {
    surface.lockDrawing(0);
    surface.addDirtyRect(10, 10, 5, 5);
    surface.addDirtyRect(40, 2, 5, 5);
    surface.lockDrawing(1);
    // The marks cover x 10 to 14 and 40 to 44, y 10 to 14 and 2 to 6. The box runs from (10, 2) to
    // (44, 14) and includes the untouched gap between them.
    EXPECT_EQ(log->copies, (std::vector<Rect>{{10, 2, 35, 13}}));
}

TEST_F(SurfaceTest, AnEmptyBracketCopiesNothing) {
    surface.lockDrawing(0);
    surface.lockDrawing(1);
    EXPECT_TRUE(log->copies.empty());
}

TEST_F(SurfaceTest, ColourTableRefusesRangesPastItsEnd) {
    std::vector<qv::Colour> colours(10, 0x5555);
    // 250 + 10 passes 256, and the whole call is refused: entries 250 to 255 stay 0 instead of
    // taking the part that would fit.
    surface.setColourTableEntries(250, 10, colours.data());
    surface.setColourTableEntries(256, 1, colours.data());
    surface.setColourTableEntries(-1, 2, colours.data());
    for (int i = 0; i < 256; ++i) ASSERT_EQ(surface.colourTable()[i], 0) << i;
    // 250 + 6 is exactly 256, the largest count accepted from this start.
    surface.setColourTableEntries(250, 6, colours.data());
    EXPECT_EQ(surface.colourTable()[249], 0);
    EXPECT_EQ(surface.colourTable()[250], 0x5555);
    EXPECT_EQ(surface.colourTable()[255], 0x5555);
}

TEST_F(SurfaceTest, ClipCornersAreClampedToTheSurfaceAfterTheOrigin) {
    struct Case {
        int ox, oy, x1, y1, x2, y2;
        qv::SurfaceCorners expected;
    };
    const Case cases[] = {
        {0, 0, -20, -5, 500, 500, {0, 0, 99, 59}},
        {0, 0, 3, 4, 50, 40, {3, 4, 50, 40}},
        {10, 20, -15, -30, 5, 5, {0, 0, 15, 25}},
        {10, 20, 80, 30, 95, 45, {90, 50, 99, 59}},
        {0, 0, 50, 40, 10, 10, {50, 40, 10, 10}},  // no ordering: this clip is empty
    };
    for (const Case& c : cases) {
        // The origin is set first because it is added to the corners before clamping. With origin
        // (10, 20), the corner (95, 45) becomes (105, 65) and is clamped to (99, 59).
        surface.setSurfaceOrigin(c.ox, c.oy);
        surface.setSurfaceClip(c.x1, c.y1, c.x2, c.y2);
        const qv::SurfaceCorners clip = surface.clip();
        EXPECT_EQ(clip.x1, c.expected.x1) << c.x1;
        EXPECT_EQ(clip.y1, c.expected.y1) << c.y1;
        EXPECT_EQ(clip.x2, c.expected.x2) << c.x2;
        EXPECT_EQ(clip.y2, c.expected.y2) << c.y2;
    }
}

TEST_F(SurfaceTest, AnEmptyClipDrawsNothing) {
    surface.setSurfaceClip(50, 40, 10, 10);
    const std::vector<qv::Colour> picture(100 * 60, 0x7FFF);
    // The bracket gathers any area the four calls might mark, so a primitive that wrote no pixel
    // but still marked its area would show up as a copy at the unlock.
    surface.lockDrawing(0);
    qv::fillSurfaceRect(surface, 0, 0, 99, 59, 0x7FFF, qv::kFillSolid);
    qv::drawSurfacePixels(surface, 0, 0, 100, 60, picture.data());
    qv::drawSurfaceLine(surface, 0, 0, 99, 59, 0x7FFF, 0xFFFF);
    qv::plotPixel(surface, 30, 20);
    surface.lockDrawing(1);
    EXPECT_TRUE(log->copies.empty());
    for (int i = 0; i < 100 * 60; ++i) ASSERT_EQ(surface.pixels()[i], 0) << i;
}

TEST_F(SurfaceTest, TileRowsAreClampedToOneToSixteen) {
    // Sized for sixteen rows of eight, so the request for 40 rows still has data behind its
    // clamped count.
    const std::vector<qv::Colour> tile(16 * 8, 0x0101);
    surface.setTilePattern(0, tile.data());
    // The count is read through a free function that takes no surface, so it is not kept per
    // surface.
    EXPECT_EQ(qv::tileRowCount(), 1);
    surface.setTilePattern(40, tile.data());
    EXPECT_EQ(qv::tileRowCount(), 16);
    surface.setTilePattern(2, tile.data());
    EXPECT_EQ(qv::tileRowCount(), 2);
}

TEST_F(SurfaceTest, ANewSizeMakesANewBitmapOfThatSize) {
    surface.setSurfaceSize(30, 20);
    ASSERT_TRUE(surface.hasBitmap());
    EXPECT_EQ(surface.clip().x2, 29);
    EXPECT_EQ(surface.clip().y2, 19);
    // The fill reaches far outside on every side, so the new clip has to cut it to 30 by 20. The
    // far corner pixel shows that the new bitmap is covered to its edge.
    qv::fillSurfaceRect(surface, -100, -100, 1000, 1000, 0x7FFF, qv::kFillSolid);
    EXPECT_EQ(*surface.surfacePixelAddress(29, 19), 0x7FFF);
}

TEST_F(SurfaceTest, AMinimisedWindowsScreenCopiesNothingUntilRestored) {
    qv::Screen screen(9, 100, 60, 0);
    qv::Surface& s = screen.surface();
    log->copies.clear();
    screen.screenOnSize(plat::SIZE_MINIMIZED);
    s.lockDrawing(0);
    qv::fillSurfaceRect(s, 0, 0, 10, 10, 0x7FFF, qv::kFillSolid);
    s.lockDrawing(1);
    qv::plotPixel(s, 50, 50);
    // Even an explicit blit is held back while minimised, as are the bracketed fill and the
    // immediate pixel before it.
    s.blitToWindow(0, 0, 100, 60);
    EXPECT_TRUE(log->copies.empty());
    screen.screenOnSize(plat::SIZE_RESTORED);
    // Restoring copies the whole surface once, not just the areas drawn in the meantime.
    EXPECT_EQ(log->copies, (std::vector<Rect>{{0, 0, 100, 60}}));
}

// The default glyph font belongs to the window of the first Surface bound, and goes with
// that Surface's bitmap only.
namespace glyphfont {
// The hooks are plain functions without a context argument, so their log lives at namespace scope
// and the test has to clear it before use.
std::vector<std::string> calls;
void create(plat::WindowHandle owner) { calls.push_back("create " + std::to_string(owner)); }
void destroy() { calls.push_back("destroy"); }
}  // namespace glyphfont

TEST(SurfaceGlyphFontTest, TheFirstBoundWindowOwnsTheDefaultGlyphFont) {
    plat::setBackend(std::make_unique<qvtest::RecordingBackend>());
    qv::setDefaultGlyphFontHooks({glyphfont::create, glyphfont::destroy});
    glyphfont::calls.clear();
    {
        qv::Surface first, second;
        first.bindSurfaceToWindow(3, 40, 30, 0);
        first.createSurfaceBitmap();
        second.bindSurfaceToWindow(4, 40, 30, 0);
        second.createSurfaceBitmap();
        EXPECT_EQ(qv::defaultGlyphFontOwner(), 3u);
        first.setSurfaceSize(50, 30);  // a new bitmap for a new size keeps the font
        // This surface is not the owner, so losing its bitmap leaves the font alone.
        second.destroySurfaceBitmap();
        EXPECT_EQ(glyphfont::calls, (std::vector<std::string>{"create 3"}));
        first.destroySurfaceBitmap();
        EXPECT_EQ(qv::defaultGlyphFontOwner(), 0u);
        // Ownership does not pass to a surface that is already bound. The owner stays 0 until this
        // new bind claims the font for window 4.
        second.bindSurfaceToWindow(4, 40, 30, 0);
        EXPECT_EQ(qv::defaultGlyphFontOwner(), 4u);
    }
    // The final destroy comes from second leaving the scope. Binding alone had made it the owner,
    // as it has created no bitmap since its last one was destroyed.
    EXPECT_EQ(glyphfont::calls,
              (std::vector<std::string>{"create 3", "destroy", "create 4", "destroy"}));
    // Empty hooks replace the recording ones, so later tests in the same process do not call into
    // this log.
    qv::setDefaultGlyphFontHooks({});
    plat::setBackend(nullptr);
}

}  // namespace
