// The screens after a race: what the player's tickets pay and what the secretary says of it,
// the result list and report, the winner scene's look and the winner's talks, the jockeys'
// comments on beaten runners, and the race right's proposal.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "game/world/GameState.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "race/rules/RaceSimulation.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/PlanTalks.h"
#include "raceday/RunnerComments.h"
#include "raceday/WinnerTalks.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/BetPairs.h"
#include "raceday/rules/Payouts.h"
#include "raceday/rules/ResultBook.h"
#include "raceday/rules/TicketSheet.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// --- Payouts -------------------------------------------------------------------------------

TEST(PayoutRulesTest, EachCombinationPaysItsTruncatedShare) {
    // Odds are in tenths of the stake, and the fraction is dropped: 15 x 3 = 45 tenths pays 4, not
    // 4.5. The 99999 row is the same truncation, 9999.9 down to 9999, and odds of 0 pay nothing
    // whatever the stake.
    const struct {
        std::uint32_t odds, stake, pays;
    } cases[] = {{15, 3, 4}, {15, 2, 3}, {35, 10, 35}, {10, 1, 1}, {99999, 1, 9999}, {0, 50, 0}};
    for (const auto& c : cases) EXPECT_EQ(payoutFor(c.odds, c.stake), c.pays) << c.odds << " x " << c.stake;
}

TEST(PayoutRulesTest, OddsOfAHundredTimesOrMoreOnAStakeMakeTheChronicleEntry) {
    // The multiple is the odds in whole times, so 1000 tenths gives 100 and 12345 gives 1234.
    // Below 1000 the answer is 0, as the 999 row shows. In the fourth row the line with the
    // largest odds wins over the one that pays most: 1500 on a stake of 2 pays 300 and 1100 on 3
    // pays 330, yet the answer is 150.
    const struct {
        std::uint32_t odds[kPayoutLineCount];
        std::uint32_t stakes[kPayoutLineCount];
        std::uint32_t multiple;
    } cases[] = {
        {{1000, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 100},
        {{999, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, 0},
        {{5000, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 0},  // no ticket on it
        {{1200, 0, 0, 0, 1500, 1100}, {1, 0, 0, 0, 2, 3}, 150},  // the largest odds
        {{0, 0, 0, 0, 0, 12345}, {0, 0, 0, 0, 0, 1}, 1234},
    };
    for (const auto& c : cases) {
        PayoutCombination lines[kPayoutLineCount];
        for (std::uint32_t i = 0; i < kPayoutLineCount; ++i) {
            lines[i].odds = c.odds[i];
            lines[i].stake = c.stakes[i];
        }
        EXPECT_EQ(bigPayoutMultipleOf(lines), c.multiple);
    }
}

TEST(PayoutRulesTest, TheSecretarysRemarksFollowTheBalance) {
    // The edges of the remarks: the big loss starts at exactly -1000, and a net of 0 does not
    // count as a loss. A net loss takes the place of the big hit, which is why the last row has no
    // PayoutsBigHit although its multiple is 150.
    const struct {
        std::uint32_t total;
        std::int32_t net;
        std::uint32_t multiple;
        std::vector<MessageNumber> messages;
    } cases[] = {
        {0, -999, 0, {msg::PayoutsNoWinningTicket}},
        {0, -1000, 0, {msg::PayoutsNoWinningTicket, msg::PayoutsBigLoss}},
        {30, -20, 0, {msg::PayoutsHaveWinningTickets, msg::PayoutsNetLoss}},
        {30, 10, 0, {msg::PayoutsHaveWinningTickets}},
        {30, 0, 0, {msg::PayoutsHaveWinningTickets}},
        {900, 890, 100, {msg::PayoutsHaveWinningTickets, msg::PayoutsBigHit}},
        {150, -50, 150, {msg::PayoutsHaveWinningTickets, msg::PayoutsNetLoss}},  // a big payout while losing overall
    };
    for (const auto& c : cases) {
        const PayoutTalk talk = payoutTalk(c.total, c.net, c.multiple);
        // Only the first count entries of the talk are compared; what stands behind them in the
        // array has no meaning here.
        EXPECT_EQ(std::vector<MessageNumber>(talk.messages, talk.messages + talk.count), c.messages)
            << c.total << " " << c.net;
        EXPECT_EQ(talk.credit, c.total);
        // The multiple is handed on even when the big hit remark is withheld: the row with a net
        // of -50 still reports 150.
        EXPECT_EQ(talk.chronicleMultiple, c.total > 0 ? c.multiple : 0u);
    }
}

class PayoutsTest : public AfterRaceFixture {};

// Both bets are winners by the order of finish, since bookRace brings runner i home in place i.
// Whether they pay therefore depends on the size of the field alone, tried on both sides of the
// limit.
TEST_F(PayoutsTest, TheThirdPlaceAndTheRunnerPairAreSoldOnlyAboveEightRunners) {
    startWorld();
    const RaceKey key = homeRace(3, [](RaceId) { return true; });
    ASSERT_NE(key, kNoRaceKey);
    for (const std::uint32_t n : {8u, 9u}) {
        bookRace(key, n);
        // Stakes on one bet add up, so without this the round with 9 runners would start with the
        // stakes of the round with 8.
        clearTicketSheet();
        addPlaceStake(2, 3);
        addRunnerPairStake(runnerPairIndex(0, 1), 2);
        PayoutSummary s;
        computePayouts(s);
        const PayoutCombination third = payoutCombination(s, kPayPlace3);
        const PayoutCombination pair = payoutCombination(s, kPayRunnerPair);
        const bool sold = n > 8;
        EXPECT_EQ(third.first, sold ? 2u : kNoRunner) << n;
        EXPECT_EQ(pair.odds != 0, sold) << n;
        EXPECT_EQ(s.placePayout[2], sold ? payoutFor(placeOdds(2, 0, 1, 2), 3) : 0u) << n;
        // With 8 runners both stakes come back as lost, 3 + 2 = 5; with 9 both tickets win and
        // nothing is lost.
        EXPECT_EQ(losingStakes(s), sold ? 0u : 5u) << "stakes on what is not sold are lost";
    }
}

TEST_F(PayoutsTest, AWinningTicketIsCreditedAndAnnounced) {
    startWorld();
    bookRace(homeRace(3, [](RaceId) { return true; }), 10);
    clearTicketSheet();
    addWinStake(0, 3);
    // Runner 5 comes in sixth, so this stake of 4 is lost. It counts against the net result but
    // not against the sum credited.
    addWinStake(5, 4);
    const std::uint32_t before = playerMoney();
    showPayouts();
    const std::uint32_t paid = payoutFor(winOdds(0), 3);
    EXPECT_EQ(playerMoney(), before + paid);
    // The 7 is the whole stake, 3 + 4. The winner's odds come from the horses booked, so the test
    // works out which remarks to expect: odds of 15 pay 4 and leave -3, a net loss, while odds of
    // 24 pay 7 and leave 0, which is none. No big hit is expected here, so the winner's odds must
    // stay below 1000.
    const std::int32_t net = static_cast<std::int32_t>(paid) - 7;
    const std::vector<MessageNumber> expected =
        net < 0 ? std::vector<MessageNumber>{msg::PayoutsHaveWinningTickets, msg::PayoutsNetLoss}
                : std::vector<MessageNumber>{msg::PayoutsHaveWinningTickets};
    EXPECT_EQ(numbers(), expected);
}

// --- Result list and report ----------------------------------------------------------------

class ResultReportTest : public AfterRaceFixture {};

TEST_F(ResultReportTest, TheListIsSizedAndCentredForTheField) {
    startWorld();
    const RaceKey key = homeRace(3, [](RaceId) { return true; });
    // The height is 40 plus 16 for each runner: 16 x 16 + 40 = 296 and 5 x 16 + 40 = 120. The
    // middle stays at 200 in both rows, 52 + 148 and 140 + 60, so a smaller field moves the top
    // down.
    const struct {
        std::uint32_t runners;
        Rect rect;
    } cases[] = {{16, {72, 52, 656, 296}}, {5, {72, 140, 656, 120}}};
    for (const auto& c : cases) {
        bookRace(key, c.runners);
        EXPECT_EQ(resultListRect(), c.rect) << c.runners;
    }
}

TEST_F(ResultReportTest, ANationalRecordIsReportedInsteadOfTheCourseRecord) {
    startWorld();
    bookRace(homeRace(3, [](RaceId) { return true; }), 10);
    LastRaceResult& result = lastRaceResult();
    // This replaces the 960 that bookRace gave the winner. The times are normalised before the
    // record marks are read.
    result.setResultTimeAtPlace(0, 1);  // far below any record: both records fall
    result.normaliseResultTimes();
    ASSERT_EQ(result.resultNationalRecord(), 1u);
    // The course record must have fallen too; otherwise its missing message at the end would prove
    // nothing about which record goes first.
    ASSERT_EQ(result.resultCourseRecord(), 1u);
    // bookRace leaves the result marked as shown, so the mark is taken back before the report is
    // asked for.
    result.setResultShown(0);
    showResultReport();
    EXPECT_TRUE(wasSaid(msg::ReportNationalRecord));
    EXPECT_FALSE(wasSaid(msg::ReportCourseRecord));
}

// --- Winner scene and talks ----------------------------------------------------------------

class WinnerSceneTest : public AfterRaceFixture {};

TEST_F(WinnerSceneTest, TheRaceSetsTheMusicPicturesAndBadge) {
    startWorld();
    RaceKey g1 = kNoRaceKey;
    // The search stops at the first month with a ＧⅠ, because the loop tests the key before each
    // further month.
    for (std::uint32_t month = 0; month < 12 && g1 == kNoRaceKey; ++month)
        g1 = homeRace(month, [](RaceId r) { return isG1Race(r); });
    ASSERT_NE(g1, kNoRaceKey);
    const RaceId race = raceOfKey(g1);
    // The same ＧⅠ is used in each row and only the place changes. This shows that the badge
    // belongs to a ＧⅠ at home and that the backdrops abroad depend on the area. No race is booked,
    // since the look comes from the arguments alone.
    const struct {
        std::uint32_t abroad, local, area;
        std::uint32_t kind, music;
        MainWindowKey talk, portrait;
        bool badge;
    } cases[] = {
        {0, 0, 0, 0, 10, pic::mainwin::RacecourseBackdrop, pic::mainwin::WinnerBackdrop, true},  // a home ＧⅠ
        {1, 0, 3, 2, 11, pic::mainwin::AmericaRaceBackdrop, pic::mainwin::AmericaWinnerBackdrop,
         false},  // a ＧⅠ in America
        {1, 0, 4, 4, 11, pic::mainwin::OverseasRaceBackdrop, pic::mainwin::OverseasWinnerBackdrop,
         false},  // elsewhere abroad
    };
    for (const auto& c : cases) {
        const WinnerSceneLook look = winnerSceneLook(race, c.abroad, c.local, c.area);
        EXPECT_EQ(look.kind, c.kind);
        EXPECT_EQ(look.music, c.music);
        EXPECT_EQ(look.talkBackground, c.talk);
        EXPECT_EQ(look.portraitBackground, c.portrait);
        EXPECT_EQ(look.badge, c.badge);
    }
    // A home race that is no ＧⅠ has music of its own, 9 instead of 10, and no badge.
    const WinnerSceneLook plain =
        winnerSceneLook(raceOfKey(homeRace(4, [](RaceId r) { return !isG1Race(r); })), 0, 0, 0);
    EXPECT_EQ(plain.music, 9);
    EXPECT_FALSE(plain.badge);
}

TEST_F(WinnerSceneTest, TheNamePlateIsSizedByTheName) {
    startWorld();
    // The plate is 64 wide for each full-width character plus 8: nine give 584 and two give 136.
    // It stays centred on x = 400, 108 + 292 and 332 + 68.
    const struct {
        std::string name;
        Rect rect;
    } cases[] = {{"ナナナナナナナナナ"_sj.c_str(), {108, 80, 584, 72}}, {"ナナ"_sj.c_str(), {332, 80, 136, 72}}};
    for (const auto& c : cases) EXPECT_EQ(namePlateRect(c.name.c_str()), c.rect) << c.name.size() << " bytes";
}

TEST_F(WinnerSceneTest, TheBadgeIsTheLastLayerOfAHomeG1Portrait) {
    startWorld();
    PortraitLayer layers[kMaxPortraitLayers];
    const std::uint32_t n = winnerPortraitLayers(0, 3, true, layers);
    // The last layer is read at n - 1 below, which would run off the array if n were 0.
    ASSERT_GE(n, 4u);
    EXPECT_EQ(layers[n - 1].key.number(), 487u);
    EXPECT_EQ(layers[n - 1].x, 188);
    EXPECT_EQ(layers[0].x, 296) << "the coat first";
    // This call writes into the same array, so the layers with the badge have to be checked before
    // it. One layer fewer shows that the badge is the only difference in number.
    EXPECT_EQ(winnerPortraitLayers(0, 3, false, layers), n - 1);
}

TEST_F(WinnerSceneTest, AJockeyOneWinShortOfAHundredMarksTheMilestone) {
    startWorld();
    const RaceKey key = homeRace(3, [](RaceId r) { return !isG1Race(r) && !isG2Race(r) && !isG3Race(r); });
    const std::vector<std::uint32_t> horses = bookRace(key, 10);
    const std::uint32_t jockey = resultWinnerJockey();
    // The talk counts the win just ridden on top of the stored wins: 99 is announced as the
    // hundredth. 98 and 100 stand for 99 and 101 wins, which are no milestones.
    const struct {
        std::uint32_t wins;
        const char* number;  // "" for no milestone
    } cases[] = {{99, "通算１００勝"_sj.c_str()}, {199, "通算２００勝"_sj.c_str()}, {98, ""}, {100, ""}};
    for (const auto& c : cases) {
        // The recorder keeps everything said until it is cleared, so a milestone from an earlier
        // row would otherwise be found again in the rows that expect none.
        said().clear();
        setJockeyCareerWins(jockey, c.wins);
        sayWinnerJockeyTalk(raceOfKey(key), horses[0], jockey);
        const auto it = std::find_if(said().begin(), said().end(),
                                     [](const Said& s) { return s.number == msg::JockeyWinMilestone; });
        if (c.number[0] == '\0') {
            EXPECT_EQ(it, said().end()) << c.wins;
        } else {
            ASSERT_NE(it, said().end()) << c.wins;
            EXPECT_NE(it->text.find(c.number), std::string::npos) << it->text;
        }
    }
}

// --- Jockeys' comments ---------------------------------------------------------------------

class RunnerCommentsTest : public AfterRaceFixture {
protected:
    // The player's horse finishes fourth of ten at the attended track.
    std::uint32_t beatenRunner() {
        startWorld();
        const std::vector<std::uint32_t> horses = bookRace(homeRace(3, [](RaceId r) { return raceGrade(r) != 0; }), 10);
        // The horse changes hands only after the booking, because bookRace passes over horses that
        // are the player's.
        giveToPlayer(horses[3]);
        return 3;
    }
    // Said between the first and the second remark of the jockey of place 3.
    static std::vector<MessageNumber> remarksOfRun(std::size_t from) {
        // The list runs from the given entry up to the next prompt to pick a jockey. The check on
        // i != from lets the start itself be such a prompt without ending the list at once.
        std::vector<MessageNumber> out;
        for (std::size_t i = from; i < said().size(); ++i) {
            if (said()[i].number == msg::PickJockeyToHear && i != from) break;
            out.push_back(said()[i].number);
        }
        return out;
    }
};

TEST_F(RunnerCommentsTest, TheSameRunnerHeardTwiceGivesTheSameRemarks) {
    const std::uint32_t runner = beatenRunner();
    // bookRace writes a result without running the simulation, so the simulation's state that the
    // remarks draw on is set by hand. Flags of 0 mean that no incident is recorded for the runner.
    sim::state.runners = 10;
    sim::state.flags[runner] = 0;
    answers() = {1};       // hear the jockeys
    choices() = {0, 0};    // the same runner twice, then leave
    showRunnerComments();
    const auto first =
        std::find_if(said().begin(), said().end(), [](const Said& s) { return s.number == msg::JockeyPlaceIntro; });
    ASSERT_NE(first, said().end());
    // The search starts one past the first hit, or it would find the same entry again and compare
    // the run with itself.
    const auto second =
        std::find_if(first + 1, said().end(), [](const Said& s) { return s.number == msg::JockeyPlaceIntro; });
    ASSERT_NE(second, said().end()) << "heard twice";
    const std::vector<MessageNumber> a = remarksOfRun(first - said().begin());
    const std::vector<MessageNumber> b = remarksOfRun(second - said().begin());
    EXPECT_EQ(a, b);
    EXPECT_EQ(said().front().number, msg::AskJockeyComments) << "the secretary asks first";
    EXPECT_EQ(said().back().number, msg::JockeyCommentsDone);
}

TEST_F(RunnerCommentsTest, ARunnerShutInOftenGetsNoAnalysis) {
    const std::uint32_t runner = beatenRunner();
    // The count of times shut in is stored in the flags from bit 12 up, so 8 becomes 0x8000 and 7
    // becomes 0x7000. The limit lies between them: 8 is often, 7 is not.
    const struct {
        std::uint32_t blocked;
        bool shutIn;
    } cases[] = {{8, true}, {15, true}, {7, false}};
    for (const auto& c : cases) {
        said().clear();
        sim::state.runners = 10;
        // The bad start is set in every row, so when its remark is missing the cause can only be
        // the count of times shut in.
        sim::state.flags[runner] = (c.blocked << 12) | sim::kBadStart;
        showRunnerComment(runner);
        EXPECT_EQ(wasSaid(msg::JockeyBlockedInRun), c.shutIn) << c.blocked;
        EXPECT_EQ(wasSaid(msg::JockeyBadStartPlaced) || wasSaid(msg::JockeyBadStartUnplaced), !c.shutIn)
            << "the bad start is analysed only when not shut in";
        EXPECT_TRUE(wasSaid(msg::JockeyWillWinNextTime) || wasSaid(msg::JockeyThanksForTheRide))
            << "the jockey's closing words always";
    }
}

TEST_F(RunnerCommentsTest, NoBeatenRunnerOfThePlayerMeansNoQuestion) {
    startWorld();
    const std::vector<std::uint32_t> horses = bookRace(homeRace(3, [](RaceId) { return true; }), 10);
    // The player's horse is the winner here, so none of the player's runners was beaten. The
    // queued Yes would let the comments go on if the question were asked.
    giveToPlayer(horses[0]);
    answers() = {1};
    showRunnerComments();
    EXPECT_TRUE(said().empty());
}

// --- Plan talks ----------------------------------------------------------------------------

class PlanTalksTest : public AfterRaceFixture {};

TEST_F(PlanTalksTest, ARightRaceWellBeforeTheNextHomeRaceNeedsNoQuestion) {
    startWorld();
    RaceKey right = rightRaceKey(1);
    // The race is run 8 weeks before the right race: the talks come in the week of the race, so
    // the race just run is the plan's first entry and every other entry lies after it.
    std::uint32_t month = 0, week = 0;
    bool dated = false;
    for (std::uint32_t m = 0; m < 12 && !dated; ++m) {
        for (std::uint32_t w = 0; w < 4 && !dated; ++w) {
            // The weeks are counted from the current date, so the date must be moved before each
            // count. Both loops stop on the match, which leaves the current date, month and week
            // at the week found for the rest of the test.
            setCurrentDate(m, w, 0);
            dated = weeksUntilRaceKey(right) == 8;
            month = m;
            week = w;
        }
    }
    ASSERT_TRUE(dated);
    RaceKey run = kNoRaceKey;
    for (std::uint32_t n = 0; n < 12 && run == kNoRaceKey; ++n) {
        for (std::uint32_t area = 0; area < 3 && run == kNoRaceKey; ++area) {
            // The race just run lies in the week found above. It must not be the right race
            // itself, since the two are told apart in the plan later.
            const RaceKey k = makeRaceKey(month, week, 1, area, n, 0);
            if (isValidRaceId(raceOfKey(k)) && raceOfKey(k) != raceOfKey(right)) run = k;
        }
    }
    ASSERT_NE(run, kNoRaceKey);
    const std::vector<std::uint32_t> horses = bookRace(run, 10);
    const std::uint32_t horse = horses[0];
    // These keys carry the horse's age as their year, as the keys searched for below do, so that
    // they can be compared with the entries of this horse's plan.
    run.setYear(horseAge(horse));
    right.setYear(horseAge(horse));
    const std::uint32_t slot = giveToPlayer(horse);
    // The right race is 8 weeks away. A planned race 9 or 12 weeks away comes later and leaves
    // room for it; one 8 weeks away falls in the same week, and the player has to choose.
    const struct {
        std::int32_t nextWeeks;
        bool asked;
    } cases[] = {{9, false}, {12, false}, {8, true}};
    for (const auto& c : cases) {
        RaceKey next = kNoRaceKey;
        for (std::uint32_t m = 0; m < 12 && next == kNoRaceKey; ++m) {
            for (std::uint32_t w = 0; w < 4 && next == kNoRaceKey; ++w) {
                for (std::uint32_t n = 0; n < 12 && next == kNoRaceKey; ++n) {
                    RaceKey k = makeRaceKey(m, w, 0, 0, n, 0);
                    k.setYear(horseAge(horse));
                    // The right race is left out of the search, or the row with 8 weeks could pick
                    // it as its own rival.
                    if (isValidRaceKey(k) && raceOfKey(k) != raceOfKey(right) && weeksUntilRaceKey(k) == c.nextWeeks) next = k;
                }
            }
        }
        ASSERT_NE(next, kNoRaceKey) << c.nextWeeks;
        // After a race its key is still the plan's first entry (a race of this week, which only
        // the week's entries may set).
        clearRacePlanQueue(slot);
        setHorseNextRace(horse, run, 1);
        setOwnHorsePlannedRace(slot, 1, next);
        // The talks start from a plan of run, then next. If run were not the first entry, the
        // checks on what moves up would mean nothing.
        ASSERT_TRUE(isSameRaceKey(ownHorsePlannedRace(slot, 0), run));
        said().clear();
        answers() = {0, 1};  // No to the right race, then Yes to letting it go
        BookOutcome outcome;
        // Right 1 is the one whose race was fetched above, and place 0 is the winner, the horse
        // given to the player.
        outcome.rightKind = 1;
        outcome.rightCount = 1;
        outcome.rightPlaces[0] = 0;
        showAfterRacePlanTalks(outcome);
        ASSERT_FALSE(said().empty());
        EXPECT_EQ(said().front().number, msg::PriorityRightWon);
        if (!c.asked) {
            EXPECT_EQ(numbers(), std::vector<MessageNumber>{msg::PriorityRightWon}) << c.nextWeeks;
            // The right race comes next, before the race that was planned.
            EXPECT_TRUE(isSameRaceKey(ownHorsePlannedRace(slot, 0), right)) << c.nextWeeks;
            // The plan goes from run, next to right, next: the right race takes the place of the
            // race just run and the planned one keeps its own.
            EXPECT_TRUE(isSameRaceKey(ownHorsePlannedRace(slot, 1), next)) << c.nextWeeks;
        } else {
            EXPECT_TRUE(wasSaid(msg::PriorityRightButOtherRacePlanned)) << "the clash talk";
            EXPECT_TRUE(wasSaid(msg::AskUsePriorityRight)) << "the question";
            // Declined: the plan goes on with the race that was planned.
            EXPECT_TRUE(isSameRaceKey(ownHorsePlannedRace(slot, 0), next));
            // After No, next has moved up from the second entry to the first and the right race is
            // nowhere in the plan.
            EXPECT_FALSE(hasPlannedRace(slot, right));
        }
        EXPECT_FALSE(hasPlannedRace(slot, run)) << "the race just run leaves the plan";
    }
}

}  // namespace
}  // namespace qv::test
