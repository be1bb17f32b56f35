// The colours of the eight brackets as the race-day views print them (RGB555): white, black,
// red, blue, yellow, green, orange and pink caps, in bracket order.
#pragma once

#include <cstdint>

#include "engine/Surface.h"

namespace qv {

// Bracket 0-7; white for any other.
Colour bracketColour(std::uint32_t bracket);
// The ink that reads on a bracket's colour.
Colour bracketInk(std::uint32_t bracket);

}  // namespace qv
