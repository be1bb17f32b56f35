#include <gtest/gtest.h>

#include "platform/Headless.h"

namespace {

using plat::ScriptCommand;
using Kind = ScriptCommand::Kind;

std::vector<ScriptCommand> parse(std::string_view script, std::uint64_t* end = nullptr) {
    std::vector<ScriptCommand> commands;
    std::uint64_t endTime = 0;
    std::string error;
    EXPECT_TRUE(plat::parseHeadlessScript(script, commands, endTime, error)) << error;
    if (end != nullptr) *end = endTime;
    return commands;
}

TEST(HeadlessScript, WaitsSetTheTimeOfTheCommandsAfterThem) {
    std::uint64_t end = 0;
    const auto commands = parse(
        "# a comment line\n"
        "click 10 20\n"
        "\n"
        "wait 100\n"
        "   press 1 -5   # a trailing comment\r\n"
        "wait 50\n"
        "wait 25\n"
        "release 3 4\n"
        "wait 1000\n",
        &end);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, Kind::Click);
    EXPECT_EQ(commands[0].time, 0u);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].kind, Kind::Press);
    EXPECT_EQ(commands[1].time, 100u);
    EXPECT_EQ(commands[1].y, -5) << "points above the client area reach the menu bar";
    EXPECT_EQ(commands[2].kind, Kind::Release);
    EXPECT_EQ(commands[2].time, 175u);
    EXPECT_EQ(end, 1175u) << "a trailing wait still belongs to the script";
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
    EXPECT_EQ(c[3].answer, plat::kIdRetry);
    EXPECT_EQ(c[4].x, 40006);
    EXPECT_EQ(c[5].kind, Kind::Close);
    EXPECT_EQ(c[6].text, "title.png");
    EXPECT_EQ(c[7].text, "shot.png");
    EXPECT_EQ(c[8].kind, Kind::Quit);
    EXPECT_EQ(c[9].kind, Kind::Minimise);
    EXPECT_EQ(c[10].kind, Kind::Restore);
    EXPECT_EQ(c[11].x, 800);
    EXPECT_EQ(c[11].y, 599);
    EXPECT_EQ(c[11].bits, 16);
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
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::uint64_t end = 0;
        std::string error;
        EXPECT_FALSE(plat::parseHeadlessScript(c.script, commands, end, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(HeadlessScript, KeyNames) {
    EXPECT_EQ(plat::headlessKeyCode("F12"), plat::VK_F12);
    EXPECT_EQ(plat::headlessKeyCode("f13"), 0);
    EXPECT_EQ(plat::headlessKeyCode("Z"), 'Z');
    EXPECT_EQ(plat::headlessKeyCode("0"), '0');
    EXPECT_EQ(plat::headlessKeyCode("kp0"), plat::VK_NUMPAD0);
    EXPECT_EQ(plat::headlessKeyCode("backspace"), plat::VK_BACK);
    EXPECT_EQ(plat::headlessKeyCode("del"), plat::VK_DELETE);
    EXPECT_EQ(plat::headlessKeyCode(""), 0);
}

}  // namespace
