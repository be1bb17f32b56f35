// The home screen of the weekday: the player's base (0-2) with the status header, and the loop
// that runs the weekday from the week's first look at the screen until the player ends it.
#pragma once

#include <cstdint>

namespace qv {

// The weekday: the week's music, the home screen of the current base, on the first pass the
// weekly world update (unless the week was resumed from a load), then the screen until the
// player ends the weekday or leaves the game (the system menu sets the game-over bit first).
void homeLoop();

// Builds and shows the home screen of the base unless it is open; hides it when open.
void openHomeScreen(std::uint32_t base);
void closeHomeScreen(std::uint32_t flag);
bool isHomeScreenOpen();

// The screen forgets its remembered horse (3840) and broodmare (2466).
void resetHomeSelections();
std::uint32_t homeScreenHorse();
void setHomeScreenHorse(std::uint32_t horse);
std::uint32_t homeScreenMare();
void setHomeScreenMare(std::uint32_t mare);

// The year, month, week and money at the top left of the home screen.
void drawStatusHeader();

}  // namespace qv
