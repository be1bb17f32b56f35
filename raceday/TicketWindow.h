// The ticket window's own entries beside raceday/Services.h.
#pragma once

#include <cstdint>

namespace qv {

// Keeps the window's top-left corner and fits it to the content height (224 or 416).
void fitTicketWindow();
std::uint32_t ticketContentHeight();
// The odds board's entry: the card of one bet, then the window.
void presetTicketFromOdds(std::uint32_t betType, std::uint32_t first, std::uint32_t second);

}  // namespace qv
