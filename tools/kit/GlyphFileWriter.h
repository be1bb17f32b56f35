// Writes GLYPHS.QVL (platform/GlyphFile.h): the glyphs of the fonts the game's text draws most,
// drawn here with the game's own GlyphFont, so that the game draws only the others with
// FreeType. The glyphs depend on the system's font files and FreeType, which the file names;
// where a typeface cannot be loaded, its fonts are left out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/GlyphSource.h"

namespace kit {

// One font of the file, in cells pixelHeight pixels square, as the game's fonts draw them.
struct GlyphFileFont {
    plat::Typeface face;
    int pixelHeight;
    bool vertical;
};

// The 16- and 12-pixel Gothic, upright and vertical: the text of the windows, lists and
// tables; the larger and other fonts draw a few characters each.
inline constexpr GlyphFileFont kGlyphFileFonts[] = {
    {plat::Typeface::gothic, 16, false},
    {plat::Typeface::gothic, 16, true},
    {plat::Typeface::gothic, 12, false},
    {plat::Typeface::gothic, 12, true},
};

// The file's bytes for the fonts (those whose typeface loads).
std::vector<std::uint8_t> buildGlyphFile(std::span<const GlyphFileFont> fonts);

bool writeGlyphFile(const std::string& outPath);

}  // namespace kit
