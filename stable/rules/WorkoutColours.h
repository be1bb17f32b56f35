// The workout's colour table: the colours of the 8-bit pictures of the gallops (the course
// background and the running frames), which the kit draws against the same table. Entry 0 is
// the transparent key of the sprites.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

const std::array<std::uint16_t, 256>& workoutColourTable();
// The nearest entry 1-255 of an RGB555 colour (the kit's quantiser).
std::uint8_t nearestWorkoutColour(std::uint16_t rgb555);

}  // namespace qv
