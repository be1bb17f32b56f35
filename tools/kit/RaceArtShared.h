// What the race scene's pictures share (RaceSceneArt, ParadeArt): the two ways into RACEGRP's
// palettes, the runner of each coat group in the silk placeholders, and the periodic helpers
// of the layers that repeat every 800 pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/kit/GallopArt.h"
#include "tools/kit/VectorArt.h"

namespace kit {

// The race pictures' shared ways: a sprite through the sprite table (half-covered pixels keep
// their colour, the rest transparent; mirrored on ask), scenery through the background table,
// dithered (transparent where uncovered when cutOut), appended to out.
void putSprite(const Raster& r, bool mirror, std::vector<std::uint8_t>& out, std::size_t at = SIZE_MAX);
void putScenery(const Raster& r, std::vector<std::uint8_t>& out, bool cutOut = false);
// A runner of coat group 0-4 (bay, chestnut, dark bay, black, grey) whose jockey rides in the
// silk placeholders that the game paints per runner.
Galloper coatRunner(int coat);
// Periodic helpers: a sine of k turns over the period, value noise whose x wraps at the period.
double wave(double x, int k, double phase, double period = 800);
double periodicNoise(double x, double y, std::uint32_t seed, double period = 800);
// The turf and the dirt of going 0-2: their light and dark shades.
struct Going {
    Colourf grass, grassDark;
};
Going turfOf(int g);
Going dirtOf(int g);

}  // namespace kit
