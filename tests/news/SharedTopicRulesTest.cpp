/*
 * Sets up jockeys, horses, races and owners through the fixture, calls one topic rule on the
 * shared record_, and checks its result together with the slot it filled. A nonzero result means
 * the topic is listed, 0 that it is not. The second group reaches its rules through their place in
 * a week's table and asserts the kind first, so that a reordered table cannot test the wrong rule.
 * Several tests change the world and call the rule again to see a single factor decide.
 */
#include <gtest/gtest.h>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/rules/TopicRules.h"
#include "programme/Services.h"
#include "tests/news/NewsFixture.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace qv::test {
namespace {

using SharedTopicRulesTest = NewsWorldTest;

TEST_F(SharedTopicRulesTest, OnlyTheReportedMilestonesOfMarkedJockeysQualify) {
    struct Case {
        std::uint32_t wins;
        bool mark;
        bool listed;
    };
    // Three limits are tried from both sides: 199 is in and 200 out, 499 out and 500 in, 1099 in
    // and 1100 out. 100 wins appear with and without the mark, so there the mark alone decides.
    const Case cases[] = {
        {100, true, true}, {150, true, true},  {199, true, true},   {200, true, false},  {499, true, false},
        {500, true, true}, {1099, true, true}, {1100, true, false}, {100, false, false}, {50, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        setJockeyCareerWins(6, c.wins);
        setJockeyWinMilestone(6, c.mark ? 1 : 0);
        // The record outlives each case, so a slot filled by the one before must not pass for this
        // one's.
        resetTopicRecord(record_);
        EXPECT_EQ(jockeyMilestoneRule(record_) != 0, c.listed);
        if (c.listed) {
            EXPECT_EQ(record_.jockeyMilestone.jockey, 6);
            EXPECT_EQ(record_.jockeyMilestone.titleMessage, msg::JockeyMilestoneTitle);
            EXPECT_EQ(record_.jockeyMilestone.leadMessage, msg::JockeyMilestoneLead);
        }
    }
}

TEST_F(SharedTopicRulesTest, LevelMilestonesGoToTheOlderJockeyThenTheHigherId) {
    for (std::uint32_t id : {3u, 8u, 12u}) {
        setJockeyCareerWins(id, 500);
        setJockeyWinMilestone(id, 1);
    }
    // Wins are level at 500, so age decides. The field counts from 18, as the ages noted further
    // down show (2 is 20, 22 is 40), which makes these jockeys 38, 33 and 33.
    setJockeyAgeField(3, 20);
    setJockeyAgeField(8, 15);
    setJockeyAgeField(12, 15);
    ASSERT_NE(jockeyMilestoneRule(record_), 0);
    EXPECT_EQ(record_.jockeyMilestone.jockey, 3);
    setJockeyAgeField(3, 15);
    ASSERT_NE(jockeyMilestoneRule(record_), 0);
    EXPECT_EQ(record_.jockeyMilestone.jockey, 12);
    setJockeyRetired(12, 1);
    ASSERT_NE(jockeyMilestoneRule(record_), 0);
    EXPECT_EQ(record_.jockeyMilestone.jockey, 8) << "a retired jockey is passed over";
}

TEST_F(SharedTopicRulesTest, AnInjuredStarIsTalliedOverItsCareer) {
    EXPECT_EQ(injuredStarRule(record_), 0) << "no injured star this week";
    makeHorse(9, 5, 0);
    // 3 firsts, 1 second, 1 third and 2 unplaced runs over two seasons.
    const std::uint32_t places[7] = {0, 3, 1, 0, 2, 7, 0};
    for (std::uint32_t i = 0; i < 7; ++i) {
        makeRace(100 + i, kGradeG2);
        const RaceKey key = openRace(100 + i, 0, i, 1, 1, 5);
        // Places count from 0. The first four runs are last year's, so this year holds the places
        // 2, 7 and 0: a third, an unplaced run and a win.
        run(9, key, places[i], i < 4 ? 1 : 0);
    }
    setHorseOfTheWeek(9);
    ASSERT_EQ(injuredStarRule(record_), 1);
    const StarInjuryTopic& slot = record_.starInjury;
    EXPECT_EQ(slot.careerStarts, 7);
    EXPECT_EQ(slot.careerWins, 3);
    // Four of the seven starts were first or second, and 4 x 1000 / 7 is 571 with the fraction
    // dropped.
    EXPECT_EQ(slot.topTwoRate, 571);
    EXPECT_EQ(slot.placesThisYear[0], 1);
    EXPECT_EQ(slot.placesThisYear[2], 1);
    EXPECT_EQ(slot.placesThisYear[3], 1);
    EXPECT_EQ(slot.titleMessage, msg::StarInjuryTitle);
    EXPECT_EQ(slot.leadMessage, msg::StarInjuryLead);
}

TEST_F(SharedTopicRulesTest, TooFewFoalsLeaveTheRestOfTheListEmpty) {
    setCurrentDate(3, 1, 0);
    ASSERT_EQ(promisingFoalsRule(record_), 1);
    for (std::uint16_t id : record_.promisingFoals.ids) EXPECT_EQ(id, kNoPony) << "never the zero-filled foal 0";
}

TEST_F(SharedTopicRulesTest, TheFanVoteIsListedWhenItsListHasAHorse) {
    setTopicListId(0, static_cast<std::int32_t>(kNoHorse));
    EXPECT_EQ(grandPrixVoteRule(record_), 0);
    setTopicListId(0, 25);
    EXPECT_EQ(grandPrixVoteRule(record_), 1);
}

TEST_F(SharedTopicRulesTest, APlayersBigRaceWinIsNotedForTheWeekOnly) {
    makeRace(60, kGradeG1);
    const RaceKey key = openRace(60, 0, 1, 0, 1, 5);
    ASSERT_EQ(key, race_key::WinterDirt);
    makeRace(61, kGradeG3);
    const RaceKey earlier = openRace(61, 0, 0, 2, 1, 5);
    makePlayersHorse(2, 5, 0);
    run(2, earlier, 3);
    run(2, key, 0);
    setCurrentDate(1, 1, 0);
    ASSERT_EQ(raceResultRule(record_, key, {}), 1);
    EXPECT_EQ(record_.raceResult.winner, 2);
    EXPECT_NE(isEventDone(kFlagBigRaceWinRemark), 0u);
    EXPECT_EQ(topicMemoHorse(2), 2);
    weeklyStableStep();
    EXPECT_EQ(isEventDone(kFlagBigRaceWinRemark), 0u) << "the weekday's end clears it";
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

using WinterTopicRulesTest = NewsWorldTest;

TEST_F(WinterTopicRulesTest, AYoungJockeyRanksByHisValuesForHisAge) {
    // Week slots are month x 4 + week, both from 0, so 5 is the second week of February.
    const TopicRule& ranking = weekRules(5).rules[2];
    ASSERT_EQ(ranking.kind, kJockeyRanking);
    setJockeyAgeField(3, 2);  // aged 20
    setJockeyCareerG1Wins(3, 60);
    setJockeyAgeField(4, 22);  // aged 40
    setJockeyCareerG1Wins(4, 100);
    // If the store cut 100 short, the older jockey would rank second for the wrong reason.
    ASSERT_EQ(jockeyCareerG1Wins(4), 100u);
    ASSERT_EQ(ranking.condition(record_), 1);
    EXPECT_EQ(record_.jockeyRanking.jockeys[0], 3) << "60 x 10 / 20 is above 100 x 10 / 40";
    EXPECT_EQ(record_.jockeyRanking.jockeys[1], 4);
}

TEST_F(WinterTopicRulesTest, OwnersPastTheHomeOwnersAreNeverRanked) {
    const TopicRule& ranking = weekRules(6).rules[2];
    ASSERT_EQ(ranking.kind, kOwnerRanking);
    // The money rises with the id, so the owners from 40 on are the richest and 39 must still lead
    // the list.
    for (std::uint32_t id = 0; id < kOwnerCount; ++id) setOwnerPrizeMoney(id, id * 100);
    ASSERT_EQ(ranking.condition(record_), 1);
    for (std::uint16_t owner : record_.ownerRanking.owners) EXPECT_LT(owner, 40);
    EXPECT_EQ(record_.ownerRanking.owners[0], 39);
    for (std::uint16_t horse : record_.ownerRanking.bestHorses) EXPECT_EQ(horse, kNoHorse);
}

}  // namespace
}  // namespace qv::test
