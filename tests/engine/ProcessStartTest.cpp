/*
 * Checks how the game starts, when it refuses to start and how its window answers messages,
 * against a back end that records boxes and events instead of showing them. The fixture installs
 * that back end, a runtime folder of its own and a shutdown counter, then constructs the
 * application. A test that needs a window calls startWindow and drives it with send. Tests set the
 * surroundings through fields such as bits and boxAnswers, then read boxes, events and queue.
 * Handles, flags and hooks are process-wide, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/Application.h"
#include "engine/MainWindowHooks.h"
#include "engine/ProcessStart.h"
#include "engine/Screen.h"
#include "platform/ExitCodes.h"
#include "platform/Instance.h"
#include "platform/Messages.h"
#include "platform/SjisLiteral.h"
#include "tests/support/RecordingBackend.h"

namespace {

using namespace plat::literals;
using qvtest::RecordingBackend;

// Has static storage, so the shutdown hook can count without capturing anything; SetUp zeroes it
// because it outlives a test.
int shutdowns = 0;

class ProcessStartTest : public testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before ownership moves to the platform layer; it is usable only
        // while that back end stays installed.
        backend = owned.get();
        plat::setBackend(std::move(owned));
        // The process id and the test name together keep test processes running side by side out
        // of each other's folder.
        runtime = std::filesystem::temp_directory_path() /
                  ("qv-start-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(runtime);
        plat::setRuntimeFolder(runtime.string());
        qv::constructApplication();
        qv::shutdownStarted = 0;
        qv::ticketWindowHandle = 0;
        shutdowns = 0;
        qv::GameEntryPoints entries;
        entries.shutdownGame = [] { ++shutdowns; };
        qv::setGameEntryPoints(entries);
    }
    // The window is closed while the back end is still installed, and the runtime folder goes
    // last, after the instance lock has been released.
    void TearDown() override {
        if (qv::mainWindowHandle() != 0) qv::closeScreen(qv::mainWindowHandle());
        plat::releaseInstanceLock();
        plat::setBackend(nullptr);
        qv::setGameEntryPoints({});
        std::filesystem::remove_all(runtime);
    }
    // The close handler is what makes WM_CLOSE ask through confirmQuit. A failed ASSERT here
    // leaves only this helper, not the calling test.
    void startWindow() {
        ASSERT_EQ(qv::initInstance(), 1);
        qv::setCloseHandler(qv::confirmQuit);
    }
    // Drops the message's result; a test that needs the answer, as for WM_QUERYOPEN, calls
    // plat::sendMessage itself.
    void send(std::uint32_t m, std::uintptr_t wp = 0, std::intptr_t lp = 0) {
        plat::sendMessage(qv::mainWindowHandle(), m, wp, lp);
    }

    RecordingBackend* backend = nullptr;
    std::filesystem::path runtime;
};

TEST_F(ProcessStartTest, HelpContextStackHolds29Entries) {
    // Thirty distinct contexts after the title's.
    const auto pushed = [](int i) { return qv::helpContextNumber(qv::kHelpContexts[i]); };
    const auto current = [] { return qv::helpContextNumber(qv::currentHelpContext()); };
    // The loops read index 30, so the table needs at least 31 entries.
    ASSERT_GE(std::size(qv::kHelpContexts), 31u);
    qv::resetHelpContexts();
    EXPECT_EQ(current(), 501);
    // The title takes one of the 29 places, so pushes 29 and 30 are dropped and the top stays at
    // push 28.
    for (int i = 1; i <= 30; ++i) qv::pushHelpContext(qv::kHelpContexts[i]);
    EXPECT_EQ(current(), pushed(28)) << "501 and the first 28 pushes fill the 29 places";
    qv::resetHelpContexts();
    // This pop removes the title and leaves the stack empty, which reads as 0; the next pop shows
    // that an empty stack tolerates another.
    qv::popHelpContext();
    EXPECT_EQ(current(), 0);
    qv::popHelpContext();
    EXPECT_EQ(current(), 0);
    for (int i = 1; i <= 30; ++i) qv::pushHelpContext(qv::kHelpContexts[i]);
    EXPECT_EQ(current(), pushed(29)) << "an empty stack keeps the first 29 pushes";
}

TEST_F(ProcessStartTest, DisplayChecks) {
    struct Case {
        int bits, width, height;
        int started;
        const char* box;
    };
    const Case cases[] = {
        {16, 800, 600, 1, nullptr},
        {24, 1024, 768, 1, nullptr},
        {32, 1920, 1080, 1, nullptr},
        {8, 1024, 768, 0, "High Color以上のディスプレイドライバを使用してください。"_sj},
        {16, 800, 599, 0, "Quorvelを起動するには\n800×600以上の表示能力が必要です。"_sj},
        {16, 799, 600, 0, "Quorvelを起動するには\n800×600以上の表示能力が必要です。"_sj},
    };
    // Each case gets a fresh back end and application, because a successful start leaves a window
    // open and recorded boxes would add up. The limits are inclusive: 800x600 at 16 bits starts,
    // while one pixel less in either direction is refused.
    for (const Case& c : cases) {
        SetUp();
        backend->bits = c.bits;
        backend->screenWidth = c.width;
        backend->screenHeight = c.height;
        if (c.started != 0) {
            EXPECT_EQ(qv::initInstance(), 1) << c.bits << " " << c.width << "x" << c.height;
        } else {
            EXPECT_EQ(qv::winMain(), plat::kExitFailure) << "a refused start is a failure to the launcher";
        }
        if (c.box == nullptr) {
            EXPECT_TRUE(backend->boxes.empty());
            EXPECT_EQ(qv::startBitsPerPixel, c.bits);
        } else {
            ASSERT_EQ(backend->boxes.size(), 1u);
            EXPECT_EQ(backend->boxes[0].text, c.box);
            EXPECT_EQ(backend->boxes[0].caption, "Quorvel 実行エラー"_sj.c_str());
            EXPECT_EQ(backend->boxes[0].buttons, plat::BoxButtons::Ok);
        }
        TearDown();
    }
}

// The result is 0 when there is no depth to read, 1 for exactly the wanted depth and 2 for a
// deeper one. With 0 the output keeps its old value, here -1.
TEST_F(ProcessStartTest, ColourDepthResults) {
    int bits = -1;
    backend->bits = 0;  // no display to ask
    EXPECT_EQ(qv::checkColourDepth(16, bits), 0);
    EXPECT_EQ(bits, -1);
    backend->bits = 16;
    EXPECT_EQ(qv::checkColourDepth(16, bits), 1);
    backend->bits = 24;
    EXPECT_EQ(qv::checkColourDepth(16, bits), 2);
    EXPECT_EQ(bits, 24);
}

TEST_F(ProcessStartTest, SecondInstanceIsRefusedSilently) {
    ASSERT_FALSE(plat::anotherInstanceRuns("Quorvel"));  // this test holds the lock now
    // The child is a real second process, while the parent goes on holding the lock taken above.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A second start: refused, nothing shown.
        auto owned = std::make_unique<RecordingBackend>();
        RecordingBackend* second = owned.get();
        plat::setBackend(std::move(owned));
        // The hand-over is no failure: the player's game is in front.
        const int code = qv::winMain();
        // An expectation failing in the child would not reach the parent's results, so the verdict
        // travels as the exit status. _Exit also skips the exit handlers inherited from the
        // parent.
        std::_Exit(code == plat::kExitQuit && second->boxes.empty() && second->events.empty() ? 0 : 1);
    }
    int status = 0;
    // Waiting first means the child's raise request has been made by the time it is looked for
    // below.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(plat::takeRaiseRequest()) << "the first instance is asked to come forward";
}

TEST_F(ProcessStartTest, QuitAsksAndCancelKeepsTheGame) {
    startWindow();
    backend->boxAnswers = {plat::kIdCancel};
    send(plat::WM_CLOSE);
    ASSERT_EQ(backend->boxes.size(), 1u);
    EXPECT_EQ(backend->boxes[0].text, "Quorvel を終了します。"_sj.c_str());
    EXPECT_EQ(backend->boxes[0].caption, "Quorvel の終了"_sj.c_str());
    EXPECT_EQ(backend->boxes[0].buttons, plat::BoxButtons::OkCancel);
    EXPECT_EQ(backend->boxes[0].icon, plat::BoxIcon::Information);
    EXPECT_EQ(shutdowns, 0);
    EXPECT_NE(qv::screenOfWindow(qv::mainWindowHandle()), nullptr);

    // A close arriving while the box is open shows no second box.
    backend->whileBoxOpen = [this] { send(plat::WM_CLOSE); };
    backend->boxAnswers = {plat::kIdOk};
    send(plat::WM_CLOSE);
    // One box from the cancelled close and one from this close; a nested box would make it three.
    EXPECT_EQ(backend->boxes.size(), 2u);
    EXPECT_EQ(shutdowns, 1);

    // Once the shutdown has begun the close button asks nothing.
    qv::shutdownStarted = 1;
    send(plat::WM_CLOSE);
    EXPECT_EQ(backend->boxes.size(), 2u);
}

TEST_F(ProcessStartTest, MenuCommands) {
    startWindow();
    struct Case {
        std::uintptr_t command;
        const char* event;
    };
    // The screen's help must follow the top of the stack: this context is the 512 expected below,
    // not the title's 501.
    qv::pushHelpContext(qv::HelpContext::HorseNotes);
    const Case cases[] = {
        {plat::kCommandAbout, "about"},
        {plat::kCommandHelpContents, "help 0 0"},
        {plat::kCommandHelpSearch, "help 1 0"},
        {plat::kCommandHelpScreen, "help 2 512"},
        {plat::kCommandGlossary, "help 2 1001"},
    };
    for (const Case& c : cases) {
        backend->events.clear();
        send(plat::WM_COMMAND, c.command);
        ASSERT_EQ(backend->events.size(), 1u) << c.command;
        EXPECT_EQ(backend->events[0], c.event);
    }
    backend->events.clear();
    // The high word of the WM_COMMAND parameter carries the notification code, so 0x10000 makes it
    // 1 and the same command id must be ignored.
    send(plat::WM_COMMAND, 0x10000u | plat::kCommandAbout);  // a notification code: no command
    send(plat::WM_COMMAND, 40012);
    EXPECT_TRUE(backend->events.empty());

    // Exit goes through the close button's confirmation.
    send(plat::WM_COMMAND, plat::kCommandExit);
    // The close is posted, not handled on the spot: it still waits in the queue and no box has
    // been asked for yet.
    ASSERT_EQ(backend->queue.size(), 1u);
    EXPECT_EQ(backend->queue.front().message, plat::WM_CLOSE);
}

TEST_F(ProcessStartTest, HelpForTheScreenIsTheTicketPageWhileTheTicketWindowShows) {
    startWindow();
    plat::WindowSpec spec;
    // Created hidden, so the first check proves that a valid handle alone does not select the
    // ticket page; the window must be showing.
    spec.visible = false;
    spec.proc = [](plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
        return qv::handleScreenWindowMessage(w, m, wp, lp);
    };
    qv::ticketWindowHandle = backend->createWindow(spec);
    EXPECT_EQ(qv::currentHelpContext(), qv::HelpContext::Title);
    backend->showWindow(qv::ticketWindowHandle, plat::ShowCommand::Show);
    // Another context is put on top of the stack to show that the visible ticket window wins over
    // it.
    qv::pushHelpContext(qv::HelpContext::Paddock);
    EXPECT_EQ(qv::helpContextNumber(qv::currentHelpContext()), 535);
    backend->events.clear();
    send(plat::WM_COMMAND, plat::kCommandHelpScreen);
    EXPECT_EQ(backend->events.at(0), "help 2 535");
}

TEST_F(ProcessStartTest, RestoringIntoAnotherColourDepthIsRefused) {
    startWindow();
    // For WM_QUERYOPEN a nonzero answer allows the restore and 0 refuses it; the depth is still
    // the one the game started with.
    EXPECT_NE(plat::sendMessage(qv::mainWindowHandle(), plat::WM_QUERYOPEN, 0, 0), 0);
    backend->bits = 32;
    EXPECT_EQ(plat::sendMessage(qv::mainWindowHandle(), plat::WM_QUERYOPEN, 0, 0), 0);
    // Pumped before the boxes are counted, so that a box raised from a queued message is counted
    // too.
    qv::pumpAllMessages();
    ASSERT_EQ(backend->boxes.size(), 1u);
    EXPECT_EQ(backend->boxes[0].text,
              "ゲーム開始時のカラーモードに設定されるまで\n元のサイズに戻せません。"_sj.c_str());
    backend->events.clear();
    send(plat::WM_DISPLAYCHANGE);
    EXPECT_EQ(backend->events.at(0), "minimise 1");
}

TEST_F(ProcessStartTest, KeysReachAnActiveTextEntryAndTheScreen) {
    // Static, so that the hooks below need no captures; they keep their values between runs and
    // are therefore zeroed first.
    static int keys = 0;
    static int chars = 0;
    static int active = 0;
    keys = chars = active = 0;
    qv::TextEntryHooks hooks;
    hooks.isTextEntryActive = [] { return active != 0; };
    hooks.onKey = [](int) { ++keys; };
    hooks.onChar = [](int) { ++chars; };
    qv::setTextEntryHooks(hooks);
    startWindow();
    send(plat::WM_KEYDOWN, 'A');
    send(plat::WM_CHAR, 'a');
    EXPECT_EQ(keys + chars, 0);
    active = 1;
    send(plat::WM_KEYDOWN, 'A');
    send(plat::WM_CHAR, 'a');
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(chars, 1);
    // Two key presses were sent, one before the text entry became active and one after, and both
    // are queued.
    EXPECT_EQ(qv::screenOfWindow(qv::mainWindowHandle())->keyQueue().count, 2)
        << "the screen sees the keys too";
    // TearDown does not clear these hooks, so the test does it itself.
    qv::setTextEntryHooks({});
}

}  // namespace
