// The fatal failures end the game with the failure status each time, also when a back end
// hands the end back to its caller (the headless one under test) and the process goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/FatalError.h"
#include "platform/ExitCodes.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class FatalErrorTest : public qvtest::HeadlessFixture {};

TEST_F(FatalErrorTest, EveryFatalFailureEndsTheGameAgain) {
    struct Case {
        const char* what;
        std::function<void()> fail;
        const char* box;
    };
    const Case cases[] = {
        {"memory", [] { qv::fatalMemoryError(); }, "必要なメモリを確保できません。ゲームを終了します。"},
        {"missing file", [] { qv::fatalFileError("NOSUCH.QVL", qv::FileFault::Missing); },
         "ファイルをオープンできません。ゲームを終了します。"},
    };
    installHeadless();
    // Each case twice: the first end must leave nothing behind that swallows the next.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            const auto boxes = [&] {
                return std::count_if(log().begin(), log().end(),
                                     [&](const std::string& line) { return line.find(c.box) != std::string::npos; });
            };
            const auto before = boxes();
            const auto exit = runUntilExit(c.fail);
            ASSERT_TRUE(exit.has_value()) << "the game went on";
            EXPECT_EQ(*exit, plat::kExitFailure);
            EXPECT_EQ(boxes(), before + 1) << "the box was shown";
        }
    }
}

}  // namespace
