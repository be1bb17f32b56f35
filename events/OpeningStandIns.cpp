// Stand-ins until the opening scenario and the first horse land (listed in
// docs/stand-ins.md): each scene of the first months is marked done without being played,
// so a new game goes on as before; no week counts as the first race week.
#include "events/EventHandlers.h"

namespace qv {

int openingGreeting() { return 1; }
int giveFirstHorse() { return 1; }
int introduceHomeTrainer() { return 1; }
int introduceJockeys() { return 1; }
int namePlayerFarm() { return 1; }
int visitPartnerFarm() { return 1; }
int giveFirstBroodmare() { return 1; }
int openingMayTalk() { return 1; }
int isFirstRaceWeek() { return 0; }
int firstRaceWeekTalk() { return 1; }
int openingAprilTalk() { return 1; }

}  // namespace qv
