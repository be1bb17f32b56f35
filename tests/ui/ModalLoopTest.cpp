// The modal loop driven by the headless back end's script: results, exits, nesting, and whole
// flows of clicks, drags, wheel notches, keys and held buttons through a dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/ui/ToolkitFixture.h"

namespace {

using namespace qv;
using qvtest::RecordingPopup;

// Each test writes a script for the headless back end, opens a dialog whose handler reacts to
// events, and calls runModal, which plays the script while it waits. The handler ends the loop
// through setModalResult or requestModalExit. The dialog is hidden again before the test leaves,
// because the dialog is a local object.
class ModalLoopTest : public qvtest::ToolkitFixture {
protected:
    // A full-screen dialog whose handler the test sets.
    void openDialog(RecordingPopup& dialog, Rect r = {0, 0, 800, 512}) {
        dialog.placePopupRect(mainWindow(), 1, r);
        dialog.show();
    }
};

// The script holds the button from the start until 200 ms, so the clock at the return tells
// whether the loop waited for the release. The result is 3 either way.
TEST_F(ModalLoopTest, AResultEndsTheLoopOnceTheButtonsAreLetGoUnlessInputIsKept) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        startScreen("press 50 50\nwait 200\nrelease 50 50\n");
        RecordingPopup dialog;
        openDialog(dialog);
        // Other events are passed over, so the press alone sets the result. Keeping the input has
        // to be asked for from inside the loop: the loop turns its wait for the release on as it
        // starts, and an earlier request would be lost.
        dialog.handler = [keep](EventRecord& e) {
            if (e.type != kEventLeftButton) return;
            if (keep) keepInputAfterModal();
            setModalResult(3);
        };
        EXPECT_EQ(runModal(mainWindow()), 3);
        if (keep) {
            // Far below the release at 200 ms: the loop came back with the button still down.
            EXPECT_LT(now(), 50u);
        } else {
            EXPECT_GE(now(), 200u);
        }
        dialog.hide();
    }
}

// The loop runs while the result is -1, so setting -1 is the same as setting none. Had 'A' ended
// the loop, the Esc 10 ms later would be missing from keys.
TEST_F(ModalLoopTest, ExitRequestsEndWithMinusOneAndAMinusOneResultDoesNotEndTheLoop) {
    startScreen("wait 10\nkey a\nwait 10\nkey esc\n");
    RecordingPopup dialog;
    openDialog(dialog);
    std::vector<int> keys;
    dialog.handler = [&](EventRecord& e) {
        if (e.type != kEventKey) return;
        keys.push_back(e.code);
        if (e.code == 'A') setModalResult(-1);
        if (e.code == 27) requestModalExit();
    };
    EXPECT_EQ(runModal(mainWindow()), -1);
    EXPECT_EQ(keys, (std::vector<int>{'A', 27}));
    EXPECT_EQ(modalState.depth, 0);
    EXPECT_EQ(modalState.result, -1);
    EXPECT_EQ(modalState.exitFlag, 0) << "the state before the loop is back";
    dialog.hide();
}

// The stray 'A' goes straight into the screen's queue at 5 ms, before the script's own key at 20
// ms. The handler returns whatever key it sees first, so an 'A' that outlived the flush at the
// loop's start would come back as the result.
TEST_F(ModalLoopTest, KeysQueuedBeforeTheLoopStartsAreDropped) {
    startScreen("wait 20\nkey b\n");
    RecordingPopup dialog;
    openDialog(dialog);
    pumpTo(5);
    screen().pushKey('A');
    std::vector<int> keys;
    dialog.handler = [&](EventRecord& e) {
        if (e.type != kEventKey) return;
        keys.push_back(e.code);
        setModalResult(e.code);
    };
    EXPECT_EQ(runModal(mainWindow()), 'B');
    EXPECT_EQ(keys, (std::vector<int>{'B'}));
    dialog.hide();
}

// The outer handler runs the inner loop from within its own event, so two loops are on the stack
// while 'B' arrives. The inner popup is shown last and takes that key. The exit request must end
// with the inner loop's state: if it leaked out, the outer loop would return -1 before it saw 'C'.
TEST_F(ModalLoopTest, AnInnerLoopEndedByAnExitRequestLeavesTheOuterLoopRunning) {
    startScreen("wait 10\nkey a\nwait 10\nkey b\nwait 10\nkey c\n");
    RecordingPopup outer;
    openDialog(outer, {0, 0, 400, 400});
    RecordingPopup inner;
    inner.placePopup(mainWindow(), 2, 100, 100, 100, 100);
    int innerResult = 0;
    std::vector<std::string> steps;
    outer.handler = [&](EventRecord& e) {
        if (e.type != kEventKey) return;
        steps.push_back("outer " + std::string(1, static_cast<char>(e.code)));
        if (e.code == 'A') {
            inner.show();
            innerResult = runModal(mainWindow());
            inner.hide();
        } else if (e.code == 'C') {
            setModalResult(7);
        }
    };
    inner.handler = [&](EventRecord& e) {
        if (e.type != kEventKey) return;
        steps.push_back("inner " + std::string(1, static_cast<char>(e.code)));
        requestModalExit();
    };
    EXPECT_EQ(runModal(mainWindow()), 7);
    EXPECT_EQ(innerResult, -1);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer A", "inner B", "outer C"}));
    EXPECT_EQ(modalState.depth, 0);
    outer.hide();
}

// Each loop's tick handler opens the next loop until the deepest sets a result; each loop then
// ends with its inner result plus one.
class NestingTest : public ModalLoopTest, public testing::WithParamInterface<int> {};

// With a depth of 2, the outer loop's tick opens a second loop, whose tick sets 1. That loop
// returns 1, the outer tick sets 1 + 1, and the outer loop returns 2. The returned list holds the
// inner results from the deepest outwards, 1 up to depth - 1, and the outermost result equals the
// depth.
TEST_P(NestingTest, LoopsNestAndEachReturnsItsOwnResult) {
    const int deepest = GetParam();
    startScreen();
    RecordingPopup dialog;
    openDialog(dialog);
    int level = 0;
    int deepestSeen = 0;
    std::vector<int> returned;
    dialog.tickHandler = [&](EventRecord&) {
        if (level < deepest) {
            ++level;
            deepestSeen = std::max(deepestSeen, level);
            const int r = runModal(mainWindow());
            returned.push_back(r);
            --level;
            setModalResult(r + 1);
        } else {
            setModalResult(1);
        }
    };
    // The outermost loop counts as level 1, so the handler opens depth - 1 more.
    ++level;
    const int outer = runModal(mainWindow());
    --level;
    EXPECT_EQ(deepestSeen, deepest);
    EXPECT_EQ(outer, deepest);
    std::vector<int> expected;
    for (int i = 1; i < deepest; ++i) expected.push_back(i);
    EXPECT_EQ(returned, expected);
    EXPECT_EQ(modalState.depth, 0);
    dialog.hide();
}

// A depth must be at least 2, since deepestSeen is only written when a tick opens an inner loop.
INSTANTIATE_TEST_SUITE_P(Depths, NestingTest, testing::Values(2, 10, 11));

// A control that repeats while the left button is held, as scroll arrows do: a step at once,
// the next after 500 ms, then one every 50 ms. It notes when each step came.
class RepeatingControl : public Control {
public:
    RepeatingControl(std::uint16_t controlId, Rect r) : Control(controlId, r) {}
    // Holds on to the press in a loop of its own until the button is let go, then returns 1.
    // Nothing here pumps messages, so the script's time and its release have to come through the
    // mouse and clock calls made in the loop. A press outside the control returns 0 untouched.
    int onLeftButton(EventRecord& event) override {
        if (hitTest(event) == 0) return 0;
        Screen* screen = screenOfWindow(mainWindowHandle());
        bool first = true;
        std::uint32_t nextStep = currentTickCount();
        for (;;) {
            const MouseReading m = screen->localMouseState();
            if (m.left == 0) break;
            const std::uint32_t now = currentTickCount();
            if (now < nextStep) continue;
            steps.push_back(now);
            // Counted from the time the step really came, not from when it was due, so a late step
            // moves the later ones along with it.
            nextStep = now + (first ? 500 : 50);
            first = false;
        }
        return 1;
    }
    std::vector<std::uint32_t> steps;
};

// Pressed at 100 ms and released at 680, the control steps at 100, 600 and 650; the next would
// fall at 700, after the release. The first step has a few milliseconds of play, but the gaps must
// be exact. The arrow lies at (110, 110) on the screen, so the press at (120, 120) hits it.
TEST_F(ModalLoopTest, AHeldRepeatingControlStepsAtZeroFiveHundredAndFiveHundredFifty) {
    startScreen("wait 100\npress 120 120\nwait 580\nrelease 120 120\nwait 20\nkey esc\n");
    RecordingPopup dialog;
    openDialog(dialog, {100, 100, 200, 100});
    RepeatingControl arrow(5, {10, 10, 24, 24});
    dialog.addChild(&arrow);
    std::vector<std::int32_t> codes;
    dialog.handler = [&](EventRecord& e) {
        if (e.type == kEventLeftButton) codes.push_back(e.code);
        if (e.type == kEventKey && e.code == 27) requestModalExit();
    };
    EXPECT_EQ(runModal(mainWindow()), -1);
    ASSERT_EQ(arrow.steps.size(), 3u);
    EXPECT_GE(arrow.steps[0], 100u);
    EXPECT_LE(arrow.steps[0], 104u);
    EXPECT_EQ(arrow.steps[1] - arrow.steps[0], 500u);
    EXPECT_EQ(arrow.steps[2] - arrow.steps[0], 550u);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{5})) << "the press loop reports once, after the release";
    dialog.removeChild(&arrow);
    dialog.hide();
}

// The press at (110, 110) grabs the popup 10 pixels in from its corner at (100, 100). The last
// move to (790, 505) would put the corner at (780, 495), which is held back to 800 - 200 = 600 and
// 512 - 100 = 412.
TEST_F(ModalLoopTest, ADraggedPopupFollowsThePointerAndStaysInsideTheClientArea) {
    startScreen("press 110 110\nwait 20\nmove 300 200\nwait 20\nmove 790 505\nwait 20\nrelease 790 505\n"
                "wait 20\nkey esc\n");
    RecordingPopup dialog(0x001F);
    openDialog(dialog, {100, 100, 200, 100});
    std::vector<Point> path;
    dialog.handler = [&](EventRecord& e) {
        if (e.type == kEventLeftButton && e.code == dialog.id) {
            // Returns only once the drag is over, which is why the first position noted is already
            // the final one.
            dialog.dragWindow();
            path.push_back(dialog.windowPosition());
        }
        if (e.type == kEventKey && e.code == 27) requestModalExit();
    };
    EXPECT_EQ(runModal(mainWindow()), -1);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), (Point{600, 412})) << "the grab point kept, the corner clamped";
    EXPECT_EQ(dialog.windowPosition(), (Point{600, 412}));
    EXPECT_EQ(pixel(700, 450), 0x001F);
    EXPECT_EQ(pixel(150, 150), 0) << "the old place shows what was under it";
    dialog.hide();
    EXPECT_EQ(pixel(700, 450), 0);
    // Hiding the popup must give back the pixels saved from under it and leave the save stack
    // empty.
    EXPECT_EQ(popupSaveTop(), 0u);
}

// Seven waits of 50 ms add up to the 350 ms that the time check starts from. The dialog covers
// (100, 100) to (350, 280), so the click at (390, 290) misses it but lands on the window below. OK
// begins at (260, 260) on the screen, which puts the last click inside it.
TEST_F(ModalLoopTest, ADialogSessionOfWheelRightClickKeysAndAClickOnItsButton) {
    startScreen(
        "move 150 150\n"
        "wait 50\nwheel 2\n"
        "wait 50\nwheel -1\n"
        "wait 50\nrclick 150 150\n"
        "wait 50\nclick 390 290\n"    // outside the dialog: refused, nothing below gets it
        "wait 50\nkey tab\n"
        "wait 50\nclick 150 150\n"    // the background
        "wait 50\nclick 270 270\n");  // the OK button
    RecordingPopup dialog;
    openDialog(dialog, {100, 100, 250, 180});
    Control ok(1, 160, 160, 56, 24);
    dialog.addChild(&ok);
    qvtest::RecordingWindow below;
    below.placeWindow(mainWindow(), 9, 0, 0, 0, 800, 512);
    below.show();
    dialog.show();  // raised above it again
    std::vector<std::string> log;
    dialog.handler = [&](EventRecord& e) {
        switch (e.type) {
            case kEventLeftButton:
                log.push_back("left " + std::to_string(e.code));
                if (e.code == 1) setModalResult(1);
                break;
            case kEventRightButton: log.push_back("right " + std::to_string(e.code)); break;
            case kEventWheel: log.push_back("wheel " + std::to_string(e.wheelSteps)); break;
            case kEventKey: log.push_back("key " + std::to_string(e.code)); break;
            default: break;
        }
    };
    EXPECT_EQ(runModal(mainWindow()), 1);
    EXPECT_GE(now(), 350u + plat::kHeadlessClickHold) << "the loop waits for the click to be let go";
    // Each poll offers a held button again: collapse repeats for the comparison.
    std::vector<std::string> distinct;
    // Only neighbours that are equal are merged, so the order of different events still counts.
    for (const std::string& s : log) {
        if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
    }
    // The refused click leaves no entry between the right click and the Tab. Clicks on the
    // background carry 0xF001, those on the button its id, 1.
    EXPECT_EQ(distinct, (std::vector<std::string>{"wheel 2", "wheel -1", "right " + std::to_string(0xF001),
                                                  "key 9", "left " + std::to_string(0xF001), "left 1"}));
    EXPECT_EQ(below.ofType(kEventLeftButton).size(), 0u);
    dialog.removeChild(&ok);
    dialog.hide();
    below.hide();
}

}  // namespace
