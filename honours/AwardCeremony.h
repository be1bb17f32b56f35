// The year's awards and their ceremony at the year end.
#pragma once

namespace qv {

// Chooses the year's award winners and holds the ceremony; runs before the new year.
void runAwardCeremony();

}  // namespace qv
