// What the rest of the game calls of the news and topics.
#pragma once

#include <cstdint>

namespace qv {

// Binds the weekly topics about the entered horses to their bits in the game-state record;
// run once at start-up.
void initEntryTopics();

// The week's topics about the player's entries, checked on the entry confirmation: entered
// (1 marked, 0 withdrawn), the player's horses and their places in the entrant tables, the
// slots' first places and the entrant horses. Each topic not fired yet may speak.
void runEntryTopicChecks(const std::uint8_t* entered, const std::uint16_t* horses, const std::uint16_t* positions,
                         const std::uint16_t* slotStarts, const std::uint16_t* entrantHorses);
// Whether the last checks spoke.
bool entryTopicsSpoke();
// The topics fired this week join the saved set.
void commitEntryTopicFlags();

// At the year end, when the grand prix has a result: its runners, card and winner's owner
// into the game state, for the next year's topics.
void recordGrandPrixResult();

}  // namespace qv
