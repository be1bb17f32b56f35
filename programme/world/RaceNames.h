// The race names (RCNAME.QVL): a short and a long name for every RaceNameId 0-1461. Several
// races may share one name id; an invalid id reads the names of id 0.
#pragma once

#include <cstdint>

#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kRaceNameHeaderSize = 5852;  // the size word and the offsets

// Reads RCNAME.QVL: its size word must equal the file's size and leave room for the offsets.
// The text area is kept with a terminating zero of its own, so that every offset, even one
// past the texts, reads a terminated text.
TableLoad loadRaceNames();
TableLoad loadRaceNamesFrom(DataFile& file);

const char* raceShortName(std::uint32_t raceNameId);
const char* raceLongName(std::uint32_t raceNameId);

// The names of a race by its id (record 0's name for an invalid id).
const char* raceShortNameOf(std::uint32_t raceId);
const char* raceName(std::uint32_t raceId);

}  // namespace qv
