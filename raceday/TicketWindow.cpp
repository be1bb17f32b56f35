// Stand-in until the race-day subsystem lands (listed in docs/stand-ins.md): no ticket window
// is created, so ticketWindowHandle stays 0; hiding and closing act on a window only when one
// exists.
#include "raceday/Services.h"

#include "engine/Application.h"
#include "engine/ProcessStart.h"
#include "platform/Platform.h"

namespace qv {

void createTicketWindow() {}

void hideTicketWindow() {
    if (ticketWindowHandle != 0 && plat::hasBackend()) {
        plat::backend().showWindow(ticketWindowHandle, plat::ShowCommand::Hide);
    }
}

void closeTicketScreen() {
    if (ticketWindowHandle != 0) closeScreen(ticketWindowHandle);
}

}  // namespace qv
