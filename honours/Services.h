// What the rest of the game calls of the awards, honours and memorial. Their records (the
// chronicle, the hall of fame, the memorial) are in honours/world/.
#pragma once

namespace qv {

// Chooses the year's award winners and holds the ceremony; runs at the year end, before the
// new year.
void runAwardCeremony();

// The screens of the office: the chronicle of the game's years, the honours (the cups), the
// memorial hall of famous horses.
void showChronicle();
void openHonoursScreen();
void showMemorialHall();

}  // namespace qv
