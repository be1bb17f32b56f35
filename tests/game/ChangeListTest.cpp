// The list of changed stud fees and broodmare values: its size and scroll bar by the number
// of rows, the wheel's steps, the trend marks, its look over a new game's stallions, and its
// rows moved by every input of the player.
#include "game/ChangeListWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Screen.h"
#include "platform/SjisLiteral.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "world/Sires.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Each test calls begin first: it starts the game with an input script and fills sires_ and old_,
// two parallel arrays from which every test but the trend's opens its list.
class ChangeListTest : public qvtest::GameUiFixture {
protected:
    // The world with 25 stallions' fees changed, and the script.
    void begin(const std::string& script) {
        start(script);
        for (std::uint32_t s = 0; s < kSireCount && sires_.size() < 25; ++s) {
            // Skipped slots still advance s, so sires_ holds slot numbers that may have gaps
            // between them.
            if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
            sires_.push_back(static_cast<std::uint16_t>(s));
            // Raised, lowered and kept in turn.
            const std::uint32_t units = sireFeeUnits(s);
            // The size is read after the push, so it counts from 1: the first stallion gets turn 1
            // and an old fee one unit above today's, a fall; the second is kept; the third gets
            // turn 0 and has risen.
            const std::uint32_t turn = sires_.size() % 3;
            old_.push_back(static_cast<std::uint8_t>(turn == 0 ? units - 1 : turn == 1 ? units + 1 : units));
        }
        ASSERT_EQ(sires_.size(), 25u);
    }

    std::vector<std::uint16_t> sires_;
    std::vector<std::uint8_t> old_;
};

// The height is 48 plus 24 for each row in view, ten at most: 1 row gives 72, 10 give 288 and 25
// still 288. The last first row is the count less ten, so 25 rows stop at 15.
TEST_F(ChangeListTest, TenRowsFitAndElevenScroll) {
    begin("");
    const struct {
        std::uint32_t rows;
        bool bar;
        int height;
        std::uint32_t lastFirstRow;
    } cases[] = {{1, false, 72, 0}, {10, false, 288, 0}, {11, true, 288, 1}, {25, true, 288, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        ChangeListWindow window;
        window.openChangeList(ChangeListWindow::kStudFees, c.rows, sires_.data(), old_.data());
        EXPECT_EQ(window.hasScrollBar(), c.bar);
        EXPECT_EQ(window.area.h, c.height);
        EXPECT_EQ(window.area.w, 536);
        // The loop ends only when scrollByWheel reports that nothing moved. With 25 rows the first
        // row goes 0, 3, 6, 9, 12, 15; with 11 a single step is cut to 1.
        while (window.scrollByWheel(-1, 3)) {
        }
        EXPECT_EQ(window.firstRow(), c.lastFirstRow) << "the wheel stops at the last page";
        window.closeChangeList();
    }
}

TEST_F(ChangeListTest, TheWheelStepsByTheSystemsLines) {
    begin("");
    ChangeListWindow window;
    window.openChangeList(ChangeListWindow::kValuations, 25, sires_.data(), old_.data());
    EXPECT_TRUE(window.scrollByWheel(-1, 3));
    EXPECT_EQ(window.firstRow(), 3u);
    // Two notches of 12 lines count as 10 each: 3 + 20 is 23, held at 15. A limit of ten on the
    // whole call would have stopped at 13.
    EXPECT_TRUE(window.scrollByWheel(-2, 12));
    EXPECT_EQ(window.firstRow(), 15u) << "at most 10 lines a step, and no further than the last page";
    EXPECT_FALSE(window.scrollByWheel(-1, 3));
    EXPECT_TRUE(window.scrollByWheel(1, 1));
    EXPECT_EQ(window.firstRow(), 14u);
    EXPECT_FALSE(window.scrollByWheel(1, 0)) << "no lines: nothing moves";
    window.closeChangeList();
}

TEST_F(ChangeListTest, TheMarkAndColourFollowTheTrend) {
    begin("");
    const struct {
        std::uint32_t before, now;
        const char* mark;
        std::uint16_t colour;
    } cases[] = {{10, 10, "－"_sj.c_str(), 0x0421}, {10, 12, "↑"_sj.c_str(), 0x1979}, {10, 9, "↓"_sj.c_str(), 0x6800}};
    for (const auto& c : cases) {
        const ChangeListWindow::Trend trend = ChangeListWindow::trendOf(c.before, c.now);
        EXPECT_STREQ(trend.mark, c.mark);
        EXPECT_EQ(trend.colour, c.colour);
    }
}

TEST_F(ChangeListTest, ElevenStallionsLookAsTheListShowsThem) {
    begin("");
    ChangeListWindow window;
    window.openChangeList(ChangeListWindow::kStudFees, 11, sires_.data(), old_.data());
    // Eleven rows are the shortest list here with a scroll bar, so the picture takes in the bar as
    // well as all three trends.
    EXPECT_TRUE(qvtest::matchesGolden("newyear", "stud-fee-changes",
                                      qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface())));
    window.closeChangeList();
}

TEST_F(ChangeListTest, TheListMovesByEveryInputOfThePlayer) {
    // 25 rows, ten in view: the window centred at (132, 112), its rows of 24 from (16, 40) in
    // it, its bar at (504, 40); text in the trends' colours.
    const std::vector<Colour> ink = {kNearBlack, kRoyalBlue, kPlayersRed};
    // The rows' area is 240 high, ten rows of 24, and ends at x = 636, where the bar begins. The
    // point (700, 470) lies outside the window, which ends at (668, 400).
    const qvtest::ScrolledListLayout list{Rect{148, 152, 488, 240}, 24, 10, Point{636, 152}, 232, Point{700, 470}, ink};
    constexpr std::uint64_t kStart = 1000;
    // The script and the check are both made from these steps and kStart; if they differed, the
    // check would expect moves that were never played.
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(25, 10, 7);
    begin(qvtest::listStepsScript(list, steps, kStart));
    ChangeListWindow window;
    ASSERT_TRUE(play([&] { window.openChangeList(ChangeListWindow::kStudFees, 25, sires_.data(), old_.data()); }));
    ASSERT_TRUE(play([&] { qvtest::checkListRound(headless(), list, steps, kStart, 25); }));
    window.closeChangeList();
}

}  // namespace
}  // namespace qv::test
