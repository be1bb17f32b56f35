// How the script's steps are timed on the virtual clock: waits, repeated blocks, and untils
// that wait for a line of the log. The "game" here is a window that records its keys; the
// test itself logs a marker line at a chosen time, as the game logs what it does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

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

std::string fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The driver keeps no lines in memory and writes them in blocks, yet every line logged before a
// frame, an exit or a failed script is in log.txt at that moment.
TEST_F(HeadlessScriptFlowTest, TheDriversLogHoldsEveryLineAtEachFrameAndAtTheEnd) {
    struct Case {
        const char* script;
        std::optional<int> exit;
        const char* last;  // the last line, which the file must hold by then
    };
    const Case cases[] = {
        {"wait 5\nkey a\nwait 5\nframe f\nwait 1000\nkey b\n", std::nullopt, "[10] frame f.png\n"},
        {"wait 5\nkey a\nwait 5\nquit\n", 0, "[10] exit 0\n"},
        {"wait 5\nkey a\nuntil \"never\" within 20\n", kHeadlessUntilFailedCode, "[25] exit 4\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        HeadlessOptions options;
        options.keepLog = false;
        installHeadless(c.script, options, true);
        qvtest::makeMainWindow();
        const std::optional<int> code = runUntilExit([&] { pumpUntil(30); });
        EXPECT_EQ(code, c.exit);
        EXPECT_TRUE(headless().logLines().empty());
        const std::string text = fileText(outDir() + "/log.txt");
        EXPECT_NE(text.find("[5] > key a\n"), std::string::npos) << text;
        ASSERT_GE(text.size(), std::string(c.last).size());
        EXPECT_EQ(text.substr(text.size() - std::string(c.last).size()), c.last) << text;
        plat::setBackend(nullptr);
    }
}

// Lines that fill blocks, and one longer than a block, reach the file whole and in their order.
TEST_F(HeadlessScriptFlowTest, TheDriversLogKeepsTheOrderOfLinesOfAnyLength) {
    installHeadless("", HeadlessOptions{}, true);
    std::string expected;
    const auto add = [&](const std::string& line) {
        headless().log(line);
        expected += "[0] " + line + "\n";
    };
    for (int i = 0; i < 3000; ++i) add("line " + std::to_string(i) + std::string(40, 'x'));
    add(std::string(200000, 'y'));
    add("after the long line");
    headless().flushLog();
    EXPECT_TRUE(fileText(outDir() + "/log.txt") == expected);
}

// A run ended by a signal (a fault, an abort, a kill) still leaves every line logged before it,
// and ends as the signal would have ended it.
TEST_F(HeadlessScriptFlowTest, TheDriversLogIsWrittenWhenASignalEndsTheRun) {
    for (const int signal : {SIGABRT, SIGTERM, SIGSEGV}) {
        SCOPED_TRACE(signal);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            HeadlessOptions options;
            options.keepLog = false;
            installHeadless("wait 5\nkey a\n", options, true);
            qvtest::makeMainWindow();
            pumpUntil(10);
            headless().log("the last line");
            if (signal == SIGABRT) std::abort();
            if (signal == SIGSEGV) {
                volatile int* nowhere = nullptr;
                *nowhere = 1;
            }
            ::kill(::getpid(), signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Under the sanitizers a fault ends in their report and an exit instead.
        if (signal != SIGSEGV || WIFSIGNALED(status)) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), signal);
        } else {
            EXPECT_NE(WEXITSTATUS(status), 0);
        }
        const std::string text = fileText(outDir() + "/log.txt");
        EXPECT_NE(text.find("[5] > key a\n"), std::string::npos) << text;
        EXPECT_NE(text.find("[10] the last line\n"), std::string::npos) << text;
    }
}

}  // namespace
