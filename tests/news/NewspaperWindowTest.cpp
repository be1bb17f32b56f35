// The weekly newspaper and the grand prix card over a new game's world: the front page's list
// and boxes, which boxes open, the way back with a right click, the rankings, the fortune
// draw, a crown winner's article, and the card's table, scroll bar, texts and look; the lists
// of races abroad and of the card's finishers moved by every input of the player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "engine/TextCanvas.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/GrandPrixCard.h"
#include "news/NewspaperWindow.h"
#include "news/TopicTexts.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/TopicRules.h"
#include "news/rules/WeekSchedule.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/game/GameUiFixture.h"
#include "tests/news/NewsFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Base of the screen tests. It starts a new game's world under scripted input, opens the two
// picture groups, sets the date the tests count their weeks from, and empties the ticker's record.
// Derived classes replace the script to send other input.
class NewspaperScreenTest : public qvtest::GameUiFixture {
protected:
    // The blood-line ranking the paper opens goes back to it on a right click.
    virtual std::string script() const { return "wait 3000\nrclick 400 300\n"; }

    void SetUp() override {
        GameUiFixture::SetUp();
        // The script is fixed here, before the test's body runs. The call is made from SetUp and
        // not from a constructor, so it reaches the override of a derived class.
        start(script());
        loadCustomGlyphs();  // the numerals of the grades
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        horseGroup.openGroupFile("HORSEGRP.QVL", PackMem.data(), PackMem.size());  // the portraits
        // Month 4 counts from 0, so this is May, in its third week. A key of month 4, week 1 is
        // therefore last week's race, and one of week 2 is this week's.
        setCurrentDate(4, 2, 0);
        resetTopicRecord(ticker_);
    }
    // The groups are closed in the reverse order of their opening and before the base fixture's
    // own TearDown.
    void TearDown() override {
        horseGroup.closeGroupFile();
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    static Point centreOf(const Rect& r) { return Point{r.x + r.w / 2, r.y + r.h / 2}; }

    // Appends the kinds in the order given, so the first kind added to an empty record gets
    // article box 0. An empty list is allowed and gives a paper without topics.
    static void listKinds(TopicRecord& record, std::initializer_list<std::uint32_t> kinds) {
        for (std::uint32_t kind : kinds) {
            setTopicKindAt(record, newsItemCount(record), kind);
            incrementTopicCount(record);
        }
        // The schedule has nothing more to add this week.
        setTopicResumePosition(record, kMaxWeekRules);
    }

    // The horse wins the race at its current age: the result and the head of its chain.
    static void win(std::uint32_t horse, RaceKey key) {
        // Only place 0 gets a horse here, unlike NewsWorld::run, which also fills the other places
        // of a new result.
        setResultRunnerCount(key, 8, 0);
        setResultHorseAt(key, 0, horse, 0);
        RaceKey chain = key;
        chain.setYear(horseAge(horse));
        // The old head of the chain must be stored in the result before the next line replaces it.
        // In the other order the result would point at itself and the horse's earlier races would
        // be lost.
        setResultPreviousRaceAt(key, 0, horseLatestResult(horse), 0);
        setHorseLatestResult(horse, chain);
    }

    TopicRecord ticker_{};
};

TEST_F(NewspaperScreenTest, ThePaperGoesOnWhereTheTickerStopped) {
    // This record takes the whole week's schedule and serves as the reference. The ticker's record
    // is stopped early, and opening the paper must complete it to the same list.
    TopicRecord full{};
    resetTopicRecord(full);
    runWeekSchedule(full, 0);
    runWeekSchedule(ticker_, 1);
    NewspaperWindow paper;
    paper.openNewspaper(ticker_);
    // The counts must agree before the loop, which reads both records at the same index.
    ASSERT_EQ(newsItemCount(paper.topics()), newsItemCount(full));
    for (std::uint32_t i = 0; i < newsItemCount(full); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(newsItemAt(paper.topics(), i), newsItemAt(full, i)) << "the schedule's order";
        if (i < newsItemCount(ticker_)) {
            EXPECT_EQ(newsItemAt(paper.topics(), i), newsItemAt(ticker_, i)) << "the ticker's titles first";
        }
        // The titles stand 56 pixels apart from y 152 down, so title 2 is at 152 + 112 = 264.
        EXPECT_EQ(paper.articleBox(i).y, 152 + 56 * static_cast<int>(i));
    }
    EXPECT_EQ(paper.pageCode(), kFrontPage);
    paper.hide();
}

TEST_F(NewspaperScreenTest, ARaceTopicOpensOnlyWhenItsRaceCanBeReported) {
    // Against the fixture's date the first race lies one week back and can have a result, while
    // the second belongs to the current week and can only have planned entrants.
    const RaceKey raced = raceKeyAt(0, 4, 1, 1, 6);
    const RaceKey coming = raceKeyAt(0, 4, 2, 1, 6);
    ASSERT_TRUE(isValidRaceKey(raced));
    ASSERT_TRUE(isValidRaceKey(coming));
    listKinds(ticker_, {kBigRaceResult, kBigRacePreview, kBroodmares});
    ticker_.raceResult.race = raced;
    ticker_.raceResult.titleMessage = MessageNumber::fromData(5006);
    ticker_.racePreview.titleMessage = MessageNumber::fromData(5006);
    ticker_.racePreview.race = coming;
    // The result decides about the first title and the entrants about the second: four planned
    // entrants are too few for a preview, five are enough.
    const struct {
        bool result;
        std::uint32_t planned;
        bool kind0, kind1;
    } cases[] = {{false, 4, false, false}, {true, 4, true, false}, {true, 5, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.planned);
        // The world lasts through all three cases, so the result is cleared and the planned count
        // set again before the paper opens.
        clearResultRecord(raced, 0);
        if (c.result) win(10, raced);
        setPlannedEntrantCount(coming, c.planned);
        NewspaperWindow paper;
        paper.openNewspaper(ticker_);
        EXPECT_EQ(paper.isArticleBoxAvailable(0), c.kind0);
        EXPECT_EQ(paper.isArticleBoxAvailable(1), c.kind1);
        // The broodmares' topic depends on no race, so it can be opened in all three cases.
        EXPECT_TRUE(paper.isArticleBoxAvailable(2));
        paper.updateHighlight(centreOf(paper.articleBox(0)));
        EXPECT_EQ(paper.highlightedBox(), c.kind0 ? 0u : kNoArticleBox) << "an unavailable title is not lit";
        paper.clickFrontPage(centreOf(paper.articleBox(0)));
        // The page code is the topic's kind and not the number of its box: the 0 here stands for
        // kBigRaceResult. In the next test box 0 leads to page kBroodmares.
        EXPECT_EQ(paper.pageCode(), c.kind0 ? 0u : kFrontPage) << "nor does it open";
        paper.hide();
    }
}

TEST_F(NewspaperScreenTest, ARightClickGoesBackToTheFrontPageThenCloses) {
    listKinds(ticker_, {kBroodmares});
    NewspaperWindow paper;
    paper.openNewspaper(ticker_);
    paper.clickFrontPage(centreOf(paper.articleBox(0)));
    EXPECT_EQ(paper.pageCode(), static_cast<std::uint32_t>(kBroodmares));
    EXPECT_TRUE(paper.isPageRead(kBroodmares));
    // The event goes straight to the handler, so the type is the one field that has to be set. The
    // same event is used for both clicks.
    EventRecord event{};
    event.type = kEventRightButton;
    paper.onRightButton(event);
    EXPECT_EQ(paper.pageCode(), kFrontPage);
    // The first click may only leave the article. If it set the exit flag as well, the paper would
    // close from the article's page.
    EXPECT_EQ(modalState.exitFlag, 0);
    paper.onRightButton(event);
    EXPECT_EQ(modalState.exitFlag, 1) << "a right click on the front page closes the paper";
    // The second click left the exit flag set. It is cleared here so that the ranking opened next
    // does not start with the request to close.
    modalState = ModalState{};
    // This box opens a window with its own loop, so the click runs inside play. The right click of
    // the fixture's script ends that loop, and the call returns to the paper.
    ASSERT_TRUE(play([&] { paper.clickFrontPage(centreOf(paper.articleBox(38))); }));
    EXPECT_EQ(paper.pageCode(), kFrontPage) << "the blood-line ranking comes back to the front page";
    // The fixed pages use their page code as their box number, unlike the topics, whose boxes
    // follow the order of the list.
    paper.clickFrontPage(centreOf(paper.articleBox(kHoroscopePage)));
    EXPECT_EQ(paper.pageCode(), static_cast<std::uint32_t>(kHoroscopePage));
    paper.hide();
}

TEST_F(NewspaperScreenTest, RankingsKeepIdOrderOnEqualEarningsAndCountStallionsAbroadByTheirRunners) {
    NewspaperWindow paper;
    listKinds(ticker_, {});
    paper.openNewspaper(ticker_);
    paper.clickFrontPage(centreOf(paper.articleBox(kRankAllHorses)));
    EXPECT_EQ(paper.pageCode(), static_cast<std::uint32_t>(kRankAllHorses));
    const RankedHorse* table = paper.work().earningsTable;
    // The loop compares neighbours, so it starts at 1. With equal earnings of 0 the ids must rise
    // strictly, which also rules out a horse listed twice.
    for (std::uint32_t i = 1; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].earnings, 0u);
        EXPECT_LT(table[i - 1].horse, table[i].horse) << "a new game's horses have earned nothing yet";
    }
    paper.hide();

    // A Japanese stallion with stored earnings and one abroad whose runner here earned more.
    std::uint32_t japanese = kNoSire;
    // The first active stallion in Japan gets earnings of 1 and the other active ones there get 0.
    // That leaves a single Japanese stallion with earnings and makes second place certain.
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireInJapan(s)) continue;
        setSireProgenyEarnings(s, japanese == kNoSire ? 1 : 0);
        // The id is taken after the earnings are written, because the line above still asks
        // whether a stallion has been found.
        if (japanese == kNoSire) japanese = s;
    }
    std::uint32_t abroad = kNoSire;
    for (std::uint32_t s = 0; s < kSireCount && abroad == kNoSire; ++s) {
        if (!isSireSlotEmpty(s) && !isSireInJapan(s)) abroad = s;
    }
    ASSERT_NE(japanese, kNoSire);
    ASSERT_NE(abroad, kNoSire);
    // The search takes the first horse that is at least three and not at stud. It has no upper
    // bound and relies on the new game's world holding such a horse.
    std::uint32_t runner = 0;
    while (isHorseAtStud(runner) != 0 || horseAge(runner) < 3) ++runner;
    // The runner is given the stallion abroad as its sire, so what it wins here has to count for
    // him when the ranking is built.
    setHorseSire(runner, abroad);
    win(runner, raceKeyAt(0, 4, 1, 1, 6));
    // The Japanese stallion has 1, so the runner must have earned more than that for the order
    // below to mean anything.
    ASSERT_GT(horseEarningsThisYear(runner), 1u);
    // The ranking is built in a work area of its own, after the paper has been hidden, so no
    // figures from the paper's tables can get in.
    NewspaperWorkArea work{};
    buildSireRanking(work);
    EXPECT_EQ(work.sireTable[0].sire, abroad);
    EXPECT_EQ(work.sireTable[1].sire, japanese);
    // The stallion abroad is ranked by his runners here, so the horse that just won must also be
    // named as his best.
    EXPECT_EQ(work.sireTable[0].bestHorse, runner);
}

TEST_F(NewspaperScreenTest, TheBestFortuneSetsTheFlagAndDrawsTheSameTwice) {
    // A birthday that brings the score to exactly 10.
    setPlayerBirthMonth(0);
    // With month and day at 0 the birthday adds nothing, so the score read next is the horses'
    // share alone.
    setPlayerBirthDay(0);
    const std::uint32_t rest = fortuneScore();
    bool found = false;
    // Over twelve months the term month * 30 % 100 takes each multiple of ten from 0 to 90, so for
    // any share some month leaves a day from 1 to 10.
    for (std::uint32_t month = 1; month <= 12 && !found; ++month) {
        // The 200 keeps the unsigned difference above zero, as the share is at most 99 and the
        // month's term at most 90. With a share of 47, month 1 gives 133 % 100 = 33, which is too
        // late, and month 2 gives 103 % 100 = 3. Then 47 + 60 + 3 = 110 leaves 10.
        const std::uint32_t day = (10 + 200 - rest - month * 30 % 100) % 100;
        // Days up to 28 exist in each month, so the birthday stays a real date.
        if (day >= 1 && day <= 28) {
            setPlayerBirthMonth(month);
            setPlayerBirthDay(day);
            found = true;
        }
    }
    ASSERT_TRUE(found);
    // Ten is the highest score that still gives fortune 0; 11 would already give 1.
    ASSERT_EQ(fortuneScore(), 10u);
    // The flag is cleared first, so that finding it set later can only come from the draw.
    setEventDone(kFlagBestFortuneShown, 0);
    listKinds(ticker_, {kNewYearFortune});
    NewspaperWindow paper;
    paper.openNewspaper(ticker_);
    paper.clickFrontPage(centreOf(paper.articleBox(0)));
    ASSERT_TRUE(paper.hasPageButton());
    // The fortune is already settled when the page opens. The button reveals it, and the flag
    // belongs to that moment.
    EXPECT_EQ(paper.topics().fortune.fortune, 0);
    EXPECT_EQ(isEventDone(kFlagBestFortuneShown), 0u) << "not before the draw";
    EventRecord press{};
    press.type = kEventLeftButton;
    // The page's button is recognised by the command in the event's code, so the press needs no
    // position.
    press.code = kFortuneDrawCommand;
    paper.onEvent(press);
    EXPECT_TRUE(paper.pageButtonUsed());
    EXPECT_NE(isEventDone(kFlagBestFortuneShown), 0u);
    paper.onEvent(press);
    EXPECT_EQ(paper.topics().fortune.fortune, 0) << "a second press shows the same fortune";
    paper.backToFrontPage();
    EXPECT_FALSE(paper.hasPageButton()) << "the button lives as long as its page";
    paper.hide();
}

TEST_F(NewspaperScreenTest, ACrownWinnersArticleGoesOnFromItsLead) {
    // A five-year-old that took the three classic legs last year and the autumn shield after
    // them wins the spring shield: its second big race since the crown.
    std::uint32_t crown = 0;
    // The horse must be a colt still in racing. At five now, its results of last year are stored
    // under age 4, since NewsWorld::run takes the years off the age.
    while (horseAge(crown) != 5 || !isMaleHorse(crown) || isHorseRetired(crown) != 0 || isHorseAtStud(crown) != 0) {
        ++crown;
    }
    const std::uint32_t second = crown + 1;
    std::uint32_t jockey = 0;
    while (!hasJockeyFace(jockey)) ++jockey;
    // Clearing the result lets the first run fill the eight places with horses of the public
    // table. The second run finds the result filled and replaces place 1 alone.
    const auto finish = [&](RaceKey key, std::uint32_t yearsAgo) {
        clearResultRecord(key, yearsAgo);
        NewsWorld::run(crown, key, 0, yearsAgo);
        NewsWorld::run(second, key, 1, yearsAgo);
        setResultPopularityAt(key, 0, 1, yearsAgo);
        setResultPopularityAt(key, 1, 0, yearsAgo);
        setResultJockeyAt(key, 0, jockey, yearsAgo);
        // The margin is an index into the names that marginName gives, not a distance.
        setResultWinnerMargin(key, 5, yearsAgo);
    };
    // Each run becomes the head of the horse's chain, so the races must be given from the oldest
    // to the newest. The autumn shield follows the three legs, and the spring shield of this year
    // comes last.
    for (RaceKey leg :
         {race_key::ColtsFirstLeg, race_key::ColtsSecondLeg, race_key::ColtsFinalLeg, race_key::AutumnShield})
        finish(leg, 1);
    finish(race_key::SpringShield, 0);
    listKinds(ticker_, {kBigRaceResult});
    // The rule is called directly with a single lead chooser, so the lead has to be the crown
    // winner's. It fills the same record that the ticker's text and the paper read afterwards.
    ASSERT_EQ(raceResultRule(ticker_, race_key::SpringShield,
                             {[](std::uint32_t w, RaceKey) { return crownFirstWinLead(w, 6); }}),
              1);
    EXPECT_EQ(ticker_.raceResult.leadMessage, msg::LeadsCrownWinnerFirstWin + 1);
    const std::string lead = topicTickerText(ticker_, kBigRaceResult);
    EXPECT_NE(lead.find(horseName(crown)), std::string::npos) << "the ticker's lead names the winner";
    NewspaperWindow paper;
    paper.openNewspaper(ticker_);
    paper.clickFrontPage(centreOf(paper.articleBox(0)));
    // The third line is looked at after the click, once the article's page is open, and must suit
    // the lead chosen before. The autumn shield is the first big race since the crown and the
    // spring shield the second.
    EXPECT_EQ(paper.topics().raceResult.line3Message, msg::ResultLinesAfterStoryLeads + 2);
    const std::string line3 = messageText(paper.topics().raceResult.line3Message);
    EXPECT_NE(line3.find("大レースを二つ"_sj.c_str()), std::string::npos)
        << "the line counts the big races since the crown as the lead does, and as the later ones do";
    EXPECT_TRUE(qvtest::matchesGolden("news", "crown-winner-article",
                                      qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface())));
    paper.hide();
}

// Adds last year's December grand prix to the paper's fixture, as the card reports on the race of
// the year before.
class GrandPrixCardTest : public NewspaperScreenTest {
protected:
    // Writes last year's result with horse p at place p, so a finisher's id equals its place. It
    // also sets the year counter to 1, which a test of the first year has to undo.
    static void runners(std::uint32_t n) {
        // The year first: it chooses the result history's plane of last year.
        GameStateLayout::YearCounter::set(gameState().bytes, 1);
        clearResultRecord(race_key::DecemberGrandPrix, 1);
        setResultRunnerCount(race_key::DecemberGrandPrix, n, 1);
        for (std::uint32_t p = 0; p < n; ++p) setResultHorseAt(race_key::DecemberGrandPrix, p, p, 1);
    }
};

TEST_F(GrandPrixCardTest, SevenRunnersOrMoreScrollSevenRows) {
    // The bar appears from seven runners on, even though seven still fit and cannot move. With
    // sixteen the last first row is 16 - 7 = 9, counted from 0.
    const struct {
        std::uint32_t runners;
        bool bar;
        std::int32_t lastFirst;
    } cases[] = {{6, false, 0}, {7, true, 0}, {16, true, 9}};
    setCurrentDate(0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runners);
        runners(c.runners);
        GrandPrixCardWindow card;
        card.openGrandPrixCard();
        EXPECT_EQ(card.tableScrollBar() != nullptr, c.bar);
        EXPECT_EQ(card.firstShownRow(), 0);
        // The wheel call reports whether the table moved, so the loop runs until the end of the
        // table refuses a further step.
        while (card.scrollGrandPrixByWheel(-1, 3)) {
        }
        EXPECT_EQ(card.firstShownRow(), c.lastFirst) << "the end of the table shows finishers 10 to 16";
        EXPECT_FALSE(card.drawFinishersTable()) << "an unchanged position draws nothing";
        card.hideGrandPrixCard();
    }
}

// The card's table of sixteen finishers, seven in view: rows of 24 from (16, 328) under their
// heading, the bar at (600, 304) beside the heading and the rows; text in blue.
const qvtest::ScrolledListLayout kGrandPrixTable{Rect{16, 328, 584, 168}, 24,          7, Point{600, 304}, 192,
                                                 Point{700, 300},         {kRoyalBlue}};
// The script and the check of its effects must agree on where the input starts, so both take it
// from here, for the card's table and for the races abroad.
constexpr std::uint64_t kGrandPrixInputStart = 1000;

// Called once for the script and once for the check, so it must give the same steps both times.
std::vector<qvtest::ListStep> grandPrixTableSteps() { return qvtest::everyListInput(16, 7, 7); }

// Has its own class because the script must be known in SetUp. The single right click of the
// paper's fixture would not exercise the table.
class GrandPrixTableInputTest : public GrandPrixCardTest {
protected:
    std::string script() const override {
        return qvtest::listStepsScript(kGrandPrixTable, grandPrixTableSteps(), kGrandPrixInputStart);
    }
};

TEST_F(GrandPrixTableInputTest, TheFinishersMoveByEveryInputOfThePlayer) {
    setCurrentDate(0, 0, 0);
    // The sixteen must match the number in grandPrixTableSteps and in the check below, or the
    // expected end of the list would be wrong.
    runners(16);
    GrandPrixCardWindow card;
    ASSERT_TRUE(play([&] { card.openGrandPrixCard(); }));
    // The card is opened in one play and checked in a second, while it stays open between the two.
    ASSERT_TRUE(play(
        [&] { qvtest::checkListRound(headless(), kGrandPrixTable, grandPrixTableSteps(), kGrandPrixInputStart, 16); }));
    card.hideGrandPrixCard();
}

// The page of last week's races abroad, four in view: rows of 24 from (560, 96), the bar at
// (768, 96); each race in the colour of its state (chosen, read, not read yet).
const qvtest::ScrolledListLayout kOverseasRaceList{
    Rect{560, 96, 208, 96}, 24, 4, Point{768, 96}, 96, Point{400, 20}, {kMarkedRed, kBlack, kDarkGreen}};
constexpr std::uint32_t kOverseasRacesRun = 7;

// Seven races with four in view leave three further positions to scroll to.
std::vector<qvtest::ListStep> overseasRaceSteps() { return qvtest::everyListInput(kOverseasRacesRun, 4, 3); }

// Replaces the paper's script with the list's steps, in the same way as the card's table test.
class OverseasRaceListInputTest : public NewspaperScreenTest {
protected:
    std::string script() const override {
        return qvtest::listStepsScript(kOverseasRaceList, overseasRaceSteps(), kGrandPrixInputStart);
    }
};

TEST_F(OverseasRaceListInputTest, TheRacesMoveByEveryInputOfThePlayer) {
    // The first week of the calendar with seven races abroad, each given a winner; the paper
    // of the week after.
    std::vector<RaceKey> races;
    // Week 46 is the last one tried, because the paper is dated a week later: week 47 is month 11,
    // week 3, the last of the year.
    for (std::uint32_t week = 0; week < 47 && races.size() < kOverseasRacesRun; ++week) {
        // The list starts again for each week, so the seven races found belong to a single week
        // and are not gathered over several.
        races.clear();
        for (std::uint32_t area = 3; area <= 4; ++area) {
            for (std::uint32_t number = 0; number < 14; ++number) {
                const RaceKey key = raceKeyAt(area, week / 4, week % 4, 0, number);
                // Numbers without a race are passed over, and the list stops at seven even if the
                // week holds more, so the length the steps expect is exact.
                if (key != kNoRaceKey && races.size() < kOverseasRacesRun) races.push_back(key);
            }
        }
        // The paper reports the week before its date. Races found in week 7, for example, give
        // week 8, which is month 2, week 0.
        if (races.size() == kOverseasRacesRun) setCurrentDate((week + 1) / 4, (week + 1) % 4, 0);
    }
    ASSERT_EQ(races.size(), kOverseasRacesRun);
    // Each race gets a different winner from the horses abroad, so no two results share one
    // horse's chain.
    for (std::uint32_t i = 0; i < kOverseasRacesRun; ++i) win(kFirstAbroadHorseId + i, races[i]);
    listKinds(ticker_, {});
    NewspaperWindow paper;
    ASSERT_TRUE(play([&] {
        paper.openNewspaper(ticker_);
        paper.clickFrontPage(centreOf(paper.articleBox(kOverseasResultsPage)));
    }));
    ASSERT_EQ(paper.pageCode(), static_cast<std::uint32_t>(kOverseasResultsPage));
    ASSERT_TRUE(play([&] {
        qvtest::checkListRound(headless(), kOverseasRaceList, overseasRaceSteps(), kGrandPrixInputStart,
                               kOverseasRacesRun);
    }));
    paper.hide();
}

// A text box of the card's kind that counts the times a full box starts again at its top,
// printing over what it holds.
class CardTextOverprints : public TextArea {
public:
    // The base's clear is deliberately not called: the text goes on over what is there and the
    // restart is counted. A count of 0 means that the text fitted.
    void clear() override { ++restarts; }
    int restarts = 0;
};

// Prints the text into a box of the given size and returns how often it had to start again at the
// top. The caller passes the area and line height of the place it wants to test.
int cardTextRestarts(const std::string& text, const Rect& area, int lineHeight) {
    CardTextOverprints box;
    box.attachTextArea(mainWindowHandle(), &MainCanvas, area);
    box.printTextArea(text.c_str(), 0, lineHeight);
    return box.restarts;
}

TEST_F(GrandPrixCardTest, EveryArticleTheYearEndCanChooseFitsTheCardsFourLines) {
    runners(16);
    // The longest names the card can meet: a horse's name of 18 bytes, an owner's of 16, the
    // longest margin.
    setGrandPrixRunnerName(0, "ブルーオーシャンズ"_sj.c_str());
    setGrandPrixRunnerName(1, "アイアンフェザード"_sj.c_str());
    // Nine characters of two bytes each make 18. The check makes sure the stored name was not cut,
    // since a shorter one would make the test too easy.
    ASSERT_EQ(std::strlen(grandPrixRunnerName(0)), 18u);
    setPlayerFamilyName("長谷川原"_sj.c_str());
    setPlayerGivenName("美和子代"_sj.c_str());
    // With the player as owner, the names set above come into the article: two times four
    // characters, 16 bytes.
    setGrandPrixWinnerOwner(kPlayerOwnerId);
    std::uint32_t longestMargin = 0;
    // The length is compared in bytes, which is what sets the width of a line. On a tie the lower
    // index stays.
    for (std::uint32_t m = 0; m < 20; ++m) {
        if (std::strlen(marginName(m)) > std::strlen(marginName(longestMargin))) longestMargin = m;
    }
    setResultWinnerMargin(race_key::DecemberGrandPrix, longestMargin, 1);
    setResultTimeOffsetAt(race_key::DecemberGrandPrix, 0, 0, 1);

    // Every line the year end may choose: the winner's line by the year, the race, the
    // winner's career, its future.
    const MessageNumber winnerLines[] = {msg::GrandPrixCardOwnersWin, msg::GrandPrixCardWinner};
    const MessageNumber raceLines[] = {msg::GrandPrixCardRecordTime, msg::GrandPrixCardNarrowMargin,
                                       msg::GrandPrixCardClearMargin, msg::GrandPrixCardRunaway};
    // The career lines come to 5 + 1 + 1 + 3 + 1 = 11. With two winner lines, four race lines and
    // three future lines, 2 * 4 * 11 * 3 = 264 articles are tried.
    std::vector<MessageNumber> careerLines;
    for (std::uint32_t i = 0; i < 5; ++i) careerLines.push_back(msg::GrandPrixCardTripleCrownLines + i);
    careerLines.push_back(msg::GrandPrixCardRepeat);
    careerLines.push_back(msg::GrandPrixCardFirstG1);
    for (std::uint32_t i = 0; i < 3; ++i) careerLines.push_back(msg::GrandPrixCardG1Counts + i);
    careerLines.push_back(msg::GrandPrixCardMoreG1Wins);
    const MessageNumber futureLines[] = {msg::GrandPrixCardGoesToRest, msg::GrandPrixCardRetiring,
                                         msg::GrandPrixCardNextYear};
    // The opening is the same for all articles, so it is set once. Values 2 to 5 change in the
    // loops, and value 0, the headline, plays no part here.
    setGrandPrixCardValue(1, msg::GrandPrixCardOpening);
    std::vector<std::string> overprinted;
    for (const MessageNumber winnerLine : winnerLines) {
        for (const MessageNumber raceLine : raceLines) {
            for (const MessageNumber careerLine : careerLines) {
                for (const MessageNumber futureLine : futureLines) {
                    setGrandPrixCardValue(2, winnerLine);
                    setGrandPrixCardValue(3, raceLine);
                    setGrandPrixCardValue(4, careerLine);
                    setGrandPrixCardValue(5, futureLine);
                    const std::string article = grandPrixArticle(race_key::DecemberGrandPrix);
                    // The area and line height are the card's own constants, so a change to its
                    // layout is tested here as well.
                    if (cardTextRestarts(article, kGrandPrixArticleArea, kGrandPrixArticleLineHeight) != 0) {
                        // A failing combination is noted and the loops go on, so that the message
                        // can give the number of articles that do not fit.
                        overprinted.push_back(
                            std::to_string(winnerLine.number()) + " " + std::to_string(raceLine.number()) + " " +
                            std::to_string(careerLine.number()) + " " + std::to_string(futureLine.number()));
                    }
                }
            }
        }
    }
    // The message is put together only when the check fails, so front() is not reached while the
    // list is empty.
    EXPECT_TRUE(overprinted.empty()) << overprinted.size()
                                     << " articles run past their four lines and are printed over their first, "
                                        "among them the lines "
                                     << overprinted.front();
}

TEST_F(GrandPrixCardTest, TheHeadlinesAndTheNoticeFitTheirPlaces) {
    // A headline is one line from x 16 to the card's right edge, in the 16-pixel font.
    std::vector<MessageNumber> headlines = {msg::BigRaceNotRunTitle, msg::GrandPrixHeadlineRepeat,
                                            msg::GrandPrixHeadlineTripleCrown, msg::GrandPrixHeadlineTopEarner,
                                            msg::GrandPrixHeadlineAfterAutumnG1};
    // These two groups are runs of consecutive messages, four and five long. With the five above
    // they make fourteen headlines.
    for (std::uint32_t i = 0; i < 4; ++i) headlines.push_back(msg::GrandPrixHeadlinesByRunClass + i);
    for (std::uint32_t i = 0; i < 5; ++i) headlines.push_back(msg::GrandPrixHeadlinesTripleCrownG1Count + i);
    for (const MessageNumber headline : headlines) {
        SCOPED_TRACE(headline);
        const std::string line = formatMessage(headline, "ブルーオーシャンズ"_sj.c_str());
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // A byte takes 8 pixels in this font, a two-byte character 16. From x 16 a line may
        // therefore hold 98 bytes, the 18 of the longest name included.
        EXPECT_LE(16 + 8 * static_cast<int>(line.size()), 800);
    }
    // The notice of the first year: its title centred in the 32-pixel font, its article in its
    // box.
    const std::string title = messageText(msg::GrandPrixCardNoRecord);
    // In the 32-pixel font a byte takes 16 pixels, so the title may have at most 50 bytes.
    EXPECT_LE(16 * static_cast<int>(title.size()), 800);
    EXPECT_EQ(title.find('\n'), std::string::npos);
    // A box 320 high with lines of 20 holds sixteen lines.
    EXPECT_EQ(cardTextRestarts(grandPrixNoRecordArticle(), Rect{144, 144, 512, 320}, 20), 0);
}

TEST_F(GrandPrixCardTest, ATripleCrownWinnersCardLooksAsTheCardShowsIt) {
    setCurrentDate(0, 0, 0);
    // Twelve finishers are more than the seven rows in view, so the picture includes the scroll
    // bar.
    runners(12);
    for (std::uint32_t p = 0; p < 12; ++p) {
        setGrandPrixRunnerName(p, horseName(p));
        // The winner is the seven-year-old colt the article sends into retirement.
        setGrandPrixRunnerAge(p, p == 0 ? 7 : 4 + p % 3);
        setGrandPrixRunnerSex(p, p == 0 ? 0 : horseSex(p));
        // The time offsets grow with the place, 0 for the winner, 3 for the second and so on, so
        // the times agree with the finishing order.
        setResultTimeOffsetAt(race_key::DecemberGrandPrix, p, 3 * p, 1);
        // As 5 and 12 share no factor, each horse number from 0 to 11 comes up once: 3, 8, 1, 6
        // and so on. The numbers look mixed, yet the picture stays the same from run to run.
        setResultHorseNumberAt(race_key::DecemberGrandPrix, p, (5 * p + 3) % 12, 1);
        // The popularity is moved on by one, so again no value repeats: the winner has 1 and the
        // last finisher 0.
        setResultPopularityAt(race_key::DecemberGrandPrix, p, (p + 1) % 12, 1);
        setResultWeightCarriedAt(race_key::DecemberGrandPrix, p, 57, 1);
        setResultJockeyAt(race_key::DecemberGrandPrix, p, p, 1);
    }
    setResultWinnerMargin(race_key::DecemberGrandPrix, 2, 1);
    setGrandPrixWinnerOwner(horseOwner(0));
    // Value 0 is the headline and values 1 to 5 are the article's lines in order. They are set by
    // hand, so the picture does not depend on how the year end chooses them.
    setGrandPrixCardValue(0, msg::GrandPrixHeadlinesTripleCrownG1Count + 1);
    setGrandPrixCardValue(1, msg::GrandPrixCardOpening);
    setGrandPrixCardValue(2, msg::GrandPrixCardOwnersWin);
    setGrandPrixCardValue(3, msg::GrandPrixCardNarrowMargin);
    setGrandPrixCardValue(4, msg::GrandPrixCardTripleCrownLines + 1);
    setGrandPrixCardValue(5, msg::GrandPrixCardRetiring);
    GrandPrixCardWindow card;
    card.openGrandPrixCard();
    EXPECT_TRUE(qvtest::matchesGolden("news", "grand-prix-card",
                                      qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface())));
    card.hideGrandPrixCard();
}

TEST_F(GrandPrixCardTest, TheFirstYearShowsTheNoticeWithoutATable) {
    runners(16);
    // The year must go back to 0 after runners, which sets it to 1. The notice therefore depends
    // on the year, although a result has been written.
    GameStateLayout::YearCounter::set(gameState().bytes, 0);
    // Last year's line, then this year's, each once.
    EXPECT_EQ(grandPrixNoRecordArticle(),
              "昨年暮れのグランプリについて、本紙にお伝えできる記録は残されていません。\n"
              "今年の暮れ、中山競馬場で行われるグランプリの結果は、来年最初の紙面でお届けします。\n"_sj.c_str());
    GrandPrixCardWindow card;
    card.openGrandPrixCard();
    EXPECT_EQ(card.tableScrollBar(), nullptr);
    // The first shown row keeps -1 until a table is drawn, which tells this card apart from one
    // standing at row 0.
    EXPECT_EQ(card.firstShownRow(), -1) << "no table was drawn";
    EXPECT_TRUE(qvtest::matchesGolden("news", "grand-prix-card-first-year",
                                      qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface())));
    card.hideGrandPrixCard();
}

}  // namespace
}  // namespace qv::test
