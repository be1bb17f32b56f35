// The staff roll's waits and its clock (playStaffRoll itself is in events/Services.h).
#pragma once

#include <cstdint>

namespace qv {

// Pumps one message and waits the frames; 1 at once when the roll may be skipped and a key or
// a button is down.
int waitOrSkip(int frames);
// Until the roll's clock reaches the current scene's end time: 0, or 1 when skipped.
int waitUntilSceneTime();
// The time on the roll's clock (ms after its opening pause) at which the scene's credits fade.
std::uint32_t staffRollSceneEndTime(std::uint32_t scene);

}  // namespace qv
