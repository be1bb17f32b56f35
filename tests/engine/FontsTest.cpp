/*
 * Checks the fixed font table, the choice of the current font, and the game's own glyphs loaded
 * from FONT.QVL. The current font, the program glyphs and the memory blocks are shared by the
 * whole process, so the fixtures put them into a known state before each test and clean up after
 * it. Loading a font file swaps its glyphs in and keeps the old ones in FontMem until they are
 * restored. A file that is too short must install nothing at all.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/Glyphs.h"
#include "engine/TextCanvas.h"
#include "platform/Files.h"
#include "platform/SjisLiteral.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace qv;
using namespace plat::literals;
namespace fs = std::filesystem;

TEST(FontTable, HoldsTheEighteenFacesAndSizes) {
    const struct {
        int height;
        int vertical;
        // Listed in table order, because the index is the font number that selectFont takes.
        plat::Typeface face;
    } expected[kFontCount] = {
        {16, 1, plat::Typeface::gothic}, {12, 1, plat::Typeface::gothic}, {12, 0, plat::Typeface::gothic},
        {32, 1, plat::Typeface::gothic}, {32, 0, plat::Typeface::gothic}, {8, 1, plat::Typeface::gothic},
        {8, 0, plat::Typeface::gothic},  {48, 0, plat::Typeface::gothic}, {36, 0, plat::Typeface::gothic},
        {24, 0, plat::Typeface::gothic}, {10, 0, plat::Typeface::gothic}, {64, 0, plat::Typeface::gothic},
        {80, 0, plat::Typeface::gothic}, {16, 0, plat::Typeface::mincho}, {32, 0, plat::Typeface::mincho},
        {48, 0, plat::Typeface::mincho}, {64, 0, plat::Typeface::mincho}, {80, 0, plat::Typeface::mincho},
    };
    for (int n = 0; n < kFontCount; ++n) {
        const FontTableEntry& e = fontTableEntry(n);
        EXPECT_EQ(e.height, expected[n].height) << n;
        EXPECT_EQ(e.vertical, expected[n].vertical) << n;
        EXPECT_EQ(e.weight, 0) << n;
        EXPECT_EQ(typefaceOfFace(e.face), expected[n].face) << n;
        // The vertical faces are the ones whose names start with an at sign.
        EXPECT_EQ(e.face[0] == '@', e.vertical != 0) << n;
    }
    // Font 13 is the first mincho entry; its name is compared byte for byte in the Japanese code
    // page.
    EXPECT_STREQ(fontTableEntry(13).face, "ＭＳ 明朝"_sj);
}

class FontSelection : public testing::Test {
protected:
    void SetUp() override {
        // The fonts must exist before one can be selected. Restoring afterwards drops a selection
        // left by an earlier test.
        createFonts();
        restoreFont();
    }
    void TearDown() override { restoreFont(); }
};

TEST_F(FontSelection, ATableFontHoldsForEveryCanvasUntilRestored) {
    selectFont(kFontVerticalGothic16);
    EXPECT_TRUE(isGlyphSourceVertical());
    EXPECT_EQ(glyphSize(), (GlyphCell{16, 16}));
    EXPECT_FALSE(isDefaultGlyphSourceCurrent());

    // Both canvases write downwards while the vertical font is selected.
    TextCanvas a;
    TextCanvas b;
    // A half-width character moves on by half of the 16 pixel cell, here down instead of to the
    // right, so X stays 0.
    a.putChar('A');
    b.putChar('B');
    EXPECT_EQ(a.textState().cursorY, 8);
    EXPECT_EQ(b.textState().cursorY, 8);
    EXPECT_EQ(a.textState().cursorX, 0);

    restoreFont();
    EXPECT_FALSE(isGlyphSourceVertical());
    EXPECT_TRUE(isDefaultGlyphSourceCurrent());
    restoreFont();  // a second restore changes nothing
    EXPECT_TRUE(isDefaultGlyphSourceCurrent());
    // The default glyphs have the same 16 by 16 cell as the vertical font, so the size alone could
    // not show that the restore worked; the checks above do.
    EXPECT_EQ(glyphSize(), (GlyphCell{16, 16}));
}

TEST_F(FontSelection, NumbersOutsideTheTableChangeNothing) {
    selectFont(kFontGothic24);
    // The first number past the end of the table. The font selected before, not the default one,
    // stays current.
    selectFont(kFontCount);
    selectFont(-1);
    EXPECT_EQ(glyphSize(), (GlyphCell{24, 24}));
}

TEST_F(FontSelection, CellsFollowTheFontHeight) {
    for (int n = 0; n < kFontCount; ++n) {
        selectFont(n);
        const int h = fontTableEntry(n).height;
        // The cell is square for vertical fonts as well: font 1, 12 high, gives 12 by 12.
        EXPECT_EQ(glyphSize(), (GlyphCell{h, h})) << n;
    }
}

// Loading FONT.QVL from a scratch program folder.
class CustomGlyphs : public testing::Test {
protected:
    void SetUp() override {
        // The blocks may already be allocated by other code in the process. The test allocates
        // what is absent and remembers it, so that TearDown frees nothing it does not own.
        ownFontMem_ = !FontMem.isAllocated();
        ownPackMem_ = !PackMem.isAllocated();
        ASSERT_TRUE(!ownFontMem_ || FontMem.allocate(kFontMemSize));
        ASSERT_TRUE(!ownPackMem_ || PackMem.allocate(kPackMemSize));
        clearProgramGlyphs();
    }
    void TearDown() override {
        // The glyphs are cleared before the memory blocks are released.
        clearProgramGlyphs();
        if (ownFontMem_) FontMem.free();
        if (ownPackMem_) PackMem.free();
    }

    void writeFontFile(const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(root_ / "FONT.QVL", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A file whose every byte says where it lies.
    static std::vector<std::uint8_t> numberedFile(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        // Since 7 is odd, the values repeat only after 256 bytes, so a glyph copied from a
        // slightly wrong offset does not compare equal.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return bytes;
    }

    static std::array<std::uint8_t, 32> glyph16(std::uint16_t jis) {
        std::array<std::uint8_t, 32> g{};
        glyphBits16(jis, g);
        return g;
    }

    qvtest::TempProgramFolder root_{"fonts"};
    bool ownFontMem_ = false;
    bool ownPackMem_ = false;
};

TEST_F(CustomGlyphs, AWholeFileInstallsEveryTableAndShutdownPutsTheOldGlyphsBack) {
    const auto file = numberedFile(kFontFileSize);
    writeFontFile(file);
    std::array<std::uint8_t, 32> before{};
    before.fill(0x3C);
    // Gives the last code a glyph of its own before loading, so there is something to recognise
    // when the old glyphs are saved and put back.
    setCustomGlyph16(0x7643, before);

    loadCustomGlyphs();
    EXPECT_TRUE(customGlyphsInstalled());
    const auto first = glyph16(0x7621);
    const auto last = glyph16(0x7643);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), file.begin()));
    // Glyphs lie in code order at 32 bytes each: 0x7643 - 0x7621 is 34, so the last one starts at
    // 34 * 32 = 1088.
    EXPECT_TRUE(std::equal(last.begin(), last.end(), file.begin() + 34 * 32));
    // What 0x7643 held before now waits in FontMem.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), FontMem.pointer(34 * 32)));

    // The numerals in 24, 32 and 12 pixels come from their parts of the file.
    selectFont(kFontGothic24);
    std::array<std::uint8_t, kGlyphBufferBytes> g{};
    programGlyphForSize(0x7632, g);
    // A 24 pixel glyph takes 24 rows of 3 bytes, 72 in all. The numerals start at 0x7631, so
    // 0x7632 is the second and lies 72 bytes in.
    EXPECT_TRUE(std::equal(g.begin(), g.begin() + 72, file.begin() + kFontFile24Offset + 72));
    selectFont(kFontGothic12);
    programGlyphForSize(0x7634, g);
    // At 12 pixels a glyph has 24 bytes, so 0x7634, the fourth numeral, is at 3 * 24 = 72.
    EXPECT_TRUE(std::equal(g.begin(), g.begin() + 24, file.begin() + kFontFile12Offset + 72));
    selectFont(kFontGothic32);
    programGlyphForSize(0x7631, g);
    EXPECT_TRUE(std::equal(g.begin(), g.begin() + 128, file.begin() + kFontFile32Offset));
    restoreFont();

    restoreCustomGlyphs();
    EXPECT_EQ(glyph16(0x7643), before);
    // This code was blank before the load, so restoring must blank it again rather than leave the
    // file's glyph.
    EXPECT_EQ(glyph16(0x7621), (std::array<std::uint8_t, 32>{}));
}

TEST_F(CustomGlyphs, AShortOrMissingFileLeavesTheGlyphsBlankWhateverPackMemHeld) {
    // Leftovers of an earlier unpack must never become glyphs.
    std::fill_n(PackMem.data(), kFontFileSize, std::uint8_t{0xA5});
    // Empty, cut early, and one byte short. The last holds complete data for many glyphs, yet none
    // of them may be installed.
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{kFontFileSize - 1}}) {
        writeFontFile(numberedFile(size));
        loadCustomGlyphs();
        for (std::uint16_t code = 0x7621; code <= 0x7643; ++code) {
            EXPECT_EQ(glyph16(code), (std::array<std::uint8_t, 32>{})) << size << " " << std::hex << code;
        }
    }
    // With no file at all the result is the same; the filled PackMem must not be taken for file
    // contents.
    fs::remove(root_ / "FONT.QVL");
    loadCustomGlyphs();
    EXPECT_EQ(glyph16(0x7630), (std::array<std::uint8_t, 32>{}));
}

TEST_F(CustomGlyphs, ALongerFileInstallsItsFirstBytes) {
    // The 40 extra bytes are ignored: the file is accepted, and its first glyph still comes from
    // offset 0.
    const auto file = numberedFile(kFontFileSize + 40);
    writeFontFile(file);
    loadCustomGlyphs();
    const auto first = glyph16(0x7621);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), file.begin()));
}

}  // namespace
