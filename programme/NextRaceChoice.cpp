/*
 * Stores 0xFFFF as the horse's next race, whatever the week.
 */
#include "programme/NextRaceChoice.h"

#include "world/HorseRecords.h"

namespace qv {

void chooseNextRace(std::uint32_t horse, std::uint32_t) { setHorseNextRace(horse, 0xFFFF, 0); }

}  // namespace qv
