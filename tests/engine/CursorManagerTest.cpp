// The cursor manager: the stack of cursor maps, the kind a map gives at the pointer, and what
// the back end is asked to show.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Screen.h"
#include "tests/support/RecordingBackend.h"

namespace {

// Records cursor loads (each name gets the next handle, or 0 when listed as missing) and the
// cursor shown.
class CursorBackend : public qvtest::RecordingBackend {
public:
    std::vector<std::string> loaded;
    std::set<std::string> missing;
    std::vector<int> shown;

    int loadCursor(const std::string& name) override {
        loaded.push_back(name);
        // The name is already in the list when it is counted, so the first handle is 11. A missing
        // name still uses up its number, which keeps the handles of the later files unchanged.
        return missing.count(name) != 0 ? 0 : static_cast<int>(10 + loaded.size());
    }
    void setCursor(int cursor) override { shown.push_back(cursor); }
    // 0 is a real value here, the handle of a file that failed to load, so "nothing shown yet"
    // needs a number of its own.
    int last() const { return shown.empty() ? -999 : shown.back(); }
};

std::intptr_t cursorTestProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return qv::handleMainWindowMessage(w, m, wp, lp);
}

// Handles as CursorBackend gives them: CURSOR1.CUR 11, CURSOR2.ANI 12, CURSOR3.CUR 13,
// CURSOR4.CUR 14.
constexpr int kPointing = 11;
constexpr int kWaiting = 12;
constexpr int kCarrot = 13;

class CursorManagerTest : public testing::Test {
protected:
    // The back end has to be in place before the application is constructed and the window made,
    // because both the window and the cursors come from it. Ownership moves to the platform layer;
    // the raw pointer is kept just to read the records.
    void SetUp() override {
        auto owned = std::make_unique<CursorBackend>();
        backend = owned.get();
        plat::setBackend(std::move(owned));
        qv::constructApplication();
        plat::WindowSpec spec;
        spec.proc = cursorTestProc;
        main = backend->createWindow(spec);
        ASSERT_EQ(qv::initApplication(main, 800, 512, nullptr), 1);
    }
    // The cursor is reset and the screen closed while the back end is still installed, since
    // resetting shows the arrow through it.
    void TearDown() override {
        qv::resetCursor();
        qv::closeScreen(main);
        plat::setBackend(nullptr);
    }
    // Kept out of SetUp because a test may have to mark a file as missing before the loads happen.
    // The pointer position (100, 100) is what the tests' rectangles are laid around.
    void init() {
        qv::initCursorManager();
        qv::cursorAt(100, 100);
    }

    CursorBackend* backend = nullptr;
    plat::WindowHandle main = 0;
};

TEST_F(CursorManagerTest, StartsWithTheFourFilesLoadedAndTheArrowShown) {
    qv::initCursorManager();
    EXPECT_EQ(backend->loaded,
              (std::vector<std::string>{"CURSOR1.CUR", "CURSOR2.ANI", "CURSOR3.CUR", "CURSOR4.CUR"}));
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
    EXPECT_EQ(qv::cursorMapCount(), 0);
    // The last point inside the 800 by 512 client area; with no map pushed it gives the arrow as
    // well.
    qv::cursorAt(799, 511);
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
}

TEST_F(CursorManagerTest, RestoringAfterAKindShowsWhatThePreviousMapGivesAtThePointer) {
    init();
    const std::int32_t kinds[] = {qv::kCursorPointing};
    // A position and a size: the rectangle covers 50 to 149 both ways, so the pointer at (100,
    // 100) is inside and the push shows its kind at once.
    const qv::Rect rects[] = {{50, 50, 100, 100}};
    qv::pushCursorMap(1, kinds, rects);
    EXPECT_EQ(backend->last(), kPointing);
    qv::setCursorKind(qv::kCursorWaiting);
    EXPECT_EQ(backend->last(), kWaiting);
    // Setting a kind pushes a map of its own, which is why one restore brings back the map below
    // it.
    EXPECT_EQ(qv::cursorMapCount(), 2);
    qv::restoreCursorKind();
    EXPECT_EQ(backend->last(), kPointing);
    qv::cursorAt(10, 10);
    EXPECT_EQ(backend->last(), plat::kArrowCursor) << "outside the map's rectangle";
    qv::restoreCursorKind();
    EXPECT_EQ(qv::cursorMapCount(), 0);
}

TEST_F(CursorManagerTest, TheFirstOfOverlappingRectanglesDecides) {
    init();
    const std::int32_t kinds[] = {qv::kCursorCarrot, qv::kCursorPointing};
    // The rectangles share 80 to 119. Right and bottom edges are exclusive: 119 still belongs to
    // the first, 120 falls to the second, and 180 (80 + 100) is outside both.
    const qv::Rect rects[] = {{0, 0, 120, 120}, {80, 80, 100, 100}};
    qv::pushCursorMap(2, kinds, rects);
    qv::cursorAt(100, 100);
    EXPECT_EQ(backend->last(), kCarrot);
    qv::cursorAt(150, 150);
    EXPECT_EQ(backend->last(), kPointing);
    qv::cursorAt(119, 119);
    EXPECT_EQ(backend->last(), kCarrot);
    qv::cursorAt(120, 120);
    EXPECT_EQ(backend->last(), kPointing);
    qv::cursorAt(180, 180);
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
}

TEST_F(CursorManagerTest, WithThePointerOutsideAPushShowsTheArrowUntilItComesIn) {
    init();
    qv::cursorAt(900, 600);  // a move reported past the client area
    // The map is pushed although the arrow is shown; the next move inside the client area finds it
    // without another push.
    qv::setCursorKind(qv::kCursorWaiting);
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
    qv::cursorAt(400, 300);
    EXPECT_EQ(backend->last(), kWaiting);
}

TEST_F(CursorManagerTest, WhileInputIsDisabledAPushShowsTheArrow) {
    init();
    qv::screenOfWindow(main)->setScreenInputEnabled(0);
    qv::setCursorKind(qv::kCursorWaiting);
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
    qv::screenOfWindow(main)->setScreenInputEnabled(1);
    // Removes the map pushed while input was off, so that the next push is judged afresh with
    // input on.
    qv::restoreCursorKind();
    qv::setCursorKind(qv::kCursorWaiting);
    EXPECT_EQ(backend->last(), kWaiting);
}

TEST_F(CursorManagerTest, AnEleventhMapIsRefusedAndForgotten) {
    init();
    // Covers the whole client area, so the kind shown tells which map is current wherever the
    // pointer is.
    const qv::Rect everywhere = {0, 0, 800, 512};
    // Ten pushes alternating two kinds: map k shows the carrot for odd k, the pointing hand
    // for even k.
    for (int k = 1; k <= 10; ++k) {
        const std::int32_t kind = k % 2 == 1 ? qv::kCursorCarrot : qv::kCursorPointing;
        qv::pushCursorMap(1, &kind, &everywhere);
    }
    EXPECT_EQ(qv::cursorMapCount(), 10);
    // The stack is full at ten. The kind is shown directly but no map is kept for it, so the next
    // move asks map 10 (even, pointing) and one restore leads to map 9 (odd, carrot).
    qv::setCursorKind(qv::kCursorWaiting);
    EXPECT_EQ(qv::cursorMapCount(), 10);
    EXPECT_EQ(backend->last(), kWaiting) << "shown until the pointer moves";
    qv::cursorAt(100, 100);
    EXPECT_EQ(backend->last(), kPointing) << "the tenth map is still current";
    qv::restoreCursorKind();
    EXPECT_EQ(qv::cursorMapCount(), 9);
    EXPECT_EQ(backend->last(), kCarrot) << "the ninth map";
}

TEST_F(CursorManagerTest, KindsAbove4ChangeNothing) {
    init();
    // Counting the calls also catches a repeated request for the same cursor, which comparing the
    // last one would miss.
    const std::size_t shown = backend->shown.size();
    qv::setCursorKind(5);
    qv::setCursorKind(-1);
    EXPECT_EQ(qv::cursorMapCount(), 0);
    EXPECT_EQ(backend->shown.size(), shown);
}

TEST_F(CursorManagerTest, APopWithNothingSavedChangesNothing) {
    init();
    const std::size_t shown = backend->shown.size();
    qv::restoreCursorKind();
    EXPECT_EQ(qv::cursorMapCount(), 0);
    EXPECT_EQ(backend->shown.size(), shown);
}

TEST_F(CursorManagerTest, AFileThatCannotBeLoadedHidesThePointerForItsKind) {
    // Must come before init(), which does the loading. The failed load's handle 0 is then passed
    // on as the cursor to show.
    backend->missing.insert("CURSOR2.ANI");
    init();
    qv::setCursorKind(qv::kCursorWaiting);
    EXPECT_EQ(backend->last(), 0);
    qv::restoreCursorKind();
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
}

TEST_F(CursorManagerTest, ResetDropsTheSavedMapsAndShowsTheArrow) {
    init();
    qv::setCursorKind(qv::kCursorPointing);
    qv::setCursorKind(qv::kCursorWaiting);
    qv::resetCursor();
    EXPECT_EQ(qv::cursorMapCount(), 0);
    EXPECT_EQ(backend->last(), plat::kArrowCursor);
}

TEST_F(CursorManagerTest, CursorKindAtAnEmptyMapIsTheArrow) {
    // The map and the point are passed in directly, so this needs neither init() nor a pushed map.
    EXPECT_EQ(qv::cursorKindAt(qv::CursorMap{}, {0, 0}), qv::kCursorArrow);
}

}  // namespace
