// Drawing of the window chrome (menu bar, system boxes) into a 32-bit picture: rectangles,
// the one-pixel 3-D edges of the light-grey style, and its colours.
#pragma once

#include <cstdint>

#include "platform/MenuBar.h"

namespace plat::chrome {

// The classic light-grey look.
constexpr std::uint32_t kFace = 0xC0C0C0;
constexpr std::uint32_t kLight = 0xFFFFFF;
constexpr std::uint32_t kShadow = 0x808080;
constexpr std::uint32_t kDark = 0x000000;
constexpr std::uint32_t kText = 0x000000;
constexpr std::uint32_t kSelection = 0x000080;
constexpr std::uint32_t kSelectedText = 0xFFFFFF;

bool contains(const PixelRect& r, int x, int y);
PixelRect unite(const PixelRect& a, const PixelRect& b);
PixelRect intersect(const PixelRect& a, const PixelRect& b);

// Fills the part of area inside the canvas's clip.
void fill(const PixelCanvas& canvas, const PixelRect& area, std::uint32_t colour);
// A one-pixel 3-D edge: topLeft on the top and left sides, bottomRight on the others.
void edge(const PixelCanvas& canvas, const PixelRect& r, std::uint32_t topLeft, std::uint32_t bottomRight);
// One pixel, when it lies inside the clip.
void plot(const PixelCanvas& canvas, int x, int y, std::uint32_t colour);

}  // namespace plat::chrome
