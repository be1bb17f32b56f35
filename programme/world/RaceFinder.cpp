#include "programme/world/RaceFinder.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>

#include "engine/BitFields.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

constexpr std::uint32_t kWeeksPerYear = 48;
constexpr std::uint32_t kOldestRacingAge = 7;
constexpr std::uint32_t kHomeRaceNumbers = 7;
constexpr std::uint32_t kOverseasRaceNumbers = 14;

// The key a search is offering to its score function and the race it read for it (no race
// while none is offered: a search made inside a score ends its own offer, and the score
// around it then finds its key's race in the calendar).
struct OfferedKey {
    RaceKey key = kNoRaceKey;
    RaceId race = kNoRace;
    std::uint32_t slot = kNoRaceSlot;  // raceSlotOfKey(key)
};
OfferedKey offered;

// The state of one search: the answer so far and its score.
struct Search {
    std::uint32_t horse;
    RaceScoreFunction score;
    RaceFinderFlags flags;
    std::uint32_t plannedCeiling = kNoPlannedCeiling;
    std::uint32_t grades = kEveryGrade;  // of an overseas search
    RaceKey answer = kNoRaceKey;
    std::uint32_t best = 0;
    bool done = false;

    // Offers one acceptable race, the key's race; true when the search is over (first-match
    // mode).
    bool offer(RaceKey key, RaceId race, std::uint32_t slot) {
        if (score == nullptr) {
            answer = key;
            return false;
        }
        assert(race == raceOfKey(key) && slot == raceSlotOfKey(key));
        offered = {key, race, slot};
        const std::uint32_t s = score(key, horse);
        offered.race = kNoRace;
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

// The race numbers a search of these flags looks at: 0 all, 1 numbers 3-5, 2 number 5.
std::uint32_t numbersSearched(RaceFinderFlags flags) {
    if ((flags & kFindFeatureOnly) != 0) return 2;
    return (flags & kFindNumbers3To5) != 0 ? 1 : 0;
}
constexpr std::uint32_t kNumberModes = 3;
constexpr std::uint32_t kFirstNumberOfMode[kNumberModes] = {0, 3, 5};
constexpr std::uint32_t kLastNumberOfMode[kNumberModes] = {kHomeRaceNumbers - 1, 5, 5};

// Bit 4 x sex condition + age condition of each pair of race terms a horse of the sex meets at
// the age.
constexpr std::uint32_t conditionsMetAt(std::uint32_t sex, std::uint32_t age) {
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
// The same for colts and fillies of ages 0-7 (none is met above 7).
constexpr auto kConditionsMet = [] {
    std::array<std::array<std::uint16_t, 8>, 2> met{};
    for (std::uint32_t sex = 0; sex < 2; ++sex) {
        for (std::uint32_t age = 0; age < 8; ++age)
            met[sex][age] = static_cast<std::uint16_t>(conditionsMetAt(sex, age));
    }
    return met;
}();

// What the eligibility of a home race asks of the horse that stays the same through a search
// (its races are scored, the horse is not changed): its sex, where it was bred, whether it has
// class earnings, and the (sex condition, age condition) pairs of race terms it meets in a year.
struct HorseFacts {
    std::uint32_t sex;
    bool foreignBred;
    bool mainHorse;
    HorseClassFacts classFacts;  // of a main horse, what its class at a race date is worked from
    bool noClassEarnings;

    explicit HorseFacts(std::uint32_t h)
        : sex(horseSex(h)),
          foreignBred(isForeignBredHorse(h)),
          mainHorse(isMainHorseId(h)),
          classFacts(mainHorse ? horseClassFacts(h) : HorseClassFacts{}),
          noClassEarnings(mainHorse && classFacts.earnings == 0) {}

    // Bit 4 x sex condition + age condition of each pair the horse meets at `age`.
    std::uint32_t conditionsMet(std::uint32_t age) const {
        if (sex < 2) return age < 8 ? kConditionsMet[sex][age] : 0;
        return conditionsMetAt(sex, age);
    }
};

// The horse of a home search: its facts, read once a search, and the conditions it meets in
// the year of the week searched, worked out again only when the search passes a year's end.
struct HomeHorse {
    HorseFacts facts;
    std::uint32_t metYear = 0xFFFFFFFFu;
    std::uint32_t met = 0;

    explicit HomeHorse(std::uint32_t h) : facts(h) {}
    std::uint32_t conditionsMet(std::uint32_t year) {
        if (year != metYear) {
            met = facts.conditionsMet(year);
            metYear = year;
        }
        return met;
    }
};

// What the eligibility of a home race asks of the horse in one week: the races of one week
// share the class the horse will have then and whether the kind-3 right is asked.
struct HorseAtWeek {
    std::uint32_t horse;
    const HorseFacts& facts;
    std::uint32_t cls;
    bool rightWindow;

    HorseAtWeek(std::uint32_t h, const HorseFacts& f, std::uint32_t month, std::uint32_t week)
        : horse(h), facts(f), cls(f.mainHorse ? classAtRace(f.classFacts, month, week) : horseClass(h)) {
        assert(cls == (f.mainHorse ? horseClassAtRace(h, month, week) : horseClass(h)));
        const std::int32_t now = static_cast<std::int32_t>(currentMonth() * 4 + currentWeek());
        const std::int32_t at = static_cast<std::int32_t>(month * 4 + week);
        rightWindow = at - 3 <= now && now <= at;
    }

    // raceEligibility of a key whose race is `race` (a valid id) with the record `record`, for
    // the conditions `met` of HorseFacts::conditionsMet; each fact of the race read from its
    // record once.
    std::uint32_t eligibility(RaceId race, const std::uint8_t* record, bool overseas, std::uint32_t met) const {
        const std::uint32_t conditions =
            race_fields::SexCondition::get(record) * 4 + race_fields::AgeCondition::get(record);
        if ((met >> conditions & 1u) == 0) return 0;
        if (facts.foreignBred && !overseas && race_fields::Mixed::get(record) == 0) return 0;
        // raceClassFit.
        const std::uint32_t grade = race_fields::Grade::get(record);
        const std::uint32_t need = horseClassOfGrade(grade);
        std::uint32_t fit = 0;
        if (cls <= 1 && (need == 0 || need == 2)) {
            fit = 1;
        } else {
            if (facts.noClassEarnings && grade >= kGradeG3) return 0;
            if (cls > need) return 0;
            fit = cls == need ? 1 : 2;
        }
        // raceRightAllows.
        if (rightWindow && raceRightKind(race) == kSelectedFieldRight && !inRaceRightList(kSelectedFieldRight, horse))
            return 0;
        return fit;
    }
};

// The races of one home week in the order a search meets them (day, area, race number), those
// of areas without a meeting that week left out, each with a copy of its record; and the races
// (bit i: race i) of each fact the eligibility of a home race reads of a race: its
// (sex condition, age condition) pair of terms, its race number, the horse class it is written
// for, whether it is graded, open to foreign-bred horses, kept from fillies by the finders or
// a race of the kind-3 right. A search works out from these, once a week, the races its horse
// may enter and walks only those.
constexpr std::uint32_t kHomeWeekPositions = 2 * 3 * kHomeRaceNumbers;
constexpr std::uint32_t kConditionPairs = 16;
constexpr std::uint32_t kHorseClasses = 8;  // 0-6 and 7, above every race
struct WeekRace {
    std::array<std::uint8_t, kRaceRecordSize> record;
    RaceKey key;  // year field 0
    std::uint16_t race;
    std::uint16_t slot;  // raceSlotOfKey(key)
};
struct WeekRaces {
    std::uint32_t count;
    std::array<std::uint64_t, kConditionPairs> ofConditions;
    std::array<std::uint64_t, kNumberModes> ofNumbers;  // by numbersSearched
    std::array<std::uint64_t, kHorseClasses> ofNeed;
    std::array<std::uint64_t, kHorseClasses> ofNeedAtLeast;  // written for that class or above
    std::uint64_t graded;
    std::uint64_t mixed;
    std::uint64_t skipsFillies;
    std::uint64_t right3;
    std::array<WeekRace, kHomeWeekPositions> races;
};
static_assert(kHomeWeekPositions <= 64, "a week's races are bits of one word");
static_assert(kRaceRecordSize == sizeof(std::uint64_t), "a race record is compared as one word");

// A week's races with what they were read from: the home areas' positions of its record and
// the venues of its month (whether each area meets that week); the races' own records are
// kept with them. A week read once is read again only when one of these has changed.
constexpr std::uint32_t kHomeSlotBytes = kHomeWeekPositions * 2;
struct KeptWeek {
    bool read = false;
    std::uint32_t checkedIn = 0;  // the run of searches that found it unchanged, 0 none
    std::array<std::uint8_t, kHomeSlotBytes> slots;
    std::array<std::uint16_t, 3> venues;
    WeekRaces races;
};

std::uint16_t venueOfArea(std::uint32_t area, std::uint32_t month) {
    return loadLittle<std::uint16_t>(venueEntry(venueIndex(area, month)));
}

void readWeekRaces(std::uint32_t weekIndex, KeptWeek& kept) {
    const std::uint32_t month = weekIndex / 4;
    const std::uint32_t week = weekIndex % 4;
    const RaceRecordView races;
    const std::uint8_t* record = openWeekRecord(weekIndex);
    std::memcpy(kept.slots.data(), record, kHomeSlotBytes);
    bool held[3];
    for (std::uint32_t area = 0; area < 3; ++area) {
        kept.venues[area] = venueOfArea(area, month);
        held[area] = weekHasRaces(area, month, week);
    }
    WeekRaces& out = kept.races;
    out.count = 0;
    out.ofConditions.fill(0);
    out.ofNumbers.fill(0);
    out.ofNeed.fill(0);
    out.graded = out.mixed = out.skipsFillies = out.right3 = 0;
    for (std::uint32_t day = 0; day < 2; ++day) {
        for (std::uint32_t area = 0; area < 3; ++area) {
            if (!held[area]) continue;
            const RaceKey first = makeRaceKey(month, week, day, area, 0, 0);
            for (std::uint32_t number = 0; number < kHomeRaceNumbers; ++number) {
                const RaceId race =
                    RaceId::fromData(loadLittle<std::uint16_t>(record + weekRecordSlot(area, day, number) * 2));
                if (!isValidRaceId(race)) continue;
                const std::uint64_t bit = std::uint64_t{1} << out.count;
                WeekRace& entry = out.races[out.count++];
                std::memcpy(entry.record.data(), races.record(race), kRaceRecordSize);
                entry.key = first;
                RaceKeyNumberBits::set(entry.key, number);
                assert(entry.key == makeRaceKey(month, week, day, area, number, 0));
                entry.race = static_cast<std::uint16_t>(race.number());
                entry.slot = static_cast<std::uint16_t>(raceSlotOfKey(entry.key));
                const std::uint8_t* facts = entry.record.data();
                out.ofConditions[race_fields::SexCondition::get(facts) * 4 + race_fields::AgeCondition::get(facts)] |= bit;
                for (std::uint32_t mode = 0; mode < kNumberModes; ++mode) {
                    if (number >= kFirstNumberOfMode[mode] && number <= kLastNumberOfMode[mode])
                        out.ofNumbers[mode] |= bit;
                }
                const std::uint32_t grade = race_fields::Grade::get(facts);
                out.ofNeed[horseClassOfGrade(grade)] |= bit;
                if (grade >= kGradeG3) out.graded |= bit;
                if (race_fields::Mixed::get(facts) != 0) out.mixed |= bit;
                if (race_fields::FinderSkipsFillies::get(facts) != 0) out.skipsFillies |= bit;
                if (raceRightKind(race) == 3) out.right3 |= bit;
            }
        }
    }
    std::uint64_t atLeast = 0;
    for (std::uint32_t need = kHorseClasses; need-- > 0;) {
        atLeast |= out.ofNeed[need];
        out.ofNeedAtLeast[need] = atLeast;
    }
    kept.read = true;
}

// Whether the calendar's records of kept races are still the copies kept with them (each
// race has its id in race and its record's copy in record).
template <class KeptRace>
bool areRecordsAsRead(const KeptRace* kept, std::uint32_t count) {
    // Every record compared, the differences gathered without a branch a race; the table's
    // records read where RaceRecordView finds them, its base looked up once.
    const std::uint8_t* base = raceRecordAt(0);
    if (raceRecordAt(1) != base + kRaceRecordSize) {
        const RaceRecordView races;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (std::memcmp(races.record(RaceId::fromData(kept[i].race)), kept[i].record.data(), kRaceRecordSize) != 0)
                return false;
        }
        return true;
    }
    std::uint64_t differ = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        assert(base + kept[i].race * kRaceRecordSize == RaceRecordView().record(RaceId::fromData(kept[i].race)));
        differ |= loadLittle<std::uint64_t>(base + kept[i].race * kRaceRecordSize) ^
                  loadLittle<std::uint64_t>(kept[i].record.data());
    }
    return differ == 0;
}

// Whether the calendar still holds what the kept week was read from.
bool isAsRead(const KeptWeek& kept, std::uint32_t weekIndex) {
    if (!kept.read) return false;
    if (std::memcmp(openWeekRecord(weekIndex), kept.slots.data(), kHomeSlotBytes) != 0) return false;
    for (std::uint32_t area = 0; area < 3; ++area) {
        if (venueOfArea(area, weekIndex / 4) != kept.venues[area]) return false;
    }
    return areRecordsAsRead(kept.races.races.data(), kept.races.count);
}

std::array<KeptWeek, kWeeksPerYear> keptWeeks;

// The run of searches while CalendarUnchanged holders live: its number (from 1) and holders.
std::uint32_t unchangedRun = 0;
std::uint32_t unchangedHolders = 0;

// A kept week (home or overseas) looked at once in a run of searches that hold the calendar
// unchanged, and read again only when the calendar has changed since it was read.
template <class Kept, class IsAsRead, class Read>
void keepAsRead(Kept& week, IsAsRead isAsRead, Read read) {
    if (unchangedHolders != 0 && week.checkedIn == unchangedRun) {
        assert(isAsRead());
        return;
    }
    if (!isAsRead()) read();
    week.checkedIn = unchangedHolders != 0 ? unchangedRun : 0;
}

// The races of a week (an index below 48), read again only when the calendar has changed
// since they were read.
const WeekRaces& weekRaces(std::uint32_t weekIndex) {
    KeptWeek& week = keptWeeks[weekIndex];
    keepAsRead(
        week, [&] { return isAsRead(week, weekIndex); }, [&] { readWeekRaces(weekIndex, week); });
    return week.races;
}

// The races of one overseas area in one week, in the order a search meets them (by number, to
// the first empty one), each with what the overseas eligibility reads of it and a copy of its
// record; and the area's positions of the week record they were read from. Kept and read
// again as a home week is.
constexpr std::uint32_t kOverseasSlotBytes = kOverseasRaceNumbers * 2;
struct OverseasRace {
    std::array<std::uint8_t, kRaceRecordSize> record;
    RaceKey key;  // year field 0
    std::uint16_t race;
    std::uint16_t slot;  // raceSlotOfKey(key)
    std::uint8_t ageCondition;
    std::uint8_t sexCondition;
    std::uint8_t grade;
    bool skipsFillies;
};
struct KeptOverseasWeek {
    bool read = false;
    std::uint32_t checkedIn = 0;
    std::array<std::uint8_t, kOverseasSlotBytes> slots;
    std::uint32_t count = 0;
    std::array<OverseasRace, kOverseasRaceNumbers> races;
};

const std::uint8_t* overseasSlots(std::uint32_t weekIndex, std::uint32_t area) {
    return openWeekRecord(weekIndex) + weekRecordSlot(area, 0, 0) * 2;
}

void readOverseasWeek(std::uint32_t weekIndex, std::uint32_t area, KeptOverseasWeek& kept) {
    const std::uint8_t* slots = overseasSlots(weekIndex, area);
    std::memcpy(kept.slots.data(), slots, kOverseasSlotBytes);
    const RaceRecordView races;
    kept.count = 0;
    for (std::uint32_t number = 0; number < kOverseasRaceNumbers; ++number) {
        const RaceId race = RaceId::fromData(loadLittle<std::uint16_t>(slots + number * 2));
        // The races of an overseas week stand at its first numbers.
        if (!isValidRaceId(race)) break;
        OverseasRace& entry = kept.races[kept.count++];
        std::memcpy(entry.record.data(), races.record(race), kRaceRecordSize);
        entry.key = makeRaceKey(weekIndex / 4, weekIndex % 4, 0, area, number, 0);
        entry.race = static_cast<std::uint16_t>(race.number());
        entry.slot = static_cast<std::uint16_t>(raceSlotOfKey(entry.key));
        const std::uint8_t* facts = entry.record.data();
        entry.ageCondition = static_cast<std::uint8_t>(race_fields::AgeCondition::get(facts));
        entry.sexCondition = static_cast<std::uint8_t>(race_fields::SexCondition::get(facts));
        entry.grade = static_cast<std::uint8_t>(race_fields::Grade::get(facts));
        entry.skipsFillies = race_fields::FinderSkipsFillies::get(facts) != 0;
    }
    kept.read = true;
}

bool isAsRead(const KeptOverseasWeek& kept, std::uint32_t weekIndex, std::uint32_t area) {
    if (!kept.read) return false;
    if (std::memcmp(overseasSlots(weekIndex, area), kept.slots.data(), kOverseasSlotBytes) != 0) return false;
    return areRecordsAsRead(kept.races.data(), kept.count);
}

std::array<std::array<KeptOverseasWeek, 2>, kWeeksPerYear> keptOverseasWeeks;

// The races of an overseas area (3 or 4) in a week (an index below 48), read again only when
// the calendar has changed since they were read.
const KeptOverseasWeek& overseasWeek(std::uint32_t weekIndex, std::uint32_t area) {
    KeptOverseasWeek& week = keptOverseasWeeks[weekIndex][area - 3];
    keepAsRead(
        week, [&] { return isAsRead(week, weekIndex, area); }, [&] { readOverseasWeek(weekIndex, area, week); });
    return week;
}

// The races of the week the horse may enter (raceEligibility), and of those the races of its
// own class (a fit of 1), as bits of the week's races.
struct EligibleRaces {
    std::uint64_t any;
    std::uint64_t ownClass;
};

EligibleRaces eligibleRaces(const WeekRaces& races, const HorseAtWeek& horse, std::uint32_t met) {
    std::uint64_t candidates = 0;
    for (std::uint32_t pairs = met; pairs != 0; pairs &= pairs - 1) {
        candidates |= races.ofConditions[static_cast<std::uint32_t>(std::countr_zero(pairs))];
    }
    if (horse.facts.foreignBred) candidates &= races.mixed;
    // raceClassFit: below the maiden class the debut and maiden races fit as the horse's own;
    // any other race fits when written for the horse's class or above, a graded race not
    // without class earnings.
    const std::uint32_t cls = horse.cls;
    const std::uint64_t young = cls <= 1 ? (races.ofNeed[0] | races.ofNeed[2]) : 0;
    std::uint64_t above = cls < kHorseClasses ? races.ofNeedAtLeast[cls] & ~young : 0;
    if (horse.facts.noClassEarnings) above &= ~races.graded;
    EligibleRaces out{};
    out.any = candidates & (young | above);
    out.ownClass = candidates & (young | (cls < kHorseClasses ? above & races.ofNeed[cls] : 0));
    // raceRightAllows: the holders of the right only, in its race's last four weeks.
    if (horse.rightWindow && (out.any & races.right3) != 0 && !inRaceRightList(kSelectedFieldRight, horse.horse)) {
        out.any &= ~races.right3;
        out.ownClass &= ~races.right3;
    }
    return out;
}

void searchHomeWeek(Search& search, HomeHorse& home, std::uint32_t weekIndex, std::uint32_t year) {
    const HorseAtWeek horse(search.horse, home.facts, weekIndex / 4, weekIndex % 4);
    const WeekRaces& races = weekRaces(weekIndex);
    const EligibleRaces eligible = eligibleRaces(races, horse, home.conditionsMet(year));
    std::uint64_t candidates = (search.flags & kFindOwnClass) != 0 ? eligible.ownClass : eligible.any;
    if (home.facts.sex == 1) candidates &= ~races.skipsFillies;
    // The races in their order the horse may enter, of the numbers searched.
    for (candidates &= races.ofNumbers[numbersSearched(search.flags)]; candidates != 0; candidates &= candidates - 1) {
        const WeekRace& race = races.races[static_cast<std::uint32_t>(std::countr_zero(candidates))];
#ifndef NDEBUG
        const std::uint32_t fit =
            horse.eligibility(RaceId::fromData(race.race), race.record.data(), false, home.conditionsMet(year));
        assert(fit != 0 && ((search.flags & kFindOwnClass) == 0 || fit == 1));
#endif
        if (search.plannedCeiling != kNoPlannedCeiling &&
            plannedEntrantCountInSlot(race.slot) > search.plannedCeiling) {
            continue;
        }
        if (search.offer(race.key.withYear(year), RaceId::fromData(race.race), race.slot)) return;
    }
}

void searchOverseasWeek(Search& search, std::uint32_t weekIndex, std::uint32_t year) {
    const std::uint32_t area = (search.flags & kFindUsa) != 0 ? 3 : 4;
    const std::uint32_t sex = horseSex(search.horse);
    const bool filly = sex == 1;
    const KeptOverseasWeek& week = overseasWeek(weekIndex, area);
    for (std::uint32_t i = 0; i < week.count; ++i) {
        // overseasEligibility.
        const OverseasRace& race = week.races[i];
        if ((search.grades >> race.grade & 1u) == 0) continue;
        if (!ageFitsCondition(race.ageCondition, year) || !sexFitsCondition(race.sexCondition, sex)) continue;
        if (filly && race.skipsFillies) continue;
        if (search.offer(race.key.withYear(year), RaceId::fromData(race.race), race.slot)) return;
    }
}

// searchWeek(weekIndex, year) searches one week into `search`.
template <class WeekSearch>
RaceKey runSearch(const Search& search, std::uint32_t offset, std::uint32_t span, WeekSearch searchWeek) {
    if (offset >= kWeeksPerYear) return kNoRaceKey;
    if (offset + span >= kWeeksPerYear) span = kWeeksPerYear - 1 - offset;
    const std::uint32_t start = offset + currentWeek() + 4 * currentMonth();
    std::uint32_t weekIndex = start % kWeeksPerYear;
    std::uint32_t year = horseAge(search.horse) + start / kWeeksPerYear;
    while (span != 0 && year <= kOldestRacingAge) {
        searchWeek(weekIndex, year);
        if (search.done) break;
        weekIndex = (weekIndex + 1) % kWeeksPerYear;
        if (weekIndex == 0) ++year;
        --span;
    }
    return search.answer;
}

}  // namespace

CalendarUnchanged::CalendarUnchanged() {
    // Each outermost holder starts a run of its own, so that no week is taken as checked in an
    // earlier one.
    if (unchangedHolders++ == 0 && ++unchangedRun == 0) {
        unchangedRun = 1;
        for (KeptWeek& week : keptWeeks) week.checkedIn = 0;
        for (auto& areas : keptOverseasWeeks) {
            for (KeptOverseasWeek& week : areas) week.checkedIn = 0;
        }
    }
}
CalendarUnchanged::~CalendarUnchanged() { --unchangedHolders; }

RaceId raceOfOfferedKey(RaceKey key) {
    if (offered.race != kNoRace && key == offered.key) {
        assert(offered.race == raceOfKey(key));
        return offered.race;
    }
    return raceOfKey(key);
}

std::uint32_t plannedEntrantsOfOfferedKey(RaceKey key) {
    if (offered.race != kNoRace && key == offered.key) {
        assert(offered.slot == raceSlotOfKey(key));
        return plannedEntrantCountInSlot(offered.slot);
    }
    return plannedEntrantCount(key);
}

bool isNoFilliesRace(RaceId race) { return raceFinderSkipsFillies(race) != 0; }
bool isFemaleHorse(std::uint32_t horse) { return horseSex(horse) == 1; }

std::uint32_t raceEligibility(RaceKey key, std::uint32_t horse, std::uint32_t age) {
    const RaceId race = raceOfKey(key);
    if (!isValidRaceId(race) || !isValidRaceKey(key) || !isValidHorseId(horse)) {
        // What the checks answer of a key or a horse outside the tables: the age and sex tests
        // refuse an invalid race, the class fit an invalid key or horse.
        return 0;
    }
    const HorseFacts facts(horse);
    const HorseAtWeek atWeek(horse, facts, key.month(), key.week());
    return atWeek.eligibility(race, raceRecord(race), isOverseasRaceKey(key), facts.conditionsMet(age));
}

bool overseasEligibility(RaceKey key, std::uint32_t horse, std::uint32_t age) {
    const RaceId race = raceOfKey(key);
    return raceAgeFits(race, age) && raceSexFits(race, horseSex(horse));
}

RaceKey findRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span,
                         RaceScoreFunction score, RaceFinderFlags flags) {
    return findRaceForHorse(horse, offset, span, score, flags, kNoPlannedCeiling);
}

RaceKey findRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span, RaceScoreFunction score,
                         RaceFinderFlags flags, std::uint32_t plannedCeiling) {
    if (!isMainHorseId(horse)) return kNoRaceKey;
    Search search{horse, score, flags, score != nullptr ? plannedCeiling : kNoPlannedCeiling};
    HomeHorse home(horse);
    return runSearch(search, offset, span, [&](std::uint32_t weekIndex, std::uint32_t year) {
        searchHomeWeek(search, home, weekIndex, year);
    });
}

RaceKey findOverseasRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span,
                                 RaceScoreFunction score, RaceFinderFlags flags) {
    return findOverseasRaceForHorse(horse, offset, span, score, flags, kEveryGrade);
}

RaceKey findOverseasRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span, RaceScoreFunction score,
                                 RaceFinderFlags flags, std::uint32_t grades) {
    if (!isAbroadHorseId(horse)) return kNoRaceKey;
    Search search{horse, score, flags, kNoPlannedCeiling, score != nullptr ? grades : kEveryGrade};
    return runSearch(search, offset, span, [&](std::uint32_t weekIndex, std::uint32_t year) {
        searchOverseasWeek(search, weekIndex, year);
    });
}

}  // namespace qv
