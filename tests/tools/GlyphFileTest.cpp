/*
 * Checks that glyphs read from a prepared file equal those FreeType draws, and that a file which
 * is absent, damaged or made for other fonts makes no difference to what is shown. The suite
 * builds the file once from the kit's fonts; tests install it, or a changed copy, in a temporary
 * program folder and then open a font. That order matters, because the font has to be opened after
 * the install to look there. To tell the two sources apart, some tests plant a solid block in
 * place of a real glyph.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/GlyphFile.h"
#include "platform/GlyphSource.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/GlyphFileWriter.h"

namespace {

using plat::GlyphFont;
using plat::Typeface;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kHiraganaA = 0x82A0;  // あ

Bytes drawn(const GlyphFont& font, std::uint16_t code, int cell, bool fromFreeType) {
    // Filled with 0xEE so that bytes a drawing leaves unwritten differ from bytes it sets to zero.
    Bytes bits(plat::monoBitmapBytes(cell, cell), 0xEE);
    if (fromFreeType) {
        // This call goes to FreeType directly, while render() may take the glyph from the
        // installed file.
        font.drawWithFreeType(code, cell, cell, bits);
    } else {
        font.render(code, cell, cell, bits);
    }
    return bits;
}

plat::GlyphFileHeader headerOf(const Bytes& file) {
    plat::GlyphFileHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    return header;
}

// Writes the header back with its check made again, as a file made elsewhere would have it.
void resealHeader(Bytes& file, plat::GlyphFileHeader header) {
    // The check covers the header that contains it, so the field must be zero while the sum is
    // made and is filled in afterwards.
    header.check = 0;
    std::memcpy(file.data(), &header, sizeof header);
    // The sum runs over the header and the table of sources behind it. Glyph records are outside
    // it and carry checks of their own, so changing a record needs no new header check.
    header.check =
        plat::glyphFileCheck({file.data(), sizeof header + header.sourceCount * sizeof(plat::GlyphFileSource)});
    std::memcpy(file.data(), &header, sizeof header);
}

plat::GlyphFileSource sourceOf(const Bytes& file, std::uint32_t index) {
    plat::GlyphFileSource source;
    std::memcpy(&source, file.data() + sizeof(plat::GlyphFileHeader) + index * sizeof source, sizeof source);
    return source;
}

// A source's records have equal length, so a glyph is found by its slot times the stride. Nothing
// is checked against the file's end, and the pointer is void once the vector is resized.
std::uint8_t* recordOf(Bytes& file, std::uint32_t source, std::uint16_t code) {
    const plat::GlyphFileSource s = sourceOf(file, source);
    return file.data() + s.offset + std::size_t{s.stride} * static_cast<std::size_t>(plat::glyphFileSlot(code));
}

class GlyphFileTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Stays null where the fonts are not installed, which is what SetUp tests for skipping.
        // Tests change copies, as the suite shares this one.
        if (plat::typefaceAvailable(Typeface::gothic)) kitFile_ = new Bytes(kit::buildGlyphFile(kit::kGlyphFileFonts));
    }
    static void TearDownTestSuite() {
        delete kitFile_;
        kitFile_ = nullptr;
    }
    void SetUp() override {
        if (kitFile_ == nullptr) GTEST_SKIP() << "IPA fonts are not installed";
    }
    // A test's folder is a local and is gone by now, so the lookup is renewed for whatever opens a
    // font next.
    void TearDown() override { plat::useProgramFolderGlyphFile(); }

    // Puts the bytes (none: no file) into a program folder of the test's own and has the
    // fonts opened afterwards look there.
    void install(const qvtest::TempProgramFolder& folder, const Bytes* bytes) {
        // The stream closes at the end of this block, so the whole file is on disk before the
        // lookup below is renewed.
        if (bytes != nullptr) {
            std::ofstream out(folder / plat::kGlyphFileName, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        }
        plat::useProgramFolderGlyphFile();
    }

    static Bytes* kitFile_;
};

Bytes* GlyphFileTest::kitFile_ = nullptr;

TEST_F(GlyphFileTest, HoldsEveryKitFontAndItsGlyphsAreFreeTypes) {
    // The sources stand in the order of kGlyphFileFonts, and other tests address the first of them
    // as index 0.
    ASSERT_EQ(headerOf(*kitFile_).sourceCount, std::size(kit::kGlyphFileFonts));
    qvtest::TempProgramFolder folder("glyph-file");
    install(folder, kitFile_);
    for (std::uint32_t i = 0; i < std::size(kit::kGlyphFileFonts); ++i) {
        const kit::GlyphFileFont& spec = kit::kGlyphFileFonts[i];
        SCOPED_TRACE(testing::Message() << "font " << spec.pixelHeight << (spec.vertical ? " vertical" : ""));
        GlyphFont font;
        ASSERT_TRUE(font.open(spec.face, spec.pixelHeight, spec.vertical));
        // A sample spread over every row, and the characters the game's text is made of.
        std::vector<std::uint16_t> codes = {'A', 'g', '0', 0xB1, kHiraganaA, 0x8141, 0x8175, 0x815B, 0x889F, 0xEAA4};
        for (std::uint32_t slot = 0; slot < plat::kGlyphFileSlots; slot += 53)
            codes.push_back(plat::glyphFileCode(slot));
        // Counts bytes with ink, because two blank drawings would agree as well.
        int inked = 0;
        for (const std::uint16_t code : codes) {
            const Bytes fromFile = drawn(font, code, spec.pixelHeight, false);
            EXPECT_EQ(fromFile, drawn(font, code, spec.pixelHeight, true)) << std::hex << code;
            for (const std::uint8_t byte : fromFile) inked += byte != 0 ? 1 : 0;
        }
        EXPECT_GT(inked, 0);
    }
}

// 16 x 16 pixels at 2 bytes a row, all of them set, which no drawing of あ gives.
const Bytes kFullCell(32, 0xFF);

// The kit's file with あ of the 16-pixel Gothic made a full cell, its check made again: a font
// that shows the full cell read it from the file.
Bytes withMarkedGlyph(const Bytes& kitFile) {
    Bytes file = kitFile;
    std::uint8_t* record = recordOf(file, 0, kHiraganaA);
    std::memcpy(record, kFullCell.data(), kFullCell.size());
    // The check is made from the source's index and the character code as well as the bits, so a
    // record is valid in its own place alone. It follows the 32 bytes of bits, making a record of
    // 36 bytes.
    const std::uint32_t check = plat::glyphRecordCheck(0, kHiraganaA, kFullCell);
    std::memcpy(record + kFullCell.size(), &check, sizeof check);
    return file;
}

TEST_F(GlyphFileTest, EachFontTakesItsOwnGlyphsFromTheFile) {
    const Bytes file = withMarkedGlyph(*kitFile_);
    qvtest::TempProgramFolder folder("glyph-file");
    install(folder, &file);
    GlyphFont font;
    ASSERT_TRUE(font.open(Typeface::gothic, 16, false));
    EXPECT_EQ(drawn(font, kHiraganaA, 16, false), kFullCell);
    // The other fonts of the file keep their own glyphs, and a cell it holds for no font is drawn.
    GlyphFont vertical;
    // Same face and height as the marked font, so showing the block here would mean the two were
    // confused.
    ASSERT_TRUE(vertical.open(Typeface::gothic, 16, true));
    EXPECT_EQ(drawn(vertical, kHiraganaA, 16, false), drawn(vertical, kHiraganaA, 16, true));
    Bytes wide(plat::monoBitmapBytes(17, 16));
    Bytes wideFresh(wide.size());
    // The file holds 16-pixel cells for this font; one 17 pixels wide has to be drawn, and so must
    // show あ and not the block.
    font.render(kHiraganaA, 17, 16, wide);
    font.drawWithFreeType(kHiraganaA, 17, 16, wideFresh);
    EXPECT_EQ(wide, wideFresh);
}

TEST_F(GlyphFileTest, AFileThatCannotBeTrustedGivesFreeTypesGlyphs) {
    struct Case {
        const char* name;
        bool present;
        std::function<void(Bytes&)> spoil;
    };
    // A wrong length is refused in either direction, even by one byte. Within a record, byte 9
    // belongs to the bits and byte 33 to the check that starts at 32, so damage to either half
    // must be noticed.
    const Case cases[] = {
        {"missing", false, [](Bytes&) {}},
        {"empty", true, [](Bytes& f) { f.clear(); }},
        {"header only", true, [](Bytes& f) { f.resize(sizeof(plat::GlyphFileHeader)); }},
        {"cut short", true, [](Bytes& f) { f.resize(f.size() / 2); }},
        {"one byte more", true, [](Bytes& f) { f.push_back(0); }},
        {"another kind of file", true, [](Bytes& f) { f[3] = 'X'; }},
        {"header damaged", true, [](Bytes& f) { f[sizeof(plat::GlyphFileHeader) + 2] ^= 1; }},
        {"another font file", true,
         [](Bytes& f) {
             plat::GlyphFileHeader header = headerOf(f);
             // Sealed again afterwards, so the header's check is right and the changed time stamp
             // is the one ground for refusal. The cases for the font's size and FreeType's version
             // work alike.
             header.fontModified[0] += 1;
             resealHeader(f, header);
         }},
        {"another size of font file", true,
         [](Bytes& f) {
             plat::GlyphFileHeader header = headerOf(f);
             header.fontBytes[0] += 4;
             resealHeader(f, header);
         }},
        {"another FreeType", true,
         [](Bytes& f) {
             plat::GlyphFileHeader header = headerOf(f);
             header.freeTypeVersion += 1;
             resealHeader(f, header);
         }},
        {"a font's glyphs past the end", true,
         [](Bytes& f) {
             plat::GlyphFileSource source = sourceOf(f, 0);
             // The offset itself still lies inside the file; it is the records from there on that
             // run past the end.
             source.offset = static_cast<std::uint32_t>(f.size() - 8);
             std::memcpy(f.data() + sizeof(plat::GlyphFileHeader), &source, sizeof source);
             resealHeader(f, headerOf(f));
         }},
        {"a glyph's bits damaged", true, [](Bytes& f) { recordOf(f, 0, kHiraganaA)[9] ^= 0x10; }},
        {"a glyph's check damaged", true, [](Bytes& f) { recordOf(f, 0, kHiraganaA)[33] ^= 0x01; }},
        {"glyphs in each other's places", true,
         [](Bytes& f) {
             std::uint8_t* a = recordOf(f, 0, kHiraganaA);
             std::uint8_t* b = recordOf(f, 0, kHiraganaA + 2);
             // Moves bits and check together, 36 bytes each. Both records stay whole, and just the
             // code that went into the check shows they are misplaced.
             std::swap_ranges(a, a + 36, b);
         }},
    };
    // Each file holds a changed glyph (withMarkedGlyph) that the font would show if it read it.
    GlyphFont reference;
    // Used for direct FreeType drawing alone, so it does not matter which file was in place when
    // it was opened.
    ASSERT_TRUE(reference.open(Typeface::gothic, 16, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one case's damage does not reach the next.
        Bytes file = withMarkedGlyph(*kitFile_);
        c.spoil(file);
        qvtest::TempProgramFolder folder("glyph-file");
        install(folder, c.present ? &file : nullptr);
        GlyphFont font;
        ASSERT_TRUE(font.open(Typeface::gothic, 16, false));
        // あ carries the planted block, the second code is its partner in the swap, and Q is
        // changed by no case that damages single records, so it must come out right beside a bad
        // neighbour.
        for (const std::uint16_t code : {kHiraganaA, static_cast<std::uint16_t>(kHiraganaA + 2), std::uint16_t{'Q'}}) {
            EXPECT_EQ(drawn(font, code, 16, false), drawn(reference, code, 16, true)) << std::hex << code;
        }
    }
}

}  // namespace
