// The next-race planners of the abroad horses (American and European horses of the abroad
// table): by age and total prize money into three groups, each a cascade of first-match
// searches of the horse's own overseas calendar. The stronger groups look for ＧⅠ and ＧⅡ
// races of their home country first, the weaker ones for ＧⅢ races and small fields.
#include <bit>
#include <cassert>
#include <span>

#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/NextRacePlanning.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

constexpr std::uint32_t kUsaRegion = 2;
constexpr std::uint32_t kAgeCondition4 = 1;
constexpr std::uint32_t kAgeCondition4AndUp = 2;
constexpr std::uint32_t kFilliesOnly = 2;

AbroadSearchRules rules;

// Window D.
bool fitsDistanceAbroad(std::uint32_t ideal, std::uint32_t distance) {
    static constexpr DistanceBand kWindowD[] = {{1600, 1000, 1800}, {2000, 1200, 2400}, {2600, 1600, 4000},
                                                {0xFFFFFFFFu, 2000, 4000}};
    return fitsDistanceBands(kWindowD, ideal, distance);
}

bool isInJanuary(RaceKey key) { return key.month() == 0; }

// What the rules read of the horse: its sex, age and ideal distance. The horse being planned
// has them read once for all the races of its searches (its planning changes none of them);
// any other horse has them read for each race.
struct AbroadHorseFacts {
    std::uint32_t horse;
    bool female;
    std::uint32_t age;
    std::uint32_t idealDistance;

    static AbroadHorseFacts of(std::uint32_t h) { return {h, isFemaleHorse(h), horseAge(h), horseIdealDistance(h)}; }
};
AbroadHorseFacts plannedHorse;
bool planning = false;

AbroadHorseFacts factsOf(std::uint32_t horse) {
    if (!planning || horse != plannedHorse.horse) return AbroadHorseFacts::of(horse);
    assert(isFemaleHorse(horse) == plannedHorse.female && horseAge(horse) == plannedHorse.age &&
           horseIdealDistance(horse) == plannedHorse.idealDistance);
    return plannedHorse;
}

// The facts of the horse kept while its planning lasts.
class PlanningAbroadHorse {
public:
    explicit PlanningAbroadHorse(std::uint32_t horse) {
        plannedHorse = AbroadHorseFacts::of(horse);
        planning = true;
    }
    ~PlanningAbroadHorse() { planning = false; }
    PlanningAbroadHorse(const PlanningAbroadHorse&) = delete;
    PlanningAbroadHorse& operator=(const PlanningAbroadHorse&) = delete;
};

// The track of the key's race: an overseas race's own track, read from the record of the race
// it found (record: raceRecord(race)) instead of from its position again.
std::uint32_t trackOfKey(RaceKey key, RaceId race, const std::uint8_t* record) {
    if (key.area() >= 3 && isValidRaceId(race)) {
        assert(record == raceRecord(race) && race_fields::TrackId::get(record) == raceKeyTrack(key));
        return race_fields::TrackId::get(record);
    }
    return raceKeyTrack(key);
}

// The tests of a race's terms read them from its record (raceRecord), found once for all of them.
bool passesFillies(const std::uint8_t* record, const AbroadHorseFacts& horse, bool filliesOnly) {
    return !(filliesOnly && horse.female && race_fields::SexCondition::get(record) != kFilliesOnly);
}
bool passesBan(const std::uint8_t* record, const AbroadHorseFacts& horse) {
    return !(rules.fourYearOldBan && horse.age == 4 && race_fields::AgeCondition::get(record) == kAgeCondition4AndUp);
}
bool passesCountry(RaceKey key, RaceId race, const std::uint8_t* record) {
    const std::uint32_t country = trackCountry(trackOfKey(key, race, record));
    switch (rules.countryRule) {
        case 0:
            return recordTimeRow(country) == recordTimeRow(rules.targetCountry);
        case 1:
            return country == rules.targetCountry;
        default:
            return false;
    }
}
bool passesGradeOf(std::uint32_t grade) {
    switch (rules.gradeMode) {
        case 0:
            return grade == rules.grade;
        case 1:
            return grade >= rules.grade && !(rules.grade == kGradeG3 && grade == kGradeG1);
        default:
            return false;
    }
}
bool passesGrade(const std::uint8_t* record) { return passesGradeOf(race_fields::Grade::get(record)); }
// The grades passesGrade lets through (bit g: grade g), of every grade a race record holds.
std::uint32_t gradesPassing() {
    constexpr std::uint32_t kGradeValues = 16;
    static_assert(race_fields::Grade::mask >> std::countr_zero(race_fields::Grade::mask) < kGradeValues);
    std::uint32_t grades = 0;
    for (std::uint32_t grade = 0; grade < kGradeValues; ++grade) {
        if (passesGradeOf(grade)) grades |= 1u << grade;
    }
    return grades;
}
// Every test of fitsAbroadRace but the field limit; the grade, which refuses most races of a
// search, first.
bool passesRules(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    const std::uint8_t* record = raceRecord(race);
    if (!passesGrade(record)) return false;
    const AbroadHorseFacts facts = factsOf(horse);
    return passesFillies(record, facts, rules.filliesOwnRaces) && passesBan(record, facts) &&
           fitsDistanceAbroad(facts.idealDistance, distanceOfIndex(race_fields::DistanceIndex::get(record))) &&
           passesCountry(key, race, record);
}

// Fewer than a planned entrants, or fewer than b in January.
template <std::uint32_t A, std::uint32_t B>
std::uint32_t underLimit(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return accept(passesRules(key, horse) && planned(key) < (isInJanuary(key) ? B : A));
}
// A race in the home country; a filly only in fillies' races.
bool isHomeRace(RaceKey key, std::uint32_t horse) {
    const RaceId race = plan_steps::raceOf(key);
    const std::uint8_t* record = raceRecord(race);
    if (trackCountry(trackOfKey(key, race, record)) != rules.targetCountry) return false;
    const AbroadHorseFacts facts = factsOf(horse);
    return passesFillies(record, facts, true) && passesBan(record, facts);
}
std::uint32_t homeRaceUnder7Or10(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return accept(isHomeRace(key, horse) && planned(key) < (isInJanuary(key) ? 10u : 7u));
}
std::uint32_t homeRaceUpTo6(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return accept(isHomeRace(key, horse) && planned(key) <= 6);
}
std::uint32_t europeTopLimit(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    if (!passesRules(key, horse)) return 0;
    const bool fourYearOlds = raceAgeCondition(raceOf(key)) == kAgeCondition4;
    const std::uint32_t limit = rules.relaxedField ? (fourYearOlds ? 12 : 16) : (fourYearOlds ? 8 : 12);
    return accept(planned(key) < limit);
}
std::uint32_t europeMiddleLimit(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return accept(passesRules(key, horse) && planned(key) < (isG1Race(raceOf(key)) ? 8u : 12u));
}
// The fillies' races of April week 2 take smaller fields.
std::uint32_t europeLowerLimit(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    if (!passesRules(key, horse)) return 0;
    const bool aprilFillies = key.month() == 3 && key.week() == 2 && raceSexCondition(raceOf(key)) == kFilliesOnly;
    return accept(planned(key) < (aprilFillies ? 10u : 16u));
}
std::uint32_t fieldUnder16(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    return accept(planned(key) < 16);
}

enum class Ban : std::uint8_t { None, Spring };

// One search: weeks from c + first (from the current week + first when fromStart is false).
struct AbroadStep {
    bool fromStart;
    std::uint32_t first;
    std::uint32_t weeks;
    std::uint32_t gradeMode;
    std::uint32_t grade;
    std::uint32_t countryRule;
    bool fillies;
    Ban ban;
    bool relaxed;
    RaceScoreFunction accept;
    // The predicate refuses, without a draw, every race passesGrade refuses.
    bool gradeFirst;
};

constexpr std::uint32_t kEqual = 0;
constexpr std::uint32_t kAtLeast = 1;
constexpr std::uint32_t kRecordRow = 0;
constexpr std::uint32_t kSameCountry = 1;

constexpr AbroadStep kUsaTop[] = {
    {true, 3, 4, kEqual, kGradeG1, kSameCountry, true, Ban::Spring, false, fitsAbroadRace, true},
    {true, 3, 4, kEqual, kGradeG1, kRecordRow, false, Ban::Spring, false, fitsAbroadRace, true},
    {true, 4, plan_steps::kRest, kAtLeast, kGradeG2, kRecordRow, false, Ban::None, false, fitsAbroadRace, true},
};
constexpr AbroadStep kUsaMiddle[] = {
    {true, 3, 4, kAtLeast, kGradeG3, kSameCountry, true, Ban::Spring, false, underLimit<6, 8>, true},
    {true, 3, 4, kAtLeast, kGradeG2, kRecordRow, false, Ban::Spring, false, underLimit<16, 12>, true},
    {true, 7, plan_steps::kRest, kAtLeast, kGradeG2, kRecordRow, false, Ban::None, false, fitsAbroadRace, true},
};
constexpr AbroadStep kUsaLower[] = {
    {false, 1, 3, kEqual, 0, kRecordRow, false, Ban::Spring, false, homeRaceUnder7Or10, false},
    {true, 3, 4, kEqual, kGradeG3, kSameCountry, true, Ban::Spring, false, underLimit<14, 10>, true},
    {true, 3, 4, kAtLeast, kGradeG3, kRecordRow, false, Ban::Spring, false, underLimit<14, 10>, true},
    {true, 7, plan_steps::kRest, kAtLeast, kGradeG3, kRecordRow, false, Ban::None, false, fitsAbroadRace, true},
};
constexpr AbroadStep kEuropeTop[] = {
    {true, 0, 4, kEqual, kGradeG1, kRecordRow, true, Ban::None, false, europeTopLimit, true},
    {true, 0, 4, kEqual, kGradeG1, kRecordRow, false, Ban::None, true, europeTopLimit, true},
    {true, 0, plan_steps::kRest, kAtLeast, kGradeG2, kRecordRow, false, Ban::None, true, europeTopLimit, true},
};
constexpr AbroadStep kEuropeMiddle[] = {
    {true, 3, 4, kAtLeast, kGradeG2, kRecordRow, true, Ban::None, false, europeMiddleLimit, true},
    {true, 3, 4, kAtLeast, kGradeG2, kRecordRow, false, Ban::None, false, fitsAbroadRace, true},
    {true, 7, plan_steps::kRest, kAtLeast, kGradeG2, kRecordRow, false, Ban::None, false, fitsAbroadRace, true},
};
constexpr AbroadStep kEuropeLower[] = {
    {false, 1, 3, kEqual, 0, kRecordRow, false, Ban::None, false, homeRaceUpTo6, false},
    {true, 3, 4, kEqual, kGradeG3, kRecordRow, true, Ban::None, false, europeLowerLimit, true},
    {true, 3, 4, kAtLeast, kGradeG3, kRecordRow, false, Ban::None, false, europeLowerLimit, true},
    {true, 7, plan_steps::kRest, kAtLeast, kGradeG3, kRecordRow, false, Ban::None, false, europeLowerLimit, true},
};

RaceFinderFlags calendarOf(std::uint32_t horse) {
    return kFindFirst | (horseRegion(horse) == kUsaRegion ? kFindUsa : 0);
}

RaceKey runAbroadSteps(std::uint32_t horse, std::uint32_t c, std::span<const AbroadStep> steps) {
    const bool spring = currentMonth() <= 4;
    for (const AbroadStep& step : steps) {
        rules.gradeMode = step.gradeMode;
        rules.grade = step.grade;
        rules.countryRule = step.countryRule;
        rules.filliesOwnRaces = step.fillies;
        rules.fourYearOldBan = step.ban == Ban::Spring && spring;
        rules.relaxedField = step.relaxed;
        rules.fieldLimit = 16;
        const RaceKey key =
            findOverseasRaceForHorse(horse, (step.fromStart ? c : 0) + step.first, step.weeks, step.accept,
                                     calendarOf(horse), step.gradeFirst ? gradesPassing() : kEveryGrade);
        if (isValidRaceKey(key)) return key;
    }
    return kNoRaceKey;
}

// The weeks to the first week of March while the current month lies in the off-season.
std::uint32_t offSeasonOffset(bool offSeason) {
    return offSeason ? (56 - (currentMonth() * 4 + currentWeek())) % 48 : 0;
}
bool isUsaOffSeason() { return currentMonth() == 11 || currentMonth() <= 1; }
bool isEuropeOffSeason() { return currentMonth() >= 9 || currentMonth() <= 1; }

void planUsaTopRace(std::uint32_t horse) {
    const std::uint32_t c = offSeasonOffset(isUsaOffSeason()) + (horseAge(horse) != 4 ? randomBelow(3) : 0u);
    storeNextRace(horse, runAbroadSteps(horse, c, kUsaTop));
}
void planUsaMiddleRace(std::uint32_t horse) {
    const std::uint32_t c = currentMonth() == 11 ? 0u : randomBelow(3);
    storeNextRace(horse, runAbroadSteps(horse, c, kUsaMiddle));
}
void planUsaLowerRace(std::uint32_t horse) {
    const std::uint32_t c = currentMonth() == 11 ? 0u : randomBelow(2);
    storeNextRace(horse, runAbroadSteps(horse, c, kUsaLower));
}
void planEuropeTopRace(std::uint32_t horse) {
    const std::uint32_t c =
        offSeasonOffset(isEuropeOffSeason()) + (horseAge(horse) != 4 ? randomBelow(2) : 0u) + 4;
    storeNextRace(horse, runAbroadSteps(horse, c, kEuropeTop));
}
void planEuropeMiddleRace(std::uint32_t horse) {
    const std::uint32_t c = offSeasonOffset(isEuropeOffSeason()) + randomBelow(2);
    storeNextRace(horse, runAbroadSteps(horse, c, kEuropeMiddle));
}
// In October the weaker European horses look at November's first two weeks first, then at
// March week 2 of the next year.
void planEuropeLowerRace(std::uint32_t horse) {
    const std::uint32_t c = offSeasonOffset(isEuropeOffSeason()) + randomBelow(2);
    if (currentMonth() == 9) {
        const std::uint32_t w = currentWeek();
        RaceKey key = findOverseasRaceForHorse(horse, 4 - w, 2, fieldUnder16, calendarOf(horse));
        if (!isValidRaceKey(key)) key = findOverseasRaceForHorse(horse, (22 - w) % 48, 1, fieldUnder16, calendarOf(horse));
        if (isValidRaceKey(key)) {
            storeNextRace(horse, key);
            return;
        }
    }
    storeNextRace(horse, runAbroadSteps(horse, c, kEuropeLower));
}

struct PrizeMarks {
    std::uint32_t usaHigh;
    std::uint32_t usaLow;
    std::uint32_t europeHigh;
    std::uint32_t europeLow;
};

PrizeMarks prizeMarks(std::uint32_t age) {
    if (age == 4) return currentMonth() <= 6 ? PrizeMarks{4000, 3200, 1800, 1400} : PrizeMarks{5000, 4000, 3000, 1700};
    if (age == 5) return PrizeMarks{8000, 5500, 4000, 2200};
    return PrizeMarks{10000, 6500, 4500, 2600};
}

std::uint32_t prizeGroup(std::uint32_t prize, std::uint32_t high, std::uint32_t low) {
    if (prize > high) return 0;
    return prize > low ? 1 : 2;
}

}  // namespace

AbroadSearchRules& abroadSearchRules() { return rules; }

// Australia and New Zealand share one home country here.
std::uint32_t homeCountryOfRegion(std::uint32_t region) {
    switch (region) {
        case 2:
            return 1;
        case 3:
            return 3;
        case 4:
            return 4;
        case 5:
            return 7;
        case 6:
        case 7:
            return 9;
        default:
            return 0;
    }
}

std::uint32_t fitsAbroadRace(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return accept(passesRules(key, horse) && planned(key) < rules.fieldLimit);
}

std::uint32_t usaPrizeGroup(std::uint32_t horse) {
    const PrizeMarks marks = prizeMarks(horseAge(horse));
    return prizeGroup(horsePrizeMoney(horse), marks.usaHigh, marks.usaLow);
}

std::uint32_t europePrizeGroup(std::uint32_t horse) {
    const PrizeMarks marks = prizeMarks(horseAge(horse));
    return prizeGroup(horsePrizeMoney(horse), marks.europeHigh, marks.europeLow);
}

void planAbroadHorseRace(std::uint32_t horse) {
    if (horseAge(horse) == 3 && !(currentMonth() == 11 && currentWeek() == 3)) {
        storeNextRace(horse, kNoRaceKey);
        return;
    }
    const PlanningAbroadHorse planned(horse);
    rules.targetCountry = homeCountryOfRegion(horseRegion(horse));
    using Planner = void (*)(std::uint32_t);
    static constexpr Planner kUsaPlanners[] = {planUsaTopRace, planUsaMiddleRace, planUsaLowerRace};
    static constexpr Planner kEuropePlanners[] = {planEuropeTopRace, planEuropeMiddleRace, planEuropeLowerRace};
    if (horseRegion(horse) == kUsaRegion) {
        kUsaPlanners[usaPrizeGroup(horse)](horse);
    } else {
        kEuropePlanners[europePrizeGroup(horse)](horse);
    }
}

}  // namespace qv
