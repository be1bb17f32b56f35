// The calendar rules of the information screens that the rest of the game shares: the year as
// the player reads it, and the week-2 rule that opens the watch list and its buttons.
#pragma once

#include <cstdint>

namespace qv {

// The year counter modulo 10000: the year the player sees ("%4d年目" shows it plus 1), the
// two-digit years of the race records and the foals' provisional names.
std::uint32_t currentYearMod10000();

// True once the first two weeks of the first year are over: the year counter above 0, or
// month x 4 + week at least 2.
bool isPastFirstTwoWeeks();

// True while the year counter is 0 and month x 4 + week is below weeks: the early-game rules
// of the cards hide buttons by it.
bool isWithinFirstWeeks(std::uint32_t weeks);

}  // namespace qv
