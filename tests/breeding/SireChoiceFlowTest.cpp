// The player's own mating choice from the home screen's mating button, played by a script over
// a new game's world with two open mares at his farm: the farm manager's recommendation, the
// mare taken from the list, his remark, the stallion taken, his advice and Yes book the mare.
#include <gtest/gtest.h>

#include <vector>

#include "breeding/Services.h"
#include "game/world/GameState.h"
#include "events/world/EventFlags.h"
#include "tests/game/GameUiFixture.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

class SireChoiceFlowTest : public qvtest::GameUiFixture {
protected:
    void openMares() {
        for (std::uint32_t m = 0; m < kMareCount && mares_.size() < 2; ++m) {
            if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
            setMareFarm(m, kPlayerFarm);
            setBaseHorseAge(mareBaseIndex(m), 8);
            setMarePregnancy(m, 0);
            mares_.push_back(m);
        }
        setCurrentDate(4, 0, 0);
        setPlayerMoney(200000);
        // The farm manager's one-time word on the mating has been said: he recommends a sire.
        setEventDone(kSingleEvents, 2, 1);
    }

    std::vector<std::uint32_t> mares_;
};

TEST_F(SireChoiceFlowTest, AMareIsBookedAfterTheAdviceAndYes) {
    start(
        // The recommendation, the first mare's row, the remark, a stallion the farm manager finds
        // no fault with (the fourth of the list in the kit's world), the advice and ハイ, which
        // opens under the pointer; then the list of the mare left open is cancelled.
        "wait 800\nframe recommendation\nkey enter\n"
        "wait 800\nframe mares\nclick 100 90\n"
        "wait 800\nframe remark\nkey enter\n"
        "wait 800\nframe stallions\nclick 390 148\n"
        "wait 800\nframe advice\nkey enter\n"
        "wait 800\nframe question\nclick 390 147\n"
        "wait 1500\nframe after\nclick 746 20\n");
    openMares();
    ASSERT_TRUE(play([] { chooseSireForMare(1, kNoBreeder); }));
    std::uint32_t booked = 0;
    for (std::uint32_t m : mares_) booked += marePregnancy(m) == 3 ? 1 : 0;
    EXPECT_EQ(booked, 1u) << "one mare booked";
}

}  // namespace
}  // namespace qv::test
