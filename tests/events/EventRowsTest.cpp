// The event table's runs over the real rows: the new game's first week, the month end's
// chronicle entries and foreign jockeys, the club offer's condition, the rookies' review and
// the weekly announcements of last week's races.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "engine/TextCanvas.h"
#include "events/EventHandlers.h"
#include "events/Services.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// The season's world with the people the events read: jockeys (none a rookie), foreign
// jockeys and the four friends (none met).
struct EventWorld : SeasonWorld {
    static void reset() {
        SeasonWorld::reset();
        ASSERT_TRUE(JockeyTable::allocate());
        ASSERT_TRUE(ExtraJockeyTable::allocate());
        allocateBlock(FriendMem, kFriendMemSize);
        // An age field of 0 means 18, which is what the review test gives its rookies; 10 keeps
        // the other jockeys out of that review.
        for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) setJockeyAgeField(j, 10);
    }
};

// Records the number of each message the reader traces while a test runs, so a test can ask
// whether one was told or how often. The trace grows until it is cleared, so a test that has
// already heard a message clears it before expecting silence.
class EventRowsTest : public SeasonUiFixture<EventWorld> {
protected:
    void SetUp() override {
        SeasonUiFixture<EventWorld>::SetUp();
        gameMessageReader.traceMessages(&trace_);
    }
    void TearDown() override {
        // The reader holds the address of trace_, a member of this fixture, so it must let go
        // before the fixture is destroyed, or a later message would be written to freed memory.
        gameMessageReader.traceMessages(nullptr);
        SeasonUiFixture<EventWorld>::TearDown();
    }
    bool told(MessageNumber message) const { return std::find(trace_.begin(), trace_.end(), message) != trace_.end(); }
    std::vector<MessageNumber> trace_;
};

TEST_F(EventRowsTest, TheFirstWeekOfAGamePastItsOpeningMarksNoOtherEventDone) {
    startScreen();
    runEventRow(kWeekBeforeEntriesEvents, 0);
    // The fixture's game is past its opening: only the opening's scenes (columns 0-8 and 10)
    // are done.
    for (std::uint32_t column = 0; column < 64; ++column) {
        EXPECT_EQ(isEventDone(1, column) != 0, column <= 8 || column == 10) << column;
    }
    // Row 0 and every flag stay clear; rows without events find nothing pending.
    for (std::uint32_t column = 0; column < 64; ++column) EXPECT_EQ(isEventDone(0, column), 0u) << column;
    // With nothing pending the answer is the first column past the row's end: 40 for row 3, whose
    // columns stop at 39, and 0 for row 13, which lies outside the table. It is therefore not
    // always a column that can be run.
    EXPECT_EQ(firstPendingEvent(3), 40u);
    EXPECT_EQ(firstPendingEvent(13), 0u);
    EXPECT_EQ(tryEvent(10, 0), 0u);
}

// tryEvent answers 1 when this event's bit is clear and its condition holds, and it then sets the
// bit itself. The test separates the two reasons for a 0: first the bit is set while the money
// still suffices, then the bit is clear but the money is gone.
TEST_F(EventRowsTest, ADoneEventIsNotTriedAgainUntilItsBitIsCleared) {
    startScreen();
    // The first money milestone of the month end: its action answers done.
    setPlayerMoney(1000000);
    EXPECT_EQ(tryEvent(kMonthEndEvents, 5), 1u);
    EXPECT_EQ(tryEvent(kMonthEndEvents, 5), 0u);  // done
    setEventDone(kMonthEndEvents, 5, 0);
    EXPECT_EQ(tryEvent(kMonthEndEvents, 5), 1u);  // pending again, its condition still holds
    setEventDone(kMonthEndEvents, 5, 0);
    setPlayerMoney(10);
    EXPECT_EQ(tryEvent(kMonthEndEvents, 5), 0u);  // its condition no longer holds
}

// The done bit guards the entry, not the money: once column 5 is marked, falling below 1,000,000
// and climbing back does not write it again. kMonthEndEvents is row 0, where columns 5 and 6 stand
// for the two thresholds.
TEST_F(EventRowsTest, TheMoneyMilestonesAreWrittenOnceEachAtTheFirstMonthEndThatReachesThem) {
    startScreen();
    const std::uint32_t before = chronicleCount();
    setCurrentDate(2, 3, 0);
    setPlayerMoney(999999);
    runEventRow(kMonthEndEvents, 0);
    EXPECT_EQ(chronicleCount(), before);
    setPlayerMoney(1000000);
    runEventRow(kMonthEndEvents, 0);
    EXPECT_EQ(chronicleCount(), before + 1);
    EXPECT_TRUE(told(msg::ChronicleAssetsOverTenBillion));
    EXPECT_FALSE(told(msg::ChronicleAssetsOverHundredBillion));
    // A fall and a new rise writes nothing; the second threshold writes its own entry once.
    setPlayerMoney(10);
    runEventRow(kMonthEndEvents, 0);
    // 10,000,000 meets both thresholds, but column 5 is already done, so the first run adds the
    // second entry alone and the repeat adds none: before + 1 + 1.
    setPlayerMoney(10000000);
    runEventRow(kMonthEndEvents, 0);
    runEventRow(kMonthEndEvents, 0);
    EXPECT_EQ(chronicleCount(), before + 2);
    EXPECT_TRUE(told(msg::ChronicleAssetsOverHundredBillion));
    EXPECT_NE(isEventDone(0, 5), 0u);
    EXPECT_NE(isEventDone(0, 6), 0u);
}

// A pair needs one even and one odd id, so 120 may come with 121 or 125 but not with 122. The draw
// is random, hence the 64 tries: each must keep the rule, and a pair has to turn up at least once
// where the candidates allow it.
TEST_F(EventRowsTest, ForeignJockeysArriveWithOneOfEachParityOrAsFarAsTheCandidatesAllow) {
    const struct {
        const char* what;
        std::vector<std::uint16_t> candidates;
        bool pairPossible;
    } cases[] = {
        {"even and odd ids", {120, 121, 122, 125, 130}, true},
        {"only even ids: one arrives", {120, 122, 124}, false},
        {"a single candidate", {131}, false},
        {"no candidate: nobody", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool sawTwo = false;
        for (std::uint32_t draw = 0; draw < 64; ++draw) {
            const JockeyArrivals a = drawForeignJockeyArrivals(c.candidates.data(), c.candidates.size());
            // An empty vector passes a count of 0, possibly with a null pointer, and both places
            // must come back as kNoJockey. sawTwo stays false, as this case expects.
            if (c.candidates.empty()) {
                EXPECT_EQ(a.first, kNoJockey);
                EXPECT_EQ(a.second, kNoJockey);
                continue;
            }
            EXPECT_NE(std::find(c.candidates.begin(), c.candidates.end(), a.first), c.candidates.end());
            if (a.second == kNoJockey) continue;
            sawTwo = true;
            EXPECT_TRUE(c.pairPossible);
            EXPECT_NE(a.first % 2, a.second % 2);
        }
        EXPECT_EQ(sawTwo, c.pairPossible);
    }
}

TEST_F(EventRowsTest, EveryForeignJockeyPresentLeavesAtTheEndOfFebruary) {
    startScreen("wait 3000\nclick 100 100\nwait 3000\nclick 100 100\nwait 3000\nclick 100 100\n");
    setExtraJockeyPresent(2, 1);
    setExtraJockeyPresent(7, 1);
    // Months count from 0, so month 1 is February, and week 3 is its last week, when the month-end
    // row finds the departures due.
    setCurrentDate(1, 3, 0);
    runEventRow(kMonthEndEvents, 0);
    EXPECT_EQ(isExtraJockeyPresent(2), 0u);
    EXPECT_EQ(isExtraJockeyPresent(7), 0u);
    EXPECT_EQ(std::count(trace_.begin(), trace_.end(), msg::ForeignJockeyGoesHome), 2);
    // Nobody present: no window, no message.
    trace_.clear();
    runEventRow(kMonthEndEvents, 0);
    EXPECT_TRUE(trace_.empty());
}

TEST_F(EventRowsTest, TheClubIsOfferedInFebruaryWeek0WithMoneyAFriendAndTenTwoYearOlds) {
    startScreen();
    // Puts all the conditions back in place before each case, so that a refusal can come only from
    // the one thing the case changes. The ten ponies use base horses 3000 to 3009; handing pony 9
    // to owner 0 leaves nine, one short.
    const auto ready = [] {
        setPlayerMoney(300000);
        setCurrentDate(1, 0, 0);
        setFriendStage(0, 1);
        for (std::uint32_t p = 0; p < 10; ++p) {
            setPonyBaseIndex(p, 3000 + p);
            setPonyOwner(p, kPlayerOwner);
            setBaseHorseAge(3000 + p, 2);
        }
    };
    const struct {
        const char* what;
        void (*change)();
        int offered;
    } cases[] = {
        {"everything in place", [] {}, 1},
        {"money 299,999", [] { setPlayerMoney(299999); }, 0},
        {"February week 1", [] { setCurrentDate(1, 1, 0); }, 0},
        {"nine ponies aged 2", [] { setPonyOwner(9, 0); }, 0},
        {"no friend met", [] { setFriendStage(0, 0); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ready();
        c.change();
        EXPECT_EQ(isClubOfferDue(), c.offered);
    }
}

// Up to two names come back in jockey order, with kNoJockey in an empty place. Grades 3, 1, 3, 0
// name jockeys 0 and 2; a tie of three, 2, 2, 2, 0, names nobody, yet the total still adds up to
// 6.
TEST_F(EventRowsTest, TheRookieReviewNamesTheBestOrTheTwoSharingTheTopOrNobody) {
    const struct {
        const char* what;
        std::vector<std::uint32_t> grades;  // the front grade (0-3) of each rookie, from jockey 0
        std::uint32_t first, second;
    } cases[] = {
        {"one best", {1, 3, 2, 0}, 1, kNoJockey},
        {"two share the top", {3, 1, 3, 0}, 0, 2},
        {"three share the top", {2, 2, 2, 0}, kNoJockey, kNoJockey},
        {"a lone rookie", {2}, 0, kNoJockey},
        {"two rookies level", {3, 3}, 0, 1},
        {"no rookie", {}, kNoJockey, kNoJockey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rookies made by one case would stay for the next: after the four of the first case, the
        // lone rookie would not be alone.
        EventWorld::reset();
        std::uint32_t total = 0;
        for (std::uint32_t j = 0; j < c.grades.size(); ++j) {
            setJockeyAgeField(j, 0);  // aged 18
            jockey_routes::FrontGrade::set(j, c.grades[j]);
            total += c.grades[j];
        }
        const RookieReview review = scoreRookieJockeys();
        EXPECT_EQ(review.named[0], c.first);
        EXPECT_EQ(review.named[1], c.second);
        EXPECT_EQ(review.total, total);
    }
}

TEST_F(EventRowsTest, ARiderWhoWinsAWholeSaturdayAtKantoIsToldOnceAndGainsPrestige) {
    startScreen("wait 3000\nclick 100 100\n");
    constexpr std::uint32_t kRider = 4;
    for (std::uint32_t number = 0; number < 7; ++number) {
        makeRace(number + 1, 0);
        const RaceKey saturday = openRace(number + 1, 0, 3, 0, 0, number);
        setResultJockeyAt(saturday, 0, kRider, 0);
        setResultRunnerCount(saturday, 10, 0);
        // The same rider sweeps Sunday at 関西 too: only Saturday is told.
        const RaceKey sunday = openRace(number + 20, 1, 3, 0, 1, number);
        setResultJockeyAt(sunday, 0, kRider, 0);
    }
    setJockeyPrestige(kRider, 10);
    // The races above belong to month 3, week 0, and the news is about last week's races, so the
    // date moves on to week 1.
    setCurrentDate(3, 1, 0);
    EXPECT_EQ(announceDaySweep(), 0);
    EXPECT_EQ(std::count(trace_.begin(), trace_.end(), msg::DaySweepNews), 1);
    EXPECT_EQ(jockeyPrestige(kRider), 15u);
    // A different winner of one race breaks the sweep.
    trace_.clear();
    // Race 6 goes to another rider on both days. Changing Saturday alone would leave Sunday's
    // sweep standing, and the test could not tell whether that one is then told instead.
    setResultJockeyAt(makeRaceKey(3, 0, 0, 0, 6, 0), 0, kRider + 1, 0);
    setResultJockeyAt(makeRaceKey(3, 0, 1, 1, 6, 0), 0, kRider + 1, 0);
    announceDaySweep();
    EXPECT_FALSE(told(msg::DaySweepNews));
    EXPECT_EQ(jockeyPrestige(kRider), 15u);
}

TEST_F(EventRowsTest, ATripleCrownOfThePlayersHorseIsToldInTheWeekAfterItsFinalLeg) {
    startScreen("wait 3000\nclick 100 100\n");
    constexpr std::uint32_t kHorse = 7;
    makePlayersHorse(kHorse, 4, 0);
    const RaceKey legs[] = {race_key::Belmont, race_key::KentuckyDerby, race_key::Preakness};
    for (const RaceKey leg : legs) setResultHorseAt(leg, 0, kHorse, 0);
    setCurrentDate(5, 1, 0);
    announceTripleCrown();
    EXPECT_TRUE(told(msg::TripleCrownNews));
    // Another owner's horse, or a lost leg, is not told.
    trace_.clear();
    setHorseOwner(kHorse, 3);
    announceTripleCrown();
    // The horse goes back to the player before a leg is lost, so the second call is silent because
    // of the leg and not because of the owner. One check at the end covers both calls, since the
    // trace gathers the messages of both.
    setHorseOwner(kHorse, kPlayerOwner);
    setResultHorseAt(legs[2], 0, kHorse + 1, 0);
    announceTripleCrown();
    EXPECT_FALSE(told(msg::TripleCrownNews));
}

// Column 14 is marked even with no rival passed, and each rival passed marks one column more. With
// a fame of 2,500 the player is past owners 16 (1,000) and 21 (2,000), so columns 14 to 16 are
// done and owner 15 (3,000) is next.
TEST_F(EventRowsTest, TheRivalLadderMarksEveryStepThePlayersFameHasReached) {
    const struct {
        const char* what;
        std::uint32_t fame;
        std::uint32_t lastDone;  // columns 14 to this one are done
        std::uint32_t next;
    } cases[] = {
        {"below every rival", 100, 14, 16}, {"past owner 16", 1500, 15, 21},       {"past owner 21", 2500, 16, 15},
        {"past owner 15", 3500, 17, 23},    {"past all four", 9000, 18, kNoOwner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bits left by one case would still count as done in the next.
        std::memset(eventDoneSet(), 0, GameStateLayout::kEventDoneSetSize);
        setOwnerFame(16, 1000);
        setOwnerFame(21, 2000);
        setOwnerFame(15, 3000);
        setOwnerFame(23, 4000);
        setOwnerFame(kPlayerOwnerId, c.fame);
        EXPECT_EQ(advanceRivalLadder(), c.next);
        for (std::uint32_t column = 13; column <= 19; ++column) {
            EXPECT_EQ(isEventDone(2, column) != 0, column >= 14 && column <= c.lastDone) << column;
        }
    }
}

// Asks the row's conditions directly, without running the events behind them. January week 0
// follows the December races, and in year 0 no December has been played yet, so column 5 holds
// there only from year 1.
TEST_F(EventRowsTest, TheJuneRestHooksRunInTheWeeksAfterTheirRacesAndDecembersFromTheSecondYear) {
    startScreen();
    const struct {
        std::uint32_t month, week, year;
        std::uint32_t column;
        bool holds;
    } cases[] = {
        {5, 2, 0, 3, true},  {5, 3, 0, 4, true}, {6, 0, 0, 6, true}, {5, 3, 0, 3, false},
        {0, 0, 0, 5, false}, {0, 0, 1, 5, true}, {7, 0, 0, 7, true}, {4, 3, 0, 2, false},
    };
    const EventRowHandlers row = eventRowHandlers(kWeekAfterEntriesEvents);
    ASSERT_EQ(row.count, 31u);
    for (const auto& c : cases) {
        setCurrentDate(c.month, c.week, 0);
        setYear(c.year);
        EXPECT_EQ(row.conditions[c.column]() != 0, c.holds) << c.month << "/" << c.week << " column " << c.column;
    }
}

TEST_F(EventRowsTest, TheFriendsScenesHaveTheirPictures) {
    startScreen();
    allocateBlock(PackMem, kPackMemSize);
    MainCanvas.attachCanvas(mainWindowHandle(), nullptr);
    mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
    ASSERT_GT(mainWindowGroup.indexRecordCount(), 0);
    const struct {
        MainWindowKey key;
        const char* golden;
    } cases[] = {{MainWindowKey::fromData(75), "rookie-review"}, {MainWindowKey::fromData(76), "friend-visit"}};
    for (const auto& c : cases) {
        beginDraw(MainCanvas);
        mainWindowGroup.drawGroupPicture(c.key, 200, 128, kRasterCopy, MainCanvas);
        endDraw(MainCanvas);
        // The compared area starts where the picture was drawn, at 200, 128; moving one without
        // the other would compare the wrong pixels.
        EXPECT_TRUE(qvtest::matchesGolden(
            "events", c.golden,
            qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface(), 200, 128, 400, 256)));
    }
    mainWindowGroup.closeGroupFile();
}

}  // namespace
}  // namespace qv::test
