// Values of a loaded game that are outside input: mended before the game reads them.
#pragma once

namespace qv {

// A spotlight foal that is no foal reads as none (2300), and a value of the game state's short
// list outside the horse ids 0-3839 as its none value kNoHorse (the game's own -1 of a new game
// stays as it is).
void repairLoadedEventValues();

}  // namespace qv
