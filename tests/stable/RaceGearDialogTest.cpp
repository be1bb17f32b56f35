// The race gear dialog of one of the player's horses, run on the headless back end: leaving
// it asks to take back the changes only when something was changed, and the gear the horse
// wears stays as it was either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "stable/Services.h"
#include "tests/game/GameUiFixture.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

// The dialog stands centred: 464 x 320 at (168, 96). The trainer's two opening lines are read
// first.
constexpr const char* kGearDialogOpened = "wait 1500\nkey enter\nwait 1500\nkey enter\nwait 1000\n";
// Variant 1 of the first kind of gear, the first of the strip.
constexpr const char* kGearVariantOne = "click 205 384\nwait 800\n";

class RaceGearDialogTest : public qvtest::GameUiFixture {};

TEST_F(RaceGearDialogTest, LeavingAsksToTakeBackOnlyWhatWasChanged) {
    struct Case {
        const char* what;
        std::string leave;
        bool asked;
    };
    const Case cases[] = {
        {"キャンセル with nothing changed", "click 590 123\n", false},
        {"Escape with nothing changed", "key esc\n", false},
        {"a right click with nothing changed", "rclick 400 300\n", false},
        // Yes to taking it back, then the trainer's word.
        {"キャンセル after a change",
         std::string(kGearVariantOne) + "click 590 123\nwait 1500\nkey enter\nwait 1500\n"
                                        "click 400 300\n",
         true},
        {"a variant chosen and then none again", std::string(kGearVariantOne) + "click 469 384\nwait 800\nkey esc\n",
         false},
    };
    // One run: each case's dialog is played in turn.
    std::string script;
    for (const Case& c : cases) script += std::string(kGearDialogOpened) + c.leave;
    start(script);
    std::uint32_t horse = 0;
    while (isValidHorseId(horse) && (horseAge(horse) != 4 || isHorseRetired(horse) != 0)) ++horse;
    ASSERT_TRUE(isValidHorseId(horse));
    setHorseOwner(horse, kPlayerOwner);
    ASSERT_LT(addOwnHorse(horse), kStableSlotCount);
    ASSERT_EQ(horseGear4(horse), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MessageNumber> said;
        gameMessageReader.traceMessages(&said);
        const bool left = play([horse] { consultRaceGear(horse); });
        gameMessageReader.traceMessages(nullptr);
        ASSERT_TRUE(left) << "the dialog was left";
        EXPECT_EQ(std::find(said.begin(), said.end(), msg::AskUndoRaceGear) != said.end(), c.asked);
        EXPECT_EQ(std::find(said.begin(), said.end(), msg::RaceGearUndone) != said.end(), c.asked);
        EXPECT_EQ(horseGear4(horse), 0u) << "the gear as it was";
    }
}

}  // namespace
}  // namespace qv::test
