/*
 * Answers the portrait queries without reading a record: coat and marks are 0 whatever the slot,
 * while build and kick are 0 for a valid index and 2 otherwise.
 */
#include "honours/world/MemorialPortrait.h"

#include "world/HorseNames.h"

namespace qv {

std::uint32_t memorialCoatColour(std::uint32_t) { return 0; }
std::uint32_t memorialBuild(std::uint32_t slot) { return isValidMemorialIndex(slot) ? 0 : 2; }
std::uint32_t memorialHighKick(std::uint32_t slot) { return isValidMemorialIndex(slot) ? 0 : 2; }
std::uint32_t memorialFaceMark(std::uint32_t) { return 0; }
std::uint32_t memorialLegMark0(std::uint32_t) { return 0; }
std::uint32_t memorialLegMark1(std::uint32_t) { return 0; }
std::uint32_t memorialLegMark2(std::uint32_t) { return 0; }
std::uint32_t memorialLegMark3(std::uint32_t) { return 0; }

}  // namespace qv
