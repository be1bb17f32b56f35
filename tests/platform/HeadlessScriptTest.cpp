/*
 * Checks how the text of a headless script is read, without running any of it. Scripts that must
 * be accepted go through parseScript, or through parse where only the steps matter, and the tests
 * then compare the steps field by field. Scripts that must be refused go straight to
 * parseHeadlessScript, and the whole error text is compared, line number included. Key names are
 * checked both as part of a key command and directly through headlessKeyCode.
 */
#include <gtest/gtest.h>

#include "platform/Headless.h"

namespace {

using plat::ScriptCommand;
using Kind = ScriptCommand::Kind;

// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
// After a refused script the caller therefore still gets whatever was filled in, which is why the
// tests assert the number of steps before they index them.
plat::HeadlessScript parseScript(std::string_view text) {
    plat::HeadlessScript script;
    std::string error;
    EXPECT_TRUE(plat::parseHeadlessScript(text, script, error)) << error;
    return script;
}

// Drops the table of watched texts along with the rest of the script, so a test that follows a
// step's watch index needs parseScript instead.
std::vector<ScriptCommand> parse(std::string_view text) { return parseScript(text).steps; }

// The times that waits give are the back end's (HeadlessScriptFlowTest); here, what is read.
TEST(HeadlessScript, CommentsBlankLinesAndWaitsAreReadInOrder) {
    const auto steps = parse(
        "# a comment line\n"
        "click 10 20\n"
        "\n"
        "wait 100\n"
        "   press 1 -5   # a trailing comment\r\n"
        "wait 50\n"
        "wait 25\n"
        "release 3 4\n"
        "wait 1000\n");
    // Waits that follow each other stay separate steps: 50 and 25 are not merged into 75.
    const Kind kinds[] = {Kind::Click, Kind::Wait, Kind::Press, Kind::Wait, Kind::Wait, Kind::Release, Kind::Wait};
    const int lines[] = {2, 4, 5, 6, 7, 8, 9};
    // Must stop the test on a mismatch, as the loop below indexes both arrays by the number of
    // steps.
    ASSERT_EQ(steps.size(), std::size(kinds));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(steps[i].line, lines[i]) << i;
    }
    EXPECT_EQ(steps[1].ms, 100u);
    EXPECT_EQ(steps[6].ms, 1000u) << "a trailing wait still belongs to the script";
    EXPECT_EQ(steps[2].y, -5) << "points above the client area reach the menu bar";
    // The three leading spaces and the carriage return are gone, while the trailing comment is
    // kept.
    EXPECT_EQ(steps[2].source, "press 1 -5   # a trailing comment") << "logged as written";
}

TEST(HeadlessScript, RepeatsPairWithTheirEndsAndUntilsShareTheirTexts) {
    // One step per line, so the indices below are: 0 the outer repeat, 1 the inner repeat, 2 the
    // click, 3 the inner end, 4 the until with a time, 5 the outer end, 6 the last until.
    const auto script = parseScript(
        "repeat 3\n"
        "  repeat 40 until \"homeLoop 1/3/1\"\n"
        "    click 400 240\n"
        "  end\n"
        "  until \"frame a.png\" within 500\n"
        "end\n"
        "until \"homeLoop 1/3/1\"\n");
    const auto& s = script.steps;
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[0].kind, Kind::Repeat);
    EXPECT_EQ(s[0].rounds, 3u);
    EXPECT_EQ(s[0].watch, -1) << "a plain repeat watches nothing";
    // Jumps are step indices counted from 0, not line numbers. A repeat points at its end and the
    // end points back at its repeat: 0 and 5 for the outer pair, 1 and 3 for the inner one.
    EXPECT_EQ(s[0].jump, 5u);
    EXPECT_EQ(s[5].jump, 0u);
    EXPECT_EQ(s[1].rounds, 40u);
    EXPECT_EQ(s[1].jump, 3u);
    EXPECT_EQ(s[3].jump, 1u);
    EXPECT_EQ(s[4].kind, Kind::Until);
    EXPECT_EQ(s[4].ms, 500u);
    EXPECT_EQ(s[6].ms, plat::kHeadlessUntilLimit) << "an until without a time still ends";
    // Three steps watch the log but only two texts differ, so the repeat on step 1 and the until
    // on step 6 share one entry.
    ASSERT_EQ(script.watched.size(), 2u);
    // The watch index is signed so that -1 can mean no text, hence the cast before it is used as a
    // subscript.
    EXPECT_EQ(script.watched[static_cast<std::size_t>(s[1].watch)], "homeLoop 1/3/1");
    EXPECT_EQ(s[6].watch, s[1].watch);
    EXPECT_EQ(script.watched[static_cast<std::size_t>(s[4].watch)], "frame a.png");
}

TEST(HeadlessScript, EveryCommandReadsItsArguments) {
    const auto c = parse(
        "rclick 5 6\nmove 7 8\nwheel -2\nanswer RETRY\nmenu 40006\nclose\nframe title\n"
        "frame shot.png\nquit\nminimise\nrestore\ndisplay 800x599x16\nactivate \"馬券\"\n"
        "text \"ｱ漢 \\\"a\\\"\"\n");
    ASSERT_EQ(c.size(), 14u);
    EXPECT_EQ(c[0].kind, Kind::RightClick);
    EXPECT_EQ(c[1].kind, Kind::Move);
    EXPECT_EQ(c[2].kind, Kind::Wheel);
    EXPECT_EQ(c[2].x, -2);
    // The answer is written in capitals in the script, so its case does not matter.
    EXPECT_EQ(c[3].answer, plat::kIdRetry);
    EXPECT_EQ(c[4].x, 40006);
    EXPECT_EQ(c[5].kind, Kind::Close);
    // A frame name without an extension gets ".png", and one that already has it is left alone.
    EXPECT_EQ(c[6].text, "title.png");
    EXPECT_EQ(c[7].text, "shot.png");
    EXPECT_EQ(c[8].kind, Kind::Quit);
    EXPECT_EQ(c[9].kind, Kind::Minimise);
    EXPECT_EQ(c[10].kind, Kind::Restore);
    EXPECT_EQ(c[11].x, 800);
    EXPECT_EQ(c[11].y, 599);
    EXPECT_EQ(c[11].bits, 16);
    // This text comes back as it was written, unlike that of the text command below, which is
    // turned into CP932.
    EXPECT_EQ(c[12].text, "馬券");
    // Half-width katakana is one byte, a kanji two, in CP932.
    EXPECT_EQ(c[13].text, std::string("\xB1\x8A\xBF \"a\""));
}

TEST(HeadlessScript, KeysTakeModifiersBeforeOrAfterThem) {
    struct Case {
        const char* line;
        int key;
        bool shift, ctrl, alt;
    };
    // A modifier named with no other key becomes the key itself and does not set its own flag:
    // "shift" gives VK_SHIFT with no flags. Of "shift+alt" the last one is the key, so VK_MENU
    // comes with shift set and alt clear. In "ctrl+-" the plus separates and the minus is the key.
    const Case cases[] = {
        {"key a", 'A', false, false, false},
        {"key shift+ctrl+A", 'A', true, true, false},
        {"key f4 alt", plat::VK_F4, false, false, true},
        {"key alt+f4", plat::VK_F4, false, false, true},
        {"key enter", plat::VK_RETURN, false, false, false},
        {"key esc", plat::VK_ESCAPE, false, false, false},
        {"key shift+7", '7', true, false, false},
        {"key num5", plat::VK_NUMPAD0 + 5, false, false, false},
        {"key pagedown", plat::VK_NEXT, false, false, false},
        {"key shift", plat::VK_SHIFT, false, false, false},
        {"key shift+alt", plat::VK_MENU, true, false, false},
        {"key ctrl+-", 0xBD, false, true, false},
    };
    for (const Case& c : cases) {
        const auto commands = parse(c.line);
        ASSERT_EQ(commands.size(), 1u) << c.line;
        EXPECT_EQ(commands[0].key, c.key) << c.line;
        EXPECT_EQ(commands[0].modifiers.shift, c.shift) << c.line;
        EXPECT_EQ(commands[0].modifiers.ctrl, c.ctrl) << c.line;
        EXPECT_EQ(commands[0].modifiers.alt, c.alt) << c.line;
    }
}

TEST(HeadlessScript, ErrorsNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"wait 5\nclick 1", "line 2: click needs X Y"},
        {"click 1 2 3", "line 1: click needs X Y"},
        {"click 1 99999", "line 1: click needs X Y"},
        {"wait -1", "line 1: wait needs a number of milliseconds"},
        {"wait 1e3", "line 1: wait needs a number of milliseconds"},
        {"key a b", "line 1: key takes one key besides shift, ctrl and alt"},
        {"key hyper", "line 1: unknown key 'hyper'"},
        {"key", "line 1: key needs a key name"},
        {"answer maybe", "line 1: answer needs ok, cancel or retry"},
        {"menu 123", "line 1: menu needs a command of the menu (40006-40011)"},
        {"frame ../x", "line 1: frame needs a name of letters, digits, '_', '-' and '.'"},
        {"text unquoted", "line 1: text needs one quoted text"},
        {"text \"open", "line 1: unterminated quoted text"},
        {"text \"\\q\"", "line 1: unknown escape \\q"},
        {"text \"\xF0\x9F\x90\x8E\"", "line 1: text holds a character CP932 cannot hold"},
        {"display 800x600", "line 1: display needs WxHxBPP"},
        {"wheel 0", "line 1: wheel needs a non-zero number of notches"},
        {"quit now", "line 1: quit takes nothing"},
        {"repeat 0\nend", "line 1: repeat needs a number of rounds (1-100000), then optionally until \"TEXT\""},
        {"repeat 100001\nend", "line 1: repeat needs a number of rounds (1-100000), then optionally until \"TEXT\""},
        {"repeat\nend", "line 1: repeat needs a number of rounds (1-100000), then optionally until \"TEXT\""},
        {"repeat 3 while \"x\"\nend", "line 1: repeat needs a number of rounds (1-100000), then optionally until \"TEXT\""},
        {"repeat 3 until x\nend", "line 1: repeat ... until needs a quoted text of the log"},
        {"repeat 3 until \"\"\nend", "line 1: repeat ... until needs a quoted text of the log"},
        {"repeat 2\nrepeat 2\nend\nclick 1 2", "line 1: repeat without an end"},
        {"repeat 1000\nrepeat 100\nrepeat 2\nend\nend\nend", "line 3: the repeats around this one and it run more than 100000 rounds together"},
        {"repeat 2\nend\nend", "line 3: end without a repeat"},
        {"repeat 2\nend now", "line 2: end takes nothing"},
        {"until", "line 1: until needs a quoted text of the log, then optionally within MS"},
        {"until homeLoop", "line 1: until needs a quoted text of the log, then optionally within MS"},
        {"until \"\"", "line 1: until needs a quoted text of the log, then optionally within MS"},
        {"until \"x\" within", "line 1: until needs a quoted text of the log, then optionally within MS"},
        {"until \"x\" within 0", "line 1: until ... within needs a number of milliseconds"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that an error left by one script cannot pass for the next one's.
        plat::HeadlessScript script;
        std::string error;
        EXPECT_FALSE(plat::parseHeadlessScript(c.script, script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(HeadlessScript, KeyNames) {
    EXPECT_EQ(plat::headlessKeyCode("F12"), plat::VK_F12);
    // 0 means that no key has this name, as for the empty name at the end. It cannot be confused
    // with the digit key, whose code is the character '0', that is 48.
    EXPECT_EQ(plat::headlessKeyCode("f13"), 0);
    EXPECT_EQ(plat::headlessKeyCode("Z"), 'Z');
    EXPECT_EQ(plat::headlessKeyCode("0"), '0');
    EXPECT_EQ(plat::headlessKeyCode("kp0"), plat::VK_NUMPAD0);
    EXPECT_EQ(plat::headlessKeyCode("backspace"), plat::VK_BACK);
    EXPECT_EQ(plat::headlessKeyCode("del"), plat::VK_DELETE);
    EXPECT_EQ(plat::headlessKeyCode(""), 0);
}

}  // namespace
