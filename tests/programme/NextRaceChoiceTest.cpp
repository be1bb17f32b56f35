// The next-race choice: who is planned when, the right targets and fixed targets with their
// week counts, the preferred races of the score forms, the player's planners with their
// distance windows and field limits, and the abroad planners' rules and start weeks.
#include "RaceKeys.h"
#include "programme/world/NextRaceChoice.h"

#include <gtest/gtest.h>

#include "programme/world/NextRacePlanning.h"
#include "programme/world/RaceRightHolders.h"
#include "tests/programme/PlanningFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

// The helpers let a test write horses, trainers and races, set the date, run the choice and read
// the stored key back through next(). Time is a single week index, four weeks to a month and 48 to
// a year, with 0 the first week of January.
class NextRaceChoiceTest : public PlanningTest {
protected:
    static void setPolicy(std::uint32_t trainer, std::uint32_t policy) { trainer_columns::RacePolicy::set(trainer, policy); }
    // The two aptitudes are set together because their difference makes the horse: the tests use
    // turf 1 with dirt 2 for a horse that runs on dirt only, and the reverse for a turf horse.
    static void setSurfaces(std::uint32_t horse, std::uint32_t turf, std::uint32_t dirt) {
        setBaseHorseTurfAptitude(horse, turf);
        setBaseHorseDirtAptitude(horse, dirt);
    }
    static void setPrizeClass(std::uint32_t race, std::uint32_t prizeClass) {
        race_fields::PrizeClass::set(RaceDataMem.data() + race * kRaceRecordSize, prizeClass);
    }
    // The year is taken off a real key so that it compares equal to the year 0 keys of at() and to
    // fixed keys. A key that is no real race, such as kNoRaceKey, comes back unchanged, so a test
    // can still compare with it.
    static RaceKey next(std::uint32_t horse) {
        const auto key = horseNextRace(horse);
        return isRealRaceKey(key) ? key.withoutYear() : key;
    }
    // Saturday 関東 race `number` of week index w (year 0).
    static RaceKey at(std::uint32_t w, std::uint32_t number = 5, std::uint32_t area = 0) {
        // Division gives the month and the remainder the week within it: index 22 becomes month 5,
        // week 2, the third week of June.
        return makeRaceKey(w / 4, w % 4, 0, area, number, 0);
    }
    static RaceKey openAt(std::uint32_t race, std::uint32_t w, std::uint32_t number = 5, std::uint32_t area = 0) {
        return openRace(race, area, w / 4, w % 4, 0, number);
    }
    static void now(std::uint32_t w, std::uint32_t phase = 0) { setCurrentDate(w / 4, w % 4, phase); }
};

// --- Who is planned ------------------------------------------------------------------------------

TEST_F(NextRaceChoiceTest, AComputerThreeYearOldKeepsItsRaceInJuneAndIsPlannedInJuly) {
    makeTrainer(0, 0, 0, 3);
    makeRace(100, kGradeMaiden, 1600, 0, 0);
    makeRace(101, kGradeMaiden, 1600, 0, 0);
    const RaceKey juneRace = openAt(100, 22);
    const RaceKey julyRace = openAt(101, 25);
    makeHorse(0, 3, 0);
    setHorseClass(0, 2);
    now(20);  // June week 0
    setHorseNextRace(0, juneRace, 0);
    chooseNextRace(0, 0);
    EXPECT_EQ(next(0), juneRace);
    // Keeping the June race could also mean that it was chosen again. With the key cleared, the
    // second call must leave it empty although the race of week 22 is still ahead, so the first
    // result was the old key left alone.
    clearHorseNextRace(0);
    chooseNextRace(0, 0);
    EXPECT_EQ(horseNextRace(0), kNoRaceKey);
    now(24);  // July week 0
    chooseNextRace(0, 0);
    EXPECT_EQ(next(0), julyRace);
}

TEST_F(NextRaceChoiceTest, ClassesWithoutAPlannerStoreNone) {
    makeTrainer(0, 0, 0, 3);
    makeRace(100, kGradeOpen, 1600, 0, 2);
    // Week 40 lies ahead of each week tried below, so the stored race has not simply run out when
    // the call drops it.
    const RaceKey later = openAt(100, 40);
    struct Case {
        std::uint32_t age;
        std::uint32_t cls;
        std::uint32_t week;
    };
    const Case cases[] = {{3, 4, 24}, {3, 5, 30}, {4, 5, 0}, {4, 5, 20}};
    for (const Case& c : cases) {
        now(c.week);
        makeHorse(0, c.age, 0);
        setHorseClass(0, c.cls);
        // The race is stored before the call, so an empty key afterwards shows that the choice
        // cleared it and did not merely skip the horse.
        setHorseNextRace(0, later, 0);
        chooseNextRace(0, 0);
        EXPECT_EQ(horseNextRace(0), kNoRaceKey) << c.age << " " << c.cls;
    }
    // Neither Oceania nor local-track horses are planned.
    makeHorse(3700, 5, 0);
    // Here the stored race must survive: chooseNextRace leaves this horse's key untouched, where
    // the classes above have theirs cleared.
    setHorseNextRace(3700, later, 0);
    chooseNextRace(3700, 0);
    EXPECT_EQ(next(3700), later);
}

// --- Right targets and fixed targets --------------------------------------------------------

TEST_F(NextRaceChoiceTest, OnAWeekdayTheRightRaceOfThisWeekIsFoundAndCleared) {
    makeTrainer(0, 0, 0, 3);
    makeRace(774, kGradeG1, 2000, 0, 2);  // right kind 0
    makeRace(905, kGradeG1, 2000, 0, 2);
    openAt(774, 24);
    const RaceKey nextWeek = openAt(905, 25);
    // An open 4-year-old in July with modest earnings: the autumn route, its right target first.
    makeHorse(0, 4, 0);
    setHorseClassEarningsStored(0, 100);
    setHorseRaceRight(0, kColtsClassicsRight, 1);
    // Race 774 stands in the present week 24. On a weekday the choice ends on it and stores
    // nothing, even though 905 is open one week later.
    now(24, kWeekday);
    chooseNextRace(0, 0);
    EXPECT_EQ(horseNextRace(0), kNoRaceKey);
    // With the same horse and calendar on race day, the race of the present week no longer ends
    // the search, and 905 in week 25 is taken.
    now(24, kSaturdayRaceDay);
    chooseNextRace(0, 0);
    EXPECT_EQ(next(0), nextWeek);
}

// The count is the race's week minus the present week, plus 48 for each year of age above three.
// For a five-year-old in week 6 and a race in week 10 that is 4 + 96 = 100.
TEST_F(NextRaceChoiceTest, TheTargetWindowCountsWeeksFromAgeThree) {
    makeTrainer(0, 0, 0, 3);
    makeRace(100, kGradeOpen, 1600, 0, 2);
    const RaceKey race = openAt(100, 10);
    struct Case {
        std::uint32_t age;
        std::uint32_t now;
        std::int32_t min;
        std::int32_t max;
        bool taken;
    };
    // Cases with equal bounds show that both ends of the window belong to it. The second case
    // fails because 4 weeks is below the minimum of 5, the fourth because a four-year-old's count
    // is 52 and not 4.
    const Case cases[] = {
        {3, 6, 4, 4, true},    {3, 6, 5, 9, false},  {4, 6, 52, 52, true},  // 4 + 48
        {4, 6, 4, 4, false},   {5, 6, 100, 100, true}, {4, 12, 46, 46, true},  // a week behind: 48 - 2
    };
    for (const Case& c : cases) {
        makeHorse(0, c.age, 0);
        now(c.now);
        EXPECT_EQ(tryTargetRace(0, race, c.min, c.max), c.taken) << c.age << " " << c.now << " " << c.min;
        // The return value and the stored key must agree: a refused target may not leave the race
        // on the horse.
        EXPECT_EQ(next(0) == race, c.taken);
    }
}

TEST_F(NextRaceChoiceTest, TheWinterDirtTargetOfTheTopOpenHorses) {
    // The winter dirt race's fixed key (February week 0, Sunday, 関東 race 5) is taken as it stands; no
    // race of the calendar stands there, so nothing else is found.
    makeTrainer(0, 0, 0, 3);
    struct Case {
        std::uint32_t age;
        std::uint32_t now;
        std::uint32_t b;
        bool taken;
    };
    // The race is week 4 of the next year, or 52 on this year's count. With 0 as the second
    // argument it is taken from week 45, 7 weeks ahead, but not from 44. With 2 it is taken from
    // week 43, 9 weeks ahead, but not from 42. A five-year-old is refused at 6 weeks, so there the
    // age decides.
    const Case cases[] = {{4, 44, 0, false}, {4, 45, 0, true}, {4, 47, 0, true},
                          {4, 43, 2, true},  {4, 42, 2, false}, {5, 46, 0, false}};
    for (const Case& c : cases) {
        // Short ideal distance, dirt only, rich: the top open planner.
        makeHorse(0, c.age, 0, 60, 100, 20);
        setSurfaces(0, 1, 2);
        setHorseClassEarningsStored(0, 1000);
        now(c.now);
        chooseNextRace(0, c.b);
        EXPECT_EQ(next(0) == race_key::WinterDirt, c.taken) << c.age << " " << c.now << " " << c.b;
    }
}

TEST_F(NextRaceChoiceTest, AMarkedDirtRaceBeatsEveryCheaperRace) {
    makeTrainer(0, 0, 0, 3);
    setPolicy(0, 2);  // 裏路線好き: the cheapest race
    makeRace(100, kGradeG3, 2000, 0, 2);
    makeRace(101, kGradeG3, 2000, 1, 2);
    setPrizeClass(100, 0);
    setPrizeClass(101, 40);
    openAt(100, 4);
    const RaceKey dirt = openAt(101, 5);
    // The turf race has the higher prize score and also comes a week earlier, so on those grounds
    // it would win. Its score stays below kPriorityBit, however, and any score carrying that bit
    // is larger, which is how the dirt race comes out ahead.
    EXPECT_LT(prizeScore(qvtest::raceNumbered(100)), kPriorityBit);
    EXPECT_GT(prizeScore(qvtest::raceNumbered(100)), prizeScore(qvtest::raceNumbered(101)));
    // A dirt-only 5-year-old of middling earnings: the strong open planner.
    makeHorse(0, 5, 0);
    setSurfaces(0, 1, 2);
    setHorseClassEarningsStored(0, 300);
    chooseNextRace(0, 0);
    EXPECT_EQ(next(0), dirt);
}

// --- The player's horses ----------------------------------------------------------------------

TEST_F(NextRaceChoiceTest, APlayersFourYearOldOfClass5ChangesPlannerInAugust) {
    struct Case {
        std::uint32_t now;
        std::uint32_t plannedWeek;  // the computer's thin field next week, or the player's from week 4
    };
    // In July, week 24, the race four weeks ahead is expected (24 + 4 = 28). In August, week 28,
    // it is the one of the following week (28 + 1 = 29).
    const Case cases[] = {{24, 28}, {28, 29}};
    for (const Case& c : cases) {
        // Both turns open the same two race numbers but in different weeks, so each needs a fresh
        // world; openings left from the first turn would fall in weeks 25 and 28.
        reset();
        makeTrainer(0, 1, 0, 3);
        makeRace(100, kGrade1600, 1400, 0, 2);
        makeRace(101, kGrade1600, 1400, 0, 2);
        openAt(100, c.now + 1);
        openAt(101, c.now + 4);
        makePlayersHorse(0, 4, 0);
        setBaseHorseSpeed(0, 100);
        setBaseHorseStamina(0, 20);
        setHorseClass(0, 5);
        now(c.now);
        chooseNextRace(0, 0);
        EXPECT_EQ(next(0), at(c.plannedWeek)) << c.now;
    }
}

TEST_F(NextRaceChoiceTest, APlayersNewcomerGoesToTheClassPlannerInTheLastWeek) {
    makeTrainer(0, 1, 0, 3);
    makeRace(100, kGradeDebut, 1800, 0, 0);
    makeRace(101, kGradeMaiden, 1800, 0, 0);
    const RaceKey newcomer = openAt(100, 27);
    const RaceKey maiden = openAt(101, 30);
    makePlayersHorse(0, 3, 0);
    setHorseClass(0, 1);
    // The latest result is dated July week 0, the same month as both dates tried below, so only
    // the week differs between the two choices.
    setHorseLatestResult(0, makeRaceKey(6, 0, 0, 0, 0, 3));
    now(26);  // July week 2: the newcomer races to the month's end
    chooseNextRace(0, 0);
    EXPECT_EQ(next(0), newcomer);
    now(27);  // July week 3: its class from next month on
    // The newcomer race is still stored at this point. The call must replace it with the maiden
    // race of August, week 30, not keep it because the key is already filled.
    chooseNextRace(0, 0);
    EXPECT_EQ(next(0), maiden);
}

TEST_F(NextRaceChoiceTest, ThePlayersWindowWidensFromAnIdealOf1600) {
    // A race of 1100 m in week 11 and one of 2100 m in week 12, the earlier with the thinner field.
    struct Case {
        std::uint32_t age;
        std::uint32_t ageCondition;
        std::uint32_t speed;
        std::uint32_t stamina;
        std::uint32_t distance;
    };
    const Case cases[] = {
        {3, 0, 80, 50, 1100},   // ideal 1700, young: 1000-2000 m
        {5, 2, 80, 50, 2100},   // ideal 1700, mature: 1200-2200 m
        {3, 0, 100, 40, 1100},  // ideal 1400: 1000-1600 m, young or mature
        {5, 2, 100, 40, 1100},
    };
    for (const Case& c : cases) {
        reset();
        makeTrainer(0, 1, 0, 3);
        makeRace(100, kGradeMaiden, 1100, 0, c.ageCondition);
        makeRace(101, kGradeMaiden, 2100, 0, c.ageCondition);
        openAt(100, 11);
        // One horse planned here makes the later field the fuller one, so the 1100 m race wins
        // whenever both distances fit. The 2100 m race can then be the answer only where the
        // window shuts 1100 m out, as 1200-2200 m does.
        plan(openAt(101, 12), 1);
        makePlayersHorse(0, c.age, 0);
        setBaseHorseSpeed(0, c.speed);
        setBaseHorseStamina(0, c.stamina);
        setHorseClass(0, 2);
        now(8);
        chooseNextRace(0, 0);
        EXPECT_EQ(raceDistance(raceOfKey(horseNextRace(0))), c.distance) << c.age << " " << c.speed;
    }
}

TEST_F(NextRaceChoiceTest, TheUpperClassLastSearchLimitsFieldsBySurface) {
    struct Case {
        std::uint32_t turf;
        std::uint32_t dirt;
        std::uint32_t surface;
        std::uint32_t planned;
        bool found;
    };
    // A turf field with 15 planned is still accepted and one with 16 is not; on dirt the step lies
    // between 10 and 11. The last case has an empty field, so the refusal comes from the surface
    // alone.
    const Case cases[] = {{2, 1, 0, 15, true}, {2, 1, 0, 16, false}, {1, 2, 1, 10, true}, {1, 2, 1, 11, false},
                          {1, 2, 0, 0, false}};
    for (const Case& c : cases) {
        reset();
        makeTrainer(0, 1, 0, 3);
        makeRace(100, kGrade1600, 2000, c.surface, 2);
        // This is the one race opened, nine weeks after the present week 8, so whether a key is
        // stored depends on the field and the surface and not on a rival race.
        const RaceKey race = openAt(100, 17);
        plan(race, c.planned);
        makePlayersHorse(0, 5, 0);
        setSurfaces(0, c.turf, c.dirt);
        setHorseClass(0, 5);
        now(8);
        chooseNextRace(0, 0);
        EXPECT_EQ(next(0) == race, c.found) << c.turf << " " << c.planned;
    }
}

// --- Abroad horses ----------------------------------------------------------------------------

class AbroadNextRaceTest : public NextRaceChoiceTest {
protected:
    void SetUp() override {
        NextRaceChoiceTest::SetUp();
        makeTrainer(80, 2, 0, 3);  // USA
        makeTrainer(81, 4, 0, 3);  // UK
        // These country groups are numbered differently from the targetCountry of the search
        // rules: target 1 accepts groups 10 and 15 in the tests below, and target 4 accepts 6 and
        // 9.
        setTrackCountryGroup(10, 10);  // USA
        setTrackCountryGroup(11, 15);  // Canada
        setTrackCountryGroup(30, 6);   // UK
        setTrackCountryGroup(31, 9);   // France
    }
    // A race of the American calendar at week w, number n, on track t.
    static RaceKey usaRace(std::uint32_t race, std::uint32_t grade, std::uint32_t w, std::uint32_t n,
                           std::uint32_t track = 10, std::uint32_t ageCondition = 2) {
        // The track decides the country, not the calendar: a race on track 30 counts as British
        // although it is opened in area 3 like the others.
        makeRace(race, grade, 2000, 0, ageCondition);
        setRaceTrack(race, track);
        return openRace(race, 3, w / 4, w % 4, 0, n);
    }
};

TEST_F(AbroadNextRaceTest, AThreeYearOldIsPlannedOnlyInTheLastWeekOfDecember) {
    const RaceKey january = usaRace(100, kGradeOpen, 1, 0);
    const RaceKey later = usaRace(101, kGradeOpen, 40, 0);
    struct Case {
        std::uint32_t now;
        bool planned;
    };
    // From week 47 the January race is two weeks away, across the turn of the year. In the two
    // earlier weeks the stored race of week 40 must be cleared and nothing put in its place.
    const Case cases[] = {{20, false}, {46, false}, {47, true}};  // December week 3
    for (const Case& c : cases) {
        makeHorse(2400, 3, 80);
        now(c.now);
        setHorseNextRace(2400, later, 0);
        chooseNextRace(2400, 0);
        EXPECT_EQ(next(2400), c.planned ? january : kNoRaceKey) << c.now;
    }
}

TEST_F(AbroadNextRaceTest, AnAmericanTopHorseWaitsForMarchInTheOffSeason) {
    // One race in each of weeks 10 to 13 lets the chosen week show exactly where the search
    // begins.
    for (std::uint32_t w = 10; w <= 13; ++w) usaRace(100 + w, kGradeG1, w, 0, 10, 1);
    struct Case {
        std::uint32_t now;
        std::uint32_t week;
    };
    // The results fit a start three weeks after March week 0, or after the present week if that is
    // later: 8 + 3 = 11 from weeks 0 and 7, and 9 + 3 = 12 from week 9.
    const Case cases[] = {{0, 11}, {7, 11}, {9, 12}};
    for (const Case& c : cases) {
        makeHorse(2400, 4, 80);
        setAbroadHorsePrizeMoneyStored(0, 500);  // 5000: the top group
        now(c.now);
        chooseNextRace(2400, 0);
        EXPECT_EQ(next(2400), makeRaceKey(c.week / 4, c.week % 4, 0, 3, 0, 0)) << c.now;
    }
    EXPECT_EQ(usaPrizeGroup(2400), 0u);
}

TEST_F(AbroadNextRaceTest, GradeAndCountryRules) {
    // The six races share week 5 and differ in their number, so each has its own key and the week
    // cannot influence the outcome.
    const RaceKey g1 = usaRace(100, kGradeG1, 5, 0);
    const RaceKey g2 = usaRace(101, kGradeG2, 5, 1);
    const RaceKey g3 = usaRace(102, kGradeG3, 5, 2);
    const RaceKey canada = usaRace(103, kGradeG3, 5, 3, 11);
    const RaceKey uk = usaRace(104, kGradeG3, 5, 4, 30);
    const RaceKey france = usaRace(105, kGradeG3, 5, 5, 31);
    makeHorse(2400, 5, 80);
    struct Case {
        std::uint32_t target;
        // Mode 0 takes exactly the given grade. Mode 1 takes that grade or the next better one: G3
        // admits g3 and g2 but not g1, and G2 admits g1 but not g3.
        std::uint32_t gradeMode;
        std::uint32_t grade;
        // Rule 0 lets in the neighbouring country as well, Canada for target 1 and France for
        // target 4. Rule 1 keeps to the target's own country, and rule 3 refuses even a home race
        // that fits by grade.
        std::uint32_t countryRule;
        RaceKey key;
        bool fits;
    };
    const Case cases[] = {
        {1, 1, kGradeG3, 0, g3, true},      {1, 1, kGradeG3, 0, g2, true},     {1, 1, kGradeG3, 0, g1, false},
        {1, 1, kGradeG2, 0, g1, true},      {1, 1, kGradeG2, 0, g3, false},    {1, 0, kGradeG2, 0, g2, true},
        {1, 0, kGradeG2, 0, g1, false},     {1, 2, kGradeG3, 0, g3, false},    {1, 1, kGradeG3, 0, canada, true},
        {1, 1, kGradeG3, 1, canada, false}, {1, 1, kGradeG3, 0, uk, false},    {4, 1, kGradeG3, 0, france, true},
        {4, 1, kGradeG3, 1, france, false}, {4, 1, kGradeG3, 1, uk, true},     {1, 1, kGradeG3, 3, g3, false},
    };
    for (const Case& c : cases) {
        // fitsAbroadRace takes no rules argument but reads this shared object, so the reference
        // must be written through, and it is set back to defaults first so that no setting of the
        // previous case remains.
        AbroadSearchRules& rules = abroadSearchRules();
        rules = AbroadSearchRules{};
        rules.targetCountry = c.target;
        rules.gradeMode = c.gradeMode;
        rules.grade = c.grade;
        rules.countryRule = c.countryRule;
        EXPECT_EQ(fitsAbroadRace(c.key, 2400) != 0, c.fits) << raceOfKey(c.key) << " " << c.gradeMode << " " << c.grade;
    }
}

TEST_F(AbroadNextRaceTest, AFillyUnderTheFilliesRuleTakesOnlyFilliesRaces) {
    const RaceKey open = usaRace(100, kGradeG1, 5, 0);
    const RaceKey fillies = usaRace(101, kGradeG1, 5, 1);
    setRaceSex(101, 2);
    makeHorse(2400, 5, 80);
    setHorseSex(2400, 1);
    AbroadSearchRules& rules = abroadSearchRules();
    rules = AbroadSearchRules{};
    rules.targetCountry = 1;
    rules.gradeMode = 0;
    rules.grade = kGradeG1;
    rules.filliesOwnRaces = true;
    EXPECT_EQ(fitsAbroadRace(open, 2400), 0u);
    EXPECT_EQ(fitsAbroadRace(fillies, 2400), 1u);
    // Lifting the rule makes the open race fit again, which shows that the filly was refused for
    // that rule and not for the grade or country.
    rules.filliesOwnRaces = false;
    EXPECT_EQ(fitsAbroadRace(open, 2400), 1u);
    rules.fieldLimit = 3;
    // Three horses planned against a limit of 3 already count as full, so the race that fitted a
    // moment ago is refused.
    plan(open, 3);
    EXPECT_EQ(fitsAbroadRace(open, 2400), 0u);
}

}  // namespace
}  // namespace qv::test
