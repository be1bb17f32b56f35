// The weekly topics about the entered horses, whose bits live in the game-state record.
#pragma once

namespace qv {

// Binds the entry topics to their bits in the game-state record; run once at start-up.
void initEntryTopics();

}  // namespace qv
