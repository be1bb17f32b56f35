/*
 * Follows a character code to its printed cell: fetchGlyph takes the picture from the program
 * glyph tables, the built-in half-width katakana or the typeface, thickens it where the font or
 * the source calls for it, and returns the cell size. Pictures hold one bit a pixel, the leftmost
 * in the top bit, with rows padded to whole bytes. The selected font, the program glyphs and the
 * half-width switch are global state, so the fixture resets all three around each test. Tests
 * outside the fixture need no typeface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/Glyphs.h"
#include "platform/GlyphSource.h"

namespace {

using namespace qv;
using Glyph = std::array<std::uint8_t, kGlyphBufferBytes>;

// For a width of 12 a row takes (12 + 7) / 8 = 2 bytes, so pixel (9, 3) is in byte 3 * 2 + 1 = 7
// under the mask 0x40.
bool pixel(const Glyph& g, int width, int x, int y) {
    return (g[static_cast<std::size_t>(y * ((width + 7) / 8) + x / 8)] & (0x80u >> (x % 8))) != 0;
}

// Counts the whole buffer, so a result of 0 also rules out stray bits behind the cell.
int pixelCount(const Glyph& g) {
    int n = 0;
    for (std::uint8_t b : g) n += __builtin_popcount(b);
    return n;
}

// A glyph with a recognisable picture: the diagonal of its cell.
template <std::size_t N>
std::array<std::uint8_t, N> diagonal(int size) {
    // N must be size rows of pitch bytes: 24 pixels need 3 * 24 = 72 bytes, 12 pixels need 2 * 12
    // = 24.
    std::array<std::uint8_t, N> bits{};
    const int pitch = (size + 7) / 8;
    for (int i = 0; i < size; ++i) bits[static_cast<std::size_t>(i * pitch + i / 8)] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
    return bits;
}

class GlyphsTest : public testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test body does not run.
        if (!plat::typefaceAvailable(plat::Typeface::gothic)) GTEST_SKIP() << "IPA fonts are not installed";
        restoreFont();
        clearProgramGlyphs();
        setHalfWidthFlag(0);
    }
    void TearDown() override {
        restoreFont();
        clearProgramGlyphs();
        setHalfWidthFlag(0);
    }

    static Glyph fetch(std::uint16_t code, GlyphCell* cell = nullptr) {
        // Starts from zeros, as the expected glyphs do, so whole buffers can be compared even
        // where the cell is smaller.
        Glyph g{};
        const GlyphCell c = fetchGlyph(code, g);
        if (cell != nullptr) *cell = c;
        return g;
    }
};

// Two JIS rows share one lead byte. An odd row starts at trail 0x40 (0x21 + 0x1F) and an even one
// at 0x9F (0x21 + 0x7E). Trail 0x7F is not used, so 0x775F ends in 0x7E and 0x7760 goes on at
// 0x80.
TEST(JisToShiftJis, ConvertsBothRowParitiesAndTheSkippedTrailByte) {
    const struct {
        std::uint16_t jis, sjis;
    } cases[] = {
        {0x2121, 0x8140}, {0x3021, 0x889F}, {0x7621, 0xEB9F}, {0x7643, 0xEBC1},
        {0x7721, 0xEC40}, {0x775F, 0xEC7E}, {0x7760, 0xEC80}, {0x777E, 0xEC9E},
    };
    for (const auto& c : cases) EXPECT_EQ(jisToShiftJis(c.jis), c.sjis) << std::hex << c.jis;
}

TEST_F(GlyphsTest, ProgramGlyphsLiveInTwoBlocksOnly) {
    const auto bits = diagonal<32>(16);
    // Codes just outside the two rows: 0x7620 lies before the first cell, 0x767F after the last
    // cell of its row, 0x7821 in the row after. The setters return 1 when they store a glyph and 0
    // when they refuse it.
    EXPECT_EQ(setCustomGlyph16(0x7620, bits), 0);
    EXPECT_EQ(setCustomGlyph16(0x7821, bits), 0);
    EXPECT_EQ(isProgramGlyphCode(0x767F), 0);
    EXPECT_EQ(setCustomGlyph16(0x777E, bits), 1);
    EXPECT_EQ(setCustomGlyph24(0x7630, diagonal<72>(24)), 0);
    EXPECT_EQ(setCustomGlyph12(0x7634, diagonal<24>(12)), 1);

    Glyph g{};
    glyphBits16(0x777E, g);
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), g.begin()));
}

TEST_F(GlyphsTest, ACodeOfTheProgramRangePrintsItsTableGlyphNeverTheFonts) {
    // Blank until installed, whatever the font would draw there.
    EXPECT_EQ(pixelCount(fetch(0xEB9F)), 0);

    auto bits = diagonal<32>(16);
    setCustomGlyph16(0x7621, bits);
    selectFont(kFontMincho16);  // no thickening, so the picture comes through as it is
    GlyphCell cell;
    const Glyph g = fetch(0xEB9F, &cell);
    EXPECT_EQ(cell, (GlyphCell{16, 16}));
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), g.begin()));
}

TEST_F(GlyphsTest, ProgramGlyphsKeepTheirPictureInTheCellsOfOtherFonts) {
    setCustomGlyph16(0x7621, diagonal<32>(16));
    selectFont(kFontGothic48);
    GlyphCell cell;
    const Glyph g = fetch(0xEB9F, &cell);
    EXPECT_EQ(cell, (GlyphCell{48, 48}));
    // The diagonal, three times as large: read at 48-pixel rows, not at 16-pixel ones.
    for (int i = 0; i < 48; ++i) EXPECT_TRUE(pixel(g, 48, i, i - i % 3)) << i;
    // This comes from source pixel (40 / 3, 2 / 3) = (13, 0), which is off the diagonal. The loop
    // above reads the first of the three rows made from each source row: i = 5 looks at (5, 3),
    // from source (1, 1).
    EXPECT_FALSE(pixel(g, 48, 40, 2));
}

TEST_F(GlyphsTest, RomanNumeralsPrintTheNumeralGlyphOfTheFontsSize) {
    setCustomGlyph24(0x7634, diagonal<72>(24));
    setCustomGlyph24(0x7633, diagonal<72>(24));
    // With a 32-pixel numeral installed as well, the blank 36-pixel cell below shows that no other
    // size is scaled to fit.
    setCustomGlyph32(0x7633, diagonal<128>(32));
    EXPECT_EQ(romanNumeralGlyphCode(0x8759), 0x7634);
    EXPECT_EQ(romanNumeralGlyphCode(0x8757), 0);

    selectFont(kFontGothic24);
    GlyphCell cell;
    Glyph g = fetch(0x8759, &cell);  // Ⅵ
    EXPECT_EQ(cell, (GlyphCell{24, 24}));
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(pixel(g, 24, i, i));
    g = fetch(0x8756);  // Ⅲ
    // Exactly one pixel a row: the numeral is not thickened.
    EXPECT_EQ(pixelCount(g), 24);

    // No 36-pixel numeral: a blank cell.
    selectFont(kFontGothic36);
    g = fetch(0x8756, &cell);
    EXPECT_EQ(cell, (GlyphCell{36, 36}));
    EXPECT_EQ(pixelCount(g), 0);
}

TEST_F(GlyphsTest, TheDefaultFontThickensTableFontsDoNotButBuiltInKatakanaAlwaysAre) {
    // "Ａ" in the default font is the rendering, thickened.
    Glyph plain{};
    renderDoubleByteGlyph(0x8260, plain);
    Glyph thick = plain;
    emboldenGlyph(thick, 0, 0);
    // If thickening changed nothing, the comparison below could not tell the two apart.
    ASSERT_NE(plain, thick);
    EXPECT_EQ(fetch(0x8260), thick);

    selectFont(kFontMincho16);
    Glyph mincho{};
    renderDoubleByteGlyph(0x8260, mincho);
    EXPECT_EQ(fetch(0x8260), mincho);

    // Half-width katakana are thickened whatever the font.
    setHalfWidthFlag(1);
    Glyph kana{};
    // The table starts at ァ (0x8340), so ア (0x8341) has index 1. The Mincho font is still
    // selected, which by itself would leave the glyph thin.
    const auto builtIn = halfWidthKatakanaGlyph(1);  // ア
    std::copy(builtIn.begin(), builtIn.end(), kana.begin());
    emboldenHalfWidthGlyph(8, kana);
    EXPECT_EQ(fetch(0x8341), kana);
}

TEST_F(GlyphsTest, HalfWidthSwitchPrintsKatakanaDigitsAndTheLongMarkInHalfCells) {
    // The expected half cells are the single-byte renderings of the matching ASCII characters, not
    // narrowed full-width glyphs.
    Glyph zero{};
    renderSingleByteGlyph('0', zero);
    Glyph dash{};
    renderSingleByteGlyph('-', dash);

    EXPECT_EQ(halfWidthApplies(0x824F), 0);  // off
    setHalfWidthFlag(2);
    EXPECT_EQ(halfWidthApplies(0x824F), 0);  // only 1 switches it on
    setHalfWidthFlag(1);

    GlyphCell cell;
    EXPECT_EQ(fetch(0x824F, &cell), zero);  // "０"
    EXPECT_EQ(cell, (GlyphCell{8, 16}));
    EXPECT_EQ(fetch(0x815B), dash);  // "ー"
    fetch(0x8396, &cell);            // ヶ, the last katakana
    EXPECT_EQ(cell, (GlyphCell{8, 16}));
    EXPECT_EQ(halfWidthApplies(0x8397), 0);
    EXPECT_EQ(halfWidthApplies(0x8260), 0);  // "Ａ" stays full width
}

TEST_F(GlyphsTest, SpacesAreBlankCellsOfTheirWidths) {
    GlyphCell cell;
    EXPECT_EQ(pixelCount(fetch(0x20, &cell)), 0);
    EXPECT_EQ(cell, (GlyphCell{8, 16}));
    EXPECT_EQ(pixelCount(fetch(0x8140, &cell)), 0);
    EXPECT_EQ(cell, (GlyphCell{16, 16}));
    selectFont(kFontVerticalGothic16);
    EXPECT_EQ(pixelCount(fetch(0x20, &cell)), 0);
    // The vertical font lays the cell on its side: 8 by 16 becomes 16 by 8.
    EXPECT_EQ(cell, (GlyphCell{16, 8}));
}

TEST_F(GlyphsTest, SingleBytesOfATableFontKeepTheLeftHalfOfTheirCell) {
    selectFont(kFontGothic24);
    GlyphCell cell;
    const Glyph g = fetch('W', &cell);
    EXPECT_EQ(cell, (GlyphCell{12, 24}));
    // A blank glyph would pass the emptiness checks below, so some ink is required first.
    ASSERT_GT(pixelCount(g), 10);
    // Rows of two bytes, nothing past pixel 12.
    for (int row = 0; row < 24; ++row) EXPECT_EQ(g[static_cast<std::size_t>(row * 2 + 1)] & 0x0F, 0);
    // The cell ends at 24 rows * 2 bytes = 48.
    for (std::size_t i = 48; i < g.size(); ++i) EXPECT_EQ(g[i], 0);
}

TEST(Embolden, ThickensSixteenRowsTowardsOneSideAndDropsWhatLeavesTheRow) {
    // There is no fixture here, and thickening depends on the selected font, so the test sets the
    // default font itself and restores it at the end.
    restoreFont();
    std::array<std::uint8_t, 32> one{};
    one[0] = 0x81;
    one[15] = 0x10;
    one[16] = 0xFF;  // past the 16 rows of a single-byte glyph
    auto thick = one;
    emboldenGlyph(thick, 1, 1);  // program glyphs always thicken to the left
    // 0x81 gains the left neighbour of its last pixel, 0x02, and becomes 0x83; the neighbour of
    // its first pixel would leave the row.
    EXPECT_EQ(thick[0], 0x83);
    EXPECT_EQ(thick[15], 0x30);
    EXPECT_EQ(thick[16], 0xFF);

    std::array<std::uint8_t, 32> two{};
    two[0] = 0x80;
    two[1] = 0x01;
    emboldenGlyph(two, 0, 1);
    EXPECT_EQ(two[0], 0x80);  // the leftmost pixel has nowhere to go
    EXPECT_EQ(two[1], 0x03);

    // With a table font selected the call leaves the picture alone, even for a program glyph.
    selectFont(kFontGothic24);
    auto untouched = one;
    emboldenGlyph(untouched, 1, 1);
    EXPECT_EQ(untouched, one);
    restoreFont();
}

TEST(HalfWidthKatakanaTable, EveryGlyphIsDrawnAndOutOfRangeIsBlank) {
    for (int i = 0; i < kHalfWidthKatakanaCount; ++i) {
        const auto g = halfWidthKatakanaGlyph(i);
        EXPECT_TRUE(std::any_of(g.begin(), g.end(), [](std::uint8_t b) { return b != 0; })) << i;
    }
    // The indexes just before and just after the table must give a blank glyph, not a read outside
    // it.
    for (int i : {-1, kHalfWidthKatakanaCount}) {
        const auto g = halfWidthKatakanaGlyph(i);
        EXPECT_TRUE(std::all_of(g.begin(), g.end(), [](std::uint8_t b) { return b == 0; }));
    }
}

}  // namespace
