/*
 * Turns a character code into a 1-bit bitmap and its cell size. fetchGlyph chooses the route:
 * half-width substitutes, program numerals, two-byte codes by way of their JIS code, then single
 * bytes; the result comes from the program tables, the built-in katakana or the current font, and
 * is thickened where that applies. The routes share the current slot, the metrics taken when it
 * was selected, the thickening settings and the tables. A slot therefore needs its font and cell
 * set before selectGlyphSource, and a change to a table moves the counter that glyphSourceStamp
 * reports.
 */
#include "engine/Glyphs.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/Format.h"
#include "engine/ShiftJis.h"
#include "engine/Surface.h"

namespace qv {
namespace {

// Owned here and reused: deleting the default font closes it but leaves the slot in place, and
// gDefaultExists tells whether the font is open.
FontSlot gDefaultSlot;
bool gDefaultExists = false;

// The current source, copied out of its slot on selection; null until the default font
// exists or a table font is selected.
FontSlot* gCurrent = nullptr;
// Taken once, at selection. A slot whose font is opened anew must be selected again, or cellShift
// goes on working with the old font's numbers.
plat::GlyphFontMetrics gMetrics;
// Zero turns emboldenGlyph off; emboldenHalfWidthGlyph does not look at it.
int gEmboldenAllowed = 1;
// 0 thickens to the left, 1 to the right. Once set to 1 it stays so, even when the default font is
// deleted and made again.
int gEmboldenDirection = 0;

// Indexed by the JIS code less the block's first code, 0 to 93; 16 rows of 2 bytes. Blank until a
// glyph is installed.
std::uint8_t gFirstBlock[94][32] = {};
std::uint8_t gSecondBlock[94][32] = {};
// The four numerals at 24 rows of 3 bytes; the next two tables hold 32 rows of 4 and 12 rows of 2.
std::uint8_t gNumerals24[4][72] = {};
std::uint8_t gNumerals32[4][128] = {};
std::uint8_t gNumerals12[4][24] = {};
// Counts the changes of the program tables, for glyphSourceStamp.
std::uint32_t gProgramGlyphChanges = 0;

// The Surface makes and deletes the default font with its window.
[[maybe_unused]] const bool gHooksInstalled = [] {
    setDefaultGlyphFontHooks({[](plat::WindowHandle) { createDefaultGlyphFont(); },
                              [] { deleteDefaultGlyphFont(); }});
    return true;
}();

// The current slot, making the default font when nothing has been chosen yet.
FontSlot& currentSlot() {
    // gCurrent is null only while the default font does not exist, so the early return in
    // createDefaultGlyphFont cannot leave it null here.
    if (gCurrent == nullptr) createDefaultGlyphFont();
    return *gCurrent;
}

int rowBytes(int width) { return (width + 7) / 8; }

void clearBytes(std::span<std::uint8_t> out, std::size_t count) {
    std::fill_n(out.begin(), std::min(count, out.size()), std::uint8_t{0});
}

void copyBytesInto(std::span<std::uint8_t> out, const std::uint8_t* from, std::size_t count) {
    std::copy_n(from, std::min(count, out.size()), out.begin());
}

// Lines the default font's text up in its 16-pixel cell: fonts whose cell is taller than
// 16 pixels drop their extra rows and centre what is left.
int cellShift() {
    // The result is the number of rows dropped from the bottom of the cell; half of it, rounded
    // down, becomes blank rows on top. Height 14, descent 3 and external leading 1 give 1 - 14 +
    // 16 = 3: rows 0 to 12 land on rows 1 to 13. A negative result means no shift.
    const int s = std::min(gMetrics.descent, gMetrics.externalLeading) - gMetrics.height + 16;
    return std::max(s, 0);
}

// A fromWidth x fromHeight glyph drawn again at toWidth x toHeight, pixel for nearest pixel:
// the program's own 16-pixel glyphs keep their picture in the cells of the other fonts.
void scaleGlyph(std::span<std::uint8_t> bits, int fromWidth, int fromHeight, int toWidth,
                int toHeight) {
    if (fromWidth == toWidth && fromHeight == toHeight) return;
    if (toWidth <= 0 || toHeight <= 0) return;
    // The glyph is redrawn in its own buffer, so the source pixels must be set aside before that
    // is cleared.
    std::array<std::uint8_t, kGlyphBufferBytes> copy{};
    std::copy_n(bits.begin(), std::min(bits.size(), copy.size()), copy.begin());
    std::fill(bits.begin(), bits.end(), std::uint8_t{0});
    const int fromPitch = rowBytes(fromWidth);
    const int toPitch = rowBytes(toWidth);
    for (int y = 0; y < toHeight; ++y) {
        // Rounding down keeps the source row below fromHeight. From 16 to 24 rows, target rows 0
        // to 3 take source rows 0, 0, 1 and 2; from 16 to 12, row 3 takes source row 4 and source
        // row 3 is lost.
        const int sy = y * fromHeight / toHeight;
        for (int x = 0; x < toWidth; ++x) {
            const int sx = x * fromWidth / toWidth;
            const std::size_t from = static_cast<std::size_t>(sy * fromPitch + sx / 8);
            if (from >= copy.size() || (copy[from] & (0x80u >> (sx % 8))) == 0) continue;
            const std::size_t to = static_cast<std::size_t>(y * toPitch + x / 8);
            if (to < bits.size()) bits[to] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
}

}  // namespace

// Two JIS rows share one lead byte, the odd row taking the lower trail bytes: 0x2121 becomes
// 0x8140 and 0x2221 becomes 0x819F. The input is not checked for being a valid JIS code.
std::uint16_t jisToShiftJis(std::uint16_t jis) {
    const unsigned j1 = jis >> 8;
    const unsigned j2 = jis & 0xFF;
    // Lead bytes jump from 0x9F to 0xE0: row 0x5E gives 0x9F and row 0x5F gives 0xE0.
    const unsigned first = j1 < 0x5F ? (j1 + 225) >> 1 : (j1 + 353) >> 1;
    unsigned second = 0;
    if ((j1 & 1) == 0) {
        second = j2 + 0x7E;
    } else {
        // The extra 1 steps over 0x7F, which is no trail byte: cell 0x5F gives 0x7E and cell 0x60
        // gives 0x80.
        second = j2 + 0x1F + (j2 >= 0x60 ? 1 : 0);
    }
    return static_cast<std::uint16_t>(((first & 0xFF) << 8) | (second & 0xFF));
}

void createDefaultGlyphFont() {
    if (gDefaultExists) return;
    gDefaultSlot.font.open(plat::Typeface::gothic, 16, false);
    gDefaultSlot.vertical = 0;
    gDefaultSlot.width = 16;
    gDefaultSlot.height = 16;
    gDefaultExists = true;
    // Must come before the probe below: rendering asks currentSlot for the font and cellShift for
    // the metrics. It also makes the default font current in place of a selected table font.
    selectGlyphSource(gDefaultSlot, 1);

    // Fonts whose digits touch the left edge of the cell are thickened to the right.
    std::array<std::uint8_t, 16> zero{};
    // The probe uses the plain rendering, not fetchGlyph, so that it sees the digit before any
    // thickening.
    renderSingleByteGlyph('0', zero);
    gEmboldenDirection = std::any_of(zero.begin(), zero.end(), [](std::uint8_t row) {
                             return (row & 0x80) != 0;
                         })
                             ? 1
                             : gEmboldenDirection;
}

// A selected table font stays current. If the default was current, the next call that needs a slot
// opens it again.
void deleteDefaultGlyphFont() {
    if (!gDefaultExists) return;
    gDefaultSlot.font.close();
    gDefaultExists = false;
    if (gCurrent == &gDefaultSlot) gCurrent = nullptr;
}

// Keeps the address of the slot, not a copy, so later changes to its width, height or direction
// take effect at once, while the metrics stay as they were here.
void selectGlyphSource(FontSlot& slot, int emboldenAllowed) {
    gEmboldenAllowed = emboldenAllowed;
    gCurrent = &slot;
    gMetrics = slot.font.metrics();
}

void restoreDefaultGlyphSource() {
    if (!gDefaultExists) {
        // Making the font selects it as well, so nothing is left to do.
        createDefaultGlyphFont();
        return;
    }
    selectGlyphSource(gDefaultSlot, 1);
}

GlyphSourceStamp glyphSourceStamp() {
    // Comes first because it may make the default font, which sets the metrics, the direction and
    // the permission read below.
    const FontSlot& slot = currentSlot();
    return {slot.font.identity(),
            reinterpret_cast<std::uintptr_t>(&slot),
            slot.width,
            slot.height,
            slot.vertical,
            cellShift(),
            gEmboldenAllowed + 2 * gEmboldenDirection,
            gProgramGlyphChanges};
}

// No source yet counts as the default, since that is what the next glyph would open; asking does
// not open it.
bool isDefaultGlyphSourceCurrent() { return gCurrent == nullptr || gCurrent == &gDefaultSlot; }

GlyphCell glyphSize() {
    const FontSlot& slot = currentSlot();
    return {slot.width, slot.height};
}

bool isGlyphSourceVertical() { return currentSlot().vertical != 0; }

void renderDoubleByteGlyph(std::uint16_t sjis, std::span<std::uint8_t> out) {
    // Clears the size of a 16 x 16 glyph. A caller with a larger cell clears the rest itself, as
    // fetchGlyph does, or the space below leaves old pixels there.
    clearBytes(out, 32);
    if (sjis == 0x8140) return;  // the full-width space
    const FontSlot& slot = currentSlot();
    if (slot.width == 16) {
        std::array<std::uint8_t, 32> cell{};
        slot.font.render(sjis, 16, 16, cell);
        const int s = cellShift();
        if (s >= 16) return;
        for (int row = 0; row < 16 - s; ++row) {
            const std::size_t to = static_cast<std::size_t>(2 * (s / 2 + row));
            if (to + 1 < out.size()) {
                out[to] = cell[static_cast<std::size_t>(2 * row)];
                out[to + 1] = cell[static_cast<std::size_t>(2 * row + 1)];
            }
        }
        return;
    }
    std::array<std::uint8_t, kGlyphBufferBytes> cell{};
    slot.font.render(sjis, slot.width, slot.height, cell);
    copyBytesInto(out, cell.data(), plat::monoBitmapBytes(slot.width, slot.height));
}

void renderSingleByteGlyph(std::uint8_t byte, std::span<std::uint8_t> out) {
    clearBytes(out, 16);
    if (byte == 0x20) return;
    const FontSlot& slot = currentSlot();
    if (slot.width == 16 && slot.vertical == 0) {
        std::array<std::uint8_t, 32> cell{};
        slot.font.render(byte, 16, 16, cell);
        const int s = cellShift();
        if (s >= 16) return;
        for (int row = 0; row < 16 - s; ++row) {
            const std::size_t to = static_cast<std::size_t>(s / 2 + row);
            // The cell is 16 pixels wide with 2 bytes a row; the first byte is the left half,
            // which holds the single-byte character.
            if (to < out.size()) out[to] = cell[static_cast<std::size_t>(2 * row)];
        }
        return;
    }
    std::array<std::uint8_t, kGlyphBufferBytes> cell{};
    slot.font.render(byte, slot.width, slot.height, cell);
    if (slot.vertical != 0) {
        copyBytesInto(out, cell.data(), plat::monoBitmapBytes(slot.width, slot.height));
        return;
    }
    // A horizontal font keeps the left half of its cell.
    const int pitch = rowBytes(slot.width);
    const int halfPitch = rowBytes(slot.width / 2);
    const int half = slot.width / 2;
    clearBytes(out, plat::monoBitmapBytes(half, slot.height));
    for (int row = 0; row < slot.height; ++row) {
        for (int b = 0; b < halfPitch; ++b) {
            std::uint8_t value = cell[static_cast<std::size_t>(row * pitch + b)];
            // For a 24-pixel cell the half is 12 pixels in 2 bytes: the second byte has keep = 4,
            // and the mask 0xF0 cuts off the pixels of the right half.
            const int keep = half - 8 * b;  // pixels of this byte inside the half
            if (keep < 8) value &= static_cast<std::uint8_t>(0xFF00u >> keep);
            const std::size_t to = static_cast<std::size_t>(row * halfPitch + b);
            if (to < out.size()) out[to] = value;
        }
    }
}

// A code inside a block never falls back to the font: with no glyph installed it comes out blank.
void glyphBits16(std::uint16_t jis, std::span<std::uint8_t> out) {
    if (jis >= 0x7621 && jis <= 0x767E) {
        copyBytesInto(out, gFirstBlock[jis - 0x7621], 32);
        return;
    }
    if (jis >= 0x7721 && jis <= 0x777E) {
        copyBytesInto(out, gSecondBlock[jis - 0x7721], 32);
        return;
    }
    renderDoubleByteGlyph(jisToShiftJis(jis), out);
}

void programGlyphForSize(std::uint16_t jis, std::span<std::uint8_t> out) {
    if (jis < kNumeralGlyphFirst || jis > kNumeralGlyphFirst + 3) return;
    const int index = jis - kNumeralGlyphFirst;
    switch (currentSlot().width) {
        case 24: copyBytesInto(out, gNumerals24[index], 72); break;
        case 32: copyBytesInto(out, gNumerals32[index], 128); break;
        case 12: copyBytesInto(out, gNumerals12[index], 24); break;
        // At width 16 the numerals are those installed with setCustomGlyph16, at places 16 to 19
        // of the first block.
        case 16: copyBytesInto(out, gFirstBlock[jis - 0x7621], 32); break;
        default: break;
    }
}

int setCustomGlyph16(std::uint16_t jis, std::span<const std::uint8_t, 32> bits) {
    // Counted before the range check, so a refused code changes the stamp too; kept glyphs are
    // then merely drawn again.
    ++gProgramGlyphChanges;
    if (jis >= 0x7621 && jis <= 0x767E) {
        std::copy(bits.begin(), bits.end(), gFirstBlock[jis - 0x7621]);
        return 1;
    }
    if (jis >= 0x7721 && jis <= 0x777E) {
        std::copy(bits.begin(), bits.end(), gSecondBlock[jis - 0x7721]);
        return 1;
    }
    return 0;
}

namespace {
// N is deduced from both the table and the bits, so a glyph of the wrong size does not compile.
template <std::size_t N>
int setNumeral(std::uint8_t (&table)[4][N], std::uint16_t jis, std::span<const std::uint8_t, N> bits) {
    if (jis < kNumeralGlyphFirst || jis > kNumeralGlyphFirst + 3) return 0;
    ++gProgramGlyphChanges;
    std::copy(bits.begin(), bits.end(), table[jis - kNumeralGlyphFirst]);
    return 1;
}
}  // namespace

int setCustomGlyph24(std::uint16_t jis, std::span<const std::uint8_t, 72> bits) {
    return setNumeral(gNumerals24, jis, bits);
}
int setCustomGlyph32(std::uint16_t jis, std::span<const std::uint8_t, 128> bits) {
    return setNumeral(gNumerals32, jis, bits);
}
int setCustomGlyph12(std::uint16_t jis, std::span<const std::uint8_t, 24> bits) {
    return setNumeral(gNumerals12, jis, bits);
}

bool isProgramGlyphCode(std::uint16_t jis) {
    return (jis >= 0x7621 && jis <= 0x767E) || (jis >= 0x7721 && jis <= 0x777E);
}

void clearProgramGlyphs() {
    ++gProgramGlyphChanges;
    std::memset(gFirstBlock, 0, sizeof gFirstBlock);
    std::memset(gSecondBlock, 0, sizeof gSecondBlock);
    std::memset(gNumerals24, 0, sizeof gNumerals24);
    std::memset(gNumerals32, 0, sizeof gNumerals32);
    std::memset(gNumerals12, 0, sizeof gNumerals12);
}

bool isHalfWidthCapable(std::uint16_t code) {
    return (code >= 0x8340 && code <= 0x8396) || code == 0x815B || (code >= 0x824F && code <= 0x8258);
}

// The flag must be exactly 1; another value leaves the full-width form.
int halfWidthApplies(std::uint16_t code) { return halfWidthFlag() == 1 ? isHalfWidthCapable(code) : 0; }

bool isRomanNumeralCode(std::uint16_t code) { return romanNumeralGlyphCode(code) != 0; }

std::uint16_t romanNumeralGlyphCode(std::uint16_t code) {
    switch (code) {
        case 0x8754: return kNumeralGlyphFirst;
        case 0x8755: return kNumeralGlyphFirst + 1;
        case 0x8756: return kNumeralGlyphFirst + 2;
        // The codes 0x8757 and 0x8758 between these have no numeral glyph and go the way of
        // ordinary two-byte characters.
        case 0x8759: return kNumeralGlyphFirst + 3;
        default: return 0;
    }
}

// The rows are read as those of a 16-pixel font whatever the current cell is, so a source with
// another cell needs emboldenAllowed 0 at its selection. Program glyphs thicken to the left
// whatever direction the default font's zero gave.
void emboldenGlyph(std::span<std::uint8_t> glyph, int singleByte, int programGlyph) {
    if (gEmboldenAllowed == 0) return;
    const int direction = programGlyph != 0 ? 0 : gEmboldenDirection;
    if (singleByte != 0) {
        for (std::size_t row = 0; row < 16 && row < glyph.size(); ++row) {
            const unsigned bits = glyph[row];
            // Row 0x18 becomes 0x38 to the left or 0x1C to the right. A pixel pushed over the edge
            // is lost: 0x80 thickened to the left stays 0x80.
            glyph[row] = static_cast<std::uint8_t>(direction == 0 ? bits | (bits << 1) : bits | (bits >> 1));
        }
        return;
    }
    for (std::size_t row = 0; row < 16 && 2 * row + 1 < glyph.size(); ++row) {
        // Both bytes are joined so that a stroke can grow across the middle: 0x00 0x80 thickened
        // to the left becomes 0x01 0x80.
        const unsigned bits = (unsigned{glyph[2 * row]} << 8) | glyph[2 * row + 1];
        const unsigned thick = (direction == 0 ? bits | (bits << 1) : bits | (bits >> 1)) & 0xFFFF;
        glyph[2 * row] = static_cast<std::uint8_t>(thick >> 8);
        glyph[2 * row + 1] = static_cast<std::uint8_t>(thick);
    }
}

void emboldenHalfWidthGlyph(int width, std::span<std::uint8_t> glyph) {
    const int pitch = rowBytes(width);
    if (pitch != 1) return;  // the built-in glyphs are 8 pixels wide
    for (std::size_t row = 0; row < 16 && row < glyph.size(); ++row) {
        const unsigned bits = glyph[row];
        glyph[row] = static_cast<std::uint8_t>(gEmboldenDirection == 0 ? bits | (bits << 1)
                                                                       : bits | (bits >> 1));
    }
}

GlyphCell fetchGlyph(std::uint16_t code, std::span<std::uint8_t> out) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    const FontSlot& slot = currentSlot();
    const int w = slot.width;
    const int h = slot.height;

    // Tested before the lead byte, since these are two-byte codes that would otherwise print full
    // width. The dash and digits leave this branch as rendered, without thickening.
    if (halfWidthApplies(code) != 0) {
        if (code == 0x815B) {
            renderSingleByteGlyph('-', out);
        } else if (code >= 0x824F && code <= 0x8258) {
            // The full-width digits run in ASCII order: 0x824F - 0x821F = 0x30, the digit 0.
            renderSingleByteGlyph(static_cast<std::uint8_t>(code - 0x821F), out);
        } else {
            // Closes the gap at 0x837F: 0x837E gives 62, 0x8380 gives 63 and the last code,
            // 0x8396, gives 85.
            const int index = code - 0x8340 - (code > 0x837E ? 1 : 0);
            const auto glyph = halfWidthKatakanaGlyph(index);
            copyBytesInto(out, glyph.data(), glyph.size());
            // Must precede the scaling, as it expects 16 rows of one byte.
            emboldenHalfWidthGlyph(8, out);
            // The built-in glyphs are 8 x 16; the cells of other fonts get them at their size.
            scaleGlyph(out, 8, 16, w / 2, h);
        }
        return {w / 2, h};
    }

    const unsigned first = code >> 8;
    // A code whose high byte is no lead byte, plain single bytes among them, goes on to the end,
    // where its low byte alone is printed.
    if (isShiftJisLeadByte(first) != 0) {
        // Looked up before the JIS conversion, because the numerals have tables of their own for
        // the cell widths.
        const std::uint16_t numeral = romanNumeralGlyphCode(code);
        if (numeral != 0) {
            programGlyphForSize(numeral, out);
            emboldenGlyph(out, 0, 1);
        } else {
            const std::uint16_t jis = shiftJisToJis(code);
            glyphBits16(jis, out);
            const int program = isProgramGlyphCode(jis);
            // The program glyphs are 16 x 16; the cells of other fonts get them at their size
            // rather than their rows read at another font's stride.
            if (program != 0) scaleGlyph(out, 16, 16, w, h);
            emboldenGlyph(out, 0, program);
        }
        return {w, h};
    }

    renderSingleByteGlyph(static_cast<std::uint8_t>(code & 0xFF), out);
    emboldenGlyph(out, 1, 0);
    // A single-byte character takes half a cell along the writing direction: in a 24 x 24 font, 24
    // x 12 when vertical and 12 x 24 when horizontal.
    return slot.vertical != 0 ? GlyphCell{w, h / 2} : GlyphCell{w / 2, h};
}

}  // namespace qv
