// The commentary window: the expansion of a line with the race's values, its bounds, and the
// typing, wrapping and scrolling of the box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/PackFile.h"
#include "engine/Palette.h"
#include "platform/SjisLiteral.h"
#include "race/CommentaryWindow.h"
#include "tests/engine/PictureFixtures.h"

namespace qv {
namespace {

using namespace plat::literals;

// Entry 0 of RACEMSG.QVL from line texts (each ended by three 05 bytes unless it says so).
std::vector<std::uint8_t> entryOf(const std::vector<std::string>& lines, bool endMarks = true) {
    std::vector<std::uint8_t> bytes(2 + 2 * lines.size(), 0);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::size_t offset = bytes.size();
        bytes[2 + 2 * n] = static_cast<std::uint8_t>(offset & 0xFF);
        bytes[3 + 2 * n] = static_cast<std::uint8_t>(offset >> 8);
        bytes.insert(bytes.end(), lines[n].begin(), lines[n].end());
        if (endMarks) bytes.insert(bytes.end(), {5, 5, 5});
    }
    return bytes;
}

std::string code(int c) { return std::string{'\x02', static_cast<char>(c)}; }

// A phrase of the test's own lines, numbered as entryOf lists them.
CommentaryPhrase lineAt(std::uint32_t n) { return CommentaryPhrase::fromData(n); }

class CommentaryTest : public ::testing::Test {
protected:
    void use(const std::vector<std::string>& lines, bool endMarks = true) {
        bytes_ = entryOf(lines, endMarks);
        setRaceMessagesForTest(bytes_.data(), static_cast<std::uint32_t>(bytes_.size()));
        initCommentaryWindow(window, nullptr, nullptr, {128, 340, 304, 120}, 3);
    }
    void TearDown() override { setRaceMessagesForTest(nullptr, 0); }

    CommentaryWindow window;
    std::vector<std::uint8_t> bytes_;
};

// RACEMSG.QVL is read whole: a count of lines, each line's start after that table and inside
// the entry; an archive that is not whole or holds no such table is one the race cannot use.
TEST_F(CommentaryTest, TheLinesFileIsReadOnlyAsATableOfLinesInAWholeArchive) {
    std::vector<std::uint8_t> lines = entryOf({"A", "BC"});
    lines[0] = 2;
    const struct {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>& entry);
        bool cutArchive;
        std::uint32_t capacity;
        bool read;
    } cases[] = {
        {"sound", [](auto&) {}, false, 64, true},
        {"no lines", [](auto& e) { e[0] = 0; }, false, 64, false},
        {"more lines than the entry has room to list", [](auto& e) { e[0] = 200; }, false, 64, false},
        {"a line starting inside the table", [](auto& e) { e[2] = 3; }, false, 64, false},
        {"a line starting past the entry", [](auto& e) { e[4] = 60; }, false, 64, false},
        {"an entry larger than its room", [](auto&) {}, false, 10, false},
        {"the archive cut short", [](auto&) {}, true, 64, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> entry = lines;
        c.damage(entry);
        picturetest::Bytes archive = picturetest::plainArchive({entry});
        if (c.cutArchive) archive.pop_back();
        PackFile pack;
        ASSERT_TRUE(pack.openPackMemory(archive));
        std::vector<std::uint8_t> buffer(64);
        EXPECT_EQ(readRaceMessages(pack, buffer.data(), c.capacity), c.read ? entry.size() : 0u);
    }
}

TEST_F(CommentaryTest, TimesAreSaidInMinutesSecondsAndTenths) {
    struct Case {
        int code;
        std::uint32_t time;
        std::string said;
    };
    const Case cases[] = {
        {8, 6000, std::string("1分0秒0"_sj.c_str())},   {8, 5999, std::string("59秒9"_sj.c_str())},
        {8, 14567, std::string("2分25秒6"_sj.c_str())}, {9, 1234, "3"},
        {9, 1200, std::string("12秒"_sj.c_str())},
    };
    use({code(8), code(9)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        setCommentaryTimes(window, c.time, c.time);
        EXPECT_EQ(std::string(expandCommentaryText(window, lineAt(c.code == 8 ? 0 : 1))), c.said);
    }
}

TEST_F(CommentaryTest, ControlCodesBecomeTheirBytes) {
    use({"a" + code(14) + "b" + code(15) + code(16) + code(5) + code(99)});
    EXPECT_EQ(std::string(expandCommentaryText(window, lineAt(0))),
              "a\xA0"
              "b\xA1\xA2");
}

TEST_F(CommentaryTest, ALongLineIsCutBetweenCharactersWithinTheBuffer) {
    std::string line = "x";
    for (int i = 0; i < 200; ++i) line += "あ"_sj.c_str();
    use({line});
    const std::string text = expandCommentaryText(window, lineAt(0));
    EXPECT_EQ(text.size(), 301u) << "one byte, then 150 whole characters";
    EXPECT_EQ(static_cast<std::uint8_t>(text[299]), static_cast<std::uint8_t>("あ"_sj.c_str()[0]));
}

TEST_F(CommentaryTest, ALineWithoutItsEndMarkStopsAtTheEntrysEnd) {
    use({"abc"}, false);
    EXPECT_EQ(std::string(expandCommentaryText(window, lineAt(0))), "abc");
    EXPECT_EQ(std::string(expandCommentaryText(window, lineAt(40))), "") << "a line past the table";
    EXPECT_EQ(std::string(expandCommentaryText(window, kNoPhrase)), "") << "none, whose slot lies past every table";
}

TEST_F(CommentaryTest, AWideCharacterWithOneCellLeftGoesToTheNextLine) {
    // 38 cells a line: 37 narrow characters leave one cell.
    use({std::string(37, 'a') + "あ"_sj.c_str()});
    ASSERT_EQ(window.columns, 38);
    ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 0), 1);
    for (int i = 0; i < 37; ++i) commentaryWindowTick(window);
    EXPECT_EQ(window.column, 37);
    EXPECT_EQ(window.row, 0);
    commentaryWindowTick(window);
    EXPECT_EQ(window.row, 1);
    EXPECT_EQ(window.column, 2) << "typed at the start of the next line";
    EXPECT_TRUE(isCommentaryIdle(window));
}

// The line typed to its end, as the rows of the box read: each character on the row where it
// was typed.
std::vector<std::string> typedCommentaryRows(CommentaryWindow& w) {
    std::vector<std::string> rows(1);
    for (int ticks = 0; !isCommentaryIdle(w) && ticks < 1000; ++ticks) {
        const std::int32_t row = w.row, column = w.column;
        commentaryWindowTick(w);
        const bool newRow = w.row != row || w.column < column;
        if (newRow) rows.emplace_back();
        const std::int32_t width = w.column - (newRow ? 0 : column);
        if (width > 0) rows.back().append(w.text + w.position - width, static_cast<std::size_t>(width));
    }
    return rows;
}

TEST_F(CommentaryTest, AClosingMarkNeverBeginsALine) {
    // 38 cells a line. The character before closing marks that would not fit after it goes
    // to the next line with them.
    const struct {
        const char* what;
        int narrow;
        std::string tail;
        std::string lastRow;
    } cases[] = {
        {"a wide character filling the line", 36, "す。"_sj.c_str(), "す。"_sj.c_str()},
        {"before ！", 36, "す！"_sj.c_str(), "す！"_sj.c_str()},
        {"past a pause", 36, std::string("す"_sj.c_str()) + code(14) + "、"_sj.c_str(), "す、"_sj.c_str()},
        {"a wide character leaving one cell", 35, "す。"_sj.c_str(), "す。"_sj.c_str()},
        {"two marks", 34, "す」。"_sj.c_str(), "す」。"_sj.c_str()},
        {"a narrow character before two marks", 36, "」。"_sj.c_str(), std::string("a") + "」。"_sj.c_str()},
        {"no mark: the line is full", 36, "すa"_sj.c_str(), "a"},
        {"no mark: all on one line", 36, "す"_sj.c_str(), std::string(36, 'a') + "す"_sj.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        use({std::string(static_cast<std::size_t>(c.narrow), 'a') + c.tail});
        ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 0), 1);
        const std::vector<std::string> rows = typedCommentaryRows(window);
        EXPECT_EQ(rows.back(), c.lastRow);
        for (const std::string& row : rows) EXPECT_LE(row.size(), 38u) << row;
    }
}

// The opening line of a race whose name holds half-width figures: the gate's line for 5R at
// 中山, ５歳以上900万下 with sixteen runners. 下 would end the first line one cell short of 。.
TEST_F(CommentaryTest, TheOpeningLineOfARaceWithHalfWidthFiguresKeepsItsFullStop) {
    use({"中山競馬場、第５レース５歳以上900万下。16頭の出走です。"_sj.c_str()});
    ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 0), 1);
    const std::vector<std::string> rows = typedCommentaryRows(window);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::string("中山競馬場、第５レース５歳以上900万"_sj.c_str()));
    EXPECT_EQ(rows[1], std::string("下。16頭の出走です。"_sj.c_str()));
}

TEST_F(CommentaryTest, TheLastLineScrollsInFourStepsBeforeTheCharacterIsTyped) {
    // Six lines of 20 pixels: after five line breaks the box is on its last line.
    use({"a\na\na\na\na\na\nb"});
    ASSERT_EQ(window.rows, 6);
    ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 0), 1);
    int ticks = 0;
    while (window.scrolling == 0 && ticks < 40) commentaryWindowTick(window), ++ticks;
    ASSERT_EQ(window.scrolling, 1);
    const std::int32_t position = window.position;
    for (int step = 1; step <= 4; ++step) {
        commentaryWindowTick(window);
        EXPECT_EQ(window.position, position) << "nothing is typed during the scroll";
    }
    EXPECT_EQ(window.scrolling, 0);
    EXPECT_EQ(window.scrollStep, 0);
    EXPECT_EQ(window.row, 5);
}

// The box on a panel whose frame under it is of another colour: a scroll moves the lines up
// within the box and leaves its white at the foot; painting the panel over the window and
// drawing the window again brings back the box and the speaker's marker as they stood, and
// after a reset the box comes back empty without a marker.
TEST_F(CommentaryTest, TheBoxKeepsItsWhiteThroughAScrollAndItsLinesThroughARepaint) {
    use({"a\nb\nc\nd\ne\nf\ng"});
    picturetest::Board board(560, 512);
    const Rect box{128, 340, 304, 120};
    const Rect marker{104, 416, 16, 32};
    const auto paintPanel = [&] {
        board.canvas.fillRect(0, 320, 560, 192, 0, kRasterCopy, picturetest::Board::kMarker);
        board.canvas.fillRectIn(box, 0, kRasterCopy, kWhite);
    };
    const auto pixelsOf = [&](const Rect& r) {
        std::vector<Colour> pixels(static_cast<std::size_t>(r.w) * r.h);
        board.canvas.readPixelsIn(r, pixels.data());
        return pixels;
    };
    paintPanel();
    initCommentaryWindow(window, nullptr, &board.canvas, box, 3);
    const std::vector<std::uint8_t> markerPicture(16 * 32, 5);
    std::vector<Colour> mouth(3 * 40 * 40 + 16 * 32, kWhite);
    setCommentarySpeakerPictures(window, 0, marker.x, marker.y, markerPicture.data(), {40, 408, 40, 40}, mouth.data());
    const std::vector<Colour> panelUnderMarker = pixelsOf(marker);
    ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 0), 1);
    int ticks = 0;
    while (!isCommentaryIdle(window) && ticks++ < 100) commentaryWindowTick(window);
    ASSERT_EQ(window.row, 5) << "the seventh line came after a scroll";
    const std::vector<Colour> shown = pixelsOf(box);
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end(), [](Colour c) { return c == kWhite || c == kCommentaryColour; }))
        << "the box holds its white and the text only";
    EXPECT_NE(std::count(shown.begin(), shown.end(), kCommentaryColour), 0) << "the lines were drawn";
    const std::vector<Colour> markerShown = pixelsOf(marker);
    ASSERT_TRUE(markerShown != panelUnderMarker) << "the speaker's marker is drawn";

    paintPanel();
    redrawCommentaryWindow(window);
    EXPECT_TRUE(pixelsOf(box) == shown) << "the box as it stood";
    EXPECT_TRUE(pixelsOf(marker) == markerShown) << "the marker as it stood";

    resetCommentaryWindow(window);
    EXPECT_TRUE(pixelsOf(box) == shown) << "a reset draws nothing";
    paintPanel();
    redrawCommentaryWindow(window);
    const std::vector<Colour> empty = pixelsOf(box);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](Colour c) { return c == kWhite; }));
    EXPECT_TRUE(pixelsOf(marker) == panelUnderMarker) << "no speaker is current";
}

TEST_F(CommentaryTest, ALineBreakAtTheStartOfALineAddsNoEmptyLine) {
    use({"\nab"});
    ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 0), 1);
    commentaryWindowTick(window);
    EXPECT_EQ(window.row, 0);
    EXPECT_EQ(window.column, 0);
}

TEST_F(CommentaryTest, ABusyWindowRefusesANewLine) {
    use({"abc", "def"});
    ASSERT_EQ(commentarySayMessage(window, 0, lineAt(0), 1, 3), 1);
    EXPECT_EQ(window.pause, 3);
    EXPECT_EQ(commentarySayMessage(window, 0, lineAt(1), 1, 0), 0) << "paused";
    for (int i = 0; i < 3; ++i) commentaryWindowTick(window);
    commentaryWindowTick(window);
    EXPECT_EQ(commentarySayMessage(window, 0, lineAt(1), 1, 0), 0) << "typing";
    while (!isCommentaryIdle(window)) commentaryWindowTick(window);
    setCommentaryHoldOff(window, 2);
    EXPECT_EQ(commentarySayMessage(window, 0, lineAt(1), 1, 0), 0) << "holding off";
    commentaryWindowTick(window);
    commentaryWindowTick(window);
    EXPECT_EQ(commentarySayMessage(window, 0, lineAt(1), 1, 0), 1);
    EXPECT_STREQ(window.text, "def");
}

}  // namespace
}  // namespace qv
