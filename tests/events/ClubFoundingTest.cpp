// The club's founding played by a script over a new game's world: the secretary's offer taken,
// the club named, no crown names, two trainers each taken on the trainer card over the list,
// the colours designed, the one friend met made the club's owner; the founding costs exactly
// 150,000 and sets up owner 39.
#include <gtest/gtest.h>

#include <string>

#include "engine/MainWindowHooks.h"
#include "events/EventHandlers.h"
#include "game/world/GameState.h"
#include "tests/game/GameUiFixture.h"
#include "ui/TextEntryField.h"
#include "world/FriendsAndSecretaries.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

class ClubFoundingTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        setTextEntryHooks({});
        qvtest::GameUiFixture::TearDown();
    }
};

// Each step waits for the screen to settle, then answers it.
std::string clubFoundingSteps(std::initializer_list<const char*> steps) {
    std::string script;
    for (const char* step : steps) script += std::string("wait 800\n") + step + "\n";
    return script;
}

TEST_F(ClubFoundingTest, AcceptingTheOfferCosts150000AndSetsUpTheClubsOwner) {
    start(clubFoundingSteps({
        // The offer and its explanation, ハイ to both questions.
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        // The club's name, and ハイ.
        "move 400 200\nwait 100\ntext \"ホクト\"\nwait 300\nkey enter",
        "key enter",
        // No crown names, ハイ; the secretary's two lines on the trainers.
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        // The first trainer of the list on his card, 決定, his ハイ, the secretary's word.
        "click 100 90",
        "click 676 132",
        "key enter",
        "key enter",
        // The next first row, likewise; the two confirmed.
        "click 100 90",
        "click 676 132",
        "key enter",
        "key enter",
        // The colours: the secretary's word, 決定 in the designer and ハイ.
        "key enter",
        "click 756 28",
        "key enter",
        // The friend who runs the club, and the secretary's last word.
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
        "key enter",
    }));
    installTextEntryHooks();
    setCurrentDate(1, 0, 0);
    setPlayerMoney(400000);
    setFriendStage(0, 1);
    int accepted = 0;
    ASSERT_TRUE(play([&] { accepted = foundClub(); }));
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(playerMoney(), 250000u) << "the founding costs exactly 150,000";
    EXPECT_EQ(ownerState(kClubOwnerId), 3u);
    EXPECT_EQ(ownerFriendship(kClubOwnerId), 100u);
    EXPECT_EQ(ownerFame(kClubOwnerId), 0u);
    const std::uint32_t first = ownerTrainer(kClubOwnerId, 0);
    const std::uint32_t second = ownerTrainer(kClubOwnerId, 1);
    EXPECT_TRUE(isValidTrainerId(first));
    EXPECT_TRUE(isValidTrainerId(second));
    EXPECT_NE(first, second) << "the trainer taken first is not listed again";
}

}  // namespace
}  // namespace qv::test
