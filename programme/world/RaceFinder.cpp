#include "programme/world/RaceFinder.h"

#include "engine/BitFields.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceRightHolders.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

constexpr std::uint32_t kWeeksPerYear = 48;
constexpr std::uint32_t kOldestRacingAge = 7;
constexpr std::uint32_t kHomeRaceNumbers = 7;
constexpr std::uint32_t kOverseasRaceNumbers = 14;

// The state of one search: the answer so far and its score.
struct Search {
    std::uint32_t horse;
    RaceScoreFunction score;
    RaceFinderFlags flags;
    RaceKey answer = kNoRaceKey;
    std::uint32_t best = 0;
    bool done = false;

    // Offers one acceptable race; true when the search is over (first-match mode).
    bool offer(RaceKey key) {
        if (score == nullptr) {
            answer = key;
            return false;
        }
        const std::uint32_t s = score(key, horse);
        if (s == 0) return false;
        if ((flags & kFindFirst) != 0) {
            answer = key;
            done = true;
            return true;
        }
        if (s > best || (s == best && chancePercent(50) != 0)) {
            answer = key;
            best = s;
        }
        return false;
    }
};

void firstAndLastNumber(RaceFinderFlags flags, std::uint32_t& first, std::uint32_t& last) {
    if ((flags & kFindFeatureOnly) != 0) {
        first = last = 5;
    } else if ((flags & kFindNumbers3To5) != 0) {
        first = 3;
        last = 5;
    } else {
        first = 0;
        last = kHomeRaceNumbers - 1;
    }
}

// What the eligibility of a home race asks of the horse, read once a week of a search rather
// than once for each race of the week: the races of one week share the class the horse will
// have then and whether the kind-3 right is asked, and the races of one year the age and sex
// conditions the horse meets.
struct HorseAtWeek {
    std::uint32_t horse;
    std::uint32_t sex;
    bool foreignBred;
    bool mainHorse;
    bool noClassEarnings;
    std::uint32_t cls;
    bool rightWindow;

    HorseAtWeek(std::uint32_t h, std::uint32_t month, std::uint32_t week)
        : horse(h),
          sex(horseSex(h)),
          foreignBred(isForeignBredHorse(h)),
          mainHorse(isMainHorseId(h)),
          noClassEarnings(mainHorse && horseClassEarnings(h) == 0),
          cls(mainHorse ? horseClassAtRace(h, month, week) : horseClass(h)) {
        const std::int32_t now = static_cast<std::int32_t>(currentMonth() * 4 + currentWeek());
        const std::int32_t at = static_cast<std::int32_t>(month * 4 + week);
        rightWindow = at - 3 <= now && now <= at;
    }

    // The (sex condition, age condition) pairs of a race's terms that the horse meets at `age`:
    // bit 4 x sex condition + age condition.
    std::uint32_t conditionsMet(std::uint32_t age) const {
        std::uint32_t met = 0;
        for (std::uint32_t sexCondition = 0; sexCondition < 4; ++sexCondition) {
            for (std::uint32_t ageCondition = 0; ageCondition < 4; ++ageCondition) {
                if (ageFitsCondition(ageCondition, age) && sexFitsCondition(sexCondition, sex)) {
                    met |= 1u << (sexCondition * 4 + ageCondition);
                }
            }
        }
        return met;
    }

    // raceEligibility of a key whose race is `race` (a valid id) with the record `record`, for
    // the conditions `met` of conditionsMet; each fact of the race read from its record once.
    // Inlined into the search's loop over every race of a week.
    [[gnu::always_inline]] std::uint32_t eligibility(std::uint32_t race, const std::uint8_t* record, bool overseas,
                                                     std::uint32_t met) const {
        const std::uint32_t conditions =
            race_fields::SexCondition::get(record) * 4 + race_fields::AgeCondition::get(record);
        if ((met >> conditions & 1u) == 0) return 0;
        if (foreignBred && !overseas && race_fields::Mixed::get(record) == 0) return 0;
        // raceClassFit.
        const std::uint32_t grade = race_fields::Grade::get(record);
        const std::uint32_t need = horseClassOfGrade(grade);
        std::uint32_t fit = 0;
        if (cls <= 1 && (need == 0 || need == 2)) {
            fit = 1;
        } else {
            if (noClassEarnings && grade >= kGradeG3) return 0;
            if (cls > need) return 0;
            fit = cls == need ? 1 : 2;
        }
        // raceRightAllows.
        if (rightWindow && raceRightKind(race) == 3 && inRaceRightList3(horse) == 0) return 0;
        return fit;
    }
};

void searchHomeWeek(Search& search, std::uint32_t weekIndex, std::uint32_t year) {
    const std::uint32_t month = weekIndex / 4;
    const std::uint32_t week = weekIndex % 4;
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    firstAndLastNumber(search.flags, first, last);
    const HorseAtWeek horse(search.horse, month, week);
    const std::uint32_t met = horse.conditionsMet(year);
    const RaceRecordView races;
    const std::uint8_t* record = openWeekRecord(weekIndex);
    const bool filly = horse.sex == 1;
    bool held[3];
    for (std::uint32_t area = 0; area < 3; ++area) held[area] = weekHasRaces(area, month, week);
    for (std::uint32_t day = 0; day < 2; ++day) {
        for (std::uint32_t area = 0; area < 3; ++area) {
            if (!held[area]) continue;
            for (std::uint32_t number = first; number <= last; ++number) {
                const std::uint32_t race = loadLittle<std::uint16_t>(record + weekRecordSlot(area, day, number) * 2);
                if (!isValidRaceId(race)) continue;
                const std::uint8_t* facts = races.record(race);
                const std::uint32_t fit = horse.eligibility(race, facts, false, met);
                if (fit == 0) continue;
                if (filly && race_fields::FinderSkipsFillies::get(facts) != 0) continue;
                if ((search.flags & kFindOwnClass) != 0 && fit != 1) continue;
                if (search.offer(makeRaceKey(month, week, day, area, number, year))) return;
            }
        }
    }
}

void searchOverseasWeek(Search& search, std::uint32_t weekIndex, std::uint32_t year) {
    const std::uint32_t area = (search.flags & kFindUsa) != 0 ? 3 : 4;
    const std::uint32_t month = weekIndex / 4;
    const std::uint32_t week = weekIndex % 4;
    const std::uint32_t sex = horseSex(search.horse);
    const bool filly = sex == 1;
    const RaceRecordView races;
    const std::uint8_t* record = openWeekRecord(weekIndex);
    for (std::uint32_t number = 0; number < kOverseasRaceNumbers; ++number) {
        const std::uint32_t race = loadLittle<std::uint16_t>(record + weekRecordSlot(area, 0, number) * 2);
        // The races of an overseas week stand at its first numbers.
        if (!isValidRaceId(race)) return;
        // overseasEligibility, each fact read from the race's record once.
        const std::uint8_t* facts = races.record(race);
        if (!ageFitsCondition(race_fields::AgeCondition::get(facts), year) ||
            !sexFitsCondition(race_fields::SexCondition::get(facts), sex)) {
            continue;
        }
        if (filly && race_fields::FinderSkipsFillies::get(facts) != 0) continue;
        if (search.offer(makeRaceKey(month, week, 0, area, number, year))) return;
    }
}

using WeekSearch = void (*)(Search&, std::uint32_t weekIndex, std::uint32_t year);

RaceKey runSearch(Search search, std::uint32_t offset, std::uint32_t span, WeekSearch searchWeek) {
    if (offset >= kWeeksPerYear) return kNoRaceKey;
    if (offset + span >= kWeeksPerYear) span = kWeeksPerYear - 1 - offset;
    const std::uint32_t start = offset + currentWeek() + 4 * currentMonth();
    std::uint32_t weekIndex = start % kWeeksPerYear;
    std::uint32_t year = horseAge(search.horse) + start / kWeeksPerYear;
    while (span != 0 && year <= kOldestRacingAge) {
        searchWeek(search, weekIndex, year);
        if (search.done) break;
        weekIndex = (weekIndex + 1) % kWeeksPerYear;
        if (weekIndex == 0) ++year;
        --span;
    }
    return search.answer;
}

}  // namespace

bool isNoFilliesRace(std::uint32_t race) { return raceFinderSkipsFillies(race) != 0; }
bool isFemaleHorse(std::uint32_t horse) { return horseSex(horse) == 1; }

std::uint32_t raceEligibility(RaceKey key, std::uint32_t horse, std::uint32_t age) {
    const std::uint32_t race = raceOfKey(key);
    if (!isValidRaceId(race) || !isValidRaceKey(key) || !isValidHorseId(horse)) {
        // What the checks answer of a key or a horse outside the tables: the age and sex tests
        // refuse an invalid race, the class fit an invalid key or horse.
        return 0;
    }
    const HorseAtWeek atWeek(horse, raceKeyMonth(key), raceKeyWeek(key));
    return atWeek.eligibility(race, raceRecord(race), isOverseasRaceKey(key), atWeek.conditionsMet(age));
}

bool overseasEligibility(RaceKey key, std::uint32_t horse, std::uint32_t age) {
    const std::uint32_t race = raceOfKey(key);
    return raceAgeFits(race, age) && raceSexFits(race, horseSex(horse));
}

RaceKey findRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span,
                         RaceScoreFunction score, RaceFinderFlags flags) {
    if (!isMainHorseId(horse)) return kNoRaceKey;
    return runSearch(Search{horse, score, flags}, offset, span, searchHomeWeek);
}

RaceKey findOverseasRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span,
                                 RaceScoreFunction score, RaceFinderFlags flags) {
    if (!isAbroadHorseId(horse)) return kNoRaceKey;
    return runSearch(Search{horse, score, flags}, offset, span, searchOverseasWeek);
}

}  // namespace qv
