// Texts that name an age class call the horses by the age the screens show: the juvenile
// champions by the age condition their races print (the calendar's ３歳), the planned race of the
// priority right's talk by its own condition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "tests/game/WorldFixture.h"
#include "ui/views/GameMessageReader.h"

namespace qv {
namespace {

using namespace plat::literals;

class AgeClassTextsTest : public qvtest::WorldWithMessagesFixture {};

// The headlines of the juvenile races' winners, that year and the next.
TEST_F(AgeClassTextsTest, TheJuvenileChampionsAreCalledByTheirRacesAgeCondition) {
    const struct {
        MessageNumber message;
        RaceKey race;
        const char* title;
    } cases[] = {
        {msg::LeadJuvenileFilliesUnbeaten, race_key::JuvenileFillies, "女王"_sj.c_str()},
        {msg::LeadJuvenileFilliesFavourite, race_key::JuvenileFillies, "女王"_sj.c_str()},
        {msg::LeadJuvenileFilliesOutsider, race_key::JuvenileFillies, "女王"_sj.c_str()},
        {msg::LeadJuvenileColtsUnbeaten, race_key::JuvenileColts, "王者"_sj.c_str()},
        {msg::LeadJuvenileColtsFavourite, race_key::JuvenileColts, "王者"_sj.c_str()},
        {msg::LeadJuvenileColtsOutsider, race_key::JuvenileColts, "王者"_sj.c_str()},
        {msg::LeadFilliesFirstLegJuvenileQueen, race_key::JuvenileFillies, "女王"_sj.c_str()},
        {msg::LeadColtsFirstLegJuvenileChampion, race_key::JuvenileColts, "王者"_sj.c_str()},
        {msg::LeadClassicMileJuvenileQueen, race_key::JuvenileFillies, "女王"_sj.c_str()},
        {msg::LeadClassicMileJuvenileChampion, race_key::JuvenileColts, "王者"_sj.c_str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.number());
        const std::string title = std::string(raceAgeConditionName(raceOfKey(c.race))) + c.title;
        const std::string text = messageText(c.message);
        EXPECT_NE(text.find(title), std::string::npos) << text;
    }
}

// The talk says it when the planned race has the age condition 2.
TEST_F(AgeClassTextsTest, ThePriorityRightsTalkNamesThePlannedRacesAgeCondition) {
    const RaceId planned = raceOfKey(race_key::AutumnShield);
    ASSERT_EQ(raceAgeCondition(planned), 2u);
    setMessageRace(planned, 2);
    const std::string text = messageText(msg::PriorityRightPlannedOpenToOlder);
    EXPECT_NE(text.find(raceAgeConditionName(planned)), std::string::npos) << text;
    EXPECT_EQ(text.find("３歳"_sj.c_str()), std::string::npos) << text;
}

}  // namespace
}  // namespace qv
