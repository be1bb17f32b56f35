// The speaker of the screens after a race: -1 closes the dialogue window and leaves a closed
// one closed; any other face opens it (without text) or changes the open window's face.
#include <gtest/gtest.h>

#include <cstdint>

#include "raceday/AfterRaceTalk.h"
#include "tests/game/GameUiFixture.h"
#include "ui/MessageWindow.h"

namespace qv::test {
namespace {

using MessageSpeakerTest = qvtest::GameUiFixture;

struct SpeakerStep {
    const char* what;
    std::int32_t face;
    bool openAfter;
};
const SpeakerStep kSpeakerSteps[] = {
    {"-1 with the window closed leaves it closed", -1, false},
    {"a face opens the window", 3, true},
    {"another face keeps it open", 5, true},
    {"-1 closes it", -1, false},
    {"-1 again changes nothing", -1, false},
    {"face 0 opens it again", 0, true},
};

TEST_F(MessageSpeakerTest, MinusOneClosesTheWindowAndAnyOtherFaceOpensIt) {
    start("wait 1000\n");
    ASSERT_TRUE(play([] {
        setAfterRaceVoice(nullptr);
        for (const SpeakerStep& step : kSpeakerSteps) {
            SCOPED_TRACE(step.what);
            setMessageSpeaker(step.face);
            EXPECT_EQ(gameMessageWindow().isMessageWindowOpen(), step.openAfter);
            EXPECT_EQ(gameMessageWindow().isFacePanelOpen(), step.openAfter);
        }
        setMessageSpeaker(-1);
    }));
}

}  // namespace
}  // namespace qv::test
