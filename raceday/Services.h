// What the rest of the game calls of the race days.
#pragma once

namespace qv {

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

// The headless runs' entry "win-race" (Backend::testEntry): a race of the player's first horse
// that it wins, with the screens after it; nothing in play.
void winRaceOnTestEntry();

}  // namespace qv
