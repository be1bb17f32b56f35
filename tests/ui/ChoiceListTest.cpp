// The choice lists: layout from the rows' texts, the row under a point, the keyboard form's
// keys, and whole modal flows (choosing, dragging over rows, cancelling, scrolling) driven by
// the headless script; both forms' rows moved by every input of the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/SjisLiteral.h"
#include "tests/support/ListScrolling.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/ChoiceList.h"

namespace {

using namespace qv;
using namespace plat::literals;

// The widest text is eight bytes in Shift-JIS, so these rows give a text width of 8 x (8 + 2) = 80
// and a window of 96.
const char* const kMenu[] = {"環境設定"_sj, "セーブ"_sj, "ｽﾀｯﾌﾛｰﾙ"_sj, "中断"_sj};

// "row 00", "row 01", ...: six bytes each.
std::vector<std::string> numberedRows(int n) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "row %02d", i);
        rows.emplace_back(text);
    }
    return rows;
}

// The pointers go into the strings given: that vector has to outlive the result and must not be
// changed meanwhile.
std::vector<const char*> pointers(const std::vector<std::string>& rows) {
    std::vector<const char*> out;
    for (const std::string& r : rows) out.push_back(r.c_str());
    return out;
}

// Flow scripts start once the list is up: input before a box opens is dropped, and the first
// box reads its pictures, which takes the virtual clock some milliseconds.
class ChoiceListTest : public qvtest::BoxesFixture {
protected:
    void restart() {
        TearDown();
        SetUp();
    }
    // Runs the mouse form over the menu rows with the script, answering its result.
    int runMenu(const std::string& script, int cancel, int closeOnOutside, bool* ended = nullptr) {
        startBoxes(script);
        // A value no list answers, -1 being the answer for cancelling. It stays if the script runs
        // out before the list ends.
        int r = -5;
        const auto exit = runUntilExit([&] {
            r = askChoice(4, kMenu, cancel, mainWindow(), 0, 10, closeOnOutside);
        });
        if (ended != nullptr) *ended = !exit.has_value();
        // A list that has ended must have given up its saved screen and left the window stack,
        // whatever its result.
        EXPECT_EQ(popupSaveTop(), 0u);
        EXPECT_EQ(screen().topWindow, nullptr);
        return r;
    }
};

struct ChoiceLayoutCase {
    const char* name;
    int rows;           // 0: the four menu rows
    int cancel;
    int minimumWidth;
    std::uint32_t maximumVisible;
    Point at;           // -1 centres
    Rect window;
    bool scrollBar;
    Rect bar;
};

TEST_F(ChoiceListTest, TheListIsSizedToItsWidestRowItsCancelButtonAndItsScrollBar) {
    // Rows are 32 high inside a margin of 8: four give 4 x 32 + 16 = 144, and a cancel button adds
    // 32. Six-byte rows need 8 x (6 + 2) + 16 = 80 across, and a scroll bar adds 16. Centred on
    // 800 x 512, the menu lies at (800 - 96) / 2 = 352 and (512 - 144) / 2 = 184. A list that
    // would pass the edge is pushed back, to 800 - 96 = 704.
    const ChoiceLayoutCase cases[] = {
        {"menu", 0, 0, 0, 10, {-1, -1}, {352, 184, 96, 144}, false, {}},
        {"menu with cancel", 0, 1, 0, 10, {-1, -1}, {352, 168, 96, 176}, false, {}},
        {"twelve rows of ten", 12, 0, 0, 10, {-1, -1}, {352, 88, 96, 336}, true, {72, 8, 16, 320}},
        {"twelve rows of ten with cancel", 12, 1, 0, 10, {-1, -1}, {352, 72, 96, 368}, true, {72, 40, 16, 320}},
        {"ten rows of ten", 10, 0, 0, 10, {-1, -1}, {360, 88, 80, 336}, false, {}},
        {"minimum width", 0, 0, 200, 10, {-1, -1}, {292, 184, 216, 144}, false, {}},
        {"minimum width below the rows", 0, 0, 79, 10, {-1, -1}, {352, 184, 96, 144}, false, {}},
        {"placed near the corner", 0, 0, 0, 10, {710, 500}, {704, 368, 96, 144}, false, {}},
        {"placed at the origin", 0, 0, 0, 10, {0, 0}, {0, 0, 96, 144}, false, {}},
    };
    startBoxes();
    for (const ChoiceLayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> rows = numberedRows(c.rows);
        const std::vector<const char*> texts = pointers(rows);
        ChoiceListWindow list;
        list.setupChoiceList(c.at.x, c.at.y, c.rows == 0 ? 4 : c.rows, c.rows == 0 ? kMenu : texts.data(), nullptr,
                             c.cancel, mainWindow(), c.minimumWidth, c.maximumVisible, 0);
        ASSERT_TRUE(list.isWindowOpen());
        EXPECT_EQ(list.id, 0xFF02);
        EXPECT_EQ((Rect{list.position.x, list.position.y, list.area.w, list.area.h}), c.window);
        EXPECT_EQ(list.selected, -1);
        EXPECT_EQ(list.first, 0u);
        ASSERT_EQ(list.scrollBar != nullptr, c.scrollBar);
        if (c.scrollBar) {
            EXPECT_EQ(list.scrollBar->area, c.bar);
            EXPECT_EQ(list.scrollBar->minimum, 0u);
            EXPECT_EQ(list.scrollBar->maximum, static_cast<std::uint32_t>(c.rows));
            EXPECT_EQ(list.scrollBar->page, c.maximumVisible);
            EXPECT_EQ(list.scrollBar->position, 0u);
        }
        ASSERT_EQ(list.cancelButton != nullptr, c.cancel != 0);
        if (c.cancel != 0) {
            EXPECT_EQ(list.cancelButton->area, (Rect{8, 8, c.window.w - 16, 32}));
            EXPECT_EQ(list.cancelButton->id, 256);
            EXPECT_STREQ(list.cancelButton->caption, "ｷｬﾝｾﾙ"_sj);
            EXPECT_EQ(list.cancelButton->captionColours, 0x4920);
            EXPECT_EQ(list.cancelButton->frameStyle, 14);
            EXPECT_EQ(list.cancelButton->face, 0x10000);
        }
        // Hiding also takes the bar and the button away: their pointers are null afterwards, so
        // they have to be looked at before this.
        list.hide();
        EXPECT_EQ(list.firstChild, nullptr);
        EXPECT_EQ(list.scrollBar, nullptr);
        EXPECT_EQ(list.cancelButton, nullptr);
        EXPECT_EQ(popupSaveTop(), 0u);
    }
}

TEST_F(ChoiceListTest, ACancelButtonMakesShortRowsAtLeastFiftySixWide) {
    startBoxes();
    const char* const one[] = {"A"};
    ChoiceListWindow list;
    list.setupChoiceList(-1, -1, 1, one, nullptr, 1, mainWindow(), 0, 10, 0);
    // The row alone needs 24. The 56 is also what the five half-width characters of the cancel
    // caption give by the same rule, 8 x (5 + 2); the window adds 16.
    EXPECT_EQ(list.textWidth, 56);
    EXPECT_EQ(list.area.w, 72);
    list.hide();
    ChoiceListWindow plain;
    plain.setupChoiceList(-1, -1, 1, one, nullptr, 0, mainWindow(), 0, 10, 0);
    EXPECT_EQ(plain.textWidth, 24) << "8 x (1 + 2)";
    plain.hide();
}

TEST_F(ChoiceListTest, RowTextsComeFromTheCopiedItemsOrTheCallbackAndNothingPastTheCount) {
    startBoxes();
    std::vector<std::uint32_t> asked;
    const ChoiceRowText callback = [&](std::uint32_t i) -> const char* {
        asked.push_back(i);
        return i == 1 ? nullptr : "callback";
    };
    ChoiceListWindow fromCallback;
    fromCallback.setupChoiceList(-1, -1, 3, nullptr, callback, 0, mainWindow(), 0, 10, 0);
    EXPECT_EQ(fromCallback.textWidth, 8 * 10);
    EXPECT_STREQ(fromCallback.choiceRowText(0), "callback");
    EXPECT_STREQ(fromCallback.choiceRowText(1), "") << "a null text reads empty";
    // Setting up the list has already asked for its rows to measure them, so the record is emptied
    // before a row past the count is tried.
    asked.clear();
    EXPECT_STREQ(fromCallback.choiceRowText(3), "");
    EXPECT_TRUE(asked.empty()) << "rows past the count are never asked for";
    fromCallback.hide();

    std::vector<std::string> rows = numberedRows(2);
    std::vector<const char*> texts = pointers(rows);
    ChoiceListWindow fromItems;
    // Given both, the list takes the items and leaves the callback aside. It copies the pointers
    // and not the characters, so rows has to live as long as the list.
    fromItems.setupChoiceList(-1, -1, 2, texts.data(), callback, 0, mainWindow(), 0, 10, 0);
    texts[0] = "changed";  // the list keeps its own copy of the pointers
    EXPECT_STREQ(fromItems.choiceRowText(0), "row 00");
    EXPECT_STREQ(fromItems.choiceRowText(2), "");
    fromItems.hide();
}

TEST_F(ChoiceListTest, TheRowUnderAPoint) {
    startBoxes();
    ChoiceListWindow list;
    list.setupChoiceList(-1, -1, 4, kMenu, nullptr, 0, mainWindow(), 0, 10, 0);
    ChoiceListWindow withCancel;
    withCancel.setupChoiceList(0, 0, 4, kMenu, nullptr, 1, mainWindow(), 0, 10, 0);
    struct Case {
        Point p;
        int plain;
        int cancel;
    };
    // Points count from the window's corner, so both lists can share them. Rows are 80 wide from x
    // = 8, which makes 87 the last column inside, and row i runs from y = 8 + 32 i to 39 + 32 i.
    // The cancel button pushes the rows down by 32: y = 40 is row 1 in one list and row 0 in the
    // other.
    const Case cases[] = {
        {{8, 8}, 0, -1},    {{87, 39}, 0, -1},  {{88, 8}, -1, -1}, {{7, 8}, -1, -1},  {{8, 40}, 1, 0},
        {{8, 135}, 3, 2},   {{8, 136}, -1, 3},  {{8, 167}, -1, 3}, {{8, 168}, -1, -1}, {{-1, -1}, -1, -1},
        {{50, 7}, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list.choiceRowAt(c.p), c.plain) << c.p.x << "," << c.p.y;
        EXPECT_EQ(withCancel.choiceRowAt(c.p), c.cancel) << c.p.x << "," << c.p.y;
    }
    withCancel.hide();
    list.hide();
}

// The menu lies at (352, 184): row i has its centre at (392, 208 + 32 i). With a cancel button
// it lies at (352, 168), the button's centre at (400, 192) and row i's at (392, 224 + 32 i).
struct ChoiceFlowCase {
    const char* name;
    int cancel;
    int closeOnOutside;
    std::string script;
    // -1 is cancelling. The cases that go on make a second click on a row, whose number shows that
    // the first action did not end the loop.
    int result;
};

TEST_F(ChoiceListTest, ModalFlowsOfTheMouseForm) {
    // In the last case the press at (354, 190) is at (2, 6) in the window, on its margin. The
    // window moves 100 to the left, so row 0 is then clicked at 392 - 100 = 292.
    const ChoiceFlowCase cases[] = {
        {"click a row", 0, 0, "click 392 240\n", 1},
        {"a tap on a row right after a move", 0, 0, "move 600 100\nwait 20\ntap 392 240\n", 1},
        {"a tap on the cancel button", 1, 0, "move 600 100\nwait 20\ntap 400 192\n", -1},
        {"drag over the rows, let go on another", 0, 0,
         "press 392 208\nwait 20\nmove 392 240\nwait 20\nmove 392 272\nwait 20\nrelease 392 272\n", 2},
        {"let go over no row, then choose", 0, 0,
         "press 392 208\nwait 20\nmove 600 100\nwait 20\nrelease 600 100\nwait 50\nclick 392 304\n", 3},
        {"right click without cancel goes on", 0, 0, "rclick 392 240\nwait 50\nclick 392 208\n", 0},
        {"Esc without cancel goes on", 0, 0, "key esc\nwait 50\nclick 392 208\n", 0},
        {"right click with cancel", 1, 0, "rclick 100 100\n", -1},
        {"Esc with cancel", 1, 0, "key esc\n", -1},
        {"the cancel button", 1, 0, "click 400 192\n", -1},
        {"a row below the cancel button", 1, 0, "click 392 256\n", 1},
        {"outside without the flag goes on", 0, 0, "click 10 10\nwait 50\nclick 392 272\n", 2},
        {"dragged by its frame", 0, 0,
         "press 354 190\nwait 20\nmove 254 190\nwait 20\nrelease 254 190\nwait 50\nclick 292 208\n", 0},
    };
    for (const ChoiceFlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        EXPECT_EQ(runMenu("wait 100\n" + c.script, c.cancel, c.closeOnOutside, &ended), c.result);
        EXPECT_TRUE(ended);
        restart();
    }
}

TEST_F(ChoiceListTest, AClickOutsideWithTheFlagEndsAtOnceWithoutWaitingForTheRelease) {
    bool ended = false;
    EXPECT_EQ(runMenu("wait 100\npress 10 10\nwait 500\nrelease 10 10\n", 0, 1, &ended), -1);
    EXPECT_TRUE(ended);
    // The release comes at about 600 on the virtual clock, so an earlier answer shows that the
    // press alone ended the list.
    EXPECT_LT(now(), 600u);
}

// Twelve rows, ten shown: the list lies at (352, 88), visible row i has its centre at
// (392, 112 + 32 i); the bar's down arrow is at (424, 400).
class ScrolledChoiceTest : public ChoiceListTest {
protected:
    // Goes through runChoiceList() and its callback, where runMenu() hands over an array. texts[i]
    // relies on the rule tested above, that rows past the count are not asked for.
    int run(const std::string& script, int rows = 12, int cancel = 0) {
        startBoxes("wait 100\n" + script);
        const std::vector<std::string> texts = numberedRows(rows);
        int r = -5;
        const auto exit = runUntilExit([&] {
            r = runChoiceList(static_cast<std::uint32_t>(rows),
                              [&](std::uint32_t i) { return texts[i].c_str(); }, cancel, mainWindow(), 0, 10, 0);
        });
        EXPECT_FALSE(exit.has_value());
        return r;
    }
};

TEST_F(ScrolledChoiceTest, TheWheelScrollsByTheScrollLinesAsFarAsTheRowsGo) {
    // Three lines a notch: twelve rows stop at first row 2.
    EXPECT_EQ(run("move 392 112\nwait 20\nwheel -1\nwait 50\nclick 392 112\n"), 2);
    restart();
    // Thirty rows leave room for the full three lines, so row 3 is on top. With twelve rows and
    // ten in view, the top row cannot go past 12 - 10 = 2.
    EXPECT_EQ(run("move 392 112\nwait 20\nwheel -1\nwait 50\nclick 392 112\n", 30), 3);
    restart();
    // Two notches down and one up leave the view at 3 + 3 - 3 = 3; the click is on the second
    // visible row, so 4.
    EXPECT_EQ(run("move 392 112\nwait 20\nwheel -1\nwait 30\nwheel -1\nwait 30\nwheel 1\nwait 50\nclick 392 144\n", 30),
              4);
    restart();
    // A wheel turned over no part of the list does nothing.
    EXPECT_EQ(run("move 10 10\nwait 20\nwheel -1\nwait 50\nclick 392 112\n", 30), 0);
}

TEST_F(ScrolledChoiceTest, TheScrollBarsArrowMovesTheRows) {
    // One click on the arrow moves the view by a single row, not by the wheel's three.
    EXPECT_EQ(run("wait 20\nclick 432 408\nwait 50\nclick 392 112\n"), 1);
}

// The drag began on the bar, so the release belongs to it although a row lies there: 192 - 72 =
// 120 is inside the third visible row. Had that row been chosen, the answer would be its number
// and not the -1 from Esc.
TEST_F(ScrolledChoiceTest, LettingGoOfTheThumbOverARowChoosesNothing) {
    // With a cancel button the list lies at (352, 72); the thumb starts at (424, 128).
    EXPECT_EQ(run("wait 20\npress 432 140\nwait 20\nmove 432 160\nwait 20\nmove 392 192\nwait 20\n"
                  "release 392 192\nwait 50\nkey esc\n",
                  12, 1),
              -1);
}

TEST_F(ChoiceListTest, BothFormsRowsMoveByEveryInputOfThePlayer) {
    // Sixteen rows of six bytes, six in view, at (100, 40): rows of 32 from (108, 48), 64 wide,
    // the bar at (172, 48); white captions. The keyboard form carries its cursor along with the
    // rows: the rows compare inside the cursor's white frame, from x 116, 48 wide, and 6 to 25
    // down each row.
    const std::vector<Colour> ink = {kWhite};
    qvtest::ScrolledListLayout list{Rect{116, 48, 48, 192}, 32, 6, Point{172, 48}, 192, Point{10, 10}, ink};
    list.inkTop = 6;
    list.inkHeight = 20;
    // The time on the virtual clock from which the steps are counted. The script and the checker
    // must get the same value, and it leaves the list time to open first.
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(16, 6, 7);
    const std::vector<std::string> texts = numberedRows(16);
    const std::vector<const char*> rows = pointers(texts);
    for (const bool keyboard : {false, true}) {
        SCOPED_TRACE(keyboard ? "the keyboard form" : "the mouse form");
        restart();
        startBoxes(qvtest::listStepsScript(list, steps, kStart));
        ChoiceListWindow mouseForm;
        KeyboardChoiceListWindow keyboardForm;
        ChoiceListWindow& window = keyboard ? keyboardForm : mouseForm;
        if (keyboard) {
            keyboardForm.setupKeyboardChoiceList(100, 40, 16, rows.data(), nullptr, 0, mainWindow(), 0, 6);
        } else {
            mouseForm.setupChoiceList(100, 40, 16, rows.data(), nullptr, 0, mainWindow(), 0, 6, 0);
        }
        // 8 x (6 + 2). The layout above is worked out from this width, so with another one the
        // checks that follow would look in the wrong place.
        ASSERT_EQ(window.textWidth, 64);
        const auto ended = runUntilExit([&] { qvtest::checkListRound(headless(), list, steps, kStart, 16); });
        EXPECT_FALSE(ended.has_value()) << "the script ran out";
        window.hideChoiceList();
    }
}

TEST_F(ChoiceListTest, AListWithoutRowsThatCannotBeCancelledAnswersAtOnce) {
    startBoxes();
    // With no row to choose and no way to cancel, a loop could not be ended by the player, so
    // these calls must answer without waiting for input.
    EXPECT_EQ(askChoice(0, nullptr, 0, mainWindow(), 0, 10, 0), -1);
    EXPECT_EQ(runChoiceListWindow15(-1, -1, 0, nullptr, nullptr, 0, mainWindow(), 0, 10), -1);
    EXPECT_EQ(runChoiceList(5, nullptr, 0, mainWindow(), 0, 0, 0), -1) << "no row can be shown";
    EXPECT_LT(now(), 10u);
    EXPECT_EQ(screen().topWindow, nullptr);
}

TEST_F(ChoiceListTest, AnEmptyKeyboardListIgnoresEnterAndCancelsWithEsc) {
    startBoxes("wait 100\nkey enter\nwait 50\nkey esc\n");
    int r = -5;
    const auto exit = runUntilExit([&] { r = runChoiceListWindow15(-1, -1, 0, nullptr, nullptr, 1, mainWindow(), 0, 10); });
    EXPECT_FALSE(exit.has_value());
    EXPECT_EQ(r, -1);
    // Enter comes at about 100 and Esc at about 150, so this shows that Enter did not end the
    // list.
    EXPECT_GE(now(), 150u);
}

// The keyboard form over 25 rows with 10 shown, driven key by key.
struct KeyCase {
    const char* name;
    std::vector<int> keys;
    // Counted in the whole list and not in the view; first is the row at the top of the view.
    std::int32_t cursor;
    std::uint32_t first;
};

TEST_F(ChoiceListTest, TheKeyboardFormsKeysMoveTheCursorAndScroll) {
    constexpr int Enter = 13, PageUp = 33, PageDown = 34, End = 35, Home = 36, Up = 38, Down = 40;
    // With 25 rows and ten in view, first ends at 25 - 10 = 15. A page key moves the cursor by as
    // many rows as the view: to 10, then by the 5 that are left, so it stops at 15 and not on the
    // last row. End and page up give 24 - 10 = 14 and 15 - 10 = 5. An arrow key scrolls one row
    // when the cursor would leave the view.
    const KeyCase cases[] = {
        {"down twice", {Down, Down}, 2, 0},
        {"up at the top", {Up}, 0, 0},
        {"down past the view scrolls one row", {Down, Down, Down, Down, Down, Down, Down, Down, Down, Down}, 10, 1},
        {"end", {End}, 24, 15},
        {"end then down", {End, Down}, 24, 15},
        {"end then home", {End, Home}, 0, 0},
        {"page down", {PageDown}, 10, 10},
        {"page down to the end", {PageDown, PageDown, PageDown}, 15, 15},
        {"end then page up", {End, PageUp}, 14, 5},
        {"page up at the top", {PageUp}, 0, 0},
        {"up at the top of the view scrolls", {PageDown, Up}, 9, 9},
        {"shifted keys do nothing", {Down | 0x100}, 0, 0},
    };
    startBoxes();
    const std::vector<std::string> rows = numberedRows(25);
    const std::vector<const char*> texts = pointers(rows);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyboardChoiceListWindow list;
        list.setupKeyboardChoiceList(-1, -1, 25, texts.data(), nullptr, 0, mainWindow(), 0, 10);
        ASSERT_NE(list.scrollBar, nullptr);
        for (const int key : c.keys) {
            EventRecord e;
            e.type = kEventKey;
            e.code = key;
            EXPECT_EQ(list.onKey(e), 0) << "the keyboard form takes no key";
        }
        EXPECT_EQ(list.cursor, c.cursor);
        EXPECT_EQ(list.first, c.first);
        EXPECT_EQ(list.scrollBar->scrollBarPosition(), c.first) << "the bar follows";
        // No loop runs here, so Enter just leaves its answer in modalState. The reset before it
        // makes sure the result is from this key; the one after it keeps the answer from reaching
        // the next case.
        resetModalState();
        EventRecord enter;
        enter.type = kEventKey;
        enter.code = Enter;
        list.onKey(enter);
        EXPECT_EQ(modalState.result, c.cursor);
        resetModalState();
        list.hide();
    }
}

TEST_F(ChoiceListTest, TheKeyboardFormRunsModally) {
    const std::vector<std::string> rows = numberedRows(25);
    const std::vector<const char*> texts = pointers(rows);
    struct Case {
        const char* name;
        std::string script;
        // Down puts the cursor on 1 and page down adds ten: 11. The click at y = 176 is on visible
        // row (176 - 112) / 32 = 2. A wheel notch takes the cursor along by three. A press on row
        // 2 let go elsewhere changes nothing, so Enter answers 1, where the cursor was.
        int result;
    };
    // Centred: 25 rows of 10 at (352, 88); visible row i has its centre at (392, 112 + 32 i).
    const Case cases[] = {
        {"keys", "key down\nwait 20\nkey pagedown\nwait 20\nkey enter\n", 11},
        {"a click chooses the row", "click 392 176\n", 2},
        {"the wheel carries the cursor", "move 392 112\nwait 20\nwheel -1\nwait 30\nkey enter\n", 3},
        {"a click let go on no row leaves the cursor", "key down\nwait 20\npress 392 176\nwait 20\nmove 700 20\n"
                                                      "wait 20\nrelease 700 20\nwait 30\nkey enter\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startBoxes("wait 100\n" + c.script);
        int r = -5;
        const auto exit = runUntilExit([&] {
            r = runChoiceListWindow15(-1, -1, 25, texts.data(), nullptr, 0, mainWindow(), 0, 10);
        });
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(r, c.result);
        restart();
    }
}

}  // namespace
