// A wait of frames on the headless back end lets the stretches in which nothing can come pass
// at once; what the run does must stay what pumping one millisecond at a time does: the same
// log at the same times, the same messages at the same times, the same end.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "platform/Instance.h"
#include "tests/platform/WindowRecorder.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class WaitFramesHeadlessTest : public qvtest::HeadlessFixture {
protected:
    struct Run {
        std::vector<std::string> log;
        std::vector<std::string> messages;  // time, message, wParam, lParam
        std::optional<int> exit;
        std::uint64_t end = 0;
    };

    // Runs the script with the waits of frames (each of frames), by waitFrames or by pumping
    // one message at a time for as long; raise asks a second start first.
    Run play(const char* script, const std::vector<int>& waits, bool raise, bool byWaitFrames) {
        plat::releaseInstanceLock();
        plat::HeadlessBackend& headless = installHeadless(script);
        qvtest::makeMainWindow();
        EXPECT_FALSE(plat::anotherInstanceRuns("QuorvelWait"));
        Run run;
        run.exit = runUntilExit([&] {
            // Past the first look at the socket (the first idle step), which finds nothing.
            while (qv::currentTickCount() < 2) qv::pumpOneMessage();
            if (raise) {
                EXPECT_TRUE(plat::anotherInstanceRuns("QuorvelWait"));
            }
            for (int frames : waits) {
                if (byWaitFrames) {
                    qv::waitFrames(frames);
                } else {
                    const std::uint32_t start = qv::currentTickCount();
                    const auto length = static_cast<std::uint32_t>(frames * 50 / 3);
                    while (qv::currentTickCount() - start < length) qv::pumpOneMessage();
                }
            }
        });
        run.log = log();
        for (const qvtest::SeenMessage& m : qvtest::seenMessages()) {
            run.messages.push_back(std::to_string(m.time) + " " + std::to_string(m.message) + " " +
                                   std::to_string(m.wParam) + " " + std::to_string(m.lParam));
        }
        run.end = headless.now();
        return run;
    }
};

TEST_F(WaitFramesHeadlessTest, AWaitOfFramesDoesWhatPumpingEachMillisecondDoes) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<int> waits;
        bool raise;
    };
    const Case cases[] = {
        {"keys and a click inside the waits", "wait 100\nkey a\nwait 7\nclick 10 20\nwait 300\nkey b\n", {60, 60},
         false},
        {"a release that waits for its press to be seen", "press 10 20\nwait 5\nrelease 10 20\nwait 40\nkey c\n",
         {3, 30}, false},
        {"a raise request found on the socket's schedule restores the window", "minimise\nwait 900\nkey a\n", {90},
         true},
        {"an ended script ends the run after its idle limit", "wait 20\nkey a\n", {700}, false},
        {"an until that fails at its time", "wait 10\nuntil \"never logged\" within 300\nkey a\n", {60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Run pumped = play(c.script, c.waits, c.raise, false);
        const Run waited = play(c.script, c.waits, c.raise, true);
        EXPECT_EQ(waited.log, pumped.log);
        EXPECT_EQ(waited.messages, pumped.messages);
        EXPECT_EQ(waited.exit, pumped.exit);
        EXPECT_EQ(waited.end, pumped.end);
        EXPECT_GT(pumped.log.size(), 1u) << "the script's steps ran";
    }
}

}  // namespace
