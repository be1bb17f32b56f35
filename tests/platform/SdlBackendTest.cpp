#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/DataFile.h"
#include "platform/Headless.h"
#include "tests/platform/SdlFixture.h"
#include "tests/platform/WindowRecorder.h"

namespace {

using namespace plat;
using qvtest::seenInput;
using qvtest::seenOf;

class SdlBackendTest : public qvtest::SdlFixture {
protected:
    static void pushWindowEvent(Uint32 id, Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    // A move, press or release of the left button at x, y of an SDL window, as SDL delivers it
    // (pushed, it leaves SDL's own idea of the pointer where it was).
    static void pushMouse(Uint32 type, Uint32 id, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }

    struct PointerAt {
        int x, y;
        bool operator==(const PointerAt&) const = default;
        friend void PrintTo(const PointerAt& at, std::ostream* os) { *os << "(" << at.x << ", " << at.y << ")"; }
    };
    static PointerAt pointerIn(WindowHandle window) {
        PointerAt at{-2, -2};
        backend().cursorClientPosition(window, at.x, at.y);
        return at;
    }
};

TEST_F(SdlBackendTest, WindowComesUpTakesAPictureAndGoes) {
    EXPECT_STREQ(backend().name(), "sdl");
    EXPECT_GE(backend().displayBitsPerPixel(), 0);
    const WindowHandle window = qvtest::makeMainWindow();
    ASSERT_NE(window, 0u);
    EXPECT_EQ(seenOf(WM_CREATE).size(), 1u) << "sent from inside createWindow";
    EXPECT_TRUE(backend().isWindowVisible(window));
    const Uint32 id = sdlWindowId();
    ASSERT_NE(id, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(id), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 512 + MenuBar::kHeight) << "the client area and the bar above it";

    std::vector<std::uint16_t> pixels(800 * 512, 0x7C00);
    backend().presentPixels(window, pixels.data(), 800, 512, PixelRect{0, 0, 800, 512});
    backend().presentPixels(window, pixels.data(), 800, 512, PixelRect{790, 500, 100, 100});
    pump();
    const std::uint32_t before = backend().ticks();
    pump(20);
    EXPECT_GE(backend().ticks() - before, 10u) << "idle pumps wait instead of spinning";

    backend().destroyWindow(window);
    EXPECT_EQ(seenOf(WM_DESTROY).size(), 1u);
    EXPECT_EQ(sdlWindowId(), 0u);
}

// A long piece of work pumps between its steps (the new year lists twenty thousand free
// pedigree records): with nothing waiting such a pump returns at once, where a wait's pump
// idles a millisecond, and what waits is still taken.
TEST_F(SdlBackendTest, APumpBetweenStepsOfWorkDoesNotIdle) {
    const WindowHandle window = qvtest::makeMainWindow();
    ASSERT_NE(window, 0u);
    pump();
    Message m;
    const std::uint32_t before = backend().ticks();
    for (int i = 0; i < 2000; ++i) {
        if (backend().peekMessageWhileWorking(m)) dispatchMessage(m);
    }
    EXPECT_LT(backend().ticks() - before, 1000u) << "2000 pumps with nothing waiting";

    qvtest::seenMessages().clear();
    pushKey(SDLK_q, SDL_SCANCODE_Q);
    for (int i = 0; i < 5; ++i) {
        while (backend().peekMessageWhileWorking(m)) dispatchMessage(m);
    }
    ASSERT_FALSE(seenInput().empty());
    EXPECT_EQ(seenInput()[0].message, static_cast<std::uint32_t>(WM_KEYDOWN));
    backend().destroyWindow(window);
}

// A load reads its files in many reads, each of which takes what waits for the window before
// and after, so that the window answers while the game loads, without idling when nothing waits.
TEST_F(SdlBackendTest, AReadOfADataFileTakesTheWindowsMessages) {
    const WindowHandle window = qvtest::makeMainWindow();
    ASSERT_NE(window, 0u);
    pump();
    qvtest::seenMessages().clear();
    pushKey(SDLK_q, SDL_SCANCODE_Q);
    const std::vector<std::uint8_t> bytes(16, 3);
    qv::DataFile file;
    ASSERT_TRUE(file.openMemory(bytes));
    std::uint8_t out[16] = {};
    EXPECT_EQ(file.readDataFile(out, 16), 16u);
    ASSERT_FALSE(seenInput().empty()) << "the key is taken during the read";
    EXPECT_EQ(seenInput()[0].message, static_cast<std::uint32_t>(WM_KEYDOWN));

    const std::uint32_t before = backend().ticks();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(file.seekDataFile(0, 0) >= 0);
        EXPECT_EQ(file.readDataFile(out, 16), 16u);
    }
    EXPECT_LT(backend().ticks() - before, 1000u) << "1000 reads with nothing waiting";
    backend().destroyWindow(window);
}

TEST_F(SdlBackendTest, SdlEventsBecomeWindowMessages) {
    const WindowHandle window = qvtest::makeMainWindow();
    const Uint32 id = sdlWindowId();
    ASSERT_NE(id, 0u);
    pump();
    qvtest::seenMessages().clear();

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 100;
    e.button.y = 100;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    wheel.wheel.y = 1;
    SDL_PushEvent(&wheel);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_q;
    key.key.keysym.scancode = SDL_SCANCODE_Q;
    key.key.keysym.mod = KMOD_LSHIFT;
    SDL_PushEvent(&key);
    key.key.keysym.sym = SDLK_KP_8;
    key.key.keysym.scancode = SDL_SCANCODE_KP_8;
    key.key.keysym.mod = KMOD_NUM;
    SDL_PushEvent(&key);
    key.key.keysym.mod = KMOD_NONE;
    SDL_PushEvent(&key);
    pushWindowEvent(id, SDL_WINDOWEVENT_CLOSE);
    pump();
    // The press and release came at once: the release, and all behind it, waits until the game
    // has asked for the pointer, so that the press is seen down.
    ASSERT_EQ(seenInput().size(), 1u);
    EXPECT_EQ(seenInput()[0].message, static_cast<std::uint32_t>(WM_LBUTTONDOWN));
    int x = 0, y = 0;
    backend().cursorClientPosition(window, x, y);
    pump();

    const auto input = seenInput();
    struct Expected {
        std::uint32_t message;
        std::uintptr_t wParam;
    };
    const Expected expected[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON},
        {WM_LBUTTONUP, 0},
        {WM_MOUSEWHEEL, static_cast<std::uintptr_t>(120) << 16},
        {WM_KEYDOWN, 'Q'},
        {WM_CHAR, 'Q'},
        {WM_KEYDOWN, VK_NUMPAD0 + 8},
        {WM_CHAR, '8'},
        {WM_KEYDOWN, VK_UP},  // the keypad without Num Lock moves
        {WM_CLOSE, 0},
    };
    ASSERT_EQ(input.size(), std::size(expected));
    for (std::size_t i = 0; i < input.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(input[i].window, window);
        EXPECT_EQ(input[i].message, expected[i].message);
        EXPECT_EQ(input[i].wParam, expected[i].wParam);
    }
    EXPECT_EQ(pointParamX(input[0].lParam), 100);
    EXPECT_EQ(pointParamY(input[0].lParam), 100 - MenuBar::kHeight) << "client coordinates, below the bar";
}

TEST_F(SdlBackendTest, ARefusedRestoreGoesBackToTheIcon) {
    const WindowHandle window = qvtest::makeMainWindow();
    const Uint32 id = sdlWindowId();
    ASSERT_NE(id, 0u);
    pump();
    qvtest::queryOpenAnswer() = 0;
    pushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(id, SDL_WINDOWEVENT_RESTORED);
    pump();
    ASSERT_EQ(seenOf(WM_SIZE).size(), 1u);
    EXPECT_EQ(seenOf(WM_SIZE)[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(seenOf(WM_QUERYOPEN).size(), 1u) << "asked synchronously";
    EXPECT_TRUE(backend().isWindowMinimised(window));

    qvtest::queryOpenAnswer() = 1;
    pushWindowEvent(id, SDL_WINDOWEVENT_RESTORED);
    pump();
    EXPECT_FALSE(backend().isWindowMinimised(window));
    ASSERT_EQ(seenOf(WM_SIZE).size(), 2u);
    EXPECT_EQ(seenOf(WM_SIZE)[1].wParam, SIZE_RESTORED);
}

TEST_F(SdlBackendTest, AnOwnedWindowStaysInFrontAndGoesToTheIconWithItsOwnerHearingNothingOfIt) {
    const WindowHandle main = qvtest::makeMainWindow();
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(main, true));
    ASSERT_NE(ticket, 0u);
    auto& windows = dynamic_cast<WindowSystem&>(backend());
    EXPECT_EQ(windows.ownerOf(ticket), main);
    EXPECT_FALSE(windows.hasMinimiseBox(ticket));
    pump();
    // The player clicks the main window, then the ticket window, then the main window again.
    for (const Uint32 id : {sdlWindowId(), sdlWindowId("馬券"), sdlWindowId()}) {
        pushWindowEvent(id, SDL_WINDOWEVENT_FOCUS_GAINED);
        pump();
        EXPECT_EQ(windows.stackingOrder(), (std::vector<WindowHandle>{ticket, main}));
    }
    EXPECT_EQ(windows.activeWindow(), main);
    qvtest::seenMessages().clear();
    // The window manager takes the owned window to the icon with its owner and back.
    for (const Uint32 id : {sdlWindowId(), sdlWindowId("馬券")}) pushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
    for (const Uint32 id : {sdlWindowId(), sdlWindowId("馬券")}) pushWindowEvent(id, SDL_WINDOWEVENT_RESTORED);
    pump();
    const auto sizes = seenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].window, main);
    EXPECT_EQ(sizes[1].window, main);
    EXPECT_EQ(seenOf(WM_QUERYOPEN).size(), 1u);
    EXPECT_FALSE(backend().isWindowMinimised(ticket));
    EXPECT_TRUE(backend().isWindowVisible(ticket));
}

// The game reads the pointer where the windows' own events put it last, in each window's client
// coordinates: over another window, or once it left, it is outside (-1, -1). SDL's global
// position is not it: on X11 it stands where the last click was while the pointer moves
// without a device's raw motion (a remote desktop, XTest), and no hover label ever showed.
TEST_F(SdlBackendTest, ThePointerIsWhereTheWindowsOwnEventsPutIt) {
    const WindowHandle main = qvtest::makeMainWindow();
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(main, true));
    ASSERT_NE(ticket, 0u);
    const Uint32 mainId = sdlWindowId();
    const Uint32 ticketId = sdlWindowId("馬券");
    pump();
    constexpr int kBar = MenuBar::kHeight;
    constexpr PointerAt kOutside{-1, -1};
    EXPECT_EQ(pointerIn(main), kOutside) << "nothing told yet";
    const struct {
        const char* what;
        Uint32 type;  // a mouse event, or SDL_WINDOWEVENT for a leave
        Uint32 window;
        int x, y;
        PointerAt inMain, inTicket;
    } cases[] = {
        {"a move over the main window's client area", SDL_MOUSEMOTION, mainId, 300, 200 + kBar, {300, 200}, kOutside},
        {"another move, the news button", SDL_MOUSEMOTION, mainId, 640, 32 + kBar, {640, 32}, kOutside},
        {"over the main window's menu bar", SDL_MOUSEMOTION, mainId, 50, 5, {50, 5 - kBar}, kOutside},
        {"a move into the owned window lying over it", SDL_MOUSEMOTION, ticketId, 40, 60, kOutside, {40, 60}},
        {"the ticket window left", SDL_WINDOWEVENT, ticketId, 0, 0, kOutside, kOutside},
        {"a press in the main window", SDL_MOUSEBUTTONDOWN, mainId, 10, 30, {10, 10}, kOutside},
        {"its release", SDL_MOUSEBUTTONUP, mainId, 12, 34, {12, 14}, kOutside},
        {"a leave of the window the pointer is not in", SDL_WINDOWEVENT, ticketId, 0, 0, {12, 14}, kOutside},
        {"the main window left", SDL_WINDOWEVENT, mainId, 0, 0, kOutside, kOutside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type == SDL_WINDOWEVENT) {
            pushWindowEvent(c.window, SDL_WINDOWEVENT_LEAVE);
        } else {
            pushMouse(c.type, c.window, c.x, c.y);
        }
        pump();
        EXPECT_EQ(pointerIn(main), c.inMain);
        EXPECT_EQ(pointerIn(ticket), c.inTicket);
    }
    backend().destroyWindow(ticket);
    backend().destroyWindow(main);
}

// A click on a window of the game that is not the active one makes it active before the press
// reaches it, so that its Screen (which takes input only while active) sees the press: Openbox
// gives no focus to the owned ticket window clicked inside, and the click was lost.
TEST_F(SdlBackendTest, APressOnAnInactiveWindowActivatesItBeforeThePressArrives) {
    const WindowHandle main = qvtest::makeMainWindow();
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(main, true));
    ASSERT_NE(ticket, 0u);
    auto& windows = dynamic_cast<WindowSystem&>(backend());
    pushWindowEvent(sdlWindowId(), SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    ASSERT_EQ(windows.activeWindow(), main);
    const struct {
        const char* what;
        Uint32 window;
        WindowHandle pressed;
        bool activates;
    } cases[] = {
        {"a click inside the ticket window while the main window is active", sdlWindowId("馬券"), ticket, true},
        {"a second click there", sdlWindowId("馬券"), ticket, false},
        {"a click back in the main window", sdlWindowId(), main, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::seenMessages().clear();
        pushMouse(SDL_MOUSEBUTTONDOWN, c.window, 100, 100);
        pushMouse(SDL_MOUSEBUTTONUP, c.window, 100, 100);
        pump();
        int x = 0, y = 0;
        backend().cursorClientPosition(c.pressed, x, y);
        pump();
        EXPECT_EQ(windows.activeWindow(), c.pressed);
        const auto& seen = qvtest::seenMessages();
        const auto press = std::find_if(seen.begin(), seen.end(),
                                        [](const qvtest::SeenMessage& m) { return m.message == WM_LBUTTONDOWN; });
        ASSERT_NE(press, seen.end());
        EXPECT_EQ(press->window, c.pressed);
        const auto activation = std::find_if(seen.begin(), seen.end(), [&](const qvtest::SeenMessage& m) {
            return m.message == WM_ACTIVATE && m.window == c.pressed && m.wParam == WA_ACTIVE;
        });
        EXPECT_EQ(activation != seen.end(), c.activates);
        if (c.activates) {
            EXPECT_LT(activation, press) << "active before the press comes";
        }
        EXPECT_EQ(seenOf(WM_LBUTTONUP).size(), 1u);
    }
    backend().destroyWindow(ticket);
    backend().destroyWindow(main);
}

// The ticket window lies in front of the main window, over the place where the main window's
// drop-down menus open: drawn into the main window's picture alone, a menu showed only the part
// beside the ticket window and its other items could not be clicked. An open drop-down is shown
// in a borderless window of its own above every window of the game, with the picture the main
// window has of it, and a click on an item there chooses the item.
TEST_F(SdlBackendTest, AnOpenMenuLiesInAWindowOfItsOwnAboveTheTicketWindow) {
    const WindowHandle main = qvtest::makeMainWindow();
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(main, true));
    ASSERT_NE(ticket, 0u);
    auto& windows = dynamic_cast<WindowSystem&>(backend());
    const Uint32 mainId = sdlWindowId();
    SDL_Window* mainWindow = SDL_GetWindowFromID(mainId);
    pushWindowEvent(sdlWindowId("馬券"), SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    const MenuBar& bar = *windows.menuBarOf(main);
    // The drop-down's window, while one is shown.
    const auto dropDownWindow = []() -> SDL_Window* {
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            const Uint32 flags = w != nullptr ? SDL_GetWindowFlags(w) : 0;
            if ((flags & SDL_WINDOW_POPUP_MENU) != 0 && (flags & SDL_WINDOW_SHOWN) != 0) return w;
        }
        return nullptr;
    };
    const struct {
        const char* what;
        int popup, item;
        int command;
    } cases[] = {
        {"機能 > 終了", 0, 0, kCommandExit},
        {"ﾍﾙﾌﾟ > 目次", 1, 0, kCommandHelpContents},
        {"ﾍﾙﾌﾟ > ﾊﾞｰｼﾞｮﾝ情報, the last item", 1, 6, kCommandAbout},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::seenMessages().clear();
        const PixelRect title = bar.titleRect(c.popup);
        pushMouse(SDL_MOUSEBUTTONDOWN, mainId, title.x + title.w / 2, title.y + title.h / 2);
        pushMouse(SDL_MOUSEBUTTONUP, mainId, title.x + title.w / 2, title.y + title.h / 2);
        pump();
        ASSERT_EQ(bar.openPopup(), c.popup);
        EXPECT_EQ(windows.stackingOrder(), (std::vector<WindowHandle>{ticket, main})) << "the ticket window in front";
        SDL_Window* drop = dropDownWindow();
        ASSERT_NE(drop, nullptr) << "the drop-down is shown on its own";
        const PixelRect r = bar.dropdownRect();
        int mainX = 0, mainY = 0, x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(mainWindow, &mainX, &mainY);
        SDL_GetWindowPosition(drop, &x, &y);
        SDL_GetWindowSize(drop, &w, &h);
        EXPECT_EQ(x, mainX + r.x);
        EXPECT_EQ(y, mainY + r.y);
        EXPECT_EQ(w, r.w);
        EXPECT_EQ(h, r.h);

        // The pointer on the item lights it, in the drop-down's window too.
        const PixelRect item = bar.itemRect(c.popup, c.item);
        const int itemX = item.x + item.w / 2 - r.x, itemY = item.y + item.h / 2 - r.y;
        pushMouse(SDL_MOUSEMOTION, SDL_GetWindowID(drop), itemX, itemY);
        pump();
        EXPECT_EQ(bar.hotItem(), c.item);
        EXPECT_EQ(pointerIn(main), (PointerAt{item.x + item.w / 2, item.y + item.h / 2 - MenuBar::kHeight}))
            << "the pointer is over the main window's place under the drop-down";
        std::vector<std::uint32_t> frame;
        int frameWidth = 0, frameHeight = 0;
        ASSERT_TRUE(windows.windowPicture(main, frame, frameWidth, frameHeight));
        std::vector<std::uint32_t> shown(static_cast<std::size_t>(r.w) * r.h);
        ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(drop), nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), r.w * 4),
                  0)
            << SDL_GetError();
        int differing = 0;
        for (int row = 0; row < r.h; ++row) {
            for (int col = 0; col < r.w; ++col) {
                const std::uint32_t want = frame[static_cast<std::size_t>(r.y + row) * frameWidth + r.x + col];
                if ((shown[static_cast<std::size_t>(row) * r.w + col] & 0xFFFFFF) != want) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "the drop-down's window shows the menu as the main window draws it";

        pushMouse(SDL_MOUSEBUTTONDOWN, SDL_GetWindowID(drop), itemX, itemY);
        pushMouse(SDL_MOUSEBUTTONUP, SDL_GetWindowID(drop), itemX, itemY);
        pump();
        const auto commands = seenOf(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].window, main);
        EXPECT_EQ(commands[0].wParam, static_cast<std::uintptr_t>(c.command));
        EXPECT_FALSE(bar.isOpen());
        EXPECT_EQ(dropDownWindow(), nullptr) << "the drop-down goes with the menu";
    }

    // A menu that closes otherwise (the ticket window made active) takes its window away too.
    const PixelRect title = bar.titleRect(1);
    pushMouse(SDL_MOUSEBUTTONDOWN, mainId, title.x + 4, title.y + 4);
    pushMouse(SDL_MOUSEBUTTONUP, mainId, title.x + 4, title.y + 4);
    pump();
    ASSERT_NE(dropDownWindow(), nullptr);
    pushWindowEvent(sdlWindowId("馬券"), SDL_WINDOWEVENT_FOCUS_GAINED);
    pump();
    EXPECT_FALSE(bar.isOpen());
    EXPECT_EQ(dropDownWindow(), nullptr);
    backend().destroyWindow(ticket);
    backend().destroyWindow(main);
}

// The game started where no display answers (none set, or a server that has gone): SDL would
// fall back on a driver that draws into memory, and the game ran on with no window and never
// ended. It says why on standard error and ends at once with 1.
TEST(SdlStartTest, WithNoDisplayToShowItsWindowOnTheGameEndsAtOnceWithOne) {
    const std::filesystem::path game = std::filesystem::path(QV_PROGRAM_DIR) / "quorvel";
    if (!std::filesystem::exists(game)) GTEST_SKIP() << "no game built beside the tests";
    // A console's display (KMS) would show the game after all.
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console display is there";
    int gone = 90;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(gone)) ||
           std::filesystem::exists("/tmp/.X" + std::to_string(gone) + "-lock")) {
        ++gone;
    }
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qv-nodisplay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const struct {
        const char* what;
        std::string display;  // empty: unset
        const char* says;
    } cases[] = {
        {"DISPLAY unset", "", "quorvel: cannot open a window: no display is set"},
        {"a server that has gone", ":" + std::to_string(gone),
         "quorvel: cannot open a window: the display :" /* the number follows */},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path err = folder / "stderr.txt";
        const std::string command = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY " +
                                    (c.display.empty() ? std::string("-u DISPLAY") : "DISPLAY=" + c.display) +
                                    " XDG_RUNTIME_DIR=" + folder.string() + " XDG_DATA_HOME=" + folder.string() +
                                    " SDL_AUDIODRIVER=dummy timeout 60 " + game.string() + " 2>" + err.string() +
                                    " >/dev/null";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto took = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_LT(took, std::chrono::seconds(20)) << "it ends at once, not at the timeout";
        std::ifstream in(err);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find("Cursors"), std::string::npos) << "nothing of a game started without a window";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
