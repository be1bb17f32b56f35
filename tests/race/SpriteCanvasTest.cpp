// The sprite canvas: clipping, the two row orders of 16-bit canvases, transparency, the silk
// painting and the recoloured stamps the loaders compose runner frames with.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "race/rules/RaceColours.h"
#include "race/rules/SpriteCanvas.h"

namespace qv {
namespace {

// The nine placeholders 146 to 154 are three parts of three shades: (index - 146) / 3 gives
// jacket, sleeves or cap, and the remainder gives light, middle or dark. For 150 that is 4 / 3 =
// 1, remainder 1: the middle shade of the sleeves. 145 and 155 guard both ends of the range.
TEST(SilkColours, PaintsEachPlaceholderWithItsShadeAndLeavesTheRest) {
    struct Case {
        std::uint8_t before;
        std::uint8_t after;
        const char* what;
    };
    // Racing colour 6 (pink) on the jacket, 2 (red) on the sleeves, bracket 3 (blue) on the cap.
    const Case cases[] = {
        {146, 132, "jacket light"},
        {147, 133, "jacket middle"},
        {148, 40, "jacket dark"},
        {149, 122, "sleeves light"},
        {150, 123, "sleeves middle"},
        {151, 35, "sleeves dark"},
        {152, 124, "cap light"},
        {153, 125, "cap middle"},
        {154, 36, "cap dark"},
        {0, 0, "transparent"},
        {155, 155, "past the placeholders"},
        {145, 145, "before them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint8_t pixel = c.before;
        // The pixel is repainted in place. The arguments after the count are the jacket colour,
        // the sleeve colour and the cap's bracket.
        applySilkColours(&pixel, 1, 6, 2, 3);
        EXPECT_EQ(pixel, c.after);
    }
}

TEST(SilkColours, TheTablesKeepTheFixedEntries) {
    // In five bits a channel, 0x7C1F is full red and blue without green, and 0x4210 is the grey
    // with 16 in each channel.
    for (int k : {0, 1, 2, 5}) EXPECT_EQ(raceColourTable(k)[0], 0x7C1F) << "table " << k;
    for (int k : {3, 4}) EXPECT_EQ(raceColourTable(k)[0], 0x4210) << "table " << k;
    for (int i : {0, 26, 33, 100, 154}) EXPECT_EQ(raceColourTable(2)[i], raceColourTable(0)[i]) << i;
    // Entry 0 is left out because the first loop has already checked it in both tables.
    for (int i = 1; i < 160; ++i) ASSERT_EQ(raceColourTable(5)[i], raceColourTable(1)[i]) << i;
    for (int i = 1; i < 256; ++i) {
        const std::uint16_t v = raceColourTable(3)[i];
        // Shifts bind tighter than &, so each term takes one five-bit channel, and the entry is
        // grey when all three are equal.
        ASSERT_TRUE((v >> 10 & 31) == (v >> 5 & 31) && (v & 31) == (v >> 5 & 31)) << "grey " << i;
    }
}

TEST(SpriteCanvasClipping, DrawsOnlyWhatFallsInsideTheClip) {
    struct Case {
        int x, y, w, h;
        std::vector<int> drawnColumns;  // of row 1 (the clip's only rows are 1 and 2)
        const char* what;
    };
    // An 8 x 4 canvas clipped to columns 2-5 and rows 1-2; the source's pixel is its column + 1.
    const Case cases[] = {
        {0, 1, 8, 1, {2, 3, 4, 5}, "wider than the clip from its left: starts with column cx - x"},
        {-3, 1, 6, 1, {2}, "starting far left"},
        {5, 1, 3, 1, {5}, "cut at the right"},
        {-1, 1, 2, 1, {}, "its last column one left of the clip"},
        {6, 1, 2, 1, {}, "starting at the clip's right edge"},
        {2, 3, 2, 1, {}, "below the clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint8_t, 32> pixels{};
        SpriteCanvas canvas;
        initSpriteCanvas(canvas, 8, 4, pixels.data(), -1, 0, 0, 0);
        // The clip is x, y, width, height. A sprite of 6 columns at x = -3 covers columns -3 to 2,
        // so only column 2 is drawn, from source column 5 with the value 6.
        canvas.clip = {2, 1, 4, 2};
        std::vector<std::uint8_t> source(static_cast<std::size_t>(c.w) * c.h);
        for (int i = 0; i < c.w; ++i) source[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
        blitOpaque(canvas, c.x, c.y, c.w, c.h, source.data(), kFullStride);
        std::vector<int> drawn;
        for (int x = 0; x < 8; ++x) {
            // Row 1 starts at index 8. Source values start at 1, so a 0 here means the column was
            // not drawn.
            if (pixels[8 + static_cast<std::size_t>(x)] != 0) {
                drawn.push_back(x);
                EXPECT_EQ(pixels[8 + static_cast<std::size_t>(x)], x - c.x + 1)
                    << "column " << x << " from its own source";
            }
        }
        EXPECT_EQ(drawn, c.drawnColumns);
    }
}

TEST(SpriteCanvasRows, ScreenRowsRunDownOrUpByTheOrientation) {
    std::vector<std::uint16_t> buffer(800 * 3, 0);
    const std::uint8_t white = 32;
    // The selected table is shared by all canvases, so the test picks its own and does not rely on
    // what an earlier test left.
    selectColourTable(0);
    SpriteCanvas topDown;
    initSpriteCanvas(topDown, 800, 2, buffer.data(), -1, 1, 0, 0);
    blitOpaque(topDown, 0, 1, 1, 1, &white, kFullStride);
    EXPECT_NE(buffer[800], 0) << "row 1 of a top-down canvas is 800 pixels after row 0";
    // Both canvases put their row 1 at buffer[800], so the first pixel must be wiped or it would
    // satisfy the second check as well.
    std::fill(buffer.begin(), buffer.end(), 0);
    SpriteCanvas bottomUp;
    // A bottom-up canvas is given the address of its row 0, the last row in memory: 1600 - 800 =
    // 800 for row 1.
    initSpriteCanvas(bottomUp, 800, 2, buffer.data() + 1600, 1, 1, 0, 0);
    blitOpaque(bottomUp, 0, 1, 1, 1, &white, kFullStride);
    EXPECT_NE(buffer[800], 0) << "row 1 of a bottom-up canvas is 800 pixels before row 0";
    EXPECT_EQ(buffer[1600], 0);
}

TEST(SpriteCanvasColourTables, AnUnknownTableKeepsTheCurrentOne) {
    // Table 2 is chosen because a fall back to table 0 would then be noticed.
    selectColourTable(2);
    selectColourTable(6);
    EXPECT_EQ(currentColourTableNumber(), 2);
    selectColourTable(-1);
    EXPECT_EQ(currentColourTableNumber(), 2);
    // The selection outlives the test, so it is set back to table 0 for the tests that follow.
    selectColourTable(0);
}

TEST(SpriteCanvasRecolouring, KindThreeCutsAHoleWhereKindZeroCopies) {
    const std::uint8_t source[4] = {0, 148, 153, 7};
    for (int kind : {0, 3}) {
        SCOPED_TRACE(kind);
        // The background of 9 tells a skipped pixel, which stays 9, from the hole, which is
        // written as 0.
        std::array<std::uint8_t, 4> pixels{9, 9, 9, 9};
        SpriteCanvas canvas;
        initSpriteCanvas(canvas, 4, 1, pixels.data(), -1, 0, 0, 0);
        blitRecoloured(canvas, 0, 0, 4, 1, source, kind, 5);
        EXPECT_EQ(pixels[0], 9) << "index 0 is skipped";
        EXPECT_EQ(pixels[1], kind == 3 ? 0 : 148);
        // 153 is the second of the cap's placeholders 152 to 154, hence shade 1, counted from 0.
        EXPECT_EQ(pixels[2], bracketColourShade(5, 1)) << "the middle shade of bracket 5";
        EXPECT_EQ(pixels[3], 7);
    }
    std::array<std::uint8_t, 4> untouched{9, 9, 9, 9};
    SpriteCanvas canvas;
    initSpriteCanvas(canvas, 4, 1, untouched.data(), -1, 0, 0, 0);
    // Even the plain index 7, which kinds 0 and 3 copy, is left out.
    blitRecoloured(canvas, 0, 0, 4, 1, source, 4, 5);
    EXPECT_EQ(untouched, (std::array<std::uint8_t, 4>{9, 9, 9, 9})) << "kind 4 draws nothing";
}

TEST(SpriteCanvasStamps, EachFrameGetsItsOwnSprite) {
    // Two frames of 3 x 2 lie one after the other, 6 bytes each. The place (1, 1) is byte 1 * 3 +
    // 1 = 4 of a frame, so the second sprite lands on byte 10.
    std::vector<std::uint8_t> frames(2 * 3 * 2, 1);
    const std::uint8_t sprites[2] = {5, 6};
    stampSpriteFrames(3, 2, 2, frames.data(), 1, 1, 1, 1, sprites);
    EXPECT_EQ(frames[4], 5);
    EXPECT_EQ(frames[6 + 4], 6);
    stampSpriteFrames(0, 2, 2, frames.data(), 0, 0, 1, 1, sprites);  // nothing for an empty frame
    EXPECT_EQ(frames[0], 1);
}

}  // namespace
}  // namespace qv
