/*
 * Checks the plain storage behind the news: the topic record with its list, resume position and
 * slots, the bits of the prepared pages, and the tally of a horse's career. Where a call has to
 * clear its output itself, the buffer is filled with junk beforehand. The record and page tests
 * need no world, while the tallies take horses, races and runs from the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "MessageIds.h"
#include "news/Services.h"
#include "tests/news/NewsFixture.h"

namespace qv::test {
namespace {

TEST(TopicRecordTest, AResetRecordListsNothingAndEverySlotReadsZero) {
    TopicRecord record;
    // Junk in each byte shows up a field that the reset leaves alone.
    std::memset(&record, 0xA5, sizeof record);
    resetTopicRecord(record);
    EXPECT_EQ(topicResumePosition(record), 0u);
    EXPECT_EQ(newsItemCount(record), 0u);
    for (std::uint32_t i = 0; i < kTopicKindSlots; ++i) EXPECT_EQ(newsItemAt(record, i), kNoTopicKind);
    EXPECT_EQ(newsItemAt(record, 30), kNoTopicKind) << "past the list's room";
    for (std::uint32_t kind = 0; kind < kTopicKindCount; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_NE(topicSlot(record, kind), nullptr);
        EXPECT_EQ(*static_cast<std::uint8_t*>(topicSlot(record, kind)), 0);
    }
    // A kind past the last has no slot and gives null, not a pointer past the record's slots.
    EXPECT_EQ(topicSlot(record, 29), nullptr);
    EXPECT_EQ(record.horseRanking.horses[9], 0);
}

TEST(TopicRecordTest, TheNewspapersCopyCarriesTheTickersListAndSlots) {
    TopicRecord ticker;
    resetTopicRecord(ticker);
    setTopicKindAt(ticker, 0, kStarHorseInjury);
    incrementTopicCount(ticker);
    setTopicResumePosition(ticker, 3);
    ticker.jockeyMilestone.jockey = 17;
    ticker.raceResult.leadMessage = msg::LeadFavouriteWins;
    TopicRecord paper;
    resetTopicRecord(paper);
    copyTopicRecord(paper, ticker);
    // Compares the raw bytes, padding included, so the copy has to take the whole record and not
    // just the listed topics.
    EXPECT_EQ(std::memcmp(&paper, &ticker, sizeof paper), 0);
    EXPECT_EQ(newsItemAt(paper, 0), kStarHorseInjury);
    EXPECT_EQ(topicResumePosition(paper), 3u);
}

TEST(TopicRecordTest, APreparedPageIsMarkedAloneAndStartsClear) {
    PreparedPages pages{};
    for (std::uint32_t code : {0u, 28u, 31u, 32u, 37u}) EXPECT_EQ(topicTestBit(pages, code), 0u);
    markTopicPrepared(pages, 32);
    markTopicPrepared(pages, 5);
    EXPECT_NE(topicTestBit(pages, 32), 0u);
    EXPECT_NE(topicTestBit(pages, 5), 0u);
    // The neighbours of the marked codes are tried because a shift or word index off by one would
    // mark them instead.
    EXPECT_EQ(topicTestBit(pages, 31), 0u);
    EXPECT_EQ(topicTestBit(pages, 33), 0u);
    EXPECT_EQ(topicTestBit(pages, 4), 0u);
}

using TallyTest = NewsWorldTest;

TEST_F(TallyTest, AHorseWithoutRacesTalliesNothing) {
    makeHorse(5, 4, 0);
    CareerTally tally;
    std::memset(&tally, 0xFF, sizeof tally);
    tallyHorseCareer(5, tally);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tally.placesThisYear[i], 0);
        EXPECT_EQ(tally.careerPlaces[i], 0);
    }
    EXPECT_EQ(tally.prizeThisYear, 0u);
    EXPECT_EQ(tally.careerG1Wins, 0);
}

TEST_F(TallyTest, LastYearsRacesCountForTheCareerOnly) {
    makeRace(10, kGradeG1);
    makeRace(11, kGradeG3);
    const RaceKey g1 = openRace(10, 0, 5, 1, 1, 5);
    const RaceKey g3 = openRace(11, 0, 6, 1, 1, 5);
    makeHorse(5, 5, 0);
    run(5, g1, 0, 1);
    run(5, g3, 4, 1);
    CareerTally tally;
    // Places fall into four counts: first, second, third and the rest. Place 4, counted from 0, is
    // a fifth and lands in the last.
    tallyHorseCareer(5, tally);
    EXPECT_EQ(tally.careerPlaces[0], 1);
    EXPECT_EQ(tally.careerPlaces[3], 1) << "a fifth place counts as unplaced";
    EXPECT_EQ(tally.careerG1Wins, 1);
    EXPECT_EQ(tally.placesThisYear[0] + tally.placesThisYear[3], 0);
    EXPECT_EQ(tally.prizeThisYear, 0u);
}

}  // namespace
}  // namespace qv::test
