// What the rest of the game calls of the news and topics.
#pragma once

#include <cstdint>

#include "news/TopicTexts.h"
#include "news/rules/GrandPrixRecord.h"
#include "news/rules/TopicRecord.h"
#include "news/rules/WeekSchedule.h"

namespace qv {

// The week's topics: the record, the schedule's run (the home screen's ticker runs it short
// and stops after three listed kinds, the newspaper goes on from there in full), the texts
// of a listed topic, and the grand prix frozen at the year end.
// The weekly newspaper over the week's topics.
void newspaperCommand(TopicRecord& record);
// Message i (0-5) of the card of the last year-end grand prix (0 its headline).
std::int32_t grandPrixMessage(std::uint32_t i);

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

}  // namespace qv
