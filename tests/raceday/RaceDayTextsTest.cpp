// The short texts of the race days: race abbreviations, epithets, times and the trainer's
// advice on the running style, and the talk in which the player instructs the jockey.
#include "MessageIds.h"
#include "raceday/rules/RaceDayTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceDayViews.h"
#include "raceday/world/RaceCard.h"
#include "tests/game/SeasonFixture.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "tests/support/RaceIds.h"
#include "world/EnumerationNames.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class RaceDayTextsTest : public SeasonWorldTest {
protected:
    // Gives the horse (aged 5) wins in the races of these keys, newest first, this season.
    static void winChain(std::uint32_t horse, const std::vector<RaceKey>& keys) {
        RaceKey later = kNoRaceKey;
        for (RaceKey key : keys) {
            key.setYear(5);
            setResultHorseAt(key, 0, horse, 0);
            if (isRaceKeyNone(later)) setHorseLatestResult(horse, key);
            else setResultPreviousRaceAt(later, 0, key, 0);
            later = key;
        }
    }
};

TEST_F(RaceDayTextsTest, AbbreviationsAreCentredInSixColumns) {
    EXPECT_EQ(std::string(raceAbbreviation(qvtest::raceNumbered(1200))), std::string("天(秋)"_sj.c_str()));
    EXPECT_EQ(std::string(raceAbbreviation(qvtest::raceNumbered(153))), std::string("ＱＥⅡ"_sj.c_str()));
    makeRace(900, 2);
    EXPECT_EQ(std::string(raceAbbreviation(qvtest::raceNumbered(900))), std::string(" 500下"_sj.c_str()));
    makeRace(900, 0);
    EXPECT_EQ(std::string(raceAbbreviation(qvtest::raceNumbered(900))), std::string(" 新馬 "_sj.c_str()));
    EXPECT_EQ(std::string(raceAbbreviation(kNoRace)), "      ") << "no race: six blanks";
}

TEST(RaceNameCutTest, ACutNeverSplitsACharacter) {
    const struct {
        const char* text;
        const char* cut;
    } cases[] = {
        {"ab"_sj.c_str(), "ab"_sj.c_str()},
        {"a日本ダービー"_sj.c_str(), "a日本"_sj.c_str()},  // 7 bytes would split ダ
        {"日本ダービー"_sj.c_str(), "日本ダ"_sj.c_str()},
        {"abcdefgh", "abcdef"},
        {"ab\x88", "ab\x88"},  // a lone lead byte at the end counts as one byte
    };
    for (const auto& c : cases) {
        char out[8];
        copyWholeCharacters(out, c.text, 6);
        EXPECT_STREQ(out, c.cut);
    }
}

TEST_F(RaceDayTextsTest, EpithetsCountTheG1Wins) {
    makeHorse(1, 5, 0);
    char text[64];
    horseEpithet(1, text, sizeof text);
    EXPECT_STREQ(text, "") << "no G1 win, no epithet";
    std::vector<RaceKey> keys;
    for (std::uint32_t i = 0; i < 4; ++i) {
        makeRace(1000 + i, kGradeG1);
        keys.insert(keys.begin(), openRace(1000 + i, 0, 3 + i, 0, 1, 5));
    }
    winChain(1, keys);
    horseEpithet(1, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("ＧⅠ４勝の"_sj.c_str()));
    makeHorse(2, 5, 0);
    winChain(2, {keys[0]});
    horseEpithet(2, text, sizeof text);
    EXPECT_NE(std::string(text), "") << "one G1 win names the race";
}

TEST(RaceTimeTest, TimesPrintMinutesSecondsAndTenths) {
    const struct {
        std::uint32_t tenths;
        const char* text;
    } cases[] = {{1234, "2.03.4"}, {595, "0.59.5"}, {600, "1.00.0"}, {0, "0.00.0"}};
    for (const auto& c : cases) {
        char text[16];
        formatRaceTime(c.tenths, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(TrainerAdviceTest, TheFirstRuleThatHoldsDecides) {
    const struct {
        std::uint32_t b, c, d, e;
        bool debutant;
        MessageNumber message;
        std::uint32_t proposal;
    } cases[] = {
        {3, 7, 6, 0, false, msg::StyleAdviceHoldUpManyLeaders, 3},  // a crowded front, a strong finish: 追込
        {0, 6, 0, 0, false, msg::StyleAdviceLeadNoOtherLeader, 0},  // nobody in front, early speed: 逃げ
        {0, 7, 3, 3, true, msg::StyleAdviceLeadNoOtherLeader, 0},   // the front rule comes before the debutant's
        {1, 7, 3, 3, true, msg::StyleAdviceHotDebutantFrontRisk, 3},
        {1, 2, 6, 3, true, msg::StyleAdviceHoldUpHotDebutant, 3},
        {1, 2, 6, 3, false, msg::StyleAdviceTemperamentUnclear, kNoStyleProposal},
        {1, 5, 3, 2, false, msg::StyleAdviceDependsOnPace, kNoStyleProposal},
        {1, 3, 3, 2, false, msg::StyleAdviceAnyStyle, kNoStyleProposal},
    };
    for (const auto& c : cases) {
        const StyleAdvice advice = trainerStyleAdvice(c.b, c.c, c.d, c.e, c.debutant);
        EXPECT_EQ(advice.message, c.message) << c.b << c.c << c.d << c.e;
        EXPECT_EQ(advice.proposal, c.proposal);
    }
}

using JockeyInstructionsTalk = AfterRaceFixture;

// The player's one runner: no to keeping its style (17001), no to the trainer's advice
// (17005, answered by 17006), then a pick from the list of 17014. A style of the list is stored and confirmed
// with 17015; "お任せ" stores the horse's own style and says so with 17016 instead.
TEST_F(JockeyInstructionsTalk, TheManualChoiceStoresTheStyleAndConfirmsIt) {
    startWorld();
    const std::vector<std::uint32_t> horses = bookRace(homeRace(3, [](RaceId) { return true; }), 8);
    constexpr std::uint32_t kInstructed = 2;
    const std::uint32_t horse = horses[kInstructed];
    giveToPlayer(horse);
    const std::uint32_t own = horseRunningStyle(horse);
    const std::uint32_t other = (own + 1) % 4;
    const struct {
        const char* what;
        int item;
        std::uint32_t stored;
        MessageNumber said, unsaid;
    } cases[] = {
        {"a style of the list", static_cast<int>(other), other, msg::StyleInstructed, msg::StyleLeftToJockey},
        {"left to the jockey", 4, own, msg::StyleLeftToJockey, msg::StyleInstructed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearInstructedRunners();
        setRunnerStyle(kInstructed, c.stored == own ? other : own);
        said().clear();
        answers() = {0, 0};
        choices() = {c.item};
        ASSERT_TRUE(play([] { jockeyInstructions(); }));
        EXPECT_EQ(runnerStyle(kInstructed), c.stored);
        EXPECT_NE(runnerInstructed(kInstructed), 0u);
        EXPECT_EQ(numbers(), (std::vector<MessageNumber>{msg::TrainerProposesStyle, msg::AskTrainersAdvice,
                                                         msg::ChooseStyleYourself, msg::PickRunningStyle, c.said}));
        EXPECT_FALSE(wasSaid(c.unsaid));
        ASSERT_FALSE(said().empty());
        EXPECT_NE(said().back().text.find(runningStyleName(c.stored)), std::string::npos) << "the style's name";
    }
}

}  // namespace
}  // namespace qv::test
