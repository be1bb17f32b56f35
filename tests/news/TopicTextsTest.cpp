/*
 * Checks the words and numbers the news is shown with: how a race time is split for printing, and
 * which texts a topic has. The year-long test runs each week in two passes, first the ticker's
 * into one record, then the paper's on a copy of it, and asks for the texts of the kinds listed.
 */
#include <gtest/gtest.h>

#include <string>

#include "MessageIds.h"
#include "news/TopicTexts.h"
#include "platform/SjisLiteral.h"
#include "tests/news/NewsFixture.h"

namespace qv::test {
namespace {

TEST(RaceTimeTest, ATimeIsPrintedWithMinutesFromOneMinuteOn) {
    using namespace plat::literals;
    struct Case {
        std::uint32_t tenths;
        const char* format;
        std::uint32_t a, b, c;
    };
    // 1183 tenths are 118.3 seconds, or 1 minute, 58 seconds and 3 tenths. Below 600 the short
    // format takes two values and the third stays 0; 600 itself is already 1 minute and 0.0
    // seconds.
    const Case cases[] = {
        {1183, "%y分%y秒%y"_sj.c_str(), 1, 58, 3},
        {599, "%y秒%y"_sj.c_str(), 59, 9, 0},
        {600, "%y分%y秒%y"_sj.c_str(), 1, 0, 0},
        {2405, "%y分%y秒%y"_sj.c_str(), 4, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tenths);
        const RaceTimeParts parts = raceTimeParts(c.tenths);
        EXPECT_EQ(std::string(parts.format), c.format);
        EXPECT_EQ(parts.values[0], c.a);
        EXPECT_EQ(parts.values[1], c.b);
        EXPECT_EQ(parts.values[2], c.c);
    }
}

TEST(TopicTextTest, AKindPastTheLastHasNoText) {
    TopicRecord record;
    resetTopicRecord(record);
    EXPECT_EQ(std::string(topicArticleText(record, 29)), "");
    EXPECT_EQ(std::string(topicTickerText(record, 44)), "");
    EXPECT_EQ(std::string(topicClosingText(record, kStarHorseInjury)), "");
}

using WholeYearTextsTest = NewsUiTest;

TEST_F(WholeYearTextsTest, EveryListedTopicOfEveryWeekHasItsTitleAndTickerLine) {
    std::uint32_t listedWeeks = 0;
    // Slot 0 has no rules, so the year starts at 1.
    for (std::uint32_t slot = 1; slot < kWeekSlots; ++slot) {
        SCOPED_TRACE(slot);
        setCurrentDate(slot / 4, slot % 4, 0);
        TopicRecord ticker;
        resetTopicRecord(ticker);
        runWeekSchedule(ticker, 1);
        EXPECT_LE(newsItemCount(ticker), 3u);
        TopicRecord paper;
        copyTopicRecord(paper, ticker);
        runWeekSchedule(paper, 0);
        if (newsItemCount(paper) > 0) ++listedWeeks;
        for (std::uint32_t i = 0; i < newsItemCount(paper); ++i) {
            const std::uint32_t kind = newsItemAt(paper, i);
            SCOPED_TRACE(kind);
            EXPECT_NE(topicArticleText(paper, kind), "");
            EXPECT_NE(topicTickerText(paper, kind), "");
            // These two are called without a check of the result, since a kind may have no closing
            // text, as the star's injury shows above.
            topicBodyText(paper, kind);
            topicClosingText(paper, kind);
        }
    }
    EXPECT_GT(listedWeeks, 20u) << "the big races are reported even when they were not run";
}

TEST_F(WholeYearTextsTest, TheTickerKeepsEachLineOfTheWeek) {
    setCurrentDate(0, 1, 0);
    TopicRecord ticker;
    resetTopicRecord(ticker);
    runWeekSchedule(ticker, 1);
    ASSERT_EQ(newsItemCount(ticker), 2u) << "the rookies and the fortune";
    // Each line is copied into a string before the next is asked for, so the check does not depend
    // on the first text outliving the second call.
    const std::string rookies = topicTickerText(ticker, newsItemAt(ticker, 0));
    const std::string fortune = topicTickerText(ticker, newsItemAt(ticker, 1));
    EXPECT_EQ(rookies, "期待の新人騎手たちが今年デビュー、早くも注目集まる"_sj.c_str());
    EXPECT_EQ(fortune, "新年恒例の運勢占い、今年のあなたの運勢は？"_sj.c_str());
}

}  // namespace
}  // namespace qv::test
