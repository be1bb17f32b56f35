// The fixed schedule of the weekly news: for each of the 48 weeks of the game year an ordered
// list of up to six topic rules. Running a week's list appends the kind of every rule that
// holds; a resume position in the record lets the newspaper go on where the ticker stopped.
#pragma once

#include <cstdint>

#include "news/rules/TopicRecord.h"

namespace qv {

using TopicCondition = std::int32_t (*)(TopicRecord& record);

struct TopicRule {
    TopicCondition condition;
    std::uint32_t kind;
};

inline constexpr std::uint32_t kMaxWeekRules = 6;
inline constexpr std::uint32_t kWeekSlots = 48;

struct WeekRules {
    TopicRule rules[kMaxWeekRules];
    std::uint32_t count;
};

// The rule lists of a quarter of the year, 12 week slots each.
extern const WeekRules kWinterWeekRules[12];  // January to March
extern const WeekRules kSpringWeekRules[12];  // April to June
extern const WeekRules kSummerWeekRules[12];  // July to September
extern const WeekRules kAutumnWeekRules[12];  // October to December

// The list of week slot 0-47 (month x 4 + week).
const WeekRules& weekRules(std::uint32_t slot);

// Evaluates the rules from the record's resume position on; the short mode (1) stops right
// after the rule that brings the list to three kinds. Stores the position reached.
void runTopicList(TopicRecord& record, const TopicRule* rules, std::uint32_t count, int shortMode);
// Runs the current week's list (the date of the game state at the call).
void runWeekSchedule(TopicRecord& record, int shortMode);

}  // namespace qv
