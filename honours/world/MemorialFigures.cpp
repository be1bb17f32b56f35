/*
 * Answers the memorial's place-count and title queries with fixed values, a count being 0 for a
 * valid index and 100 for any other, and reads no record.
 */
#include "honours/world/MemorialFigures.h"

#include "world/HorseNames.h"

namespace qv {
namespace {

std::uint32_t emptyCount(std::uint32_t slot) { return isValidMemorialIndex(slot) ? 0 : 100; }

}  // namespace

std::uint32_t memorialFirstPlaces(std::uint32_t slot) { return emptyCount(slot); }
std::uint32_t memorialSecondPlaces(std::uint32_t slot) { return emptyCount(slot); }
std::uint32_t memorialThirdPlaces(std::uint32_t slot) { return emptyCount(slot); }
std::uint32_t memorialUnplacedCount(std::uint32_t slot) { return emptyCount(slot); }
std::uint32_t memorialTitleNumber(std::uint32_t) { return kNoMemorialTitle; }
// The title number is kNoMemorialTitle whatever the slot, so this is false throughout.
bool hasMemorialTitle(std::uint32_t slot) { return memorialTitleNumber(slot) != kNoMemorialTitle; }
const char* memorialHorseTitle(std::uint32_t) { return ""; }

}  // namespace qv
