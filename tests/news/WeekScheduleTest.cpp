/*
 * Checks how a week's rules turn into a list of news topics. A pass calls the conditions in order
 * from the record's resume position and appends the kind of each that holds. The ticker pass (last
 * argument 1) stops once three are listed, while the paper pass (0) works on a copy of the
 * ticker's record and goes on to the end. The first tests use six counting rules, the next
 * compares the real table with an index of kinds, and the last run whole weeks on a prepared
 * world.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "game/world/GameState.h"
#include "news/Services.h"
#include "news/rules/TopicRules.h"
#include "tests/news/NewsFixture.h"

namespace qv::test {
namespace {

// Conditions that count their calls; holds[i] says whether rule i holds.
int calls[6];
bool holds[6];
template <int I>
std::int32_t counted(TopicRecord&) {
    ++calls[I];
    // Rule 5 answers 7, so a pass that tested for exactly 1 would miss it.
    return holds[I] ? (I == 5 ? 7 : 1) : 0;
}
const TopicRule kSixRules[6] = {{counted<0>, 10}, {counted<1>, 11}, {counted<2>, 12},
                                {counted<3>, 13}, {counted<4>, 14}, {counted<5>, 15}};

class TopicListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are globals, because a rule carries just a function and a kind, and so they
        // outlive a test.
        std::memset(calls, 0, sizeof calls);
        resetTopicRecord(ticker_);
    }
    std::vector<std::uint32_t> listed(const TopicRecord& record) {
        std::vector<std::uint32_t> kinds;
        for (std::uint32_t i = 0; i < newsItemCount(record); ++i) kinds.push_back(newsItemAt(record, i));
        return kinds;
    }
    TopicRecord ticker_{};
};

TEST_F(TopicListTest, TheTickerStopsAtThreeAndThePaperGoesOnFromThere) {
    struct Case {
        const char* what;
        const char* holds;  // '1' for each rule that holds
        std::vector<std::uint32_t> ticker;
        std::uint32_t resume;
        std::vector<std::uint32_t> paper;
    };
    // The resume position is the index after the last rule tried, not the number of topics. With
    // 011101 the third topic comes from rule 3, so the ticker stops at 4; rule 4 fails and rule 5
    // adds 15 for the paper. With 100101 the third topic comes from the last rule, so the paper
    // has nothing left to try.
    const Case cases[] = {
        {"all six hold", "111111", {10, 11, 12}, 3, {10, 11, 12, 13, 14, 15}},
        {"none holds", "000000", {}, 6, {}},
        {"one holds", "000100", {13}, 6, {13}},
        {"the third holding one is late", "100101", {10, 13, 15}, 6, {10, 13, 15}},
        {"three hold early", "011101", {11, 12, 13}, 4, {11, 12, 13, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 6; ++i) holds[i] = c.holds[i] == '1';
        std::memset(calls, 0, sizeof calls);
        resetTopicRecord(ticker_);
        runTopicList(ticker_, kSixRules, 6, 1);
        EXPECT_EQ(listed(ticker_), c.ticker);
        EXPECT_EQ(topicResumePosition(ticker_), c.resume);
        TopicRecord paper;
        copyTopicRecord(paper, ticker_);
        runTopicList(paper, kSixRules, 6, 0);
        EXPECT_EQ(listed(paper), c.paper);
        EXPECT_EQ(topicResumePosition(paper), 6u);
        // The count covers both passes: the paper must keep the ticker's answers and not ask those
        // rules again.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(calls[i], 1) << "rule " << i << " is evaluated once per paper";
        runTopicList(paper, kSixRules, 6, 0);
        EXPECT_EQ(listed(paper), c.paper) << "a run at the end of the list changes nothing";
    }
}

TEST(WeekScheduleTableTest, EveryWeekListsItsKindsAsTheIndexSays) {
    // clang-format off
    const std::vector<std::uint32_t> index[kWeekSlots] = {
        {}, {14, 7, 26, 15}, {14, 4, 7, 15}, {14, 28, 20, 15}, {1, 14, 20, 15}, {0, 14, 19, 15}, {14, 16, 21, 15},
        {14, 16, 20, 15}, {14, 16, 20, 15}, {14, 16, 20, 15}, {14, 4, 5, 15}, {14, 4, 8, 15},
        {3, 27, 14, 4, 15, 5}, {2, 14, 4, 15, 9}, {1, 14, 4, 15}, {0, 1, 14, 15}, {0, 3, 14, 9, 15},
        {1, 2, 14, 4, 15, 5}, {0, 3, 14, 4, 15}, {1, 2, 14, 4, 15}, {0, 3, 1, 14, 15, 4}, {0, 1, 2, 14, 15},
        {0, 1, 14, 15}, {0, 1, 14, 15}, {0, 14, 22, 15}, {14, 10, 20, 15}, {14, 10, 20, 15}, {1, 3, 14, 20, 15},
        {0, 2, 14, 11, 15}, {14, 17, 20, 15}, {14, 16, 17, 15}, {14, 16, 17, 15}, {14, 16, 18, 15},
        {14, 16, 13, 15}, {14, 4, 5, 15}, {14, 4, 5, 15}, {3, 14, 4, 12, 15}, {2, 14, 4, 15, 5},
        {1, 14, 23, 15}, {0, 1, 14, 15, 24}, {0, 1, 14, 15, 4}, {0, 1, 3, 14, 15}, {0, 1, 2, 14, 15},
        {0, 1, 6, 14, 15}, {0, 1, 14, 22, 15}, {0, 1, 14, 15, 25}, {0, 1, 14, 15}, {0, 1, 14, 15},
    };
    // clang-format on
    for (std::uint32_t slot = 0; slot < kWeekSlots; ++slot) {
        SCOPED_TRACE(slot);
        const WeekRules& week = weekRules(slot);
        std::vector<std::uint32_t> kinds;
        for (std::uint32_t i = 0; i < week.count; ++i) {
            kinds.push_back(week.rules[i].kind);
            EXPECT_NE(week.rules[i].condition, nullptr);
        }
        // The order is compared as well as the kinds, because it decides which topics the ticker
        // reaches before it is full.
        EXPECT_EQ(kinds, index[slot]);
        if (slot == 0) continue;
        // The injured star and the milestone share one rule every week.
        for (std::uint32_t i = 0; i < week.count; ++i) {
            if (week.rules[i].kind == kStarHorseInjury) {
                EXPECT_EQ(week.rules[i].condition, &injuredStarRule);
            }
            if (week.rules[i].kind == kJockeyMilestone) {
                EXPECT_EQ(week.rules[i].condition, &jockeyMilestoneRule);
            }
        }
    }
}

using WeekScheduleTest = NewsWorldTest;

TEST_F(WeekScheduleTest, TheFirstWeekOfJanuaryLeavesTheRecordAsReset) {
    setCurrentDate(0, 0, 0);
    TopicRecord reset;
    resetTopicRecord(reset);
    // Slot 0 has no rules, so neither pass has anything to write, and even the resume position
    // stays 0.
    runWeekSchedule(record_, 1);
    runWeekSchedule(record_, 0);
    EXPECT_EQ(std::memcmp(&record_, &reset, sizeof reset), 0);
}

TEST_F(WeekScheduleTest, TheSecondWeekOfJanuaryLeavesTheMilestoneToThePaper) {
    setCurrentDate(0, 1, 0);
    makeHorse(7, 5, 0);
    setHorseOfTheWeek(7);
    runWeekSchedule(record_, 1);
    ASSERT_EQ(newsItemCount(record_), 3u);
    EXPECT_EQ(newsItemAt(record_, 0), kStarHorseInjury);
    EXPECT_EQ(newsItemAt(record_, 1), kRookieJockeys);
    EXPECT_EQ(newsItemAt(record_, 2), kNewYearFortune);
    EXPECT_EQ(topicResumePosition(record_), 3u);

    // The milestone is set up after the ticker's pass. Its rule is fourth in this week and the
    // ticker stopped at 3, so the paper is the first to call it.
    setJockeyCareerWins(4, 100);
    setJockeyWinMilestone(4, 1);
    TopicRecord paper;
    copyTopicRecord(paper, record_);
    runWeekSchedule(paper, 0);
    ASSERT_EQ(newsItemCount(paper), 4u);
    EXPECT_EQ(newsItemAt(paper, 3), kJockeyMilestone);
    EXPECT_EQ(paper.jockeyMilestone.jockey, 4);
}

TEST_F(WeekScheduleTest, AWeekWhoseRulesAllFailListsNothing) {
    // March, third week: no injured star, no winners of the reported races, no milestone.
    setCurrentDate(2, 2, 0);
    runWeekSchedule(record_, 1);
    EXPECT_EQ(newsItemCount(record_), 0u);
    // This is slot 10, from 2 x 4 + 2, with four rules; each was tried, so the position is at the
    // end.
    EXPECT_EQ(topicResumePosition(record_), 4u);
}

}  // namespace
}  // namespace qv::test
