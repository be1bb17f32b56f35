// The shared drawing functions: tiling on the canvas grid, theme backgrounds and panel
// borders, shadowed and fitted text, the near-black shade, the graded-race underline and the
// pedigree chart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PictureIds.h"
#include "engine/GlobalBlocks.h"
#include "engine/PictureCache.h"
#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "tests/support/RaceIds.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/DrawingFunctions.h"
#include "ui/Panel.h"
#include "ui/views/GradeUnderline.h"
#include "ui/views/Pedigree.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"

namespace {

using namespace qv;
using namespace plat::literals;

// Draws on a canvas attached to the main window and reads single pixels back. Expected colours
// come mostly from the cached pictures through picturePixel, so the tests check which picture lies
// where and at what offset.
class DrawingFunctionsTest : public qvtest::BoxesFixture {
protected:
    void SetUp() override {
        qvtest::BoxesFixture::SetUp();
        startBoxes();
        canvas.attachCanvas(mainWindow(), nullptr);
    }
    // Pixel (x, y) of a main picture, by its number in the packs, the picture repeated on its grid.
    static Colour picturePixel(std::int32_t number, int x, int y) {
        // Copies the whole picture out of the cache on every call, w pixels to a row and two bytes
        // to a pixel, hence the doubled size. The remainders fold (x, y) back into one tile: in a
        // 16 x 16 picture (20, 17) reads entry 1 * 16 + 4 = 20. Neither x nor y may be negative,
        // as the index would then fall before the buffer.
        const auto id = PictureId::fromData(number);
        std::int32_t w = 0, h = 0;
        mainPictureSize(id, w, h);
        std::vector<Colour> p(static_cast<std::size_t>(w * h));
        copyCachedPicture(mainPictureCache, id, p.data(), p.size() * 2);
        return p[static_cast<std::size_t>((y % h) * w + (x % w))];
    }
    TextCanvas canvas;
};

TEST_F(DrawingFunctionsTest, TilesLieOnTheCanvasGridAndStayInTheirRectangle) {
    // 932 is a 16 x 16 picture: the tile that covers (5, 5) starts at (0, 0).
    tilePicture(canvas, 5, 5, 30, 20, PictureId::fromData(932), kRasterCopy);
    EXPECT_EQ(pixel(5, 5), picturePixel(932, 5, 5));
    // The expected offsets count from the canvas origin: 20 % 16 = 4 and 17 % 16 = 1. Tiles laid
    // from the rectangle's own corner would show (15, 12) here.
    EXPECT_EQ(pixel(20, 17), picturePixel(932, 4, 1));
    EXPECT_EQ(pixel(34, 24), picturePixel(932, 2, 8));
    // The rectangle ends at (34, 24), so these points lie one pixel beyond its left, top, right
    // and bottom edges, where the partly covered tiles must be cut off.
    for (const Point p : {Point{4, 5}, Point{5, 4}, Point{35, 10}, Point{10, 25}}) {
        EXPECT_EQ(pixel(p.x, p.y), qvtest::kBackdrop) << p.x << "," << p.y;
    }
    EXPECT_EQ(canvas.localClip(), (Rect{0, 0, 800, 512})) << "the canvas clip is put back";
}

TEST_F(DrawingFunctionsTest, BackgroundsUseTheThemesTile) {
    EXPECT_EQ(themeBackgroundTile(0).number(), 687);
    EXPECT_EQ(themeBackgroundTile(9).number(), 366);
    fillBackground(canvas, 0, 0, 100, 50, 0);
    // This area starts at x = 100, yet its pixels are looked up by canvas position, so two areas
    // of one theme meet without a seam.
    fillBackgroundRect(canvas, Rect{100, 0, 100, 50}, 9);
    for (const Point p : {Point{3, 7}, Point{61, 33}}) EXPECT_EQ(pixel(p.x, p.y), picturePixel(687, p.x, p.y));
    for (const Point p : {Point{103, 7}, Point{161, 33}}) EXPECT_EQ(pixel(p.x, p.y), picturePixel(366, p.x, p.y));
}

TEST_F(DrawingFunctionsTest, APanelHasItsBackgroundInsideAFourPixelBorder) {
    struct Case {
        int theme;
        std::int32_t tile, top, bottom, right, left, topRight, topLeft, bottomRight, bottomLeft;
    };
    // The border pieces of theme 9 are counted from its first picture, in the same order as 113 to
    // 120 for theme 0. The fields of Case follow that order, with right before left and topRight
    // before topLeft.
    const int p = themeFirstPicture(9).number();
    const Case cases[] = {{0, 687, 113, 114, 115, 116, 117, 118, 119, 120},
                          {9, 366, p + 19, p + 20, p + 21, p + 22, p + 23, p + 24, p + 25, p + 26}};
    const Rect r{40, 40, 64, 48};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        drawPanelRect(canvas, r, c.theme);
        // Where the right and bottom borders begin: 40 + 64 - 4 = 100 and 40 + 48 - 4 = 84. Pieces
        // on those sides are measured from here, which makes (103, 87) the panel's last pixel.
        const int right = r.x + r.w - 4, bottom = r.y + r.h - 4;
        EXPECT_EQ(pixel(r.x, r.y), picturePixel(c.topLeft, 0, 0));
        EXPECT_EQ(pixel(right + 3, r.y), picturePixel(c.topRight, 3, 0));
        EXPECT_EQ(pixel(r.x, bottom + 3), picturePixel(c.bottomLeft, 0, 3));
        EXPECT_EQ(pixel(right + 3, bottom + 3), picturePixel(c.bottomRight, 3, 3));
        EXPECT_EQ(pixel(r.x + 8, r.y + 1), picturePixel(c.top, 0, 1));
        EXPECT_EQ(pixel(r.x + 8, bottom + 2), picturePixel(c.bottom, 0, 2));
        EXPECT_EQ(pixel(r.x + 2, r.y + 12), picturePixel(c.left, 2, 0));
        EXPECT_EQ(pixel(right + 1, r.y + 12), picturePixel(c.right, 1, 0));
        EXPECT_EQ(pixel(r.x + 4, r.y + 4), picturePixel(c.tile, r.x + 4, r.y + 4));
        EXPECT_EQ(pixel(right - 1, bottom - 1), picturePixel(c.tile, right - 1, bottom - 1));
        EXPECT_EQ(pixel(r.x + r.w, r.y), qvtest::kBackdrop);
    }
}

// A ring of pieces as large as its size lays each edge in one go; it looks as the pieces
// laid one by one in the order of the ring, whatever the length of its edges and wherever
// the canvas clip cuts it; a ring of other pieces is laid piece by piece as before.
TEST_F(DrawingFunctionsTest, AFrameRingLooksAsItsPiecesLaidOneByOne) {
    constexpr PictureId kPlain = pic::PlainFrameBevels;
    const FrameRing plain{kPlain, kPlain + 1, kPlain + 2, kPlain + 3, kPlain + 4, kPlain + 5, kPlain + 6, kPlain + 7};
    struct Case {
        const char* what;
        Rect rect;
        int size;
        Rect clip;
    };
    // At width 63 the last top piece covers offsets 56 to 59, and the right corner starts at 59,
    // so they share a column. At 7 x 5 no edge piece fits (4 < 3 fails) and the corners overlap
    // each other. The clip case leaves x 30 to 69 and y 0 to 44, where just a stretch of the top
    // edge shows. Pieces larger than their step of 3 cover part of their neighbours.
    const Case cases[] = {
        {"edges a whole number of pieces", {40, 40, 64, 48}, 4, {0, 0, 800, 512}},
        {"edges ending inside a piece", {40, 40, 63, 46}, 4, {0, 0, 800, 512}},
        {"no room between the corners", {40, 40, 7, 5}, 4, {0, 0, 800, 512}},
        {"cut by the canvas clip", {10, 10, 90, 70}, 4, {30, 0, 40, 45}},
        {"pieces larger than the size", {40, 40, 50, 30}, 3, {0, 0, 800, 512}},
    };
    const Rect area{0, 0, 160, 130};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.fillRect(area.x, area.y, area.w, area.h, kFillSolid, kRasterCopy, qvtest::kBackdrop);
        canvas.setCanvasClip(c.clip);
        drawFrameRing(canvas, c.rect.x, c.rect.y, c.rect.w, c.rect.h, c.size, plain);
        std::vector<Colour> ring;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) ring.push_back(pixel(x, y));
        // The fill needs the full clip: under the clip of the case it would leave pixels outside
        // that clip as they were, and a ring that had spilled there would go unnoticed.
        canvas.setCanvasClip(Rect{0, 0, 800, 512});
        canvas.fillRect(area.x, area.y, area.w, area.h, kFillSolid, kRasterCopy, qvtest::kBackdrop);
        canvas.setCanvasClip(c.clip);
        const auto piece = [&](PictureId id, int px, int py) {
            drawCachedPicture(mainPictureCache, id, px, py, kRasterCopy, canvas);
        };
        const int s = c.size;
        const Rect& r = c.rect;
        // Where pieces overlap, the one laid later wins, so this order is part of the expected
        // picture. The corners come last and cover whatever the edge pieces run past their ends.
        for (int o = s; o < r.w - s; o += s) {
            piece(plain.top, r.x + o, r.y);
            piece(plain.bottom, r.x + o, r.y + r.h - s);
        }
        for (int o = s; o < r.h - s; o += s) {
            piece(plain.left, r.x, r.y + o);
            piece(plain.right, r.x + r.w - s, r.y + o);
        }
        piece(plain.topLeft, r.x, r.y);
        piece(plain.topRight, r.x + r.w - s, r.y);
        piece(plain.bottomLeft, r.x, r.y + r.h - s);
        piece(plain.bottomRight, r.x + r.w - s, r.y + r.h - s);
        canvas.setCanvasClip(Rect{0, 0, 800, 512});
        std::size_t at = 0;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x, ++at) {
                ASSERT_EQ(pixel(x, y), ring[at]) << x << ", " << y;
            }
        }
    }
}

TEST_F(DrawingFunctionsTest, ShadowTextLiesOverItsShadowOnePixelRightAndDown) {
    if (!fontsAvailable()) GTEST_SKIP() << "IPA fonts are not installed";
    drawShadowText(canvas, 20, 20, 0x7FFF, 0x0421, "影付き"_sj);
    int text = 0, shadow = 0;
    for (int y = 18; y < 40; ++y) {
        for (int x = 18; x < 72; ++x) {
            // The lower right neighbour holds either this pixel's shadow or another stroke drawn
            // over it, so both colours pass. The shadow count therefore sees just the parts left
            // uncovered.
            if (pixel(x, y) == 0x7FFF) {
                ++text;
                EXPECT_NE(pixel(x + 1, y + 1), qvtest::kBackdrop) << "shadow or text under every pixel";
            }
            shadow += pixel(x, y) == 0x0421 ? 1 : 0;
        }
    }
    EXPECT_GT(text, 30);
    EXPECT_GT(shadow, 10);
    EXPECT_EQ(canvas.textState().drawMode, kRasterTransparent);
}

// The shade leaves every other pixel of the picture below and covers the rest in near black, on
// one grid wherever the rectangle starts, so that shaded areas side by side join seamlessly.
TEST_F(DrawingFunctionsTest, ShadingCoversEveryOtherPixelInNearBlackOnOneGrid) {
    const struct {
        const char* what;
        std::vector<Rect> shaded;  // drawn in turn
        Rect area;                 // what they cover together
    } cases[] = {
        {"an even corner", {{10, 10, 6, 4}}, {10, 10, 6, 4}},
        {"an odd corner", {{31, 7, 5, 5}}, {31, 7, 5, 5}},
        {"two areas side by side", {{50, 20, 3, 4}, {53, 20, 4, 4}}, {50, 20, 7, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Rect& r : c.shaded) shadeWithNearBlack(canvas, r.x, r.y, r.w, r.h);
        const Rect& a = c.area;
        // Scans one pixel beyond the area on each side to catch spill. An odd x + y is dark: (10,
        // 10) stays clear and (11, 10) is covered. In the split area x = 51, 53 and 55 are dark in
        // row 20; a pattern begun afresh at 53 would leave 52 and 53 both clear.
        for (int y = a.y - 1; y <= a.y + a.h; ++y) {
            for (int x = a.x - 1; x <= a.x + a.w; ++x) {
                const bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
                EXPECT_EQ(pixel(x, y), inside && (x + y) % 2 == 1 ? kNearBlack : qvtest::kBackdrop) << x << "," << y;
            }
        }
    }
}

TEST_F(DrawingFunctionsTest, TextLongerThanItsRoomIsPrintedInHalfWidth) {
    if (!fontsAvailable()) GTEST_SKIP() << "IPA fonts are not installed";
    // Gives the largest x in the text colour within 16 rows from y0, or -1 if there is none. The
    // lines stand 20 rows apart so that a scan meets one line alone.
    const auto rightmost = [&](int y0) {
        int right = -1;
        for (int y = y0; y < y0 + 16; ++y) {
            for (int x = 0; x < 400; ++x) {
                if (pixel(x, y) == 0x7FFF) right = std::max(right, x);
            }
        }
        return right;
    };
    canvas.setTextColour(kRasterTransparent, 0x7FFF, 0);
    const char* name = "アイウエオカキクケコ"_sj;  // 20 bytes
    // The last argument is the room in bytes. The name's 20 bytes fit in 24, so ten cells of 16
    // pixels reach towards 160; they do not fit in 18, so ten cells of 8 pixels end near 80.
    drawTextAt(canvas, 0, 0, name, 24);
    drawTextAtAlt(canvas, 0, 20, name, 18);
    EXPECT_GT(rightmost(0), 140);
    EXPECT_LT(rightmost(20), 82) << "ten half-width cells";
    drawShadowText18(canvas, 0, 40, 0x7FFF, 0x0421, name);
    drawShadowText24(canvas, 0, 60, 0x7FFF, 0x0421, name);
    EXPECT_LT(rightmost(40), 83);
    EXPECT_GT(rightmost(60), 140);
}

TEST_F(DrawingFunctionsTest, GradedRacesAreUnderlinedInTheirGradesColour) {
    // The race table is global, so the test frees it at the end only if it also allocated it here.
    const bool allocatedHere = !RaceDataMem.isAllocated();
    if (allocatedHere) {
        ASSERT_EQ(RaceDataMem.allocate(kRaceDataMemSize), 1);
    }
    std::memset(RaceDataMem.data(), 0, kRaceDataMemSize);
    const auto setGrade = [](std::uint32_t race, std::uint32_t grade) {
        Field32<2, 0x00007800u>::set(RaceDataMem.data() + 8 * race, grade);
    };
    setGrade(1, kGradeG3);
    setGrade(2, kGradeOpen);
    setGrade(3, kGradeG1);
    drawGradeUnderline(canvas, qvtest::raceNumbered(1), 10, 10);
    drawGradeUnderline(canvas, qvtest::raceNumbered(2), 10, 50);
    drawGradeUnderline(canvas, qvtest::raceNumbered(3), 10, 100);
    drawGradeUnderline(canvas, qvtest::raceNumbered(0xFFFF), 10, 150);
    // Drawn at (10, 10), the underline fills rows 25 and 26 (y + 15 and y + 16) and columns 10 to
    // 121, a width of 112 pixels. The checks at rows 24 and 27 and column 122 pin its edges.
    EXPECT_EQ(pixel(10, 25), raceGradeColour(qvtest::raceNumbered(1)));
    EXPECT_EQ(pixel(121, 26), raceGradeColour(qvtest::raceNumbered(1)));
    EXPECT_EQ(pixel(122, 26), qvtest::kBackdrop);
    EXPECT_EQ(pixel(10, 27), qvtest::kBackdrop);
    EXPECT_EQ(pixel(10, 24), qvtest::kBackdrop);
    EXPECT_EQ(pixel(10, 65), qvtest::kBackdrop) << "an open race is not graded";
    EXPECT_EQ(pixel(50, 115), raceGradeColour(qvtest::raceNumbered(3)));
    EXPECT_EQ(pixel(10, 165), qvtest::kBackdrop);
    if (allocatedHere) RaceDataMem.free();
}

TEST_F(DrawingFunctionsTest, APanelWindowIsFramedOrLeftForItsOpenerToPaint) {
    PanelWindow framed;
    framed.openPanel(100, 100, 64, 48, 1, 240, mainWindow());
    EXPECT_EQ(framed.id, 0xF0F0);
    EXPECT_EQ((Rect{framed.position.x, framed.position.y, framed.area.w, framed.area.h}), (Rect{100, 100, 64, 48}));
    EXPECT_EQ(pixel(100, 100), picturePixel((themeFirstPicture(9) + 24).number(), 0, 0));
    EXPECT_EQ(pixel(120, 120), picturePixel(366, 120, 120));
    framed.openPanel(0, 0, 10, 10, 0, 1, mainWindow());
    EXPECT_EQ(framed.position.x, 100) << "nothing while it is open";
    PanelWindow bare;
    bare.openPanel(200, 100, 64, 48, 0, 241, mainWindow());
    EXPECT_TRUE(bare.isWindowOpen());
    EXPECT_EQ(pixel(220, 120), qvtest::kBackdrop) << "an unframed panel paints nothing";
    // The panels close in the reverse of their opening order. Afterwards the backdrop is visible
    // again where the framed one stood, and the popup save area is back at zero.
    bare.hide();
    framed.hide();
    EXPECT_EQ(pixel(120, 120), qvtest::kBackdrop);
    EXPECT_EQ(popupSaveTop(), 0u);
}

// A canvas that notes where each character is put and in which colour.
class GlyphRecorder : public TextCanvas {
public:
    struct Glyph {
        int x, y;
        Colour colour;
        bool operator==(const Glyph&) const = default;
    };
    // Does not call the base, so nothing is painted and the pedigree tests need no window. The
    // colour is read from the text state at the moment of the call, which ties it to the name
    // being drawn.
    void drawGlyph(int x, int y, std::uint16_t code) override {
        if (code == kLineMark) glyphs.push_back({x, y, static_cast<Colour>(textState().colour)});
    }
    // "系": with the blood-line flag every name ends in it, and unnamed lines leave it alone
    // at the name's place.
    static constexpr std::uint16_t kLineMark = 0x8C6E;
    std::vector<Glyph> glyphs;
};

class PedigreeTest : public testing::Test {
protected:
    void SetUp() override {
        // The tables this test allocates are freed again, so that no later test finds them.
        for (MemoryBlock* block : {&AncestorMem, &BloodMem}) {
            // This must be noted before the allocate calls below, since afterwards nothing tells
            // which blocks were already there and have to stay.
            if (!block->isAllocated()) allocatedHere_.push_back(block);
        }
        ASSERT_TRUE(AncestorTable::allocate());
        ASSERT_TRUE(BloodLineTable::allocate());
        ASSERT_EQ(std::strcmp("系"_sj, "\x8C\x6E"), 0);
    }
    void TearDown() override {
        for (MemoryBlock* block : allocatedHere_) block->free();
    }
    // Ancestors 1000 + i at every entry.
    static PedigreeTable distinct() {
        PedigreeTable t{};
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = static_cast<std::uint16_t>(1000 + i);
        return t;
    }
    // Expected places of the entries, breadth first.
    static std::vector<GlyphRecorder::Glyph> places(const std::vector<int>& ys, const std::vector<int>& perColumn,
                                                    const std::vector<Colour>& colours) {
        std::vector<GlyphRecorder::Glyph> out;
        std::size_t i = 0;
        for (std::size_t j = 0; j < perColumn.size(); ++j) {
            for (int k = 0; k < perColumn[j]; ++k, ++i) {
                // The index i runs on through all columns while j sets x. With columns of 2 and 4,
                // i = 2 is the first entry at x = 156. Empty colours mean 0x0421 throughout.
                out.push_back({152 * static_cast<int>(j) + 4, ys[i], colours.empty() ? Colour{0x0421} : colours[i]});
            }
        }
        return out;
    }
    GlyphRecorder canvas;

private:
    std::vector<MemoryBlock*> allocatedHere_;
};

TEST_F(PedigreeTest, FourGenerationsStandInColumnsCentredOnTheirChildren) {
    drawPedigree(canvas, distinct(), 4, 1);
    // The last column runs from 2 to 302 in steps of 20, and each child stands at the mean of its
    // parents: 2 and 22 give 12, 12 and 52 give 32, 32 and 112 give 72.
    const std::vector<int> ys = {72,  232, 32,  112, 192, 272, 12,  52,  92,  132, 172, 212, 252, 292, 2,
                                 22,  42,  62,  82,  102, 122, 142, 162, 182, 202, 222, 242, 262, 282, 302};
    EXPECT_EQ(canvas.glyphs, places(ys, {2, 4, 8, 16}, {}));
    EXPECT_EQ(canvas.textState().colour, 0x0421);
}

TEST_F(PedigreeTest, ThreeGenerationsAreHalfAsTall) {
    drawPedigree(canvas, distinct(), 3, 1);
    const std::vector<int> ys = {32, 112, 12, 52, 92, 132, 2, 22, 42, 62, 82, 102, 122, 142};
    EXPECT_EQ(canvas.glyphs, places(ys, {2, 4, 8}, {}));
}

TEST_F(PedigreeTest, ARepeatedAncestorIsRedWhereverItStands) {
    // Entry i has its parents at 2i + 2 and 2i + 3, so 11 is reached from the dam through 1 and 4.
    // Entries 14 to 29 are the fourth generation. There entry 20 repeats the ancestor of entry 3,
    // which is why entry 3 turns red with four generations and not with three.
    PedigreeTable t = distinct();
    t[2] = 500;   // the sire's sire ...
    t[11] = 500;  // ... is also a great-grandsire on the dam's side
    t[20] = 1003; // beyond the third generation: counts only in four-generation charts
    drawPedigree(canvas, t, 4, 1);
    std::vector<Colour> colours(30, 0x0421);
    colours[2] = colours[11] = 0x6800;
    colours[3] = colours[20] = 0x6800;
    const std::vector<int> ys4 = {72,  232, 32,  112, 192, 272, 12,  52,  92,  132, 172, 212, 252, 292, 2,
                                  22,  42,  62,  82,  102, 122, 142, 162, 182, 202, 222, 242, 262, 282, 302};
    EXPECT_EQ(canvas.glyphs, places(ys4, {2, 4, 8, 16}, colours));

    canvas.glyphs.clear();
    drawPedigree(canvas, t, 3, 1);
    std::vector<Colour> three(14, 0x0421);
    three[2] = three[11] = 0x6800;
    const std::vector<int> ys3 = {32, 112, 12, 52, 92, 132, 2, 22, 42, 62, 82, 102, 122, 142};
    EXPECT_EQ(canvas.glyphs, places(ys3, {2, 4, 8}, three));
}

TEST_F(PedigreeTest, UnknownAncestorsAndOtherDepthsDrawNothing) {
    PedigreeTable t = distinct();
    t[1] = kUnknownAncestor;
    t[5] = kUnknownAncestor;  // two unknown places are not a repeated ancestor
    drawPedigree(canvas, t, 3, 1);
    // Three generations have 2 + 4 + 8 = 14 places, less the two unknown ones. The ancestors
    // behind entry 1 are still drawn because the table holds them.
    EXPECT_EQ(canvas.glyphs.size(), 12u);
    for (const auto& g : canvas.glyphs) EXPECT_EQ(g.colour, 0x0421);
    canvas.glyphs.clear();
    drawPedigree(canvas, distinct(), 2, 1);
    drawPedigree(canvas, distinct(), 5, 1);
    EXPECT_TRUE(canvas.glyphs.empty());
}

TEST_F(PedigreeTest, ThePedigreeOfAPairFollowsTheAncestorsLinks) {
    // Sire 10 (by 12 out of 13) and dam 11 (by 12 out of 14): 12 appears twice.
    setAncestorSireLink(10, 12);
    setAncestorDamLink(10, 13);
    setAncestorSireLink(11, 12);
    setAncestorDamLink(11, 14);
    // Ends the lines here, so the third column stays empty. Without these links the chart would
    // depend on whatever the table held for the three ancestors.
    for (const std::uint32_t a : {12u, 13u, 14u}) {
        setAncestorSireLink(a, kUnknownAncestor);
        setAncestorDamLink(a, kUnknownAncestor);
    }
    drawPedigreeOf(canvas, 10, 11, 3, 1);
    const std::vector<GlyphRecorder::Glyph> want = {
        {4, 32, 0x0421}, {4, 112, 0x0421}, {156, 12, 0x6800}, {156, 52, 0x0421}, {156, 92, 0x6800}, {156, 132, 0x0421}};
    EXPECT_EQ(canvas.glyphs, want);
    canvas.glyphs.clear();
    // One unknown parent is enough to suppress the whole chart, even though the dam is known.
    drawPedigreeOf(canvas, kUnknownAncestor, 11, 3, 1);
    drawPedigreeOf(canvas, 10, 11, 6, 1);
    EXPECT_TRUE(canvas.glyphs.empty());
}

}  // namespace
