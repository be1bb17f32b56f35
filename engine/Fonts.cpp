/*
 * Keeps the slots of the table fonts and installs the program glyphs of FONT.QVL. createFonts
 * fills the slots from a constant table, and selectFont makes one of them the global glyph source,
 * filling it first if it is still empty. loadCustomGlyphs copies the present 16-pixel glyphs to
 * FontMem before it replaces them; restoreCustomGlyphs reads that copy back, so it does nothing
 * until a load has run.
 */
#include "engine/Fonts.h"

#include <array>
#include <string_view>

#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/Screen.h"
#include "platform/SjisLiteral.h"

namespace qv {
namespace {

using namespace plat::literals;

template <std::size_t Length>
constexpr FontTableEntry entry(const plat::SjisText<Length>& face, std::int32_t height,
                               std::int32_t vertical) {
    // Strictly less, so at least one zero byte of the cleared array remains as the terminator that
    // typefaceOfFace relies on.
    static_assert(Length < sizeof(FontTableEntry::face));
    FontTableEntry e{};
    for (std::size_t i = 0; i < Length; ++i) e.face[i] = face.bytes[i];
    e.height = height;
    e.weight = 0;
    e.vertical = vertical;
    return e;
}

// The position is the font number, so the order must match FontNumber: entry 8 is the 36-pixel
// Gothic, kFontGothic36.
constexpr std::array<FontTableEntry, kFontCount> kFontTable = {{
    entry("@ＭＳ ゴシック"_sj, 16, 1),
    entry("@ＭＳ ゴシック"_sj, 12, 1),
    entry("ＭＳ ゴシック"_sj, 12, 0),
    entry("@ＭＳ ゴシック"_sj, 32, 1),
    entry("ＭＳ ゴシック"_sj, 32, 0),
    entry("@ＭＳ ゴシック"_sj, 8, 1),
    entry("ＭＳ ゴシック"_sj, 8, 0),
    entry("ＭＳ ゴシック"_sj, 48, 0),
    entry("ＭＳ ゴシック"_sj, 36, 0),
    entry("ＭＳ ゴシック"_sj, 24, 0),
    entry("ＭＳ ゴシック"_sj, 10, 0),
    entry("ＭＳ ゴシック"_sj, 64, 0),
    entry("ＭＳ ゴシック"_sj, 80, 0),
    entry("ＭＳ 明朝"_sj, 16, 0),
    entry("ＭＳ 明朝"_sj, 32, 0),
    entry("ＭＳ 明朝"_sj, 48, 0),
    entry("ＭＳ 明朝"_sj, 64, 0),
    entry("ＭＳ 明朝"_sj, 80, 0),
}};

std::array<FontSlot, kFontCount> gSlots;
bool gFontsCreated = false;
bool gGlyphsInstalled = false;

}  // namespace

const FontTableEntry& fontTableEntry(int number) {
    if (number < 0 || number >= kFontCount) number = 0;
    return kFontTable[static_cast<std::size_t>(number)];
}

plat::Typeface typefaceOfFace(const char* face) {
    const std::string_view name(face);
    // Searching the whole name makes the leading at sign irrelevant; a face without these
    // characters counts as Gothic.
    return name.find("明朝"_sj.view()) != std::string_view::npos ? plat::Typeface::mincho
                                                                : plat::Typeface::gothic;
}

void createFontSlot(FontSlot& slot, const FontTableEntry& e) {
    // A font that cannot be had still gets its cell, so text keeps its layout.
    slot.font.open(typefaceOfFace(e.face), e.height, e.vertical != 0);
    // The cell is square. A height other than 0 also tells selectFont that the slot has been made.
    slot.width = e.height;
    slot.height = e.height;
    slot.vertical = e.vertical;
}

void createFonts() {
    for (int n = 0; n < kFontCount; ++n) {
        createFontSlot(gSlots[static_cast<std::size_t>(n)], kFontTable[static_cast<std::size_t>(n)]);
    }
    gFontsCreated = true;
}

void deleteFonts() {
    for (FontSlot& slot : gSlots) {
        slot.font.close();
        // Height 0 marks the slot as empty, so a later selectFont makes it again.
        slot.width = 0;
        slot.height = 0;
        slot.vertical = 0;
    }
    gFontsCreated = false;
}

bool fontsCreated() { return gFontsCreated; }

FontSlot& fontSlot(int n) {
    if (n < 0 || n >= kFontCount) n = 0;
    return gSlots[static_cast<std::size_t>(n)];
}

void selectFont(int n) {
    if (n < 0 || n >= kFontCount) return;
    FontSlot& slot = gSlots[static_cast<std::size_t>(n)];
    // Painters may print before the start-up made the fonts (the data kit does).
    if (slot.height == 0) createFontSlot(slot, kFontTable[static_cast<std::size_t>(n)]);
    selectGlyphSource(slot, 0);
}

void restoreFont() { restoreDefaultGlyphSource(); }

Surface& surfaceOfScreen(Screen& screen) { return screen.surface(); }

void loadCustomGlyphs() {
    // Has to come before the installation below, or the copy would hold the new glyphs. A 16 x 16
    // glyph at one bit a pixel takes 32 bytes, so glyph i lies at 32 * i and all 35 take 1,120.
    for (std::uint32_t i = 0; i < kFontFileGlyphCount; ++i) {
        std::array<std::uint8_t, 32> glyph{};
        glyphBits16(static_cast<std::uint16_t>(kFontFileGlyphFirst + i), glyph);
        FontMem.copy(0, 32 * i, glyph.data(), 32);
    }

    std::array<std::uint8_t, kFontFileSize> file{};
    std::uint32_t got = 0;
    DataFile in;
    if (in.openFileForRead("FONT.QVL")) {
        // At most kFontFileSize bytes are asked for, so a longer file passes the size test below
        // and its tail is ignored.
        got = in.readDataFile(file.data(), kFontFileSize);
        in.closeDataFile();
    }
    // Half a file would put arbitrary bits into every runner number and mark: without the
    // whole file the program glyphs stay blank.
    if (got != kFontFileSize) file.fill(0);
    // Set even when the file failed, because the blank glyphs replace the old ones too.
    gGlyphsInstalled = true;

    for (std::uint32_t i = 0; i < kFontFileGlyphCount; ++i) {
        setCustomGlyph16(static_cast<std::uint16_t>(kFontFileGlyphFirst + i),
                         std::span<const std::uint8_t, 32>(file.data() + 32 * i, 32));
    }
    // The numeral blocks follow the 1,120 bytes of 16-pixel glyphs: four of 72 bytes end at 1,408,
    // four of 128 at 1,920 and four of 24 at 2,016, the file size.
    for (std::uint16_t i = 0; i < 4; ++i) {
        const auto code = static_cast<std::uint16_t>(kNumeralGlyphFirst + i);
        setCustomGlyph24(code, std::span<const std::uint8_t, 72>(file.data() + kFontFile24Offset + 72 * i, 72));
        setCustomGlyph32(code, std::span<const std::uint8_t, 128>(file.data() + kFontFile32Offset + 128 * i, 128));
        setCustomGlyph12(code, std::span<const std::uint8_t, 24>(file.data() + kFontFile12Offset + 24 * i, 24));
    }
}

void restoreCustomGlyphs() {
    if (!gGlyphsInstalled) return;
    for (std::uint32_t i = 0; i < kFontFileGlyphCount; ++i) {
        std::array<std::uint8_t, 32> glyph{};
        FontMem.read(32 * i, glyph.data(), 32);
        setCustomGlyph16(static_cast<std::uint16_t>(kFontFileGlyphFirst + i), glyph);
    }
}

bool customGlyphsInstalled() { return gGlyphsInstalled; }

}  // namespace qv
