// What the home screen decides without drawing: the buttons and labels of the first weeks,
// the ticker's text within its buffer, the stable horse's appetite, tidying the watch list,
// the career walk of the farm talk, and a damaged save's base and watch entries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/world/ResultHistory.h"
#include "stable/rules/HomeRules.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class HomeRulesTest : public SeasonWorldTest {};

constexpr HomeCommand kHomeOfficeIcons[] = {HomeCommand::Chronicle, HomeCommand::Records, HomeCommand::Honours,
                                            HomeCommand::MemorialHall};

TEST_F(HomeRulesTest, TheFirstWeeksHideTheBasesAndTheWatchListAndTheMatingButtonShowsInMayAndJune) {
    struct Case {
        const char* what;
        std::uint32_t year, month, week;
        bool bases, farm, watch, mating;
    };
    const Case cases[] = {
        {"first week of the game", 0, 0, 0, false, false, false, false},
        {"second week", 0, 0, 1, false, false, false, false},
        {"week index 2", 0, 0, 2, true, false, true, false},
        {"last week of February", 0, 1, 3, true, false, true, false},
        {"week index 8, March", 0, 2, 0, true, true, true, false},
        {"May of the first year", 0, 4, 0, true, true, true, true},
        {"June", 0, 5, 3, true, true, true, true},
        {"July", 0, 6, 0, true, true, true, false},
        {"January of the second year", 1, 0, 0, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setYear(c.year);
        setCurrentDate(c.month, c.week, 0);
        for (std::uint32_t base = 0; base < 3; ++base) {
            EXPECT_EQ(isHomeButtonShown(HomeCommand::Office, base), c.bases);
            EXPECT_EQ(isHomeButtonShown(HomeCommand::Stable, base), c.bases);
            EXPECT_EQ(isHomeButtonShown(HomeCommand::Farm, base), c.farm);
            EXPECT_EQ(isHomeButtonShown(HomeCommand::SortWatchList, base), c.watch);
            EXPECT_EQ(isHomeButtonShown(HomeCommand::FirstWatchEntry, base), c.watch);
            EXPECT_EQ(isHomeButtonShown(commandAt(HomeCommand::FirstWatchEntry, 14), base), c.watch);
            EXPECT_FALSE(isHomeButtonShown(commandAt(HomeCommand::FirstWatchEntry, 15), base)) << "no 16th entry";
            EXPECT_EQ(isHomeButtonShown(HomeCommand::Mating, base), c.mating);
            // The bottom row and the newspaper always show.
            for (HomeCommand id :
                 {HomeCommand::HorseInfo, HomeCommand::PeopleInfo, HomeCommand::Programme, HomeCommand::Training,
                  HomeCommand::System, HomeCommand::EndWeek, HomeCommand::Newspaper}) {
                EXPECT_TRUE(isHomeButtonShown(id, base)) << commandId(id);
            }
            EXPECT_EQ(isHoverLabelActive(base, 0), c.bases);
            EXPECT_EQ(isHoverLabelActive(base, 1), c.bases);
            EXPECT_EQ(isHoverLabelActive(base, 2), c.farm);
            EXPECT_TRUE(isHoverLabelActive(base, 3));
            EXPECT_EQ(isHoverLabelActive(base, 4), c.mating);
        }
        // The office view's buttons follow the layout table: shown from the first week on.
        for (HomeCommand id : kHomeOfficeIcons) EXPECT_TRUE(isHomeButtonShown(id, kOfficeBase)) << commandId(id);
        // Over a hidden button no label shows; the newspaper's always does.
        EXPECT_EQ(hoverLabelAt(680, 20, kOfficeBase), c.bases ? 0 : -1);
        EXPECT_EQ(hoverLabelAt(630, 20, kOfficeBase), 3);
    }
}

TEST_F(HomeRulesTest, EachBaseHasItsOwnButtonsAndLabels) {
    setYear(1);
    struct Case {
        std::uint32_t base, labels;
        bool office, stable;
    };
    for (const Case& c :
         {Case{kOfficeBase, 9, true, false}, Case{kStableBase, 7, false, true}, Case{kFarmBase, 5, false, false}}) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(hoverLabelCount(c.base), c.labels);
        for (HomeCommand id : kHomeOfficeIcons) EXPECT_EQ(isHomeButtonShown(id, c.base), c.office);
        for (HomeCommand id : {HomeCommand::Retirement, HomeCommand::RegularJockey}) {
            EXPECT_EQ(isHomeButtonShown(id, c.base), c.stable);
        }
    }
    EXPECT_STREQ(hoverLabelText(kStableBase, 6), "主戦騎手変更"_sj.c_str());
    EXPECT_STREQ(hoverLabelText(kOfficeBase, 8), "殿堂馬"_sj.c_str());
    EXPECT_STREQ(hoverLabelText(kFarmBase, 5), "");
    EXPECT_EQ(hoverLabelAt(140, 100, kOfficeBase), 8);
    EXPECT_EQ(hoverLabelAt(140, 100, kStableBase), -1);
}

// Every label of every base shows over the middle of its own button, and over no other place of
// it than the button's: the label found is the one whose text the base gives for that button.
TEST_F(HomeRulesTest, EachLabelShowsOverItsOwnButtonInEachBase) {
    setYear(1);
    setCurrentDate(4, 1, 0);  // the mating month: every label of a base is active
    for (std::uint32_t base : {kOfficeBase, kStableBase, kFarmBase}) {
        for (std::uint32_t i = 0; i < hoverLabelCount(base); ++i) {
            SCOPED_TRACE(testing::Message() << "base " << base << " label " << i);
            ASSERT_TRUE(isHoverLabelActive(base, i));
            const HomeButtonSpec* b = homeButton(hoverLabelButton(base, i));
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(hoverLabelAt(b->x + b->w / 2, b->y + b->h / 2, base), static_cast<int>(i));
            EXPECT_EQ(hoverLabelAt(b->x, b->y, base), static_cast<int>(i));
            EXPECT_EQ(hoverLabelAt(b->x + b->w - 1, b->y + b->h - 1, base), static_cast<int>(i));
            EXPECT_NE(hoverLabelAt(b->x + b->w, b->y, base), static_cast<int>(i));
            EXPECT_NE(hoverLabelAt(b->x, b->y + b->h, base), static_cast<int>(i));
        }
    }
}

TEST(TickerTextTest, TopicsComeFirstAndFillersMakeUpThreeItems) {
    const std::string gap = "　　　　"_sj.c_str();
    const char* fillers[3] = {"F0", "F1", "F2"};
    const char* headlines[4] = {"A", "B", "C", "D"};
    struct Case {
        std::size_t topics;
        std::string expected;
    };
    const Case cases[] = {
        {0, "F0" + gap + "F1" + gap + "F2 "},
        {1, "A" + gap + "F0" + gap + "F1 "},
        {2, "A" + gap + "B" + gap + "F0 "},
        {3, "A" + gap + "B" + gap + "C "},
        {4, "A" + gap + "B" + gap + "C" + gap + "D "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topics);
        char out[kTickerTextBytes];
        const std::size_t n = composeTickerText(out, sizeof out, headlines, c.topics, fillers);
        EXPECT_EQ(std::string(out), c.expected);
        EXPECT_EQ(n, c.expected.size());
    }
}

TEST(TickerTextTest, HeadlinesThatWouldOverrunTheBufferAreLeftOut) {
    const std::string big(600, 'x');
    const std::string small = "short";
    const char* headlines[3] = {big.c_str(), big.c_str(), small.c_str()};
    const char* fillers[3] = {"F0", "F1", "F2"};
    char out[kTickerTextBytes + 16];
    std::memset(out, '#', sizeof out);
    const std::size_t n = composeTickerText(out, kTickerTextBytes, headlines, 3, fillers);
    const std::string gap = "　　　　"_sj.c_str();
    // The second long headline does not fit; the short one and the fillers after it do.
    EXPECT_EQ(std::string(out), big + gap + small + gap + "F0 ");
    EXPECT_LT(n, kTickerTextBytes);
    EXPECT_EQ(out[kTickerTextBytes], '#');
    // A single text too long for the buffer is cut, still ended by its space.
    const std::string huge(2000, 'y');
    EXPECT_EQ(composeTickerSingle(out, kTickerTextBytes, huge.c_str()), kTickerTextBytes - 1);
    EXPECT_EQ(out[kTickerTextBytes - 2], ' ');
    EXPECT_EQ(out[kTickerTextBytes], '#');
}

TEST_F(HomeRulesTest, AHeavyHorseMostlyEatsAndOneAtItsIdealWeightSeldomDoes) {
    makeHorse(1, 4, 0);
    struct Case {
        const char* what;
        int overIdeal;
        int low, high;  // eaten in 100 offers, from a fixed seed
    };
    const Case cases[] = {
        {"10 kg over", 10, 84, 96}, {"30 kg over", 30, 84, 96},   {"5 kg over", 5, 62, 78},
        {"at its ideal", 0, 9, 22}, {"12 kg under", -12, 30, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setHorseBodyWeight(1, static_cast<std::uint32_t>(static_cast<int>(horseIdealBodyWeight(1)) + c.overIdeal));
        setRandomSeed(1234);
        int eaten = 0;
        for (int i = 0; i < 100; ++i) eaten += likesFood(1) ? 1 : 0;
        EXPECT_GE(eaten, c.low);
        EXPECT_LE(eaten, c.high);
    }
    EXPECT_EQ(foodReactionState(true, false), 11u);
    EXPECT_EQ(foodReactionState(true, true), 7u);
    EXPECT_EQ(foodReactionState(false, false), 12u);
    EXPECT_EQ(foodReactionState(false, true), 10u);
}

TEST_F(HomeRulesTest, AnAnimationShowsAllButItsLastEntryAndThenPauses) {
    // State 4 has three entries: two pictures, then the pause.
    const SpriteAnimation& a = stableAnimation(4);
    EXPECT_EQ(a.base.number(), 1464);
    EXPECT_EQ(a.sequence[3], kSequenceEnd);
    EXPECT_EQ(stableAnimation(kNoSpriteState).sequence[0], kSequenceEnd);
    // A horse racing this week stands in mood row 2 or 3 whatever its character.
    makeHorse(1, 4, 0);
    setCurrentDate(2, 1, 0);
    makeRace(10, kGradeG1);
    setHorseNextRace(1, openRace(10, 0, 2, 1, 1, 5), 1);
    ASSERT_EQ(weeksUntilRaceKey(horseNextRace(1)), 0);
    for (std::uint32_t trait : {0u, 4u, 7u}) {
        setHorseGrit(1, trait);
        setHorseCondition(1, 30);
        EXPECT_EQ(chooseStableMood(1), 2u);
        setHorseCondition(1, 20);
        EXPECT_EQ(chooseStableMood(1), 3u);
    }
    for (std::uint32_t mood = 0; mood < 15; ++mood) {
        for (int i = 0; i < 20; ++i) EXPECT_LT(nextStableState(mood), 14u);
    }
}

TEST_F(HomeRulesTest, TidyingMovesTheEntriesToTheFrontInTheirOrder) {
    setWatchListEntry(1, 5, 1);  // A
    setWatchListEntry(3, 7, 2);  // B
    ASSERT_TRUE(canTidyWatchList());
    tidyWatchList();
    EXPECT_EQ(watchListKind(0), 1u);
    EXPECT_EQ(watchListId(0), 5u);
    EXPECT_EQ(watchListKind(1), 2u);
    EXPECT_EQ(watchListId(1), 7u);
    for (std::uint32_t slot = 2; slot < kWatchListSlots; ++slot) EXPECT_FALSE(isWatchListSlotUsed(slot)) << slot;
    EXPECT_FALSE(canTidyWatchList());
}

TEST_F(HomeRulesTest, ADamagedSaveReadsAsTheOfficeAndEmptyWatchEntries) {
    // The two bits of the base hold 3; the entries hold kind 9 and a stallion id past the table.
    PlayerRecordLayout::HomeBase::set(playerRecord().bytes, 3);
    EXPECT_EQ(homeBase(), 0u);
    const std::uint16_t kindNine = 9 * 4096 + 1;
    const std::uint16_t sireTooHigh = 2 * 4096 + 400;
    std::memcpy(watchListEntryAt(0), &kindNine, 2);
    std::memcpy(watchListEntryAt(1), &sireTooHigh, 2);
    setWatchListEntry(2, 3, 1);
    EXPECT_FALSE(isWatchListSlotUsed(0));
    EXPECT_FALSE(isWatchListSlotUsed(1));
    EXPECT_STREQ(watchListEntryName(0), "");
    EXPECT_EQ(firstFreeWatchListSlot(), 0u);
    tidyWatchList();
    EXPECT_EQ(watchListKind(0), 1u);
    EXPECT_EQ(watchListId(0), 3u);
    EXPECT_FALSE(isWatchListSlotUsed(2));
}

TEST_F(HomeRulesTest, ACareerWalkFindsTheBestG1WinAndEndsAtAPlacePastTheFieldOrALoop) {
    makeRace(10, kGradeG1);
    makeRace(11, kGradeG1);
    makeHorse(1, 4, 0);
    RaceKey won = openRace(10, 0, 3, 1, 1, 5);
    RaceKey lost = openRace(11, 0, 5, 1, 1, 5);
    won.setYear(4);
    lost.setYear(4);
    setResultHorseAt(won, 0, 1, 0);
    setResultPreviousRaceAt(won, 0, kNoRaceKey, 0);
    struct Case {
        const char* what;
        RaceKey latest;
        RaceId race;
    };
    // The horse is not in the field of the later race: its place (16) ends the walk there.
    const Case cases[] = {{"the win is the latest result", won, qvtest::raceNumbered(10)},
                          {"a race the horse is not placed in", lost, kNoRace}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setHorseLatestResult(1, c.latest);
        EXPECT_EQ(bestCareerG1Race(1).race, c.race);
    }
    // A damaged chain that links the win to itself ends after the guard.
    setHorseLatestResult(1, won);
    setResultPreviousRaceAt(won, 0, won, 0);
    EXPECT_EQ(bestCareerG1Race(1).race, qvtest::raceNumbered(10));
}

}  // namespace
}  // namespace qv::test
