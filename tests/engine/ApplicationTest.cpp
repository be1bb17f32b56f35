/*
 * Drives the application's window handling, key queues, mouse state, frame waits and shutdown
 * through a recording back end instead of a real desktop. The fixture installs that back end,
 * creates a main window whose procedure forwards to the main-window handler, and initialises the
 * application on it. Tests then send messages straight to a window, or post them and pump, and
 * read the effects from the window's Screen or from what the back end recorded. The application
 * state and the installed back end are global, so teardown closes the main Screen and removes the
 * back end; the last test depends on finding none installed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "platform/Messages.h"
#include "tests/support/RecordingBackend.h"

namespace {

using qvtest::RecordingBackend;

std::intptr_t applicationTestProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return qv::handleMainWindowMessage(w, m, wp, lp);
}
std::intptr_t otherProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp,
                        std::intptr_t lp) {
    return qv::handleScreenWindowMessage(w, m, wp, lp);
}

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before ownership moves away, so tests can still set the clock
        // and key state and read the recorded events.
        backend = owned.get();
        plat::setBackend(std::move(owned));
        qv::constructApplication();
        plat::WindowSpec spec;
        spec.proc = applicationTestProc;
        main = backend->createWindow(spec);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can assume the
        // main window has a Screen.
        ASSERT_EQ(qv::initApplication(main, 800, 512, nullptr), 1);
    }
    void TearDown() override {
        // Runs while the back end is still installed. The result is ignored because a test may
        // already have closed this Screen.
        qv::closeScreen(main);
        plat::setBackend(nullptr);
    }
    plat::WindowHandle addOtherScreen() {
        plat::WindowSpec spec;
        spec.proc = otherProc;
        const plat::WindowHandle other = backend->createWindow(spec);
        qv::createScreen(other, 200, 100, 0);
        return other;
    }
    // Delivers the message directly, without the queue, so its effect can be checked on the next
    // line. Tests of pumping use postMessage instead.
    void send(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp = 0, std::intptr_t lp = 0) {
        plat::sendMessage(w, m, wp, lp);
    }

    RecordingBackend* backend = nullptr;
    plat::WindowHandle main = 0;
};

TEST_F(ApplicationTest, InitialisationMakesTheCentredMainScreen) {
    EXPECT_EQ(qv::screenCount(), 1);
    ASSERT_NE(qv::screenOfWindow(main), nullptr);
    EXPECT_EQ(qv::screenOfWindow(main)->surface().width(), 800);
    EXPECT_EQ(backend->events.back(), "size 1 800x512 centred");
    // A zero window handle is refused with 0.
    EXPECT_EQ(qv::initApplication(0, 800, 512, nullptr), 0);
}

TEST_F(ApplicationTest, WaitFramesWaitsWholeFramesWhilePumping) {
    struct Case {
        int frames;
        std::uint32_t atLeast;
    };
    // The minimum is frames * 1000 / 60 milliseconds, rounded down: 2 frames give 33, 3 give 50.
    // Zero and negative counts must not wait.
    for (const Case c : {Case{1, 16}, Case{2, 33}, Case{3, 50}, Case{60, 1000}, Case{0, 0},
                         Case{-4, 0}}) {
        const std::uint32_t start = backend->clock;
        backend->postMessage({main, plat::WM_CHAR, 'a', 0});
        qv::waitFrames(c.frames);
        const std::uint32_t waited = backend->clock - start;
        EXPECT_GE(waited, c.atLeast) << c.frames;
        // One millisecond of overshoot is allowed.
        EXPECT_LE(waited, c.atLeast + 1) << c.frames;
        if (c.frames > 0) {
            EXPECT_TRUE(backend->queue.empty()) << "the wait pumps";
        }
        // A wait of zero or fewer frames may leave the posted character behind, so it is removed
        // before the next case.
        backend->queue.clear();
    }
}

TEST_F(ApplicationTest, WaitFramesSurvivesTheTickCountWrapping) {
    // The clock starts 8 ms before the 32-bit wrap. Three frames are 50 ms, so it must end at 42;
    // comparing against an absolute end time instead of the elapsed difference would go wrong
    // here.
    backend->clock = 0xFFFFFFF8u;
    qv::waitFrames(3);
    EXPECT_EQ(backend->clock, 0xFFFFFFF8u + 50u);
}

TEST_F(ApplicationTest, KeysAreQueuedWithTheirModifiers) {
    // Modifiers are taken from the back end's key state when the key message arrives, so they are
    // set before the send and cleared between cases.
    backend->keysDown[plat::VK_SHIFT] = true;
    backend->keysDown[plat::VK_CONTROL] = true;
    send(main, plat::WM_KEYDOWN, 'A');
    send(main, plat::WM_KEYDOWN, plat::VK_SHIFT);  // the modifier itself queues nothing
    backend->keysDown.clear();
    backend->keysDown[plat::VK_MENU] = true;
    send(main, plat::WM_SYSKEYDOWN, plat::VK_F4);
    backend->keysDown.clear();
    send(main, plat::WM_KEYDOWN, plat::VK_CONTROL);
    send(main, plat::WM_KEYDOWN, plat::VK_MENU);
    send(main, plat::WM_CHAR, 0x1B2);  // the character queue keeps the low byte

    qv::Screen* screen = qv::screenOfWindow(main);
    std::int16_t code = 0;
    ASSERT_EQ(screen->keyQueue().pop(code), 1);
    // 'A' is 0x41, and Shift and Control together add 0x300. Below, F4 is 0x73 and Alt adds 0x400.
    EXPECT_EQ(code, 0x341);
    ASSERT_EQ(screen->keyQueue().pop(code), 1);
    EXPECT_EQ(code, 0x473);
    EXPECT_EQ(screen->keyQueue().pop(code), 0);
    ASSERT_EQ(screen->charQueue().pop(code), 1);
    EXPECT_EQ(code, 0xB2);
}

TEST_F(ApplicationTest, KeyQueueDropsThe17thKey) {
    // Sends 'A' to 'Q'. The queue holds 16, so 'A' to 'P' stay in order and the newest key, 'Q',
    // is lost rather than the oldest.
    for (int i = 0; i < 17; ++i) send(main, plat::WM_KEYDOWN, 'A' + i);
    qv::KeyQueue& keys = qv::screenOfWindow(main)->keyQueue();
    EXPECT_EQ(keys.count, 16);
    std::int16_t code = 0;
    for (int i = 0; i < 16; ++i) {
        ASSERT_EQ(keys.pop(code), 1);
        EXPECT_EQ(code, 'A' + i);
    }
}

TEST_F(ApplicationTest, CloseHandlerIsNotReenteredWhileItRuns) {
    // Static because the handler lambda captures nothing; the count is reset below so that a
    // repeated run starts from zero.
    static int runs = 0;
    static plat::WindowHandle window = 0;
    runs = 0;
    window = main;
    qv::setCloseHandler([] {
        ++runs;
        // A second close while the handler's box is open finds no handler.
        plat::sendMessage(window, plat::WM_CLOSE, 0, 0);
    });
    send(main, plat::WM_CLOSE);
    EXPECT_EQ(runs, 1);
    // The handler must be back in place once its first run has returned, so this close raises the
    // count to 2.
    send(main, plat::WM_CLOSE);
    EXPECT_EQ(runs, 2);
    EXPECT_NE(qv::screenOfWindow(main), nullptr) << "the window is never destroyed on close";
    qv::setCloseHandler(nullptr);
    send(main, plat::WM_CLOSE);
    EXPECT_EQ(runs, 2);
}

TEST_F(ApplicationTest, MouseButtonsAreRecordedOnTheirScreenAndClearedOnOthers) {
    const plat::WindowHandle other = addOtherScreen();
    qv::Screen* first = qv::screenOfWindow(main);
    qv::Screen* second = qv::screenOfWindow(other);
    send(main, plat::WM_LBUTTONDOWN);
    send(main, plat::WM_RBUTTONDOWN);
    EXPECT_EQ(first->mouse().leftDown, 1);
    EXPECT_EQ(first->mouse().rightDown, 1);
    // A left press on one screen clears both button flags on the other, not just the left one.
    send(other, plat::WM_LBUTTONDOWN);
    EXPECT_EQ(first->mouse().leftDown, 0);
    EXPECT_EQ(first->mouse().rightDown, 0);
    EXPECT_EQ(second->mouse().leftDown, 1);
    send(other, plat::WM_LBUTTONUP);
    EXPECT_EQ(second->mouse().leftDown, 0);
    send(main, plat::WM_LBUTTONDBLCLK);  // double clicks are not button messages here
    EXPECT_EQ(first->mouse().leftDown, 0);

    // The wheel distance is the signed high word: 0xFF88 reads as -120.
    send(main, plat::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(0xFF88u) << 16);
    EXPECT_EQ(first->mouse().wheelDelta, -120);
    EXPECT_EQ(first->mouse().wheelPending, 1);
}

TEST_F(ApplicationTest, MinimiseSuspendsBlitsAndRestoreCopiesTheWholeSurfaceOnce) {
    qv::Surface& surface = qv::screenOfWindow(main)->surface();
    send(main, plat::WM_SIZE, plat::SIZE_MINIMIZED);
    const int before = backend->presents;
    surface.addDirtyRect(0, 0, 10, 10);
    EXPECT_EQ(backend->presents, before) << "nothing reaches a minimised window";
    send(main, plat::WM_SIZE, plat::SIZE_RESTORED);
    // Restoring presents once, covering the full 800x512 rather than the 10x10 rectangle marked
    // while minimised.
    EXPECT_EQ(backend->presents, before + 1);
    EXPECT_EQ(backend->lastPresent.w, 800);
    EXPECT_EQ(backend->lastPresent.h, 512);
    // rfind with position 0 is a prefix test, so whatever follows the size is ignored.
    EXPECT_EQ(backend->events.back().rfind("size 1 800x512", 0), 0u);
    send(main, plat::WM_SIZE, plat::SIZE_RESTORED);  // not suspended: nothing more
    EXPECT_EQ(backend->presents, before + 1);
}

TEST_F(ApplicationTest, ActivationEnablesAndDisablesInput) {
    send(main, plat::WM_ACTIVATE, plat::WA_INACTIVE);
    EXPECT_EQ(qv::screenOfWindow(main)->inputEnabled(), 0);
    send(main, plat::WM_ACTIVATE, 0x10002);  // only the low word counts
    // The low word of 0x10002 is 2, and that value is kept rather than reduced to 1.
    EXPECT_EQ(qv::screenOfWindow(main)->inputEnabled(), 2);
}

TEST_F(ApplicationTest, WheelLinesComeFromTheSystemSettingElseThree) {
    EXPECT_EQ(qv::wheelScrollLines(), 3u);
    backend->wheelLines = 5;
    send(main, plat::WM_WININICHANGE, 104);  // another setting: nothing read
    EXPECT_EQ(qv::wheelScrollLines(), 3u);
    send(main, plat::WM_WININICHANGE, plat::SPI_SETWHEELSCROLLLINES);
    EXPECT_EQ(qv::wheelScrollLines(), 5u);
}

TEST_F(ApplicationTest, ClosingScreens) {
    const plat::WindowHandle other = addOtherScreen();
    const plat::WindowHandle third = addOtherScreen();
    EXPECT_EQ(qv::screenCount(), 3);
    // An unknown handle returns 0 and leaves the count alone.
    EXPECT_EQ(qv::closeScreen(999), 0);
    EXPECT_EQ(qv::closeScreen(other), 1);
    EXPECT_EQ(qv::screenOfWindow(other), nullptr);
    EXPECT_EQ(qv::screenCount(), 2);
    // A second window's destruction closes only its own Screen.
    send(third, plat::WM_DESTROY);
    EXPECT_EQ(qv::screenOfWindow(third), nullptr);
    EXPECT_NE(qv::firstScreen(), nullptr);
    EXPECT_EQ(qv::mainWindowHandle(), main);
    EXPECT_EQ(qv::closeScreen(main), 1);
    EXPECT_EQ(qv::screenCount(), 0);
    EXPECT_EQ(qv::firstScreen(), nullptr);
    // Without its Screen the main window is no longer the application's: code that asks for
    // it (after a test, with a back end since replaced) finds none.
    EXPECT_EQ(qv::mainWindowHandle(), 0u);
}

TEST_F(ApplicationTest, MessagesForAWindowWithoutScreenAreHarmless) {
    for (std::uint32_t m : {plat::WM_PAINT, plat::WM_SETFOCUS, plat::WM_SIZE, plat::WM_KEYDOWN,
                            plat::WM_CHAR, plat::WM_LBUTTONDOWN, plat::WM_MOUSEWHEEL,
                            plat::WM_ACTIVATE}) {
        // No Screen has handle 4242, so each handler must cope with a failed lookup and still
        // return 0.
        EXPECT_EQ(qv::handleMainWindowMessage(4242, m, 1, 0), 0);
    }
}

TEST_F(ApplicationTest, PumpOneMessageDispatchesAtMostOne) {
    backend->postMessage({main, plat::WM_CHAR, 'x', 0});
    backend->postMessage({main, plat::WM_CHAR, 'y', 0});
    qv::pumpOneMessage();
    EXPECT_EQ(backend->queue.size(), 1u);
    // The result is 0 both for dispatching the last message and for an empty queue, so it cannot
    // tell the two apart.
    EXPECT_EQ(qv::pumpOneMessage(), 0);
    EXPECT_EQ(qv::pumpOneMessage(), 0) << "an empty queue";
    backend->postMessage({main, plat::WM_CHAR, 'x', 0});
    backend->postMessage({main, plat::WM_CHAR, 'y', 0});
    qv::pumpAllMessages();
    EXPECT_TRUE(backend->queue.empty());
}

TEST_F(ApplicationTest, ExitingTwiceEndsTheProcessOnceWithTheFirstCode) {
    // The main window's WM_DESTROY calls exitApplication (1) from inside the first call.
    EXPECT_EXIT(qv::exitApplication(7), testing::ExitedWithCode(7), "");
}

TEST(ApplicationWithoutBackend, PumpingDoesNothing) {
    ASSERT_FALSE(plat::hasBackend());
    EXPECT_EQ(qv::pumpOneMessage(), 0);
    qv::pumpAllMessages();
    // The tick count stays at 0 here, so a loop waiting for 83 ms to pass would never end;
    // returning at all is part of the check.
    qv::waitFrames(5);
    EXPECT_EQ(qv::currentTickCount(), 0u);
}

}  // namespace
