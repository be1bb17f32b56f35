// The choice of a horse's next race: the one operation that gives a horse a new next race.
//
// firstWeek (b) shifts every search window of the home planners (0 in most calls; the weeks of
// rest when a horse comes back or is sent to rest); the abroad planners ignore it. The horse's
// stored next race is the result: a race found by the planner of its table, age, class and
// owner, or none when every search fails. Oceania, local-track and invalid ids are left alone,
// and so are computer horses aged 3 before July and main-table horses outside ages 3-7.
#pragma once

#include <cstdint>

namespace qv {

void chooseNextRace(std::uint32_t horse, std::uint32_t firstWeek);

}  // namespace qv
