// The colours of the eight brackets as the race-day views print them (RGB555): white, black,
// red, blue, yellow, green, orange and pink caps, in bracket order.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Palette.h"

namespace qv {

// The caps' colours in bracket order.
inline constexpr std::array<Colour, 8> kBracketColours = {kWhite, 0x5294, 0x7DCA, 0x2A1E,
                                                          0x778F, 0x1E4B, 0x7ACF, 0x7E3E};

// Bracket 0-7; white for any other.
Colour bracketColour(std::uint32_t bracket);
// The ink that reads on a bracket's colour.
Colour bracketInk(std::uint32_t bracket);

}  // namespace qv
