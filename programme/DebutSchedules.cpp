// Stand-in until the debut race schedules land (listed in docs/stand-ins.md): no debut race
// is booked.
#include "programme/DebutSchedules.h"

namespace qv {

void scheduleComputerHorseRaces() {}

}  // namespace qv
