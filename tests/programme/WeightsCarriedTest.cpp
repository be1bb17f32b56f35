// Weights carried under the four weight rules: age weights by age, month, sex and the local
// meetings; set weights with the four-year-olds' allowances; special weights with the increment
// rules of their details; handicaps from the ratings of the whole field.
#include "programme/world/WeightsCarried.h"

#include <gtest/gtest.h>

#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kSpecial = 0;
constexpr std::uint32_t kSet = 1;
constexpr std::uint32_t kWeightsAge = 2;
constexpr std::uint32_t kHandicap = 3;

class WeightsCarriedTest : public SeasonWorldTest {
protected:
    // A race of the weight rule with its base weight (52-59 kg) and weight detail.
    static void weighRace(std::uint32_t race, std::uint32_t rule, std::uint32_t baseKg = 57, std::uint32_t detail = 0,
                          std::uint32_t grade = kGradeG2, std::uint32_t ageCondition = 2) {
        makeRace(race, grade, 2000, 0, ageCondition);
        std::uint8_t* record = RaceDataMem.data() + race * kRaceRecordSize;
        race_fields::WeightRule::set(record, static_cast<std::uint16_t>(rule));
        race_fields::BaseWeightCode::set(record, baseKg - 52);
        race_fields::WeightDetail::set(record, detail);
    }
    static void makeRunner(std::uint32_t id, std::uint32_t age, std::uint32_t sex, std::uint32_t earnings = 0) {
        makeHorse(id, age, 0);
        setHorseSex(id, sex);
        setHorseClassEarningsStored(id, earnings / 10);
    }
};

TEST_F(WeightsCarriedTest, AgeWeightsFollowAgeMonthSexAndTheLocalMeetings) {
    weighRace(100, kWeightsAge);
    const struct {
        std::uint32_t age, sex, month, area, kg;
    } cases[] = {
        {3, 0, 9, 0, 53},  {3, 0, 10, 0, 54}, {3, 0, 10, 2, 53}, {3, 0, 11, 2, 54}, {3, 1, 0, 0, 53}, {3, 1, 9, 0, 53},
        {3, 1, 10, 0, 53}, {3, 1, 10, 2, 53}, {3, 1, 11, 0, 53}, {4, 0, 3, 0, 55},  {4, 1, 3, 0, 53}, {5, 1, 5, 0, 54},
        {5, 1, 6, 0, 55},  {5, 0, 6, 0, 57},  {6, 0, 7, 0, 57},  {6, 0, 8, 0, 56},  {7, 0, 0, 0, 56}, {7, 1, 0, 0, 54},
    };
    for (const auto& c : cases) {
        makeRunner(1, c.age, c.sex);
        setCurrentDate(c.month, 0, 0);
        EXPECT_EQ(weightByRule(qvtest::raceNumbered(100), c.area, 1), c.kg)
            << "age " << c.age << " sex " << c.sex << " month " << c.month << " area " << c.area;
    }
}

TEST_F(WeightsCarriedTest, SetWeightsTakeTheAllowancesOfAgeSexAndSeason) {
    weighRace(1000, kSet, 57, 0, kGradeG1, 2);
    weighRace(500, kSet, 57, 0, kGradeG2, 2);  // ４歳以上
    weighRace(501, kSet, 57, 0, kGradeG2, 0);  // ３歳
    weighRace(502, kSet, 52, 0, kGradeG2, 2);
    const struct {
        std::uint32_t race, age, sex, month, area, kg;
    } cases[] = {
        {1000, 4, 0, 3, 0, 52}, {1000, 4, 1, 3, 0, 50}, {1000, 5, 0, 3, 0, 57}, {1000, 5, 1, 3, 0, 55},
        {500, 4, 0, 5, 0, 54},  {500, 4, 0, 1, 0, 57},  {500, 4, 0, 8, 2, 54},  {500, 4, 0, 8, 0, 55},
        {500, 4, 0, 8, 3, 57},  {500, 4, 0, 9, 0, 55},  {501, 3, 1, 10, 0, 56}, {501, 3, 1, 10, 2, 57},
        {501, 3, 1, 11, 2, 56}, {501, 3, 0, 11, 0, 57}, {502, 4, 1, 6, 0, 48},
    };
    for (const auto& c : cases) {
        makeRunner(1, c.age, c.sex);
        setCurrentDate(c.month, 0, 0);
        EXPECT_EQ(weightByRule(qvtest::raceNumbered(c.race), c.area, 1), c.kg)
            << "race " << c.race << " age " << c.age << " sex " << c.sex << " month " << c.month << " area " << c.area;
    }
}

TEST_F(WeightsCarriedTest, EachWeightDetailAddsByEarningsOrGradedWins) {
    const struct {
        std::uint32_t detail, earnings, grade, age, kg;
    } cases[] = {
        {0, 9000, 3, 5, 0},  {1, 0, 3, 5, 2},      {1, 0, 2, 5, 1},     {1, 0, 1, 5, 0},     {2, 0, 3, 5, 3},
        {2, 0, 1, 5, 1},     {3, 12000, 0, 5, 15}, {4, 2399, 0, 5, 1},  {5, 3200, 0, 5, 2},  {6, 2200, 0, 5, 2},
        {6, 2800, 0, 6, 2},  {6, 1700, 0, 7, 1},   {7, 1900, 0, 6, 1},  {7, 4399, 0, 8, 1},  {8, 2199, 0, 5, 0},
        {8, 2200, 0, 5, 1},  {8, 3300, 0, 6, 1},   {8, 4400, 0, 7, 1},  {9, 5999, 0, 5, 0},  {9, 6000, 0, 5, 1},
        {10, 9000, 0, 6, 1}, {10, 15000, 0, 7, 2}, {11, 3200, 0, 4, 2}, {11, 1899, 0, 5, 0}, {12, 4400, 0, 5, 2},
        {12, 1100, 0, 4, 0}, {13, 11000, 0, 7, 2}, {13, 5999, 0, 4, 0}, {14, 7999, 0, 4, 0}, {14, 8000, 0, 4, 1},
        {15, 9000, 3, 5, 0}, {16, 9000, 3, 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weightIncrement(c.detail, c.earnings, c.grade, c.age), c.kg)
            << "detail " << c.detail << " earnings " << c.earnings << " age " << c.age;
    }
}

TEST_F(WeightsCarriedTest, SpecialWeightsAreAgeWeightsBelowOpenClassAndIncrementedAbove) {
    setCurrentDate(3, 0, 0);
    weighRace(600, kSpecial, 57, 3, kGrade900);  // below open class: the detail plays no part
    weighRace(601, kSpecial, 57, 8, kGradeG2);
    weighRace(602, kSpecial, 57, 3, kGradeG2);
    weighRace(603, kSpecial, 59, 3, kGradeOpen);
    makeRunner(1, 4, 0, 12000);
    EXPECT_EQ(weightByRule(qvtest::raceNumbered(600), 0, 1), 55u);
    makeRunner(1, 5, 0, 2199);
    EXPECT_EQ(weightByRule(qvtest::raceNumbered(601), 0, 1), 57u);
    makeRunner(1, 5, 0, 2200);
    EXPECT_EQ(weightByRule(qvtest::raceNumbered(601), 0, 1), 58u);
    makeRunner(1, 5, 0, 12000);
    EXPECT_EQ(gradedSpecialWeight(qvtest::raceNumbered(602), 0, 1), 72u);
    EXPECT_EQ(gradedSpecialWeight(qvtest::raceNumbered(603), 0, 1), 74u);
    makeRunner(1, 5, 0, 20000);
    EXPECT_EQ(gradedSpecialWeight(qvtest::raceNumbered(603), 0, 1), 84u);
    EXPECT_EQ(weightByRule(qvtest::raceNumbered(603), 0, 1), 79u);
    // A local-track horse carries the set weight without increments.
    const std::uint32_t local = 3704;
    setHorseBaseIndex(local, local);
    setBaseHorseAge(local, 5);
    EXPECT_EQ(weightByRule(qvtest::raceNumbered(602), 0, local), 57u);
}

TEST_F(WeightsCarriedTest, AHandicapWeighsARatingAgainstTheFieldsMean) {
    weighRace(700, kHandicap, 55, 0, kGradeOpen);
    weighRace(701, kHandicap, 55, 0, kGrade1600);
    makeRunner(1, 5, 0);
    makeRunner(2, 4, 1);
    const struct {
        std::uint32_t race, horse, sum, rating, count, kg;
    } cases[] = {
        {700, 1, 800, 200, 4, 55},  // every rating the mean
        {700, 1, 800, 400, 4, 60},  // twice a mean of 200
        {700, 1, 800, 100, 4, 53},  {700, 1, 800, 2000, 4, 64},
        {701, 1, 800, 2000, 4, 57},  // 58 below open class, less the race's kilogram
        {701, 2, 800, 200, 4, 50},   // a four-year-old filly below open class loses 5 kg
        {701, 2, 800, 40, 4, 48},    // but never below 48
        {700, 1, 0, 0, 0, 55},       // no field: a mean of 0 over one runner
        {700, 1, 90, 0, 10, 46},     // a step of 1: only the allowances stop at 48
    };
    for (const auto& c : cases) {
        EXPECT_EQ(handicapWeight(c.horse, qvtest::raceNumbered(c.race), c.sum, c.rating, c.count), c.kg)
            << "race " << c.race << " horse " << c.horse << " rating " << c.rating;
    }
}

TEST_F(WeightsCarriedTest, AHandicapRatingCountsEarningsTheLastTwoResultsAndAbility) {
    weighRace(700, kHandicap, 55, 0, kGradeG3);
    makeRace(710, kGradeG1);
    makeRace(711, kGradeG3);
    makeRunner(1, 5, 0, 25000);
    setBaseHorseAbility(1, 90);
    EXPECT_EQ(handicapRating(qvtest::raceNumbered(700), 1), 250u + 90u);
    // The latest race: second in a ＧⅠ (higher than the ＧⅢ rated for); the one before it won
    // in a ＧⅢ.
    RaceKey latest = openRace(710, 0, 3, 0, 1, 0);
    RaceKey previous = openRace(711, 0, 2, 0, 1, 0);
    latest.setYear(5);
    previous.setYear(5);
    setHorseLatestResult(1, latest);
    setResultHorseAt(latest, 1, 1, 0);
    setResultPreviousRaceAt(latest, 1, previous, 0);
    setResultHorseAt(previous, 0, 1, 0);
    EXPECT_EQ(handicapRating(qvtest::raceNumbered(700), 1), 250u + 50u + 20u + 90u);
    // Class earnings count up to 300 points.
    makeRunner(3, 5, 0, 60000);
    setBaseHorseAbility(3, 100);
    EXPECT_EQ(handicapRating(qvtest::raceNumbered(700), 3), 400u);
}

TEST_F(WeightsCarriedTest, AFieldsHandicapsShareOneMeanOverTheWholeCount) {
    weighRace(700, kHandicap, 55, 0, kGradeOpen);
    for (std::uint32_t id = 1; id <= 4; ++id) makeRunner(id, 5, 0, 0);
    // Ratings are the abilities: 30, 30, 30 and 90: a mean of 45 and a step of 9.
    for (std::uint32_t id = 1; id <= 3; ++id) setBaseHorseAbility(id, 30);
    setBaseHorseAbility(4, 90);
    const std::uint16_t field[] = {1, 2, 3, 4};
    std::uint32_t weights[4] = {};
    fieldWeights(qvtest::raceNumbered(700), 0, field, weights, 4);
    EXPECT_EQ(weights[0], 54u);
    EXPECT_EQ(weights[3], 60u);
    EXPECT_EQ(handicapForField(qvtest::raceNumbered(700), 4, field, 4), 60u);
    EXPECT_EQ(weightCarried(0, qvtest::raceNumbered(700), 4, field, 4), 60u);
    // An empty position gets no weight, and still counts in the mean (180 over 5: 36).
    const std::uint16_t gapped[] = {1, 2, 3, 4, static_cast<std::uint16_t>(kNoHorse)};
    std::uint32_t gappedWeights[5] = {9, 9, 9, 9, 9};
    handicapWeightsOfField(qvtest::raceNumbered(700), gapped, gappedWeights, 5);
    EXPECT_EQ(gappedWeights[4], 0u);
    EXPECT_EQ(gappedWeights[0], 55u);
    EXPECT_EQ(gappedWeights[3], 62u);
    // This week's entrants of a slot; the horse asked about need not be one of them (a mean
    // of 30: 65 kg, held to 64 in an open race).
    for (std::uint32_t i = 0; i < 3; ++i) setWeeklyEntrantAt(5, i, field[i]);
    EXPECT_EQ(handicapFromEntries(5, qvtest::raceNumbered(700), 4), 64u);
    EXPECT_EQ(weightCarried(5, qvtest::raceNumbered(700), 4, nullptr, 0), 64u);
}

TEST_F(WeightsCarriedTest, TheWeeklySlotGivesTheAreaAndOtherRulesIgnoreTheField) {
    weighRace(100, kWeightsAge);
    makeRunner(1, 3, 0);
    setCurrentDate(10, 0, 0);
    const std::uint32_t kantoSlot = weekSlotIndex(0, 0, 0);
    const std::uint32_t localSlot = weekSlotIndex(2, 0, 0);
    EXPECT_EQ(weightCarried(kantoSlot, qvtest::raceNumbered(100), 1, nullptr, 0), 54u);
    EXPECT_EQ(weightCarried(localSlot, qvtest::raceNumbered(100), 1, nullptr, 0), 53u);
    const std::uint16_t field[] = {1};
    std::uint32_t weights[1] = {};
    fieldWeights(qvtest::raceNumbered(100), 2, field, weights, 1);
    EXPECT_EQ(weights[0], 53u);
    EXPECT_EQ(ageWeightBase(4, 0), 55u);
    EXPECT_EQ(ageWeightBase(5, 1), 55u);
    EXPECT_EQ(ageWeightBase(3, 1), 54u);
}

}  // namespace
}  // namespace qv::test
