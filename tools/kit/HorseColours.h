// The colours a horse is painted in wherever the kit draws one with its coat and gear: the five
// coat groups with their manes and lower legs, and the eight variants of a gear piece.
#pragma once

#include "tools/kit/VectorArt.h"

namespace kit {

inline constexpr int kCoatGroups = 5;

// By coat group 0-4: bay, chestnut, dark bay, black and grey.
inline const Colourf kCoatColours[kCoatGroups] = {rgb(126, 70, 38), rgb(168, 92, 44), rgb(74, 44, 30), rgb(40, 34, 34),
                                                  rgb(184, 182, 176)};
inline const Colourf kManeColours[kCoatGroups] = {rgb(34, 26, 24), rgb(150, 84, 40), rgb(28, 22, 20), rgb(20, 18, 18),
                                                  rgb(128, 126, 122)};

// Variant 1-8 of a gear piece is colour v - 1.
inline const Colourf kGearVariantColours[8] = {rgb(236, 236, 232), rgb(30, 30, 34),   rgb(200, 40, 44),
                                               rgb(40, 80, 180),   rgb(236, 196, 40), rgb(40, 140, 70),
                                               rgb(230, 120, 170), rgb(120, 70, 40)};

}  // namespace kit
