/*
 * Drives the headless back end with short text scripts and compares what its windows, log and
 * pictures then show with small tables of expected values. A typical test installs a script, makes
 * a window, pumps messages up to a time on the back end's own clock, and reads the recorded
 * messages. That order matters: window handles and recordings belong to the back end installed
 * last, so a test that loops over cases installs afresh in each round and counts messages from
 * nothing. The picture tests present RGB555 buffers and compare the widened pixels, which lie
 * below the rows of the menu bar.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <functional>

#include "platform/Instance.h"
#include "tests/platform/WindowRecorder.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace plat;
using qvtest::seenInput;
using qvtest::seenMessages;
using qvtest::seenOf;

// Adds nothing to the shared fixture. TEST_F takes the class name as the suite name, so the
// separate type is what gives these tests a suite of their own.
class HeadlessBackendTest : public qvtest::HeadlessFixture {};

TEST_F(HeadlessBackendTest, HeldButtonAcrossWaitsComesAtTheScriptedTimes) {
    // The press itself brings the pointer to 10,20, so a move comes before the button goes down.
    // The release is where the last move ended and adds no move, which makes four messages and not
    // five.
    installHeadless("press 10 20\nwait 100\nmove 30 40\nwait 50\nrelease 30 40\n");
    const WindowHandle window = qvtest::makeMainWindow();
    pumpUntil(300, true);
    const auto input = seenInput();
    ASSERT_EQ(input.size(), 4u) << "no move where the mouse already is";
    struct Expected {
        std::uint32_t message;
        std::uint64_t time;
        int x, y;
        std::uintptr_t flags;
        bool held;
    };
    // The waits add up: the press is at 0, the move at 100 and the release at 100 + 50 = 150. The
    // flags give the buttons as they stand after the message, so the move carries MK_LBUTTON and
    // the release carries 0.
    const Expected expected[] = {
        {WM_MOUSEMOVE, 0, 10, 20, 0, false},
        {WM_LBUTTONDOWN, 0, 10, 20, MK_LBUTTON, true},
        {WM_MOUSEMOVE, 100, 30, 40, MK_LBUTTON, true},
        {WM_LBUTTONUP, 150, 30, 40, 0, false},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(input[i].window, window);
        EXPECT_EQ(input[i].message, expected[i].message);
        EXPECT_EQ(input[i].time, expected[i].time);
        EXPECT_EQ(pointParamX(input[i].lParam), expected[i].x);
        EXPECT_EQ(pointParamY(input[i].lParam), expected[i].y) << "client coordinates, below the bar";
        EXPECT_EQ(input[i].wParam, expected[i].flags);
        EXPECT_EQ(input[i].leftButton, expected[i].held);
    }
}

TEST_F(HeadlessBackendTest, AReleaseWaitsUntilThePressHasBeenSeen) {
    // A press and its release in one millisecond, a key after them; the game pumps messages
    // (as its frame waits do) and asks for the pointer (as every query of its buttons does).
    struct Case {
        const char* name;
        // Must ascend, as the test pumps to each in turn. Empty means the pointer is never asked
        // for while messages are pumped.
        std::vector<std::uint64_t> polls;  // times the game asks
        std::uint64_t releaseTime;
    };
    // The press bears time 0 in each case and only the release shifts. A poll at 20 lets it
    // through at 20. With polls at 0 and 30 the first comes too early to count, so the release is
    // at 30. With no poll it is forced at kPressHoldLimitMs.
    const Case cases[] = {
        {"asked after the press", {20}, 20},
        {"asked before the press was given counts nothing", {0, 30}, 30},
        {"never asked: let go after the longest hold", {}, kPressHoldLimitMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        installHeadless("press 10 20\nrelease 10 20\nkey a\n");
        const WindowHandle window = qvtest::makeMainWindow();
        for (std::uint64_t poll : c.polls) {
            pumpUntil(poll);
            int x = 0, y = 0;
            // The coordinates are thrown away. The call itself matters, because asking for the
            // pointer is what lets the waiting release go.
            backend().cursorClientPosition(window, x, y);
        }
        // Has to run past kPressHoldLimitMs, or the case without polls would stop before its
        // release and its key.
        pumpUntil(400);
        const auto input = seenInput();
        // Index 0 is the move that the press brings, so the press is at 1. Only a lower bound is
        // asked for, because the key goes on to produce more messages after its WM_KEYDOWN.
        ASSERT_GE(input.size(), 4u);
        EXPECT_EQ(input[1].message, WM_LBUTTONDOWN);
        EXPECT_EQ(input[1].time, 0u);
        EXPECT_EQ(input[2].message, WM_LBUTTONUP);
        EXPECT_EQ(input[2].time, c.releaseTime);
        EXPECT_EQ(input[3].message, WM_KEYDOWN) << "what came after the release waits behind it";
        EXPECT_EQ(input[3].time, c.releaseTime);
    }
}

TEST_F(HeadlessBackendTest, AfterTheMenuIsLeftTheNextClickReachesTheGame) {
    // Three ways into the menu: a click on a title, Alt and F10. A negative y is on the bar, which
    // lies above the client area. Only the closing click at 400,300 may reach the window as a
    // button press.
    const char* scripts[] = {
        "click 18 -10\nwait 50\nkey esc\nwait 50\nclick 400 300\n",  // 機能 opened, then Esc
        "key alt\nwait 50\nkey down\nwait 50\nkey esc\nwait 50\nclick 400 300\n",
        "key f10\nwait 50\nclick 400 300\n",  // the lit bar goes out with the click
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        installHeadless(script);
        const WindowHandle window = qvtest::makeMainWindow();
        pumpUntil(300);
        const auto downs = seenOf(WM_LBUTTONDOWN);
        ASSERT_EQ(downs.size(), 1u);
        // Tells the last click, at y 300, from the one that opened the menu at y -10. The count
        // alone would also be right if the wrong one had come through.
        EXPECT_EQ(pointParamY(downs[0].lParam), 300);
        EXPECT_FALSE(headless().menuBarOf(window)->inKeyboardMode());
        // -1 stands for no lit title. Together with the keyboard mode being off, this shows that
        // the click left no part of the menu state behind.
        EXPECT_EQ(headless().menuBarOf(window)->hotTitle(), -1);
    }
}

TEST(Presenting, RowsWidenEveryPixelAsEachChannelIsWidened) {
    // Holds each 16-bit value at its own index, so the widened colour of p can be looked up as
    // wide[p]. Values with the top bit set are included.
    std::vector<std::uint16_t> all(65536);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint16_t>(i);
    std::vector<std::uint32_t> wide(all.size());
    rgb555RowToRgb(all.data(), wide.data(), static_cast<int>(all.size()));
    // Repeats the upper three of the five bits at the bottom, so the range is filled at both ends:
    // 0 stays 0, 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
    const auto widen = [](std::uint32_t c) { return (c << 3) | (c >> 2); };
    for (std::uint32_t p = 0; p < 65536; ++p) {
        // Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. Bit 15 is masked away, so
        // 0x8000 has to come out as plain black.
        const std::uint32_t expected = widen((p >> 10) & 0x1F) << 16 | widen((p >> 5) & 0x1F) << 8 | widen(p & 0x1F);
        ASSERT_EQ(wide[p], expected) << std::hex << p;
        ASSERT_EQ(rgb555ToRgb(static_cast<std::uint16_t>(p)), expected) << std::hex << p;
    }
    // Rows of every length around the eight-pixel steps, from odd addresses, end exactly at
    // their last pixel: the ones after it keep what they held.
    for (int offset = 0; offset < 3; ++offset) {
        // Covers the empty row, the exact multiples 8, 16 and 24, and the lengths on both sides of
        // them, where a leftover of one to seven pixels has to be finished.
        for (int count = 0; count <= 25; ++count) {
            // The longest row ends at 2 + 25 = 27, so at least 13 filler pixels stay behind it.
            // The filler cannot be mistaken for a result, as a widened pixel has zero in its top
            // byte.
            std::vector<std::uint32_t> row(40, 0xDEADBEEFu);
            // Source and target move by the same offset, so row[x] always stems from all[0x7A31 +
            // x]. That is why the expected value below is looked up without the offset.
            rgb555RowToRgb(all.data() + 0x7A31 + offset, row.data() + offset, count);
            for (int x = 0; x < 40; ++x) {
                const bool inside = x >= offset && x < offset + count;
                const std::uint32_t expected = inside ? wide[0x7A31 + x] : 0xDEADBEEFu;
                ASSERT_EQ(row[x], expected) << "offset " << offset << " count " << count << " x " << x;
            }
        }
    }
}

TEST_F(HeadlessBackendTest, ModifiersAreHeldWhileTheirKeyIsHandled) {
    // Modifiers may be joined with a plus or a space and may follow their key: "f4 alt" still
    // presses Alt first. The waits keep the three strokes apart.
    installHeadless("key shift+ctrl+A\nwait 10\nkey f4 alt\nwait 10\nkey b\n");
    qvtest::makeMainWindow();
    pumpUntil(100);
    struct Expected {
        std::uint32_t message;
        std::uintptr_t code;
        bool shift, ctrl, alt;
    };
    // The flags are the state while the message is handled. A modifier counts as held in its own
    // down message and as let go in its own up message. Modifiers come up in reverse order, so
    // Ctrl's release still has Shift held. While Alt is down the keys arrive in their WM_SYS form,
    // and so does Alt's own release. WM_CLOSE falls between F4's press and its release.
    const Expected expected[] = {
        {WM_KEYDOWN, VK_SHIFT, true, false, false},
        {WM_KEYDOWN, VK_CONTROL, true, true, false},
        {WM_KEYDOWN, 'A', true, true, false},
        {WM_CHAR, 1, true, true, false},  // Ctrl+A types the control code
        {WM_KEYUP, 'A', true, true, false},
        {WM_KEYUP, VK_CONTROL, true, false, false},
        {WM_KEYUP, VK_SHIFT, false, false, false},
        {WM_SYSKEYDOWN, VK_MENU, false, false, true},
        {WM_SYSKEYDOWN, VK_F4, false, false, true},
        {WM_CLOSE, 0, false, false, true},  // Alt+F4 closes the window
        {WM_SYSKEYUP, VK_F4, false, false, true},
        {WM_SYSKEYUP, VK_MENU, false, false, false},
        {WM_KEYDOWN, 'B', false, false, false},
        {WM_CHAR, 'b', false, false, false},
        {WM_KEYUP, 'B', false, false, false},
    };
    const auto input = seenInput();
    // Must stop the test on a mismatch: the loop runs over the recorded messages and would read
    // past the table if there were more of them.
    ASSERT_EQ(input.size(), std::size(expected));
    for (std::size_t i = 0; i < input.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(input[i].message, expected[i].message);
        EXPECT_EQ(input[i].wParam, expected[i].code);
        EXPECT_EQ(input[i].shift, expected[i].shift);
        EXPECT_EQ(input[i].ctrl, expected[i].ctrl);
        EXPECT_EQ(input[i].alt, expected[i].alt);
    }
    // Asks for the state left at the end, apart from the flags recorded with each message. A
    // modifier that stayed down would alter later input.
    EXPECT_FALSE(backend().isKeyDown(VK_SHIFT));
    EXPECT_FALSE(backend().isKeyDown(VK_MENU));
}

TEST_F(HeadlessBackendTest, TextBecomesCp932Characters) {
    // Three characters give four WM_CHAR messages: the letter and the half-width kana are one byte
    // each in CP932, while the kanji is the two bytes 0x8A 0xBF.
    installHeadless("text \"aｱ漢\"\nwheel -2\n");
    qvtest::makeMainWindow();
    pumpUntil(10);
    const auto chars = seenOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].wParam, 'a');
    EXPECT_EQ(chars[1].wParam, 0xB1u);
    EXPECT_EQ(chars[2].wParam, 0x8Au) << "a double-byte character comes lead byte first";
    EXPECT_EQ(chars[3].wParam, 0xBFu);
    const auto wheel = seenOf(WM_MOUSEWHEEL);
    ASSERT_EQ(wheel.size(), 1u);
    // The wheel distance is the signed high word of wParam, 120 for a notch, so two notches back
    // are -240. Without the cast to 16 bits it would read as the positive 65296.
    EXPECT_EQ(static_cast<std::int16_t>(wheel[0].wParam >> 16), -240);
}

TEST_F(HeadlessBackendTest, BoxesTakeTheScriptsAnswers) {
    struct Case {
        const char* script;
        BoxButtons buttons;
        int result;
        const char* box;     // the line of the box
        const char* answer;  // the line after it
        // What the clock shows once the box has returned, starting from 0. It tells whether the
        // box used up the script's waits.
        std::uint64_t timeAfter;
    };
    // Without a fitting answer the box returns cancel, or ok where that is its only button. A wait
    // is spent only if an answer follows it: "wait 500, answer ok" leaves the clock at 500, but
    // with a click in between the box does not touch the wait, and the clock stays at 0.
    const Case cases[] = {
        {"answer ok", BoxButtons::OkCancel, kIdOk, "buttons=ok,cancel icon=warning", "answer=ok", 0},
        {"answer cancel", BoxButtons::OkCancel, kIdCancel, "buttons=ok,cancel", "answer=cancel", 0},
        {"answer retry", BoxButtons::RetryCancel, kIdRetry, "buttons=retry,cancel icon=warning", "answer=retry", 0},
        {"", BoxButtons::OkCancel, kIdCancel, "buttons=ok,cancel", "answer=cancel (unanswered)", 0},
        {"", BoxButtons::RetryCancel, kIdCancel, "buttons=retry,cancel", "answer=cancel (unanswered)", 0},
        {"", BoxButtons::Ok, kIdOk, "buttons=ok icon", "answer=ok (unanswered)", 0},
        {"answer retry", BoxButtons::OkCancel, kIdCancel, "buttons=ok,cancel",
         "answer=cancel (the script's retry does not fit)", 0},
        // The player reads the box for a while before answering.
        {"wait 500\nanswer ok", BoxButtons::OkCancel, kIdOk, "buttons=ok,cancel", "answer=ok", 500},
        // Other input before the answer means the box was not answered.
        {"wait 500\nclick 1 1\nanswer ok", BoxButtons::OkCancel, kIdCancel, "buttons=ok,cancel",
         "answer=cancel (unanswered)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        installHeadless(c.script);
        // The caption goes in as CP932 bytes and is looked for in the log as readable text. The
        // newline and the quotes in the text have to be escaped there, which keeps a box on one
        // line of the log.
        const int result = backend().messageBox(0, "A\n\"B\"", "\x8E\xC0\x8D\x73", c.buttons, BoxIcon::Warning);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(headless().now(), c.timeAfter);
        ASSERT_GE(log().size(), 2u);
        // The box is the last line but one and its answer the last. The size check above is needed
        // first, since size() - 2 on a shorter log would wrap round to a huge index.
        const std::string& line = log()[log().size() - 2];
        EXPECT_NE(line.find("box caption=\"実行\" text=\"A\\n\\\"B\\\"\""), std::string::npos) << line;
        EXPECT_NE(line.find(c.box), std::string::npos) << line;
        EXPECT_NE(log().back().find(std::string("] box ") + c.answer), std::string::npos) << log().back();
    }
}

TEST_F(HeadlessBackendTest, AnswersWaitForTheirBoxAndServeThemInOrder) {
    // The test never pumps, so messageBox has to fetch its answers from the script itself. Each
    // box uses up one answer; the third finds none left and falls back to cancel.
    installHeadless("answer ok\nanswer retry\n");
    EXPECT_EQ(backend().messageBox(0, "1", "c", BoxButtons::OkCancel, BoxIcon::Information), kIdOk);
    EXPECT_EQ(backend().messageBox(0, "2", "c", BoxButtons::RetryCancel, BoxIcon::Information), kIdRetry);
    EXPECT_EQ(backend().messageBox(0, "3", "c", BoxButtons::OkCancel, BoxIcon::Information), kIdCancel);
    EXPECT_TRUE(logHas("] box answer=cancel (unanswered)"));
}

TEST_F(HeadlessBackendTest, AboutBoxAndHelpAreLogged) {
    installHeadless();
    backend().aboutBox(0);
    backend().openHelp(HelpCommand::Context, 1001);
    backend().openHelp(HelpCommand::Contents, 0);
    // The doubled backslashes look for a written \n, as the log escapes the newlines of the text.
    // The text's closing quote is left out, so whatever follows the version line is not compared.
    EXPECT_TRUE(logHas("about caption=\"Quorvel のバージョン情報\" text=\"Quorvel\\nVersion 1.0\\n"));
    EXPECT_TRUE(logHas("help context 1001 page=help/1001.html"));
    EXPECT_TRUE(logHas("help contents page=help/index.html"));
}

// Reads a PNG back as RGB rows.
bool readPng(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    // The version has to be set before the first call, or libpng refuses the structure. The rest
    // starts zeroed.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads the header alone and fills in the size. On failure the caller's buffer, width and
    // height stay untouched.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Has to come before PNG_IMAGE_SIZE, which works out the bytes from this format: three for a
    // pixel here, whatever the file itself stores.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // A row stride of 0 means rows packed without gaps, top row first, which the index arithmetic
    // of the caller relies on. This call also frees what the first one set up. If it fails, the
    // size and the buffer have already been changed, so they count only when the result is true.
    return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

TEST_F(HeadlessBackendTest, FramesShowTheBarAndTheClientAreaAsPresented) {
    installHeadless("wait 5\nframe shot\n", {}, true);
    const WindowHandle window = qvtest::makeMainWindow();
    // A bottom-up RGB555 buffer: its first row is the bottom of the picture.
    std::vector<std::uint16_t> pixels(800 * 512, 0x001F);         // blue
    std::fill(pixels.end() - 800, pixels.end(), std::uint16_t{0x7C00});  // top row red
    pixels[0] = 0x03E0;                                            // bottom-left green
    // Presented while the clock is still at 0. The script takes its frame at 5, so the file has to
    // show this buffer.
    backend().presentPixels(window, pixels.data(), 800, 512, PixelRect{0, 0, 800, 512});
    pumpUntil(10);
    EXPECT_TRUE(logHas("] frame shot.png"));

    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(readPng(outDir() + "/shot.png", rgb, width, height));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 512 + MenuBar::kHeight);
    // Packs a pixel as 0xRRGGBB. Pixels are three bytes wide: in an 800-pixel picture, at(1, 1)
    // starts at byte (800 + 1) * 3 = 2403.
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    };
    EXPECT_EQ(at(799, 2), 0xC0C0C0) << "the bar's face";
    EXPECT_EQ(at(400, MenuBar::kHeight), 0xFF0000) << "the buffer's top row under the bar";
    EXPECT_EQ(at(400, MenuBar::kHeight + 1), 0x0000FF);
    EXPECT_EQ(at(0, height - 1), 0x00FF00) << "the buffer's first row at the bottom";
    bool darkText = false;
    for (int x = 0; x < 40; ++x) {
        // The packed colours are compared as whole numbers, so red weighs most. Black text is
        // below the limit and the bar's face, 0xC0C0C0, is well above it. One dark pixel is
        // enough.
        for (int y = 2; y < 18; ++y) darkText = darkText || at(x, y) < 0x404040;
    }
    EXPECT_TRUE(darkText) << "the first title is written on the bar";
    EXPECT_TRUE(std::filesystem::exists(outDir() + "/log.txt"));
}

// The headless back end widens what is presented only when the picture is looked at: every
// present still shows, in its order, over a resize and under what the system draws over it.
TEST_F(HeadlessBackendTest, APictureShowsEveryPresentInItsOrder) {
    installHeadless("");
    const WindowHandle window = qvtest::makeMainWindow();
    // Reads one client pixel as 0x00RRGGBB. Each call asks for the picture anew, so it counts as a
    // look, and it takes the row length from the picture, which keeps it right after a resize. It
    // uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    auto client = [&](int x, int y) {
        std::vector<std::uint32_t> picture;
        int width = 0, height = 0;
        EXPECT_TRUE(headless().windowPicture(window, picture, width, height));
        return picture[static_cast<std::size_t>(y + MenuBar::kHeight) * static_cast<std::size_t>(width) + x];
    };
    std::vector<std::uint16_t> blue(800 * 512, 0x001F), red(800 * 512, 0x7C00), green(800 * 512, 0x03E0);
    // The red square covers 100 to 109 both ways and the green one 105 to 114. At 109,109 they
    // overlap and the later one must win. The point 114,100 is in neither, though it is inside the
    // box around both, so it must still be blue.
    backend().presentPixels(window, blue.data(), 800, 512, PixelRect{0, 0, 800, 512});
    backend().presentPixels(window, red.data(), 800, 512, PixelRect{100, 100, 10, 10});
    backend().presentPixels(window, green.data(), 800, 512, PixelRect{105, 105, 10, 10});
    struct Case {
        const char* what;
        int x, y;
        std::uint32_t colour;
    } const cases[] = {
        {"the first present", 0, 0, 0x0000FF},
        {"the second over it", 100, 100, 0xFF0000},
        {"the third over the second", 109, 109, 0x00FF00},
        {"the first inside the union of the later ones", 114, 100, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(client(c.x, c.y), c.colour);
    }
    // Looked at once, presented again, then narrowed: the kept part stays, the new one shows.
    backend().presentPixels(window, red.data(), 800, 512, PixelRect{0, 0, 1, 1});
    // The red pixel at 0,0 has been presented but not yet looked at when the size changes, so the
    // resize must carry over what is still waiting as well as what was already drawn.
    backend().setClientSize(window, 400, 300, false);
    EXPECT_EQ(client(0, 0), 0xFF0000u) << "presented before the resize";
    EXPECT_EQ(client(399, 299), 0x0000FFu);
    // The buffer now has the new client size. The single red pixel after it must end up on top of
    // the green.
    backend().presentPixels(window, green.data(), 400, 300, PixelRect{0, 0, 400, 300});
    backend().presentPixels(window, red.data(), 400, 300, PixelRect{10, 10, 1, 1});
    EXPECT_EQ(client(10, 10), 0xFF0000u) << "presented after the resize";
    EXPECT_EQ(client(399, 299), 0x00FF00u);
}

// A window's picture is made only when it is looked at: whatever was presented and resized
// before, in whatever order, shows as it would had the picture been kept all along (kept
// parts in place, black where nothing was presented), under the menu bar.
TEST_F(HeadlessBackendTest, APictureMadeLateShowsWhatWasPresentedAndResized) {
    struct Step {
        int w = 0, h = 0;        // a resize when set
        std::uint16_t colour = 0;  // else a present of this colour
        // In client coordinates, counted from the top. It must lie inside the size the window has
        // at that step, because the model below writes it without clipping.
        PixelRect rect;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    } const cases[] = {
        {"nothing presented", {}},
        {"only black presented", {{0, 0, 0x0000, {0, 0, 800, 512}}}},
        {"black with the top bit", {{0, 0, 0x8000, {10, 10, 20, 20}}, {0, 0, 0x7C00, {0, 0, 2, 2}}}},
        {"resized before anything", {{640, 480, 0, {}}, {0, 0, 0x03E0, {600, 400, 40, 80}}}},
        {"a part, then narrowed and widened",
         {{0, 0, 0x7C00, {300, 200, 400, 200}}, {500, 300, 0, {}}, {900, 600, 0, {}}, {0, 0, 0x001F, {850, 0, 50, 10}}}},
        {"widened, then a part", {{1000, 700, 0, {}}, {0, 0, 0x7FFF, {990, 690, 10, 10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installHeadless("");
        const WindowHandle window = qvtest::makeMainWindow();
        int width = 800, height = 512;
        // Makes the window agree with the size the model starts from, whatever size the main
        // window is created with.
        backend().setClientSize(window, width, height, false);
        // The model: what the client area would hold if each step were drawn at once. It starts
        // black, the colour of places where nothing was presented.
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(width * height), 0);
        for (const Step& step : c.steps) {
            if (step.w != 0) {
                // New area is black and only the overlap is copied. In "a part, then narrowed and
                // widened", red covers x 300 to 699 and y 200 to 399. The size 500x300 cuts it to
                // x 300 to 499 and y 200 to 299, and widening to 900x600 must not bring the rest
                // back.
                std::vector<std::uint32_t> resized(static_cast<std::size_t>(step.w * step.h), 0);
                for (int y = 0; y < std::min(height, step.h); ++y) {
                    // Copied pixel by pixel with two row lengths, as the same point has a
                    // different index once the width has changed.
                    for (int x = 0; x < std::min(width, step.w); ++x) resized[static_cast<std::size_t>(y * step.w + x)] = expected[static_cast<std::size_t>(y * width + x)];
                }
                expected = std::move(resized);
                width = step.w;
                height = step.h;
                backend().setClientSize(window, width, height, false);
                continue;
            }
            // The buffer has one colour throughout, so this test does not tell which buffer row a
            // client row came from.
            const std::vector<std::uint16_t> pixels(static_cast<std::size_t>(width * height), step.colour);
            backend().presentPixels(window, pixels.data(), width, height, step.rect);
            for (int y = step.rect.y; y < step.rect.y + step.rect.h; ++y) {
                for (int x = step.rect.x; x < step.rect.x + step.rect.w; ++x) expected[static_cast<std::size_t>(y * width + x)] = rgb555ToRgb(step.colour);
            }
        }
        std::vector<std::uint32_t> picture;
        int pictureWidth = 0, pictureHeight = 0;
        // The only look at the picture in the round. A look between the steps would have the
        // picture made early, and the test is about one made after all of them.
        ASSERT_TRUE(headless().windowPicture(window, picture, pictureWidth, pictureHeight));
        ASSERT_EQ(pictureWidth, width);
        ASSERT_EQ(pictureHeight, height + MenuBar::kHeight);
        // The bar has to be told from an untouched picture, since in some cases the whole client
        // area is black.
        EXPECT_NE(picture[0], 0u) << "the menu bar is drawn";
        // Leaves out the bar's rows, kHeight * width pixels, so that what remains lines up with
        // the model index for index.
        const std::vector<std::uint32_t> shown(picture.begin() + static_cast<std::ptrdiff_t>(MenuBar::kHeight * width), picture.end());
        EXPECT_TRUE(shown == expected);
    }
}

// A present of whole rows is kept in one piece: each row lands in its place, taken from its own
// row of the buffer (bottom-up, as the game's are), whatever the buffer's height.
TEST_F(HeadlessBackendTest, WholeRowsPresentedKeepTheirPlaces) {
    // The client area stays 512 rows high while the buffer may be taller or shorter. The last case
    // leaves out column 0, so it is not made of whole rows, and the grey below must still show at
    // x = 0 in rows 60 to 79.
    struct Case {
        const char* what;
        int bufferHeight;
        PixelRect rect;
    } const cases[] = {
        {"every row", 512, {0, 0, 800, 512}},
        {"rows in the middle", 512, {0, 100, 800, 37}},
        {"the last rows", 512, {0, 500, 800, 12}},
        {"rows of a taller buffer", 600, {0, 40, 800, 300}},
        {"rows of a shorter buffer", 300, {0, 250, 800, 50}},
        {"rows but for the first pixel", 512, {1, 60, 799, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installHeadless("");
        const WindowHandle window = qvtest::makeMainWindow();
        backend().setClientSize(window, 800, 512, false);
        // Each buffer row its own colour; a grey first present below all.
        const std::vector<std::uint16_t> grey(800 * 512, 0x4210);
        backend().presentPixels(window, grey.data(), 800, 512, PixelRect{0, 0, 800, 512});
        std::vector<std::uint16_t> rows(static_cast<std::size_t>(800 * c.bufferHeight));
        for (int row = 0; row < c.bufferHeight; ++row) {
            // Gives each buffer row a colour of its own. With at most 600 rows, row * 37 goes up
            // to 22163 and never wraps at 0x7FFF, and no row happens to get the grey 0x4210. A row
            // that is one off, or grey left where a row belongs, is therefore always counted as
            // wrong.
            std::fill_n(rows.begin() + static_cast<std::ptrdiff_t>(row) * 800, 800,
                        static_cast<std::uint16_t>(row * 37 % 0x7FFF + 1));
        }
        backend().presentPixels(window, rows.data(), 800, c.bufferHeight, c.rect);
        std::vector<std::uint32_t> picture;
        int width = 0, height = 0;
        ASSERT_TRUE(headless().windowPicture(window, picture, width, height));
        // Differences are counted and checked once, so a fault gives a single message and not one
        // for each of the 409600 pixels.
        std::size_t wrong = 0;
        for (int y = 0; y < 512; ++y) {
            for (int x = 0; x < 800; ++x) {
                // The smaller bound keeps the model to rows the buffer has. In the shorter buffer
                // the part ends at 250 + 50 = 300, exactly the last row.
                const bool presented = y >= c.rect.y && y < std::min(c.rect.y + c.rect.h, c.bufferHeight) &&
                                       x >= c.rect.x && x < c.rect.x + c.rect.w;
                // Client row y shows buffer row bufferHeight - 1 - y. In the 600-row buffer row 40
                // shows buffer row 559, and in the 300-row one row 299 shows buffer row 0. The
                // count starts from the buffer's height and not from the client's 512.
                const std::uint16_t colour =
                    presented ? static_cast<std::uint16_t>((c.bufferHeight - 1 - y) * 37 % 0x7FFF + 1) : 0x4210;
                wrong += picture[static_cast<std::size_t>(y + MenuBar::kHeight) * 800 + static_cast<std::size_t>(x)] !=
                                 rgb555ToRgb(colour)
                             ? 1
                             : 0;
            }
        }
        EXPECT_EQ(wrong, 0u);
    }
}

// The driver's pictures are only its frames: once no frame can follow, a present changes
// nothing, while one that a later frame may show is kept (and tests, which look at pictures
// themselves, keep every present).
TEST_F(HeadlessBackendTest, APresentNoFrameCanShowIsLeftOutOnlyForTheDriver) {
    struct Case {
        const char* script;
        bool driver;
        std::uint64_t presentAt;
        bool kept;
        const char* what;
    };
    // At 15 the plain script has taken its only frame, at 10, so the present may be dropped. In
    // the repeated block frames come at 10 and at 20, so the same present must be kept although
    // the frame command has already been run once. The moves after it keep both scripts going past
    // 15.
    const Case cases[] = {
        {"", true, 0, false, "no frame in the script"},
        {"wait 10\nframe a\n", true, 0, true, "a frame to come"},
        {"repeat 3\nwait 5\nend\nframe a\n", true, 0, true, "a frame after a block"},
        {"wait 10\nframe a\nwait 10\nmove 1 1\nwait 10\nmove 2 2\n", true, 15, false, "the last frame taken"},
        {"repeat 2\nwait 10\nframe a\nend\nwait 10\nmove 1 1\nwait 10\nmove 2 2\n", true, 15, true,
         "a block whose next round takes a frame again"},
        {"frame a\nwait 10\nquit\n", false, 0, true, "a test's back end keeps every present"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessOptions options;
        options.picturesOnlyForFrames = c.driver;
        installHeadless(c.script, options);
        const WindowHandle window = qvtest::makeMainWindow();
        pumpUntil(c.presentAt);
        // Shrinks the client area to 4 by 2, so eight pixels fill it.
        backend().setClientSize(window, 4, 2, false);
        const std::vector<std::uint16_t> white(8, 0x7FFF);
        backend().presentPixels(window, white.data(), 4, 2, PixelRect{0, 0, 4, 2});
        std::vector<std::uint32_t> picture;
        int width = 0, height = 0;
        ASSERT_TRUE(headless().windowPicture(window, picture, width, height));
        // The last pixel is the bottom right of the client area. It is black unless the white
        // buffer was kept, so it tells the two outcomes apart.
        EXPECT_EQ(picture.back() != 0, c.kept);
        backend().destroyWindow(window);
    }
}

TEST_F(HeadlessBackendTest, MenuCommandsReachTheWindow) {
    // Scripts name menu commands by number. 40006 has to stay equal to kCommandAbout, or the check
    // at the end fails.
    installHeadless("menu 40006\n");
    const WindowHandle window = qvtest::makeMainWindow();
    pumpUntil(5);
    const auto commands = seenOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].window, window);
    EXPECT_EQ(commands[0].wParam, static_cast<std::uintptr_t>(kCommandAbout));
}

TEST_F(HeadlessBackendTest, ClicksOnTheBarChooseCommandsAndNeverReachTheClient) {
    // This bar belongs to no window. It serves only to measure where the titles lie.
    const MenuBar bar;
    const PixelRect help = bar.titleRect(1);
    // The popup opens on the title's press; its items are then where the bar lays them out.
    MenuBar open;
    open.mouseDown(help.x + 2, help.y + 2);
    const PixelRect about = open.itemRect(1, 6);
    // Rectangles count from the top of the bar and the script from the top of the client area, so
    // kHeight is taken off each y. The 5 pixels added move the click off the edge into the
    // rectangle.
    const std::string script = "click " + std::to_string(help.x + 5) + " " + std::to_string(help.y + 5 - MenuBar::kHeight) +
                               "\nwait 10\nclick " + std::to_string(about.x + 5) + " " +
                               std::to_string(about.y + 5 - MenuBar::kHeight) + "\n";
    installHeadless(script);
    qvtest::makeMainWindow();
    pumpUntil(50);
    const auto input = seenInput();
    ASSERT_EQ(input.size(), 1u) << "the popup takes the clicks, even over the client area";
    EXPECT_EQ(input[0].message, WM_COMMAND);
    EXPECT_EQ(input[0].wParam, static_cast<std::uintptr_t>(kCommandAbout));
    // The second click goes down at 10, after the wait, and holds its button for
    // kHeadlessClickHold.
    EXPECT_EQ(input[0].time, 10u + kHeadlessClickHold) << "the item is chosen as the click lets go";
    EXPECT_TRUE(logHas("] menu 40006"));
}

TEST_F(HeadlessBackendTest, AButtonPressedInTheClientIsReleasedThereEvenOverTheBar) {
    // The press is at 0, the move onto the bar at 5, the release there at 10 and a separate click
    // on the bar at 15. The window that got the press must also get the release, with its negative
    // y, or it would think the button still held.
    installHeadless("press 10 10\nwait 5\nmove 15 -8\nwait 5\nrelease 15 -8\nwait 5\nclick 15 -8\n");
    qvtest::makeMainWindow();
    pumpUntil(50, true);
    const auto ups = seenOf(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u) << "the later click on the bar stays with the bar";
    EXPECT_EQ(pointParamY(ups[0].lParam), -8);
    EXPECT_EQ(seenOf(WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(HeadlessBackendTest, AClickHoldsItsButtonAMomentOrUntilTheNextCommand) {
    // The first click has 100 ms before the next command and keeps its full hold. The second goes
    // down at 100 and the key follows at 110, which cuts the hold to 10. This shows only while
    // kHeadlessClickHold is more than 10 and not more than 100.
    installHeadless("click 10 10\nwait 100\nclick 20 20\nwait 10\nkey a\n");
    qvtest::makeMainWindow();
    pumpUntil(200, true);
    const auto downs = seenOf(WM_LBUTTONDOWN);
    const auto ups = seenOf(WM_LBUTTONUP);
    ASSERT_EQ(downs.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0].time - downs[0].time, kHeadlessClickHold);
    EXPECT_EQ(ups[1].time - downs[1].time, 10u) << "the next command lets go first";
    // The release and the key may both bear the time 110, so adding 1 turns the comparison into
    // "not later than".
    EXPECT_LT(ups[1].time, seenOf(WM_KEYDOWN)[0].time + 1);
}

TEST_F(HeadlessBackendTest, ThePointerIsWhereTheLastMouseCommandLeftIt) {
    // The move is at 10, the press at 20 and the release at 30, so pumping to 15 and to 25 stops
    // between two commands each time.
    installHeadless("wait 10\nmove 30 40\nwait 10\npress 300 -5\nwait 10\nrelease 300 -5\n");
    const WindowHandle window = qvtest::makeMainWindow();
    int x = 0, y = 0;
    EXPECT_FALSE(backend().cursorClientPosition(window, x, y)) << "no mouse command yet";
    pumpUntil(15);
    ASSERT_TRUE(backend().cursorClientPosition(window, x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    pumpUntil(25);
    ASSERT_TRUE(backend().cursorClientPosition(window, x, y));
    EXPECT_EQ(y, -5) << "over the bar: above the client area";
    // The call still succeeds for a handle that is not this window. A caller must look at the
    // coordinates, and not at the result alone, to know whether the pointer is inside.
    ASSERT_TRUE(backend().cursorClientPosition(window + 100, x, y));
    EXPECT_EQ(x, -1) << "another window: outside it";
}

TEST_F(HeadlessBackendTest, ExitCodes) {
    struct Case {
        const char* script;
        int code;
        std::uint64_t time;
        const char* logged;
    };
    // A script that runs out without "quit" ends the program after kHeadlessIdleLimit more, with a
    // code of its own. The limit counts from the end of the script, so "wait 300" exits at 300 +
    // kHeadlessIdleLimit.
    const Case cases[] = {
        {"wait 20\nquit\n", 0, 20, "] exit 0"},
        {"", kHeadlessScriptEndedCode, kHeadlessIdleLimit, "] script ended"},
        {"wait 300\n", kHeadlessScriptEndedCode, 300 + kHeadlessIdleLimit, "] script ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        installHeadless(c.script);
        // The pump's end is far beyond each expected exit. If the pump returned normally there
        // would be no code, and the check below would stop the test.
        const std::optional<int> code = runUntilExit([&] { pumpUntil(1000000); });
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, c.code);
        EXPECT_EQ(headless().now(), c.time);
        EXPECT_TRUE(logHas(c.logged));
    }
}

TEST_F(HeadlessBackendTest, RestoringAsksTheWindowFirst) {
    installHeadless("minimise\nwait 10\nrestore\nwait 10\nrestore\n");
    const WindowHandle window = qvtest::makeMainWindow();
    // The answer the test window gives to WM_QUERYOPEN; 0 refuses. The restores are at 10 and 20,
    // and pumping to 5, 15 and 25 makes sure that each meets the answer meant for it.
    qvtest::queryOpenAnswer() = 0;
    pumpUntil(5);
    EXPECT_TRUE(backend().isWindowMinimised(window));
    ASSERT_EQ(seenOf(WM_SIZE).size(), 1u);
    EXPECT_EQ(seenOf(WM_SIZE)[0].wParam, SIZE_MINIMIZED);
    pumpUntil(15);
    EXPECT_EQ(seenOf(WM_QUERYOPEN).size(), 1u);
    EXPECT_TRUE(backend().isWindowMinimised(window)) << "the window refused";
    EXPECT_TRUE(logHas("stays minimised"));
    qvtest::queryOpenAnswer() = 1;
    pumpUntil(25);
    EXPECT_FALSE(backend().isWindowMinimised(window));
    // One from minimising and one from the restore that was allowed. A WM_SIZE sent for the
    // refused restore would make it three.
    ASSERT_EQ(seenOf(WM_SIZE).size(), 2u);
    EXPECT_EQ(seenOf(WM_SIZE)[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(seenOf(WM_PAINT).empty(), false);
}

TEST_F(HeadlessBackendTest, DisplayChangesReachEveryWindow) {
    HeadlessOptions options;
    options.displayWidth = 800;
    options.displayHeight = 599;
    options.displayBits = 8;
    installHeadless("wait 5\ndisplay 1280x1024x32\n", options);
    int w = 0, h = 0;
    // Asked before any pumping, so the sizes from the options still hold. The script changes them
    // at 5.
    backend().screenSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 599);
    EXPECT_EQ(backend().displayBitsPerPixel(), 8);
    qvtest::makeMainWindow();
    pumpUntil(10);
    const auto changes = seenOf(WM_DISPLAYCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    // WM_DISPLAYCHANGE carries the colour depth in wParam and the new width and height in the low
    // and high words of lParam.
    EXPECT_EQ(changes[0].wParam, 32u);
    EXPECT_EQ(pointParamX(changes[0].lParam), 1280);
    EXPECT_EQ(pointParamY(changes[0].lParam), 1024);
    EXPECT_EQ(backend().displayBitsPerPixel(), 32);
}

TEST_F(HeadlessBackendTest, WindowsAreActivatedAndInputGoesToTheActiveOne) {
    installHeadless("wait 10\nkey a\nwait 10\nactivate main\nkey b\n");
    const WindowHandle main = qvtest::makeMainWindow();
    // Created but not shown, so it must not take the activation: after the first pump only the
    // main window has been told anything.
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec());
    pumpUntil(5);
    auto activations = seenOf(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(activations[0].window, main);
    EXPECT_EQ(activations[0].wParam, WA_ACTIVE);

    backend().showWindow(ticket, ShowCommand::Show);
    pumpUntil(30);
    activations = seenOf(WM_ACTIVATE);
    // One for the main window at the start, two as the ticket window is shown, and two for
    // "activate main" at 20. In each pair the window that loses the activation is told first.
    ASSERT_EQ(activations.size(), 5u);
    EXPECT_EQ(activations[1].window, main);
    EXPECT_EQ(activations[1].wParam, WA_INACTIVE);
    EXPECT_EQ(activations[2].window, ticket);
    EXPECT_EQ(activations[2].wParam, WA_ACTIVE);
    EXPECT_EQ(activations[3].window, ticket) << "activate main";
    EXPECT_EQ(activations[3].wParam, WA_INACTIVE);
    EXPECT_EQ(activations[4].window, main);
    EXPECT_EQ(activations[4].wParam, WA_ACTIVE);
    const auto keys = seenOf(WM_KEYDOWN);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].window, ticket);
    EXPECT_EQ(keys[1].window, main);

    // Makes the ticket window active again. Otherwise destroying it would leave no activation to
    // hand back.
    backend().showWindow(ticket, ShowCommand::Show);
    backend().destroyWindow(ticket);
    EXPECT_EQ(seenOf(WM_DESTROY).size(), 1u);
    EXPECT_EQ(headless().activeWindow(), main) << "the main window takes the activation back";
    EXPECT_FALSE(backend().isWindowVisible(ticket));
    EXPECT_TRUE(logHas("window 2 destroyed"));
}

TEST_F(HeadlessBackendTest, AnOwnedWindowStaysInFrontOfItsOwnerWhicheverIsActivated) {
    installHeadless("wait 10\nactivate main\nwait 10\nactivate Other\nwait 10\nactivate main\n");
    const WindowHandle main = qvtest::makeMainWindow();
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(main));
    WindowSpec spec = qvtest::ticketWindowSpec();
    // The script's "activate Other" needs a window that goes by this name, so class and title are
    // both set to it.
    spec.className = spec.title = "Other";
    const WindowHandle other = backend().createWindow(spec);
    spec.className = spec.title = "Orphan";
    spec.owner = 999;
    const WindowHandle orphan = backend().createWindow(spec);

    EXPECT_EQ(headless().ownerOf(ticket), main);
    EXPECT_FALSE(headless().hasMinimiseBox(ticket)) << "a caption with its close box alone";
    EXPECT_EQ(headless().ownerOf(main), 0u);
    EXPECT_TRUE(headless().hasMinimiseBox(main));
    EXPECT_EQ(headless().ownerOf(orphan), 0u) << "no window 999 to own it";
    // The order runs from front to back and leaves out windows that are not shown.
    EXPECT_EQ(headless().stackingOrder(), (std::vector<WindowHandle>{main})) << "the others are hidden";

    backend().showWindow(ticket, ShowCommand::Show);
    backend().showWindow(other, ShowCommand::Show);
    EXPECT_EQ(headless().stackingOrder(), (std::vector<WindowHandle>{other, ticket, main}));
    const struct {
        std::uint64_t at;
        std::vector<WindowHandle> order;
    } steps[] = {
        {10, {ticket, main, other}},  // the click on the main window: its ticket window comes along
        {20, {other, ticket, main}},
        {30, {ticket, main, other}},
    };
    for (const auto& step : steps) {
        // One past the time of the script's command, so that it has been handled by the time the
        // order is read.
        pumpUntil(step.at + 1);
        EXPECT_EQ(headless().stackingOrder(), step.order) << "at " << step.at;
    }
    // The main window is already ahead of the other one, so the order stays as it is. Above all,
    // the raised owner must not come in front of its ticket window.
    backend().raiseWindow(main);
    EXPECT_EQ(headless().stackingOrder(), (std::vector<WindowHandle>{ticket, main, other}));
    backend().showWindow(ticket, ShowCommand::Hide);
    EXPECT_EQ(headless().stackingOrder(), (std::vector<WindowHandle>{main, other}));
    // Also checks that a destroyed owned window leaves no trace: the order afterwards holds just
    // the two that remain.
    backend().destroyWindow(ticket);
    backend().showWindow(other, ShowCommand::Show);
    EXPECT_EQ(headless().stackingOrder(), (std::vector<WindowHandle>{other, main}));
}

// Idle looks find no paint owed and skip the windows; each way of asking one must still
// bring it, and a hidden window that owes one must neither get it nor hold back the others.
TEST_F(HeadlessBackendTest, EveryAskedPaintComesAfterIdleLooks) {
    // The long wait keeps the script from ending while the seven steps run, as they pump only up
    // to 10 + 7 * 20 = 150.
    installHeadless("wait 1000\n");
    const WindowHandle main = qvtest::makeMainWindow();
    const WindowHandle ticket = backend().createWindow(qvtest::ticketWindowSpec(main));
    const auto paintsOf = [](WindowHandle window) {
        std::size_t n = 0;
        for (const auto& m : seenOf(WM_PAINT)) n += m.window == window ? 1 : 0;
        return n;
    };
    pumpUntil(10);
    // Taken after the first pump, so the paints from creating and showing the main window do not
    // count.
    const std::size_t mainBefore = paintsOf(main);
    // The numbers are running totals. The hidden ticket window is resized in the third step and
    // owes a paint from then on, yet the main window must still get its second paint in the
    // fourth. The owed paint arrives once, when the ticket window is shown. Minimising and
    // restoring together bring the main window a single paint.
    const struct {
        const char* what;
        std::function<void()> ask;
        std::size_t mainPaints, ticketPaints;  // after the step, counting from mainBefore and 0
    } steps[] = {
        {"idle", [] {}, 0, 0},
        {"resize the shown window", [&] { backend().setClientSize(main, 320, 200, false); }, 1, 0},
        {"resize the hidden one", [&] { backend().setClientSize(ticket, 200, 100, false); }, 1, 0},
        {"resize the shown one again", [&] { backend().setClientSize(main, 330, 200, false); }, 2, 0},
        {"show the hidden one", [&] { backend().showWindow(ticket, ShowCommand::Show); }, 2, 1},
        {"minimise and restore", [&] {
             backend().showWindow(main, ShowCommand::Minimise);
             backend().showWindow(main, ShowCommand::Restore);
         }, 3, 1},
        {"idle again", [] {}, 3, 1},
    };
    std::uint64_t at = 10;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.ask();
        at += 20;
        pumpUntil(at);
        EXPECT_EQ(paintsOf(main) - mainBefore, step.mainPaints);
        EXPECT_EQ(paintsOf(ticket), step.ticketPaints);
    }
}

TEST_F(HeadlessBackendTest, ASecondStartRaisesTheFirstWindow) {
    installHeadless("minimise\n");
    const WindowHandle window = qvtest::makeMainWindow();
    // The first call finds the name free, takes it and keeps it. The second one below therefore
    // sees an instance running and leaves it a request to come to the front.
    ASSERT_FALSE(anotherInstanceRuns("QuorvelTest"));
    pumpUntil(5);
    ASSERT_TRUE(backend().isWindowMinimised(window));
    EXPECT_TRUE(anotherInstanceRuns("QuorvelTest")) << "the lock is held, even within one process";
    // The socket was looked at by the first idle poll (at 1); the next look finds the request.
    pumpUntil(kRaiseCheckInterval);
    EXPECT_FALSE(logHas("] raise request"));
    // The looks at the socket are kRaiseCheckInterval apart, counted from the first one at 1 and
    // not from 0, so this is the earliest time at which the request can be found.
    pumpUntil(1 + kRaiseCheckInterval);
    EXPECT_TRUE(logHas("[" + std::to_string(1 + kRaiseCheckInterval) + "] raise request"));
    // Raising has to restore a minimised window too, which is why the script minimises it first.
    EXPECT_FALSE(backend().isWindowMinimised(window));
}

}  // namespace
