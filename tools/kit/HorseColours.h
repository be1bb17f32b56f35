// The colours a horse is painted in wherever the kit draws one with its coat and gear: the five
// coat groups with their manes and lower legs, and the eight variants of a gear piece.
#pragma once

#include "tools/kit/VectorArt.h"

namespace kit {

inline constexpr int kCoatGroups = 5;

// By coat group 0-4 (the game's coatGroup): white, grey, bay, the dark coats (dark bay, brown
// and black) and chestnut.
inline const Colourf kCoatColours[kCoatGroups] = {rgb(232, 230, 222), rgb(176, 176, 172), rgb(126, 70, 38),
                                                  rgb(48, 36, 32), rgb(168, 92, 44)};
inline const Colourf kManeColours[kCoatGroups] = {rgb(214, 210, 200), rgb(104, 102, 100), rgb(34, 26, 24),
                                                  rgb(20, 18, 18), rgb(196, 132, 72)};

// Variant 1-8 of a gear piece is colour v - 1.
inline const Colourf kGearVariantColours[8] = {rgb(236, 236, 232), rgb(30, 30, 34),   rgb(200, 40, 44),
                                               rgb(40, 80, 180),   rgb(236, 196, 40), rgb(40, 140, 70),
                                               rgb(230, 120, 170), rgb(120, 70, 40)};

}  // namespace kit
