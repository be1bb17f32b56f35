// The trainer's decisions in the consultations: the condition talk's refusals and plans, the
// regular jockey's candidates from the career, and the race gear's portrait and advice.
#include "MessageIds.h"
#include "stable/rules/Consultation.h"

#include <gtest/gtest.h>

#include "tests/game/SeasonFixture.h"
#include "world/Jockeys.h"

namespace qv::test {
namespace {

// Checks trainer advice by feeding tables of inputs to the rules and comparing the messages,
// numbers and lists they return. The condition talk and the jockey list read stored records, so
// those tests first write horses, race results and jockeys into the fixture's world. The plan,
// portrait and gear tests pass plain numbers instead. The fixture adds a jockey table to the
// season world and sets the date from which the race keys are counted.
class ConsultationRulesTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        // A failed allocation ends the setup here, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(JockeyTable::allocate());
        setCurrentDate(4, 0, 0);
    }
    void TearDown() override {
        // Released in the reverse order of setup, while the season world still stands.
        JockeyMem.free();
        SeasonWorldTest::TearDown();
    }
    // A key the given weeks ahead of May's first week, with the horse's age (4).
    static RaceKey keyAhead(std::uint32_t weeks) { return makeRaceKey(4 + weeks / 4, weeks % 4, 1, 0, 5, 4); }
};

// Several rows would satisfy more than one refusal, and the expected message shows which test
// wins. Neighbouring values pin the limits: 2 weeks is too close and 3 is enough, fatigue 26
// refuses and 25 does not, condition 9 is too low and 10 passes.
TEST_F(ConsultationRulesTest, TheConditionTalkIsRefusedInItsOrder) {
    const struct {
        RaceKey next;
        HorseStatus status;
        std::uint32_t fatigue, condition;
        MessageNumber message;
    } cases[] = {
        {kNoRaceKey, HorseStatus::InTraining, 10, 15, msg::ConditionTalkNoNextRace},
        {kPastureRestKey, HorseStatus::Resting, 10, 15, msg::ConditionTalkNoNextRace},  // the validity test comes first
        {keyAhead(5), HorseStatus::Resting, 10, 15, msg::ConditionTalkHorseResting},
        {keyAhead(0), HorseStatus::InTraining, 10, 15, msg::ConditionTalkRaceThisWeek},
        {keyAhead(2), HorseStatus::InTraining, 10, 15, msg::ConditionTalkRaceTooClose},
        {keyAhead(5), HorseStatus::InTraining, 26, 31, msg::ConditionTalkTooTired},  // fatigue before the condition
        {keyAhead(5), HorseStatus::InTraining, 25, 31, msg::ConditionTalkAtPeak},
        {keyAhead(5), HorseStatus::InTraining, 10, 9, msg::ConditionTalkNotYetUp},
        {keyAhead(3), HorseStatus::InTraining, 10, 10, kNoMessage},
    };
    for (const auto& c : cases) {
        makePlayersHorse(1, 4, 0);
        // Stored as a raw word, so the two special keys take the same path as real races.
        HorseRecord::NextRace::set(1, c.next.word());
        setHorseStatus(1, c.status);
        setHorseFatigue(1, c.fatigue);
        setHorseCondition(1, c.condition);
        EXPECT_EQ(conditionTalkRefusal(1), c.message) << c.next << " " << c.fatigue << " " << c.condition;
    }
}

// The plan is (condition + multiplier * weeks - 10) / 3, rounded down and capped at 7. For 22, 4
// weeks and multiplier 2 that is 20 / 3 = 6. More fatigue lowers the multiplier, and at 0 the
// weeks no longer count: 22 gives 12 / 3 = 4 even with 10 weeks left.
TEST_F(ConsultationRulesTest, TheProposalComesFromFatigueConditionAndWeeks) {
    const struct {
        std::uint32_t condition, fatigue, weeks;
        bool g1;
        MessageNumber message;
        std::uint32_t multiplier, plan;
    } cases[] = {
        {26, 5, 3, true, msg::ConditionPlanFreshGoodBeforeG1, 3, 7},  // min((26 + 9 - 10) / 3, 7)
        {11, 5, 8, false, msg::ConditionPlanFreshPoor, 1, 3},         // 10-12 counts as 13
        {22, 12, 4, false, msg::ConditionPlanSomeFatigueFairBeforeRace, 2, 6},
        {30, 22, 5, true, msg::ConditionPlanTiredGoodBeforeG1, 1, 7},
        {22, 22, 10, false, msg::ConditionPlanTiredFair, 0, 4},
        {15, 20, 4, true, msg::ConditionPlanTiredPoor, 0, 1},
    };
    for (const auto& c : cases) {
        const ConditionProposal p = proposeConditionPlan(c.condition, c.fatigue, c.weeks, c.g1);
        EXPECT_EQ(p.message, c.message) << c.condition << " " << c.fatigue << " " << c.weeks;
        EXPECT_EQ(p.multiplier, c.multiplier);
        EXPECT_EQ(p.plan, c.plan);
    }
    // The last argument is the chosen course, and 3 keeps the condition: (22 - 10) / 3 = 4,
    // whatever the 9 weeks.
    EXPECT_EQ(manualConditionPlan(22, 9, 3), 4u) << "keeping the condition ignores the weeks";
    EXPECT_EQ(manualConditionPlan(20, 5, 0), 7u);
    // Condition 10 gives (10 - 10) / 3 = 0, so it is not raised to 13 here as in the trainer's own
    // proposal.
    EXPECT_EQ(manualConditionPlan(10, 0, 3), 0u);
}

// The walk starts at the horse's latest result, finds the horse's place there, reads the jockey at
// that place and follows its link to the previous race. The places differ (2, 0, 4), so a walk
// that kept the first place would read the wrong entries. Jockey 7 rode twice but is listed once,
// ahead of 9 from the older race.
TEST_F(ConsultationRulesTest, CareerJockeysAreMainActiveAndListedOnceAndABrokenResultEndsTheWalk) {
    makePlayersHorse(1, 4, 0);
    const RaceKey latest = makeRaceKey(3, 1, 1, 0, 2, 4);
    const RaceKey earlier = makeRaceKey(2, 0, 1, 0, 3, 4);
    const RaceKey first = makeRaceKey(1, 0, 1, 0, 1, 4);
    const RaceKey lost = makeRaceKey(0, 0, 1, 0, 1, 4);
    setHorseLatestResult(1, latest);
    setResultHorseAt(latest, 2, 1, 0);
    setResultJockeyAt(latest, 2, 7, 0);
    setResultPreviousRaceAt(latest, 2, earlier, 0);
    setResultHorseAt(earlier, 0, 1, 0);
    setResultJockeyAt(earlier, 0, 7, 0);
    setResultPreviousRaceAt(earlier, 0, first, 0);
    setResultHorseAt(first, 4, 1, 0);
    setResultJockeyAt(first, 4, 9, 0);
    setResultPreviousRaceAt(first, 4, lost, 0);
    // The last link leads to a result that no longer holds the horse: place 16 is no index.
    setResultHorseAt(lost, 0, 2, 0);
    // The call passes no length, so the array needs room for the candidates and the closing
    // kNoJockey.
    std::uint16_t list[250];
    EXPECT_EQ(careerJockeyList(1, list), 2u);
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(list[2], kNoJockey);
    setJockeyRetired(9, 1);
    EXPECT_EQ(careerJockeyList(1, list), 1u);
    // The count stays 1 because jockey 7 is still found in the earlier race, while 9 remains
    // retired.
    setResultJockeyAt(latest, 2, 200, 0);  // not a main jockey
    EXPECT_EQ(careerJockeyList(1, list), 1u);
    // The list still holds 7 from the last call, so the check below proves that an empty result
    // writes its end mark too.
    makePlayersHorse(3, 4, 0);
    EXPECT_EQ(careerJockeyList(3, list), 0u) << "a horse that never ran";
    EXPECT_EQ(list[0], kNoJockey);
}

// Picture 96 comes first and the gear goes on top. The third value v adds picture 69 + v (1, 2 and
// 8 give 70, 71 and 77) and can also change the second gear's picture: 9 there shows 62 when v is
// 1, but 63 when v is 0 or 2.
TEST_F(ConsultationRulesTest, TheGearPortraitStacksItsPicturesInOrder) {
    const struct {
        std::uint32_t values[5];
        std::vector<std::int32_t> pictures;
    } cases[] = {
        {{0, 9, 1, 0, 0}, {96, 70, 62}},        // gear 5 with gear 1 = 1
        {{0, 9, 0, 0, 0}, {96, 63}},            // with gear 1 = 0
        {{0, 9, 2, 0, 0}, {96, 71, 63}},        // with gear 1 = 2 as well
        {{3, 0, 8, 2, 5}, {96, 77, 88, 55, 82}},
    };
    for (const auto& c : cases) {
        GearPicture out[6];
        const std::uint32_t n = gearPortraitPictures(2, c.values, out);
        std::vector<std::int32_t> got;
        for (std::uint32_t i = 0; i < n; ++i) got.push_back(out[i].picture.number());
        EXPECT_EQ(got, c.pictures);
        // The bottom picture has mode 0, and those stacked over it have mode 4.
        EXPECT_EQ(out[0].mode, 0u);
        for (std::uint32_t i = 1; i < n; ++i) EXPECT_EQ(out[i].mode, 4u);
    }
}

// Gear already worn (a value other than 0) gets a single message. For categories 0 to 2, a value
// of 0 gets an explanation first and the verdict second. Categories 3 and 4 are tested with the
// horse's figures at 0, so there the value alone changes the answer.
TEST_F(ConsultationRulesTest, ExperienceCalmsTheHorseInTheGearAdvice) {
    // The same temperament 3 drops to 0 with 4 and 40 but only to 2 with 7 and 4, while 2 stays 2
    // even at 99. The 3, 4 and 40 return in the table's rows where worn gear can be dropped.
    EXPECT_EQ(effectiveTemperament(3, 4, 40), 0u);
    EXPECT_EQ(effectiveTemperament(2, 2, 99), 2u);
    EXPECT_EQ(effectiveTemperament(3, 7, 4), 2u);
    const struct {
        std::uint32_t category, value, t, a, v, n;
        MessageNumber first, second;
    } cases[] = {
        {0, 1, 3, 4, 3, 40, msg::BlinkersCanDrop, kNoMessage},
        {2, 1, 3, 4, 3, 40, msg::EarCoversCanDrop, kNoMessage},
        {0, 1, 2, 2, 3, 0, msg::BlinkersGoodChoice, kNoMessage},
        {2, 1, 2, 2, 3, 0, msg::EarCoversGoodChoice, kNoMessage},
        {0, 0, 2, 2, 3, 0, msg::BlinkersExplained, msg::BlinkersWorthTrying},
        {2, 0, 2, 2, 3, 0, msg::EarCoversExplained, msg::EarCoversWorthTrying},
        {0, 0, 1, 2, 3, 0, msg::BlinkersExplained, msg::BlinkersNotNeededYet},
        {0, 1, 1, 2, 3, 0, msg::BlinkersNotNeeded, kNoMessage},
        {1, 9, 3, 4, 5, 40, msg::ShadowRollCanDrop, kNoMessage},
        {1, 9, 2, 0, 5, 0, msg::ShadowRollGoodChoice, kNoMessage},
        {1, 0, 2, 0, 2, 0, msg::ShadowRollExplained, msg::ShadowRollNotNeededYet},
        {3, 1, 0, 0, 0, 0, msg::BandagesProtectLegs, kNoMessage},
        {3, 0, 0, 0, 0, 0, msg::BandagesNotNeeded, kNoMessage},
        {4, 1, 0, 0, 0, 0, msg::CheekPiecesHelpFocus, kNoMessage},
        {4, 0, 0, 0, 0, 0, msg::CheekPiecesNotNeeded, kNoMessage},
    };
    for (const auto& c : cases) {
        const GearAdvice g = raceGearAdvice(c.category, c.value, c.t, c.a, c.v, c.n);
        EXPECT_EQ(g.first, c.first) << c.category << " " << c.value << " " << c.t;
        // Comparing with kNoMessage also catches a second message where one answer should stand
        // alone.
        EXPECT_EQ(g.second, c.second) << c.category << " " << c.value << " " << c.t;
    }
}

}  // namespace
}  // namespace qv::test
