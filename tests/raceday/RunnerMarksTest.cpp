// The race day's name lines with their origin marks: which horses carry which mark, where the
// mark and the name go at either size, and the six glyphs as the player sees them.
#include "raceday/RunnerMarks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Fonts.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "platform/GlyphSource.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

using RunnerMarksTest = AfterRaceFixture;

constexpr Colour kMarkSheetPaper = 0x7BDE;

// A canvas over a Surface of its own, on paper, printing in dark ink in the font of the size.
class MarkSheet {
public:
    MarkSheet(int w, int h) {
        surface_.bindSurfaceToWindow(0, w, h, 0);
        EXPECT_EQ(surface_.createSurfaceBitmap(), 1);
        canvas_.attachCanvasToSurface(surface_);
        canvas_.fillRect(0, 0, w, h, 0, kRasterCopy, kMarkSheetPaper);
        canvas_.setTextColour(kRasterTransparent, kNearBlack, 0);
    }
    TextCanvas& canvas() { return canvas_; }
    qvtest::Rgb555Image image() const { return qvtest::imageFromSurface(surface_); }
    // The glyph's set pixels in ink, read bit by bit.
    void stamp(std::uint32_t kind, std::uint32_t size, int x, int y) {
        const int n = size == 0 ? 12 : 24;
        const auto bits = originMarkGlyph(kind, size);
        for (int row = 0; row < n; ++row) {
            for (int col = 0; col < n; ++col) {
                if (bits[static_cast<std::size_t>(row * ((n + 7) / 8) + col / 8)] & (0x80u >> (col % 8))) {
                    canvas_.putPixel(x + col, y + row, kNearBlack);
                }
            }
        }
    }

private:
    Surface surface_;
    TextCanvas canvas_;
};

// The first horse of the main table bred abroad, and the first bred at home.
std::uint32_t firstMainHorse(bool foreignBred) {
    for (std::uint32_t h = 0; h < kFirstAbroadHorseId; ++h) {
        if (isMainHorseId(h) && horseName(h)[0] != '\0' && isForeignBredHorse(h) == foreignBred) return h;
    }
    return kNoHorse;
}

TEST_F(RunnerMarksTest, EachTableOfHorsesCarriesItsMark) {
    startWorld();
    const struct {
        const char* what;
        std::uint32_t horse, kind;
    } cases[] = {
        {"bred abroad, raced at home", firstMainHorse(true), 0},
        {"bred at home", firstMainHorse(false), kNoOriginMark},
        {"abroad", kFirstAbroadHorseId, 1},
        {"Oceania", kFirstOceaniaHorseId, 1},
        {"local track", kFirstPublicHorseId, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.horse, kNoHorse) << "the kit's world lacks such a horse";
        EXPECT_EQ(originMarkKind(c.horse), c.kind);
    }
    EXPECT_EQ(originMarkKind(kNoHorse), kNoOriginMark);
    for (std::uint32_t kind = 0; kind < kOriginMarkKinds; ++kind) {
        EXPECT_EQ(originMarkGlyph(kind, 0).size(), 12u * 2);
        EXPECT_EQ(originMarkGlyph(kind, 1).size(), 24u * 3);
    }
    EXPECT_TRUE(originMarkGlyph(kNoOriginMark, 1).empty());
}

// The small mark once at x, the large one at x and x - 1; the name 2 pixels after the mark's
// cell, or 2 pixels after x without a mark.
TEST_F(RunnerMarksTest, TheNameStartsTwoPixelsAfterTheMark) {
    if (!plat::typefaceAvailable(plat::Typeface::gothic)) GTEST_SKIP() << "IPA fonts are not installed";
    startWorld();
    const struct {
        const char* what;
        std::uint32_t horse, size;
        int nameOffset;
    } cases[] = {
        {"bred abroad, large", firstMainHorse(true), 1, 26},  {"bred abroad, small", firstMainHorse(true), 0, 14},
        {"local track, large", kFirstPublicHorseId, 1, 26},   {"abroad, small", kFirstAbroadHorseId, 0, 14},
        {"bred at home, large", firstMainHorse(false), 1, 2}, {"bred at home, small", firstMainHorse(false), 0, 2},
    };
    constexpr int kMarkX = 10, kMarkY = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selectFont(c.size == 0 ? kFontGothic12 : kFontGothic24);
        MarkSheet drawn(320, 32), expected(320, 32);
        drawRunnerMarks(drawn.canvas(), c.horse, kMarkX, kMarkY, c.size);
        const std::uint32_t kind = originMarkKind(c.horse);
        if (kind != kNoOriginMark) {
            expected.stamp(kind, c.size, kMarkX, kMarkY);
            if (c.size == 1) expected.stamp(kind, c.size, kMarkX - 1, kMarkY);
        }
        expected.canvas().printText(kMarkX + c.nameOffset, kMarkY, horseName(c.horse), 0xFFFF);
        restoreFont();
        const qvtest::Rgb555Image got = drawn.image(), want = expected.image();
        int differing = 0, firstX = -1;
        for (std::size_t i = 0; i < got.pixels.size(); ++i) {
            if (got.pixels[i] == want.pixels[i]) continue;
            if (differing++ == 0) firstX = static_cast<int>(i) % got.width;
        }
        EXPECT_EQ(differing, 0) << "pixels differ, the first in column " << firstX;
    }
}

// The three marks at both sizes beside their horses' names, in the fonts the race day prints
// them with: the large ones as the paddock shows its runner, the small ones as the day's
// results list the second and third.
TEST_F(RunnerMarksTest, TheMarksAsTheyLookBesideTheirNames) {
    if (!plat::typefaceAvailable(plat::Typeface::gothic)) GTEST_SKIP() << "IPA fonts are not installed";
    startWorld();
    const std::uint32_t horses[] = {firstMainHorse(true), kFirstAbroadHorseId, kFirstPublicHorseId,
                                    firstMainHorse(false)};
    MarkSheet sheet(640, 120);
    selectFont(kFontGothic24);
    for (int i = 0; i < 4; ++i) drawRunnerMarks(sheet.canvas(), horses[i], 8, 4 + 28 * i, 1);
    restoreFont();
    selectFont(kFontGothic12);
    for (int i = 0; i < 4; ++i) drawRunnerMarks(sheet.canvas(), horses[i], 360, 4 + 16 * i, 0);
    restoreFont();
    EXPECT_TRUE(qvtest::matchesGolden("runner_marks", "marks_and_names", sheet.image()));
}

}  // namespace
}  // namespace qv::test
