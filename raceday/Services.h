// What the rest of the game calls of the race days.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

class RunnerTable;

// Runs the race day of the current day phase (1 or 2): Saturday and Sunday, each with its
// views, its events and its races; returns when the day is over.
void runRaceDay();

// The betting-ticket window of the race days: a system window of its own with its own Screen,
// created hidden at start-up and closed at shutdown. Its handle is ticketWindowHandle
// (engine/ProcessStart.h).
void createTicketWindow();
void hideTicketWindow();
// Deletes the ticket window's Screen.
void closeTicketScreen();

// --- Races of their own (the versus mode) -------------------------------------------------------
// The race card of the current field (none: no programme race); waits for a click.
void showRaceCardOnce(RaceId race);
// Runs the race set up on the table (nothing below 5 runners; 1 then), watched or silently,
// with the result board when showResult is set; books nothing.
std::uint32_t runRace(RunnerTable& table, std::uint32_t showResult, std::uint32_t watched);

}  // namespace qv
