// Polling a Screen: the recorded input, the one event a poll makes, and its way down the
// windows and into their children; driven by the headless back end's script and clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ToolkitFixture.h"

namespace {

using namespace qv;
using qvtest::RecordingPopup;
using qvtest::RecordingWindow;
using Types = std::vector<std::int32_t>;

// Drives a Screen by a script and a virtual clock. pumpTo lets the scripted input arrive, a poll
// then makes at most one event of it, and the recording windows note what reaches them.
class EventRoutingTest : public qvtest::ToolkitFixture {
protected:
    // One poll at the given virtual time; its result in polled.
    EventRecord pollAt(std::uint64_t time) {
        pumpTo(time);
        EventRecord event;
        polled = screen().pollScreenWithState(event);
        return event;
    }
    void postWheel(int delta) {
        // The wheel delta travels in the upper 16 bits of the first parameter. The cast to 16
        // unsigned bits keeps a negative delta from spreading its sign upwards: -60 becomes 0xFFC4
        // and is sent as 0xFFC40000.
        plat::postMessage(mainWindow(), plat::WM_MOUSEWHEEL,
                          static_cast<std::uintptr_t>(static_cast<std::uint16_t>(delta)) << 16, 0);
    }
    int polled = 0;
};

TEST_F(EventRoutingTest, WithoutInputAPollReturnsOnlyTheTickEveryFiftyMilliseconds) {
    startScreen();
    std::vector<std::uint32_t> ticks;
    const std::uint64_t start = now();
    // Nothing but the poll is called in this loop, so it ends only because polling moves the
    // virtual clock on. In 200 ms four ticks fit, or five depending on when the first falls due;
    // the gap may exceed 50 by the few milliseconds between two polls.
    while (now() < start + 200) {
        EventRecord e;
        if (screen().pollScreenWithState(e) != 0) {
            EXPECT_EQ(e.type, kEventTick);
            ticks.push_back(e.tick);
        }
    }
    ASSERT_GE(ticks.size(), 4u);
    ASSERT_LE(ticks.size(), 5u);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - ticks[i - 1], 50u);
        EXPECT_LE(ticks[i] - ticks[i - 1], 54u);
    }
}

TEST_F(EventRoutingTest, AHeldButtonGivesOneEventAPollUntilItIsLetGo) {
    startScreen("press 100 100\nwait 100\nrelease 100 100\n");
    RecordingWindow w;
    w.placeWindow(mainWindow(), 1, 0, 50, 60, 200, 200);
    w.show();
    w.seen.clear();
    int pollsWithClick = 0;
    // Polls on for 30 ms after the release at 100, so that a click reported too late would be
    // caught by the tick check below. The window stands at (50, 60), which turns the press at
    // (100, 100) into (50, 40).
    while (now() < 130) {
        EventRecord e;
        if (screen().pollScreenWithState(e) != 0 && e.type == kEventLeftButton) ++pollsWithClick;
    }
    const auto clicks = w.ofType(kEventLeftButton);
    EXPECT_GT(pollsWithClick, 20);
    EXPECT_EQ(static_cast<int>(clicks.size()), pollsWithClick);
    for (const auto& c : clicks) {
        EXPECT_EQ(c.code, 0xF001) << "no child took it: the window's own id";
        EXPECT_EQ(c.x, 50);
        EXPECT_EQ(c.y, 40);
        EXPECT_LT(c.tick, 101u);
    }
}

// A control that takes every press on it and reads the left button twice while it does, as a
// button reads it while it tracks the press.
struct ReadingControl : Control {
    ReadingControl() : Control(0x77, 0, 0, 200, 200) {}
    int onLeftButton(EventRecord& event) override {
        // The base decides first whether the press is taken, so a refused press leaves no
        // readings.
        if (Control::onLeftButton(event) == 0) return 0;
        Screen* s = screenOfWindow(mainWindowHandle());
        readings.push_back(s->isLeftButtonDown());
        readings.push_back(s->isLeftButtonDown());
        return 1;
    }
    std::vector<int> readings;
};

TEST_F(EventRoutingTest, APressLetGoBeforeAnyLookIsOfferedOnceAndReadsDownOnceToItsTaker) {
    // Each tap brings its release in the same step as its press: when a poll looks, the button
    // is up again. The first lands beside every window, the other two on the control.
    startScreen("wait 10\ntap 500 400\nwait 40\ntap 100 100\nwait 40\ntap 120 90\n");
    RecordingWindow w;
    w.placeWindow(mainWindow(), 1, 0, 50, 60, 200, 200);
    ReadingControl control;
    w.addChild(&control);
    w.show();
    w.seen.clear();
    int pollsWithClick = 0;
    while (now() < 150) {
        EventRecord e;
        if (screen().pollScreenWithState(e) != 0 && e.type == kEventLeftButton) ++pollsWithClick;
    }
    EXPECT_EQ(pollsWithClick, 2) << "each tap on the control once, the one beside it not offered again";
    const auto clicks = w.ofType(kEventLeftButton);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].code, 0x77);
    // Each tap adds two readings. The first still finds the button down although it is already up,
    // and uses that up, so the second finds it released.
    EXPECT_EQ(control.readings, (std::vector<int>{1, 0, 1, 0})) << "down once, then let go";
    EXPECT_EQ(screen().isLeftButtonDown(), 0);
    // The control is declared after the window and so destroyed before it; it has to leave the
    // window's children while it still exists.
    w.removeChild(&control);
}

TEST_F(EventRoutingTest, AModalTopWindowRefusesClicksOutsideItAndShieldsTheWindowsBelow) {
    startScreen("press 100 100\n");
    RecordingWindow below;
    below.placeWindow(mainWindow(), 1, 0, 0, 0, 400, 400);
    below.show();
    RecordingPopup modal;
    modal.placePopup(mainWindow(), 2, 500, 0, 100, 100);
    modal.show();
    below.seen.clear();
    modal.seen.clear();
    pumpTo(5);
    // The button is still held at (100, 100), over the lower window and outside the modal one. The
    // refused click must not use up the poll, or this key would have to wait for a later one.
    screen().pushKey('A');
    EventRecord e = pollAt(6);
    EXPECT_EQ(polled, 1);
    EXPECT_EQ(e.type, kEventKey) << "the key poll still runs in the same call";
    EXPECT_EQ(modal.types(), (Types{kEventKey}));
    EXPECT_EQ(modal.seen[0].code, 'A');
    for (int i = 0; i < 10; ++i) pollAt(7 + i);
    EXPECT_TRUE(below.seen.empty()) << "nothing below a modal window gets mouse or key input";
    EXPECT_EQ(modal.ofType(kEventLeftButton).size(), 0u);
    // Ticks are counted apart from seen, which is why seen can be empty here while ticks have
    // arrived.
    EXPECT_GT(below.ticks, 0) << "ticks reach every window, modal or not";
}

TEST_F(EventRoutingTest, AKeyNoWindowTakesIsLostAndAPlainTopWindowTakesEveryKey) {
    startScreen("key shift+a\n");
    pumpTo(3);
    ASSERT_EQ(screen().keyQueue().count, 1);
    pollAt(4);
    EXPECT_EQ(screen().keyQueue().count, 0) << "consumed and lost";

    RecordingWindow w, under;
    under.placeWindow(mainWindow(), 2, 0, 0, 0, 10, 10);
    under.show();
    w.placeWindow(mainWindow(), 1, 0, 700, 500, 10, 10);
    w.show();
    // The top window covers just 10 x 10 pixels at (700, 500), yet it gets the key: keys go by
    // window order and not by the pointer's place.
    screen().pushKey(0x141);
    EventRecord e = pollAt(5);
    EXPECT_EQ(e.type, kEventKey);
    ASSERT_EQ(w.ofType(kEventKey).size(), 1u);
    EXPECT_EQ(w.ofType(kEventKey)[0].code, 0x141);
    EXPECT_EQ(under.ofType(kEventKey).size(), 0u);
}

TEST_F(EventRoutingTest, WheelStepsAreTheDeltaOverOneHundredTwentyTruncated) {
    startScreen("move 100 100\n");
    RecordingWindow w;
    w.placeWindow(mainWindow(), 1, 0, 0, 0, 800, 512);
    w.show();
    // The division drops the fraction towards zero: 359 / 120 gives 2, and -60 / 120 gives 0 and
    // not -1. A delta of 60 still makes a wheel event, with zero steps.
    const struct {
        int delta;
        std::int16_t steps;
    } cases[] = {{60, 0}, {120, 1}, {359, 2}, {-60, 0}, {-240, -2}};
    std::uint64_t t = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        w.seen.clear();
        pumpTo(t);
        postWheel(c.delta);
        EventRecord e;
        // A poll may return a due tick in place of the wheel, so ticks are skipped. The time t
        // runs on through all cases, as the clock moves only forwards.
        do {
            e = pollAt(++t);
        } while (e.type == kEventTick);
        ASSERT_EQ(w.ofType(kEventWheel).size(), 1u);
        EXPECT_EQ(w.ofType(kEventWheel)[0].wheelSteps, c.steps);
        EXPECT_EQ(screen().mouse().wheelPending, 0) << "a notch is offered once";
    }
}

TEST_F(EventRoutingTest, AWheelNotchNobodyTakesIsDropped) {
    startScreen("move 100 100\n");
    pumpTo(3);
    postWheel(120);
    pollAt(4);
    pollAt(5);
    EXPECT_EQ(screen().mouse().wheelPending, 0);
}

TEST_F(EventRoutingTest, TheSeventeenthKeyBeforeAPollIsDropped) {
    startScreen();
    // The queue holds 16 keys and refuses further ones instead of pushing out the oldest: 0x41 to
    // 0x50 stay and 0x51 is lost.
    for (int i = 0; i < 17; ++i) screen().pushKey(static_cast<std::uint16_t>(0x41 + i));
    std::vector<int> keys;
    std::int16_t code = 0;
    while (screen().popKey(code) != 0) keys.push_back(code);
    ASSERT_EQ(keys.size(), 16u);
    EXPECT_EQ(keys.front(), 0x41);
    EXPECT_EQ(keys.back(), 0x50);
}

TEST_F(EventRoutingTest, WhileTheSystemWindowIsInactiveButtonsReadUpAndThePointerIsNowhere) {
    startScreen("press 100 100\n");
    RecordingWindow w;
    w.placeWindow(mainWindow(), 1, 0, 0, 0, 800, 512);
    w.show();
    pumpTo(3);
    EXPECT_EQ(screen().isLeftButtonDown(), 1);
    // sendMessage reaches the window procedure at once, without pumping. A parameter of 0 means
    // deactivated and 1 activated; no new press comes in between, so the final reading shows that
    // the held state was kept.
    plat::sendMessage(mainWindow(), plat::WM_ACTIVATE, 0, 0);
    EXPECT_EQ(screen().isLeftButtonDown(), 0);
    EXPECT_EQ(screen().rawMousePosition(), (Point{-1, -1}));
    EXPECT_EQ(screen().localMousePosition(), (Point{-1, -1}));
    w.seen.clear();
    for (int i = 0; i < 5; ++i) pollAt(4 + i);
    EXPECT_EQ(w.ofType(kEventLeftButton).size(), 0u);
    plat::sendMessage(mainWindow(), plat::WM_ACTIVATE, 1, 0);
    EXPECT_EQ(screen().isLeftButtonDown(), 1) << "the flag was only hidden";
}

TEST_F(EventRoutingTest, AButtonHeldWhileThePointerLeavesReadsAsLetGoUntilTheNextPress) {
    startScreen("press 100 100\nwait 10\nmove 900 100\nwait 10\nmove 100 100\nwait 10\nrelease 100 100\n"
                "wait 10\npress 100 100\n");
    pumpTo(5);
    EXPECT_EQ(screen().isLeftButtonDown(), 1);
    EXPECT_EQ(screen().rawMousePosition(), (Point{100, 100}));
    // The checks at 5, 15, 25 and 45 ms fall between the script's steps at 10, 20, 30 and 40. At
    // 25 the script has not yet released the button, but leaving the canvas has already ended the
    // press.
    pumpTo(15);
    EXPECT_EQ(screen().rawMousePosition(), (Point{-1, -1}));
    EXPECT_EQ(screen().isLeftButtonDown(), 0);
    pumpTo(25);
    EXPECT_EQ(screen().isLeftButtonDown(), 0) << "back inside, still let go";
    pumpTo(45);
    EXPECT_EQ(screen().isLeftButtonDown(), 1);
}

TEST_F(EventRoutingTest, ChildrenAreOfferedClicksLastToFirstAndTheTakerIdIsReported) {
    startScreen("press 140 140\nwait 20\nrelease 140 140\nwait 20\npress 115 115\nwait 20\nrelease 115 115\n"
                "wait 20\npress 250 120\nwait 20\nrelease 250 120\nwait 20\npress 290 190\nwait 20\n"
                "release 290 190\nwait 20\nrclick 140 140\n");
    RecordingPopup dialog;
    dialog.placePopup(mainWindow(), 10, 100, 100, 200, 100);
    Control first(1, 10, 10, 50, 50), second(2, 30, 30, 50, 50);
    RecordingWindow child;
    child.placeWindow(mainWindow(), 3, kChildWindowFlags, 120, 10, 50, 50);
    dialog.addChild(&first);
    dialog.addChild(&second);
    dialog.addChild(&child);
    dialog.show();
    struct Step {
        std::uint64_t time;
        std::int32_t type, code, x, y;
    };
    // The script presses at 0, 40, 80 and 120 ms, holding 20 ms each time, and right-clicks at
    // 160; each step polls shortly after. The dialog stands at (100, 100), so 250, 120 is (150,
    // 20) in it and (30, 10) in the child window at (120, 10). Controls report their plain id,
    // windows 0xF000 plus theirs: 0xF00A is the dialog itself.
    const Step steps[] = {
        {10, kEventLeftButton, 2, 40, 40},        // both contain it: the later child
        {50, kEventLeftButton, 1, 15, 15},
        {90, kEventLeftButton, 0xF003, 30, 10},   // the child window, in its coordinates
        {130, kEventLeftButton, 0xF00A, 190, 90},  // the background
        {165, kEventRightButton, 2, 40, 40},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        dialog.seen.clear();
        const EventRecord e = pollAt(s.time);
        EXPECT_EQ(polled, 1);
        ASSERT_EQ(dialog.seen.size(), 1u);
        EXPECT_EQ(dialog.seen[0].type, s.type);
        EXPECT_EQ(dialog.seen[0].code, s.code);
        EXPECT_EQ(dialog.seen[0].x, s.x);
        EXPECT_EQ(dialog.seen[0].y, s.y);
        EXPECT_EQ(e.code, s.code);
    }
    ASSERT_EQ(child.ofType(kEventLeftButton).size(), 1u) << "a child window that takes a click hears of it";
    EXPECT_EQ(child.ofType(kEventLeftButton)[0].code, 0xF003);
    // The children are declared after the dialog and destroyed first, so they are taken out of it
    // before the test ends.
    dialog.hide();
    dialog.removeChild(&first);
    dialog.removeChild(&second);
    dialog.removeChild(&child);
}

TEST_F(EventRoutingTest, WithBothButtonsDownOnlyTheLeftIsOffered) {
    startScreen("move 100 100\n");
    RecordingWindow w;
    w.placeWindow(mainWindow(), 1, 0, 0, 0, 800, 512);
    w.show();
    pumpTo(3);
    plat::postMessage(mainWindow(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 0);
    plat::postMessage(mainWindow(), plat::WM_RBUTTONDOWN, plat::MK_LBUTTON | plat::MK_RBUTTON, 0);
    // Both posted messages are delivered by this one pump, before any poll looks, so the next poll
    // finds the two buttons down together.
    pumpTo(5);
    w.seen.clear();
    pollAt(6);
    EXPECT_EQ(w.types(), (Types{kEventLeftButton}));
}

TEST_F(EventRoutingTest, TicksGiveEachWindowThePointerInItsOwnCoordinates) {
    startScreen("move 130 140\n");
    RecordingWindow far, near;
    far.placeWindow(mainWindow(), 1, 0, 0, 0, 50, 50);
    near.placeWindow(mainWindow(), 2, kWindowModal, 100, 100, 50, 50);
    far.show();
    near.show();
    pumpTo(60);  // a tick is due
    EventRecord e = pollAt(61);
    ASSERT_EQ(e.type, kEventTick);
    EXPECT_EQ(near.lastTick.x, 30);
    EXPECT_EQ(near.lastTick.y, 40);
    // The far window gets its tick although it lies under a modal one and the pointer is outside
    // its 50 x 50 pixels. Its origin is (0, 0), so the coordinates stay as they are.
    EXPECT_EQ(far.lastTick.x, 130);
    EXPECT_EQ(far.lastTick.y, 140);
    EXPECT_EQ(far.ticks, 1);
}

TEST_F(EventRoutingTest, EachPollStirsTheRandomGeneratorWhileStirringIsOn) {
    startScreen();
    // Takes exactly one step from seed 5 as the reference. Going back to the same seed then shows
    // whether a poll draws no number or just one.
    setRandomSeed(5);
    nextRandom();
    const std::uint32_t afterOne = randomSeed();
    setRandomSeed(5);
    EventRecord e;
    screen().pollScreen(e);
    EXPECT_EQ(randomSeed(), 5u) << "stirring off";
    setRandomStir(1);
    screen().pollScreen(e);
    EXPECT_EQ(randomSeed(), afterOne);
}

std::intptr_t otherProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return handleScreenWindowMessage(w, m, wp, lp);
}

TEST_F(EventRoutingTest, APassOverTheScreensStopsAtTheFirstWithAnEvent) {
    startScreen();
    plat::WindowSpec spec;
    spec.className = "Ticket";
    spec.title = "Ticket";
    spec.proc = otherProc;
    const plat::WindowHandle other = plat::backend().createWindow(spec);
    createScreen(other, 200, 100, 0);
    RecordingWindow onMain, onOther;
    onMain.placeWindow(mainWindow(), 1, 0, 0, 0, 10, 10);
    onOther.placeWindow(other, 2, 0, 0, 0, 10, 10);
    onMain.show();
    onOther.show();
    pumpTo(100);
    screen().pushKey('X');
    screenOfWindow(other)->pushKey('Y');
    dispatchEvents();
    EXPECT_EQ(onMain.ofType(kEventKey).size(), 1u);
    EXPECT_EQ(onOther.ofType(kEventKey).size(), 0u);
    // The main Screen may use up several passes with its own ticks before the second one has its
    // turn. The limit of 20 makes a failure end the loop instead of hanging it.
    for (int i = 0; i < 20 && onOther.ofType(kEventKey).empty(); ++i) dispatchEvents();
    EXPECT_EQ(onOther.ofType(kEventKey).size(), 1u) << "the second Screen's turn comes";
    onOther.hide();
    closeScreen(other);
}

}  // namespace
