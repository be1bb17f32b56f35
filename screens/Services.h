// What the rest of the game calls of the information screens: the pickers of horses, jockeys
// and broodmares, the watch-list menus, the horse cards other screens open over themselves,
// the month's results list and the racing-colours designer.
#pragma once

#include <cstdint>

#include "screens/CardBrowse.h"
#include "screens/HorseListWindow.h"
#include "screens/JockeyListWindow.h"
#include "screens/MareListWindow.h"
#include "screens/WatchListMenus.h"
#include "ui/Popup.h"

namespace qv {

// The information card of an active horse. Held by the caller: open, run modally (its result
// comes from runModal) while it is open, close.
class ActiveHorseCardWindow : public PopupWindow {
public:
    void openActiveHorseCard(std::uint32_t horse, std::uint32_t buttonFlags, std::uint32_t mode);
    void closeActiveHorseCard();
};

// The card of one horse until the player closes it.
void showHorseCard(std::uint32_t horse, std::uint32_t cardFlags, std::uint32_t mode);

// The list of the month's race results of the player's (or the club's) horses; constructed at
// the start of the month-end results and destroyed at their end.
class MonthResultsWindow : public PopupWindow {
public:
    // Builds and shows the list of count runs: horses, race keys and their sort values.
    void showMonthRaceResults(std::uint32_t count, const std::uint16_t* horses, const std::uint16_t* keys,
                              const std::uint32_t* values);
    void closeMonthRaceResults();
};

// The racing-colours designer: the full-screen window in which the player composes an owner's
// colours from four colours and two patterns. Runs modally: variant 0 designs the player's
// colours (owner 38), variant 1 the club's (owner 39).
void openColoursDesigner(int variant);

}  // namespace qv
