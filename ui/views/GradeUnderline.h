// A race's name in the lists and cards, and the bar under a graded race's name.
#pragma once

#include <cstdint>

#include "engine/TextCanvas.h"
#include "programme/world/RaceKey.h"

namespace qv {

// A 112 x 2 bar 15 pixels below (x, y) in the race's grade colour, for grade 8 and up only.
void drawGradeUnderline(TextCanvas& canvas, RaceId race, int x, int y);
// The race's name at (x, y), in half-width katakana and digits when longer than n bytes; its
// short name when the long one would run over the n cells even so.
void drawRaceName(TextCanvas& canvas, int x, int y, RaceId race, int n);

}  // namespace qv
