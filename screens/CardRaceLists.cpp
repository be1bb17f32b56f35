/*
 * Keeps the year's last four decimal digits: 12005 gives 2005.
 */
#include "screens/CardRaceLists.h"

#include "game/GameState.h"

namespace qv {

std::uint32_t currentYearMod10000() { return currentYear() % 10000; }

}  // namespace qv
