// The race card of a race of its own (a versus race): the field sheet of the stand-alone
// field, which waits for the player's click.
#include "raceday/AwayTrip.h"
#include "raceday/Services.h"

namespace qv {

void showRaceCardOnce(RaceId race) { showRaceFieldSheet(race); }

}  // namespace qv
