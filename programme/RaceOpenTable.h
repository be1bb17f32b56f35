// The race opening table: which race runs at each position of the racing calendar.
#pragma once

#include <cstdint>

namespace qv {

// The RaceId at (area 0-5, month 0-11, week 0-3, day 0-1, number); 1562 for a position outside
// the calendar. Areas 3 and 4 ignore the day (numbers 0-13); area 5 ignores day and number.
std::uint32_t raceOpenAt(std::uint32_t area, std::uint32_t month, std::uint32_t week,
                         std::uint32_t day, std::uint32_t number);

}  // namespace qv
