/*
 * Turns text designs of glyphs into the bytes of the font file and checks where the pixels land,
 * which designs are refused, and that the engine reads the result back. The first tests work in
 * memory on what buildFontFile returns. The fixture's tests write a real file into a temporary
 * folder, load it with loadCustomGlyphs and compare glyph bits or a printed picture. They share
 * the engine's global font memory, loaded glyphs and selected font, so the fixture resets these
 * before and after a test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/Glyphs.h"
#include "engine/SurfacePrimitives.h"
#include "engine/TextCanvas.h"
#include "platform/Files.h"
#include "platform/GlyphSource.h"
#include "platform/SjisLiteral.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/FontWriter.h"

namespace {

using namespace qv;
using namespace plat::literals;
namespace fs = std::filesystem;

std::string designsText() {
    // Opened as binary so that line ends reach the builder as they are stored.
    std::ifstream in(fs::path(QV_SOURCE_DIR) / "data" / "glyphs" / "program_glyphs.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A designs file of the right shape whose glyphs are all blank, with one block changed.
std::string blankDesigns() {
    std::string text;
    // After its header a block is size rows of size dots and a line break, so pixel (x, y) stands
    // at y * (size + 1) + x. The tests below rely on this to place their pixels.
    auto block = [&](int size, unsigned code) {
        char header[40];
        std::snprintf(header, sizeof header, "glyph %d 0x%04X\n", size, code);
        text += header;
        for (int row = 0; row < size; ++row) text += std::string(static_cast<std::size_t>(size), '.') + "\n";
    };
    // 0x7621 to 0x7643 are 35 codes; with four numerals in each of three sizes the designs hold 47
    // glyphs.
    for (unsigned code = 0x7621; code <= 0x7643; ++code) block(16, code);
    for (int size : {24, 32, 12})
        for (unsigned code = 0x7631; code <= 0x7634; ++code) block(size, code);
    return text;
}

TEST(FontWriter, TheKitsDesignsMakeAWholeFileWithEveryGlyphDrawn) {
    std::array<std::uint8_t, kit::kFontFileBytes> file{};
    std::string error;
    ASSERT_TRUE(kit::buildFontFile(designsText(), file, error)) << error;
    auto drawn = [&](std::size_t offset, std::size_t bytes) {
        for (std::size_t i = 0; i < bytes; ++i)
            if (file[offset + i] != 0) return true;
        return false;
    };
    // A 16-pixel row takes 2 bytes, so a glyph takes 32 and glyph k starts at 32 * k.
    for (std::size_t k = 0; k < 35; ++k) EXPECT_TRUE(drawn(32 * k, 32)) << "16 x 16 glyph " << k;
    for (std::size_t k = 0; k < 4; ++k) {
        // Numerals follow the 35 * 32 = 1,120 bytes of marks. A glyph of 24 pixels takes 3 * 24 =
        // 72 bytes, so the next size starts at 1,120 + 4 * 72 = 1,408; four of 128 bytes lead to
        // 1,920. Rows of 12 pixels are padded to 2 bytes, which gives 24.
        EXPECT_TRUE(drawn(1'120 + 72 * k, 72)) << "24 x 24 numeral " << k;
        EXPECT_TRUE(drawn(1'408 + 128 * k, 128)) << "32 x 32 numeral " << k;
        EXPECT_TRUE(drawn(1'920 + 24 * k, 24)) << "12 x 12 numeral " << k;
    }
}

TEST(FontWriter, PixelsLandInTheirRowsAndBits) {
    std::string text = blankDesigns();
    // Set the top-left and bottom-right pixels of 0x7622 and pixel 11 of row 1 of the 12-pixel
    // numeral 0x7634.
    const std::string header = "glyph 16 0x7622\n";
    std::size_t at = text.find(header) + header.size();
    text[at] = '#';
    // Row 15, column 15: a row is 17 characters long with its line break.
    text[at + 15 * 17 + 15] = '#';
    const std::string header12 = "glyph 12 0x7634\n";
    at = text.find(header12) + header12.size();
    text[at + 13 + 11] = '#';

    std::array<std::uint8_t, kit::kFontFileBytes> file{};
    std::string error;
    ASSERT_TRUE(kit::buildFontFile(text, file, error)) << error;
    // 0x7622 is the second glyph, so its bytes start at 32. The leftmost pixel is the highest bit
    // of a byte, the rightmost the lowest.
    EXPECT_EQ(file[32], 0x80);
    EXPECT_EQ(file[32 + 31], 0x01);
    // 0x7634 is the fourth numeral, 3 * 24 bytes in. Row 1 adds 2 and pixel 11 lies in the row's
    // second byte, where 11 - 8 = 3 gives 0x80 >> 3 = 0x10.
    EXPECT_EQ(file[1'920 + 3 * 24 + 2 + 1], 0x10);
    int set = 0;
    for (std::uint8_t b : file) set += __builtin_popcount(b);
    // Three bits in all, so no pixel was also written somewhere else.
    EXPECT_EQ(set, 3);
}

TEST(FontWriter, FaultyDesignsAreRefusedNamingTheLine) {
    const std::string good = blankDesigns();
    // The texts of a single block lack the other glyphs too, yet the message must name the line of
    // the faulty block. In the case of a stray character the row has its full 12 characters, so
    // the width cannot be what is refused.
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"a glyph missing", good.substr(0, good.find("glyph 16 0x7643")), "glyphs"},
        {"a glyph twice", good + "glyph 16 0x7621\n" + good.substr(good.find('\n') + 1, 17 * 16), "twice"},
        {"a code outside the file", "glyph 16 0x7644\n", "program_glyphs.txt:1: "},
        {"a numeral size for a mark", "glyph 24 0x7621\n", "program_glyphs.txt:1: "},
        {"a short row", "glyph 12 0x7631\n" + std::string(11, '.') + "\n", "program_glyphs.txt:2: "},
        {"a stray character", "glyph 12 0x7631\n" + std::string(11, '.') + "x\n", "program_glyphs.txt:2: "},
        {"a gap inside a glyph", "glyph 12 0x7631\n\n" + std::string(12, '.') + "\n", "program_glyphs.txt:2: "},
        {"no header", "........\n", "program_glyphs.txt:1: "},
    };
    for (const auto& c : cases) {
        std::array<std::uint8_t, kit::kFontFileBytes> file{};
        std::string error;
        EXPECT_FALSE(kit::buildFontFile(c.text, file, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// The kit's FONT.QVL, read back by the game's own loader, printed in several fonts.
class KitFontFile : public testing::Test {
protected:
    void SetUp() override {
        if (!plat::typefaceAvailable(plat::Typeface::gothic)) GTEST_SKIP() << "IPA fonts are not installed";
        ASSERT_TRUE(kit::writeFontFile((fs::path(QV_SOURCE_DIR) / "data").string(), (root_ / "FONT.QVL").string()));
        // Font memory is global and may already be allocated; the fixture frees it only if it
        // allocated it itself. GoogleTest runs TearDown after a skipped SetUp as well, and the
        // flag is still false then.
        ownFontMem_ = !FontMem.isAllocated();
        ASSERT_TRUE(!ownFontMem_ || FontMem.allocate(kFontMemSize));
        clearProgramGlyphs();
        restoreFont();
    }
    void TearDown() override {
        clearProgramGlyphs();
        restoreFont();
        setHalfWidthFlag(0);
        if (ownFontMem_) FontMem.free();
    }
    qvtest::TempProgramFolder root_{"fontkit"};
    bool ownFontMem_ = false;
};

TEST_F(KitFontFile, IsExactlyTheFileTheGameInstalls) {
    // The kit and the engine have a size constant each; this holds the written file to the
    // engine's.
    EXPECT_EQ(fs::file_size(root_ / "FONT.QVL"), kFontFileSize);
    loadCustomGlyphs();
    std::array<std::uint8_t, kit::kFontFileBytes> file{};
    std::string error;
    ASSERT_TRUE(kit::buildFontFile(designsText(), file, error));
    // Covers the 35 marks, read by code from the engine and by offset from a fresh build; the
    // numerals are not compared here.
    for (std::uint16_t i = 0; i < 35; ++i) {
        std::array<std::uint8_t, 32> g{};
        glyphBits16(static_cast<std::uint16_t>(0x7621 + i), g);
        EXPECT_TRUE(std::equal(g.begin(), g.end(), file.begin() + 32 * i)) << i;
    }
}

TEST_F(KitFontFile, MixedLineGolden) {
    loadCustomGlyphs();
    setPaletteColour(0, 0x0421);
    constexpr int kWidth = 760;
    constexpr int kHeight = 300;
    Surface surface;
    surface.bindSurfaceToWindow(0, kWidth, kHeight, 0);
    ASSERT_EQ(surface.createSurfaceBitmap(), 1);
    TextCanvas canvas;
    canvas.attachCanvasToSurface(surface);
    // Painting the whole surface first keeps the picture independent of what the new bitmap held.
    canvas.fillRect(0, 0, kWidth, kHeight, kFillSolid, kRasterCopy, 0x7BDE);
    canvas.setTextColour(kRasterTransparent, 0x0421, 0);

    // Full-width text, single-byte half-width katakana, runner numbers 3 and 12, the
    // colts-only and mixed-race marks, the built-in half-width katakana and "ＧⅠ".
    const std::string line = std::string("\xEB\xA1") + "ダービー馬"_sj.c_str() + " " + "ｷﾀｻﾝ"_sj.c_str() +
                             "\xEB\xAA" + "\xEB\xB5\xEB\xC0" + "\x1b" "H1" + "アイドル"_sj.c_str() +
                             "\x1b" "H0";
    const std::string numeral = "ＧⅠ"_sj.c_str();

    // Printed in the font that SetUp restored. selectFont below changes global state and holds for
    // the prints after it until the next call.
    canvas.printText(4, 4, "Quorvel の終了"_sj, 0xFFFF);
    canvas.printText(4, 28, (line + numeral).c_str(), 0xFFFF);
    selectFont(kFontGothic48);
    canvas.printText(4, 56, line.c_str(), 0xFFFF);
    selectFont(kFontGothic32);
    canvas.printText(4, 112, (line + numeral).c_str(), 0xFFFF);
    selectFont(kFontVerticalGothic16);
    canvas.printText(736, 4, (line + numeral).c_str(), 0xFFFF);
    selectFont(kFontVerticalGothic32);
    canvas.printText(690, 4, (std::string("\xEB\xA1") + "馬ｷﾀ"_sj.c_str() + "\xEB\xB5" + numeral).c_str(), 0xFFFF);
    restoreFont();
    EXPECT_TRUE(qvtest::matchesGolden("text", "program_glyphs_mixed", surface));
}

}  // namespace
