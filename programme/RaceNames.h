// The long names of the races (RCNAME.QVL).
#pragma once

#include <cstdint>

namespace qv {

const char* raceLongName(std::uint32_t raceNameId);

}  // namespace qv

namespace qv {

// The long name of a race (by race id).
const char* raceName(std::uint32_t raceId);

}  // namespace qv
