// What the player can reach but the game does not have yet says so in a box and waits for the
// player, rather than doing nothing without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/TextCanvas.h"
#include "events/Services.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "ui/Popup.h"

namespace qv {
namespace {

class NotYetPlayableTest : public qvtest::GameUiFixture {};

// Each golden shows the box "この機能はまだ遊べません。" over what was on the screen.
TEST_F(NotYetPlayableTest, EachReachableStandInSaysSoInABox) {
    const struct {
        const char* golden;
        void (*reach)();
        const char* logged;
    } cases[] = {
        {"colours-designer", [] { openColoursDesigner(0); }, "stand-in openColoursDesigner 0"},
        {"staff-roll", [] { playStaffRoll(0, 1); }, "stand-in playStaffRoll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        // The frame is taken only when the game still waits for the player half a second later.
        start("wait 500\nframe notice\nkey enter\n");
        ASSERT_TRUE(play(c.reach));
        qvtest::Rgb555Image frame;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/notice.png", frame)) << "no box waited for the player";
        // The client area: the menu bar above it is the back end's.
        const qvtest::Rgb555Image client = qvtest::imageFromBuffer(frame.pixels.data(), frame.width, frame.height,
                                                                   false, 0, frame.height - 512, 800, 512);
        EXPECT_TRUE(qvtest::matchesGolden("notices", c.golden, client));
        EXPECT_TRUE(logHas(c.logged));
        EXPECT_EQ(popupSaveTop(), 0u) << "the box gave back what it covered";
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace qv
