/*
 * Turns the starts of a simulated season into stored race results, one month at a time.
 * beginSeason sets how many years back the season lies, beginMonth lays out the month's calendar
 * races, addStart puts horses into them and endMonth writes the fields that are large enough.
 * fieldClassRaces shares class runners among the same races, but only returns the fields and
 * records nothing. For a season 0 years ago the starts are gathered, yet neither the records nor
 * the horses' result chains are written.
 */
#include "tools/kit/WorldResults.h"

#include <algorithm>

#include "engine/Random.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/world/WeightsCarried.h"
#include "race/rules/RunnerTable.h"
#include "world/HorseRecords.h"
#include "world/Trainers.h"

namespace kit {

namespace {

// Marks a calendar slot without a race this month and, in fieldClassRaces, an entry for which no
// race was found.
constexpr std::uint32_t kNoMonthRace = 0xFFFFFFFFu;
constexpr std::uint32_t kLastHomeArea = 2;
constexpr std::uint32_t kLastArea = 5;
constexpr std::uint32_t kNumbersOfADay = 14;

// The jockey a result names: the horse's own, else one of its trainer's.
std::uint32_t resultJockey(std::uint32_t horse) {
    using namespace qv;
    // The trainer's regular jockey in position 0 is tried before the stable jockey, who is the
    // last resort.
    if (isValidJockeyId(horseJockey(horse))) return horseJockey(horse);
    const std::uint32_t trainer = horseTrainer(horse);
    if (isValidJockeyId(trainerRegularJockey(trainer, 0))) return trainerRegularJockey(trainer, 0);
    return trainerStableJockey(trainer);
}

// The weight a result records: the horse's, or its ideal weight before it has one.
std::uint32_t resultBodyWeight(std::uint32_t horse) {
    using namespace qv;
    return horseBodyWeightCode(horse) != 0 ? horseBodyWeight(horse) : weightKgOfCode(horseIdealWeightCode(horse));
}

// The going: mostly good, now and then soft or heavy; a day of rain when it is not good.
std::uint32_t drawGoing() {
    // Of the draws 0 to 99, 70 give going 0, 15 give 1, 10 give 2 and 5 give 3; so 84 gives 1 and
    // 85 gives 2.
    const std::uint32_t r = qv::randomBelow(100);
    return r < 70 ? 0 : r < 85 ? 1 : r < 95 ? 2 : 3;
}

}  // namespace

// Has to come before the season's starts: addStart and endMonth read yearsAgo_ to decide whether
// to write, and writeRace uses it to pick the year of the record.
void SeasonResults::beginSeason(std::uint32_t yearsAgo) { yearsAgo_ = yearsAgo; }

// Drops the races of the month before, so endMonth has to run first if they are to be stored.
void SeasonResults::beginMonth(std::uint32_t month) {
    using namespace qv;
    races_.clear();
    raceOfSlot_.assign(kRaceSlotCount, kNoMonthRace);
    for (auto& list : homeClassRaces_) list.clear();
    for (const RaceKey key : calendarRaceKeys(month)) {
        const std::uint32_t index = static_cast<std::uint32_t>(races_.size());
        // Slots lead to races by index, not by pointer, since races_ may move its elements as it
        // grows.
        raceOfSlot_[raceSlotOfKey(key)] = index;
        MonthRace r;
        r.key = key;
        r.race = raceOfKey(key);
        r.horses.fill(static_cast<std::uint16_t>(kNoHorse));
        r.previous.fill(kNoRaceKey);
        const std::uint32_t raceClassCode = raceClass(r.race);
        // Races abroad, on local tracks and of higher classes stay out of the pools, but they can
        // still take starts through addStart.
        if (key.area() <= kLastHomeArea && raceClassCode < kClassRaceClasses)
            homeClassRaces_[raceClassCode].push_back(index);
        races_.push_back(r);
    }
}

// Entries are placed in three passes: winners, the other runners, then those of fields too small
// to hold. An entry that no race takes is missing from the result, so callers cannot count on
// getting every horse back. A class code without a pool gives an empty list.
std::vector<HeldRace> SeasonResults::fieldClassRaces(std::uint32_t raceClassCode,
                                                     const std::vector<ClassEntry>& entries) const {
    using namespace qv;
    std::vector<HeldRace> held;
    if (raceClassCode >= homeClassRaces_.size()) return held;
    const std::vector<std::uint32_t>& pool = homeClassRaces_[raceClassCode];
    std::vector<std::vector<std::uint32_t>> fields(pool.size());  // entries by race of the pool
    // Age and sex have to fit, and a foreign-bred horse is admitted to mixed races only.
    const auto admits = [&](std::uint32_t r, const ClassEntry& e) {
        const RaceId race = races_[pool[r]].race;
        return raceAgeFits(race, horseAge(e.horse)) && raceSexFits(race, horseSex(e.horse)) &&
               (!isForeignBredHorse(e.horse) || isMixedRace(race) != 0);
    };
    // Into the admitting race with the fewest runners among those with at least `least` and
    // room left; else, when it may open one, into an empty one drawn. False when none takes it.
    const auto enter = [&](std::uint32_t e, std::uint32_t least, bool open) {
        // On equal sizes the earlier race of the pool wins, as only a smaller field replaces best.
        // With fields of 5, 3 and 3 that all admit the entry, the second is chosen.
        std::uint32_t best = kNoMonthRace;
        for (std::uint32_t r = 0; r < pool.size(); ++r) {
            const std::size_t size = fields[r].size();
            if (size < least || size >= kResultPlaces || !admits(r, entries[e])) continue;
            if (best == kNoMonthRace || size < fields[best].size()) best = r;
        }
        if (best == kNoMonthRace && open) {
            std::vector<std::uint32_t> empty;
            for (std::uint32_t r = 0; r < pool.size(); ++r) {
                if (fields[r].empty() && admits(r, entries[e])) empty.push_back(r);
            }
            if (!empty.empty()) best = empty[randomBelow(static_cast<std::uint32_t>(empty.size()))];
        }
        if (best == kNoMonthRace) return false;
        fields[best].push_back(e);
        return true;
    };
    // A winner opens a race of its own (no race with runners has as many as a full field and
    // room), else it joins one.
    const auto count = static_cast<std::uint32_t>(entries.size());
    // Winners go first, so that as many races as possible get just one before the other runners
    // fill them.
    for (std::uint32_t e = 0; e < count; ++e) {
        if (entries[e].drawnPlace == 0 && !enter(e, kResultPlaces, true)) enter(e, 1, false);
    }
    for (std::uint32_t e = 0; e < count; ++e) {
        // These join a race that already has runners and open an empty one only when no such race
        // takes them.
        if (entries[e].drawnPlace != 0) enter(e, 1, true);
    }
    // Races short of a field are called off, the smallest first; their runners join the held ones.
    std::vector<std::uint32_t> order(pool.size());
    // The order is fixed by the sizes before any field is called off. It stays right for the short
    // fields, because moved runners only join fields that already have kMinRunnersToHold.
    for (std::uint32_t r = 0; r < pool.size(); ++r) order[r] = r;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return fields[a].size() < fields[b].size(); });
    for (const std::uint32_t r : order) {
        if (fields[r].empty() || fields[r].size() >= kMinRunnersToHold) continue;
        // The runners are taken out before they are entered again, because enter adds to the same
        // fields. Two short fields are never merged, and a runner that finds no room in a held
        // race drops out.
        const std::vector<std::uint32_t> runners = std::move(fields[r]);
        fields[r].clear();
        for (const std::uint32_t e : runners) enter(e, kMinRunnersToHold, false);
    }
    for (std::uint32_t r = 0; r < pool.size(); ++r) {
        if (fields[r].empty()) continue;
        std::vector<std::uint32_t>& field = fields[r];
        // The drawn place decides first and strength only splits equals: places 0, 1, 1 with
        // strengths 50, 40, 60 finish as 50, 60, 40. Full ties keep the order in which the runners
        // joined.
        std::stable_sort(field.begin(), field.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (entries[a].drawnPlace != entries[b].drawnPlace) return entries[a].drawnPlace < entries[b].drawnPlace;
            return entries[a].strength > entries[b].strength;
        });
        HeldRace race{races_[pool[r]].key, {}};
        for (const std::uint32_t e : field) race.order.push_back(entries[e].horse);
        held.push_back(std::move(race));
    }
    return held;
}

// Places count from 0. The caller has to fill them without gaps or repeats, since runners counts
// the calls and writeRace reads that many places from the front. A start in a race not on this
// month's calendar, or at a place past kResultPlaces, is ignored.
void SeasonResults::addStart(qv::RaceKey key, std::uint32_t place, std::uint32_t horse) {
    using namespace qv;
    const std::uint32_t slot = raceSlotOfKey(key);
    if (!isRaceSlot(slot) || raceOfSlot_[slot] == kNoMonthRace || place >= kResultPlaces) return;
    MonthRace& r = races_[raceOfSlot_[slot]];
    r.horses[place] = static_cast<std::uint16_t>(horse);
    ++r.runners;
    // Such a start still counts in the field, but no chain is kept for it.
    if (yearsAgo_ == 0 || !isMainOrAbroadHorseId(horse)) return;
    // The chain runs from the newest start back; each link's year field is the horse's age then.
    r.previous[place] = horseLatestResult(horse);
    // The age goes into a copy, because r.key is still needed unchanged to find the record when
    // the race is written.
    RaceKey latest = r.key;
    latest.setYear(horseAge(horse));
    // Comes after the old link was saved in r.previous; the other way round, the race would name
    // itself as the previous one.
    setHorseLatestResult(horse, latest);
}

// Smaller fields are left unwritten. The races stay in memory until the next beginMonth.
void SeasonResults::endMonth() {
    if (yearsAgo_ == 0) return;
    for (const MonthRace& r : races_) {
        if (r.runners >= qv::kMinRunnersToHold) writeRace(r);
    }
}

// Lists the month's races in the order week, area, day, number, each slot once. beginMonth numbers
// its races in this order, so a change here also changes which race a random draw picks.
std::vector<qv::RaceKey> calendarRaceKeys(std::uint32_t month) {
    using namespace qv;
    std::vector<RaceKey> keys;
    std::vector<bool> seen(kRaceSlotCount, false);
    for (std::uint32_t week = 0; week < 4; ++week) {
        for (std::uint32_t area = 0; area <= kLastArea; ++area) {
            for (std::uint32_t day = 0; day < 2; ++day) {
                for (std::uint32_t number = 0; number < kNumbersOfADay; ++number) {
                    if (!isOpenTablePosition(area, month, week, day, number)) continue;
                    const RaceKey key = raceKeyAt(area, month, week, day, number);
                    const std::uint32_t slot = raceSlotOfKey(key);
                    // isRaceSlot has to be tested before seen[slot], which has room for real slots
                    // only.
                    if (!isValidRaceId(raceOpenAt(area, month, week, day, number)) || !isRaceSlot(slot) || seen[slot]) {
                        continue;
                    }
                    seen[slot] = true;
                    keys.push_back(key);
                }
            }
        }
    }
    return keys;
}

// Exchanges two horse ids in the stored results of every month and year kept. The month still held
// in races_ and the horses' own latest-result links are not touched.
void SeasonResults::swapHorses(std::uint32_t a, std::uint32_t b) {
    using namespace qv;
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (const RaceKey key : calendarRaceKeys(month)) {
            for (std::uint32_t yearsAgo = 0; yearsAgo < kResultPlaneCount; ++yearsAgo) {
                for (std::uint32_t p = 0; p < kResultPlaces; ++p) {
                    // Read once for both tests, so an entry just changed from a to b is not
                    // changed back by the second one.
                    const std::uint32_t h = resultHorseAt(key, p, yearsAgo);
                    if (h == a) setResultHorseAt(key, p, b, yearsAgo);
                    if (h == b) setResultHorseAt(key, p, a, yearsAgo);
                }
            }
        }
    }
}

void SeasonResults::writeRace(const MonthRace& r) const {
    using namespace qv;
    // The field holds the places 0 to runners - 1, each once.
    const std::uint32_t runners = r.runners;
    std::vector<std::uint16_t> field(r.horses.begin(), r.horses.begin() + runners);
    // Cleared before anything is set, since only the places below runners are written afterwards.
    clearResultRecord(r.key, yearsAgo_);
    setResultRunnerCount(r.key, runners, yearsAgo_);
    const std::uint32_t going = drawGoing();
    setResultGoing(r.key, going, yearsAgo_);
    // Good going gets weather 0 or 1, any other going 2, so the two never contradict each other.
    const std::uint32_t weather = going == 0 ? randomBelow(2) : 2;
    setResultWeather(r.key, weather, yearsAgo_);
    const std::uint32_t margin = 1 + randomBelow(10);
    setResultWinnerMargin(r.key, margin, yearsAgo_);

    std::vector<std::uint32_t> weights(field.size());
    // The weights come back in the order of field, so weights[p] belongs to the horse at place p.
    fieldWeights(r.race, r.key.area(), field.data(), weights.data(), static_cast<std::uint32_t>(field.size()));
    // Horse numbers drawn over the whole field; the favourites by ability.
    std::vector<std::uint32_t> numbers(runners);
    for (std::uint32_t i = 0; i < runners; ++i) numbers[i] = i;
    // Shuffles by swapping from the end, so each number from 0 to runners - 1 is given once. With
    // three runners, index 2 swaps with one of 0 to 2, then index 1 with 0 or 1.
    for (std::uint32_t i = runners; i > 1; --i) std::swap(numbers[i - 1], numbers[randomBelow(i)]);
    std::vector<std::uint16_t> byAbility = field;
    // The list starts in finishing order and the sort is stable, so of two equally able horses the
    // better placed is the stronger favourite.
    std::stable_sort(byAbility.begin(), byAbility.end(),
                     [](std::uint16_t a, std::uint16_t b) { return horseAbility(a) > horseAbility(b); });
    // The winner gets 5 to 24 and each later place 1 to 4 more, up to 254: a winner on 12 and a
    // draw of 2 put the second on 15. Below that cap no two places share a time.
    std::uint32_t time = 5 + randomBelow(20);
    for (std::uint32_t p = 0; p < runners; ++p) {
        if (p > 0) time = std::min<std::uint32_t>(time + 1 + randomBelow(4), 254);
        const std::uint32_t horse = r.horses[p];
        // The position in byAbility is the popularity, 0 for the ablest. The search finds the
        // horse because byAbility holds the same runners as the field.
        const auto favourite = std::find(byAbility.begin(), byAbility.end(), horse) - byAbility.begin();
        setResultEntryAt(r.key, p,
                         {.horse = horse,
                          .previousRace = r.previous[p],
                          .jockey = resultJockey(horse),
                          .timeOffset = time,
                          .bodyWeightKg = resultBodyWeight(horse),
                          .weightCarriedKg = weights[p],
                          .runClass = horseRunningStyle(horse),
                          .horseNumber = numbers[p],
                          .popularity = static_cast<std::uint32_t>(favourite)},
                         yearsAgo_);
    }
}

}  // namespace kit
