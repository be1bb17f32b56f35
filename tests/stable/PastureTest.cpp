// Rest at pasture: what a rest does to a horse, and how the trainers' proposals reach the
// player: two horses one by one on their cards, three in the stable overview.
#include <gtest/gtest.h>

#include <string>

#include "RaceKeys.h"
#include "engine/Random.h"
#include "stable/Services.h"
#include "tests/game/SeasonFixture.h"

namespace qv::test {
namespace {

class PastureTest : public SeasonUiTest {
protected:
    // One of the player's tired G1 winners, finishing the July race at the place.
    void tiredG1Winner(std::uint32_t horse, std::uint32_t place) {
        makePlayersHorse(horse, 5, 0);
        setHorseBestGradeOlder(horse, 3);
        setHorseBestGradeAt3(horse, 3);
        setHorseClassEarningsStored(horse, 2000);
        setHorseFatigue(horse, 22);
        setResultHorseAt(race_key::JulyGrandPrix, place, horse, 0);
    }
};

TEST_F(PastureTest, ARestSendsTheHorseToAFarmForFourWeeksWithItsConditionDown) {
    startScreen();
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        reset();
        const std::uint32_t slot = makePlayersHorse(1, 4, 0);
        makeHorse(2, 4, 0);
        setHorseCondition(1, 25);
        setHorseCondition(2, 3);
        setRandomSeed(seed);
        sendToPasture(1);
        sendToPasture(2);
        EXPECT_EQ(horseStatus(1), HorseStatus::Resting);
        EXPECT_EQ(horseWeeksAtPasture(1), 4u);
        EXPECT_EQ(horseLayoffReason(1), 0u);
        EXPECT_LE(horseCondition(1), 9u) << seed;
        EXPECT_LE(horseCondition(2), 3u) << seed;
        EXPECT_EQ(ownHorsePlannedRace(slot, 0), kPastureRestKey);
        EXPECT_EQ(horseNextRace(2), kPastureRestKey);
    }
    sendToPasture(kNoHorse);  // nothing to rest
}

TEST_F(PastureTest, TwoProposalsComeOneByOneAndThreeOpenTheRestDialog) {
    // Each horse: Esc past the proposal, the card's rest button (274 at 728, 64), Esc past the
    // acceptance.
    std::string answers;
    for (int i = 0; i < 2; ++i) answers += "wait 600\nkey esc\nwait 600\nclick 756 76\nwait 600\nkey esc\n";
    startScreen(answers);
    tiredG1Winner(1, 0);
    tiredG1Winner(2, 1);
    ASSERT_GE(horseClassEarnings(1), 10000u);
    EXPECT_FALSE(runUntilExit([] { proposeRestForG1Finishers(); }).has_value());
    EXPECT_EQ(horseStatus(1), HorseStatus::Resting);
    EXPECT_EQ(horseStatus(2), HorseStatus::Resting);

    // The secretary's introduction, passed with Enter, then 決定 of the dialog with every horse
    // still marked for the farm (three rows: the dialog is 160 high at y 176, its button at
    // (648, 120)).
    startScreen("wait 300\nkey enter\nwait 1000\nclick 708 308\n");
    reset();
    tiredG1Winner(1, 0);
    tiredG1Winner(2, 1);
    tiredG1Winner(3, 2);
    EXPECT_FALSE(runUntilExit([] { proposeRestForG1Finishers(); }).has_value());
    for (const std::uint32_t h : {1u, 2u, 3u}) EXPECT_EQ(horseStatus(h), HorseStatus::Resting) << h;
}

}  // namespace
}  // namespace qv::test
