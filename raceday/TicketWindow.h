// The betting-ticket window of the race days: a system window of its own with its own Screen,
// created hidden at start-up and closed at shutdown. Its handle is ticketWindowHandle
// (engine/ProcessStart.h).
#pragma once

namespace qv {

void createTicketWindow();
void hideTicketWindow();
// Deletes the ticket window's Screen.
void closeTicketScreen();

}  // namespace qv
