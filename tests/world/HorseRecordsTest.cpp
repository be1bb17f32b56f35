// Domestic horse records and the horse-level operations every table answers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "WorldTablesFixture.h"
#include "world/EnumerationNames.h"

namespace qv::test {
namespace {

using HorseRecords = WorldTablesTest;

// A horse's status is a HorseStatus: a bare number is neither stored nor compared with one.
template <typename Status>
concept StoredAsHorseStatus = requires(Status status) {
    // The expression is only checked for whether it compiles and is never run, so no table has to
    // be allocated for it.
    setHorseStatus(0u, status);
};
template <typename Number>
concept ComparedWithHorseStatus = requires(Number number) {
    horseStatus(0u) == number;
};
// These checks fail the build, not a test run: if HorseStatus came to convert implicitly from a
// number, the negated terms would become false.
static_assert(StoredAsHorseStatus<HorseStatus> && !StoredAsHorseStatus<int> && !StoredAsHorseStatus<std::uint32_t>);
static_assert(ComparedWithHorseStatus<HorseStatus> && !ComparedWithHorseStatus<int>);

// Both weights sit on a scale of 370 kg plus 2 kg per code, so a fresh body weight of 370 is code
// 0. The links to other records start at their none values, not at 0, which would be a valid id.
TEST_F(HorseRecords, AFreshRecordHoldsTheDefaults) {
    EXPECT_EQ(horseIdealBodyWeight(7), 400u);
    EXPECT_EQ(horseBodyWeight(7), 370u);
    EXPECT_EQ(horseBuild(7), 1u);
    EXPECT_EQ(horseOwner(7), kNoOwner);
    EXPECT_EQ(horseTrainer(7), kNoTrainer);
    EXPECT_EQ(horseJockey(7), kNoJockey);
    EXPECT_EQ(horseNextRace(7), kNoRaceKey);
    EXPECT_EQ(horseLatestResult(7), kNoRaceKey);
    EXPECT_EQ(horseBaseIndex(7), kNoBaseHorse);
    EXPECT_EQ(horseNameId(7, 0), 0xFFFFu);
    EXPECT_EQ(horseDam(7), kNoMare);
    EXPECT_EQ(horseSire(7), kNoSire);
    EXPECT_EQ(horseRestFarm(7), kNoBreeder);
}

// Initialising a record does not clear its race rights, so code that reuses a record must reset
// them itself. Rights 1 and 4 are read as well, to show that setting right 2 with the value 5 does
// not touch them.
TEST_F(HorseRecords, InitLeavesTheRaceRightFlags) {
    setHorseRaceRight(9, 2, 5);
    initHorseRecord(9);
    EXPECT_TRUE(hasHorseRaceRight(9, 2));
    EXPECT_FALSE(hasHorseRaceRight(9, 1));
    EXPECT_FALSE(hasHorseRaceRight(9, 4));
}

TEST_F(HorseRecords, BodyWeightInKilograms) {
    // The setter ignores weights outside 370 to 601, so 369 and 602 leave the default in place.
    // Inside the range an odd kilogram is lost: 601 is code (601 - 370) / 2 = 115, which reads
    // back as 600.
    setHorseBodyWeight(1, 369);
    EXPECT_EQ(horseBodyWeight(1), 370u);
    setHorseBodyWeight(1, 602);
    EXPECT_EQ(horseBodyWeight(1), 370u);
    setHorseBodyWeight(1, 601);
    EXPECT_EQ(horseBodyWeightCode(1), 115u);
    EXPECT_EQ(horseBodyWeight(1), 600u);
    setHorseBodyWeight(1, 400);
    // Gains and losses clamp to the range where the setter would refuse. 400 + 5 is 405, stored as
    // code 17 and read as 404; 400 - 100 stops at 370, and 400 + 1000 at 600.
    EXPECT_EQ(gainHorseBodyWeight(1, 5), 404u);
    setHorseBodyWeight(1, 400);
    EXPECT_EQ(loseHorseBodyWeight(1, 100), 370u);
    EXPECT_EQ(gainHorseBodyWeight(1, 1000), 600u);
    // An Oceania horse keeps no weight: nothing to gain, the answer is 370.
    EXPECT_EQ(gainHorseBodyWeight(3700, 10), 370u);
    // The ideal weight ends lower than the body weight, at code 100 or 570 kg, and 572 is refused,
    // not clamped.
    setHorseIdealBodyWeight(1, 570);
    EXPECT_EQ(horseIdealWeightCode(1), 100u);
    setHorseIdealBodyWeight(1, 572);
    EXPECT_EQ(horseIdealWeightCode(1), 100u);
}

// A weight within 10 kg of the ideal, both ends included, is state 1; below that band the state is
// 0 and above it 2.
TEST_F(HorseRecords, WeightState) {
    EXPECT_EQ(weightState(389, 400), 0u);
    EXPECT_EQ(weightState(390, 400), 1u);
    EXPECT_EQ(weightState(410, 400), 1u);
    EXPECT_EQ(weightState(411, 400), 2u);
}

TEST_F(HorseRecords, ClassFollowsAgeMonthAndEarnings) {
    struct Case {
        std::uint32_t age, month, earnings, before, after;
    };
    // Months count from 0, so 4 is May and 10 November. The results for older horses fit halved
    // earnings: at age 5 in month 7, 1000 counts as 500 and gives class 3, while 1010 at age 7
    // counts as 505 and gives class 4. The class held before matters too: with no earnings,
    // classes 1 and 2 stay, but class 6 falls to 3.
    const Case cases[] = {
        {3, 4, 400, 0, 6},  {3, 10, 400, 0, 3}, {3, 10, 510, 0, 6}, {3, 10, 0, 1, 1},
        {4, 2, 700, 2, 6},  {4, 6, 700, 2, 4},  {4, 7, 1000, 2, 5}, {4, 11, 0, 6, 3},
        {4, 3, 0, 2, 2},    {5, 5, 0, 6, 3},    {5, 7, 1000, 6, 3}, {6, 0, 1800, 6, 4},
        {6, 0, 3210, 3, 6}, {7, 0, 1010, 6, 4},
    };
    giveBase(20, 20, 3);
    for (const Case& c : cases) {
        setBaseHorseAge(20, c.age);
        setCurrentDate(c.month, 0, 0);
        setHorseClassEarningsStored(20, c.earnings / 10);
        setHorseClass(20, c.before);
        setHorseClassByEarnings(20);
        EXPECT_EQ(horseClass(20), c.after)
            << "age " << c.age << " month " << c.month << " earnings " << c.earnings;
    }
}

// Earnings count in full for a horse of five up to month 6, July, and by half from month 7. At six
// the half applies from month 0, so the turn of the year does not restore the full sum.
TEST_F(HorseRecords, EffectiveClassEarningsHalveForOlderHorses) {
    giveBase(21, 21, 5);
    setHorseClassEarningsStored(21, 101);
    setCurrentDate(6, 0, 0);
    EXPECT_EQ(horseEffectiveClassEarnings(21), 1010u);
    setCurrentDate(7, 0, 0);
    EXPECT_EQ(horseEffectiveClassEarnings(21), 505u);
    setBaseHorseAge(21, 6);
    setCurrentDate(0, 0, 0);
    EXPECT_EQ(horseEffectiveClassEarnings(21), 505u);
}

TEST_F(HorseRecords, MoneyIsStoredInTenths) {
    // The add functions return the new stored value in tenths, and what is left below ten is
    // dropped: adding 9 stores nothing.
    EXPECT_EQ(addHorsePrizeMoney(3, 9), 0u);
    // The store stops at its 16-bit limit instead of wrapping: 65530 + 100 would be 65630, so
    // 65535 is kept and reads as 655350.
    setHorsePrizeMoneyStored(3, 65530);
    EXPECT_EQ(addHorsePrizeMoney(3, 1000), 65535u);
    EXPECT_EQ(horsePrizeMoney(3), 655350u);
    EXPECT_EQ(addHorseClassEarnings(3, 250), 25u);
    EXPECT_EQ(horseClassEarnings(3), 250u);
    // A foreign horse's prize money is its class earnings; it keeps no class earnings store.
    EXPECT_EQ(addHorsePrizeMoney(2400, 120), 12u);
    EXPECT_EQ(addHorseClassEarnings(2400, 500), 0u);
    EXPECT_EQ(horseClassEarnings(2400), horsePrizeMoney(2400));
    EXPECT_EQ(horseClassEarnings(2400), 120u);
}

TEST_F(HorseRecords, RangesOfConditionAndJockey) {
    // The setters ignore a value out of range and keep the old one, whereas adding clamps: 32 is
    // refused and leaves 10, but 10 + 40 stops at 31. For the jockey the none value 240 is still
    // accepted and 241 is not.
    setHorseCondition(4, 10);
    setHorseCondition(4, 32);
    EXPECT_EQ(horseCondition(4), 10u);
    EXPECT_EQ(addHorseCondition(4, 40), 31u);
    EXPECT_EQ(horseCondition(4), 31u);
    setHorseJockey(4, 240);
    EXPECT_EQ(horseJockey(4), 240u);
    setHorseJockey(4, 12);
    setHorseJockey(4, 241);
    EXPECT_EQ(horseJockey(4), 12u);
    setHorseVitality(4, 201);
    EXPECT_EQ(horseVitality(4), 0u);
    setHorseWeeksAtPasture(4, 50);
    EXPECT_EQ(horseWeeksAtPasture(4), 0u);
    setHorseWeeksAtPasture(4, 1);
    // The countdown stops at 0; the second call shows that it does not wrap below.
    EXPECT_EQ(countDownHorseWeeksAtPasture(4), 0u);
    EXPECT_EQ(countDownHorseWeeksAtPasture(4), 0u);
    EXPECT_EQ(horseConditionLevel(4), 3u);
    EXPECT_EQ(conditionLevel(11), 0u);
    EXPECT_EQ(conditionLevel(12), 1u);
    EXPECT_EQ(conditionLevel(24), 2u);
}

class NextRace : public WorldTablesTest {
protected:
    // The date is fixed because whether a race is past, of this week or still to come is judged
    // against it. Horse 30 is domestic and 2430 foreign, with separate base records, both aged
    // four.
    void SetUp() override {
        WorldTablesTest::SetUp();
        setCurrentDate(3, 1, 0);  // April, week 1
        giveBase(30, 30, 4);
        giveBase(2430, 31, 4);
    }
};

TEST_F(NextRace, ARaceOfThisWeekNeedsTheAllowance) {
    const RaceKey thisWeek = calendarKey(3, 1);
    // The entrant counter is cleared first, so the counts below come from this test's own calls.
    // The setter returns the count of planned entrants after the call, or 0 when it refuses the
    // race.
    clearCounter(thisWeek);
    EXPECT_EQ(setHorseNextRace(30, thisWeek, 0), 0u);
    EXPECT_EQ(horseNextRace(30), kNoRaceKey);
    EXPECT_EQ(plannedEntrantCount(thisWeek), 0u);  // no entrant counted for a race not stored
    EXPECT_EQ(setHorseNextRace(30, thisWeek, 1), 1u);
    // The year in a stored key is the horse's age when it runs, here 4, not a calendar year.
    EXPECT_EQ(horseNextRace(30), thisWeek.withYear(4));
    EXPECT_EQ(plannedEntrantCount(thisWeek), 1u);
    // A foreign horse never gets a race of this week.
    EXPECT_EQ(setHorseNextRace(2430, thisWeek, 1), 0u);
    EXPECT_EQ(horseNextRace(2430), kNoRaceKey);
    EXPECT_EQ(plannedEntrantCount(thisWeek), 1u);
}

TEST_F(NextRace, ARestingHorseGetsNoRaceButMayRest) {
    const RaceKey later = calendarKey(5, 0);
    clearCounter(later);
    setHorseStatus(30, HorseStatus::Resting);
    EXPECT_EQ(setHorseNextRace(30, later, 0), 0u);
    EXPECT_EQ(horseNextRace(30), kNoRaceKey);
    EXPECT_EQ(plannedEntrantCount(later), 0u);
    // The rest marker goes through the same setter as a race, but a resting horse is allowed to
    // take it.
    setHorseNextRace(30, kPastureRestKey, 0);
    EXPECT_EQ(horseNextRace(30), kPastureRestKey);
    // The foreign table stores no rest marker.
    setHorseNextRace(2430, kPastureRestKey, 0);
    EXPECT_EQ(horseNextRace(2430), kNoRaceKey);
}

TEST_F(NextRace, ChangingTheRaceMovesTheEntrant) {
    const RaceKey first = calendarKey(5, 0);
    const RaceKey second = calendarKey(6, 2);
    clearCounter(first);
    clearCounter(second);
    EXPECT_EQ(setHorseNextRace(30, first, 0), 1u);
    EXPECT_EQ(setHorseNextRace(2430, first, 0), 2u);
    EXPECT_EQ(horseNextRace(2430), first.withYear(4));
    // Storing a new race first takes the horse out of the old one: the first race falls from 2
    // entrants to 1, and the second returns 1.
    EXPECT_EQ(setHorseNextRace(30, second, 0), 1u);
    EXPECT_EQ(plannedEntrantCount(first), 1u);
    clearHorseNextRace(2430);
    EXPECT_EQ(plannedEntrantCount(first), 0u);
    EXPECT_EQ(plannedEntrantCount(second), 1u);
}

TEST_F(NextRace, ARaceOfAnEarlierWeekIsNextYears) {
    // Month 1 lies before the current April, so the race is run a year later, when the horse is
    // five.
    const RaceKey earlier = calendarKey(1, 0);
    clearCounter(earlier);
    EXPECT_EQ(setHorseNextRace(30, earlier, 0), 1u);
    EXPECT_EQ(horseNextRace(30).year(), 5u);
}

TEST_F(NextRace, AYearTheKeyCannotHoldStoresNone) {
    setBaseHorseAge(30, 7);
    const RaceKey earlier = calendarKey(1, 0);
    // The year field of the key holds 7 but not 8, and a carry would change the area and so name
    // another race. Both counters are checked, so an entrant counted under the wrong key would
    // show.
    RaceKey spilled = earlier;
    spilled.setArea(1);  // where year 8 would have spilled to
    clearCounter(earlier);
    clearCounter(spilled);
    EXPECT_EQ(setHorseNextRace(30, earlier, 0), 0u);
    EXPECT_EQ(horseNextRace(30), kNoRaceKey);
    EXPECT_EQ(plannedEntrantCount(earlier), 0u);
    EXPECT_EQ(plannedEntrantCount(spilled), 0u);
    // The same horse may still run this year's later races.
    EXPECT_EQ(setHorseNextRace(30, calendarKey(9, 0), 0), 1u);
    EXPECT_EQ(horseNextRace(30).year(), 7u);
}

// Sending a horse away also withdraws it from its planned race: the rest marker replaces the key
// and the race's counter returns to 0. The arguments after the id are the weeks at pasture and the
// layoff reason.
TEST_F(NextRace, SendingToAFarmRestsTheHorse) {
    clearCounter(calendarKey(5, 0));
    setHorseNextRace(30, calendarKey(5, 0), 0);
    sendHorseToFarm(30, 6, 2);
    EXPECT_EQ(horseLayoffReason(30), 2u);
    EXPECT_EQ(horseWeeksAtPasture(30), 6u);
    EXPECT_TRUE(isHorseResting(30));
    EXPECT_EQ(horseNextRace(30), kPastureRestKey);
    EXPECT_EQ(plannedEntrantCount(calendarKey(5, 0)), 0u);
}

TEST_F(NextRace, NeedsNoNewRace) {
    EXPECT_TRUE(needsNoNewRace(30, kPastureRestKey));
    EXPECT_FALSE(needsNoNewRace(30, kNoRaceKey));
    // With no race planned, age and date decide: a horse of seven needs none, a horse of three
    // needs none in April but does in July, and the horse of four above does need one.
    setBaseHorseAge(30, 7);
    EXPECT_TRUE(needsNoNewRace(30, kNoRaceKey));
    setBaseHorseAge(30, 3);
    EXPECT_TRUE(needsNoNewRace(30, kNoRaceKey));  // April
    setCurrentDate(6, 0, 0);
    EXPECT_FALSE(needsNoNewRace(30, kNoRaceKey));
}

TEST_F(HorseRecords, GrowthFactor) {
    giveBase(40, 40, 3);
    setCurrentDate(0, 0, 0);
    setHorseGrowthAdjustment(40, 50);
    // The curve gives 180 here. The adjustment is held to -100 to 100 and the factor to at most
    // 200, so -120 becomes -100 and gives 80, and 90 + 30 becomes 100.
    EXPECT_EQ(horseGrowthFactor(40), 200u);  // 180 + 50, capped
    setHorseGrowthAdjustment(40, -120);
    EXPECT_EQ(horseGrowthAdjustment(40), -100);
    EXPECT_EQ(horseGrowthFactor(40), 80u);
    setHorseGrowthAdjustment(40, 90);
    EXPECT_EQ(addHorseGrowthAdjustment(40, 30), 100);
    // Local-track horses follow the curve alone.
    giveBase(3710, 41, 3);
    EXPECT_EQ(addHorseGrowthAdjustment(3710, 30), 0);
    EXPECT_EQ(horseGrowthFactor(3710), 180u);
}

TEST_F(HorseRecords, OldForeignHorsesStayOnTheCurve) {
    setCurrentDate(11, 0, 0);
    // Ages past the end of the curve read its last point, index 60, instead of running off the
    // table; a growth type above 7 likewise reads as type 7.
    for (std::uint32_t age : {8u, 9u, 12u, 30u}) {
        giveBase(2401, 50, age);
        setBaseHorseGrowthType(50, 7);
        EXPECT_EQ(horseGrowthFactor(2401), growthCurveValue(7, 60)) << age;
    }
    giveBase(2401, 50, 2);  // younger than the curve: its first value
    EXPECT_EQ(horseGrowthFactor(2401), growthCurveValue(7, 0));
    EXPECT_EQ(growthCurveValue(0, 10), 190u);
    EXPECT_EQ(growthCurveValue(7, 46), 190u);
    EXPECT_EQ(growthCurveValue(9, 99), growthCurveValue(7, 60));
}

// The pointers themselves are compared, not the texts. The sixth call reuses the first buffer, so
// a returned name lasts only until five more calls and must be copied to be kept longer.
TEST_F(HorseRecords, NameRingKeepsFiveTexts) {
    const char* first = horseName(0);
    std::set<const char*> buffers{first};
    for (std::uint32_t id = 1; id < 5; ++id) buffers.insert(horseName(id));
    EXPECT_EQ(buffers.size(), 5u);
    EXPECT_EQ(horseName(5), first);
}

TEST_F(HorseRecords, NamesCarryTheirOriginMark) {
    setHorseBreeder(2, 40);  // a foreign farm
    EXPECT_STREQ(horseOriginMark(2), originMark(2));
    EXPECT_EQ(std::strncmp(horseNameWithMark(2, 0), originMark(2), 2), 0);
    EXPECT_STREQ(horseOriginMark(2400), originMark(4));
    EXPECT_STREQ(horseOriginMark(3700), originMark(4));
    EXPECT_STREQ(horseOriginMark(3800), originMark(5));
    EXPECT_STREQ(horseOriginMark(3), "");
    // With 0 as the second argument a horse without a mark gets two spaces, the width of a mark;
    // with 1 the name comes without them.
    EXPECT_EQ(std::strncmp(horseNameWithMark(3, 0), "  ", 2), 0);
    EXPECT_STREQ(horseNameWithMark(3, 1), horseName(3));
}

TEST_F(HorseRecords, InitialisersOfTheOtherTables) {
    // Each field is first set to something other than its default, so the test fails if an
    // initialiser does nothing or clears the wrong record: ids 2403, 3701 and 3706 are records 3,
    // 1 and 2 of their tables.
    setAbroadHorseBuild(3, 0);
    setOceaniaHorseRegion(1, 7);
    setPublicHorseRegion(2, 20);
    initHorseRecord(2403);
    initHorseRecord(3701);
    initHorseRecord(3706);
    EXPECT_EQ(abroadHorseBuild(3), 1u);
    EXPECT_EQ(oceaniaHorseRegion(1), 6u);
    EXPECT_EQ(publicHorseRegion(2), 8u);
}

}  // namespace
}  // namespace qv::test
