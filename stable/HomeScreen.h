// The home screen of the weekday: the player's base (0-2) with the status header, and the loop
// that runs the weekday from the week's first look at the screen until the player ends it.
// What other subsystems call of it is in stable/Services.h.
#pragma once

#include <cstdint>

namespace qv {

bool isHomeScreenOpen();

std::uint32_t homeScreenHorse();
void setHomeScreenHorse(std::uint32_t horse);
std::uint32_t homeScreenMare();
void setHomeScreenMare(std::uint32_t mare);

}  // namespace qv
