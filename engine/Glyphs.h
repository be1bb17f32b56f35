// The glyph source of the text canvas: the 1-bit bitmap of one character, rendered by the
// current font or taken from the program's own tables (the FONT.QVL glyphs and the built-in
// half-width katakana). One source is current for the whole program: the default 16-pixel
// Gothic, or a table font while a painter has one selected (Fonts.h).
//
// Glyph bitmaps: rows top first, (width + 7) / 8 bytes a row, most significant bit leftmost.
// Codes are one byte, a two-byte Shift-JIS value (lead * 256 + trail) or, where a name says
// so, a JIS X 0208 code (row * 256 + cell).
//
// Main thread only: the current source and the tables are global.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/GlyphSource.h"

namespace qv {

// Room for any glyph of any font of the game (80 pixels square) and for its quarter turn.
inline constexpr std::size_t kGlyphBufferBytes = 80 * (80 / 8 + 1) * 2;

// JIS codes of the program glyph blocks and of the four numeral glyphs.
inline constexpr std::uint16_t kProgramGlyphFirstBlock = 0x7621;   // .. 0x767E
inline constexpr std::uint16_t kProgramGlyphSecondBlock = 0x7721;  // .. 0x777E
inline constexpr std::uint16_t kFontFileGlyphFirst = 0x7621;       // 30241, from FONT.QVL
inline constexpr std::uint16_t kFontFileGlyphLast = 0x7643;        // 30275
inline constexpr std::uint16_t kNumeralGlyphFirst = 0x7631;        // 30257 .. 30260

// One glyph source: a font and its cell.
struct FontSlot {
    std::int32_t vertical = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    plat::GlyphFont font;
};

struct GlyphCell {
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool operator==(const GlyphCell&) const = default;
};

// The default 16-pixel Gothic. Made by the first Surface bound to a window (or by the first
// glyph asked for, whichever comes first) and deleted with that window's Surface bitmap.
void createDefaultGlyphFont();
void deleteDefaultGlyphFont();

// Makes slot the current source; the slot must outlive its selection.
void selectGlyphSource(FontSlot& slot, int emboldenAllowed);
void restoreDefaultGlyphSource();
bool isDefaultGlyphSourceCurrent();

// Everything the glyph of a code depends on besides the code and the half-width switch: the
// current source (its font as opened, its cell, direction and the line-up of its rows), the
// thickening and the program glyphs. While the stamp stays equal, fetchGlyph gives the same
// bitmap for the same code and switch, so a glyph drawn once may be kept and drawn again.
struct GlyphSourceStamp {
    std::uint64_t font = 0;               // the current font's identity
    std::uintptr_t slot = 0;              // which slot is current
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t vertical = 0;
    std::int32_t shift = 0;               // rows the default-sized font's cell drops
    std::int32_t embolden = 0;            // allowed, plus twice the direction
    std::uint32_t programGlyphs = 0;      // changes with every change of a program glyph

    bool operator==(const GlyphSourceStamp&) const = default;
};
GlyphSourceStamp glyphSourceStamp();

// The current cell and writing direction.
GlyphCell glyphSize();
bool isGlyphSourceVertical();

// The 16 x 16 glyph of a two-byte character given by its JIS code: from the program tables
// inside their blocks, else rendered by the current font.
void glyphBits16(std::uint16_t jis, std::span<std::uint8_t> out);
void renderDoubleByteGlyph(std::uint16_t sjis, std::span<std::uint8_t> out);
void renderSingleByteGlyph(std::uint8_t byte, std::span<std::uint8_t> out);
// One of the numeral glyphs 0x7631-0x7634 in the current cell width (16, 24, 32 or 12);
// nothing (out left as it is) for another width or code.
void programGlyphForSize(std::uint16_t jis, std::span<std::uint8_t> out);

// Install a program glyph; 0 when the code lies outside the table, else 1.
int setCustomGlyph16(std::uint16_t jis, std::span<const std::uint8_t, 32> bits);
int setCustomGlyph24(std::uint16_t jis, std::span<const std::uint8_t, 72> bits);
int setCustomGlyph32(std::uint16_t jis, std::span<const std::uint8_t, 128> bits);
int setCustomGlyph12(std::uint16_t jis, std::span<const std::uint8_t, 24> bits);
// 1 inside either 16 x 16 program block.
bool isProgramGlyphCode(std::uint16_t jis);
// Every program table back to blank.
void clearProgramGlyphs();

// The glyph of a character code as the text canvas prints it, and its cell. out is cleared
// first and must hold kGlyphBufferBytes for the largest fonts (less is cut, never overrun).
GlyphCell fetchGlyph(std::uint16_t code, std::span<std::uint8_t> out);

// Thickens every stroke by one pixel while the default font is the source. A single-byte
// glyph has 16 rows of 8 pixels, any other 16 rows of 16.
void emboldenGlyph(std::span<std::uint8_t> glyph, int singleByte, int programGlyph);
// The same for a built-in half-width katakana (16 rows of width pixels), whatever the source.
void emboldenHalfWidthGlyph(int width, std::span<std::uint8_t> glyph);

// While the half-width switch is on, full-width katakana, the long vowel mark and the
// full-width digits print in half-width cells.
int halfWidthApplies(std::uint16_t code);
// Whether the code is one of those, whatever the switch.
bool isHalfWidthCapable(std::uint16_t code);
// "Ⅰ", "Ⅱ", "Ⅲ" and "Ⅵ", printed with the program's numeral glyphs.
bool isRomanNumeralCode(std::uint16_t code);
// The numeral glyph's JIS code (0x7631-0x7634) of a Roman numeral, else 0.
std::uint16_t romanNumeralGlyphCode(std::uint16_t code);

// JIS X 0208 code to Shift-JIS.
std::uint16_t jisToShiftJis(std::uint16_t jis);

// The 86 built-in half-width katakana, 8 x 16 each (16 bytes), in the order of the
// full-width katakana 0x8340-0x8396 with 0x837F skipped.
inline constexpr int kHalfWidthKatakanaCount = 86;
std::span<const std::uint8_t, 16> halfWidthKatakanaGlyph(int index);

}  // namespace qv
