// What the rest of the game calls of the news and topics.
#pragma once

namespace qv {

// Binds the weekly topics about the entered horses to their bits in the game-state record;
// run once at start-up.
void initEntryTopics();

// At the year end, when the grand prix has a result: its runners, card and winner's owner
// into the game state, for the next year's topics.
void recordGrandPrixResult();

}  // namespace qv
