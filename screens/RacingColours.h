// An owner's racing colours as a picture: four layers of 80 by 80 pixels (the body and the
// sleeves in colours 1 and 2, then the two patterns in colours 4 and 3), each recoloured from
// its outline picture and drawn over the ones before.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Palette.h"

namespace qv {

class TextCanvas;

inline constexpr int kRacingColoursSize = 80;
inline constexpr std::uint32_t kRacingColourCount = kRacingColours.size();
inline constexpr std::uint32_t kRacingPatternCount = 18;

// The fields of an owner's colours word: colours 1-4 (0-12) and patterns 1 and 2 (0-17, 0 none).
struct RacingColoursDesign {
    std::array<std::uint8_t, 4> colour{};  // colour 1, 2, 3, 4
    std::uint8_t pattern1 = 0;
    std::uint8_t pattern2 = 0;
};

// The 13 colours of the silks.
Colour racingColourValue(std::uint32_t colour);
// One layer's pixel: transparent and outline pixels stay, every other takes the colour.
inline Colour recolourSilkPixel(Colour pixel, Colour colour) {
    return pixel == 0 || pixel == kColoursOutline ? pixel : colour;
}

// The owner's colours word as a design.
RacingColoursDesign loadDesignOf(std::uint32_t owner);
// The design at (x, y), transparent where no layer draws.
void drawRacingColoursDesign(TextCanvas& canvas, int x, int y, const RacingColoursDesign& design);
// The owner's colours at (x, y), transparent where no layer draws.
void drawRacingColours(TextCanvas& canvas, int x, int y, std::uint32_t owner);

}  // namespace qv
