// The dispatch of chooseNextRace and the planners of the computer-owned home horses. Each
// planner is a cascade of searches written as a table of steps; the predicates below accept a
// race and give its score, in the forms of NextRacePlanning.h.
#include "programme/world/NextRaceChoice.h"

#include "RaceKeys.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/NextRacePlanning.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// Races the rules name.
constexpr RaceId kClassicTrialRace = race_id::KyotoFourYearOlds;
constexpr RaceId kAutumnTargets[] = {race_id::FilliesFinalLeg, race_id::ColtsFinalLeg, race_id::MaresAutumn};

// The two age values are compared with raceAgeCondition and kHandicap with raceWeightRule, so they
// have to follow the coding of the race data.
constexpr std::uint32_t kAgeCondition3 = 0;
constexpr std::uint32_t kChoiceAgeCondition4 = 1;
constexpr std::uint32_t kHandicap = 3;

// --- Race facts ---------------------------------------------------------------------------

bool gradeAtLeast(RaceKey key, std::uint32_t grade) { return raceGradeAtLeast(plan_steps::raceOf(key), grade); }
bool isAgeFour(RaceKey key) { return raceAgeCondition(plan_steps::raceOf(key)) == kChoiceAgeCondition4; }
std::uint32_t distanceOf(RaceKey key) { return raceDistance(plan_steps::raceOf(key)); }
// The older horses' and autumn predicates judge distance through this window around the horse's
// own ideal distance; the spring routes of the four-year-olds compare the race's metres with fixed
// bounds instead.
bool fitsHomeDistanceWindow(RaceKey key, std::uint32_t horse) {
    return fitsDistanceHome(horseIdealDistance(horse), distanceOf(key));
}
bool isOpenOrG3(RaceKey key) {
    using namespace plan_steps;
    return isOpenRace(raceOf(key)) || isG3Race(raceOf(key));
}
bool isDirtG3(RaceKey key) {
    using namespace plan_steps;
    return isDirtRace(raceOf(key)) && isG3Race(raceOf(key));
}
// The callers read 0 as no priority right. The values 4 and 7 matter on their own: sprintTrials
// accepts both, while classicTrials refuses 7.
std::uint32_t priorityPlaces(RaceKey key) { return racePriorityRight(plan_steps::raceOf(key)); }
// The bit is ORed into a score so that dirt races rank ahead of turf races with a like score.
// Callers return 0 for a refused race before they reach it, because the bit alone would make a
// refused dirt race look accepted.
std::uint32_t dirtPriority(RaceKey key) { return isDirtRace(plan_steps::raceOf(key)) ? kPriorityBit : 0; }

// These three helpers turn a test into a score, where 0 refuses the race. The score function runs
// only when the test holds, so a refused race costs no random draw in randomIf.
std::uint32_t entrantsIf(bool ok, RaceKey key) { return ok ? entrantScore(key) : 0; }
std::uint32_t randomIf(bool ok) { return ok ? randomScore() : 0; }
std::uint32_t policyIf(bool ok, RaceKey key, std::uint32_t horse) { return ok ? policyScore(key, horse) : 0; }

// --- Conditions and context ------------------------------------------------------------------

bool notUnderPolicy2(std::uint32_t horse) { return trainerPolicyOf(horse) != 2; }
bool underPolicy2(std::uint32_t horse) { return trainerPolicyOf(horse) == 2; }
// A foreign-bred horse fails whatever its trainer's policy is.
bool homeBredNotPolicy2(std::uint32_t horse) { return !isForeignBredHorse(horse) && notUnderPolicy2(horse); }

// The limit lives in the shared planning context and stays there until the next setter runs.
// underEntrantLimit and entrantLimitCeiling both read it, so a setter has to run before the search
// that uses them.
void setLimit(std::uint32_t limit) { planningContext().entrantLimit = limit; }
void limit4() { setLimit(4); }
void limit5() { setLimit(5); }
// The setter draws one number and stores it, so all races tested afterwards meet the same limit
// until a setter runs again. class500UnderDrawnLimit works the other way and draws for each race.
void limit5To7() { setLimit(5 + randomBelow(3)); }
void limit7To9() { setLimit(7 + randomBelow(3)); }
void limit8To11() { setLimit(8 + randomBelow(4)); }
void limit8To12() { setLimit(8 + randomBelow(5)); }
void limit10To16() { setLimit(10 + randomBelow(7)); }
void limit11To16() { setLimit(11 + randomBelow(6)); }

// --- Predicates of every class -------------------------------------------------------------

std::uint32_t underEntrantLimit(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    // The limit is inclusive: with a limit of 5, a race with five planned still passes. The score
    // is random, so an emptier race has no advantage over another one under the limit.
    return randomIf(planned(key) <= planningContext().entrantLimit);
}
// This has to stay the highest planned count that underEntrantLimit accepts. A lower value would
// hide races the predicate wants.
std::uint32_t entrantLimitCeiling() { return planningContext().entrantLimit; }
// Fields are thin when fewer than 6 are planned, 11 in the first week of the year.
std::uint32_t thinFieldLimit() { return currentMonth() == 0 && currentWeek() == 0 ? 11 : 6; }
std::uint32_t isThinField(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(planned(key) < thinFieldLimit());
}
// isThinField compares with less-than while a ceiling is inclusive, hence the 1 taken off: the
// limit 6 gives 5, and 11 gives 10.
std::uint32_t thinFieldCeiling() { return thinFieldLimit() - 1; }

// The steps of these two predicates, whose searches leave out the races they would refuse.
constexpr PlanStep underLimitStep(std::uint32_t first, std::uint32_t weeks, RaceFinderFlags mode, void (*limit)()) {
    // Keeps the predicate, its limit setter and its ceiling together, so that a table cannot pair
    // them wrongly. The ceiling returns what the setter stored, so it is meaningful only after the
    // setter has run.
    return {first, weeks, underEntrantLimit, mode, limit, nullptr, entrantLimitCeiling};
}
constexpr PlanStep thinFieldStep(std::uint32_t first, std::uint32_t weeks, RaceFinderFlags mode) {
    // No setter is needed, as the limit comes from the calendar through thinFieldLimit.
    return {first, weeks, isThinField, mode, nullptr, nullptr, thinFieldCeiling};
}
// 10 in January rising to 15 in December.
std::uint32_t isSeasonalThinField(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    // Months count from 0 and the division rounds down: January gives 12 / 2 + 4 = 10, June 17 / 2
    // + 4 = 12 and December 23 / 2 + 4 = 15. It is the month of the race that counts, not the
    // current one.
    return accept(planned(key) <= (key.month() + 12) / 2 + 4);
}

// --- Three-year-olds --------------------------------------------------------------------------

std::uint32_t classicTopRace(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    // The grade and the age condition go together in pairs: a ＧⅠ passes only with condition 0 and
    // a ＧⅡ only with condition 1, so a ＧⅠ with condition 1 is refused.
    return accept((isG1Race(race) && raceAgeCondition(race) == kAgeCondition3) ||
                  (isG2Race(race) && raceAgeCondition(race) == kChoiceAgeCondition4));
}
std::uint32_t gradedByEntrants(RaceKey key, std::uint32_t) { return entrantsIf(gradeAtLeast(key, kGradeG3), key); }
std::uint32_t gradedUnder12(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(gradeAtLeast(key, kGradeG3) && planned(key) < 12);
}
std::uint32_t openUnder5(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    // The grade is a minimum, so graded races pass along with open ones. openByEntrants, by
    // contrast, asks for an open race itself.
    return accept(gradeAtLeast(key, kGradeOpen) && planned(key) < 5);
}
std::uint32_t openByEntrants(RaceKey key, std::uint32_t) {
    return entrantsIf(isOpenRace(plan_steps::raceOf(key)), key);
}
std::uint32_t openUnder12(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(gradeAtLeast(key, kGradeOpen) && planned(key) < 12);
}

// Effective class earnings choose one of three tables: above 2000 the top one, 1200 to 2000 the
// middle one, and below 1200 the lower one. Both 1200 and 2000 themselves fall in the middle. The
// top table has a single step, so a horse in that band has no easier search to fall back on.
void planThreeYearOldOpenRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kThreeYearOldTop[] = {{5, kRest, classicTopRace, kFirst | kNo5}};
    static constexpr PlanStep kThreeYearOldMiddle[] = {{3, 7, gradedByEntrants, kBest | kNo5},
                                                       {10, kRest, gradedUnder12, kFirst | kNo5}};
    // The graded step carries notUnderPolicy2 as its condition, so it is meant for horses of other
    // policies. The last step can still give any horse a graded race, because openUnder12 sets
    // only a minimum grade.
    static constexpr PlanStep kThreeYearOldLower[] = {{1, 2, openUnder5, kBest | kNos3To5},
                                                      {3, 5, gradedByEntrants, kBest | kNo5, nullptr, notUnderPolicy2},
                                                      {3, 5, openByEntrants, kBest | kNos3To5},
                                                      {4, kRest, openUnder12, kFirst | kNos3To5}};
    const std::uint32_t earnings = horseEffectiveClassEarnings(horse);
    if (earnings > 2000) {
        storeNextRace(horse, runPlanSteps(horse, b, kThreeYearOldTop));
    } else if (earnings >= 1200) {
        storeNextRace(horse, runPlanSteps(horse, b, kThreeYearOldMiddle));
    } else {
        storeNextRace(horse, runPlanSteps(horse, b, kThreeYearOldLower));
    }
}

std::uint32_t debutOrMaiden(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    switch (raceClass(raceOf(key))) {
        case 0:
            // The bonus lifts class 0 races over class 1 races with a similar entrant score, so
            // the two kinds can share one search.
            return entrantScore(key) + 10000;
        case 1:
            return entrantScore(key);
        default:
            return 0;
    }
}

// The first two weeks of the month after the one that holds week b.
void planDebutRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    const std::uint32_t now = currentMonth() * 4 + currentWeek();
    // Weeks are counted from the start of the year, four to a month, and the division rounds down
    // to a month's first week. In month 2, week 1, now is 9; with b = 0 this gives 13 / 4 × 4 =
    // 12, so first is 3 and the search opens in month 3, week 0. With b = 3 it gives 16, one month
    // later.
    const std::uint32_t monthAfter = (now + b + 4) / 4 * 4;
    // The test keeps the unsigned subtraction from wrapping.
    const std::uint32_t first = monthAfter > now ? monthAfter - now : 0;
    storeNextRace(horse, findRaceForHorse(horse, first, 2, debutOrMaiden, kBest));
}

bool newcomerHere(RaceKey key) {
    using namespace plan_steps;
    // latestArea comes from the shared planning context, and planRacedNewcomerRace sets it just
    // before its searches. Used from any other planner, this would compare with whatever venue an
    // earlier horse left there.
    return raceClass(raceOf(key)) == 0 && key.area() == planningContext().latestArea;
}
std::uint32_t newcomerHereByEntrants(RaceKey key, std::uint32_t) { return entrantsIf(newcomerHere(key), key); }
std::uint32_t newcomerHereUnder5(RaceKey key, std::uint32_t) {
    return randomIf(newcomerHere(key) && plan_steps::planned(key) < 5);
}

void planMaidenRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    // The near weeks ask for at most 5 planned entrants; from week 4 on a drawn limit of 10 to 16
    // lets much fuller races in.
    static constexpr PlanStep kMaidenSteps[] = {underLimitStep(1, 2, kBest, limit5),
                                                underLimitStep(4, kRest, kFirst | kOwnClass, limit10To16)};
    storeNextRace(horse, runPlanSteps(horse, b, kMaidenSteps));
}

// A horse that ran this month stays at the venue for a newcomer race of the month's end.
void planRacedNewcomerRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    const auto latest = horseLatestResult(horse);
    // The year of a result is compared with the horse's age, so both have to match for the run to
    // belong to this month. b must be 0 because the searches below count from the current week and
    // ignore b.
    if (isValidRaceKey(latest) && b == 0 && latest.month() == currentMonth() && latest.year() == horseAge(horse)) {
        planningContext().latestArea = latest.area();
        const std::uint32_t w = currentWeek();
        RaceKey key = kNoRaceKey;
        // Week 0 searches 2 and 3 weeks ahead and week 1 searches 1 and 2 ahead, which in both
        // cases is weeks 2 and 3 of this month. The test on w also keeps 2 - w from wrapping below
        // zero in week 3.
        if (w <= 1) key = findRaceForHorse(horse, 2 - w, 2, newcomerHereByEntrants, kBest);
        // The second chance looks at next week only and asks for fewer than 5 planned. When the
        // current week is 3, that is already the first week of the next month.
        if (!isValidRaceKey(key)) key = findRaceForHorse(horse, 1, 1, newcomerHereUnder5, kBest);
        if (isValidRaceKey(key)) {
            storeNextRace(horse, key);
            return;
        }
    }
    planMaidenRace(horse, b);
}

// Classes 0-2 are planned alike at 3 and at 4; false for another class.
bool planNewcomerOrMaidenRace(std::uint32_t horse, std::uint32_t b) {
    // The answer says that the class was dealt with, not that a race was found. Callers stop on
    // true even if the search came back empty.
    switch (horseClass(horse)) {
        case 0:
            planDebutRace(horse, b);
            return true;
        case 1:
            planRacedNewcomerRace(horse, b);
            return true;
        case 2:
            planMaidenRace(horse, b);
            return true;
        default:
            return false;
    }
}

void planThreeYearOldRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    // Each step names its own setter, so the last two steps can work with different limits between
    // 5 and 7.
    static constexpr PlanStep kYoungClass500Steps[] = {underLimitStep(1, 2, kBest, limit4),
                                                       underLimitStep(3, 3, kBest, limit5To7),
                                                       underLimitStep(6, kRest, kFirst, limit5To7)};
    // Months 0-5 return at once and leave the stored race as it is. The month test has to stand
    // first, because the call after it already plans and stores.
    if (currentMonth() < 6 || planNewcomerOrMaidenRace(horse, b)) return;
    switch (horseClass(horse)) {
        case 3:
            storeNextRace(horse, runPlanSteps(horse, b, kYoungClass500Steps));
            break;
        case 6:
            planThreeYearOldOpenRace(horse, b);
            break;
        default:
            // The remaining classes, such as 4 and 5, have their stored race cleared, unlike the
            // early return above.
            storeNextRace(horse, kNoRaceKey);
            break;
    }
}

// --- Four-year-olds: the classes --------------------------------------------------------------

// The limit is drawn anew for every race of the class.
std::uint32_t class500UnderDrawnLimit(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    // The bound is exclusive and lies between 6 and 8: 5 planned passes on every draw, 6 and 7
    // depend on it, and 8 fails. Race class 2 serves horse class 3 here, as race class 3 serves
    // horse class 4 in the two predicates below.
    return accept(raceClass(raceOf(key)) == 2 && planned(key) < 6u + randomBelow(3));
}
std::uint32_t class900Near(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    // Two bounds apply: open or better races for age condition 1 need fewer than 8 planned, while
    // a class 3 race may have up to 15.
    const bool open = !isG1Race(race) && gradeAtLeast(key, kGradeOpen) && isAgeFour(key) && planned(key) < 8;
    return randomIf(open || (raceClass(race) == 3 && planned(key) < 16));
}
std::uint32_t class900Later(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    const bool kind = (gradeAtLeast(key, kGradeOpen) && isAgeFour(key)) || raceClass(race) == 3;
    // Farther ahead, both kinds share the bound of 16, and the ＧⅠ test now covers the class races
    // as well.
    return accept(!isG1Race(race) && kind && planned(key) < 16);
}

void planFourYearOldClassRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kFourYearOld500Steps[] = {underLimitStep(1, 2, kBest, limit4),
                                                        {3, kRest, class500UnderDrawnLimit, kFirst}};
    static constexpr PlanStep kFourYearOld900Steps[] = {
        underLimitStep(1, 2, kBest, limit4), {3, 4, class900Near, kBest}, {7, kRest, class900Later, kFirst}};
    if (planNewcomerOrMaidenRace(horse, b)) return;
    switch (horseClass(horse)) {
        case 3:
            // A race the horse holds a right to goes before the step table; once takeRightTarget
            // answers true, nothing more is searched or stored here. The other planners that make
            // this call rely on the same order.
            if (!takeRightTarget(horse, b, findClassicRightsRace)) {
                storeNextRace(horse, runPlanSteps(horse, b, kFourYearOld500Steps));
            }
            break;
        case 4:
            if (!takeRightTarget(horse, b, findClassicRightsRace)) {
                storeNextRace(horse, runPlanSteps(horse, b, kFourYearOld900Steps));
            }
            break;
        default:
            storeNextRace(horse, kNoRaceKey);
            break;
    }
}

// --- Four-year-olds of the open class, January to June --------------------------------------

std::uint32_t classicG1(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    // ClassicMile is left to the other two routes: sprintTrials accepts it, and
    // planForeignBredRoute searches for it by name.
    return accept(isG1Race(race) && isAgeFour(key) && race != race_id::ClassicMile);
}
std::uint32_t classicTrials(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const std::uint32_t places = priorityPlaces(key);
    // A right of 7 is refused here but accepted by trialsWithRights. kClassicTrialRace passes
    // whatever its places are, so it remains a trial even with 0 or 7.
    return entrantsIf(!isG1Race(raceOf(key)) && ((places != 0 && places != 7) || raceOf(key) == kClassicTrialRace), key);
}
std::uint32_t classicGradedAt4(RaceKey key, std::uint32_t) {
    return randomIf(gradeAtLeast(key, kGradeG3) && isAgeFour(key) && distanceOf(key) >= 1600);
}
std::uint32_t classicGraded(RaceKey key, std::uint32_t) {
    return randomIf(gradeAtLeast(key, kGradeG3) && distanceOf(key) >= 1600);
}
bool notG1At4FromMile(RaceKey key) {
    return !isG1Race(plan_steps::raceOf(key)) && isAgeFour(key) && distanceOf(key) >= 1600;
}
std::uint32_t cheapNotG1At4(RaceKey key, std::uint32_t) {
    // Scored by prizeScore, not by entrants; this is the step for horses under policy 2.
    return notG1At4FromMile(key) ? prizeScore(plan_steps::raceOf(key)) : 0;
}
std::uint32_t trialsWithRights(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return entrantsIf(!isG1Race(raceOf(key)) && (priorityPlaces(key) != 0 || raceOf(key) == kClassicTrialRace), key);
}
std::uint32_t notG1At4ByEntrants(RaceKey key, std::uint32_t) { return entrantsIf(notG1At4FromMile(key), key); }
std::uint32_t notG1FromMile(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    // The last step of the lower table drops both the age condition and the entrant score of the
    // step before it, leaving only the ＧⅠ and 1600 m tests.
    return accept(!isG1Race(raceOf(key)) && distanceOf(key) >= 1600);
}

void planClassicRoute(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kClassicUpper[] = {{3, 4, classicG1, kFirst | kNo5},
                                                 {3, 5, classicTrials, kBest | kNos3To5},
                                                 {3, 4, classicGradedAt4, kBest | kNo5},
                                                 {7, kRest, classicGraded, kFirst | kNo5}};
    // The conditions split this table by trainer: policy 2 uses the first and the last step, the
    // others use the last three. A new step needs the matching condition, or it will apply to both
    // groups.
    static constexpr PlanStep kClassicLower[] = {{3, 4, cheapNotG1At4, kBest, nullptr, underPolicy2},
                                                 {3, 5, trialsWithRights, kBest | kNos3To5, nullptr, notUnderPolicy2},
                                                 {3, 4, notG1At4ByEntrants, kBest, nullptr, notUnderPolicy2},
                                                 {7, kRest, notG1FromMile, kFirst}};
    if (takeRightTarget(horse, b, findClassicRightsRace)) return;
    // Earnings of exactly 1200 count as lower. planSprintRoute and planForeignBredRoute divide at
    // the same point.
    const bool upper = horseEffectiveClassEarnings(horse) > 1200;
    storeNextRace(horse, upper ? runPlanSteps(horse, b, kClassicUpper) : runPlanSteps(horse, b, kClassicLower));
}

std::uint32_t sprintTrials(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const std::uint32_t places = priorityPlaces(key);
    const RaceId race = raceOf(key);
    // There is no test of grade, age or distance here: the priority right or the race's identity
    // alone decides.
    return entrantsIf(places == 7 || places == 4 || race == race_id::ClassicMile || race == race_id::FilliesFirstLeg,
                      key);
}
std::uint32_t sprintGradedAt4(RaceKey key, std::uint32_t) {
    return randomIf(gradeAtLeast(key, kGradeG3) && isAgeFour(key) && distanceOf(key) <= 1800);
}
std::uint32_t sprintGraded(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    // Compared with sprintGradedAt4, the later step drops the age condition and stretches the
    // distance from 1800 to 2000 m, but asks for fewer than 16 planned.
    return accept(gradeAtLeast(key, kGradeG3) && distanceOf(key) <= 2000 && planned(key) < 16);
}
std::uint32_t sprintNotG1At4(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return randomIf(!isG1Race(raceOf(key)) && isAgeFour(key) && distanceOf(key) <= 1800);
}
std::uint32_t sprintNotG1(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(!isG1Race(raceOf(key)) && distanceOf(key) <= 2000 && planned(key) < 16);
}

void planSprintRoute(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    // Horses under policy 2 skip the trials and start with the graded races up to 1800 m.
    static constexpr PlanStep kSprintUpper[] = {{3, 5, sprintTrials, kBest | kNos3To5, nullptr, notUnderPolicy2},
                                                {3, 4, sprintGradedAt4, kBest | kNo5},
                                                {7, kRest, sprintGraded, kFirst | kNo5}};
    static constexpr PlanStep kSprintLower[] = {{3, 4, sprintNotG1At4, kBest}, {7, kRest, sprintNotG1, kFirst}};
    if (takeRightTarget(horse, b, findClassicRightsRace)) return;
    const bool upper = horseEffectiveClassEarnings(horse) > 1200;
    storeNextRace(horse, upper ? runPlanSteps(horse, b, kSprintUpper) : runPlanSteps(horse, b, kSprintLower));
}

std::uint32_t isClassicMileRace(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(raceOf(key) == race_id::ClassicMile);
}
std::uint32_t gradedAt4FromMile(RaceKey key, std::uint32_t horse) {
    return policyIf(gradeAtLeast(key, kGradeG3) && isAgeFour(key) && distanceOf(key) >= 1600, key, horse);
}
std::uint32_t gradedFromMile(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(gradeAtLeast(key, kGradeG3) && distanceOf(key) >= 1600);
}
bool openNotG1FromMile(RaceKey key) {
    using namespace plan_steps;
    // The minimum grade together with the ＧⅠ exclusion leaves open, ＧⅢ and ＧⅡ races. The near step
    // adds the age condition and a policy score to this test; the later step uses it as it stands.
    return gradeAtLeast(key, kGradeOpen) && !isG1Race(raceOf(key)) && distanceOf(key) >= 1600;
}
std::uint32_t openNotG1At4FromMile(RaceKey key, std::uint32_t horse) {
    return policyIf(openNotG1FromMile(key) && isAgeFour(key), key, horse);
}
std::uint32_t openNotG1FromMileAny(RaceKey key, std::uint32_t) { return plan_steps::accept(openNotG1FromMile(key)); }

void planForeignBredRoute(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kForeignBredUpperRest[] = {{3, 4, gradedAt4FromMile, kBest | kNo5},
                                                         {7, kRest, gradedFromMile, kFirst | kNo5}};
    static constexpr PlanStep kForeignBredLower[] = {{3, 4, openNotG1At4FromMile, kBest | kNos3To5},
                                                     {7, kRest, openNotG1FromMileAny, kFirst | kNos3To5}};
    if (takeRightTarget(horse, b, findClassicRightsRace)) return;
    // The lower band leaves before the ClassicMile search, so only horses above 1200 can aim at
    // that race.
    if (horseEffectiveClassEarnings(horse) <= 1200) {
        storeNextRace(horse, runPlanSteps(horse, b, kForeignBredLower));
        return;
    }
    // This search is made outside runPlanSteps, so b has to be added by hand; it covers the six
    // weeks from b + 3 to b + 8.
    RaceKey key = findRaceForHorse(horse, b + 3, 6, isClassicMileRace, kFirst | kNo5);
    if (isValidRaceKey(key)) {
        // For policy 2 the search serves only as a gate: ClassicMile has to be found within those
        // weeks, and then KyotoFourYearOlds replaces it as the target.
        if (underPolicy2(horse)) key = race_key::KyotoFourYearOlds;
        // When the target is not taken, control goes on to the ordinary steps, so a refused target
        // does not leave the horse without a plan.
        if (tryTargetRace(horse, key, static_cast<std::int32_t>(b) + 1, kNoUpperBound)) return;
    }
    storeNextRace(horse, runPlanSteps(horse, b, kForeignBredUpperRest));
}

// --- Open class: the autumn routes and the older horses -------------------------------------

std::uint32_t isAutumnTarget(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    for (const RaceId target : kAutumnTargets) {
        if (race == target) return 1;
    }
    return 0;
}
std::uint32_t priorityRaceByEntrants(RaceKey key, std::uint32_t) { return entrantsIf(priorityPlaces(key) != 0, key); }
std::uint32_t topTurfByEntrants(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return entrantsIf(gradeAtLeast(key, kGradeG2) && isTurfRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse),
                      key);
}
std::uint32_t topGraded(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    // Unlike topTurfByEntrants, this asks for no surface, so the last step can also give a dirt
    // race of ＧⅡ or above.
    return accept(gradeAtLeast(key, kGradeG2) && fitsHomeDistanceWindow(key, horse));
}
std::uint32_t windowByEntrants(RaceKey key, std::uint32_t horse) {
    // Distance is the only test, so neither the grade nor the surface of the race matters to this
    // predicate.
    return entrantsIf(fitsHomeDistanceWindow(key, horse), key);
}

void planAutumnTopRoute(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kAutumnTopSteps[] = {{3, 4, isAutumnTarget, kFirst | kNo5},
                                                   {3, 9, priorityRaceByEntrants, kBest | kNos3To5},
                                                   {3, 5, topTurfByEntrants, kBest | kNo5},
                                                   {3, kRest, topGraded, kFirst | kNo5}};
    if (takeRightTarget(horse, b, findInvitedRightsRace)) return;
    // The tests on the left keep tryTargetRace from being called for any horse but a dirt-only one
    // with an ideal distance below 2400 m. The target is tried between weeks b + 3 and b + 11; if
    // it is not taken, the horse uses the same steps as the others.
    if (surfaceKindOf(horse) == kDirtOnly && horseIdealDistance(horse) < 2400 &&
        tryTargetRace(horse, race_key::UnicornStakes, static_cast<std::int32_t>(b) + 3,
                      static_cast<std::int32_t>(b) + 11)) {
        return;
    }
    storeNextRace(horse, runPlanSteps(horse, b, kAutumnTopSteps));
}

void planAutumnRoute(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    // Only a horse that is neither foreign-bred nor under policy 2 gets the priority race step;
    // the others begin with the distance window from week 4.
    static constexpr PlanStep kAutumnSteps[] = {
        {3, 5, priorityRaceByEntrants, kBest | kNos3To5, nullptr, homeBredNotPolicy2},
        {4, 3, windowByEntrants, kBest | kNos3To5},
        {7, kRest, windowByEntrants, kFirst | kNos3To5}};
    if (takeRightTarget(horse, b, findInvitedRightsRace)) return;
    storeNextRace(horse, runPlanSteps(horse, b, kAutumnSteps));
}

std::uint32_t g1TurfByEntrants(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return entrantsIf(isG1Race(raceOf(key)) && isTurfRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse), key);
}
std::uint32_t topTurfNotHandicap(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    // Handicaps are refused in this middle step only. topTurf has no such test, so they come back
    // as a last resort.
    return entrantsIf(raceWeightRule(raceOf(key)) != kHandicap && gradeAtLeast(key, kGradeG2) &&
                          isTurfRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse),
                      key);
}
std::uint32_t topTurf(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return accept(gradeAtLeast(key, kGradeG2) && isTurfRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse));
}
// A ＧⅡ or better counts on either surface, but a ＧⅢ only on dirt. A dirt horse can therefore still
// be sent to a turf race of high grade.
bool topDirtKind(RaceKey key) { return gradeAtLeast(key, kGradeG2) || isDirtG3(key); }
std::uint32_t topDirtNotHandicap(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return entrantsIf(
        raceWeightRule(raceOf(key)) != kHandicap && topDirtKind(key) && fitsHomeDistanceWindow(key, horse), key);
}
std::uint32_t topDirt(RaceKey key, std::uint32_t horse) {
    return plan_steps::accept(topDirtKind(key) && fitsHomeDistanceWindow(key, horse));
}

void planTopOpenRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kTopOpenTurf[] = {{3, 4, g1TurfByEntrants, kBest | kNo5},
                                                {4, 6, topTurfNotHandicap, kBest | kNo5},
                                                {4, kRest, topTurf, kFirst | kNo5}};
    static constexpr PlanStep kTopOpenDirt[] = {{4, 6, topDirtNotHandicap, kBest | kNo5},
                                                {4, kRest, topDirt, kFirst | kNo5}};
    if (takeRightTarget(horse, b, findInvitedRightsRace)) return;
    // The turf table serves every horse that is not dirt-only, including one that suits both
    // surfaces.
    if (surfaceKindOf(horse) != kDirtOnly) {
        storeNextRace(horse, runPlanSteps(horse, b, kTopOpenTurf));
        return;
    }
    // WinterDirt goes before the dirt steps, but only between weeks b + 3 and b + 7.
    if (tryTargetRace(horse, race_key::WinterDirt, static_cast<std::int32_t>(b) + 3,
                      static_cast<std::int32_t>(b) + 7)) {
        return;
    }
    storeNextRace(horse, runPlanSteps(horse, b, kTopOpenDirt));
}

bool gradedInWindow(RaceKey key, std::uint32_t horse) {
    return gradeAtLeast(key, kGradeG3) && fitsHomeDistanceWindow(key, horse);
}
bool turfGradedInWindow(RaceKey key, std::uint32_t horse) {
    return isTurfRace(plan_steps::raceOf(key)) && gradedInWindow(key, horse);
}
std::uint32_t gradedDirtFirstByPolicy(RaceKey key, std::uint32_t horse) {
    // Turf races are accepted too, only without the priority bit, so they matter when no dirt race
    // in the search passes.
    return gradedInWindow(key, horse) ? policyScore(key, horse) | dirtPriority(key) : 0;
}
std::uint32_t gradedDirtFirstByEntrants(RaceKey key, std::uint32_t horse) {
    return gradedInWindow(key, horse) ? entrantScore(key) | dirtPriority(key) : 0;
}
std::uint32_t turfGradedByPolicy(RaceKey key, std::uint32_t horse) {
    return policyIf(turfGradedInWindow(key, horse), key, horse);
}
std::uint32_t turfGradedByEntrants(RaceKey key, std::uint32_t horse) {
    return entrantsIf(turfGradedInWindow(key, horse), key);
}
std::uint32_t gradedByPolicy(RaceKey key, std::uint32_t horse) { return policyIf(gradedInWindow(key, horse), key, horse); }
std::uint32_t gradedInWindowByEntrants(RaceKey key, std::uint32_t horse) {
    return entrantsIf(gradedInWindow(key, horse), key);
}

void planStrongOpenRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kStrongOpenDirt[] = {{4, 5, gradedDirtFirstByPolicy, kBest | kNo5},
                                                   {9, kRest, gradedDirtFirstByEntrants, kFirst | kNo5}};
    static constexpr PlanStep kStrongOpenTurf[] = {{3, 5, turfGradedByPolicy, kBest | kNo5},
                                                   {9, kRest, turfGradedByEntrants, kFirst | kNo5}};
    static constexpr PlanStep kStrongOpenAny[] = {{3, 5, gradedByPolicy, kBest | kNo5},
                                                  {7, kRest, gradedInWindowByEntrants, kFirst | kNo5}};
    if (takeRightTarget(horse, b, findInvitedRightsRace)) return;
    // The three tables differ in how they treat the surface: dirt-only horses prefer dirt through
    // the priority bit, turf-only horses refuse dirt altogether, and the rest take graded races on
    // either.
    switch (surfaceKindOf(horse)) {
        case kDirtOnly:
            storeNextRace(horse, runPlanSteps(horse, b, kStrongOpenDirt));
            break;
        case kTurfOnly:
            storeNextRace(horse, runPlanSteps(horse, b, kStrongOpenTurf));
            break;
        default:
            storeNextRace(horse, runPlanSteps(horse, b, kStrongOpenAny));
            break;
    }
}

// A dirt horse takes a turf race only when it is an open race or a ＧⅢ.
bool dirtHorsesOpenRace(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    // A dirt race passes at any grade from open upwards, whereas on turf a ＧⅡ or ＧⅠ is refused.
    return gradeAtLeast(key, kGradeOpen) && fitsHomeDistanceWindow(key, horse) &&
           (!isTurfRace(raceOf(key)) || isOpenOrG3(key));
}
std::uint32_t dirtOpenByPolicy(RaceKey key, std::uint32_t horse) {
    return dirtHorsesOpenRace(key, horse) ? policyScore(key, horse) | dirtPriority(key) : 0;
}
std::uint32_t dirtOpenByEntrants(RaceKey key, std::uint32_t horse) {
    return dirtHorsesOpenRace(key, horse) ? entrantScore(key) | dirtPriority(key) : 0;
}
std::uint32_t turfOpenByPolicy(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return policyIf(isOpenRace(raceOf(key)) && isTurfRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse), key,
                    horse);
}
std::uint32_t turfOpenOrG3ByPolicy(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return policyIf(isOpenOrG3(key) && isTurfRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse), key, horse);
}
std::uint32_t openOrG3InWindow(RaceKey key, std::uint32_t horse) {
    // No surface is tested, so the last step of kOpenTurf can send a turf horse to a dirt race
    // when the two turf steps found nothing.
    return plan_steps::accept(isOpenOrG3(key) && fitsHomeDistanceWindow(key, horse));
}
std::uint32_t openByPolicy(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return policyIf(isOpenRace(raceOf(key)) && fitsHomeDistanceWindow(key, horse), key, horse);
}
std::uint32_t openOrG3ByPolicy(RaceKey key, std::uint32_t horse) {
    return policyIf(isOpenOrG3(key) && fitsHomeDistanceWindow(key, horse), key, horse);
}
std::uint32_t openOrG3ByEntrants(RaceKey key, std::uint32_t horse) {
    return entrantsIf(isOpenOrG3(key) && fitsHomeDistanceWindow(key, horse), key);
}

void planOpenRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kOpenDirt[] = {{3, 4, dirtOpenByPolicy, kBest | kNos3To5},
                                             {9, kRest, dirtOpenByEntrants, kFirst | kNos3To5}};
    static constexpr PlanStep kOpenTurf[] = {{3, 4, turfOpenByPolicy, kBest | kNos3To5},
                                             {3, 5, turfOpenOrG3ByPolicy, kBest | kNos3To5},
                                             {4, kRest, openOrG3InWindow, kFirst | kNos3To5}};
    // The second step goes over the same weeks as the first with ＧⅢ races added. An open race in
    // those weeks therefore wins over a ＧⅢ, which is considered only when the first step fails.
    static constexpr PlanStep kOpenAny[] = {{3, 4, openByPolicy, kBest | kNos3To5},
                                            {3, 4, openOrG3ByPolicy, kBest | kNos3To5},
                                            {7, kRest, openOrG3ByEntrants, kFirst | kNos3To5}};
    // This planner makes no check for a right's race, unlike the two for stronger open horses.
    switch (surfaceKindOf(horse)) {
        case kDirtOnly:
            storeNextRace(horse, runPlanSteps(horse, b, kOpenDirt));
            break;
        case kTurfOnly:
            storeNextRace(horse, runPlanSteps(horse, b, kOpenTurf));
            break;
        default:
            storeNextRace(horse, runPlanSteps(horse, b, kOpenAny));
            break;
    }
}

// --- Classes below open from age 4 in July on ------------------------------------------------

void planClassRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kOlderMaiden[] = {thinFieldStep(1, 2, kFirst),
                                                underLimitStep(5, kRest, kFirst, limit8To12)};
    // In spring the near step uses a fixed limit of 5 planned; the autumn tables replace it with
    // the thin field rule, which depends on the calendar.
    static constexpr PlanStep kOlder500Spring[] = {underLimitStep(1, 2, kFirst, limit5),
                                                   underLimitStep(4, kRest, kFirst, limit5To7)};
    static constexpr PlanStep kOlder500Autumn[] = {thinFieldStep(1, 2, kFirst),
                                                   underLimitStep(5, kRest, kFirst, limit11To16)};
    static constexpr PlanStep kOlder900Spring[] = {underLimitStep(1, 2, kFirst, limit5),
                                                   underLimitStep(4, kRest, kFirst, limit7To9)};
    static constexpr PlanStep kOlder900Autumn[] = {thinFieldStep(1, 2, kFirst),
                                                   underLimitStep(5, kRest, kFirst, limit8To11)};
    // The later step has no setter because isSeasonalThinField works out its limit from each
    // race's month.
    static constexpr PlanStep kOlder1600[] = {thinFieldStep(1, 2, kFirst),
                                              {4, kRest, isSeasonalThinField, kFirst | kOwnClass}};
    if (takeRightTarget(horse, b, findClassicRightsRace)) return;
    // Only classes 3 and 4 have separate tables for the two halves of the year; the other classes
    // ignore this flag.
    const bool spring = currentMonth() < 6;
    switch (horseClass(horse)) {
        case 2:
            storeNextRace(horse, runPlanSteps(horse, b, kOlderMaiden));
            break;
        case 3:
            // Turning both tables into spans gives the two arms one type, so the tables may differ
            // in length.
            storeNextRace(horse, runPlanSteps(horse, b, spring ? std::span<const PlanStep>(kOlder500Spring)
                                                               : std::span<const PlanStep>(kOlder500Autumn)));
            break;
        case 4:
            storeNextRace(horse, runPlanSteps(horse, b, spring ? std::span<const PlanStep>(kOlder900Spring)
                                                               : std::span<const PlanStep>(kOlder900Autumn)));
            break;
        case 5:
            storeNextRace(horse, runPlanSteps(horse, b, kOlder1600));
            break;
        default:
            // A horse still in class 0 or 1 ends up here and has its stored race cleared.
            storeNextRace(horse, kNoRaceKey);
            break;
    }
}

// --- By age -------------------------------------------------------------------------------------

void planFourYearOldRace(std::uint32_t horse, std::uint32_t b) {
    // Months 0-5, the same half of the year that planClassRace calls spring; the two tests have to
    // change together.
    const bool spring = currentMonth() <= 5;
    const bool colt = horseSex(horse) == 0;
    // The threshold rises in the second half of the year. A colt with an ideal distance of 1600 m
    // counts as staying in spring but not in autumn, while a horse of another sex with the same
    // distance counts as staying in both.
    const std::uint32_t threshold = spring ? (colt ? 1600 : 1500) : (colt ? 1800 : 1600);
    const bool staying = horseIdealDistance(horse) >= threshold;
    const std::uint32_t cls = horseClass(horse);
    const std::uint32_t earnings = horseEffectiveClassEarnings(horse);
    if (spring) {
        // Class comes first, then distance and then breeding, so a foreign-bred horse below the
        // threshold takes the sprint route like any other.
        if (cls != 6) {
            planFourYearOldClassRace(horse, b);
        } else if (!staying) {
            planSprintRoute(horse, b);
        } else if (isForeignBredHorse(horse)) {
            planForeignBredRoute(horse, b);
        } else {
            planClassicRoute(horse, b);
        }
        return;
    }
    if (cls == 6) {
        if (staying) {
            // Staying horses are divided at 2750 and the others at 2000. Above 2750 a foreign-bred
            // colt leaves the autumn routes and is planned as a top open horse.
            if (earnings <= 2750) {
                planAutumnRoute(horse, b);
            } else if (isForeignBredHorse(horse) && colt) {
                planTopOpenRace(horse, b);
            } else {
                planAutumnTopRoute(horse, b);
            }
        } else if (earnings > 2000) {
            planTopOpenRace(horse, b);
        } else {
            planStrongOpenRace(horse, b);
        }
    } else if (cls == 5 && staying) {
        planAutumnRoute(horse, b);
    } else {
        planClassRace(horse, b);
    }
}

void planOlderHorseRace(std::uint32_t horse, std::uint32_t b) {
    if (horseClass(horse) < 6) {
        planClassRace(horse, b);
        return;
    }
    const std::uint32_t earnings = horseEffectiveClassEarnings(horse);
    // Both bounds belong to the lower band: 2000 still uses planOpenRace and 4500 still uses
    // planStrongOpenRace.
    if (earnings <= 2000) {
        planOpenRace(horse, b);
    } else if (earnings <= 4500) {
        planStrongOpenRace(horse, b);
    } else {
        planTopOpenRace(horse, b);
    }
}

}  // namespace

void planComputerHorseRace(std::uint32_t horse, std::uint32_t b) {
    // An age outside 3-7 changes nothing, so the race already stored for the horse stays.
    switch (horseAge(horse)) {
        case 3:
            planThreeYearOldRace(horse, b);
            break;
        case 4:
            planFourYearOldRace(horse, b);
            break;
        case 5:
        case 6:
        case 7:
            planOlderHorseRace(horse, b);
            break;
        default:
            break;
    }
}

// The kind of id decides the planner: main horses go to the player's or the computer's, and abroad
// horses to one that takes no first week. Any other id is left alone. The calendar object lives
// until the function returns, so it spans every search a planner makes.
void chooseNextRace(std::uint32_t horse, std::uint32_t firstWeek) {
    // A planner searches some weeks more than once (a right's race, then its steps).
    const CalendarUnchanged calendar;
    if (isMainHorseId(horse)) {
        if (isPlayersHorse(horse)) {
            planPlayerHorseRace(horse, firstWeek);
        } else {
            planComputerHorseRace(horse, firstWeek);
        }
    } else if (isAbroadHorseId(horse)) {
        planAbroadHorseRace(horse);
    }
}

}  // namespace qv
