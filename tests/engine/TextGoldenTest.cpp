// Text where the picture is the behaviour: each test prints into a small Surface and compares
// it with tests/golden/text/<name>.png (QV_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/Glyphs.h"
#include "engine/SurfacePrimitives.h"
#include "engine/TextCanvas.h"
#include "platform/GlyphSource.h"
#include "platform/SjisLiteral.h"
#include "tests/support/GoldenPng.h"

namespace {

using namespace qv;
using namespace plat::literals;

constexpr Colour kPaper = 0x6F7B;  // light warm grey
constexpr Colour kRed = 0x5C00 | 0x0021;
constexpr Colour kGreen = 0x0260;
constexpr Colour kBlue = 0x0018;

class TextGolden : public testing::Test {
protected:
    void SetUp() override {
        if (!plat::typefaceAvailable(plat::Typeface::gothic) || !plat::typefaceAvailable(plat::Typeface::mincho)) {
            GTEST_SKIP() << "IPA fonts are not installed";
        }
        restoreFont();
        setHalfWidthFlag(0);
        clearProgramGlyphs();
        setPaletteColour(0, kNearBlack);
        setPaletteColour(1, kRed);
        setPaletteColour(2, kGreen);
        setPaletteColour(3, kBlue);
        setPaletteColour(7, 0x7FFF);
    }
    void TearDown() override {
        restoreFont();
        setHalfWidthFlag(0);
        for (int i = 0; i < 16; ++i) setPaletteColour(i, 0);
    }

    // A w x h Surface filled with paper, and a canvas over all of it printing ink.
    void paper(int w, int h) {
        surface_.bindSurfaceToWindow(0, w, h, 0);
        ASSERT_EQ(surface_.createSurfaceBitmap(), 1);
        canvas_.attachCanvasToSurface(surface_);
        canvas_.fillRect(0, 0, w, h, kFillSolid, kRasterCopy, kPaper);
        canvas_.setTextColour(kRasterTransparent, kNearBlack, 0);
    }

    Surface surface_;
    TextCanvas canvas_;
};

TEST_F(TextGolden, QuitCaption) {
    paper(120, 20);
    canvas_.printText(4, 2, "Quorvel の終了"_sj, 0xFFFF);
    EXPECT_TRUE(qvtest::matchesGolden("text", "quit_caption", surface_));
}

TEST_F(TextGolden, Escapes) {
    paper(232, 124);
    // Palette colours, then the background that only a copy-mode glyph shows.
    canvas_.printText(4, 2, "\x1b" "C1" "赤\x1b" "C2" "緑\x1b" "C3" "青\x1b" "C0" "の文字"_sj, 0xFFFF);
    canvas_.printText(4, 22, "\x1b" "Bf\x1b" "C7\x1b" "M0" "背景つき\x1b" "M4" "透明\x1b" "C0"_sj, 0xFFFF);
    // Shading takes every other pixel; ESC S changes nothing.
    canvas_.printText(4, 42, "\x1b" "N1" "網かけ\x1b" "N0" "普通\x1b" "S3" "ESC S"_sj, 0xFFFF);
    // Half width: katakana, digits and the long mark in half cells; kanji stay whole.
    canvas_.printText(4, 62, "\x1b" "H1" "ダービー１２３馬\x1b" "H0" "ダービー"_sj, 0xFFFF);
    // An escape with an unknown letter in between still ends in its own letter.
    canvas_.printText(4, 82, "\x1b" "x" "C1" "赤\x1b" "Cz" "のまま"_sj, 0xFFFF);
    canvas_.printText(4, 102, "\x1b" "C0" "TAB\t|\r" "CR"_sj, 0xFFFF);
    EXPECT_TRUE(qvtest::matchesGolden("text", "escapes", surface_));
}

TEST_F(TextGolden, FormattedLineInSeveralFonts) {
    paper(520, 136);
    const char* format = "%s %5d頭 %w位 %k円"_sj;
    const auto line = [&](int font, int y) {
        if (font >= 0) selectFont(font);
        canvas_.printAt(4, y, format, "賞金"_sj.c_str(), 1234, 3, 12345);
        restoreFont();
    };
    line(-1, 2);
    line(kFontMincho16, 22);
    line(kFontGothic24, 42);
    line(kFontGothic32, 70);
    line(kFontGothic12, 106);
    line(kFontGothic10, 120);
    EXPECT_TRUE(qvtest::matchesGolden("text", "formatted_fonts", surface_));
}

TEST_F(TextGolden, VerticalFonts) {
    paper(120, 264);
    const char* column = "縦書き「テスト」です。ー１Ａab"_sj;
    selectFont(kFontVerticalGothic16);
    canvas_.printText(96, 4, column, 0xFFFF);
    selectFont(kFontVerticalGothic12);
    canvas_.printText(76, 4, column, 0xFFFF);
    selectFont(kFontVerticalGothic32);
    canvas_.printText(36, 4, "縦「長音ー」。"_sj, 0xFFFF);
    selectFont(kFontVerticalGothic8);
    canvas_.printText(4, 4, column, 0xFFFF);
    restoreFont();
    EXPECT_TRUE(qvtest::matchesGolden("text", "vertical_fonts", surface_));
}

TEST_F(TextGolden, GlyphsClipAtTheCanvasAndTheSurface) {
    paper(96, 48);
    // A canvas hanging over the top-left corner of the Surface, with a local clip that cuts
    // its right side; text runs off every edge, some from negative coordinates.
    TextCanvas corner;
    corner.attachCanvasToSurface(surface_);
    corner.setCanvasArea({-8, -6, 60, 30});
    corner.setCanvasClip({0, 0, 50, 30});
    corner.setTextColour(kRasterCopy, kNearBlack, 0x7FFF);
    corner.printText(-5, -3, "端の文字列"_sj, 0xFFFF);
    corner.printText(-12, 14, "ABCDEFGHIJ"_sj, 0xFFFF);

    // A big glyph over the bottom-right corner of the Surface.
    canvas_.setTextColour(kRasterCopy, kBlue, 0x7FFF);
    selectFont(kFontGothic48);
    canvas_.printText(70, 26, "角"_sj, 0xFFFF);
    restoreFont();
    ASSERT_TRUE(qvtest::matchesGolden("text", "clipping", surface_));

    // Outside the canvas's clip nothing changed.
    for (int y = 0; y < 24; ++y) {
        for (int x = 42; x < 70; ++x) EXPECT_EQ(*surface_.surfacePixelAddress(x, y), kPaper) << x << "," << y;
    }
}

}  // namespace
