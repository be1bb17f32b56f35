// The paddock's rules: where its buttons and bracket numbers stand, how it prints odds and
// body weight changes, how the walk steps, which colours the markers take and who says which
// word on a runner.
#include "MessageIds.h"
#include "raceday/rules/PaddockRules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "world/HorseId.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks the paddock's rule functions without opening a view. The layout, text, colour and comment
// tests pass literal inputs and compare exact results. The walk test seeds the random generator
// first, because starting a cycle draws from it, and then sets the walk's fields by hand to reach
// its edges. The body weight test runs on a season world, since the change is looked up through a
// horse's latest result rather than passed in.
TEST(PaddockLayoutTest, ButtonsNarrowAndBracketNumbersAppearAboveEightRunners) {
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(paddockRunnerButtonRect(i, 8), (Rect{408, 112 + 24 * static_cast<int>(i), 48, 24}));
    }
    // The ninth row starts at 112 + 24 * 8 = 304. The narrow button gives up its left half, so its
    // right edge stays at 408 + 48 = 432 + 24 = 456.
    EXPECT_EQ(paddockRunnerButtonRect(8, 9), (Rect{432, 304, 24, 24}));
    EXPECT_EQ(paddockMarkerButtonRect(3), (Rect{680, 184, 40, 24}));
    std::array<BracketLabel, 8> labels{};
    EXPECT_EQ(paddockBracketLabels(8, labels), 0u) << "8 runners: no bracket numbers";
    ASSERT_EQ(paddockBracketLabels(9, labels), 8u);
    // A single bracket's number sits 4 below the top of its 24-high row, which puts its middle at
    // 124 for the first row.
    for (std::uint32_t b = 0; b < 7; ++b) {
        EXPECT_EQ(labels[b].bracket, b + 1);
        EXPECT_EQ(labels[b].y, 116 + 24 * static_cast<int>(b)) << "single bracket " << b + 1;
    }
    EXPECT_EQ(labels[7].bracket, 8u);
    // Rows 7 and 8 span 280 to 328 with their middle at 304; the number starts 8 above that, just
    // as 116 lies 8 above the middle of a single row.
    EXPECT_EQ(labels[7].y, 296) << "bracket 8 of runners 8 and 9, centred on their two rows";
    // With 16 runners the brackets are all pairs, so the numbers stand two rows (48) apart.
    ASSERT_EQ(paddockBracketLabels(16, labels), 8u);
    EXPECT_EQ(labels[0].y, 128);
    EXPECT_EQ(labels[7].y, 128 + 7 * 48);
    ASSERT_EQ(paddockBracketLabels(12, labels), 8u);
    EXPECT_EQ(labels[3].y, 188) << "brackets 1-4 single, 5 the first pair";
    // Bracket 5 holds rows 4 and 5, from 208 to 256: the middle is 232 and the number starts at
    // 224.
    EXPECT_EQ(labels[4].y, 120 + 24 * 4 + 8);
}

// Odds arrive in tenths. Below 1000 the tenth is printed; from 1000 on it is dropped, so 1234
// (123.4) gives "123". A weight change carries its sign, and zero has a form of its own.
TEST(PaddockTextsTest, OddsAndBodyWeightChangesPrintAsTheBoardDoes) {
    const struct {
        std::uint32_t odds;
        const char* text;
    } odds[] = {{999, "99.9"}, {1000, "100"}, {15, "1.5"}, {1234, "123"}};
    for (const auto& c : odds) {
        char text[16];
        formatPaddockOdds(c.odds, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    const struct {
        std::int32_t change;
        std::string text;
    } changes[] = {{0, "±0"_sj.c_str()}, {4, "+4"}, {-6, "-6"}};
    for (const auto& c : changes) {
        char text[16];
        formatBodyWeightChange(c.change, text, sizeof text);
        // Both sides are compared as Shift-JIS bytes, the encoding in which the formatter writes
        // the ± sign.
        EXPECT_EQ(std::string(text), c.text);
    }
}

TEST(PaddockColoursTest, TheMarkerEntriesHoldTheMarkerColours) {
    const ColourTable& table = paddockColourTable();
    // Marker 0 has no entry in the colour table, so the entry list is read at m - 1 while the
    // colour list is read at m.
    for (std::uint32_t m = 1; m < kMarkerCount; ++m) {
        EXPECT_EQ(table[kMarkerColourEntries[m - 1]], kMarkerColours[m]) << "marker " << m;
    }
    EXPECT_EQ(table[0], kTransparentColour);
}

TEST(PaddockWalkTest, CyclesStartAtRandomAndTheBackdropWraps) {
    // A fixed seed makes the draws repeatable, so the bounds on the share of cycle A cannot fail
    // by chance from run to run.
    setRandomSeed(7);
    PaddockWalk walk;
    std::uint32_t cycleA = 0;
    for (int k = 0; k < 200; ++k) {
        // The argument runs through 0, 10 and 20, yet the frame must come out as the start of one
        // of the two cycles, 0 or 10.
        walk.setFrame(10 * (k % 3));
        ASSERT_TRUE(walk.frame == 0 || walk.frame == 10);
        if (walk.frame == 0) ++cycleA;
    }
    // 60 % of 200 draws is 120; the bounds leave room for chance but would catch an even split
    // only if it fell below 91.
    EXPECT_GT(cycleA, 90u);
    EXPECT_LT(cycleA, 150u) << "cycle A about 60 % of the time";
    walk.frame = 3;
    // 399 is the last scroll position. The backdrop moves on even in a step that holds the frame,
    // so it wraps to 0 here.
    walk.scroll = 399;
    walk.step(100);  // (100 / 50) mod 3 = 2: the frame holds
    EXPECT_EQ(walk.frame, 3u);
    EXPECT_EQ(walk.scroll, 0u);
    walk.step(150);  // 3 mod 3 = 0: the frame steps
    EXPECT_EQ(walk.frame, 4u);
    EXPECT_EQ(walk.scroll, 1u);
    // Frame 9 ends the first cycle. Simply adding one would always enter the second cycle at 10; a
    // new draw may also go back to 0.
    walk.frame = 9;
    walk.step(0);
    EXPECT_TRUE(walk.frame == 0 || walk.frame == 10) << "the end of a cycle starts a new one";
}

// Rules are tried in order, so several rows hold facts that would also suit a later rule. The
// visitor row has a keen mood and the first G1 row an over-keen one, but neither mood decides the
// text.
TEST(PaddockCommentTest, TheFirstRuleThatHoldsChoosesSpeakerAndText) {
    struct Case {
        const char* what;
        PaddockCommentFacts facts;
        MessageNumber message;
        PaddockSpeaker speaker;
    };
    // The field is fixed at 12 runners, so the popularity limits in the table are relative to
    // that: sixth is still midfield, seventh is an outsider.
    const auto facts = [](bool main, bool attending, bool players, bool g1, std::uint32_t wins, std::uint32_t p,
                          std::uint32_t mood) {
        PaddockCommentFacts f;
        f.mainTableHorse = main;
        f.attending = attending;
        f.playersHorse = players;
        f.g1Race = g1;
        f.ownerG1Wins = wins;
        f.popularity = p;
        f.runners = 12;
        f.mood = mood;
        return f;
    };
    // Moods read as 0 plain, 1 keen, 2 over-keen, 3 dull and 4 settled. The G1 rows need a
    // popularity of 3 or better: the fourth favourite falls through to the mood texts. When the
    // player is not attending, the secretary speaks instead of the trainer.
    const Case cases[] = {
        {"a horse from abroad, whatever its mood", facts(false, true, false, true, 0, 1, 1), msg::PaddockVisitorHorse,
         PaddockSpeaker::Secretary},
        {"first G1 of the owner", facts(true, true, true, true, 0, 2, 2), msg::PaddockTrainerFirstG1Chance,
         PaddockSpeaker::Trainer},
        {"tenth G1 of the owner", facts(true, true, true, true, 9, 3, 0), msg::PaddockTrainerNextG1Win,
         PaddockSpeaker::Trainer},
        {"the owner's G1 but fourth favourite", facts(true, true, true, true, 0, 4, 0),
         msg::PaddockTrainerUsualMidField, PaddockSpeaker::Trainer},
        {"keen favourite", facts(true, true, false, false, 0, 1, 1), msg::PaddockTrainerKeenFancied,
         PaddockSpeaker::Trainer},
        {"keen, sixth of twelve", facts(true, true, false, false, 0, 6, 1), msg::PaddockTrainerKeenMidField,
         PaddockSpeaker::Trainer},
        {"keen, seventh of twelve", facts(true, true, false, false, 0, 7, 1), msg::PaddockTrainerKeenOutsider,
         PaddockSpeaker::Trainer},
        {"over-keen outsider", facts(true, true, false, false, 0, 5, 2), msg::PaddockTrainerKeyedUp,
         PaddockSpeaker::Trainer},
        {"dull third favourite", facts(true, true, false, false, 0, 3, 3), msg::PaddockTrainerDullFancied,
         PaddockSpeaker::Trainer},
        {"settled outsider", facts(true, true, false, false, 0, 12, 4), msg::PaddockTrainerCalmOutsider,
         PaddockSpeaker::Trainer},
        {"plain outsider", facts(true, true, false, false, 0, 11, 0), msg::PaddockTrainerUsualOutsider,
         PaddockSpeaker::Trainer},
        {"away: the player's horse", facts(true, false, true, true, 0, 1, 1), msg::PaddockOwnHorseOnTelevision,
         PaddockSpeaker::Secretary},
        {"away: plain", facts(true, false, false, false, 0, 1, 0), msg::PaddockLooksUsual, PaddockSpeaker::Secretary},
        {"away: settled", facts(true, false, false, false, 0, 1, 4), msg::PaddockLooksCalm, PaddockSpeaker::Secretary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PaddockCommentChoice choice = choosePaddockComment(c.facts);
        EXPECT_EQ(choice.message, c.message);
        EXPECT_EQ(choice.speaker, c.speaker);
    }
    EXPECT_TRUE(choosePaddockComment(facts(true, true, false, false, 0, 1, 1)).withPopularity);
    // 19 wins make the next one the twentieth, a round number like the tenth in the table, and the
    // text needs that number filled in.
    EXPECT_TRUE(choosePaddockComment(facts(true, true, true, true, 19, 1, 0)).withNextG1Win);
    EXPECT_TRUE(choosePaddockComment(facts(false, false, false, false, 0, 1, 0)).withRegion);
}

using PaddockBodyWeightTest = SeasonWorldTest;

// The horse's latest result key leads to a stored result, and the weight kept there for the same
// horse is subtracted from the weight passed in.
TEST_F(PaddockBodyWeightTest, TheChangeIsSinceTheLatestRaceOfAMainOrAbroadHorse) {
    makeHorse(1, 5, 0);
    makeRace(900, kGrade900);
    RaceKey key = openRace(900, 0, 3, 1, 1, 5);
    // The year is set before the key is used, so the writes below and the horse's link all address
    // the same result.
    key.setYear(5);
    setResultHorseAt(key, 2, 1, 0);
    setResultBodyWeightAt(key, 2, 470, 0);
    // 99 differs from the expected changes, so a call that returned true without writing the
    // change would be noticed.
    std::int32_t change = 99;
    EXPECT_FALSE(bodyWeightChange(1, 470, &change)) << "no career race yet";
    setHorseLatestResult(1, key);
    ASSERT_TRUE(bodyWeightChange(1, 470, &change));
    EXPECT_EQ(change, 0) << "the same weight as in the latest race: ±0";
    ASSERT_TRUE(bodyWeightChange(1, 476, &change));
    EXPECT_EQ(change, 6);
    // Horse 1 still links to this result, but its place now belongs to horse 7. The link alone is
    // not enough: the horse must be found in the result.
    setResultHorseAt(key, 2, 7, 0);
    EXPECT_FALSE(bodyWeightChange(1, 470, &change)) << "a result that no longer holds the horse";
    EXPECT_FALSE(bodyWeightChange(kFirstPublicHorseId, 470, &change)) << "a local-track horse";
    EXPECT_FALSE(bodyWeightChange(kFirstOceaniaHorseId, 470, &change)) << "an Oceania horse";
}

}  // namespace
}  // namespace qv::test
