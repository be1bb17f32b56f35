/*
 * Reads the year, month and week counters afresh on each call and stores nothing.
 */
#include "screens/world/WeekRules.h"

#include "game/world/GameState.h"

namespace qv {

std::uint32_t currentYearMod10000() { return currentYear() % 10000; }

bool isWithinFirstWeeks(std::uint32_t weeks) {
    // With weeks at 2, month 0 week 1 gives 1 and passes, while week 2 gives 2 and fails.
    return currentYear() == 0 && currentMonth() * 4 + currentWeek() < weeks;
}

bool isPastFirstTwoWeeks() { return !isWithinFirstWeeks(2); }

}  // namespace qv
