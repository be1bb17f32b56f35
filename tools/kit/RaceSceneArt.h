// The race scene's pictures of RACEGRP.QVL, drawn against the race colour tables: the runners
// of every coat in every view (the home straight and back stretch side on, the small runners
// of the upper strip, the final turn at six sizes, the walk into the gate), the jockeys in
// silk placeholders that the game paints with each owner's colours, the starting gate, the
// turf and dirt, the rails, the stands, the course strip, the big picture of the final turn,
// the distance markers and the finish, the lower panel with its small pictures, the runners'
// markers and the announcer and guests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/kit/GallopArt.h"
#include "tools/kit/PictureArt.h"

namespace kit {

// The race pictures' shared ways: a sprite through the sprite table (half-covered pixels keep
// their colour, the rest transparent; mirrored on ask), scenery through the background table,
// dithered (transparent where uncovered when cutOut), appended to out.
void putSprite(const Raster& r, bool mirror, std::vector<std::uint8_t>& out, std::size_t at = SIZE_MAX);
void putScenery(const Raster& r, std::vector<std::uint8_t>& out, bool cutOut = false);
// A runner of coat group 0-4 (bay, chestnut, dark bay, black, grey) whose jockey rides in the
// silk placeholders that the game paints per runner.
Galloper raceCoatRunner(int coat);
// Periodic helpers: a sine of k turns over the period, value noise whose x wraps at the period.
double periodicWave(double x, int k, double phase, double period = 800);
double periodicNoise(double x, double y, std::uint32_t seed, double period = 800);
// The turf and the dirt of going 0-2: their light and dark shades.
struct Going {
    Colourf grass, grassDark;
};
Going turfOf(int g);
Going dirtOf(int g);

// Fills the race scene's entries of RACEGRP.QVL (entries left empty stay as they are).
void addRaceSceneEntries(std::vector<std::vector<std::uint8_t>>& entries);
// The title card's background of scene kind 0-4 (MAINWIN 104, 105, 102, 106, 103).
KitPicture raceTitleBackground(int kind);

}  // namespace kit
