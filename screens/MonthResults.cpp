// Stand-in until the information screens land (listed in docs/stand-ins.md): the list is not
// drawn; the month end's messages about it are still given.
#include "screens/Services.h"

namespace qv {

void MonthResultsWindow::showMonthRaceResults(std::uint32_t count, const std::uint16_t* horses,
                                              const std::uint16_t* keys, const std::uint32_t* values) {
    (void)count;
    (void)horses;
    (void)keys;
    (void)values;
}

void MonthResultsWindow::closeMonthRaceResults() {
    if (isWindowOpen()) hide();
}

}  // namespace qv
