// Text input of the name fields on the shared window layer and the headless back end: what
// typed text becomes (CP932, katakana in katakana fields, refused characters), the script's
// finished and composed text, the composition box at its point, the caret drawn over the
// picture, and the field's look at the queue for a trail byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "platform/GlyphSource.h"
#include "platform/SjisLiteral.h"
#include "platform/WindowSystem.h"
#include "tests/platform/WindowRecorder.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SjisText.h"

namespace {

using namespace plat;
using namespace plat::literals;
using qvtest::seenOf;

using qvtest::sj;

// The characters the window was sent, joined.
std::string typedCharacters() {
    std::string out;
    // Each message carries one byte, so a double-byte character comes as two messages and is whole
    // again only once they are joined.
    for (const auto& m : seenOf(WM_CHAR)) out.push_back(static_cast<char>(m.wParam));
    return out;
}

// Refusals are counted by character, not by byte: the two hangul give 2, and the emoji, four bytes
// of UTF-8, gives 1. In the broken case the two bytes E3 81 lack their third; they count as one
// refusal, and the z after them is kept instead of being swallowed as that third byte.
TEST(TypedText, BecomesCp932WithKatakanaWhereAskedAndRefusesTheRest) {
    const struct {
        const char* what;
        const char* typed;
        bool katakana;
        const char* expected;
        int refused;
    } cases[] = {
        {"hiragana stay in a free field", "やまだ", false, "やまだ", 0},
        {"hiragana become katakana in a katakana field", "やまだ", true, "ヤマダ", 0},
        {"small kana and the iteration marks follow", "ぁっゎゝゞ", true, "ァッヮヽヾ", 0},
        {"katakana, kanji and the long mark pass unchanged", "ハヤテ山ー", true, "ハヤテ山ー", 0},
        {"half-width katakana and ASCII are single bytes", "ｱB1", false, "ｱB1", 0},
        {"the wave dash is the game's 0x8160", "～", false, "～", 0},
        {"a character outside CP932 is left out", "ア😀イ", true, "アイ", 1},
        {"hangul is left out", "한글", false, "", 2},
        {"control characters never become text", "a\tb\x7f", false, "ab", 2},
        {"broken UTF-8 is refused, not misread", "a\xE3\x81z", false, "az", 1},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves the count unset fails.
        int refused = -1;
        EXPECT_EQ(typedTextToCp932(c.typed, c.katakana, &refused), sj(c.expected)) << c.what;
        EXPECT_EQ(refused, c.refused) << c.what;
    }
}

// Tests install a script first, then make the window, then pump virtual time and read the picture
// or the recorded messages.
class TextInputTest : public qvtest::HeadlessFixture {
protected:
    // The frame pixel at client (x, y).
    // The window's whole picture as it is now, read by client-area coordinates.
    struct WindowFrame {
        // Stored row by row from the top of the window, menu bar included, with w pixels to a row.
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        std::uint32_t at(int x, int y) const {
            // Client row 0 lies kHeight rows down in the picture, so a small negative y reads the
            // menu bar.
            const int row = y + MenuBar::kHeight;
            if (x < 0 || x >= w || row < 0 || row >= h) return 0xDEADu;  // never a colour of the window
            return pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
        }
    };
    // A copy taken at the moment of the call; later drawing does not show in it, so take a new one
    // after each change.
    WindowFrame windowFrame(WindowHandle window) {
        WindowFrame frame;
        EXPECT_TRUE(headless().windowPicture(window, frame.pixels, frame.w, frame.h));
        return frame;
    }
    // Copies the whole picture for one pixel; a loop over many pixels should hold one WindowFrame.
    std::uint32_t framePixel(WindowHandle window, int x, int y) { return windowFrame(window).at(x, y); }
    // A grey client area, so that overlays show against it.
    void paintGrey(WindowHandle window) {
        // 0x4210 has 16 in each of its three five-bit fields. Widened to eight bits, 16 × 8 + 16 /
        // 4 = 132 = 0x84, hence the 0x848484 the tests expect where nothing lies over the picture.
        std::vector<std::uint16_t> grey(800 * 512, 0x4210);
        backend().presentPixels(window, grey.data(), 800, 512, PixelRect{0, 0, 800, 512});
    }
};

TEST_F(TextInputTest, ScriptTextIsTypedRawWhileOffAndAsTheInputMethodsWhileOn) {
    installHeadless(
        "text \"やま\"\n"
        "wait 10\n"
        "text \"やま\"\n"
        "wait 10\n"
        "text \"やま\"\n");
    const WindowHandle window = qvtest::makeMainWindow();
    // The texts are due at 0, 10 and 20; pumping to 5, 15 and 25 stops between them, so the field
    // can be switched before the next one is typed.
    pumpUntil(5);
    EXPECT_EQ(typedCharacters(), sj("やま")) << "no field: the bytes as written";
    backend().startTextInput(window, true);
    pumpUntil(15);
    // The recorder is cleared only when a window is made, so the expected text grows with each
    // step.
    EXPECT_EQ(typedCharacters(), sj("やまヤマ")) << "a katakana field gets katakana";
    backend().startTextInput(window, false);
    pumpUntil(25);
    EXPECT_EQ(typedCharacters(), sj("やまヤマやま"));
    backend().stopTextInput();
    EXPECT_FALSE(backend().isTextInputOn());
    std::vector<std::string> switches;
    for (const std::string& line : log()) {
        const std::size_t at = line.find("] text input");
        // Skips the two characters "] " that end the line's prefix, leaving the words without the
        // time before them.
        if (at != std::string::npos) switches.push_back(line.substr(at + 2));
    }
    EXPECT_EQ(switches, (std::vector<std::string>{"text input on katakana", "text input on", "text input off"}));
}

TEST_F(TextInputTest, ADoubleByteCharacterArrivesAsLeadThenTrail) {
    installHeadless("text \"ア\"\n");
    const WindowHandle window = qvtest::makeMainWindow();
    backend().startTextInput(window, true);
    pumpUntil(5);
    const auto chars = seenOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    // ア is 0x8341 in CP932. Its trail byte 0x41 alone would read as the letter A, so the order
    // lead, trail is what lets a receiver tell them apart.
    EXPECT_EQ(chars[0].wParam, 0x83u);
    EXPECT_EQ(chars[1].wParam, 0x41u);
}

TEST_F(TextInputTest, CompositionIsShownAtItsPointUntilTheTextIsFinished) {
    if (!typefaceAvailable(Typeface::gothic)) GTEST_SKIP() << "no Gothic typeface";
    // The steps fall at 0, 10, 20, 30 and 40, and the checks below pump to the middle of each gap:
    // 5, 15, 25, 35 and 45.
    installHeadless(
        "compose \"やま\"\n"
        "wait 10\n"
        "compose \"やまだ\"\n"
        "wait 10\n"
        "text \"山田\"\n"
        "wait 10\n"
        "compose \"x\"\n"
        "wait 10\n"
        "compose \"\"\n");
    const WindowHandle window = qvtest::makeMainWindow();
    paintGrey(window);
    backend().startTextInput(window, false);
    backend().setCompositionPoint(window, 100, 200);
    pumpUntil(5);
    EXPECT_EQ(backend().compositionText(), sj("やま"));
    EXPECT_TRUE(seenOf(WM_CHAR).empty()) << "a composition is not typed text yet";
    // The box: a frame one pixel outside the text cell, paper inside, ink where the glyphs are.
    EXPECT_EQ(framePixel(window, 99, 199), 0x424242u);
    // The frame's left side is at 99, the text takes 100 to 131 (two characters of 16), and the
    // right side is at 132 = 99 + 33. The next column is the picture again.
    EXPECT_EQ(framePixel(window, 99 + 33, 210), 0x424242u) << "two full-width characters wide";
    EXPECT_EQ(framePixel(window, 99 + 34, 210), 0x848484u) << "the game's picture beside it";
    int ink = 0;
    const WindowFrame composing = windowFrame(window);
    for (int y = 200; y < 216; ++y) {
        // Counts black pixels within the 32 × 16 text cell; the low bar of 20 leaves room for
        // differences between typefaces.
        for (int x = 100; x < 132; ++x) ink += composing.at(x, y) == 0 ? 1 : 0;
    }
    EXPECT_GT(ink, 20) << "the glyphs of the composition";
    // The text takes rows 200 to 215, so the underline is the row just below; it is black at x 100
    // and paper at 101.
    EXPECT_EQ(framePixel(window, 100, 216), 0u) << "dotted underline";
    EXPECT_EQ(framePixel(window, 101, 216), 0xFFFFFFu);
    pumpUntil(15);
    // Three characters are 48 pixels wide, which moves the right side to 99 + 49 = 148.
    EXPECT_EQ(framePixel(window, 99 + 49, 210), 0x424242u) << "the box grows with the composition";
    pumpUntil(25);
    EXPECT_EQ(backend().compositionText(), "");
    EXPECT_EQ(typedCharacters(), sj("山田"));
    EXPECT_EQ(framePixel(window, 99, 199), 0x848484u) << "the finished text took the box away";
    pumpUntil(35);
    EXPECT_EQ(backend().compositionText(), "x");
    pumpUntil(45);
    EXPECT_EQ(backend().compositionText(), "") << "an empty composition drops it";
    EXPECT_EQ(framePixel(window, 99, 199), 0x848484u);
}

TEST_F(TextInputTest, TheCompositionBoxStaysInsideTheClientArea) {
    installHeadless("compose \"あいうえお\"\n");
    const WindowHandle window = qvtest::makeMainWindow();
    paintGrey(window);
    backend().startTextInput(window, false);
    backend().setCompositionPoint(window, 790, 505);
    pumpUntil(5);
    // 5 characters: 80 pixels of text and the frame; pushed left and up to fit.
    EXPECT_EQ(framePixel(window, 799, 511), 0x424242u);
    // Columns 718 to 799 are the 82 of text and frame. Rows 492 to 511 are 20: two of frame, 16 of
    // text and two below the text, where the underline goes.
    EXPECT_EQ(framePixel(window, 800 - 82, 511 - 19), 0x424242u);
    EXPECT_EQ(framePixel(window, 800 - 83, 511), 0x848484u);
    // Negative coordinates ask for the default place. The box moves at once, with no pumping in
    // between.
    backend().setCompositionPoint(window, -1, -1);
    EXPECT_EQ(framePixel(window, 0, 511), 0x424242u) << "the default place is the bottom left";
    EXPECT_EQ(framePixel(window, 799, 511), 0x848484u);
    backend().stopTextInput();
    EXPECT_EQ(backend().compositionText(), "") << "closing the input method drops the composition";
    EXPECT_EQ(framePixel(window, 0, 511), 0x848484u);
}

TEST_F(TextInputTest, ComposingWithoutAFieldIsOnlyLogged) {
    installHeadless("compose \"やま\"\n");
    qvtest::makeMainWindow();
    pumpUntil(5);
    EXPECT_EQ(backend().compositionText(), "");
    EXPECT_TRUE(logHas("compose ignored: text input is off"));
}

TEST_F(TextInputTest, TheCaretInvertsItsCellOverThePicture) {
    installHeadless();
    const WindowHandle window = qvtest::makeMainWindow();
    paintGrey(window);
    backend().setCaret(window, PixelRect{40, 60, 16, 16});
    // Inverting turns 0x84 into 0xFF - 0x84 = 0x7B.
    EXPECT_EQ(framePixel(window, 40, 60), 0x7B7B7Bu);
    // The last pixel of the cell, 40 + 15 and 60 + 15; column 56 is already outside.
    EXPECT_EQ(framePixel(window, 55, 75), 0x7B7B7Bu);
    EXPECT_EQ(framePixel(window, 56, 75), 0x848484u);
    // The game draws under it: the caret stays over the new picture.
    std::vector<std::uint16_t> black(800 * 512, 0);
    backend().presentPixels(window, black.data(), 800, 512, PixelRect{0, 0, 800, 512});
    EXPECT_EQ(framePixel(window, 40, 60), 0xFFFFFFu);
    backend().setCaret(window, PixelRect{48, 60, 8, 16});
    // The picture is black again where the caret was: the caret is laid over the picture when
    // shown and leaves no mark in it.
    EXPECT_EQ(framePixel(window, 40, 60), 0u) << "moved away";
    EXPECT_EQ(framePixel(window, 48, 60), 0xFFFFFFu);
    pumpUntil(2000);
    EXPECT_EQ(framePixel(window, 48, 60), 0xFFFFFFu) << "the headless caret never blinks";
    // An empty rectangle takes the caret away.
    backend().setCaret(window, PixelRect{});
    EXPECT_EQ(framePixel(window, 48, 60), 0u);
}

TEST_F(TextInputTest, ATrailByteIsTakenFromTheQueueAheadOfOtherMessages) {
    installHeadless();
    const WindowHandle window = qvtest::makeMainWindow();
    const WindowHandle other = qvtest::makeMainWindow();
    // Making windows may leave messages queued; they are drained so that the count at the end
    // covers only the three posted here.
    while (headless().queuedMessageCount() > 0) {
        Message m;
        headless().peekMessage(m);
    }
    postMessage(window, WM_KEYUP, 'A', 0);
    postMessage(other, WM_CHAR, 0x41, 0);
    postMessage(window, WM_CHAR, 0x42, 0);
    Message m;
    // The match is by window and by kind, so the two messages queued earlier are passed over and
    // stay in place. The one found is removed, which is why the same call then finds nothing.
    ASSERT_TRUE(backend().peekMessageOf(window, WM_CHAR, m));
    EXPECT_EQ(m.wParam, 0x42u);
    EXPECT_FALSE(backend().peekMessageOf(window, WM_CHAR, m)) << "the other window's character stays";
    EXPECT_EQ(headless().queuedMessageCount(), 2u);
}

TEST(HeadlessScriptCompose, NeedsOneQuotedText) {
    HeadlessScript script;
    std::string error;
    ASSERT_TRUE(parseHeadlessScript("compose \"やま\"\ncompose \"\"\n", script, error)) << error;
    // Refers into script, which is handed to the parser again below, so its contents are checked
    // before that.
    const std::vector<ScriptCommand>& commands = script.steps;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, ScriptCommand::Kind::Compose);
    EXPECT_EQ(commands[0].text, "やま") << "kept as written";
    EXPECT_EQ(commands[1].text, "");
    EXPECT_FALSE(parseHeadlessScript("compose yama\n", script, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(parseHeadlessScript("compose\n", script, error));
}

}  // namespace
