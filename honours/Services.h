// What the rest of the game calls of the awards, honours and memorial. Their records (the
// chronicle, the hall of fame, the memorial) are in honours/world/.
#pragma once

#include <cstdint>

// The famous-horse dialog, which the admission at the new year opens behind its messages.
#include "honours/FamousHorseDialog.h"

namespace qv {

// Chooses the year's award winners and holds the ceremony; runs at the year end, before the
// new year.
void runAwardCeremony();

// The screens of the office: the chronicle of the game's years, the honours (the cups), the
// memorial hall of famous horses.
void runChronicleWindow();
void openHonoursScreen();
void showMemorialHall();

// The famous-horse dialog of memorial horse `index`, run modally; flags bit 0 shows the close
// button. Returns 14 when closed.
int showFamousHorseDialog(std::uint32_t index, std::uint32_t flags);

// The memorial horse list, a picker over the memorial indexes of ids (ended by 31): the
// position of the chosen row in ids (which the list sorts in place), -1 when cancelled. With
// flag 0x80 the list stays open after a choice until closeMemorialList.
std::int32_t chooseMemorialHorse(std::uint16_t* ids, std::uint32_t columnMask, std::uint32_t flags,
                                 std::int32_t sortColumn, std::uint16_t (*rowColour)(int marked, std::uint16_t id),
                                 std::uint32_t scrollTo);
void closeMemorialList();

}  // namespace qv
