// What the rest of the game calls of the news and topics.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

// One week's chosen topics: byte 5 the number of chosen topic kinds, bytes 6 onward the
// kinds; the rest belongs to the topic store.
struct TopicRecord {
    std::array<std::uint8_t, 1062> bytes{};
};
inline constexpr std::uint32_t kTopicKindSlots = 30;
inline constexpr std::uint8_t kNoTopicKind = 44;
// Clears the counts and the resume position and sets the 30 kind entries to 44.
void resetTopicRecord(TopicRecord& record);
// Runs the week's topic rules from the record's resume position; the short mode stops once
// more than two kinds are chosen.
void runWeekSchedule(TopicRecord& record, int shortMode);
// The short headline of a chosen topic kind.
const char* topicHeadline(TopicRecord& record, std::uint32_t kind);
// The weekly newspaper over the week's topics.
void newspaperCommand(TopicRecord& record);
// Message i (0-5) of the last year-end grand prix (0 its headline), -1 when there is none.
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

// At the year end, when the grand prix has a result: its runners, card and winner's owner
// into the game state, for the next year's topics.
void recordGrandPrixResult();

}  // namespace qv
