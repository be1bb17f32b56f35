/*
 * Checks the rules that pick the news' lines from ratings, results and careers. Most tests build a
 * small world with the fixture: a race is made and opened, horses are made, and entrants or
 * results are written under the race's key. A topic is then filled and its messages are compared.
 * The fill functions for previews and results return 1 when the article is already complete and 0
 * when a line is still to be chosen, so a chooser is called after a 0. The overseas preview uses
 * its answer differently: 1 means that there is something to report.
 */
#include <gtest/gtest.h>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/TopicRules.h"
#include "programme/world/RaceData.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/news/NewsFixture.h"
#include "tests/support/RaceIds.h"
#include "world/HorseId.h"

namespace qv::test {
namespace {

TEST(MarginLineTest, TheGapsOfTheFourBestRatingsChooseThePreviewsLead) {
    struct Case {
        const char* what;
        std::uint32_t scores[4];
        MessageNumber lead;
    };
    // The scores fall from left to right and the gaps between neighbours decide. In the first case
    // the leader is 80 ahead, too little for a clear favourite, and the 120 behind the second
    // horse does not make it a race of two either. The third case has a gap of 100 after the
    // leader, the fourth 20 and then 100, and the last 20 throughout.
    const Case cases[] = {
        {"a gap of 80 is no clear favourite", {500, 420, 300, 200}, msg::PreviewLeadOpenRace},
        {"three close leaders clear of the fourth", {500, 480, 470, 300}, msg::PreviewLeadThreeHorseRace},
        {"one clear favourite", {500, 400, 390, 380}, msg::PreviewLeadOneStandsOut},
        {"two clear leaders", {500, 480, 380, 370}, msg::PreviewLeadTwoHorseRace},
        {"an open race", {500, 480, 460, 440}, msg::PreviewLeadOpenRace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RacePreviewTopic slot{};
        EXPECT_EQ(chooseMarginLine(slot, c.scores), 1u);
        EXPECT_EQ(slot.leadMessage, c.lead);
    }
}

using LineChoosersTest = NewsWorldTest;

TEST_F(LineChoosersTest, APreviewOfFourEntrantsIsTheShortArticle) {
    makeRace(40, kGradeG1);
    const RaceKey key = openRace(40, 0, 0, 0, 1, 5);
    const std::uint32_t slot = raceSlotThisWeek(key);
    // Four entrants are one too few for a full preview; the fifth is added below to the same slot.
    for (std::uint32_t i = 0; i < 4; ++i) {
        makeHorse(20 + i, 4, 0);
        setWeeklyEntrantAt(slot, i, 20 + i);
    }
    RacePreviewTopic topic{};
    std::uint32_t scores[17] = {};
    std::uint16_t horses[17] = {};
    // Complete as it stands: the short title and lead are set and no line is left to choose.
    EXPECT_EQ(fillRacePreviewTopic(topic, key, scores, horses), 1u);
    EXPECT_EQ(topic.titleMessage, msg::PreviewNotEnoughRunnersTitle);
    EXPECT_EQ(topic.leadMessage, msg::PreviewLeadSmallField);
    EXPECT_EQ(topic.contenders[0], 0) << "no contenders are named";

    // The last argument makes this horse abler than the other four, so it must come first in the
    // ratings although it was entered last.
    makeHorse(24, 4, 0, 90);
    setWeeklyEntrantAt(slot, 4, 24);
    // The same topic is filled again, so the short article's title has to be replaced. The 0 says
    // that the lead is still to be chosen.
    EXPECT_EQ(fillRacePreviewTopic(topic, key, scores, horses), 0u);
    EXPECT_EQ(topic.titleMessage, msg::PreviewTitle);
    EXPECT_EQ(topic.contenders[0], 24) << "the ablest horse is rated first";
    // Four comparisons cover the five rated entrants. The scores must fall or stay level, an order
    // that the choice by gaps rests on.
    for (std::uint32_t i = 0; i + 1 < 5; ++i) EXPECT_GE(scores[i], scores[i + 1]);
}

TEST_F(LineChoosersTest, ARaceWithoutAResultIsACompleteArticle) {
    makeRace(41, kGradeG1);
    const RaceKey key = openRace(41, 0, 1, 0, 1, 5);
    RaceResultTopic topic{};
    // With no result written there is nothing more to choose, so the return is 1 with both
    // messages set.
    EXPECT_EQ(fillRaceResultTopic(topic, key), 1u);
    EXPECT_EQ(topic.titleMessage, msg::BigRaceNotRunTitle);
    EXPECT_EQ(topic.leadMessage, msg::BigRaceNotRunLead);
}

TEST_F(LineChoosersTest, AWinnerOnItsFirstStartHasTheNeutralLeadAndNoFavourite) {
    makeRace(41, kGradeG1);
    const RaceKey key = openRace(41, 0, 1, 0, 1, 5);
    makeHorse(30, 4, 0);
    // The horse's single result is this win, so there is no earlier form to speak of, and the
    // article is complete at once.
    run(30, key, 0);
    RaceResultTopic topic{};
    EXPECT_EQ(fillRaceResultTopic(topic, key), 1u);
    EXPECT_EQ(topic.titleMessage, msg::BigRaceResultTitle);
    EXPECT_EQ(topic.leadMessage, msg::LeadWinner);
    EXPECT_EQ(topic.winner, 30);
    EXPECT_EQ(topic.favourite, kNoHorse) << "the record's zero is a real horse, never the favourite";
}

TEST_F(LineChoosersTest, AFavouriteThatWonIsReportedAsSuch) {
    makeRace(41, kGradeG1);
    makeRace(42, kGradeG3);
    // Run two weeks before the big race, it gives the horse an earlier start. Without it the
    // winner would get the neutral lead and the fill would return 1.
    const RaceKey earlier = openRace(42, 0, 0, 2, 1, 5);
    const RaceKey key = openRace(41, 0, 1, 0, 1, 5);
    makeHorse(30, 4, 0);
    run(30, earlier, 1);
    run(30, key, 0);
    // Popularity counts from 0, the favourite. The other seven places get their own ranks, because
    // an unset 0 there would make them favourites too.
    setResultPopularityAt(key, 0, 0, 0);
    for (std::uint32_t p = 1; p < 8; ++p) setResultPopularityAt(key, p, p, 0);
    RaceResultTopic topic{};
    // The 0 leaves the lead open for chooseRaceResultLine, which is called next.
    ASSERT_EQ(fillRaceResultTopic(topic, key), 0u);
    EXPECT_EQ(topic.favourite, 30);
    EXPECT_EQ(chooseRaceResultLine(topic), 1u);
    EXPECT_EQ(topic.leadMessage, msg::LeadFavouriteWins);
}

TEST_F(LineChoosersTest, AReportsCareerLineFollowsTheMarginAndTheGrowthFactor) {
    makeRace(43, kGradeG3);
    const RaceKey key = openRace(43, 0, 2, 1, 1, 5);
    makeHorse(31, 4, 0);
    run(31, key, 0);
    struct Case {
        std::uint32_t margin;
        MessageNumber lead;
        std::uint32_t variant;
    };
    // The horse's growth factor decides the odd lines; the class-3 margin always formats.
    const bool odd = (horseGrowthFactor(31) & 1u) != 0;
    // The margin picks a pair of lines and the growth factor one of the pair: 13 gives offset 2 or
    // 3, and 14 gives 4 or 5, so the border lies between them. At 19 the runaway line is taken for
    // both kinds, with variant 2 each time.
    const Case cases[] = {
        {0, odd ? msg::ReportLeadsByMargin + 1 : msg::ReportLeadsByMargin, odd ? 2u : 0u},
        {13, msg::ReportLeadsByMargin + (odd ? 3 : 2), odd ? 2u : 0u},
        {14, msg::ReportLeadsByMargin + (odd ? 5 : 4), odd ? 2u : 0u},
        {19, msg::ReportLeadRunaway, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        // One run serves all the cases, since only the margin in its result is changed.
        setResultWinnerMargin(key, c.margin, 0);
        RaceReportTopic topic{};
        // The topic must have its horse and race before the career line can be chosen.
        ASSERT_EQ(fillTopicHorseAndRace(topic, key), 0u);
        EXPECT_EQ(chooseCareerLine(topic), 1u);
        EXPECT_EQ(topic.leadMessage, c.lead);
        EXPECT_EQ(topic.leadVariant, c.variant);
    }
}

TEST_F(LineChoosersTest, JockeysLevelOnWinsAndSecondsRankByThirdsThenFewerUnplaced) {
    // Placings count from 0: wins, seconds, thirds and then unplaced. Jockeys 3, 4 and 5 are level
    // at 10 wins and 4 seconds. Jockey 3 falls behind with one third against two, and 5 goes
    // before 4 with 3 unplaced rides against 9. Jockey 9 leads them with 12 wins.
    for (std::uint32_t id : {3u, 4u, 5u}) {
        setJockeyPlacingsThisYear(id, 0, 10);
        setJockeyPlacingsThisYear(id, 1, 4);
    }
    setJockeyPlacingsThisYear(3, 2, 1);
    setJockeyPlacingsThisYear(4, 2, 2);
    setJockeyPlacingsThisYear(5, 2, 2);
    setJockeyPlacingsThisYear(4, 3, 9);
    setJockeyPlacingsThisYear(5, 3, 3);
    setJockeyPlacingsThisYear(9, 0, 12);
    // One place more than there are jockeys, for the kNoJockey that ends the list: all of them are
    // ranked, so it is written at index kMainJockeyCount.
    std::uint16_t jockeys[kMainJockeyCount + 1];
    std::uint32_t values[kMainJockeyCount + 1];
    const std::uint32_t n = rankJockeysThisYear(jockeys, values);
    EXPECT_EQ(n, kMainJockeyCount);
    EXPECT_EQ(jockeys[0], 9);
    EXPECT_EQ(jockeys[1], 5);
    EXPECT_EQ(jockeys[2], 4);
    EXPECT_EQ(jockeys[3], 3);
    EXPECT_EQ(jockeys[n], kNoJockey);
}

TEST_F(LineChoosersTest, AThreeYearOldHasNoBigRaceWins) {
    makeRace(44, kGradeG1);
    const RaceKey key = openRace(44, 0, 3, 3, 1, 5);
    ASSERT_EQ(key, race_key::ColtsFirstLeg);
    makeHorse(32, 3, 0);
    // A win at three in the very race that counts for the four-year-old below, so the age makes
    // the difference.
    run(32, key, 0);
    EXPECT_EQ(bigRaceWinSet(32, true), 0u);
    makeHorse(33, 4, 0);
    run(33, key, 0);
    // Bit 0 is the colts' first leg. With false the latest race is left out, and as it is the
    // horse's only one the set is empty.
    EXPECT_EQ(bigRaceWinSet(33, true), 1u);
    EXPECT_EQ(bigRaceWinSet(33, false), 0u) << "its latest race left out";
}

TEST_F(LineChoosersTest, AnOverseasPreviewNeedsFiveEntrantsAndAHomeHorse) {
    makeRace(47, kGradeG1);
    const RaceKey key = openRace(47, 4, 0, 0, 0, 2);
    const std::uint32_t slot = raceSlotThisWeek(key);
    for (std::uint32_t i = 0; i < 4; ++i) setWeeklyEntrantAt(slot, i, kFirstAbroadHorseId + i);
    // Replaces the third horse from abroad by a home horse, so the first check fails on the number
    // of entrants alone.
    setWeeklyEntrantAt(slot, 2, 36);
    OverseasPreviewTopic topic{};
    EXPECT_EQ(fillOverseasPreviewTopic(topic, key), 0u) << "four entrants";
    setWeeklyEntrantAt(slot, 4, kFirstAbroadHorseId + 4);
    EXPECT_EQ(fillOverseasPreviewTopic(topic, key), 1u);
    EXPECT_EQ(topic.horse, 36);
    // Five entrants remain but none is from home. The topic is the one filled before, so its horse
    // must go back from 36 to kNoHorse.
    setWeeklyEntrantAt(slot, 2, kFirstAbroadHorseId + 2);
    EXPECT_EQ(fillOverseasPreviewTopic(topic, key), 0u) << "no home horse";
    EXPECT_EQ(topic.horse, kNoHorse);
}

TEST_F(LineChoosersTest, AnOverseasWinnersLeadFollowsTheMarginAndTheGrowthFactor) {
    makeRace(48, kGradeG1);
    const RaceKey key = openRace(48, 4, 0, 0, 0, 2);
    const std::uint32_t winner = kFirstAbroadHorseId + 3;
    // The result is written by hand: eight runners, with the first two places given to horses from
    // abroad.
    setResultRunnerCount(key, 8, 0);
    setResultHorseAt(key, 0, winner, 0);
    setResultHorseAt(key, 1, kFirstAbroadHorseId + 4, 0);
    const bool odd = (horseGrowthFactor(winner) & 1u) != 0;
    // Margins up to 4 and 14 are checked in bands 0 and 1, and 15 opens band 2. The messages lie
    // in steps of two, so a margin of 15 with an odd growth factor gives OverseasLeadsByMargin +
    // 4.
    for (const auto& [margin, band] : {std::pair{4u, 0u}, std::pair{14u, 1u}, std::pair{15u, 2u}}) {
        SCOPED_TRACE(margin);
        setResultWinnerMargin(key, margin, 0);
        OverseasResultTopic topic{};
        fillOverseasResultTopic(topic, key);
        EXPECT_EQ(topic.leadMessage, (odd ? msg::OverseasLeadsByMargin : msg::OverseasLeadsByMarginWithGap) + 2 * band);
        EXPECT_EQ(topic.leadVariant, odd ? 0u : 1u);
    }
    makeHorse(37, 4, 0);
    // The margin of 15 from the last turn still stands, so a home winner goes before the choice by
    // margin.
    setResultHorseAt(key, 0, 37, 0);
    OverseasResultTopic topic{};
    fillOverseasResultTopic(topic, key);
    EXPECT_EQ(topic.leadMessage, msg::OverseasLeadHomeHorseWins) << "a home winner";
}

TEST_F(LineChoosersTest, ACareerIsTotalledAndItsBigRacesScored) {
    makeRace(45, kGradeG1);
    makeRace(46, kGradeG3);
    const RaceKey g1 = openRace(45, 0, 3, 3, 1, 5);
    const RaceKey g3 = openRace(46, 0, 4, 0, 1, 5);
    makeHorse(34, 4, 0);
    run(34, g1, 0);
    run(34, g3, 1);
    std::uint32_t prize = 0, starts = 0, wins = 0;
    horseCareerTotals(34, prize, starts, wins);
    EXPECT_EQ(starts, 2u);
    EXPECT_EQ(wins, 1u);
    // The sum of the first prize of race 45 and the second prize of race 46: a placed horse earns
    // too, while it adds a start and no win.
    EXPECT_EQ(prize, racePrize(qvtest::raceNumbered(45), 0) + racePrize(qvtest::raceNumbered(46), 1));

    // 0x7C0 is bits 6 to 10, which score nothing while bit 0 is missing. The next set has bit 0
    // with bits 6 and 8 and scores 5, and bit 11 adds nothing to it.
    EXPECT_EQ(bigRaceWinScore(0x7C0u), 0u) << "without the first classic leg";
    EXPECT_EQ(bigRaceWinScore(0x1u | 0x140u | 0x800u), 5u) << "bit 11 does not count";

    setResultJockeyAt(g1, 0, 7, 0);
    // Moves the date past both races, which were run in months 3 and 4.
    setCurrentDate(5, 0, 0);
    std::uint32_t mask = 0;
    EXPECT_EQ(bigRaceJockeyWins(7, mask), 1u);
    EXPECT_EQ(mask, 1u << 2) << "the colts' first leg is the third main race";
}

TEST_F(LineChoosersTest, ACrownWinnerAddingABigRaceCountsItsEarlierBigWins) {
    struct Leg {
        std::uint32_t race, area, month, week;
    };
    // The first three are the classic legs that make the crown. The autumn shield and the December
    // race follow them in the year, and the spring shield is the race now won.
    const Leg legs[] = {{80, 0, 3, 3}, {81, 0, 5, 2}, {82, 1, 10, 0}, {83, 0, 9, 3}, {84, 0, 11, 3}, {85, 1, 4, 1}};
    RaceKey keys[6];
    for (std::uint32_t i = 0; i < 6; ++i) {
        makeRace(legs[i].race, kGradeG1);
        keys[i] = openRace(legs[i].race, legs[i].area, legs[i].month, legs[i].week, 1, 5);
    }
    ASSERT_EQ(keys[3], race_key::AutumnShield);
    ASSERT_EQ(keys[5], race_key::SpringShield);
    makeHorse(35, 5, 0);
    // The five wins lie a year back. Three make the crown, and the two after it are the number
    // added to the message.
    for (std::uint32_t i = 0; i < 5; ++i) run(35, keys[i], 0, 1);
    run(35, keys[5], 0);
    EXPECT_EQ(crownFirstWinLead(35, 6), msg::LeadsCrownWinnerFirstWin + 2) << "two big races won since the crown";
    // An earlier win of the same race is added, so today's is no longer a first and there is no
    // lead.
    run(35, keys[5], 0, 1);
    EXPECT_EQ(crownFirstWinLead(35, 6), kNoMessage) << "it had won this race before";
}

}  // namespace
}  // namespace qv::test
