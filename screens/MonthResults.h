// The list of the month's race results of the player's (or the club's) horses.
#pragma once

#include <cstdint>

#include "ui/Popup.h"

namespace qv {

// Constructed at the start of the month-end results and destroyed at their end.
class MonthResultsWindow : public PopupWindow {
public:
    // Builds and shows the list of count runs: horses, race keys and their sort values.
    void showMonthRaceResults(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* keys,
                              const std::uint32_t* values);
    void closeMonthRaceResults();
};

}  // namespace qv
