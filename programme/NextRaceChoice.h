// The choice of a horse's next race.
//
// Stand-in until the next-race choice lands: no race is found, so the horse is left without
// a next race.
#pragma once

#include <cstdint>

namespace qv {

// Plans and stores the horse's next race from firstWeek weeks on.
void chooseNextRace(std::uint32_t horse, std::uint32_t firstWeek);

}  // namespace qv
