// The game's 18 table fonts (Gothic and Mincho faces from 8 to 80 pixels, four of them for
// vertical writing) and the program glyphs of FONT.QVL.
//
// A painter selects a font by number, prints through its canvas and restores the default
// 16-pixel Gothic; the selection is global, so it holds for every canvas until restored.
#pragma once

#include <cstdint>

#include "engine/Glyphs.h"

namespace qv {

class Screen;
class Surface;

enum FontNumber : std::int32_t {
    kFontVerticalGothic16 = 0,
    kFontVerticalGothic12 = 1,
    kFontGothic12 = 2,
    kFontVerticalGothic32 = 3,
    kFontGothic32 = 4,
    kFontVerticalGothic8 = 5,
    kFontGothic8 = 6,
    kFontGothic48 = 7,
    kFontGothic36 = 8,
    kFontGothic24 = 9,
    kFontGothic10 = 10,
    kFontGothic64 = 11,
    kFontGothic80 = 12,
    kFontMincho16 = 13,
    kFontMincho32 = 14,
    kFontMincho48 = 15,
    kFontMincho64 = 16,
    kFontMincho80 = 17,
};
inline constexpr int kFontCount = 18;

// One entry of the font table: the face (CP932; an at sign first marks the vertical faces),
// the character height in pixels, the weight (0: the face's normal weight), vertical flag.
struct FontTableEntry {
    char face[66];
    std::int32_t height;
    std::int32_t weight;
    std::int32_t vertical;
};
const FontTableEntry& fontTableEntry(int number);

// The typeface that stands in for a face name of the table.
plat::Typeface typefaceOfFace(const char* face);

void createFontSlot(FontSlot& slot, const FontTableEntry& entry);
void createFonts();
void deleteFonts();
bool fontsCreated();
// n must be 0-17; any other number changes nothing.
void selectFont(int n);
void restoreFont();
FontSlot& fontSlot(int n);

Surface& surfaceOfScreen(Screen& screen);

// FONT.QVL: 35 16 x 16 glyphs (codes 0x7621-0x7643), then the four numeral glyphs in 24,
// 32 and 12 pixels.
inline constexpr std::uint32_t kFontFileSize = 2'016;
inline constexpr std::uint32_t kFontFileGlyphCount = 35;
inline constexpr std::uint32_t kFontFile24Offset = 1'120;
inline constexpr std::uint32_t kFontFile32Offset = 1'408;
inline constexpr std::uint32_t kFontFile12Offset = 1'920;

// Saves the glyphs the 35 codes have now in FontMem and installs FONT.QVL. Only a complete
// file is installed: when FONT.QVL is missing or shorter, the program glyphs are left blank.
void loadCustomGlyphs();
// Puts back the glyphs saved in FontMem, once glyphs were installed.
void restoreCustomGlyphs();
bool customGlyphsInstalled();

}  // namespace qv
