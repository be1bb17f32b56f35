// The yearly selections of the special races: when they start, what the fan vote leaves for
// the week's news, the acceptance rules' order, and the invitations of the international cup
// over the kit's world.
#include "programme/SpecialSelections.h"

#include <gtest/gtest.h>

#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/Services.h"
#include "tests/game/WorldFixture.h"
#include "tests/programme/PlanningFixture.h"
#include "world/HorseRecords.h"
#include "world/Trainers.h"

namespace qv::test {
namespace {

class SelectionStartTest : public SeasonUiFixture<PlanningWorld> {};

TEST_F(SelectionStartTest, SelectionsStartOnlyInWeek0OfTheirMonths) {
    constexpr std::uint32_t kHolder = 5;
    const struct {
        std::uint32_t month, week;
        bool starts;
    } cases[] = {{11, 1, false}, {6, 3, false}, {0, 0, false}, {1, 0, false}, {5, 0, false}, {9, 0, false}, {11, 0, true}, {6, 0, true}};
    for (const auto& c : cases) {
        // A start empties the race-right list of the selection; an empty world's fan vote shows
        // its announcement and its board, each until a click.
        startScreen(c.starts ? "wait 3000\nclick 100 100\nwait 3000\nclick 100 100\n" : "");
        makeHorse(kHolder, 5, 0);
        addRaceRight(kSelectedFieldRight, kHolder);
        setCurrentDate(c.month, c.week, 0);
        runSpecialRaceSelection();
        EXPECT_EQ(!inRaceRightList(kSelectedFieldRight, kHolder), c.starts) << c.month << " " << c.week;
    }
}

class SelectionRulesTest : public ::testing::Test, protected PlanningWorld {
protected:
    void SetUp() override {
        reset();
        resetSelectionState();
        makeTrainer(0, 0, 0, 3);
        trainer_columns::RacePolicy::set(0, 2);
        makeHorse(1, 4, 0, 70, 50, 60);
    }
    void TearDown() override { release(); }
};

TEST_F(SelectionRulesTest, ABackRoadTrainersHorseDeclinesFirstWhenItHasNoG1) {
    // Policy 2, no G1 win and no G1 next race: the upper-half rule holds for an empty list.
    EXPECT_EQ(acceptsDecemberGrandPrix(1), 0u);
    EXPECT_EQ(acceptsInvitationalCup(1), 0u);
    // A G1 winner goes.
    setHorseBestGradeOlder(1, 3);
    EXPECT_EQ(acceptsDecemberGrandPrix(1), 1u);
    // So does a horse of another trainer, but not a tired one or one resting at a farm.
    setHorseBestGradeOlder(1, 1);
    trainer_columns::RacePolicy::set(0, 0);
    EXPECT_EQ(acceptsDecemberGrandPrix(1), 1u);
    setHorseCondition(1, 9);
    setHorseFatigue(1, 27);
    EXPECT_EQ(acceptsDecemberGrandPrix(1), 0u);
    setHorseCondition(1, 15);
    setHorseStatus(1, HorseStatus::Resting);
    EXPECT_EQ(acceptsDecemberGrandPrix(1), 0u);
    EXPECT_EQ(acceptsInvitationalCup(1), 1u) << "the invitational rule has no status test";
}

TEST_F(SelectionRulesTest, TheJulyRuleLetsFewFourYearOldsGo) {
    trainer_columns::RacePolicy::set(0, 0);
    std::uint32_t went = 0;
    for (int i = 0; i < 200; ++i) went += acceptsJulyGrandPrix(1);
    EXPECT_GT(went, 5u);
    EXPECT_LT(went, 40u) << "a 4-year-old declines 9 times in 10";
    makeHorse(2, 5, 0, 70, 50, 60);
    EXPECT_EQ(acceptsJulyGrandPrix(2), 1u);
    EXPECT_EQ(acceptsDecemberGrandPrix(1), 1u) << "no age test in December";
}

class SelectionWorldTest : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        // The small worlds of the other suites may leave blocks the start-up allocates.
        freeAllMemoryBlocks();
        WorldFixture::SetUp();
        if (HasFatalFailure()) return;
        const auto exit = runUntilExit([] { resetWorld(); });
        ASSERT_FALSE(exit.has_value());
        setCurrentDate(10, 0, 0);
    }
};

TEST_F(SelectionWorldTest, TheInvitationListFillsTenPlaces) {
    std::array<std::uint16_t, kInvitationPlaces> invited{};
    const std::uint32_t n = chooseInvitedForeigners(invited);
    ASSERT_EQ(n, kInvitationPlaces);
    std::uint32_t americaOrLocal = 0;
    std::uint32_t europeOrOceania = 0;
    for (const std::uint16_t h : invited) {
        ASSERT_TRUE(isValidHorseId(h));
        if (isUsaHorse(h) || isPublicHorseId(h)) ++americaOrLocal;
        if (isEuropeHorse(h) || isOceaniaHorseId(h)) ++europeOrOceania;
        EXPECT_EQ(std::count(invited.begin(), invited.end(), h), 1) << h;
    }
    EXPECT_EQ(americaOrLocal, 4u);
    EXPECT_EQ(europeOrOceania, 6u);
}

TEST_F(SelectionWorldTest, TheFanVoteKeepsItsFirstTenForTheNews) {
    const HorseRanking ranking = rankJapaneseHorses(isFanVoteCandidate);
    ASSERT_GE(ranking.count(), 10u);
    for (std::uint32_t i = 1; i < ranking.count(); ++i) EXPECT_GE(ranking.scores[i - 1], ranking.scores[i]);
    storeFanVoteTopTen(ranking);
    for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(topicListId(i), ranking.ids[i]) << i;
    EXPECT_EQ(topicListId(10), static_cast<std::int32_t>(kNoHorse));
    // A short ranking leaves the rest of the list empty.
    HorseRanking shortList;
    shortList.ids = {ranking.ids[0], ranking.ids[1]};
    shortList.scores = {2, 1};
    storeFanVoteTopTen(shortList);
    EXPECT_EQ(topicListId(1), ranking.ids[1]);
    for (std::uint32_t i = 2; i <= 10; ++i) EXPECT_EQ(topicListId(i), static_cast<std::int32_t>(kNoHorse)) << i;
}

}  // namespace
}  // namespace qv::test
