// The staff roll: the slideshow of the people who made the game, after the ending and from the
// system menu once the ending has been seen.
#pragma once

#include <cstdint>

namespace qv {

// noSkip 1: the player cannot cut it short; finalPause 1: a pause after the last scene.
void playStaffRoll(std::uint32_t noSkip, std::uint32_t finalPause);

}  // namespace qv
