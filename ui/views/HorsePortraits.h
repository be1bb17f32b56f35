// The portraits of the world's horses, composed from the attributes their records hold
// (ui/Portraits.h composes the layers).
#pragma once

#include <cstdint>

#include "engine/TextCanvas.h"

namespace qv {

// A horse's portrait; 0 (nothing drawn) for an invalid horse id. A horse outside the main
// table always gets the second background; a flag of 5 means the first background while the
// horse rests at a farm.
int drawHorsePortrait(TextCanvas& canvas, int x, int y, std::uint32_t horse, int backgroundFlag);
// Nothing for an invalid id.
void drawStallionPortrait(TextCanvas& canvas, int x, int y, std::uint32_t stallion);
void drawMarePortrait(TextCanvas& canvas, int x, int y, std::uint32_t mare);
void drawPonyPortrait(TextCanvas& canvas, int x, int y, std::uint32_t pony);
void drawMemorialPortrait(TextCanvas& canvas, int x, int y, std::uint32_t memorial);

}  // namespace qv
