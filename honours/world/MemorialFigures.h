// The race figures and honour titles of the memorial horses, as the message texts read them.
//
// Stand-in until the awards, honours and memorial subsystem lands (with isMemorialSlotUsed of
// honours/world/Memorial.h): no slot holds a horse, so every slot reads as an empty record.
#pragma once

#include <cstdint>

namespace qv {

// The title number that means "no honour title".
inline constexpr std::uint32_t kNoMemorialTitle = 40;

// Place counts 0-127 of memorial horse `slot` (0-30); 100 for another slot.
std::uint32_t memorialFirstPlaces(std::uint32_t slot);
std::uint32_t memorialSecondPlaces(std::uint32_t slot);
std::uint32_t memorialThirdPlaces(std::uint32_t slot);
std::uint32_t memorialUnplacedCount(std::uint32_t slot);
// The honour title number 0-40 (40 none) and whether it is a title.
std::uint32_t memorialTitleNumber(std::uint32_t slot);
bool hasMemorialTitle(std::uint32_t slot);
// The text of the honour title; the empty text without one.
const char* memorialHorseTitle(std::uint32_t slot);

}  // namespace qv
