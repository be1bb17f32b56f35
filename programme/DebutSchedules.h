// The debut races of the young home horses, drawn up once a year.
#pragma once

namespace qv {

// At the end of June: each 3-year-old home horse of class 新馬 gets a newcomer race.
void scheduleComputerHorseRaces();

}  // namespace qv
