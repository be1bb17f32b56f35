// The event table of the story: its rows of events and their done bits, which live in the
// game-state record and double as the game's persistent story flags.
#pragma once

namespace qv {

// Binds the table to the done bits of the game-state record, with no farm and no trainer as
// its subjects; run once at start-up.
void initEventTable();

}  // namespace qv
