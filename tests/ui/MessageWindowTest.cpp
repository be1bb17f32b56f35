// The dialogue window and its text boxes on the headless back end: wrapping with the marks
// that never start a line, line feeds and escapes, the plain box that starts again at the top,
// the paged box that waits for a click on its fifth line and then scrolls, the face panel,
// closing, and the message scripts driving the game's window through the hooks.
#include "ui/MessageWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "ScriptBytes.h"
#include "engine/PictureCache.h"
#include "tests/ui/BoxesFixture.h"
#include "tests/ui/ToolkitFixture.h"
#include "tools/kit/PackWriter.h"
#include "tools/kit/PictureFiles.h"
#include "ui/MessageWindowHooks.h"
#include "ui/views/GameMessageReader.h"

namespace {

using namespace qv;
using qv::test::sj;

// A print's flags have names: a bare number, or the two flags swapped, does not compile.
template <typename Clear, typename Wait>
concept PrintTakesItsFlags = requires(MessageWindow& window, Clear clear, Wait wait) {
    window.printMessage("", clear, wait);
};
static_assert(PrintTakesItsFlags<ClearFirst, WaitClick>);
static_assert(!PrintTakesItsFlags<int, int>);
static_assert(!PrintTakesItsFlags<WaitClick, ClearFirst>);

std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Where the dialogue window's text area lies on the screen.
constexpr Rect kTextOnScreen{256, 416, 528, 80};
// A point well inside the face panel.
constexpr int kFaceX = 120;
constexpr int kFaceY = 272 + 120;

constexpr Colour kFaceColours[] = {0x0000, 0x7C00, 0x03E0, 0x001F};

class MessageWindowTest : public qvtest::ToolkitFixture {
protected:
    void TearDown() override {
        gameMessageWindow().closeMessageWindow();
        setMessageWindowHooks({});
        releaseFaceCache();
        ToolkitFixture::TearDown();
    }

    // Faces 1-3, each one colour all over; face 4 with holes, every other row and its left
    // half transparent.
    void loadFaces() {
        std::vector<kit::GroupPicture> faces;
        for (std::uint32_t key = 1; key <= 3; ++key) {
            kit::KitPicture p{240, 240, std::vector<std::uint16_t>(240 * 240, kFaceColours[key])};
            faces.push_back({key, p});
        }
        kit::KitPicture holes{240, 240, std::vector<std::uint16_t>(240 * 240, 0x5294)};
        for (std::size_t y = 0; y < 240; ++y) {
            for (std::size_t x = 0; x < 240; ++x) {
                if (y % 2 == 1 || x < 120) holes.pixels[y * 240 + x] = 0;
            }
        }
        faces.push_back({4, holes});
        kit::PackWriter writer;
        for (const auto& entry : kit::groupEntries(faces)) writer.addEntry(entry);
        ASSERT_TRUE(writer.build(faceArchive_));
        facePictureCache.initFaceCacheMemory(faceArchive_);
    }

    // A paged box where the dialogue window's text area lies, on the paper.
    void attach(TextArea& area) {
        area.attachTextArea(mainWindow(), nullptr, kTextOnScreen);
        area.setTextAreaColours(kMessageInkColour, kMessagePaperColour);
        beginDraw(area);
        area.fillRect(0, 0, 528, 80, 0, kRasterCopy, kMessagePaperColour);
        endDraw(area);
    }

    // The text area's rows top..top+count-1 as pixels.
    std::vector<Colour> rows(int top, int count) {
        std::vector<Colour> out;
        for (int y = top; y < top + count; ++y) {
            for (int x = 0; x < kTextOnScreen.w; ++x) out.push_back(pixel(kTextOnScreen.x + x, kTextOnScreen.y + y));
        }
        return out;
    }
    bool rowsArePaper(int top, int count) {
        for (Colour c : rows(top, count)) {
            if (c != kMessagePaperColour) return false;
        }
        return true;
    }
    std::vector<Colour> snapshot() {
        const Surface& s = screen().surface();
        return std::vector<Colour>(s.pixels(), s.pixels() + 800 * 512);
    }

    std::vector<std::uint8_t> faceArchive_;
};

// --- Wrapping -----------------------------------------------------------------------------

TEST_F(MessageWindowTest, WrappingKeepsClosingMarksOnTheFullLineAndLetsEscapesTakeNoRoom) {
    startScreen();
    const std::string fullLine = times(sj("Ａ"), 31) + "a";  // 63 columns
    const struct {
        const char* what;
        std::string text;
        int x, y;
    } cases[] = {
        {"a mark after a full line stays on it", fullLine + sj("。Ｂ"), 16, 20},
        {"any other character breaks the line", fullLine + sj("ＣＢ"), 32, 20},
        {"a half-width voicing mark stays too", fullLine + "\xDE" + sj("Ｂ"), 16, 20},
        {"two line feeds make one break", "ab\n\ncd", 16, 20},
        {"a line feed at the start of a line is skipped", "\nab", 16, 0},
        {"a colour escape takes no column", times(sj("Ａ"), 31) + "\x1b" "C2" + "a" + sj("Ｂ"), 16, 20},
    };
    for (const auto& c : cases) {
        MessageTextArea area;
        attach(area);
        area.printTextArea(c.text.c_str(), 0, 20);
        EXPECT_EQ(area.textState().cursorX, c.x) << c.what;
        EXPECT_EQ(area.textState().cursorY, c.y) << c.what;
    }
}

TEST_F(MessageWindowTest, APlainBoxThatIsFullStartsAgainAtTheTop) {
    startScreen();
    TextArea area;
    attach(area);
    const std::string text = times("a", 4 * 63) + "bb";
    EXPECT_FALSE(runUntilExit([&] { area.printTextArea(text.c_str(), 0, 20); }).has_value())
        << "a plain box never waits";
    EXPECT_EQ(area.textState().cursorX, 16);
    EXPECT_EQ(area.textState().cursorY, 0);
}

TEST_F(MessageWindowTest, TheBoxSizesFollowTheAreaAndTheLineHeight) {
    EXPECT_EQ(textAreaColumns(528), 63);
    EXPECT_EQ(textAreaColumns(20), 0);
    EXPECT_EQ(textAreaBottomLimit(80, 20), 80);
    EXPECT_EQ(textAreaBottomLimit(96, 20), 100) << "a last part line of 16 pixels counts";
    EXPECT_EQ(textAreaBottomLimit(95, 20), 80);
}

// --- Paging -------------------------------------------------------------------------------

TEST_F(MessageWindowTest, FourFullLinesNeedNoClick) {
    startScreen();
    MessageTextArea area;
    attach(area);
    // A line holds 32 full-width characters: the counter reaches 63 columns only after them.
    const std::string text = times(sj("Ａ"), 4 * 32);
    EXPECT_FALSE(runUntilExit([&] { area.printTextArea(text.c_str(), 1, 20); }).has_value());
    EXPECT_FALSE(area.isContinuing());
    EXPECT_EQ(area.textState().cursorY, 60);
}

TEST_F(MessageWindowTest, TheFifthLineWaitsForAClickThenScrollsTwentyPixelsInTenFrames) {
    startScreen("wait 1000\nclick 600 300\n");
    MessageTextArea area;
    attach(area);
    const std::string four = times(sj("Ａ"), 4 * 32);
    area.printTextArea(four.c_str(), 0, 20);
    const std::vector<Colour> linesTwoToFour = rows(20, 60);

    area.printTextArea(sj("Ｘ").c_str(), 0, 20);
    // The click is let go 30 ms after it starts; ten frames are 167 ms, plus the pumping.
    const std::uint64_t scrolled = now() - 1030;
    EXPECT_GE(scrolled, 166u);
    EXPECT_LE(scrolled, 230u);
    EXPECT_TRUE(area.isContinuing());
    EXPECT_EQ(rows(0, 60), linesTwoToFour) << "the box moved up one line";
    EXPECT_EQ(area.textState().cursorY, 60);

    // From now on each new line scrolls in without a click (the script has no more).
    const std::uint64_t before = now();
    const std::string more = times(sj("Ｙ"), 31) + sj("Ｚ");
    EXPECT_FALSE(runUntilExit([&] { area.printTextArea(more.c_str(), 0, 20); }).has_value());
    EXPECT_GE(now() - before, 166u);
    EXPECT_LE(now() - before, 230u);

    area.clear();
    EXPECT_FALSE(area.isContinuing()) << "a cleared box waits again";
    EXPECT_TRUE(rowsArePaper(0, 80));
}

TEST_F(MessageWindowTest, HoldingAButtonShowsTheTextWithoutTheCharacterDelay) {
    const std::string text = times(sj("Ａ"), 60);
    startScreen();
    MessageTextArea plain;
    attach(plain);
    std::uint64_t start = now();
    plain.printTextArea(text.c_str(), 1, 20);
    EXPECT_GE(now() - start, 60u * 16u);

    startScreen("press 600 300\n");
    pumpTo(5);
    MessageTextArea held;
    attach(held);
    start = now();
    held.printTextArea(text.c_str(), 1, 20);
    EXPECT_LT(now() - start, 200u);
}

// --- The window ---------------------------------------------------------------------------

TEST_F(MessageWindowTest, OpeningShowsFaceAndPaperAndClosingPutsTheScreenBack) {
    startScreen();
    loadFaces();
    const std::vector<Colour> before = snapshot();
    MessageWindow window;
    window.openMessageWindow(FaceKey::fromData(1), nullptr, mainWindow());
    ASSERT_TRUE(window.isMessageWindowOpen());
    EXPECT_TRUE(window.isFacePanelOpen());
    EXPECT_EQ(pixel(kFaceX, kFaceY), kFaceColours[1]);
    EXPECT_TRUE(rowsArePaper(0, 80));

    window.printMessage(sj("こんにちは").c_str(), ClearFirst::Yes, WaitClick::No);
    EXPECT_FALSE(rowsArePaper(0, 20)) << "the text is printed";

    window.closeMessageWindow();
    EXPECT_FALSE(window.isMessageWindowOpen());
    EXPECT_FALSE(window.isFacePanelOpen());
    EXPECT_EQ(window.textArea(), nullptr);
    EXPECT_EQ(snapshot(), before);
    window.closeMessageWindow();
    EXPECT_EQ(snapshot(), before) << "closing twice changes nothing";
}

TEST_F(MessageWindowTest, ReopeningKeepsTheFaceAndSetMessageFaceChangesIt) {
    startScreen();
    loadFaces();
    MessageWindow window;
    window.openMessageWindow(FaceKey::fromData(1), nullptr, mainWindow());
    window.openMessageWindow(FaceKey::fromData(2), nullptr, mainWindow());
    EXPECT_EQ(pixel(kFaceX, kFaceY), kFaceColours[1]);
    window.setMessageFace(FaceKey::fromData(3));
    EXPECT_EQ(pixel(kFaceX, kFaceY), kFaceColours[3]);
    window.sayWithFace(FaceKey::fromData(2), sj("はい").c_str(), ClearFirst::Yes, WaitClick::No);
    EXPECT_EQ(pixel(kFaceX, kFaceY), kFaceColours[2]);
    window.closeMessageWindow();
}

// A new face on the open panel, drawn over what the panel covers, looks as the window opened
// with that face at once, on a screen of stripes that shows through the holes of face 4; and
// closing still puts the screen back as it was.
TEST_F(MessageWindowTest, ANewFaceOnTheOpenPanelLooksAsTheWindowOpenedWithIt) {
    startScreen();
    loadFaces();
    beginDraw(MainCanvas);
    for (int y = 0; y < 512; y += 4) {
        MainCanvas.fillRect(0, y, 800, 4, 0, kRasterCopy, static_cast<Colour>((y * 37) & 0x7FFF));
    }
    endDraw(MainCanvas);
    const std::vector<Colour> before = snapshot();
    const struct {
        const char* what;
        std::uint32_t first, second;
    } cases[] = {
        {"a whole face, then one with holes", 1, 4},
        {"a face with holes, then a whole one", 4, 2},
        {"the face with holes again", 4, 4},
        {"a whole face again", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MessageWindow window;
        window.openMessageWindow(FaceKey::fromData(c.first), nullptr, mainWindow());
        window.setMessageFace(FaceKey::fromData(c.second));
        const std::vector<Colour> changed = snapshot();
        window.closeMessageWindow();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(popupSaveTop(), 0u);

        MessageWindow opened;
        opened.openMessageWindow(FaceKey::fromData(c.second), nullptr, mainWindow());
        EXPECT_EQ(snapshot(), changed);
        opened.closeMessageWindow();
    }
}

TEST_F(MessageWindowTest, AClosedWindowIgnoresEverythingButTheQuestion) {
    startScreen("wait 500\nkey enter\n");
    const std::vector<Colour> before = snapshot();
    MessageWindow window;
    window.printMessage(sj("こんにちは").c_str(), ClearFirst::Yes, WaitClick::Yes);
    window.clearMessageText();
    window.setMessageFace(FaceKey::fromData(2));
    window.sayWithFace(FaceKey::fromData(2), sj("はい").c_str(), ClearFirst::Yes, WaitClick::Yes);
    EXPECT_EQ(window.askWithFace(FaceKey::fromData(2), sj("はい").c_str(), ClearFirst::Yes), 0);
    EXPECT_LT(now(), 500u) << "none of them waited";
    EXPECT_EQ(snapshot(), before);
    // The question is still asked (the box's Yes takes Enter).
    EXPECT_EQ(window.askInMessageWindow(sj("いいですか").c_str(), ClearFirst::Yes), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(MessageWindowTest, PrintMessageWaitsForAClickWhenAsked) {
    startScreen("wait 800\nclick 600 300\n");
    MessageWindow window;
    window.openMessageWindow(FaceKey::fromData(1), nullptr, mainWindow());
    window.printMessage(sj("はい").c_str(), ClearFirst::Yes, WaitClick::Yes);
    EXPECT_GE(now(), 800u);
    window.closeMessageWindow();
}

TEST_F(MessageWindowTest, AClickAWhileAfterTheLineIsOutPagesWhateverItsMomentInTheFrame) {
    // The player reads the finished line for three and a half seconds and clicks. The click's
    // move and press come in between any two of the click wait's looks at the input: every
    // moment of two rounds of the wait is tried.
    const std::string line = sj("社長、土曜日の番組です。観戦するレースを選んでください。");
    startScreen();
    MessageWindow measuring;
    measuring.openMessageWindow(FaceKey::fromData(1), nullptr, mainWindow());
    measuring.printMessage(line.c_str(), ClearFirst::Yes, WaitClick::No);
    const std::uint64_t lineOut = now();
    measuring.closeMessageWindow();
    for (std::uint64_t moment = 0; moment < 40; ++moment) {
        const std::uint64_t clickAt = lineOut + 3500 + moment;
        SCOPED_TRACE("click at " + std::to_string(clickAt));
        startScreen("wait " + std::to_string(clickAt) + "\nclick 600 450\n");
        MessageWindow window;
        window.openMessageWindow(FaceKey::fromData(1), nullptr, mainWindow());
        EXPECT_FALSE(
            runUntilExit([&] { window.printMessage(line.c_str(), ClearFirst::Yes, WaitClick::Yes); }).has_value())
            << "the click did not end the wait";
        EXPECT_GE(now(), clickAt + plat::kHeadlessClickHold);
        EXPECT_LE(now(), clickAt + plat::kHeadlessClickHold + 40);
        window.closeMessageWindow();
    }
}

TEST_F(MessageWindowTest, MessageScriptsDriveTheGamesWindowThroughTheHooks) {
    using namespace qv::test;
    startScreen("wait 1500\nclick 600 300\n");
    loadFaces();
    installMessageWindowHooks();
    const auto window = [](std::uint8_t sub) { return command('F') + Bytes{sub}; };
    const Bytes archiveBytes = archive({{1000, window(1) + lit(2) + window(3) + word(1001) + kEnd},
                                        {1001, text("ようこそ") + kEnd},
                                        {1002, window(2) + kEnd}});
    GameMessageReader reader;
    ASSERT_EQ(reader.openMessageMemory(archiveBytes, 0x8000), 1);

    reader.messageText(msg::ProfileOpening);
    EXPECT_GE(now(), 1500u) << "the printed message waited for the click";
    ASSERT_TRUE(gameMessageWindow().isMessageWindowOpen());
    EXPECT_EQ(gameMessageWindow().ownerHandle(), mainWindow());
    EXPECT_EQ(pixel(kFaceX, kFaceY), kFaceColours[2]);
    EXPECT_FALSE(rowsArePaper(0, 20));

    reader.messageText(msg::ProfileNameConfirmation);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

// --- The panel ----------------------------------------------------------------------------

// The window as the kit's panel draws it: the panel over what lies under it (its zeros let
// that show), and the text area's paper inside it, whether the window opens, or part of it is
// painted again once a window over it goes (in a drawing bracket or outside any).
class MessageWindowPanelTest : public qvtest::BoxesFixture {};

TEST_F(MessageWindowPanelTest, ThePanelAndThePaperLookTheSameHoweverTheWindowIsPainted) {
    constexpr Rect kWindowOnScreen{240, 400, 560, 112};
    // Across the top edge of the text area, inside the window.
    constexpr Rect kOver{300, 404, 200, 60};
    constexpr Colour kOverColour = 0x7C00;
    std::vector<Colour> panel(static_cast<std::size_t>(kWindowOnScreen.w) * kWindowOnScreen.h);
    const struct {
        const char* what;
        bool over;     // a window shown over part of it, then hidden
        bool bracket;  // the hiding inside a drawing bracket
    } cases[] = {
        {"opened", false, false},
        {"painted again under a window hidden inside a bracket", true, true},
        {"painted again under a window hidden outside any bracket", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startBoxes();
        ASSERT_EQ(copyCachedPicture(mainPictureCache, pic::MessageWindowPanel, panel.data(), panel.size() * 2), 1);
        MessageWindow window;
        window.openMessageWindow(FaceKey::fromData(0), nullptr, mainWindow());
        if (c.over) {
            RecordingWindow cover(kOverColour);
            cover.placeWindow(mainWindow(), 7, 0, kOver.x, kOver.y, kOver.w, kOver.h);
            cover.showWindow();
            if (c.bracket) beginDraw(MainCanvas);
            cover.hideWindow();
            if (c.bracket) endDraw(MainCanvas);
        }
        int wrong = 0;
        for (int y = 0; y < kWindowOnScreen.h; ++y) {
            for (int x = 0; x < kWindowOnScreen.w; ++x) {
                const Point at{kWindowOnScreen.x + x, kWindowOnScreen.y + y};
                const Colour picture = panel[static_cast<std::size_t>(y * kWindowOnScreen.w + x)];
                const Colour under = c.over && isPointInRect(at, kOver) ? kOverColour : qvtest::kBackdrop;
                const Colour expected = isPointInRect(at, kTextOnScreen) ? kMessagePaperColour
                                        : picture != 0                   ? picture
                                                                         : under;
                if (pixel(at.x, at.y) != expected && ++wrong <= 3) {
                    ADD_FAILURE() << "at " << at.x << "," << at.y << ": " << pixel(at.x, at.y) << " for " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        window.closeMessageWindow();
    }
}

}  // namespace
