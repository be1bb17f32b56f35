// A new game's first weekly update over the kit's world: every event is pending, and the first
// event of the week's row (the greeting) opens with the secretary's welcome
// (msg::OpeningSecretaryIntroduces) and is marked done once played.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MessageIds.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "tests/game/GameUiFixture.h"
#include "ui/views/GameMessageReader.h"

namespace qv::test {
namespace {

class OpeningFirstWeekTest : public qvtest::GameUiFixture {
protected:
    void TearDown() override {
        gameMessageReader.traceMessages(nullptr);
        qvtest::GameUiFixture::TearDown();
    }
};

TEST_F(OpeningFirstWeekTest, TheFirstUpdateMarksTheGreetingDoneAndItOpensWith1070) {
    // The welcome and its two lines; 静内 and Yes; the farm's manager, the secretary and the
    // manager in turn.
    start("wait 2500\nclick 100 100\nwait 2500\nclick 100 100\nwait 2500\nclick 100 100\n"
          "wait 2000\nclick 400 163\nwait 2000\nkey enter\n"
          "wait 2500\nclick 100 100\nwait 3000\nclick 100 100\nwait 2500\nclick 100 100\nwait 2500\n"
          "click 100 100\nwait 2500\nclick 100 100\nwait 3000\nkey enter\nwait 2500\nkey enter\nwait 2500\n"
          "key enter\nwait 2500\n");
    for (std::uint32_t row = 0; row < 13; ++row) {
        for (std::uint32_t column = 0; column < 64; ++column) {
            ASSERT_EQ(isEventDone(row, column), 0u) << "a new game has every event pending: " << row << ", " << column;
        }
    }
    std::vector<MessageNumber> trace;
    gameMessageReader.traceMessages(&trace);
    // The row's first event, as the weekly update runs it first.
    ASSERT_TRUE(play([] { tryEvent(kWeekBeforeEntriesEvents, 0); }));
    EXPECT_NE(isEventDone(kWeekBeforeEntriesEvents, 0), 0u);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), msg::OpeningSecretaryIntroduces) << "the row opens with the secretary's welcome";
}

}  // namespace
}  // namespace qv::test
