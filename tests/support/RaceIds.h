// A race a test names by its number: the id of a record of the test's own tables, or the race
// a test expects the kit's calendar to hold at a place, written as the number it stands for
// there (an expected value comes from outside the code, not from the names the code uses). The
// number becomes a race through fromData, as one read from a file does.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qvtest {

constexpr qv::RaceId raceNumbered(std::uint32_t id) { return qv::RaceId::fromData(id); }

}  // namespace qvtest
