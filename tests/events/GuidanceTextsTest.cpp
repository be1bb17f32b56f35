// The guidance the opening and the secretary give names what the screen has at that moment:
// the captions of the buttons it points at (their rows of the pictures' source, buttons.tsv,
// from which the kit draws them), the home screen's buttons that show that week, and what an
// answer of Yes does.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "PictureIds.h"
#include "events/EventHandlers.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "stable/rules/HomeRules.h"
#include "tests/game/WorldFixture.h"
#include "tests/support/SjisText.h"
#include "tools/kit/DataReader.h"
#include "ui/views/GameMessageReader.h"

namespace qv {
namespace {

using namespace plat::literals;

class GuidanceTextsTest : public qvtest::WorldWithMessagesFixture {
protected:
    void SetUp() override {
        WorldWithMessagesFixture::SetUp();
        std::string error;
        ASSERT_TRUE(buttons_.read(std::string(QV_SOURCE_DIR) + "/data/pictures/buttons.tsv", error)) << error;
    }

    // The caption the kit draws on the button of this normal picture, in CP932.
    std::string captionOf(PictureId normal) const {
        for (const kit::DataTable::Row& row : buttons_.rows()) {
            if (row.cells[buttons_.columnIndex("normal")] == std::to_string(normal.number())) {
                return qvtest::sj(row.cells[buttons_.columnIndex("caption")].c_str());
            }
        }
        ADD_FAILURE() << "no row of buttons.tsv for picture " << normal.number();
        return {};
    }

    // A name as the texts quote it: 「name」.
    static std::string quoted(const std::string& name) {
        return std::string("「"_sj.c_str()) + name + std::string("」"_sj.c_str());
    }
    static bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

private:
    kit::DataTable buttons_;
};

// The window's push buttons from the top: the proposal again, the player's runners, every held
// race, none (the fifth, 決定, has no topic).
TEST_F(GuidanceTextsTest, TheProgrammeWindowsExplanationHasATopicForEachButtonUnderItsCaption) {
    const PictureId windowButtons[4] = {pic::RedoButton, pic::OwnedHorsesButton, pic::AllRacesButton,
                                        pic::NoRacesButton};
    for (std::uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string caption = captionOf(windowButtons[i]);
        EXPECT_EQ(std::string(programmeHelpTopics()[i]), caption);
        const std::string text = messageText(msg::ProgrammeHelpTopics + i);
        EXPECT_TRUE(holds(text, quoted(caption))) << text;
    }
}

// Each topic of the horse card that the opening explains names the buttons of the player's
// horse card that do it, by their captions.
TEST_F(GuidanceTextsTest, TheCardTopicsNameTheHorseCardsButtonsThatDoThem) {
    const struct {
        MessageNumber message;
        std::vector<PictureId> buttons;
        const char* what;
    } cases[] = {
        {msg::OpeningRaceEntries, {pic::RotationButton}, "the jockey: races are entered on the card"},
        {msg::OpeningCardTopics + 0, {pic::RotationButton}, "登録: the rotation"},
        {msg::OpeningCardTopics + 1, {pic::PastureButton}, "放牧"},
        {msg::OpeningCardTopics + 2, {pic::MemoButton}, "メモ"},
        {msg::OpeningCardTopics + 3, {pic::NextRaceButton, pic::ScheduleButton}, "調子: the plan and the chart"},
        {msg::OpeningCardTopics + 4, {pic::GearButton}, "馬具"},
        {msg::OpeningCardTopics + 5, {pic::RetireButton}, "引退"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = messageText(c.message);
        for (const PictureId button : c.buttons) EXPECT_TRUE(holds(text, quoted(captionOf(button)))) << text;
    }
}

// A text that sends the player to a button of the home screen by its label names one that shows
// in that week of the first year, in the view the text stands in.
TEST_F(GuidanceTextsTest, TheOpeningNamesTheHomeScreensButtonsOnlyWhenTheyShow) {
    const struct {
        std::uint32_t month, week;
        MessageNumber message;
        std::uint32_t base;   // the view whose buttons the text names
        std::uint32_t named;  // how many labels it names
        const char* what;
    } cases[] = {
        {0, 2, msg::OpeningStableAndFarmButtons, kOfficeBase, 1, "January: the stable's button, the farm's not yet"},
        {2, 0, msg::OpeningFarmBreeding, kOfficeBase, 1, "March: the farm is built, its button comes"},
        {3, 0, msg::OpeningAprilFarmScreen, kOfficeBase, 1, "April: the farm's foals"},
        {0, 3, msg::OpeningCardTopics + 5, kStableBase, 1, "引退: the stable view's button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCurrentDate(c.month, c.week, 0);
        const std::string text = messageText(c.message);
        std::uint32_t named = 0;
        for (std::uint32_t i = 0; i < hoverLabelCount(c.base); ++i) {
            if (!holds(text, quoted(hoverLabelText(c.base, i)))) continue;
            ++named;
            EXPECT_TRUE(isHomeButtonShown(hoverLabelButton(c.base, i), c.base)) << hoverLabelText(c.base, i);
        }
        EXPECT_EQ(named, c.named) << text;
    }
}

// Yes turns the programme window off (the option it shares with the explanation): the question
// says so, and the answer says how it comes back.
TEST_F(GuidanceTextsTest, TheQuestionAfterTheProgrammesExplanationSaysWhatYesDoes) {
    EXPECT_EQ(messageText(msg::ProgrammeHelpAskSkip),
              std::string("次からは出走表を出さずに、\n観戦するレースをこちらで決めても\nよろしいですか？"_sj));
    EXPECT_EQ(
        messageText(msg::ProgrammeHelpSkipped),
        std::string(
            "かしこまりました。次からは出走表を出さずに、\n環境設定の「観戦をすすめるレース」のとおりに観戦します。\n"
            "出走表は、「出走表の表示」でまた出せますよ。"_sj.c_str()));
}

}  // namespace
}  // namespace qv
