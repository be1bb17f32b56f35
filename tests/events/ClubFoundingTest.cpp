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

// Each step waits for the screen to settle, then answers it, as many times as it says.
struct ClubFoundingStep {
    const char* input;
    int times;
};
std::string clubFoundingScript(std::initializer_list<ClubFoundingStep> steps) {
    std::string script;
    for (const ClubFoundingStep& step : steps) {
        for (int i = 0; i < step.times; ++i) script += std::string("wait 800\n") + step.input + "\n";
    }
    return script;
}

TEST_F(ClubFoundingTest, AcceptingTheOfferCosts150000AndSetsUpTheClubsOwner) {
    start(clubFoundingScript({
        {"key enter", 7},  // the offer and its explanation, ハイ to both questions
        {"move 400 200\nwait 100\ntext \"ホクト\"\nwait 300\nkey enter", 1},  // the club's name
        {"key enter", 1},                                                     // and ハイ
        {"key enter", 4},      // no crown names, ハイ; the secretary's two lines on the trainers
        {"click 100 90", 1},   // the first trainer of the list on his card
        {"click 676 132", 1},  // 決定
        {"key enter", 2},      // his ハイ, the secretary's word
        {"click 100 90", 1},   // the next first row, likewise
        {"click 676 132", 1},
        {"key enter", 3},     // his ハイ; the two confirmed; the secretary's word on the colours
        {"click 756 28", 1},  // 決定 in the designer
        {"key enter", 9},     // ハイ; the friend who runs the club, and the secretary's last word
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
