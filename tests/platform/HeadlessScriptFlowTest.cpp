// How the script's steps are timed on the virtual clock: waits, repeated blocks, and untils
// that wait for a line of the log. The "game" here is a window that records its keys; the
// test itself logs a marker line at a chosen time, as the game logs what it does.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/platform/WindowRecorder.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using namespace plat;

class HeadlessScriptFlowTest : public qvtest::HeadlessFixture {
protected:
    // Runs the script until the run ends; logs "marker" once the clock reaches markerAt (never
    // when 0). The keys the window got and the end of the run: "A@0 B@30 exit 3@10030".
    std::string run(const std::string& script, std::uint64_t markerAt) {
        installHeadless(script);
        qvtest::makeMainWindow();
        bool marked = markerAt == 0;
        const std::optional<int> code = runUntilExit([&] {
            Message message;
            while (headless().now() < 1000000) {  // every run ends long before
                if (!marked && headless().now() >= markerAt) {
                    headless().log("the game did something: marker");
                    marked = true;
                }
                if (headless().peekMessage(message)) dispatchMessage(message);
            }
        });
        std::string out;
        for (const qvtest::SeenMessage& key : qvtest::seenOf(WM_KEYDOWN)) {
            out += (out.empty() ? "" : " ") + std::string(1, static_cast<char>(key.wParam)) + "@" +
                   std::to_string(key.time);
        }
        if (code) out += (out.empty() ? "exit " : " exit ") + std::to_string(*code) + "@" + std::to_string(headless().now());
        return out;
    }
};

TEST_F(HeadlessScriptFlowTest, StepsHappenWhenTheirWaitsAndUntilsSay) {
    struct Case {
        const char* what;
        const char* script;
        std::uint64_t markerAt;
        const char* keys;
    };
    const Case cases[] = {
        {"waits add up from one command to the next; the trailing wait delays the end",
         "key a\nwait 100\nkey b\nwait 50\nwait 25\nkey c\nwait 1000\n", 0, "A@0 B@100 C@175 exit 3@11175"},
        {"a repeat runs its block the number of times given",
         "repeat 3\nkey a\nwait 10\nend\nkey b\n", 0, "A@0 A@10 A@20 B@30 exit 3@10030"},
        {"repeats nest", "repeat 2\nrepeat 2\nkey a\nwait 5\nend\nkey b\nwait 5\nend\nkey c\n", 0,
         "A@0 A@5 B@10 A@15 A@20 B@25 C@30 exit 3@10030"},
        {"a repeat with until stops before the next round once the text has shown",
         "repeat 10 until \"marker\"\nkey a\nwait 10\nend\nkey b\n", 15, "A@0 A@10 B@20 exit 3@10020"},
        {"... and runs no round when the text showed after the command before it",
         "key a\nwait 5\nrepeat 3 until \"marker\"\nkey c\nwait 10\nend\nkey b\n", 2, "A@0 B@5 exit 3@10005"},
        {"... and fails the run when its rounds are spent without the text",
         "repeat 3 until \"marker\"\nkey a\nwait 10\nend\nkey b\n", 0, "A@0 A@10 A@20 exit 4@30"},
        {"until waits for the text and what follows is timed from it",
         "key a\nuntil \"marker\"\nwait 5\nkey b\n", 42, "A@0 B@47 exit 3@10047"},
        {"until takes a text logged during the wait before it",
         "key a\nwait 50\nuntil \"marker\"\nkey b\n", 10, "A@0 B@50 exit 3@10050"},
        {"until never takes a text logged before the command before it",
         "wait 20\nkey a\nuntil \"marker\" within 100\nkey b\n", 10, "A@20 exit 4@120"},
        {"the script's own lines never satisfy an until", "key a\nuntil \"key a\" within 30\n", 0,
         "A@0 exit 4@30"},
        {"an until without a time gives up after the standard limit", "until \"marker\"\nkey a\n", 0,
         "exit 4@60000"},
        {"an until inside a repeat waits in every round",
         "repeat 2\nkey a\nuntil \"marker\" within 100\nkey b\nwait 10\nend\n", 5, "A@0 B@5 A@15 exit 4@115"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.script, c.markerAt), c.keys) << c.script;
        TearDown();
        SetUp();
    }
}

TEST_F(HeadlessScriptFlowTest, AFailedUntilSaysWhichLineAndWhy) {
    run("key a\n\nrepeat 2 until \"never\"\nwait 10\nend\n", 0);
    EXPECT_TRUE(logHas("] script failed: line 3: \"never\" not in the log after 2 rounds"));
    EXPECT_TRUE(logHas("] exit 4"));
    TearDown();
    SetUp();
    run("until \"never\" within 7\n", 0);
    EXPECT_TRUE(logHas("[7] script failed: line 1: \"never\" not in the log within 7 ms"));
}

TEST_F(HeadlessScriptFlowTest, AnAnswerAfterWaitsIsStillTakenByTheBoxThatOpensBeforeIt) {
    installHeadless("wait 100\nwait 50\nanswer cancel\nkey a\n");
    const WindowHandle window = qvtest::makeMainWindow();
    EXPECT_EQ(backend().messageBox(window, "text", "caption", BoxButtons::OkCancel, BoxIcon::Warning), kIdCancel);
    EXPECT_EQ(headless().now(), 150u) << "the player read the box until the answer's time";
    pumpUntil(200);
    ASSERT_EQ(qvtest::seenOf(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(qvtest::seenOf(WM_KEYDOWN)[0].time, 150u);
}

TEST_F(HeadlessScriptFlowTest, TheDriverStreamsItsLogWithoutKeepingIt) {
    HeadlessOptions options;
    options.keepLog = false;
    installHeadless("wait 5\nkey a\n", options, true);
    qvtest::makeMainWindow();
    pumpUntil(10);
    EXPECT_TRUE(headless().logLines().empty());
    std::ifstream file(outDir() + "/log.txt");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("[5] > key a\n"), std::string::npos) << text;
}

}  // namespace
