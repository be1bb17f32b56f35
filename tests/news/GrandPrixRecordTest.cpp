/*
 * Checks what recordGrandPrixResult leaves in the saved card of the year's last big race: six
 * message lines, the runners' names and ages, and the winner's owner. The fixture opens the race
 * and sets the date to its week. A test then makes horses, writes their results with run(),
 * records, and reads the card back through its getters. Values planted before recording show which
 * parts are overwritten and which stay.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/Services.h"
#include "tests/news/NewsFixture.h"

namespace qv::test {
namespace {

class GrandPrixRecordTest : public NewsWorldTest {
protected:
    void SetUp() override {
        NewsWorldTest::SetUp();
        // The race must be made before it is opened in the calendar. The key that comes back
        // depends on area, month and week, and the check makes sure that it is the one the news
        // code looks for.
        makeRace(70, kGradeG1);
        grandPrix_ = openRace(70, 0, 11, 3, 1, 5);
        ASSERT_EQ(grandPrix_, race_key::DecemberGrandPrix);
        setCurrentDate(11, 3, 0);
        // No course keeps a record.
        std::memset(JapanRecordDataMem.data(), 0xFF, kJapanRecordDataMemSize);
    }

    // The horse won the three classic legs at four.
    void winClassicLegs(std::uint32_t horse) {
        const struct {
            std::uint32_t race, area, month, week;
            RaceKey key;
        } legs[] = {{71, 0, 3, 3, race_key::ColtsFirstLeg},
                    {72, 0, 5, 2, race_key::ColtsSecondLeg},
                    {73, 1, 10, 0, race_key::ColtsFinalLeg}};
        for (const auto& leg : legs) {
            makeRace(leg.race, kGradeG1);
            // A failed ASSERT leaves this helper but not the test that called it.
            ASSERT_EQ(openRace(leg.race, leg.area, leg.month, leg.week, 1, 5), leg.key);
            // Place 0 is the winner's.
            run(horse, leg.key, 0);
        }
    }

    RaceKey grandPrix_ = kNoRaceKey;
};

TEST_F(GrandPrixRecordTest, AGrandPrixNotRunLeavesAllButTheHeadline) {
    setGrandPrixCardValue(3, msg::GrandPrixCardClearMargin);
    setGrandPrixRunnerName(0, "前年の馬");
    setEventDone(kFlagBestFortuneShown, 1);
    recordGrandPrixResult();
    EXPECT_EQ(grandPrixMessage(0), msg::BigRaceNotRunTitle);
    EXPECT_EQ(grandPrixMessage(3), msg::GrandPrixCardClearMargin);
    EXPECT_EQ(std::string(grandPrixRunnerName(0)), "前年の馬");
    EXPECT_NE(isEventDone(kFlagBestFortuneShown), 0u);
}

TEST_F(GrandPrixRecordTest, AClassicTripleCrownWinnerGetsTheCrownHeadlineAndCareerLine) {
    setYear(3);
    makeHorse(11, 4, 0);
    winClassicLegs(11);
    // Fourteen runners fill places 0 to 13 of the card. The name planted at 14 and the age planted
    // at 15 lie behind them and must remain.
    run(11, grandPrix_, 0, 0, 14);
    setResultWinnerMargin(grandPrix_, 3, 0);
    setGrandPrixRunnerName(14, "十五番目");
    setGrandPrixRunnerAge(15, 6);
    setEventDone(kFlagBestFortuneShown, 1);
    recordGrandPrixResult();
    EXPECT_EQ(grandPrixMessage(0), msg::GrandPrixHeadlinesTripleCrownG1Count);
    EXPECT_EQ(grandPrixMessage(1), msg::GrandPrixCardOpening);
    EXPECT_EQ(grandPrixMessage(2), msg::GrandPrixCardOwnersWin);
    EXPECT_EQ(grandPrixMessage(3), msg::GrandPrixCardNarrowMargin);
    EXPECT_EQ(grandPrixMessage(4), msg::GrandPrixCardTripleCrownLines);
    EXPECT_EQ(grandPrixMessage(5), msg::GrandPrixCardNextYear);
    EXPECT_EQ(std::string(grandPrixRunnerName(0)), std::string(horseName(11)));
    EXPECT_EQ(grandPrixRunnerAge(0), 4u);
    // Place 13 is the last runner, the edge of what is rewritten.
    EXPECT_EQ(std::string(grandPrixRunnerName(13)), std::string(horseName(resultHorseAt(grandPrix_, 13, 0))));
    EXPECT_EQ(std::string(grandPrixRunnerName(14)), "十五番目") << "behind the last runner last year's entries stay";
    EXPECT_EQ(grandPrixRunnerAge(15), 6u);
    EXPECT_EQ(grandPrixWinnerOwner(), horseOwner(11));
    // A recorded race clears the flag that was set above, while in the test of a race not run it
    // stays.
    EXPECT_EQ(isEventDone(kFlagBestFortuneShown), 0u);

    // A year later (the result history's planes follow the year) another horse wins.
    setYear(4);
    makeHorse(12, 5, 0);
    run(12, grandPrix_, 0);
    recordGrandPrixResult();
    EXPECT_EQ(grandPrixMessage(2), msg::GrandPrixCardWinner) << "line 2 alternates by the year";
    EXPECT_EQ(grandPrixMessage(4), msg::GrandPrixCardFirstG1) << "its first G1 win";
}

TEST_F(GrandPrixRecordTest, ARepeatWinnersCareerLineSaysSo) {
    makeHorse(12, 5, 0);
    // The fourth argument sets how many years back the result lies: a win last year, then one this
    // year, makes the repeat.
    run(12, grandPrix_, 0, 1);
    run(12, grandPrix_, 0, 0);
    recordGrandPrixResult();
    EXPECT_EQ(grandPrixMessage(0), msg::GrandPrixHeadlineRepeat);
    EXPECT_EQ(grandPrixMessage(4), msg::GrandPrixCardRepeat);
}

TEST_F(GrandPrixRecordTest, ALoadedOwnerPastTheOwnersReadsAsNone) {
    // Written straight into the state's bytes, as a loaded game would bring it. The getter has to
    // check the range: 60 reads as kNoOwner, while 49 is still an owner.
    GameStateLayout::GrandPrixWinnerOwner::set(gameState().bytes, 60);
    EXPECT_EQ(grandPrixWinnerOwner(), kNoOwner);
    setGrandPrixWinnerOwner(49);
    EXPECT_EQ(grandPrixWinnerOwner(), 49u);
}

}  // namespace
}  // namespace qv::test
