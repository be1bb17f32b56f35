// The results window of the player's matings over a new game's broodmares: its place and size
// by the number of mares, the wheel's steps, its look and its rows moved by every input of
// the player; and the foaling report's backdrop.
#include "breeding/MatingResultsWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Screen.h"
#include "game/world/GameState.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Sires.h"

namespace qv::test {
namespace {

// Each test calls begin first: it fills mares_, whose storage is then handed to the window as its
// list.
class MatingResultsTest : public qvtest::GameUiFixture {
protected:
    // The world with fourteen mares mated in May, and the script.
    void begin(const std::string& script) {
        start(script);
        std::uint32_t sire = 0;
        for (std::uint32_t m = 0; m < kMareCount && mares_.size() < 14; ++m) {
            // Skipped slots leave gaps, so a mare's place in mares_ need not equal her slot
            // number.
            if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
            while (isSireSlotEmpty(sire)) ++sire;
            // The increment gives every mare a different sire; the search above has no end check,
            // so the world must hold at least fourteen.
            setMareMatingSire(m, sire++);
            // The size is read before the push below, so mares 0, 3, 6, 9 and 12 get 2 and the
            // other nine get 1.
            setMarePregnancy(m, mares_.size() % 3 == 0 ? 2 : 1);
            mares_.push_back(static_cast<std::uint16_t>(m));
        }
        // The tests pass counts up to 14 beside mares_.data(), so a shorter list would be read
        // past its end.
        ASSERT_EQ(mares_.size(), 14u);
        setCurrentDate(4, 3, 2);
    }

    std::vector<std::uint16_t> mares_;
};

TEST_F(MatingResultsTest, TenMaresFitAndElevenScroll) {
    begin("");
    // The height is 68 plus 20 for each row in view: 88 for one mare, 268 for ten or more. The bar
    // adds 16 to the width, and the last first row is the count less ten, so 14 gives 4.
    const struct {
        std::uint32_t mares;
        bool bar;
        int width, height;
        std::uint32_t lastFirstRow;
    } cases[] = {{1, false, 560, 88, 0}, {10, false, 560, 268, 0}, {11, true, 576, 268, 1}, {14, true, 576, 268, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mares);
        MatingResultsWindow window;
        window.showMatingResults(c.mares, mares_.data());
        EXPECT_EQ(window.hasScrollBar(), c.bar);
        EXPECT_EQ(window.area.w, c.width);
        EXPECT_EQ(window.area.h, c.height);
        EXPECT_EQ(window.listArea().h, static_cast<int>(std::min(c.mares, 10u)) * 20 + 4);
        // The call itself does the scrolling, and the loop ends when it reports no further move.
        while (window.scrollMatingResultsByWheel(-1, 3)) {
        }
        EXPECT_EQ(window.firstRow(), c.lastFirstRow) << "the wheel stops at the last page";
        if (c.bar) {
            // All bits set is the Windows setting for scrolling by pages; one step of ten rows is
            // more than the 1 or 4 left above, so it must stop at row 0.
            EXPECT_TRUE(window.scrollMatingResultsByWheel(1, 0xFFFFFFFFu));
            EXPECT_EQ(window.firstRow(), 0u) << "a page a step when the system scrolls pages";
        }
        window.destroyMatingResultsWindow();
    }
}

TEST_F(MatingResultsTest, ElevenMaresLookAsTheWindowShowsThem) {
    begin("");
    MatingResultsWindow window;
    window.showMatingResults(11, mares_.data());
    // The picture comes from the main window's screen, so it is taken before the results window is
    // destroyed.
    EXPECT_TRUE(qvtest::matchesGolden("breeding", "mating-results-may",
                                      qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface())));
    window.destroyMatingResultsWindow();
}

TEST_F(MatingResultsTest, TheFoalingReportHasItsBackdrop) {
    begin("");
    mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
    TextCanvas& canvas = MainCanvas;
    beginDraw(canvas);
    mainWindowGroup.drawGroupPicture(MainWindowKey::fromData(74), 0, 0, kRasterCopy, canvas);
    endDraw(canvas);
    EXPECT_TRUE(qvtest::matchesGolden("breeding", "foaling-report",
                                      qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface())));
    mainWindowGroup.closeGroupFile();
}

TEST_F(MatingResultsTest, TheListMovesByEveryInputOfThePlayer) {
    // Fourteen mares, ten in view: the window at (224, 32), its rows of 20 from y 58 in it, its
    // bar at (552, 56); white text.
    const std::vector<Colour> ink = {kWhite};
    // Screen positions are the window's origin plus the offsets above: rows start at 32 + 58 = 90
    // and fill 10 * 20 = 200, and the bar is at 224 + 552 = 776, 32 + 56 = 88.
    const qvtest::ScrolledListLayout list{Rect{232, 90, 544, 200}, 20, 10, Point{776, 88}, 202, Point{300, 400}, ink};
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(14, 10, 4);
    // The script and the later check share the same steps and start time, so both must change
    // together.
    begin(qvtest::listStepsScript(list, steps, kStart));
    MatingResultsWindow window;
    ASSERT_TRUE(play([&] { window.showMatingResults(14, mares_.data()); }));
    ASSERT_TRUE(play([&] { qvtest::checkListRound(headless(), list, steps, kStart, 14); }));
    window.destroyMatingResultsWindow();
}

}  // namespace
}  // namespace qv::test
