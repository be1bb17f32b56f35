// The race days' events over the kit's world: the talks before a followed race keep the race
// day's single events away, the player's firsts are celebrated once, the wager is settled, and
// the owner's information menu offers what the owner can name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "events/RaceDayEvents.h"
#include "events/Services.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "raceday/FollowedRaceEvents.h"
#include "raceday/world/RaceCard.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "ui/MessageWindow.h"
#include "world/BloodLines.h"
#include "world/FriendsAndSecretaries.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

// Enough clicks at the window's centre for every scene of a test (and a row of a menu there).
constexpr const char* kRaceDayClicks = "repeat 400\nwait 200\nclick 400 256\nend\n";

// Scenes run under the click script, and the message reader writes the number of each message it
// meets into trace_. A test can therefore assert which lines were told or left out. The trace
// keeps growing until it is cleared, so a test that plays several scenes clears it before each one
// whose silence it checks.
class RaceDayEventsTest : public AfterRaceFixture {
protected:
    void SetUp() override {
        AfterRaceFixture::SetUp();
        startWorld(kRaceDayClicks);
        gameMessageReader.traceMessages(&trace_);
    }
    void TearDown() override {
        // The reader outlives the fixture and holds a pointer to its trace_ member, so the pointer
        // must be withdrawn before the fixture goes, or later messages would be written into a
        // dead vector.
        gameMessageReader.traceMessages(nullptr);
        gameMessageWindow().closeMessageWindow();
        AfterRaceFixture::TearDown();
    }
    // Looks through the whole trace, so it says nothing about the order of the messages or how
    // often one came.
    bool told(MessageNumber message) const { return std::find(trace_.begin(), trace_.end(), message) != trace_.end(); }
    // The first home race of the year whose race id passes the test.
    template <class Test>
    static RaceKey raceOfYear(Test test) {
        // Months count from 0. kNoRaceKey from homeRace means that the month has no matching race
        // and the search goes on. The same value comes back when all twelve months fail.
        for (std::uint32_t month = 0; month < 12; ++month) {
            const RaceKey key = homeRace(month, test);
            if (key != kNoRaceKey) return key;
        }
        return kNoRaceKey;
    }
    static void noSwitch(bool) {}

    std::vector<MessageNumber> trace_;
};

// These live outside the recorder because it is a plain function and can capture nothing. They
// keep their values between runs, so the test clears the list and sets the column that runs by
// hand.
std::vector<std::uint32_t> triedSingleEvents;
std::uint32_t singleEventThatRuns = 0;
// Takes the place of the real event runner: it logs the column and reports success for one column
// alone. With singleEventThatRuns at 6, columns 4 and 5 answer 0, 6 answers 1 and the search ends
// there. At 0 no column from 4 to 9 succeeds, so all six are tried.
std::uint32_t recordSingleEvent(std::uint32_t row, std::uint32_t column) {
    EXPECT_EQ(row, static_cast<std::uint32_t>(kSingleEvents));
    triedSingleEvents.push_back(column);
    return column == singleEventThatRuns ? 1 : 0;
}

TEST_F(RaceDayEventsTest, ATalkBeforeTheRaceKeepsTheSingleEventsAwayOtherwiseTheyAreTriedInOrder) {
    const RaceKey key =
        raceOfYear([](RaceId race) { return race == race_id::MaresAutumn || race == race_id::JuvenileFillies; });
    ASSERT_NE(key, kNoRaceKey);
    const std::vector<std::uint32_t> horses = bookRace(key, 10);
    ASSERT_EQ(raceTrackId(currentRaceId()), raceCardTrack()) << "the race is run at its own track";
    giveToPlayer(popularRunnerHorse(3));
    setFriendStage(0, 2);
    // Set before the talk as well, so that the empty list below shows the single events were not
    // even asked, although one was ready to run.
    singleEventThatRuns = 6;
    std::uint32_t switches = 0;
    const ScheduleSwitch count = [&](bool) { ++switches; };

    // Friend 0's talk plays over the schedule; no single event is tried before this race.
    triedSingleEvents.clear();
    EXPECT_EQ(runEventsBeforeFollowedRace(true, count, recordSingleEvent), 3u);
    EXPECT_TRUE(triedSingleEvents.empty());
    // One talk costs two calls of the switch. The count is still 2 at the end of the test, which
    // shows that the later runs leave the schedule's view alone.
    EXPECT_EQ(switches, 2u);
    EXPECT_TRUE(told(msg::RaceTalkFriendHello));
    EXPECT_TRUE(told(msg::RaceTalkRunnerRank));
    // The new stage and the done bit both stay in place for the runs that follow, and in those no
    // talk plays.
    EXPECT_EQ(friendStage(0), 3u);
    EXPECT_NE(isEventDone(kBeforeHomeRaceEvents, 1), 0u);

    // Without a talk the single events 4-9 are tried in order up to the first that runs, and
    // only while the schedule is the view showing.
    triedSingleEvents.clear();
    // The result is the row of the event that ran, and 0 when none did.
    EXPECT_EQ(runEventsBeforeFollowedRace(true, count, recordSingleEvent), static_cast<std::uint32_t>(kSingleEvents));
    EXPECT_EQ(triedSingleEvents, (std::vector<std::uint32_t>{4, 5, 6}));
    singleEventThatRuns = 0;
    triedSingleEvents.clear();
    EXPECT_EQ(runEventsBeforeFollowedRace(true, count, recordSingleEvent), 0u);
    EXPECT_EQ(triedSingleEvents, (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 9}));
    triedSingleEvents.clear();
    // The recorder would answer 0 here in any case, so the returned 0 proves little. The empty
    // list is the real check that nothing was tried.
    EXPECT_EQ(runEventsBeforeFollowedRace(false, count, recordSingleEvent), 0u);
    EXPECT_TRUE(triedSingleEvents.empty());
    EXPECT_EQ(switches, 2u);
    (void)horses;
}

TEST_F(RaceDayEventsTest, TheFirstWinIsCelebratedByItsRaceAndMarksTheFirstsItCovers) {
    setCurrentDate(0, 1, 1);  // early in the first year: friend 2 is not met after the race
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*race)(RaceId);
        MessageNumber opening;
        MessageNumber closing;
        // The fame gained, added to what the owner had before the events ran, not a total.
        std::uint32_t fame;
        // Column 5 is marked by any first win, column 6 when the win was at least graded and
        // column 7 when it was a G1. A first win in a G2 thus marks 5 and 6 but leaves 7 open for
        // a first G1 win.
        bool gradedMarked;
        bool g1Marked;
    } cases[] = {
        {"a G1", [](RaceId r) { return isG1Race(r); }, msg::BigWinCongrats, msg::FirstWinIsG1Secretary, 500, true,
         true},
        {"a graded race", [](RaceId r) { return isG2Race(r) || isG3Race(r); }, msg::GradedWinCongrats,
         msg::FirstWinIsGradedSecretary, 250, true, false},
        {"another race", [](RaceId r) { return isValidRaceId(r) && raceGrade(r) < kGradeG3; }, msg::FirstWinCongrats,
         msg::FirstWinSecretary, 100, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before has marked these columns. Left set, they would keep this row's
        // celebration from playing.
        for (std::uint32_t column = 5; column <= 7; ++column) setEventDone(kAfterHomeRaceEvents, column, 0);
        trace_.clear();
        const RaceKey key = raceOfYear(c.race);
        ASSERT_NE(key, kNoRaceKey);
        const std::vector<std::uint32_t> horses = bookRace(key, 10);
        // bookRace gives the horses in finishing order, so index 0 is the winner.
        giveToPlayer(horses[0]);
        const std::uint32_t fame = ownerFame(kPlayerOwnerId);
        // The first-win scene depends on this count being zero. It holds in every pass because
        // running the events does not itself count a win.
        ASSERT_EQ(playerWinCount(), 0u);
        EXPECT_TRUE(runEventsAfterFollowedRace(noSwitch));
        EXPECT_TRUE(told(c.opening));
        EXPECT_TRUE(told(c.closing));
        EXPECT_EQ(ownerFame(kPlayerOwnerId), fame + c.fame);
        EXPECT_NE(isEventDone(kAfterHomeRaceEvents, 5), 0u);
        EXPECT_EQ(isEventDone(kAfterHomeRaceEvents, 6) != 0, c.gradedMarked);
        EXPECT_EQ(isEventDone(kAfterHomeRaceEvents, 7) != 0, c.g1Marked);
        // Only the first congratulation of the three played.
        EXPECT_FALSE(told(msg::FirstG1WinOwnerRemark));
        EXPECT_FALSE(told(msg::FirstGradedWinOwnerRemark));
        EXPECT_FALSE(told(msg::FriendTwoMeetingAsksOwner));
        // Passes the winner to the owner of the second horse, so the player does not take it into
        // the next row's race.
        setHorseOwner(horses[0], horseOwner(horses[1]));
    }
}

TEST_F(RaceDayEventsTest, AfterAFirstG1WinNeitherTheFirstGradedNorTheFirstG1SceneComesLater) {
    setCurrentDate(0, 1, 1);
    const RaceKey g1 = raceOfYear([](RaceId r) { return isG1Race(r); });
    std::vector<std::uint32_t> horses = bookRace(g1, 10);
    giveToPlayer(horses[0]);
    runEventsAfterFollowedRace(noSwitch);
    // Without this check the rest of the test would also pass if no celebration had ever played.
    ASSERT_TRUE(told(msg::BigWinCongrats));
    // A graded win and another G1 win later: the player's counters still read none, yet the
    // events are done and play nothing.
    for (const RaceKey later : {raceOfYear([](RaceId r) { return isG2Race(r); }), g1}) {
        // The first run left BigWinCongrats in the trace, and it would be mistaken for a new
        // scene.
        trace_.clear();
        horses = bookRace(later, 10);
        giveToPlayer(horses[0]);
        runEventsAfterFollowedRace(noSwitch);
        EXPECT_FALSE(told(msg::GradedWinCongrats));
        EXPECT_FALSE(told(msg::BigWinCongrats));
    }
}

TEST_F(RaceDayEventsTest, AFirstWinWhoseOccasionHasPassedIsMarkedDoneUnseen) {
    setCurrentDate(0, 1, 1);
    const std::vector<std::uint32_t> horses = bookRace(raceOfYear([](RaceId r) { return isG1Race(r); }), 10);
    giveToPlayer(horses[0]);
    addPlayerWin();  // a win in a race that ran no events
    // With one win already counted, the first-win scene has lost its occasion and column 5 is
    // closed without a word. Column 7 is still open, so the G1 scene plays in its place.
    EXPECT_TRUE(runEventsAfterFollowedRace(noSwitch));
    EXPECT_NE(isEventDone(kAfterHomeRaceEvents, 5), 0u);
    EXPECT_FALSE(told(msg::FirstWinIsG1OwnerRemark));
    // The first G1 win plays its own congratulation.
    EXPECT_TRUE(told(msg::FirstG1WinOwnerRemark));
    EXPECT_TRUE(told(msg::FirstG1WinSecretary));
    EXPECT_NE(isEventDone(kAfterHomeRaceEvents, 7), 0u);
}

TEST_F(RaceDayEventsTest, TheWagerIsSettledByTheOrderOfTheTwoHorses) {
    const RaceKey key = homeRace(3, [](RaceId) { return true; });
    const std::vector<std::uint32_t> horses = bookRace(key, 10);
    // players and owners are places in the finishing order, counted from 0, so the lower number is
    // ahead. Places 2 and 5 win the wager and raise the friendship from 50 to 55; places 6 and 1
    // lose it, yet still raise it to 52.
    const struct {
        const char* name;
        std::uint32_t players;
        std::uint32_t owners;
        MessageNumber said;
        std::uint32_t friendship;
        bool information;
    } cases[] = {
        {"ahead", 2, 5, msg::WagerWon, 5, true},
        {"behind", 6, 1, msg::WagerLost, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace_.clear();
        const std::uint32_t owner = horseOwner(horses[c.owners]);
        ASSERT_TRUE(isValidOwnerId(owner));
        setOwnerFriendship(owner, 50);
        setRivalPledge({static_cast<std::uint16_t>(horses[c.players]), static_cast<std::uint16_t>(owner),
                        static_cast<std::uint16_t>(horses[c.owners])});
        EXPECT_EQ(rivalPledgeFlag(), 1u);
        // The result is 0 whether the wager is won or lost, so the outcome has to be read from the
        // messages and the friendship.
        EXPECT_EQ(settleWager(), 0);
        EXPECT_TRUE(told(c.said));
        EXPECT_EQ(ownerFriendship(owner), 50 + c.friendship);
        EXPECT_EQ(told(msg::WagerInformationClosing), c.information);
    }
    EXPECT_TRUE(finishedAhead(horses[0], horses[9]));
    EXPECT_FALSE(finishedAhead(horses[9], horses[0]));
    EXPECT_FALSE(finishedAhead(kNoHorse - 1, kNoHorse - 2)) << "neither found";
}

TEST_F(RaceDayEventsTest, AFollowUpPlaysOnlyAfterItsPaddockVisitAndLetsTheVisitComeAgain) {
    const std::vector<std::uint32_t> horses = bookRace(homeRace(3, [](RaceId) { return true; }), 10);
    // Index 4 finished fifth, which is why the table expects the lines after a defeat and forbids
    // those after a win.
    setFeaturedHorse(horses[4]);
    const struct {
        std::uint32_t visit;
        std::vector<MessageNumber> said;
        MessageNumber notSaid;
    } cases[] = {
        {0,
         {msg::PaddockFriendThreeAfterDefeat, msg::PaddockFriendThreeNextTime},
         msg::PaddockFriendThreeClubWon},  // friend 3: the secretary keeps quiet when the club did not win
        {1,
         {msg::PaddockCompanionAfterDefeat, msg::PaddockCompanionRunnerTried, msg::PaddockCompanionNextRace},
         msg::PaddockCompanionAfterWin},
        {2,
         {msg::PaddockSecretaryAfterDefeat, msg::PaddockSecretaryRunnerRanWell, msg::PaddockSecretaryNextTime},
         msg::PaddockSecretaryAfterWin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visit);
        trace_.clear();
        // Sets the bit as if the paddock visit had played; the follow-up recognises its visit by
        // this bit alone.
        setEventDone(kBeforeAwayRaceEvents, c.visit, 1);
        runEventRow(kAfterAwayRaceEvents, 0);
        for (const MessageNumber m : c.said) EXPECT_TRUE(told(m)) << m;
        EXPECT_FALSE(told(c.notSaid));
        // The follow-up uses up the visit's bit. This both silences a second run and lets the
        // visit return before another race.
        EXPECT_EQ(isEventDone(kBeforeAwayRaceEvents, c.visit), 0u);
        // Without a visit before the race nothing follows.
        trace_.clear();
        runEventRow(kAfterAwayRaceEvents, 0);
        EXPECT_TRUE(trace_.empty());
    }
}

TEST_F(RaceDayEventsTest, TheInformationMenuOffersWhatTheOwnerCanName) {
    // The subjects are two foals, two mares and a trainer, in that order. A missing subject takes
    // its kinds out and the rest close up: the fourth alone gives 3, 5, 6 and 7, while kind 8
    // needs no subject and ends every list.
    const struct {
        const char* name;
        OwnerInformationSubjects subjects;
        std::vector<std::uint32_t> kinds;
    } cases[] = {
        {"everything", {1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"no farm: no mare", {1, 2, kNoMare, kNoMare, 5}, {0, 1, 4, 8}},
        {"the player's mare only", {kNoPony, kNoPony, kNoMare, 7, kNoTrainer}, {3, 5, 6, 7, 8}},
        {"nothing", {kNoPony, kNoPony, kNoMare, kNoMare, kNoTrainer}, {8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OwnerInformationMenu menu = ownerInformationMenu(c.subjects);
        // Only the first count entries of kinds belong to the menu, so the comparison stops there.
        EXPECT_EQ(std::vector<std::uint32_t>(menu.kinds, menu.kinds + menu.count), c.kinds);
        // A cancelled or stray pick takes the last item, "その他の情報".
        EXPECT_EQ(chosenInformationKind(menu, -1), static_cast<std::uint32_t>(kOtherInfo));
        EXPECT_EQ(chosenInformationKind(menu, static_cast<int>(menu.count)), static_cast<std::uint32_t>(kOtherInfo));
        EXPECT_EQ(chosenInformationKind(menu, 0), c.kinds[0]);
    }
}

TEST_F(RaceDayEventsTest, APlayerWithoutAFarmIsOfferedNoMare) {
    setOwnerFarm(kPlayerOwnerId, kNoBreeder);
    // The player's missing farm rules out a mare whichever owner is asked, including owners with
    // farms of their own.
    for (std::uint32_t owner = 0; owner < kOwnerCount; ++owner) EXPECT_EQ(pickOwnerFarmMare(owner), kNoMare);
    EXPECT_EQ(pickPlayerMare(), kNoMare);
    const OwnerInformationMenu menu = ownerInformationMenu(drawOwnerInformationSubjects(horseOwner(0)));
    // The subjects are drawn, so the exact list can vary; the test checks that each item is one of
    // the kinds that need no mare.
    for (std::uint32_t i = 0; i < menu.count; ++i) {
        EXPECT_TRUE(menu.kinds[i] == kRumouredFoalInfo || menu.kinds[i] == kPlayerFoalInfo ||
                    menu.kinds[i] == kTrainerIntroduction || menu.kinds[i] == kOtherInfo)
            << menu.kinds[i];
    }
}

TEST_F(RaceDayEventsTest, TheNickIsDrawnAmongThePartnersAndALineWithoutOneGetsNone) {
    std::uint32_t line = 0;
    while (line < kBloodLineCount && countNicks(line) == 0) ++line;
    ASSERT_LT(line, kBloodLineCount);
    // A single draw could hit a partner by luck, so the draw is repeated.
    for (int draw = 0; draw < 50; ++draw) {
        const std::uint32_t k = pickNickLine(line);
        // Stops the test before an invalid line, such as kNoBloodLine, is used to look up a nick.
        ASSERT_LT(k, kBloodLineCount);
        EXPECT_NE(k, line);
        EXPECT_TRUE(hasBloodLineNick(line, k)) << k;
    }
    for (std::uint32_t k = 0; k < kBloodLineCount; ++k) setBloodLineNick(line, k, 0);
    EXPECT_EQ(pickNickLine(line), kNoBloodLine);
}

TEST_F(RaceDayEventsTest, AMareOfFourteenCountsForBreedingInTheSpringButNotFromAugust) {
    // Months count from 0, so 3 is April and 7 is August. Age 13 counts even in November, 14
    // depends on the month, and 15 is too old even in March.
    const struct {
        std::uint32_t age;
        std::uint32_t month;
        bool breeding;
    } cases[] = {{13, 10, true}, {14, 0, true}, {14, 3, true}, {14, 7, false}, {14, 11, false}, {15, 2, false}};
    for (const auto& c : cases) {
        std::uint32_t mare = 0;
        while (mare < kMareCount && (!isValidMareId(mare) || mareAge(mare) != c.age)) ++mare;
        // The world may hold no mare of this age; the case is then skipped, not failed.
        if (mare == kMareCount) continue;
        setCurrentDate(c.month, 0, 0);
        EXPECT_EQ(isMareOfBreedingAge(mare), c.breeding) << "age " << c.age << ", month " << c.month;
    }
}

}  // namespace
}  // namespace qv::test
