// The week's rides: which horses run in each race of the week and who rides them.
#pragma once

namespace qv {

// Once a week inside the weekly update, never in a resumed week.
void allocateJockeyRides();

}  // namespace qv
