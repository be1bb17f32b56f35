/*
 * Works out the kilograms a runner carries, from the race's weight rule, the horse and the current
 * month. weightCarried serves one horse and fieldWeights a whole field; both send rule 3 to the
 * handicap functions and the rest to weightByRule. A handicap needs the whole field: ratings are
 * summed first, and each horse's own rating is then set against their mean. The other rules look
 * at one horse alone, with special weights building on age or fixed weights. Nothing is stored
 * here, so results change as the month, careers and entries change.
 */
#include "programme/world/WeightsCarried.h"

#include <algorithm>

#include "RaceKeys.h"
#include "engine/IntMath.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/CareerChain.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

constexpr std::uint32_t kLightest = 48;
constexpr std::uint32_t kHeaviest = 79;
constexpr std::uint32_t kLocalArea = 2;
constexpr std::uint32_t kOpenClass = 6;
constexpr std::uint32_t kAgeFourAndOlder = 2;  // the race's age condition ４歳以上

// The value is unsigned, so a subtraction that went below zero earlier would come out as 79, not
// 48. Allowances must therefore stay smaller than the weight they are taken from.
std::uint32_t clampWeight(std::uint32_t kg) { return std::clamp(kg, kLightest, kHeaviest); }

// November races of the local meetings are weighed as October's.
bool isLocalNovember(std::uint32_t month, std::uint32_t area) { return month == 10 && area == kLocalArea; }

// The named races that weigh four-year-olds lighter, and by how much.
struct RaceAllowance {
    RaceId race;
    std::uint8_t kg;
};
// These amounts replace the seasonal allowance and apply in any month, whatever the race's age
// condition. A race listed twice would use its first entry.
constexpr RaceAllowance kFourYearOldRaces[] = {
    {race_id::HakodateKinen, 2}, {race_id::NiigataNippoSho, 2},      {race_id::NadaStakes, 2},
    {race_id::TokiStakes, 2},    {race_id::OwariStakes, 4},          {race_id::TanabataSho, 4},
    {race_id::JuneStakes, 4},    {race_id::SpringSprint, 4},         {race_id::SpringMile, 4},
    {race_id::KeyakiStakes, 5},  {race_id::HanshinInternational, 5}, {race_id::JulyGrandPrix, 5},
};

// 定量: what a four-year-old carries less; in the races open to older horses by the season.
std::uint32_t fourYearOldAllowance(RaceId race, std::uint32_t area, std::uint32_t month) {
    for (const RaceAllowance& named : kFourYearOldRaces) {
        if (named.race == race) return named.kg;
    }
    if (raceAgeCondition(race) != kAgeFourAndOlder) return 0;
    // Months count from 0: June to August give 3 kg, as does September at local meetings.
    // September in areas 0 and 1, and October onwards everywhere, give 2 kg. January to May give
    // none.
    if ((month >= 5 && month <= 7) || (month == 8 && area == kLocalArea)) return 3;
    if (month >= 9 || (month == 8 && area <= 1)) return 2;
    return 0;
}

// --- 別定 increments --------------------------------------------------------------------------

struct Earned {
    std::uint32_t earnings;   // class earnings, 10,000 yen
    std::uint32_t bestGrade;  // 0 none, 1 ＧⅢ, 2 ＧⅡ, 3 ＧⅠ
    std::uint32_t age;
};

// One kilogram per whole step of earnings above the threshold.
std::uint32_t stepsAbove(std::uint32_t earnings, std::uint32_t threshold, std::uint32_t step) {
    // The comparison guards the unsigned subtraction. Earnings of 5600 over a threshold of 2200 in
    // steps of 1100 give 3400 / 1100 = 3 kg.
    return earnings > threshold ? (earnings - threshold) / step : 0;
}
// The threshold of an age: the first at the younger age, the second a year on, the third after.
std::uint32_t byAge(std::uint32_t age, std::uint32_t younger, std::uint32_t first, std::uint32_t second,
                    std::uint32_t third) {
    // An age below the younger one also gets the third value: with younger 5, a four-year-old is
    // measured by the same figure as a seven-year-old.
    return age == younger ? first : (age == younger + 1 ? second : third);
}

std::uint32_t noIncrement(const Earned&) { return 0; }
std::uint32_t g1TwoG2One(const Earned& e) { return e.bestGrade == 3 ? 2 : (e.bestGrade == 2 ? 1 : 0); }
// The grade number is itself the kilograms, 3 for the highest; a value above 3 adds nothing.
std::uint32_t g1ThreeDown(const Earned& e) { return e.bestGrade <= 3 ? e.bestGrade : 0; }
std::uint32_t per800(const Earned& e) { return e.earnings / 800; }
std::uint32_t per1200(const Earned& e) { return e.earnings / 1200; }
std::uint32_t per1600(const Earned& e) { return e.earnings / 1600; }
// Here the age changes the size of the step, not a threshold. Earnings of 4400 give 4 kg at age 5,
// 3 kg at age 6 and 2 kg at age 7.
std::uint32_t per1100From5(const Earned& e) { return e.earnings / byAge(e.age, 5, 1100, 1400, 1700); }
std::uint32_t per1600From5(const Earned& e) { return e.earnings / byAge(e.age, 5, 1600, 1900, 2200); }
std::uint32_t above1100From5(const Earned& e) {
    return stepsAbove(e.earnings, byAge(e.age, 5, 1100, 2200, 3300), 1100);
}
std::uint32_t above3000From5(const Earned& e) {
    return stepsAbove(e.earnings, byAge(e.age, 5, 3000, 4000, 5000), 3000);
}
// Shares its thresholds with above3000From5 but takes longer steps: at age 5, earnings of 9000 are
// 6000 above, which gives 1 kg here and 2 kg there.
std::uint32_t above5000From5(const Earned& e) {
    return stepsAbove(e.earnings, byAge(e.age, 5, 3000, 4000, 5000), 5000);
}
std::uint32_t per1600From4(const Earned& e) { return e.earnings / byAge(e.age, 4, 1600, 1900, 2200); }
std::uint32_t above1100From4(const Earned& e) {
    return stepsAbove(e.earnings, byAge(e.age, 4, 1100, 2200, 3300), 1100);
}
std::uint32_t above3000From4(const Earned& e) {
    return stepsAbove(e.earnings, byAge(e.age, 4, 3000, 4000, 5000), 3000);
}
std::uint32_t above5000From4(const Earned& e) {
    return stepsAbove(e.earnings, byAge(e.age, 4, 3000, 4000, 5000), 5000);
}

// By the race's weight detail 0-15; the texts of the details say the same in words.
constexpr std::uint32_t (*weightIncrementRules[16])(const Earned&) = {
    noIncrement,    g1TwoG2One,     g1ThreeDown,    per800,         per1200,        per1600,
    per1100From5,   per1600From5,   above1100From5, above3000From5, above5000From5, per1600From4,
    above1100From4, above3000From4, above5000From4, noIncrement,
};

// --- ハンデ ---------------------------------------------------------------------------------

// Points of a result by the grade of its race against the race rated for (higher, the same,
// lower) and the place (first, second, third, anything else).
using PlacePoints = std::uint32_t[3][4];
// The latest result weighs more than the one before it. A win in a higher race gives 100 points as
// the latest result but 50 as the previous one.
constexpr PlacePoints kLatestPoints = {{100, 50, 25, 10}, {40, 20, 10, 0}, {20, 10, 0, 0}};
constexpr PlacePoints kPreviousPoints = {{50, 25, 10, 4}, {20, 10, 4, 0}, {10, 5, 0, 0}};

std::uint32_t resultPoints(const PlacePoints& points, RaceId race, const CareerResult& result) {
    const std::uint32_t grade = raceGrade(race);
    const std::uint32_t ranGrade = raceGrade(raceOfKey(result.key));
    const std::uint32_t row = grade < ranGrade ? 0 : (grade == ranGrade ? 1 : 2);
    // Places count from 0, so a win reads the first column and everything from fourth down shares
    // the last.
    return points[row][std::min<std::uint32_t>(result.place, 3)];
}

// Positions without a valid horse add nothing to the sum, but the count the callers pass on to
// handicapWeight still includes them and lowers the mean.
std::uint32_t sumOfRatings(RaceId race, const std::uint16_t* horses, std::uint32_t count) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (isValidHorseId(horses[i])) sum += handicapRating(race, horses[i]);
    }
    return sum;
}

}  // namespace

std::uint32_t weightIncrement(std::uint32_t detail, std::uint32_t earnings, std::uint32_t bestGrade,
                              std::uint32_t age) {
    if (detail >= std::size(weightIncrementRules)) return 0;
    return weightIncrementRules[detail](Earned{earnings, bestGrade, age});
}

// Uses only its arguments, without the month or a horse record, unlike ageWeight.
std::uint32_t ageWeightBase(std::uint32_t age, std::uint32_t sex) {
    const std::uint32_t base = age == 4 ? 55 : (age == 5 ? 57 : 56);
    return sex == 1 ? base - 2 : base;
}

std::uint32_t ageWeight(std::uint32_t horse, std::uint32_t area) {
    const std::uint32_t month = currentMonth();
    const std::uint32_t age = horseAge(horse);
    std::uint32_t kg = 56;
    switch (age) {
        // Three-year-olds carry 53 up to October and in a local November, and 54 after that.
        case 3: kg = month <= 9 || isLocalNovember(month, area) ? 53 : 54; break;
        case 4: kg = 55; break;
        // Five-year-olds go up to 57 from July, while six-year-olds drop back to 56 from
        // September.
        case 5: kg = month >= 6 ? 57 : 56; break;
        case 6: kg = month <= 7 ? 57 : 56; break;
        default: break;
    }
    // Three-year-old females get 1 kg off only once the males have gone up to 54. In a local
    // November the base is still 53, so they get nothing off, in line with the October rule.
    if (isFemaleHorse(horse) && !(age == 3 && isLocalNovember(month, area))) {
        if (age >= 4) {
            kg -= 2;
        } else if (month >= 10) {
            kg -= 1;
        }
    }
    // The branches above already give 53 or more; the floor matters only if their figures change.
    return std::max<std::uint32_t>(kg, 53);
}

// Allowances add up. A four-year-old female in an unlisted July race for age four and older, with
// a base of 58, carries 58 - 3 - 2 = 53.
std::uint32_t fixedWeight(RaceId race, std::uint32_t area, std::uint32_t horse) {
    const std::uint32_t month = currentMonth();
    const std::uint32_t age = horseAge(horse);
    std::uint32_t kg = raceBaseWeight(race);
    if (age == 3 && isFemaleHorse(horse) && month >= 10 && !isLocalNovember(month, area)) kg -= 1;
    if (age == 4) kg -= fourYearOldAllowance(race, area, month);
    if (age >= 4 && isFemaleHorse(horse)) kg -= 2;
    return clampWeight(kg);
}

std::uint32_t gradedSpecialWeight(RaceId race, std::uint32_t area, std::uint32_t horse) {
    const std::uint32_t kg = fixedWeight(race, area, horse);
    const std::uint32_t detail = raceWeightDetail(race);
    if (isPublicHorseId(horse) || detail == 0) return kg;
    // Added after fixedWeight has clamped, so the sum can pass 79. With a set weight of 57 and
    // detail 3, earnings of 4000 give 57 + 5 = 62, while 24,000 give 87, which specialWeight cuts
    // to 79.
    return kg + weightIncrement(detail, horseClassEarnings(horse), horseBestGradeOlder(horse), horseAge(horse));
}

std::uint32_t specialWeight(RaceId race, std::uint32_t area, std::uint32_t horse) {
    if (raceHorseClass(race) < kOpenClass) return clampWeight(ageWeight(horse, area));
    return clampWeight(gradedSpecialWeight(race, area, horse));
}

// Rule 3 gives 0 here because a handicap cannot be worked out from one horse; callers must branch
// on it before coming here.
std::uint32_t weightByRule(RaceId race, std::uint32_t area, std::uint32_t horse) {
    switch (raceWeightRule(race)) {
        case 0: return specialWeight(race, area, horse);
        case 1: return fixedWeight(race, area, horse);
        case 2: return ageWeight(horse, area);
        default: return 0;
    }
}

// Three parts with separate limits: earnings up to 300, two results up to 100 and 50, and ability
// up to 100, so 550 at most. Class earnings of 12,000, a latest win in a higher race, a second in
// an equal race before it and ability 60 give 120 + 100 + 10 + 60 = 290.
std::uint32_t handicapRating(RaceId race, std::uint32_t horse) {
    std::uint32_t rating = std::min<std::uint32_t>(300, horseClassEarnings(horse) / 100);
    // The latest result and the one before it; other tables keep no results.
    if (isMainOrAbroadHorseId(horse)) {
        std::uint32_t seen = 0;
        walkCareerChain(horse, false, [&](const CareerResult& result) {
            rating += resultPoints(seen == 0 ? kLatestPoints : kPreviousPoints, race, result);
            // Returning false ends the walk, here after the second result.
            return ++seen < 2;
        });
    }
    return rating + std::min<std::uint32_t>(100, horseAbility(horse));
}

// Each fifth of the field's mean above or below it is worth 1 kg around 55. A sum of 2400 over 12
// runners gives mean 200 and step 40: a rating of 290 gives 55 + 90 / 40 = 57, and 80 gives 55 -
// 120 / 40 = 52.
std::uint32_t handicapWeight(std::uint32_t horse, RaceId race, std::uint32_t sum, std::uint32_t rating,
                             std::uint32_t count) {
    const std::uint32_t runners = count == 0 ? 1 : count;
    const std::uint32_t mean = sum / runners;
    // A mean below 5 would make the step 0 and the division fail, so it is at least 1. The drop is
    // at most 9 kg, for rating 0 against mean 9, so the subtraction from 55 cannot wrap.
    const std::uint32_t step = mean / 5 == 0 ? 1 : mean / 5;
    std::uint32_t kg = rating > mean ? 55 + (rating - mean) / step : 55 - (mean - rating) / step;
    const bool openOrBetter = raceGradeAtLeast(race, kGradeOpen);
    // The cap comes before the allowances, so they still lighten a top-rated horse: a
    // four-year-old female at the open cap carries 64 - 2 - 2 = 60.
    kg = std::min<std::uint32_t>(kg, openOrBetter ? 64 : 58);
    if (horseAge(horse) == 4) kg = subtractFloored(kg, 2, kLightest);
    if (isFemaleHorse(horse)) kg = subtractFloored(kg, 2, kLightest);
    if (!openOrBetter) kg = subtractFloored(kg, 1, kLightest);
    return kg;
}

std::uint32_t handicapFromEntries(std::uint32_t slot, RaceId race, std::uint32_t horse) {
    // With both arrays null this only counts the entrants, up to the first id that is not a valid
    // horse.
    const std::uint32_t count = std::min(copyWeeklyEntrants(slot, nullptr, nullptr), kEntrantPositions);
    std::uint32_t sum = 0;
    for (std::uint32_t position = 0; position < count; ++position) {
        const std::uint32_t entrant = weeklyEntrantAt(slot, position);
        if (isValidHorseId(entrant)) sum += handicapRating(race, entrant);
    }
    // The horse's own rating is passed separately from the sum, so a horse not yet entered can be
    // weighed without changing the mean.
    return handicapWeight(horse, race, sum, handicapRating(race, horse), count);
}

std::uint32_t handicapForField(RaceId race, std::uint32_t horse, const std::uint16_t* horses, std::uint32_t count) {
    return handicapWeight(horse, race, sumOfRatings(race, horses, count), handicapRating(race, horse), count);
}

void handicapWeightsOfField(RaceId race, const std::uint16_t* horses, std::uint32_t* outWeights, std::uint32_t count) {
    // The sum is taken once for the field, so every runner is measured against the same mean and
    // the ratings are not summed again for each horse.
    const std::uint32_t sum = sumOfRatings(race, horses, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t horse = horses[i];
        outWeights[i] =
            isValidHorseId(horse) ? handicapWeight(horse, race, sum, handicapRating(race, horse), count) : 0;
    }
}

void fieldWeights(RaceId race, std::uint32_t area, const std::uint16_t* horses, std::uint32_t* outWeights,
                  std::uint32_t count) {
    if (raceWeightRule(race) == 3) {
        handicapWeightsOfField(race, horses, outWeights, count);
        return;
    }
    // Ids go to weightByRule untested here; only the handicap branch writes 0 for a position
    // without a valid horse.
    for (std::uint32_t i = 0; i < count; ++i) outWeights[i] = weightByRule(race, area, horses[i]);
}

std::uint32_t weightCarried(std::uint32_t slot, RaceId race, std::uint32_t horse, const std::uint16_t* horses,
                            std::uint32_t count) {
    // The area comes from the slot, so slot and race must belong together; the horses array plays
    // no part outside handicaps.
    if (raceWeightRule(race) != 3) return weightByRule(race, weeklySlotArea(slot), horse);
    return horses == nullptr ? handicapFromEntries(slot, race, horse) : handicapForField(race, horse, horses, count);
}

}  // namespace qv
