// The racing season of one history year. The races themselves are not run (the race simulation
// belongs to the game); this stand-in keeps careers in the game's proportions: every graded race of
// the catalogue takes its field among the horses its conditions admit (a local track's race the
// horses sent from the centres and the local horses of every track), in an order by their ability
// at that month of their growth curve, their aptitude for the surface and the distance, and a
// little luck; every other start is a race of the horse's own class, won more often the stronger
// the horse is among its age group. A race of fewer than five is not held. Money, class earnings,
// classes, best grades, G1 counts, main wins and the local horses' won races follow from those
// results by the game's own booking rules, and each month ends with the game's regrading of the
// classes; the careers that the new year's rules read of the result history in the game are kept
// beside the records.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Random.h"
#include "game/rules/ClassRegrade.h"
#include "game/rules/RaceCampaigns.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/ResultBook.h"
#include "tools/kit/WorldHistory.h"
#include "world/BaseHorses.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PublicHorses.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace kit {

// A horse's form in one month of the season.
struct SeasonRunner {
    std::uint32_t horse = 0;
    std::uint32_t age = 0;
    std::uint32_t sex = 0;
    std::uint32_t group = 0;  // 0 home, 1 USA, 2 Europe, 3 local tracks
    std::uint32_t horseClass = 0;
    double strength = 0;      // ability at this month of its growth
    double percentile = 0;    // within its table and age
    std::uint32_t turf = 0;
    std::uint32_t dirt = 0;
    std::uint32_t bestDistance = 2000;
};

namespace {

double surfaceFactor(std::uint32_t aptitude) {
    static constexpr double kFactor[4] = {0.72, 0.86, 1.0, 1.07};
    return kFactor[std::min<std::uint32_t>(aptitude, 3)];
}

double distanceFactor(std::uint32_t best, std::uint32_t distance) {
    const double gap = std::fabs(static_cast<double>(best) - static_cast<double>(distance));
    return std::max(0.65, 1.0 - gap / 3500.0);
}

std::uint32_t share(std::uint32_t prize, std::uint32_t place) {
    static constexpr std::uint32_t kShares[5] = {100, 40, 25, 15, 10};
    return place < 5 ? ((prize * kShares[place]) / 100 + 5) / 10 * 10 : 0;
}

// The best rank of a graded race of each race name (744 for a name of no graded race).
std::vector<std::uint32_t> bestRankOfEachName(const RaceCatalogue& races) {
    std::vector<std::uint32_t> rankOfName(0x10000, 744);
    for (const CatalogueRace& r : races.graded) {
        if (r.nameId < rankOfName.size()) rankOfName[r.nameId] = std::min(rankOfName[r.nameId], r.rank);
    }
    return rankOfName;
}

// Every active horse's form in the month, ranked within its table and age.
// A horse's form in the month, racing in the group given, of the class given.
SeasonRunner formInMonth(std::uint32_t h, std::uint32_t month, std::uint32_t group, std::uint32_t horseClass) {
    using namespace qv;
    SeasonRunner r;
    r.horse = h;
    r.age = horseAge(h);
    r.sex = horseSex(h);
    r.group = group;
    r.horseClass = horseClass;
    const std::uint32_t index = (r.age - 3) * 12 + month;
    r.strength = horseAbility(h) * static_cast<double>(growthCurveValue(horseGrowthType(h), index)) / 190.0;
    r.turf = horseTurfAptitude(h);
    r.dirt = horseDirtAptitude(h);
    r.bestDistance = aptitudeScore(horseSpeed(h), horseStamina(h));
    return r;
}

std::vector<SeasonRunner> formOfMonth(const std::vector<std::uint32_t>& active, std::uint32_t month) {
    using namespace qv;
    std::vector<SeasonRunner> runners;
    for (std::uint32_t h : active) {
        if (isHorseRetired(h) != 0) continue;
        const std::uint32_t group = isMainHorseId(h) ? 0 : horseRegionGroup(h) == 1 ? 1 : 2;
        runners.push_back(formInMonth(h, month, group, isMainHorseId(h) ? horseClass(h) : 6));
    }
    for (std::uint32_t group = 0; group < 3; ++group) {
        for (std::uint32_t age = 3; age <= 7; ++age) {
            std::vector<SeasonRunner*> cohort;
            for (SeasonRunner& r : runners) {
                if (r.group == group && r.age == age) cohort.push_back(&r);
            }
            std::stable_sort(cohort.begin(), cohort.end(),
                             [](const SeasonRunner* a, const SeasonRunner* b) { return a->strength < b->strength; });
            for (std::size_t i = 0; i < cohort.size(); ++i) {
                cohort[i]->percentile =
                    cohort.size() > 1 ? static_cast<double>(i) / static_cast<double>(cohort.size() - 1) : 0.5;
            }
        }
    }
    return runners;
}

// The local horses of every track and their form in the month.
std::vector<SeasonRunner> localFormOfMonth(std::uint32_t month) {
    using namespace qv;
    std::vector<SeasonRunner> runners;
    for (std::uint32_t h = kFirstPublicHorseId; isPublicHorseId(h); ++h) {
        if (isValidBaseHorse(horseBaseIndex(h))) runners.push_back(formInMonth(h, month, 3, 6));
    }
    return runners;
}

// Whether the graded race's age and sex conditions admit the runner.
bool conditionsAdmit(const CatalogueRace& race, const SeasonRunner& r) {
    const bool ageFits = race.age == 0   ? r.age == 3
                         : race.age == 1 ? r.age == 4
                         : race.age == 2 ? r.age >= 4
                                         : r.age >= 5;
    return ageFits && !((race.sex == 1 && r.sex != 0) || (race.sex == 2 && r.sex != 1));
}

// Whether the graded race's conditions admit the runner (its month and start aside).
bool admitsRunner(const CatalogueRace& race, const SeasonRunner& r) {
    if (!conditionsAdmit(race, r)) return false;
    const std::uint32_t pool = race.group == 3 ? 0 : race.group;
    if (pool != 0) return true;  // abroad: any horse of the table
    const bool juvenileOrClassic = race.age <= 1;
    if (juvenileOrClassic ? r.horseClass < 3 : r.horseClass < 5) return false;
    return !(race.group == 3 && (r.dirt < 2 || r.horseClass < 6));
}

struct SeasonEntry {
    double score;
    std::uint32_t horse;
};

bool strongerEntry(const SeasonEntry& a, const SeasonEntry& b) { return a.score > b.score; }

// The field of a graded race: its best by form on its surface and distance, at most `size`,
// then each given a little luck, in their finishing order.
void settleFieldOrder(std::vector<SeasonEntry>& field, std::size_t size) {
    std::stable_sort(field.begin(), field.end(), strongerEntry);
    if (field.size() > size) field.resize(size);
    for (SeasonEntry& e : field) e.score *= 0.88 + qv::randomBelow(25) / 100.0;
    std::stable_sort(field.begin(), field.end(), strongerEntry);
}

double raceScore(const CatalogueRace& race, const SeasonRunner& r) {
    return r.strength * surfaceFactor(race.surface == 0 ? r.turf : r.dirt) *
           distanceFactor(r.bestDistance, race.distance);
}

// A local track's race as the game's campaigns fill it: the best of the home horses that may be
// sent, as many as its quota, and, with fewer than twelve of them, five to sixteen local horses
// of any track that the race admits and that have not raced this month, in all a full field.
void addLocalRunners(const CatalogueRace& race, const std::vector<SeasonRunner>& locals,
                     const std::vector<bool>& started, std::vector<SeasonEntry>& field) {
    using namespace qv;
    std::stable_sort(field.begin(), field.end(), strongerEntry);
    const std::uint32_t quota = localRaceQuota(race.raceId);
    if (field.size() > quota) field.resize(quota);
    const auto sent = static_cast<std::uint32_t>(field.size());
    std::uint32_t wanted = 0;
    if (sent < 12) {
        do {
            wanted = 5 + randomBelow(12);
        } while (wanted + sent > kResultPlaces);
    }
    std::vector<const SeasonRunner*> free;
    for (const SeasonRunner& r : locals) {
        if (!started[r.horse] && conditionsAdmit(race, r)) free.push_back(&r);
    }
    for (std::uint32_t i = static_cast<std::uint32_t>(free.size()); i > 1; --i) {
        std::swap(free[i - 1], free[randomBelow(i)]);
    }
    for (std::uint32_t i = 0; i < wanted && i < free.size(); ++i) {
        field.push_back({raceScore(race, *free[i]), free[i]->horse});
    }
}

// The grade of a class race the runner starts in and the percentile within its age group at
// which a horse wins it about one time in eleven.
struct ClassRace {
    std::uint32_t grade = 7;
    double target = 0.93;
};

ClassRace classRaceOf(const SeasonRunner& r, std::uint32_t month) {
    if (r.group != 0) return {7, 0.5};
    if (r.horseClass == 0) return {r.age == 3 || month < 3 ? 0u : 1u, 0.4};
    if (r.horseClass <= 2) return {1, r.age == 3 ? 0.4 : 0.3};
    if (r.horseClass == 3) return {2, r.age == 3 ? 0.7 : 0.55};
    if (r.horseClass == 4) return {4, 0.72};
    if (r.horseClass == 5) return {6, 0.85};
    return {7, r.age == 3 ? 0.85 : 0.93};
}

// The place 0-4 a horse at edge above its race's target takes, 5 out of the money.
std::uint32_t drawClassPlace(double edge) {
    const double win = std::clamp(0.09 * std::exp(5.0 * edge), 0.01, 0.55);
    const double placed = std::clamp(0.09 * std::exp(3.0 * edge), 0.02, 0.2);
    const double u = qv::randomBelow(10000) / 10000.0;
    if (u < win) return 0;
    const double v = (u - win) / (1.0 - win);
    for (std::uint32_t k = 1; k < 5; ++k) {
        if (v < placed * k) return k;
    }
    return 5;
}

}  // namespace

void WorldHistory::runSeason() {
    using namespace qv;
    const std::vector<std::uint32_t> active = planSeasonStarts();
    bigRaceWinners_.clear();
    const std::vector<std::uint32_t> rankOfName = bestRankOfEachName(races_);
    // The seasons the game's result history holds when it begins: the four before the first.
    const std::uint32_t seasonsBack = in_.settings.historyYears - year_;
    results_.beginSeason(seasonsBack < kResultPlaneCount ? seasonsBack : 0);
    for (std::uint32_t month = 0; month < 12; ++month) {
        setCurrentDate(month, 0, 0);
        results_.beginMonth(month);
        const std::vector<SeasonRunner> runners = formOfMonth(active, month);
        const std::vector<SeasonRunner> locals = localFormOfMonth(month);
        // Each horse that races this month starts once: in a graded race, or else in one of
        // its own class.
        std::vector<bool> started(kHorseIdCount, false);
        runGradedRacesOfMonth(month, runners, locals, started, rankOfName);
        runClassRacesOfMonth(month, runners, started, rankOfName);
        results_.endMonth();
        // The month end's regrading.
        regradeHorseClasses(month);
    }
    // The class of every home horse as the rules read it at the year end, also for horses
    // whose last race came before a rule changed.
    setCurrentDate(11, 3, 0);
    for (std::uint32_t h : active) {
        if (isMainHorseId(h) && isHorseRetired(h) == 0 && horseClassEarningsStored(h) > 0) setHorseClassByEarnings(h);
    }
}

// The horses that race this season, each with the months it races in: home juveniles from
// July (many only next spring), nothing abroad at three, four to nine starts later on.
std::vector<std::uint32_t> WorldHistory::planSeasonStarts() {
    using namespace qv;
    const std::uint32_t horseCount = kMainHorseCount + kAbroadHorseCount;
    std::vector<std::uint32_t> active;
    for (std::uint32_t h = 0; h < horseCount; ++h) {
        if (isHorseAtStud(h) != 0 || isHorseRetired(h) != 0 || !isValidBaseHorse(horseBaseIndex(h))) continue;
        const std::uint32_t age = horseAge(h);
        if (age < 3 || age > 7) continue;
        active.push_back(h);
        CareerRecord& c = careers_[h];
        c.raceMonths = 0;
        if (age == 3) {
            if (isMainHorseId(h) && chancePercent(75)) {
                const std::uint32_t debut = 6 + randomBelow(6);
                const std::uint32_t starts = 1 + randomBelow(4);
                for (std::uint32_t m = debut; m < 12 && m < debut + starts + 1; m += 1 + randomBelow(2)) c.raceMonths |= 1u << m;
            }
        } else {
            const std::uint32_t starts = 4 + randomBelow(6);
            for (std::uint32_t k = 0; k < starts; ++k) c.raceMonths |= 1u << randomBelow(12);
        }
    }
    return active;
}

void WorldHistory::runGradedRacesOfMonth(std::uint32_t month, const std::vector<SeasonRunner>& runners,
                                         const std::vector<SeasonRunner>& locals, std::vector<bool>& started,
                                         const std::vector<std::uint32_t>& rankOfName) {
    using namespace qv;
    // The most prestigious races take their fields first, as the horses aim at them.
    std::vector<const CatalogueRace*> ofMonth;
    for (const CatalogueRace& race : races_.graded) {
        if (race.month == month) ofMonth.push_back(&race);
    }
    std::stable_sort(ofMonth.begin(), ofMonth.end(),
                     [](const CatalogueRace* a, const CatalogueRace* b) { return a->rank < b->rank; });
    for (const CatalogueRace* entered : ofMonth) {
        const CatalogueRace& race = *entered;
        const std::uint32_t pool = race.group == 3 ? 0 : race.group;
        std::vector<SeasonEntry> field;
        for (const SeasonRunner& r : runners) {
            if (r.group != pool || started[r.horse] || (careers_[r.horse].raceMonths & (1u << month)) == 0) continue;
            if (admitsRunner(race, r)) field.push_back({raceScore(race, r), r.horse});
        }
        if (race.group == 3) addLocalRunners(race, locals, started, field);
        settleFieldOrder(field, race.group == 3 ? kResultPlaces : 12);
        // A race of fewer than five is not held: its horses start elsewhere.
        if (field.size() < kMinRunnersToHold) continue;
        const RaceKey key = RaceKey::fromData(race.key);
        for (std::uint32_t place = 0; place < field.size(); ++place) {
            const std::uint32_t horse = field[place].horse;
            if (isMainOrAbroadHorseId(horse)) {
                const std::uint32_t prize = racePrize(race.raceId, place);
                bookSeasonPrize(horse, prize, place, race.grade, race.group, &race, rankOfName);
            } else if (place == 0) {
                addPublicHorseWinOfRace(publicHorseIndex(horse), race.raceId);
            }
            started[horse] = true;
            results_.addStart(key, place, horse);
        }
    }
}

void WorldHistory::runClassRacesOfMonth(std::uint32_t month, const std::vector<SeasonRunner>& runners,
                                        const std::vector<bool>& started,
                                        const std::vector<std::uint32_t>& rankOfName) {
    using namespace qv;
    std::array<std::vector<ClassEntry>, kClassRaceClasses> entries;
    for (const SeasonRunner& r : runners) {
        if ((careers_[r.horse].raceMonths & (1u << month)) == 0 || started[r.horse]) continue;
        const ClassRace race = classRaceOf(r, month);
        const std::uint32_t place = drawClassPlace(r.percentile - race.target);
        if (r.group != 0) {
            // Abroad, the races below the graded ones are not the calendar's.
            if (isMainHorseId(r.horse) && r.horseClass == 0) setHorseClass(r.horse, race.grade == 0 ? 1 : 2);
            const std::uint32_t prize = r.group == 0 ? races_.conditionPrize[race.grade] : r.group == 1 ? 900 : 800;
            bookSeasonPrize(r.horse, share(prize, place), place, race.grade, r.group, nullptr, rankOfName);
            continue;
        }
        const std::uint32_t raceClassCode = raceClassOfGrade(race.grade);
        if (raceClassCode < entries.size()) entries[raceClassCode].push_back({r.horse, place, r.strength});
    }
    // At home each start is a race of the month of its class; a horse no race has room for does
    // not start.
    for (std::uint32_t raceClassCode = 0; raceClassCode < entries.size(); ++raceClassCode) {
        for (const HeldRace& held : results_.fieldClassRaces(raceClassCode, entries[raceClassCode])) {
            const RaceId raceId = raceOfKey(held.key);
            for (std::uint32_t place = 0; place < held.order.size(); ++place) {
                const std::uint32_t horse = held.order[place];
                if (horseClass(horse) == 0) setHorseClass(horse, raceClass(raceId) == 0 ? 1 : 2);
                bookSeasonPrize(horse, racePrize(raceId, place), place, raceGrade(raceId), 0, nullptr, rankOfName);
                results_.addStart(held.key, place, horse);
            }
        }
    }
}

// A start's booking: the start, a win, the prize and class earnings by the game's rules; for a
// graded win also the best grade, the G1 counts, the main wins and the sire's notable offspring.
void WorldHistory::bookSeasonPrize(std::uint32_t horse, std::uint32_t prize, std::uint32_t place, std::uint32_t grade,
                                   std::uint32_t raceGroup, const CatalogueRace* race,
                                   const std::vector<std::uint32_t>& rankOfName) {
    using namespace qv;
    CareerRecord& c = careers_[horse];
    ++c.starts;
    if (place == 0) ++c.wins;
    if (prize == 0) return;
    const std::uint32_t add = classEarningsOfPlace(prize, place, grade >= kGradeG3);
    if (isMainHorseId(horse) && add > 0) {
        addHorseClassEarnings(horse, add * 10);
        setHorseClassByEarnings(horse);
    }
    addHorsePrizeMoney(horse, prize);
    addSireProgenyEarnings(horseSire(horse), prize);
    if (place != 0 || race == nullptr) return;
    const std::uint32_t level = grade - 7;  // 1 GIII, 2 GII, 3 GI
    if (isMainHorseId(horse) && horseAge(horse) == 3) {
        if (horseBestGradeAt3(horse) < level) setHorseBestGradeAt3(horse, level);
    } else if (isMainHorseId(horse)) {
        if (horseBestGradeOlder(horse) < level) setHorseBestGradeOlder(horse, level);
    } else if (AbroadHorseRecord::BestGrade::get(horse - kMainHorseCount) < level) {
        AbroadHorseRecord::BestGrade::set(horse - kMainHorseCount, level);
    }
    if (level == 3) {
        ++c.g1Wins[raceGroup == 0 ? 0 : raceGroup == 3 ? 2 : 1];
        addOwnerG1Win(horseOwner(horse));
    }
    if (race->studImport) c.wonStudImportRace = true;
    if (race->big) bigRaceWinners_.push_back(static_cast<std::uint16_t>(horse));
    // Main wins, best rank first.
    if (race->nameId != 0xFFFF) {
        for (std::uint32_t i = 0; i < 4; ++i) {
            if (race->rank < c.mainRanks[i] || c.mainWins[i] == 0xFFFF) {
                for (std::uint32_t j = 3; j > i; --j) {
                    c.mainWins[j] = c.mainWins[j - 1];
                    c.mainRanks[j] = c.mainRanks[j - 1];
                }
                c.mainWins[i] = static_cast<std::uint16_t>(race->nameId);
                c.mainRanks[i] = static_cast<std::uint16_t>(race->rank);
                break;
            }
        }
    }
    // The sire's notable offspring: the winner of his best-ranked race.
    const std::uint32_t sire = horseSire(horse);
    const std::uint32_t current = sireNotableOffspringRace(sire);
    if (race->nameId != 0xFFFF && (!races_.isKnownName(current) || rankOfName[current] >= race->rank)) {
        setSireNotableOffspringRace(sire, race->nameId);
        setSireNotableOffspringNameId(sire, 0, horseNameId(horse, 0));
        setSireNotableOffspringNameId(sire, 1, horseNameId(horse, 1));
    }
}

}  // namespace kit
