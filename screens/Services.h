// What the rest of the game calls of the information screens: the horse cards other screens
// open over themselves, the month's results list, the racing-colours designer and the jockey
// list as a picker.
#pragma once

#include <cstdint>

#include "ui/Popup.h"
#include "world/Finders.h"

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

// The jockey list as a picker: the player chooses one jockey of the list (ended by 240). flags 1:
// the list cannot be cancelled. With speak set, the text is shown with the face once after the
// list opens. Returns the chosen jockey, or 240 when the list was cancelled.
std::uint32_t chooseJockey(const std::uint16_t* jockeys, std::uint32_t columns, std::uint32_t flags,
                           std::uint32_t sortColumn, FinderFilter filter, int speak, std::uint32_t face,
                           const char* text);

}  // namespace qv
