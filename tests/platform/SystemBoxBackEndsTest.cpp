// The system boxes on both back ends: the same picture over the window, the answers of the
// headless script, the player's keys and mouse on SDL, boxes shown while no window is, and
// help pages that cannot be shown.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "platform/SjisLiteral.h"
#include "tests/platform/SdlFixture.h"
#include "tests/platform/WindowRecorder.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace plat;
using namespace plat::literals;

// The game's picture under the box: a flat backdrop, so that the picture is the box's.
void presentBackdrop(WindowHandle window) {
    const std::vector<std::uint16_t> pixels(800 * 512, 0x2D6B);
    backend().presentPixels(window, pixels.data(), 800, 512, PixelRect{0, 0, 800, 512});
}

qvtest::Rgb555Image narrowed(const std::vector<std::uint32_t>& pixels, int width, int height) {
    qvtest::Rgb555Image image(width, height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        image.pixels[i] =
            static_cast<std::uint16_t>(((p >> 19) & 0x1F) << 10 | ((p >> 11) & 0x1F) << 5 | ((p >> 3) & 0x1F));
    }
    return image;
}

int askToQuit(WindowHandle window) {
    return backend().messageBox(window, "Quorvel を終了します。"_sj.c_str(), "Quorvel の終了"_sj.c_str(),
                                BoxButtons::OkCancel, BoxIcon::Information);
}

// ---- Headless ----

class HeadlessBoxTest : public qvtest::HeadlessFixture {};

TEST_F(HeadlessBoxTest, TheQuitBoxIsDrawnIntoTheFramesTakenWhileItWaits) {
    installHeadless("wait 200\nframe quit-box\nanswer ok\n", {}, true);
    const WindowHandle window = qvtest::makeMainWindow();
    presentBackdrop(window);
    EXPECT_EQ(askToQuit(window), kIdOk);
    EXPECT_EQ(headless().now(), 200u) << "the player looked at the box until the frame and the answer";
    qvtest::Rgb555Image frame;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/quit-box.png", frame));
    EXPECT_TRUE(qvtest::matchesGolden("platform", "quit-box", frame));

    // Answered, the box is gone from the window.
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(headless().windowPicture(window, pixels, width, height));
    EXPECT_EQ(pixels[static_cast<std::size_t>(MenuBar::kHeight + 256) * 800 + 400], pixels.back());
}

TEST_F(HeadlessBoxTest, ABoxWhileNoWindowIsShownIsAPictureOfItsOwn) {
    installHeadless("frame warning\nanswer ok\n", {}, true);
    const WindowHandle hidden = qvtest::makeMainWindow(false);
    EXPECT_EQ(backend().messageBox(hidden, "High Color以上のディスプレイドライバを使用してください。"_sj.c_str(),
                                   "Quorvel 実行エラー"_sj.c_str(), BoxButtons::Ok, BoxIcon::Warning),
              kIdOk);
    qvtest::Rgb555Image frame;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/warning.png", frame));
    EXPECT_LT(frame.width, 800) << "the box alone, not the hidden window";
    EXPECT_LT(frame.height, 200);
    EXPECT_EQ(headless().systemBox(), nullptr);
}

TEST_F(HeadlessBoxTest, TheAboutBoxShowsInFramesAndAMissingHelpPageIsSaidInABox) {
    installHeadless("frame about\nwait 10\nanswer ok\n", {}, true);
    const WindowHandle window = qvtest::makeMainWindow();
    presentBackdrop(window);
    backend().aboutBox(window);
    EXPECT_TRUE(logHas("] frame about.png"));
    qvtest::Rgb555Image frame;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/about.png", frame));
    EXPECT_NE(frame.at(400, MenuBar::kHeight + 256), 0x2D6B) << "the box covers the middle of the window";

    const std::string program = programFolder();
    setProgramFolder(folder().string());  // holds no help pages
    backend().openHelp(HelpCommand::Context, 1001);
    setProgramFolder(program);
    EXPECT_TRUE(logHas("help context 1001 page=help/1001.html (missing)"));
    EXPECT_TRUE(logHas("box caption=\"Quorvel ヘルプ\" text=\"ヘルプのページ help/1001.html が見つかりません。\""));
    EXPECT_TRUE(logHas("box answer=ok"));
}

// ---- SDL ----

// With the software renderer, whose presented picture can be read back.
class SdlBoxTest : public qvtest::SdlFixture {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SdlFixture::SetUp();
        if (IsSkipped()) return;
        window_ = qvtest::makeMainWindow();
        presentBackdrop(window_);
        pump();
        qvtest::seenMessages().clear();
    }
    void TearDown() override {
        SdlFixture::TearDown();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    static void pressKey(SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE) { pushKey(key, code, mod, true); }
    // A click at x, y of an SDL window (the game's by default).
    static void pushClick(int x, int y, Uint32 window = sdlWindowId()) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = SDL_PRESSED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        e.type = SDL_MOUSEBUTTONUP;
        e.button.state = SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    // A box laid out over this window, and where the quit box lays its buttons there.
    static SystemBox placedOverWindow(SystemBox box) {
        box.place(PixelRect{0, MenuBar::kHeight, 800, 512}, true);
        return box;
    }
    static SystemBox quitBox() {
        return SystemBox("Quorvel の終了", "Quorvel を終了します。", BoxIcon::Information, BoxButtons::OkCancel);
    }
    static PixelRect buttonOfQuitBox(int i) { return placedOverWindow(quitBox()).buttonRect(i); }
    // The picture last presented in the window.
    static qvtest::Rgb555Image presented() {
        SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(sdlWindowId()));
        std::vector<std::uint32_t> pixels(800 * (512 + MenuBar::kHeight));
        if (renderer == nullptr ||
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), 800 * 4) != 0) {
            ADD_FAILURE() << "cannot read the window back: " << SDL_GetError();
        }
        return narrowed(pixels, 800, 512 + MenuBar::kHeight);
    }

    WindowHandle window_ = 0;
};

TEST_F(SdlBoxTest, TheQuitBoxLooksAsOnTheHeadlessBackEnd) {
    // Enter waits in the queue: the box is shown (and presented) before it takes it.
    pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(askToQuit(window_), kIdOk);
    EXPECT_TRUE(qvtest::matchesGolden("platform", "quit-box", presented()));
    pump();
    EXPECT_TRUE(qvtest::seenInput().empty()) << "the box's keys never reach the game";
}

TEST_F(SdlBoxTest, ThePlayerAnswersByKeysMouseOrTheCloseButton) {
    struct Case {
        const char* name;
        void (*push)();
        int answer;
    };
    const Case cases[] = {
        {"Enter", [] { pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN); }, kIdOk},
        {"Esc", [] { pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE); }, kIdCancel},
        {"Tab, then Space",
         [] {
             pressKey(SDLK_TAB, SDL_SCANCODE_TAB);
             pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE);
         },
         kIdCancel},
        {"Shift+Tab twice, then Enter",
         [] {
             pressKey(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT);
             pressKey(SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT);
             pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
         },
         kIdOk},
        {"Right, then Enter",
         [] {
             pressKey(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
             pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
         },
         kIdCancel},
        {"a click on キャンセル",
         [] {
             const PixelRect r = buttonOfQuitBox(1);
             pushClick(r.x + r.w / 2, r.y + r.h / 2);
         },
         kIdCancel},
        {"a click beside the box, then on OK",
         [] {
             pushClick(10, 100);
             const PixelRect r = buttonOfQuitBox(0);
             pushClick(r.x + 3, r.y + 3);
         },
         kIdOk},
        {"the window's close button",
         [] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.windowID = sdlWindowId();
             e.window.event = SDL_WINDOWEVENT_CLOSE;
             SDL_PushEvent(&e);
         },
         kIdCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.push();
        EXPECT_EQ(askToQuit(window_), c.answer);
        pump();
        EXPECT_TRUE(qvtest::seenInput().empty()) << "nothing of it reaches the game (no second close either)";
    }
}

TEST_F(SdlBoxTest, ABoxWhileNoWindowIsShownHasAWindowOfItsOwn) {
    backend().showWindow(window_, ShowCommand::Hide);
    pressKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // The watch sees the box's window come up: its title is the caption.
    static bool sawOwnWindow = false;
    sawOwnWindow = false;
    const SDL_EventFilter watch = [](void*, SDL_Event* e) -> int {
        if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN &&
            sdlWindowId("Quorvel 実行エラー") == e->window.windowID) {
            sawOwnWindow = true;
        }
        return 1;
    };
    SDL_AddEventWatch(watch, nullptr);
    EXPECT_EQ(backend().messageBox(window_, "ファイルをオープンできません。ゲームを終了します。"_sj.c_str(),
                                   "Quorvel 実行エラー"_sj.c_str(), BoxButtons::Ok, BoxIcon::Warning),
              kIdOk);
    SDL_DelEventWatch(watch, nullptr);
    EXPECT_TRUE(sawOwnWindow);
    EXPECT_EQ(sdlWindowId("Quorvel 実行エラー"), 0u) << "and it goes with the box";
}

// The ticket window lies in front of the main window, over the middle where the boxes of the
// menu's items are drawn (the quit box, the about box, a help page that cannot be shown): a box
// showed its buttons beside the ticket window, and neither its caption nor its text. A box over
// a window is also shown in a borderless window of its own above every window of the game, with
// the picture its window has of it, and a click there answers the box.
TEST_F(SdlBoxTest, ABoxLiesInAWindowOfItsOwnAboveTheTicketWindow) {
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(window_, true));
    ASSERT_NE(ticket, 0u);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = sdlWindowId("馬券");
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    pump();
    // The box's own window (a popup menu's, shown or not) once it has been made.
    const auto boxWindow = []() -> SDL_Window* {
        for (Uint32 id = 1; id < 64; ++id) {
            SDL_Window* w = SDL_GetWindowFromID(id);
            if (w != nullptr && (SDL_GetWindowFlags(w) & SDL_WINDOW_POPUP_MENU) != 0) return w;
        }
        return nullptr;
    };
    const auto shownIn = [](SDL_Window* w, int width, int height) {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
        if (SDL_RenderReadPixels(SDL_GetRenderer(w), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), width * 4) != 0) {
            ADD_FAILURE() << "cannot read the window back: " << SDL_GetError();
        }
        return narrowed(pixels, width, height);
    };
    // Where the box's window must lie, and what it must show: the box's place in the main
    // window and the main window's picture there.
    const auto expectShownWhole = [&](const PixelRect& r, const qvtest::Rgb555Image& want) {
        SDL_Window* w = boxWindow();
        ASSERT_NE(w, nullptr) << "the box is shown in a window of its own";
        int mainX = 0, mainY = 0, x = 0, y = 0, width = 0, height = 0;
        SDL_GetWindowPosition(SDL_GetWindowFromID(sdlWindowId()), &mainX, &mainY);
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(x, mainX + r.x);
        EXPECT_EQ(y, mainY + r.y);
        ASSERT_EQ(width, r.w);
        ASSERT_EQ(height, r.h);
        const qvtest::Rgb555Image shown = shownIn(w, r.w, r.h);
        int differing = 0;
        for (int row = 0; row < r.h; ++row) {
            for (int col = 0; col < r.w; ++col) differing += shown.at(col, row) != want.at(r.x + col, r.y + row);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN, 0u) << "and it goes with the box";
    };
    // The quit box answered by Enter: its window shows it as the headless back end draws it.
    pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(askToQuit(window_), kIdOk);
    qvtest::Rgb555Image golden;
    ASSERT_TRUE(qvtest::readRgb555Png(qvtest::goldenPath("platform", "quit-box"), golden));
    {
        SCOPED_TRACE("the quit box");
        expectShownWhole(placedOverWindow(quitBox()).rect(), golden);
    }
    pump();

    // Clicks on the box's window answer the box (the Esc behind them reaches the game).
    struct Case {
        const char* what;
        SystemBox box;
        int button;
        int (*open)(WindowHandle);
        int answer;  // 0: the box answers nothing
    };
    const Case cases[] = {
        {"the quit box's キャンセル", quitBox(), 1, askToQuit, kIdCancel},
        {"the quit box's OK", quitBox(), 0, askToQuit, kIdOk},
        {"the about box's OK", SystemBox::about(), 0,
         [](WindowHandle w) {
             backend().aboutBox(w);
             return 0;
         },
         0},
        {"a help page that is not there",
         SystemBox("Quorvel ヘルプ", "ヘルプのページ help/9999.html が見つかりません。", BoxIcon::Warning,
                   BoxButtons::Ok),
         0,
         [](WindowHandle) {
             backend().openHelp(HelpCommand::Context, 9999);
             return 0;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::seenMessages().clear();
        SDL_Window* w = boxWindow();
        ASSERT_NE(w, nullptr);
        const SystemBox box = placedOverWindow(c.box);
        const PixelRect r = box.rect();
        const PixelRect b = box.buttonRect(c.button);
        pushClick(b.x + b.w / 2 - r.x, b.y + b.h / 2 - r.y, SDL_GetWindowID(w));
        pushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(c.open(window_), c.answer);
        // Both windows last showed the box before the click.
        expectShownWhole(r, presented());
        pump();
        const auto keys = qvtest::seenOf(WM_KEYDOWN);
        ASSERT_EQ(keys.size(), 1u) << "the click answered the box";
        EXPECT_EQ(keys[0].wParam, static_cast<std::uintptr_t>(VK_ESCAPE));
    }

    // The box goes to the icon with its window and comes back with it: its window is hidden and
    // shown again (it stayed on the screen alone).
    struct Watched {
        Uint32 window;
        std::vector<Uint8> events;
    } watched{SDL_GetWindowID(boxWindow()), {}};
    const SDL_EventFilter watch = [](void* data, SDL_Event* e) -> int {
        auto* w = static_cast<Watched*>(data);
        if (e->type == SDL_WINDOWEVENT && e->window.windowID == w->window &&
            (e->window.event == SDL_WINDOWEVENT_SHOWN || e->window.event == SDL_WINDOWEVENT_HIDDEN)) {
            w->events.push_back(e->window.event);
        }
        return 1;
    };
    SDL_AddEventWatch(watch, &watched);
    for (const Uint8 what : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = sdlWindowId();
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_EQ(askToQuit(window_), kIdOk);
    SDL_DelEventWatch(watch, &watched);
    EXPECT_EQ(watched.events, (std::vector<Uint8>{SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN,
                                                  SDL_WINDOWEVENT_HIDDEN}))
        << "shown with the box, hidden with its window's icon, shown as it comes back, gone with the box";
    pump();
    backend().destroyWindow(ticket);
}

// Help pages in a program folder of the test's own, with a viewer that may fail.
class SdlHelpTest : public SdlBoxTest {
protected:
    void SetUp() override {
        SdlBoxTest::SetUp();
        if (IsSkipped()) return;
        folder_ = std::filesystem::temp_directory_path() / ("qv-help-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "help");
        std::filesystem::create_directories(folder_ / "bin");
        std::ofstream(folder_ / "help" / "index.html") << "<html></html>\n";
        savedProgram_ = programFolder();
        setProgramFolder(folder_.string());
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
        ::setenv("PATH", (folder_ / "bin").c_str(), 1);
    }
    void TearDown() override {
        if (!folder_.empty()) {
            ::setenv("PATH", savedPath_.c_str(), 1);
            setProgramFolder(savedProgram_);
            std::filesystem::remove_all(folder_);
        }
        SdlBoxTest::TearDown();
    }
    // The opener on the path, a shell script with this body.
    void viewer(const char* body) {
        const std::filesystem::path program = folder_ / "bin" / "xdg-open";
        std::ofstream(program) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }
    // Whether a box took the Enter waiting for it (the game would have seen it otherwise).
    static bool boxTookEnter() {
        pump(20);
        for (const auto& m : qvtest::seenInput()) {
            if (m.message == WM_KEYDOWN && m.wParam == static_cast<std::uintptr_t>(VK_RETURN)) return false;
        }
        return true;
    }

    std::filesystem::path folder_;
    std::string savedProgram_;
    std::string savedPath_;
};

// xdg-open ends with 0 once the page is handed over, or with a status of its own when it could
// not (3: nothing to open it with). Where the desktop has no opener of its own it runs the
// viewer and ends with it: with 4 when that program failed, at once or when it was ended long
// after it showed the page (killed, the viewer ends by a signal and xdg-open with 4).
TEST_F(SdlHelpTest, AHelpPageThatCannotBeOpenedIsSaidInABox) {
    struct Case {
        const char* name;
        HelpCommand command;
        const char* viewer;  // the body of the opener's script; null: no opener on the path
        std::uint32_t waitMs;
        bool box;
    };
    const Case cases[] = {
        {"the page is not there", HelpCommand::Context, "exit 0", 300, true},
        {"no viewer", HelpCommand::Contents, nullptr, 0, true},
        {"nothing to open it with", HelpCommand::Contents, "exit 3", 300, true},
        {"the viewer's program failed at once", HelpCommand::Contents, "exit 4", 300, true},
        {"the viewer opened it", HelpCommand::Contents, "exit 0", 300, false},
        {"the viewer had the page and was then ended by a signal", HelpCommand::Contents,
         "test -r \"$1\"\nkill -TERM $$", 300, false},
        {"the viewer had the page and its program was later ended", HelpCommand::Contents, "sleep 2.2\nexit 4", 2600,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder_ / "bin" / "xdg-open");
        if (c.viewer != nullptr) viewer(c.viewer);
        qvtest::seenMessages().clear();
        pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
        backend().openHelp(c.command, 1001);
        // The viewer has ended before the game pumps again, and hears of it first thing.
        SDL_Delay(c.waitMs);
        EXPECT_EQ(boxTookEnter(), c.box);
    }
}

}  // namespace
