// The pictures of RACEGRP.QVL around a home grade-1 race: the runners walking in the parade
// and into the gate, the lead horses with their red-coated outriders, and the winner's
// close-up (the winner galloping its lap with the jockey standing, fist raised, before the
// cheering stands, which the camera tilts up to).
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

// Ten frames of one walking stride, 128 x 80 each, of a runner of the coat group; facing
// right unless mirrored.
std::vector<std::uint8_t> walkingFrames(int coat, bool mirror);
// Entries 11 / 24 (lead horses), 599 / 600 (the close-up's winner, every coat group one after
// another) and 603-611 (the close-up's backgrounds).
void addParadeEntries(std::vector<std::vector<std::uint8_t>>& entries);

}  // namespace kit
