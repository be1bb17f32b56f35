// The waits outside the modal loop, on the headless back end's clock and script.
#include "ui/InputWaits.h"

#include <gtest/gtest.h>

#include "engine/CursorManager.h"
#include "engine/MainWindowInput.h"
#include "engine/TextCanvas.h"
#include "tests/ui/ToolkitFixture.h"

namespace {

using namespace qv;

// Drives the input waits with scripted keys, clicks and holds, and checks what each wait returns,
// when it returns on the simulated clock, and what input it leaves behind. A test starts a screen
// with a script, in some cases pumps a few milliseconds so that a button is already down, and then
// calls a wait. A second call often follows to show that the first used the input up. Times are
// compared with the script's own, so startScreen must come before the wait in each round of a
// loop.
class InputWaitsTest : public qvtest::ToolkitFixture {
protected:
    void TearDown() override {
        // The last test installs waits for the text escapes; putting empty ones back before the
        // screen goes keeps them from reaching into the next test.
        setPrintWaits({});
        ToolkitFixture::TearDown();
    }
};

TEST_F(InputWaitsTest, ZeroTenthsReturnsAtOnceWithoutPumping) {
    startScreen();
    plat::postMessage(mainWindow(), plat::WM_CHAR, 'a', 0);
    const std::uint64_t before = now();
    // The posted character is the witness: a wait that pumped even one message would leave the
    // queue shorter than this count.
    const std::size_t queued = headless().queuedMessageCount();
    EXPECT_EQ(waitInputOrTenths(0, mainWindow()), 0);
    EXPECT_EQ(now(), before);
    EXPECT_EQ(headless().queuedMessageCount(), queued);
}

TEST_F(InputWaitsTest, ATimedWaitRunsOutAfterSixFramesATenth) {
    startScreen();
    const std::uint64_t start = now();
    EXPECT_EQ(waitInputOrTenths(3, mainWindow()), 0);
    // Eighteen frames of 16 ms, each followed by the input queries (a message pumped each).
    EXPECT_GE(now() - start, 18u * 16u);
    // The upper bound of 360 ms leaves each of the eighteen frames four milliseconds beyond its 16
    // for the pumped messages.
    EXPECT_LE(now() - start, 18u * 20u);
}

TEST_F(InputWaitsTest, AKeyEndsATimedWaitAndTheQueuesAreEmptiedAfterIt) {
    startScreen("wait 100\nkey a\nkey b\n");
    // The limit is about 960 ms, so a return near 100 can come from the key alone.
    EXPECT_EQ(waitInputOrTenths(10, mainWindow()), 1);
    EXPECT_GE(now(), 100u);
    EXPECT_LE(now(), 120u);
    pumpAllMessages();
    EXPECT_EQ(screen().charQueue().count, 0) << "only what came after the wait may be left";
    EXPECT_EQ(waitSecondsOrInput(1, mainWindow()), 0) << "the other key went with the first";
}

TEST_F(InputWaitsTest, AButtonHeldAsATimedWaitStartsIsWaitedOutThenCounts) {
    startScreen("press 10 10\nwait 300\nrelease 10 10\n");
    // The press has to be pumped before the wait starts. The wait's own tenth is over long before
    // the release at 300, yet the held button keeps it going and the result is still 1.
    pumpTo(5);
    EXPECT_EQ(waitInputOrTenths(1, mainWindow()), 1);
    EXPECT_GE(now(), 300u) << "the click counts once it is let go";
    EXPECT_EQ(screen().mouse().leftDown, 0);
}

TEST_F(InputWaitsTest, APressAndReleaseWithinAMillisecondCountOnceAsAClick) {
    // A tap on a touchpad: press and release between two of the waits' queries.
    struct Case {
        const char* script;
        // A plain function pointer takes lambdas without captures, so they ask mainWindowHandle()
        // for the window and not the fixture.
        int (*wait)();
    };
    const Case cases[] = {
        {"wait 50\npress 10 10\nrelease 10 10\n", [] { return waitInputOrTenths(5, mainWindowHandle()); }},
        {"wait 50\npress 10 10\nwait 1\nrelease 10 10\n", [] { return waitInputOrTenths(5, mainWindowHandle()); }},
        // The movie's wait reads the main window's buttons without asking for the pointer.
        {"wait 50\npress 10 10\nrelease 10 10\n", [] { return waitMainInputOrTenths(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        startScreen(c.script);
        EXPECT_EQ(c.wait(), 1);
        // The script's 50 ms, the longest time a short press is held back, and 20 ms for the frame
        // under way.
        EXPECT_LE(now(), 50u + plat::kPressHoldLimitMs + 20u);
        EXPECT_EQ(waitInputOrTenths(3, mainWindow()), 0) << "one click counts once";
    }
}

TEST_F(InputWaitsTest, AClickComingInWhileTheKeyIsTakenCounts) {
    // A timed wait looks at the buttons, then takes a key, each after a pumped message: a click
    // whose move is pumped by the first look and its press by the key's is not thrown away
    // with the flags. Every moment of two rounds of the wait is tried, on both waits.
    struct Case {
        const char* what;
        int (*wait)();
    };
    const Case cases[] = {
        {"the toolkit's", [] { return waitInputOrTenths(5, mainWindowHandle()); }},
        {"the movie's", [] { return waitMainInputOrTenths(5); }},
    };
    for (const Case& c : cases) {
        // Forty start times, 100 to 139, span two frames of 16 to 20 ms, so the click meets the
        // wait at each point of its round.
        for (std::uint64_t clickAt = 100; clickAt < 140; ++clickAt) {
            SCOPED_TRACE(std::string(c.what) + " wait, click at " + std::to_string(clickAt));
            startScreen("wait " + std::to_string(clickAt) + "\nclick 300 200\n");
            EXPECT_EQ(c.wait(), 1);
            EXPECT_LE(now(), clickAt + plat::kPressHoldLimitMs + 20);
            EXPECT_EQ(screen().mouse().leftDown, 0);
        }
    }
}

TEST_F(InputWaitsTest, BothButtonsTogetherCountAtOnceWithoutWaitingForTheirRelease) {
    startScreen("move 10 10\n");
    pumpTo(3);
    // Posted by hand with no release to follow: a wait for the buttons to come up would overrun
    // the five milliseconds allowed below.
    plat::postMessage(mainWindow(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, 0);
    plat::postMessage(mainWindow(), plat::WM_RBUTTONDOWN, plat::MK_LBUTTON | plat::MK_RBUTTON, 0);
    const std::uint64_t start = now();
    EXPECT_EQ(takeInput(mainWindow()), 1);
    EXPECT_LE(now() - start, 5u);
    EXPECT_EQ(screen().mouse().leftDown, 0) << "the flags are cleared";
    EXPECT_EQ(screen().mouse().rightDown, 0);
    EXPECT_EQ(takeInput(mainWindow()), 0);
}

TEST_F(InputWaitsTest, WaitingForNoInputTakesEveryQueuedKeyAndOutlastsAHeldButton) {
    startScreen("press 10 10\nwait 200\nrelease 10 10\n");
    pumpTo(3);
    // Five keys go straight into the screen's queue, so taking a single key would leave four and
    // fail the count below.
    for (int i = 0; i < 5; ++i) screen().pushKey(static_cast<std::uint16_t>('A' + i));
    waitNoInput(mainWindow());
    EXPECT_GE(now(), 200u);
    EXPECT_EQ(screen().keyQueue().count, 0);
    EXPECT_EQ(isMouseButtonDown(mainWindow()), 0);
}

TEST_F(InputWaitsTest, AClickOrKeyWaitEndsAfterTheClickIsLetGoAndStirsTheGenerator) {
    struct Case {
        const char* script;
        std::uint64_t earliest, latest;
        bool stirred;  // a fifth of a second passed without input
    };
    // In the third case the press at 100 ends the time without input, so the long hold up to 500
    // does not stir the generator.
    const Case cases[] = {
        {"wait 500\nclick 300 200\n", 500 + plat::kHeadlessClickHold, 560, true},
        {"wait 200\nkey enter\n", 200, 240, false},
        {"wait 100\npress 300 200\nwait 400\nrelease 300 200\n", 500, 520, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        startScreen(c.script);
        setRandomStir(1);
        // A known seed makes the stirring visible: a seed other than 7 afterwards means the wait
        // changed it.
        setRandomSeed(7);
        waitClickOrKey(mainWindow());
        EXPECT_GE(now(), c.earliest);
        EXPECT_LE(now(), c.latest);
        EXPECT_EQ(randomSeed() != 7u, c.stirred);
        EXPECT_EQ(isMouseButtonDown(mainWindow()), 0);
    }
}

TEST_F(InputWaitsTest, WaitsOnAWindowWithoutAScreenReturnAtOnce) {
    startScreen();
    const std::uint64_t start = now();
    waitClickOrKey(999);
    waitRelease(999);
    waitNoInput(999);
    EXPECT_EQ(takeInput(999), 0);
    EXPECT_EQ(isMouseButtonDown(999), 0);
    EXPECT_LE(now() - start, 2u);
}

TEST_F(InputWaitsTest, TheTextEscapesWaitThroughTheInstalledWaits) {
    startScreen("wait 100\nkey a\nwait 200\nclick 10 10\n");
    installPrintWaits();
    // Taken before the waits run, so a waiting cursor left behind would show as a higher count at
    // the end.
    const int maps = cursorMapCount();
    Window w;
    w.placeWindow(mainWindow(), 1, 0, 0, 0, 100, 40);
    w.putText("\x1bV", 10);
    EXPECT_GE(now(), 100u) << "the pause ends on the key";
    EXPECT_LE(now(), 120u);
    w.putText("\x1bW", 10);
    EXPECT_GE(now(), 300u + plat::kHeadlessClickHold) << "the click wait lasts until the click is let go";
    EXPECT_LE(now(), 360u);
    EXPECT_EQ(cursorMapCount(), maps) << "the waiting cursor is taken away again";
    w.putText("\x1bV", 10);
    EXPECT_GE(now(), 300u + 500u) << "with no input the pause lasts half a second";
}

}  // namespace
