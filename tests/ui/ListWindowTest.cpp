// List windows: the column arithmetic, the layout and its sizes, opening and closing with the
// saved state, marking with the mouse and the results of a run, sorting with the marks, the
// row and column scrolling by arrows, thumb, track and wheel, all driven by the headless
// back end's script; and a golden picture of a finished list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "tests/ui/ListWindowFixture.h"
#include "ui/Button.h"
#include "ui/ResizeGrip.h"

namespace {

using namespace qv;
using qvtest::HorseList;
using qvtest::kAllColumns;
using qvtest::kThreeColumns;
using Rows = std::vector<int>;

// ---- Pure arithmetic ----

struct ColumnCase {
    // Pixels for all the cells, the fixed first column included: 352 leaves 352 - 168 = 184 for
    // the scrolled columns, while 700 exceeds the 640 of all seven.
    int cellWidth;
    const char* what;
    std::uint32_t (*measure)(ListWindow&);
    std::uint32_t expected;
};

class ColumnArithmetic : public testing::TestWithParam<ColumnCase> {};

// Drawn widths of kAllColumns: 168, 48, 40, 72, 56, 136, 120 (640 in all).
TEST_P(ColumnArithmetic, CountsWholeColumnsRightOfTheFixedOne) {
    const ColumnCase& c = GetParam();
    // The list is never opened. Order, count and cell area are all the arithmetic reads, so no
    // screen or memory block is set up.
    HorseList list(qvtest::firstIds(3));
    list.columnOrder = kAllColumns;
    list.columnCount = 7;
    list.cellArea = Rect{24, 80, c.cellWidth, 200};
    EXPECT_EQ(c.measure(list), c.expected) << c.what;
}

// With 184 pixels, columns 1 to 3 take 48 + 40 + 72 = 160 and the next 56 no longer fits, hence
// three from 1. Offsets count characters, each column's width plus one: column 1 starts at 21,
// column 2 at 27, column 3 at 32. An offset between two starts gives the later column, so 22 gives
// 2 and 28 gives 3, and one past the last start stays at 6.
INSTANTIATE_TEST_SUITE_P(
    Columns, ColumnArithmetic,
    testing::Values(
        ColumnCase{352, "visible from 1", [](ListWindow& l) { return l.visibleColumnsFrom(1); }, 3},
        ColumnCase{352, "visible from 4", [](ListWindow& l) { return l.visibleColumnsFrom(4); }, 1},
        ColumnCase{352, "visible from the last", [](ListWindow& l) { return l.visibleColumnsFrom(6); }, 1},
        ColumnCase{352, "last page", [](ListWindow& l) { return l.lastPageStart(); }, 6},
        ColumnCase{352, "page left of 4", [](ListWindow& l) { return l.pageLeftStart(4); }, 1},
        ColumnCase{352, "page left of 6", [](ListWindow& l) { return l.pageLeftStart(6); }, 5},
        ColumnCase{352, "page right of 1", [](ListWindow& l) { return l.pageRightStart(1); }, 4},
        ColumnCase{352, "page right of 4", [](ListWindow& l) { return l.pageRightStart(4); }, 5},
        ColumnCase{352, "page right stops at the last page", [](ListWindow& l) { return l.pageRightStart(6); }, 6},
        ColumnCase{352, "offset of 1", [](ListWindow& l) { return l.columnOffsetChars(1); }, 21},
        ColumnCase{352, "offset of 3", [](ListWindow& l) { return l.columnOffsetChars(3); }, 32},
        ColumnCase{352, "offset of the end", [](ListWindow& l) { return l.columnOffsetChars(7); }, 80},
        ColumnCase{352, "column at 21", [](ListWindow& l) { return l.columnAtOffset(21); }, 1},
        ColumnCase{352, "column at 22", [](ListWindow& l) { return l.columnAtOffset(22); }, 2},
        ColumnCase{352, "column at 27", [](ListWindow& l) { return l.columnAtOffset(27); }, 2},
        ColumnCase{352, "column at 28", [](ListWindow& l) { return l.columnAtOffset(28); }, 3},
        ColumnCase{352, "column at 60", [](ListWindow& l) { return l.columnAtOffset(60); }, 6},
        ColumnCase{352, "column past the end", [](ListWindow& l) { return l.columnAtOffset(80); }, 6},
        ColumnCase{700, "all fit: visible from 1", [](ListWindow& l) { return l.visibleColumnsFrom(1); }, 6},
        ColumnCase{700, "all fit: last page", [](ListWindow& l) { return l.lastPageStart(); }, 1}));

struct WheelCase {
    int steps;
    // Lines for one notch; -1 stands for scrolling by pages, which is why the type is signed.
    std::int64_t lines;
    std::uint32_t page;
    std::uint32_t rows;
};

class WheelAmount : public testing::TestWithParam<WheelCase> {};

// The amount has no sign: -2 notches of 3 lines give 6, and the caller has to take the direction
// from the notches.
TEST_P(WheelAmount, LinesPerNotchOrAPageForPageScrolling) {
    const WheelCase& c = GetParam();
    EXPECT_EQ(wheelScrollAmount(c.steps, c.lines, c.page), c.rows);
}

// The page caps a single notch and not the sum: 25 lines on a page of 20 give 20, yet two notches
// of page scrolling give 40.
INSTANTIATE_TEST_SUITE_P(Wheel, WheelAmount,
                         testing::Values(WheelCase{1, 3, 20, 3}, WheelCase{-2, 3, 20, 6}, WheelCase{1, 0, 20, 0},
                                         WheelCase{-1, -1, 20, 20},  // page scrolling
                                         WheelCase{2, -1, 20, 40}, WheelCase{1, 25, 20, 20},
                                         WheelCase{1, 20, 20, 20}, WheelCase{0, 3, 20, 0}));

class TextKeyTest : public testing::Test {
protected:
    qvtest::BlocksAsFound blocksAsFound_;
    void SetUp() override {
        // The block may already be allocated by an earlier test, so it is taken only when it is
        // not there.
        if (!PackMem.isAllocated()) {
            ASSERT_EQ(PackMem.allocate(kPackMemSize), 1);
        }
    }
    // Writes a key into slot index of slots size bytes long. The size must be the one the compare
    // function steps by, 16 or 17 here, or it reads across slots. A shorter key is filled up with
    // zeros and a longer one is cut.
    void put(std::uint32_t index, std::uint32_t size, const std::string& bytes) {
        std::uint8_t* at = PackMem.pointer(index * size);
        // Clears what an earlier key left in the slot, since the bytes after a short text take
        // part in the comparison.
        std::memset(at, 0, size);
        std::memcpy(at, bytes.data(), std::min<std::size_t>(bytes.size(), size));
    }
};

TEST_F(TextKeyTest, TextKeysCompareSignedBytesInTheWindowsDirection) {
    put(0, 16, "ABC");
    put(1, 16, "ABD");
    put(2, 16, "ABC");
    put(3, 16, "\x83\x41");  // a katakana lead byte is negative as a signed byte
    // Ascending: the right one goes first when the left is greater.
    EXPECT_EQ(compareTextKeys(1, 1, 0), 1);
    // The result is 1 when the right record must go first, 0 when the left one stays. The first
    // argument is 1 for ascending and 0 for descending, so the same pair gives opposite answers.
    EXPECT_EQ(compareTextKeys(1, 0, 1), 0);
    EXPECT_EQ(compareTextKeys(0, 0, 1), 1);
    // Equal keys give 0 in both directions; a 1 here would make the merge turn equal rows round.
    EXPECT_EQ(compareTextKeys(1, 0, 2), 0) << "equal keys keep their order";
    EXPECT_EQ(compareTextKeys(0, 0, 2), 0);
    EXPECT_EQ(compareTextKeys(1, 0, 3), 1) << "0x83 is below 'A' as a signed byte";
}

TEST_F(TextKeyTest, LengthPrefixedKeysFallBackOnTheirFirstByte) {
    // The literal is split because A, B and C are hex digits and would be read as part of the
    // escape. The length of 4 counts the leading byte and the three letters.
    put(0, 17, std::string("\x05" "ABC", 4));
    put(1, 17, std::string("\x02" "ABC", 4));
    put(2, 17, std::string("\x01" "ABD", 4));
    EXPECT_EQ(compareLengthPrefixedKeys(1, 0, 1), 1) << "same text: the byte decides";
    EXPECT_EQ(compareLengthPrefixedKeys(0, 0, 1), 0);
    // ABD is greater than ABC, so the right one goes first although its leading byte, 5, is
    // greater than the left one's 1.
    EXPECT_EQ(compareLengthPrefixedKeys(1, 2, 0), 1) << "the text before the byte";
}

// ---- Opening, layout and sizes ----

class ListLayoutTest : public qvtest::ListWindowFixture {};

TEST_F(ListLayoutTest, AFiveRowListHasNoBarsAndStandsFittedAtTheTopLeft) {
    startScreen();
    // Width and height add up from the parts: 24 on the left, 256 of columns and 24 on the right
    // make 304; 80 above the rows, 5 x 20 and 24 below make 204.
    HorseList& l = openList(5, kThreeColumns, 5, 0);
    EXPECT_EQ(l.position, (Point{0, 0}));
    // Columns 168 + 48 + 40; five rows.
    EXPECT_EQ(l.area, (Rect{0, 0, 304, 204}));
    EXPECT_EQ(l.visibleRows, 5u);
    EXPECT_FALSE(l.verticalBar->isControlVisible());
    EXPECT_FALSE(l.horizontalBar->isControlVisible()) << "three columns that fit";
    EXPECT_EQ(l.lastPageStart(), 1u);
    EXPECT_NE(l.listFlags & kListMaximised, 0);
    // All five rows are shown, so the last possible top row is 0 and the request for 3 is cut down
    // to it.
    l.scrollListTo(3);
    EXPECT_EQ(l.topRow, 0u);
    // The smallest height leaves room for one row: 80 + 20 + 24 = 124. The largest size is the
    // fitted one, so this window cannot be pulled beyond its contents.
    EXPECT_EQ(l.grip->minimumSize, (Point{270, 124}));
    EXPECT_EQ(l.grip->maximumSize, (Point{304, 204}));
    // The buttons from the right edge of the cells: cancel, then OK.
    EXPECT_EQ(l.cancelButton->area.x, 280 - 56);
    EXPECT_EQ(l.okButton->area.x, 280 - 112);
    // The cells end at 24 + 256 = 280. Cancel and OK are 56 wide each, and the sort button starts
    // 120 left of cancel, at 104.
    EXPECT_EQ(l.sortButton->area.x, 280 - 56 - 120);
}

TEST_F(ListLayoutTest, AFittedListIsNeverNarrowerThan270) {
    startScreen();
    // Static, so that the order outlives the test body: the list is closed in TearDown. The 255
    // ends the order.
    static const std::int32_t narrow[] = {qvtest::kColSexAge, 255};
    // One column of 48 would make 24 + 48 + 24 = 96, so the width comes from the lower limit. The
    // height still follows the rows: 80 + 3 x 20 + 24 = 164.
    HorseList& l = openList(3, narrow, 3, 0);
    EXPECT_EQ(l.area.w, 270);
    EXPECT_EQ(l.area.h, 164);
}

TEST_F(ListLayoutTest, ALongListIsAsHighAsTheClientAreaAllowsInWholeRows) {
    startScreen();
    // Twenty of the thirty rows fit: 80 + 20 x 20 + 24 = 504. All seven columns fit too, 24 + 640
    // + 24 = 688, and the bar stands in the right margin.
    HorseList& l = openList(30, kAllColumns, 30, 0);
    EXPECT_EQ(l.area, (Rect{0, 0, 688, 504}));
    EXPECT_EQ(l.visibleRows, 20u);
    EXPECT_TRUE(l.verticalBar->isControlVisible());
    EXPECT_EQ(l.verticalBar->area, (Rect{24 + 640, 80, 16, 400}));
    EXPECT_EQ(l.verticalBar->scrollBarRange(), 30u);
    EXPECT_EQ(l.verticalBar->scrollBarPageSize(), 20u);
    // The last page starts at 30 - 20 = 10, so 25 is cut to 10, and the bar has to show the cut
    // value.
    l.scrollListTo(25);
    EXPECT_EQ(l.topRow, 10u);
    EXPECT_EQ(l.verticalBar->scrollBarPosition(), 10u);
}

TEST_F(ListLayoutTest, ARestoredNarrowWindowScrollsItsColumnsSideways) {
    startScreen();
    // The saved state must be filled in before the opening, which takes place, size and first
    // column from it because of kListRestore.
    state.windowRect = Rect{40, 30, 400, 304};
    state.firstPosition = 1;
    HorseList& l = openList(30, kAllColumns, 30, kListRestore);
    EXPECT_EQ(l.area, (Rect{0, 0, 400, 304}));
    EXPECT_EQ(l.position, (Point{40, 30}));
    EXPECT_EQ(l.listFlags & kListMaximised, 0);
    EXPECT_TRUE(l.horizontalBar->isControlVisible());
    EXPECT_EQ(l.lastPageStart(), 6u);
    // 400 less the two margins of 24 leaves 352 for the cells, the width of the arithmetic cases
    // above: three columns from 1, last page at 6.
    EXPECT_EQ(l.visibleColumns, 3u);
    // The horizontal bar counts characters and not columns, so a step from column 1 to 2 moves it
    // from 21 to 27 of 80.
    EXPECT_EQ(l.horizontalBar->scrollBarPosition(), 21u);
    EXPECT_EQ(l.horizontalBar->scrollBarRange(), 80u);
    l.scrollColumnRight();
    EXPECT_EQ(l.firstPosition, 2u);
    EXPECT_EQ(l.horizontalBar->scrollBarPosition(), 27u);
    // The second call has nowhere to go: column 0 is fixed and stays in view, so scrolling starts
    // at 1.
    l.scrollColumnLeft();
    l.scrollColumnLeft();
    EXPECT_EQ(l.firstPosition, 1u) << "never left of the first scrolled column";
}

TEST_F(ListLayoutTest, MarksFollowTheirRecordsThroughASort) {
    startScreen();
    // Records 3 and 7 marked, kept through the opening.
    ListMarks[3] = 1;
    ListMarks[7] = 1;
    HorseList& l = openList(10, kAllColumns, 10, kListKeepMarks);
    EXPECT_EQ(l.markCount, 2u);
    // The state's flags are empty, so the direction is descending. Marks belong to rows, and the
    // sort has to move them with the ids: records 3 and 7 end in rows 2 and 9.
    EXPECT_EQ(l.sortRows(qvtest::kColEarnings), 1);
    // Descending by earnings: 9 (58800), 6, 3, 11? (only the first ten records) ...
    const std::vector<std::uint16_t> expected = {9, 6, 3, 1, 5, 4, 0, 8, 2, 7};
    EXPECT_EQ(l.ids, expected);
    for (std::uint32_t r = 0; r < 10; ++r) {
        const bool shouldBeMarked = l.ids[r] == 3 || l.ids[r] == 7;
        EXPECT_EQ(ListMarks[r] != 0, shouldBeMarked) << "row " << r;
    }
}

TEST_F(ListLayoutTest, OpeningWithoutRestoreClearsTheMarksButKeepsTheSortDirection) {
    startScreen();
    state.flags = kListAscending;
    ListMarks[1] = 1;
    // Without kListRestore or kListKeepMarks the mark set above is dropped, while the direction
    // still comes from the saved flags and shows on the two direction buttons.
    HorseList& l = openList(10, kAllColumns, 10, 0);
    EXPECT_EQ(markedRows(), Rows{});
    EXPECT_NE(l.listFlags & kListAscending, 0);
    EXPECT_TRUE(l.ascendingButton->isPressed());
    EXPECT_FALSE(l.descendingButton->isPressed());
}

TEST_F(ListLayoutTest, RecountingTrimsTheMarksToTheLimit) {
    startScreen();
    for (int r : {1, 2, 4, 6}) ListMarks[r] = 1;
    // Four marks meet a limit of two: the count runs from the top, so rows 1 and 2 keep theirs
    // while 4 and 6 lose them.
    HorseList& l = openList(8, kAllColumns, 2, kListKeepMarks);
    EXPECT_EQ(l.markCount, 2u);
    EXPECT_EQ(markedRows(), (Rows{1, 2}));
    // The fixture holds one list at a time, and opening another without closing this one would
    // lose the pointer to it.
    closeList();
    ListMarks[5] = 1;
    HorseList& single = openList(8, kAllColumns, 1, kListKeepMarks | kListSingleChoice);
    EXPECT_EQ(single.markCount, 0u);
    EXPECT_EQ(markedRows(), Rows{}) << "single choice starts with nothing marked";
    EXPECT_FALSE(single.okButton->isControlVisible());
}

TEST_F(ListLayoutTest, ASecondOpeningWithRestoreShowsTheListAsItWasLeft) {
    startScreen();
    {
        HorseList& l = openList(30, kAllColumns, 30, kListKeepMarks, qvtest::kColWins);
        // The cast is needed because the or of two 16-bit values is an int.
        l.listFlags = static_cast<std::uint16_t>(l.listFlags | kListAscending);
        l.sortColumn = qvtest::kColEarnings;
        l.scrollListTo(7);
        l.moveSavedPopup(Point{56, 4});
        // Closing writes top row, sort column, direction and place into the state; l must not be
        // used after it, as the list is deleted.
        closeList();
    }
    EXPECT_EQ(state.topRow, 7);
    EXPECT_EQ(state.sortColumn, qvtest::kColEarnings);
    EXPECT_EQ(state.windowRect, (Rect{56, 4, 688, 504}));
    // kColWins is passed on purpose, to differ from the saved kColEarnings and show which of the
    // two is used.
    HorseList& again = openList(30, kAllColumns, 30, kListRestore, qvtest::kColWins);
    EXPECT_EQ(again.topRow, 7u);
    EXPECT_EQ(again.sortColumn, qvtest::kColEarnings) << "the saved column, not the argument";
    EXPECT_NE(again.listFlags & kListAscending, 0);
    EXPECT_EQ(again.position, (Point{56, 4}));
    EXPECT_EQ(again.area, (Rect{0, 0, 688, 504}));
    // The rows came back sorted by earnings, ascending.
    EXPECT_EQ(again.horse(0).earnings, 80);
}

// ---- Marking and results, on the headless back end ----

std::string clickAt(Point p) { return "click " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 60\n"; }

struct ChoiceCase {
    std::uint32_t limit;
    std::uint16_t flags;
    // The mark count, or 0x8000 plus the row when the list ends on the press itself: row 2 gives
    // 0x8002.
    int result;
};

class SingleChoiceTest : public qvtest::ListWindowFixture, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(SingleChoiceTest, APressOnARowEndsTheRunWithThatRowMarked) {
    const ChoiceCase& c = GetParam();
    // Row 2 of the fitted five-row list.
    startScreen("wait 20\nclick 60 130\nwait 60\nclick 250 20\n");
    // The script's second click is on cancel, so a row press that failed to end the run would give
    // another result and not leave the run waiting.
    openList(5, kThreeColumns, c.limit, c.flags);
    EXPECT_EQ(run(), c.result);
    EXPECT_EQ(markedRows(), Rows{2});
}

INSTANTIATE_TEST_SUITE_P(Choices, SingleChoiceTest,
                         testing::Values(ChoiceCase{1, kListSingleChoice, 1},
                                         ChoiceCase{1, kListSingleChoice | kListChooseOnPress, 0x8002},
                                         ChoiceCase{3, kListChooseOnPress, 0x8002}));

class MarkingTest : public qvtest::ListWindowFixture {
protected:
    // The fitted five-row list of three columns: rows at y 80 + 20 k, OK at (168, 8), cancel
    // at (224, 8).
    static constexpr Point kOk{190, 20};
    static constexpr Point kCancel{250, 20};
    // The middle of row k: row 2 gives y 130, inside its band of 120 to 139.
    static Point row(int k) { return {60, 90 + 20 * k}; }
};

TEST_F(MarkingTest, AtTheLimitAPressOnAnotherRowChangesNothingAndOnAMarkedRowUnmarksIt) {
    ListMarks[0] = ListMarks[1] = ListMarks[2] = 1;
    startScreen("wait 20\n" + clickAt(row(4)) + clickAt(row(1)) + clickAt(kOk));
    // Three marks fill the limit of three, so the click on row 4 is refused. The click on row 1
    // takes its mark away, which is allowed at the limit, and leaves two.
    openList(5, kThreeColumns, 3, kListKeepMarks);
    EXPECT_EQ(run(), 2) << "OK gives the mark count";
    EXPECT_EQ(markedRows(), (Rows{0, 2}));
}

TEST_F(MarkingTest, WithoutDragMarkingOnlyTheRowUnderThePointerAtReleaseChanges) {
    startScreen("wait 20\npress 60 130\nwait 30\nmove 60 150\nwait 30\nmove 60 170\nwait 30\nrelease 60 170\nwait 60\n" +
                clickAt(kOk));
    // The press is on row 2 and the pointer passes row 3, but without kListDragMarks nothing is
    // settled until the release on row 4.
    openList(5, kThreeColumns, 5, 0);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(markedRows(), Rows{4});
}

TEST_F(MarkingTest, WithDragMarkingEveryRowPassedChangesOnce) {
    ListMarks[3] = 1;
    startScreen("wait 20\npress 60 130\nwait 30\nmove 60 150\nwait 30\nmove 60 170\nwait 30\nrelease 60 170\nwait 60\n" +
                clickAt(kOk));
    // The drag turns over the state of each row it reaches: row 3 starts marked and loses its
    // mark, so two marks remain and OK gives 2.
    openList(5, kThreeColumns, 5, kListDragMarks | kListKeepMarks);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(markedRows(), (Rows{2, 4})) << "2 and 4 marked, 3 unmarked";
}

TEST_F(MarkingTest, WithALimitOfOneDraggingFromTheMarkedRowMovesTheMark) {
    ListMarks[1] = 1;
    startScreen("wait 20\n" + clickAt(row(3)) +
                "press 60 110\nwait 30\nmove 60 150\nwait 30\nrelease 60 150\nwait 60\n" + clickAt(kOk));
    // The drag starts at y 110 on row 1, which holds the one mark allowed, and is let go at y 150
    // on row 3, so the count stays within the limit.
    openList(5, kThreeColumns, 1, kListKeepMarks);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(markedRows(), Rows{3});
}

TEST_F(MarkingTest, ATapRightAfterAMoveMarksItsRowAndATapOnOKEndsTheRun) {
    // Each press comes with its release in the same step, as a touchpad's tap sends them.
    startScreen("wait 20\nmove 600 300\nwait 20\ntap 60 130\nwait 60\nmove 600 300\nwait 20\ntap 190 20\n");
    // The moves to (600, 300) lie outside the 304 x 204 window, so before each tap the pointer is
    // over neither a row nor a button.
    openList(5, kThreeColumns, 5, 0);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(markedRows(), Rows{2});
}

TEST_F(MarkingTest, AnUnselectableRowCannotBeMarked) {
    startScreen("wait 20\n" + clickAt(row(1)) + clickAt(row(2)) + clickAt(kOk));
    HorseList& l = openList(5, kThreeColumns, 5, 0);
    // The set holds record numbers, not rows. The list is unsorted, so record 1 is in row 1; it is
    // asked about when the row is pressed, so adding it after the opening is in time.
    l.unselectable.insert(1);
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(markedRows(), Rows{2});
}

TEST_F(MarkingTest, RowsCannotBeMarkedWithTheMouseWhenTheListSaysSo) {
    startScreen("wait 20\n" + clickAt(row(1)) + clickAt(kOk));
    openList(5, kThreeColumns, 5, kListNoMarking);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(markedRows(), Rows{});
}

struct EndCase {
    const char* what;
    std::uint16_t flags;
    std::string script;
    int result;
};

class EndingTest : public qvtest::ListWindowFixture, public testing::WithParamInterface<EndCase> {};

// The state starts empty for each case, so the row marked by one way of ending cannot change the
// result of the next.
TEST_P(EndingTest, EachWayOfEndingGivesItsResult) {
    const EndCase& c = GetParam();
    startScreen("wait 20\n" + c.script);
    HorseList& l = openList(5, kThreeColumns, 5, c.flags);
    EXPECT_EQ(run(), c.result) << c.what;
    if ((c.flags & kListNoCancel) != 0) {
            EXPECT_FALSE(l.cancelButton->isControlVisible());
        }
}

// Cancelling gives -1 even with a row marked, and kListOkMinusTwo replaces the count of 1 by -2.
// In the last case kListNoCancel overrides kListCancelOutside; OK has moved to the place of the
// hidden cancel button, where the first click on it finds no mark and the second finds one.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    testing::Values(
        EndCase{"OK with nothing marked", 0, clickAt({190, 20}), 0},
        EndCase{"OK with -2", kListOkMinusTwo, clickAt({60, 90}) + clickAt({190, 20}), -2},
        EndCase{"cancel", 0, clickAt({60, 90}) + clickAt({250, 20}), -1},
        EndCase{"a right click", 0, "rclick 60 90\nwait 60\n", -1},
        EndCase{"a click outside that cancels", kListCancelOutside, clickAt({600, 300}), -1},
        // Without the flag an outside click is nothing; OK (now at the cancel's place) ends it.
        EndCase{"a click outside that does not", 0, clickAt({600, 300}) + clickAt({190, 20}), 0},
        // No cancelling: OK with no mark, a right click and an outside click do nothing;
        // marking a row and OK end it.
        EndCase{"no cancelling", kListNoCancel | kListCancelOutside,
                clickAt({250, 20}) + "rclick 60 90\nwait 60\n" + clickAt({600, 300}) + clickAt({60, 110}) +
                    clickAt({250, 20}),
                1}));

TEST_F(MarkingTest, AnEmptyListThatCannotBeCancelledEndsWithTheNoneResult) {
    startScreen();
    // With no row to mark, no cancel button and OK refusing an empty choice, no input could end
    // this run, so it has to end by itself; the script is empty for that reason.
    openList(0, kThreeColumns, 1, kListNoCancel);
    const std::uint64_t start = now();
    EXPECT_EQ(run(), kListResultNone);
    EXPECT_LT(now() - start, 200u);
}

TEST_F(MarkingTest, AListWhoseRowsCanAllNotBeChosenAndCannotBeCancelledEndsToo) {
    startScreen();
    HorseList& l = openList(3, kThreeColumns, 1, kListNoCancel | kListSingleChoice);
    // Set after the opening, so the run itself has to find that none of the three rows can be
    // chosen.
    l.unselectable = {0, 1, 2};
    EXPECT_EQ(run(), kListResultNone);
}

TEST_F(MarkingTest, AStuckListKeptOpenUnderABoxLeavesTheBoxsRunAlone) {
    startScreen("wait 200\nclick 400 300\n");
    openList(0, kThreeColumns, 1, kListNoCancel);
    qvtest::RecordingPopup box;
    box.placePopup(mainWindow(), 7, 300, 200, 200, 200);
    // The box ends the run with its own result on the click at 200 ms. Had the list below ended it
    // first, the result would be kListResultNone.
    box.handler = [](EventRecord& e) {
        if (e.type == kEventLeftButton) setModalResult(5);
    };
    box.show();
    EXPECT_EQ(run(), 5) << "only the list's own run ends at once";
    box.hide();
}

// ---- Sorting and scrolling by the mouse ----

class ListMouseTest : public qvtest::ListWindowFixture {};

TEST_F(ListMouseTest, PressingAHeaderSortsByItsColumnInTheChosenDirection) {
    // The wins header (position 2 at x 240..279), then ascending, then the header again.
    startScreen("wait 20\n" + clickAt({255, 70}) + clickAt({44, 20}) + "wait 20\n" + clickAt({255, 70}) +
                clickAt({190, 20}));
    HorseList& l = openList(5, kThreeColumns, 5, 0);
    // The opening may have sorted already, so only the difference counts.
    const int sortsBefore = l.sorts;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(l.sorts - sortsBefore, 2) << "the direction alone sorts nothing";
    EXPECT_EQ(l.sortColumn, qvtest::kColWins);
    EXPECT_NE(l.listFlags & kListAscending, 0);
    // Wins of records 0 to 4 are 2, 5, 1, 7 and 3, which ascending gives 2, 0, 4, 1, 3.
    EXPECT_EQ(l.ids, (std::vector<std::uint16_t>{2, 0, 4, 1, 3}));
}

TEST_F(ListMouseTest, PressingAHeaderCarriesTheMarksAlong) {
    startScreen("wait 20\n" + clickAt({60, 90}) + clickAt({60, 150}) + clickAt({255, 70}) + clickAt({190, 20}));
    // Nothing is marked at the opening. The first two clicks mark rows 0 and 3, and the sort then
    // brings record 3 to row 0 and record 0 to row 3, so the two marks change places.
    HorseList& l = openList(5, kThreeColumns, 5, 0);
    EXPECT_EQ(run(), 2);
    // Descending by wins: 3 (7), 1 (5), 4 (3), 0 (2), 2 (1); records 0 and 3 marked.
    EXPECT_EQ(l.ids, (std::vector<std::uint16_t>{3, 1, 4, 0, 2}));
    EXPECT_EQ(markedRows(), (Rows{0, 3}));
}

TEST_F(ListMouseTest, AHeldDownArrowScrollsFasterAfterFourSteps) {
    // Thirty rows, twenty shown; the down arrow of the bar at (280..295, 464..479).
    startScreen("wait 20\npress 287 470\nwait 660\nrelease 287 470\nwait 60\n" + clickAt({600, 300}));
    // The top row can go as far as 30 - 20 = 10, so the 6 reached below comes from the steps and
    // not from the end of the list. The click outside ends the run.
    HorseList& l = openList(30, kThreeColumns, 30, kListCancelOutside);
    EXPECT_EQ(run(), -1);
    // Steps at 0, 500, 550, 600 and 650 ms with repeat counts 0-4: 1, 1, 1, 1 and 2 rows.
    EXPECT_EQ(l.topRow, 6u);
    EXPECT_EQ(l.verticalBar->scrollBarPosition(), 6u);
}

struct ScrollCase {
    const char* what;
    std::string script;
    std::uint32_t top;
};

class RowScrollTest : public qvtest::ListWindowFixture, public testing::WithParamInterface<ScrollCase> {};

TEST_P(RowScrollTest, TheTopRowFollowsTheBarAndTheWheel) {
    const ScrollCase& c = GetParam();
    startScreen("wait 20\n" + c.script + clickAt({600, 300}));
    HorseList& l = openList(30, kThreeColumns, 30, kListCancelOutside);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(l.topRow, c.top) << c.what;
    // The bar keeps a position of its own, so it is checked against the top row after moves that
    // start at the bar and moves that start at the wheel.
    EXPECT_EQ(l.verticalBar->scrollBarPosition(), c.top) << c.what;
}

// A notch is three rows here and the last top row is 10: five notches ask for 15 and stop at 10,
// and three down and two up leave 9 - 6 = 3. A click on the track asks for a page of 20 and stops
// at 10 as well.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowScrollTest,
    testing::Values(
        ScrollCase{"one click on the down arrow", clickAt({287, 470}), 1},
        ScrollCase{"down then up", clickAt({287, 470}) + clickAt({287, 470}) + clickAt({287, 86}), 1},
        // The thumb is 245 high at 96; dragged 100 pixels down of 368 - 245 = 123 it shows row 8.
        ScrollCase{"a thumb drag", "press 287 150\nwait 30\nmove 287 200\nwait 30\nmove 287 250\nwait 30\nrelease 287 250\nwait 60\n", 8},
        ScrollCase{"a click on the track below the thumb", clickAt({287, 400}), 10},
        ScrollCase{"the wheel towards the player", "move 100 200\nwheel -1\nwait 60\n", 3},
        ScrollCase{"the wheel stops at the last page", "move 100 200\nwheel -5\nwait 60\n", 10},
        ScrollCase{"the wheel both ways", "move 100 200\nwheel -3\nwait 60\nwheel 2\nwait 60\n", 3},
        ScrollCase{"the wheel outside the window", "move 600 200\nwheel -3\nwait 60\n", 0}));

TEST_F(ListMouseTest, TheRowsMoveByEveryInputOfThePlayer) {
    // Thirty rows, twenty shown: rows of 20 from (0, 80) left of the bar at (280, 80), 400 long;
    // text in the rows' colours. A held arrow speeds up after four steps: 800 ms of it reach
    // the last page.
    const std::vector<Colour> ink = {kListRowColour, kListMarkedColour};
    const qvtest::ScrolledListLayout shown{Rect{0, 80, 280, 400}, 20, 20, Point{280, 80}, 400, Point{600, 300}, ink};
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(30, 20, 10);
    // The rows' background picture clears a row before it is written again.
    if (!openPictures()) GTEST_SKIP() << "the kit has not filled the program folder";
    // The script is made from the same layout, steps and start time that checkListRound gets
    // below; changing them in one place alone would check frames against the wrong moments.
    startScreen(qvtest::listStepsScript(shown, steps, kStart));
    openList(30, kThreeColumns, 30, kListCancelOutside);
    const auto ended = runUntilExit([&] { qvtest::checkListRound(headless(), shown, steps, kStart, 30); });
    EXPECT_FALSE(ended.has_value()) << "the script ran out";
}

TEST_F(ListMouseTest, TheSortButtonOffersEveryColumnAndACancelledChoiceChangesNothing) {
    // The sort button at (104, 32); its popup opens at (100, 52) with the cancel button on
    // top and the three headers in rows of 32 below it (the third, wins, at y 156..187).
    startScreen("wait 20\n" + clickAt({130, 44}) + "wait 100\n" + clickAt({120, 172}) + "wait 100\n" +
                clickAt({130, 44}) + "wait 100\n" + clickAt({120, 76}) + "wait 100\n" + clickAt({190, 20}));
    // The first choice sorts by wins, descending as the state's flags are empty. The second opens
    // the popup again and leaves by its cancel button, so column and order must stay.
    HorseList& l = openList(5, kThreeColumns, 5, 0);
    const int sortsBefore = l.sorts;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(l.sortColumn, qvtest::kColWins);
    EXPECT_EQ(l.sorts - sortsBefore, 1) << "the cancelled choice sorted nothing";
    EXPECT_EQ(l.ids, (std::vector<std::uint16_t>{3, 1, 4, 0, 2}));
}

TEST_F(ListMouseTest, TheGripMakesTheWindowSmallerInWholeSteps) {
    // The grip of the fitted 304 x 204 list at (280..303, 180..203): 32 left, 40 up.
    startScreen("wait 20\npress 290 190\nwait 30\nmove 274 170\nwait 30\nmove 258 150\nwait 30\nrelease 258 150\nwait 60\n" +
                clickAt({600, 300}));
    // The pull asks for 304 - 32 = 272 by 204 - 40 = 164, and the height settles at 168. Less the
    // 104 above and below the rows that leaves 64, room for three whole rows of 20, so the bar
    // appears for the other two.
    HorseList& l = openList(5, kThreeColumns, 5, kListCancelOutside);
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(l.area, (Rect{0, 0, 272, 168}));
    EXPECT_EQ(l.visibleRows, 3u);
    EXPECT_EQ(l.listFlags & kListMaximised, 0);
    EXPECT_TRUE(l.verticalBar->isControlVisible());
    EXPECT_EQ(l.grip->requestedSize, (Point{272, 168}));
}

// ---- The picture ----

TEST_F(ListMouseTest, AListWithAScrollBarAndSortedColumnsLooksFinished) {
    // Checked before the screen starts, since openPictures changes the program folder and fills
    // the picture cache; TearDown puts both back.
    if (!openPictures()) GTEST_SKIP() << "the kit has not filled the program folder";
    if (!fontsAvailable()) GTEST_SKIP() << "IPA fonts are not installed";
    startScreen();
    Surface& s = screen().surface();
    // One plain colour over the whole screen gives the pixels around the window a known value, as
    // the golden picture is compared with the full surface.
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) *s.surfacePixelAddress(x, y) = 0x1CE7;
    }
    for (int r : {0, 4, 9}) ListMarks[r] = 1;
    state.flags = 0;  // descending
    state.windowRect = Rect{48, 4, 704, 504};
    state.firstPosition = 1;
    // Used because of kListRestore; the -1 passed as sort column below does not replace it.
    state.sortColumn = qvtest::kColEarnings;
    // Built here and not by openList, so that the unselectable record is known before the rows are
    // first drawn. Storing it in the fixture's list lets TearDown close it.
    list = new HorseList(qvtest::firstIds(30));
    list->unselectable.insert(15);
    list->openListWindow(state, kAllColumns, 30, 5, kListRestore | kListKeepMarks, -1, Rect{});
    list->show();
    EXPECT_TRUE(qvtest::matchesGolden("ui", "list-window", s));
}

}  // namespace
