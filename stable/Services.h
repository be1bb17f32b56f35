// What the rest of the game calls of the stable and farm management: the weekday's home
// screen, its music, and sending horses out to pasture.
#pragma once

#include <cstdint>

namespace qv {

// The weekday: the week's music, the home screen of the current base, on the first pass the
// weekly world update (unless the week was resumed from a load), then the screen until the
// player ends the weekday or leaves the game (the system menu sets the game-over bit first).
void homeLoop();
// Builds and shows the home screen of the base (0-2) unless it is open; hides it when open.
void openHomeScreen(std::uint32_t base);
void closeHomeScreen(std::uint32_t flag);
// The screen forgets its remembered horse (3840) and broodmare (2466).
void resetHomeSelections();
// The year, month, week and money at the top left of the home screen.
void drawStatusHeader();

// 1 when one of the player's horses has its next race in the current month and week and that
// race is a G1 (the home screen then plays its G1 music).
std::uint32_t ownHorseRunsG1ThisWeek();

// Sends the horse to a farm for four weeks and shifts or clears its race plan.
void sendToPasture(std::uint32_t horse);
// A picker over the listed horses with the card of the chosen one, until the player closes it.
void pickAndBrowseHorses(std::uint32_t count, const std::uint16_t* horses, std::uint32_t cardFlags);

}  // namespace qv
