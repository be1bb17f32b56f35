// The roster screen of the versus mode over a new game's world: its list of the horses of
// Japan moves by every input a player gives its bar and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/GameUiFixture.h"
#include "tests/support/ListScrolling.h"
#include "versus/VersusWindow.h"
#include "versus/rules/VersusTables.h"

namespace qv::test {
namespace {

using RosterScreenTest = qvtest::GameUiFixture;

TEST_F(RosterScreenTest, TheHorsesMoveByEveryInputOfThePlayer) {
    // Sixteen rows in view: rows of 24 from (8, 120), 400 wide, the bar at (408, 120), 384 long;
    // white text, the player's horses in light red. A held arrow speeds up after four steps.
    const std::vector<Colour> ink = {kWhite, kVersusPlayersColour};
    const qvtest::ScrolledListLayout list{Rect{8, 120, 400, 384}, 24, 16, Point{408, 120}, 384, Point{600, 40}, ink};
    constexpr std::uint64_t kStart = 1000;
    // The inputs do not depend on the number of horses, which the world gives: the script is
    // written before, the tops each input leaves once the list is open.
    start(qvtest::listStepsScript(list, qvtest::everyListInput(kHorseListCapacity, 16, 10), kStart));
    ASSERT_TRUE(loadVersusTables());
    VersusWindow window;
    ASSERT_TRUE(play([&] { window.openVersusScreen(kVersusRoster); }));
    const std::uint32_t count = window.listCount;
    ASSERT_GT(count, 32u);
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(count, 16, 10);
    ASSERT_TRUE(play([&] { qvtest::checkListRound(headless(), list, steps, kStart, count); }));
    window.closeVersusScreen();
}

}  // namespace
}  // namespace qv::test
