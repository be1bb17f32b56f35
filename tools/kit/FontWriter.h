// Writes FONT.QVL, the program glyphs, from the readable designs in
// data/glyphs/program_glyphs.txt.
//
// The designs file holds one block per glyph: a line "glyph SIZE CODE  description" (SIZE 16,
// 24, 32 or 12; CODE the JIS code in hex), then SIZE rows of SIZE characters, '#' for a set
// pixel and '.' for a clear one, without a blank line between them. Blank lines and comment
// lines ("# ...") are ignored. Every glyph the file needs appears exactly once: the 16-pixel
// codes 0x7621-0x7643 and the four numeral codes 0x7631-0x7634 in 24, 32 and 12 pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/kit/DataReader.h"

namespace kit {

inline constexpr std::size_t kFontFileBytes = 2'016;

// The file's bytes from the designs; false with a message naming the line on any fault.
bool buildFontFile(std::string_view designs, std::array<std::uint8_t, kFontFileBytes>& file,
                   std::string& error);
bool buildFontFile(const DataLines& designs, std::array<std::uint8_t, kFontFileBytes>& file, std::string& error);

// Reads <dataFolder>/glyphs/program_glyphs.txt and writes FONT.QVL at outPath.
bool writeFontFile(const std::string& dataFolder, const std::string& outPath);

}  // namespace kit
