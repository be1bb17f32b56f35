// A horse's name on the race day's boards with its origin mark in front. The marks are 1-bit
// pictures of the program's own, 12 or 24 pixels square, drawn in the canvas's text colour
// like the name after them.
#pragma once

#include <cstdint>
#include <span>

namespace qv {

class TextCanvas;

inline constexpr std::uint32_t kOriginMarkKinds = 3;
inline constexpr std::uint32_t kNoOriginMark = kOriginMarkKinds;

// 0 a foreign-bred horse of the main table, 1 a horse of the abroad or Oceania tables, 2 a
// local-track horse; kNoOriginMark for every other horse.
std::uint32_t originMarkKind(std::uint32_t horse);

// The glyph of a kind, rows top first, most significant bit leftmost: 12 x 12 in 2 bytes a
// row for size 0, 24 x 24 in 3 bytes a row for size 1. Empty for kNoOriginMark.
std::span<const std::uint8_t> originMarkGlyph(std::uint32_t kind, std::uint32_t size);

// The mark at (x, y), the large one drawn twice one pixel apart, then the name 2 pixels after
// the mark's cell (2 pixels after x without a mark). Size 0 the small mark, any other the
// large one. Draws in the canvas's current text colour and font.
void drawRunnerMarks(TextCanvas& canvas, std::uint32_t horse, int x, int y, std::uint32_t size);

}  // namespace qv
