// The colours of the race scene: the six sprite colour tables the 8-bit race pictures are
// drawn through, the racing-colour and bracket shades the silks are painted with, and the
// nearest-index lookups the data kit quantises its race pictures with (sprites against table
// 0, scenery against table 1), so that the kit and the game share one set of colours.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

using ColourTable = std::array<std::uint16_t, 256>;

inline constexpr int kColourTableCount = 6;
inline constexpr std::uint16_t kTransparentColour = 0x7C1F;

// Table k 0-5 (0 for any other k).
const ColourTable& raceColourTable(int k);

// Shade 0 dark, 1 middle, 2 light of racing colour 0-12 and of bracket 0-7 (0 out of range).
std::uint8_t racingColourShade(std::uint32_t colour, int shade);
std::uint8_t bracketColourShade(std::uint32_t bracket, int shade);

// Silk placeholders of the race pictures: light, middle, dark of silk colour 1, then of silk
// colour 2, then of the bracket colour (the cap).
inline constexpr std::uint8_t kSilk1Light = 146;
inline constexpr std::uint8_t kSilk2Light = 149;
inline constexpr std::uint8_t kCapLight = 152;

// The nearest colour index to an RGB colour (8 bits a channel): a sprite index of table 0
// (never 0 nor a silk or racing shade), or a scenery index (tables 0 and 1 are one set of
// colours) with an ordered dither by the pixel's place.
std::uint8_t nearestSpriteIndex(int r, int g, int b);
std::uint8_t nearestSceneryIndex(int r, int g, int b, int x, int y);

}  // namespace qv
