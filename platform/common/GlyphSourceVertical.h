// The vertical-writing forms of a face: the single substitutions of its 'vert' feature
// (brackets, long vowel mark, small kana and punctuation set for vertical lines), read from
// the font's GSUB table.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace plat::glyphs {

// (glyph, vertical glyph) pairs sorted by glyph, one per glyph (the first lookup that
// substitutes a glyph wins). Uses 'vert', or 'vrt2' when the face has no 'vert'. A table
// that is malformed anywhere yields what could be read before the fault; it is never read
// out of bounds.
std::vector<std::pair<std::uint16_t, std::uint16_t>> readVerticalSubstitutions(
    std::span<const std::uint8_t> gsub);

// The vertical form of glyph, or glyph itself.
std::uint16_t verticalGlyph(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& forms,
                            std::uint16_t glyph);

}  // namespace plat::glyphs
