// The names of the memorial horses, as the index of used horse names reads them.
//
// Stand-in until the awards, honours and memorial subsystem lands (with isMemorialSlotUsed of
// honours/world/Memorial.h): no slot holds a horse, so every name is the empty text.
#pragma once

#include <cstdint>

namespace qv {

// The decoded name of memorial horse `slot` (0-30); the empty text for another slot.
const char* memorialHorseName(std::uint32_t slot);

}  // namespace qv
