/*
 * Picks the rule list of the current week and runs it on the record from the stored resume
 * position, so a second pass goes on behind the rules that the first one tried.
 */
#include "news/rules/WeekSchedule.h"

#include "game/world/GameState.h"

namespace qv {

// Slot 13 gives the second spring list, 13 - 12 = 1. Slots from 48 on give an empty list, which
// runWeekSchedule skips without moving the resume position.
const WeekRules& weekRules(std::uint32_t slot) {
    static const WeekRules kNone{};
    if (slot < 12) return kWinterWeekRules[slot];
    if (slot < 24) return kSpringWeekRules[slot - 12];
    if (slot < 36) return kSummerWeekRules[slot - 24];
    if (slot < kWeekSlots) return kAutumnWeekRules[slot - 36];
    return kNone;
}

void runTopicList(TopicRecord& record, const TopicRule* rules, std::uint32_t count, int shortMode) {
    std::uint32_t i = topicResumePosition(record);
    while (i < count) {
        if (rules[i].condition(record) != 0) {
            setTopicKindAt(record, newsItemCount(record), rules[i].kind);
            incrementTopicCount(record);
            if (shortMode != 0 && newsItemCount(record) >= 3) {
                // Steps past the rule just taken; otherwise the next run would test it again.
                ++i;
                break;
            }
        }
        ++i;
    }
    setTopicResumePosition(record, i);
}

void runWeekSchedule(TopicRecord& record, int shortMode) {
    const WeekRules& week = weekRules(currentMonth() * 4 + currentWeek());
    if (week.count == 0) return;
    runTopicList(record, week.rules, week.count, shortMode);
}

}  // namespace qv
