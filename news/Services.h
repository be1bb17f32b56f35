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
MessageNumber grandPrixMessage(std::uint32_t i);

// Points the entry topics at their saved set in the game-state record; run once at start-up.
void initEntryTopics();

// The secretary's comments on the week's entries, given on their confirmation: the selection
// (1 kept, 0 withdrawn), the player's listed horses, the slots' first entries and the entered
// horses. Each topic not used up may speak.
void runEntryTopicChecks(const std::uint8_t* selection, const std::uint16_t* horses, const std::uint16_t* raceIndex,
                         const std::uint16_t* runners);
// Whether the last checks printed anything.
bool entryTopicsShown();
// The topics used up this week join the saved set (after the entry fees are paid).
void commitEntryTopicFlags();

}  // namespace qv
