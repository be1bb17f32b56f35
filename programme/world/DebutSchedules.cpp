/*
 * Gives each listed young horse its first race, one sex after the other. A filter passed to
 * findHorses picks the horses and writes their sort keys into file-level state, the sorted list is
 * cut into the groups of kGroups, and each group draws from the newcomer races of its own window.
 * chooseDebutRace then takes the best race the horse may enter, scored by one of two functions
 * depending on who owns the horse. The listing state and the static buffers are reused by each
 * pass, so the two passes must not overlap.
 */
#include "programme/world/DebutSchedules.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Regions 関東 and 関西, age 3, class 新馬 (retired horses and horses at stud are never listed).
constexpr FindFlags kYoungHomeNewcomers = kHomeRegionHorses | 0x00800000u | horseClassFlag(0);

// One slice of the sorted list: how many horses it takes, the month its window opens (counted from
// 0) and the window's length in calendar weeks.
struct DebutGroup {
    std::uint32_t size;
    std::uint32_t startMonth;
    std::uint32_t weeks;
};
// The sizes add up to 375, which is kMaxDebutsPerSex; the last group opens in month 1 of the
// following year.
constexpr std::array<DebutGroup, kDebutGroupCount> kGroups = {{{65, 6, 6}, {55, 8, 2}, {83, 9, 6}, {85, 11, 6}, {87, 1, 6}}};

constexpr std::uint32_t kDebutFilliesOnly = 2;

// The state of one run: the sex listed and the order keys the filter writes.
std::uint32_t listedSex = 0;
std::uint32_t listedCount = 0;
// Runs parallel to the horses findHorses lists: entry i is the key of the i-th horse accepted.
std::array<std::uint16_t, kHorseIdCount + 1> orderKeys{};

// Weeks are counted four to a month from 0 to 47, so month 5, week 3 gives 23.
std::uint32_t currentWeekIndex() { return currentMonth() * 4 + currentWeek(); }

// Early-maturing, speedy horses first.
std::uint32_t debutOrderKey(std::uint32_t horse) {
    // A rejected horse must not advance listedCount, or the keys would slip against the list of
    // horses.
    if (horseSex(horse) != listedSex) return 0;
    const std::uint32_t growthType = horseGrowthType(horse);
    const std::uint32_t early = growthType < 7 ? 40 * (7 - growthType) : 0;
    // The 100 keeps the key from falling below 0 as long as stamina exceeds speed by no more than
    // 100. Speed 70, stamina 50 and growth type 2 give 20 + 100 + 200 = 320; growth types from 7
    // up add nothing.
    orderKeys[listedCount++] = static_cast<std::uint16_t>(horseSpeed(horse) - horseStamina(horse) + 100 + early);
    return 1;
}

// The player's horses, then the foreign-bred ones, first within a group.
void sortByDebutPriority(std::uint16_t* horses, std::uint32_t count) {
    // One weight per horse, so count must not exceed kMaxDebutsPerSex. The weights are 110, 100,
    // 10 or 0: ownership outranks foreign breeding.
    std::array<std::uint32_t, kMaxDebutsPerSex> weights{};
    for (std::uint32_t i = 0; i < count; ++i) {
        weights[i] = (isPlayersHorse(horses[i]) ? 100u : 0u) + (isForeignBredHorse(horses[i]) ? 10u : 0u);
    }
    MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort(0, count, compareUnsigned, weights.data(), horses,
                                                                  nullptr);
}

std::uint32_t groupOffset(const DebutGroup& group) {
    const std::uint32_t now = currentWeekIndex();
    const std::uint32_t start = 4 * group.startMonth;
    if (group.startMonth > currentMonth()) return start > now ? start - now : 0;
    // The window opens next year: the rest of this year is added to the start. At week 23 the
    // group of month 1 gets 25 + 4 = 29, while the group of month 6 gets 24 - 23 = 1 from the line
    // above.
    return (48 > now ? 48 - now : 0) + start;
}

void placeHorse(std::uint32_t horse, const RaceKey* candidates) {
    const DebutScore score = isPlayersHorse(horse) ? playerDebutScore : computerDebutScore;
    setHorseNextRace(horse, chooseDebutRace(horse, score, candidates), 0);
}

void scheduleSex(std::uint32_t sex) {
    static std::array<std::uint16_t, kHorseIdCount + 1> horses;
    static std::array<RaceKey, kMaxDebutCandidates + 1> candidates;
    listedSex = sex;
    listedCount = 0;
    const std::uint32_t count = findHorses(kYoungHomeNewcomers, debutOrderKey, horses.data());
    MergeSorter<std::uint16_t, std::uint16_t, std::uint8_t>::sort(0, count, compareUnsigned, orderKeys.data(),
                                                                  horses.data(), nullptr);
    std::uint32_t group = 0;
    std::uint32_t placed = 0;
    // Only the current group's slice is sorted by priority, so an owned horse moves to the front
    // of its group but never into an earlier one.
    sortByDebutPriority(horses.data(), std::min(kGroups[0].size, count));
    listDebutRaces(groupOffset(kGroups[0]), kGroups[0].weeks, candidates.data());
    for (std::uint32_t i = 0; i < count; ++i) {
        if (placed == kGroups[group].size) {
            pumpOneMessage();
            // Horses beyond the five groups are left without a call to placeHorse.
            if (++group == kDebutGroupCount) return;
            sortByDebutPriority(horses.data() + i, std::min(kGroups[group].size, count - i));
            listDebutRaces(groupOffset(kGroups[group]), kGroups[group].weeks, candidates.data());
            placed = 0;
        }
        placeHorse(horses[i], candidates.data());
        ++placed;
    }
}

}  // namespace

void scheduleComputerHorseRaces() {
    scheduleSex(0);
    scheduleSex(1);
}

void listDebutRaces(std::uint32_t offset, std::uint32_t length, RaceKey* out) {
    std::uint32_t n = 0;
    if (offset < 48) {
        // Cuts the window before it comes round to the current week again: offset 44 with length 6
        // becomes length 3.
        if (offset + length >= 48) length = 47 - offset;
        std::uint32_t c = (offset + currentWeekIndex()) % 48;
        for (std::uint32_t k = 0; k < length; ++k, c = (c + 1) % 48) {
            const std::uint32_t month = c / 4;
            const std::uint32_t week = c % 4;
            // Skipped weeks still use up length. Six weeks from week index 24 cover month 6 and
            // half of month 7, which leaves four weeks with candidates.
            if (week > 1) continue;
            for (std::uint32_t day = 0; day < 2; ++day) {
                for (std::uint32_t area = 0; area < 3; ++area) {
                    if (!weekHasRaces(area, month, week)) continue;
                    for (std::uint32_t number = 0; number < 7; ++number) {
                        const RaceKey key = raceKeyAt(area, month, week, day, number);
                        if (isValidRaceKey(key) && raceClass(raceOfKey(key)) == 0 && n < kMaxDebutCandidates) {
                            out[n++] = key;
                        }
                    }
                }
            }
        }
    }
    out[n] = kNoRaceKey;
}

std::int32_t computerDebutScore(RaceKey key, std::uint32_t horse) {
    const std::uint32_t planned = plannedEntrantCount(key);
    // The free places sit above bit 16, and the rest stays below 65536 (0x8000 + 0x4000 + 100 at
    // most), so one free place more outweighs both bonuses together. The added 1 keeps a fully
    // subscribed race above 0 and therefore still eligible.
    std::uint32_t score = ((planned < kMaxPlannedEntrants ? kMaxPlannedEntrants - planned : 0) + 1) * 65536 +
                          randomBelow(100) + 1;
    const RaceId race = raceOfKey(key);
    const bool turfOnly = horseTurfAptitude(horse) >= 2 && horseDirtAptitude(horse) <= 1;
    const bool dirtOnly = horseDirtAptitude(horse) >= 2 && horseTurfAptitude(horse) <= 1;
    if (raceSexCondition(race) == kDebutFilliesOnly && isFemaleHorse(horse)) score |= 0x8000;
    if ((isTurfRace(race) && turfOnly) || (isDirtRace(race) && dirtOnly)) score |= 0x4000;
    return static_cast<std::int32_t>(score);
}

// The race's distance against the distances the horse's speed and stamina suit.
std::int32_t playerDebutScore(RaceKey key, std::uint32_t horse) {
    const RaceId race = raceOfKey(key);
    const auto d = static_cast<std::int32_t>(raceDistance(race));
    // The distance matching the speed: speed 60 gives 3000 - 1600 = 1400. A race of 1600 then
    // starts at 400 + 20 = 420.
    const std::int32_t e = std::max(0, 3000 - 20 * (static_cast<std::int32_t>(horseSpeed(horse)) + 20));
    std::int32_t score = d >= e ? 400 + (d - e) / 10 : 400 - (e - d) / 5;
    // The distance matching the stamina: stamina 50 gives 2400. The same race of 1600 falls 800
    // short and loses 160, ending at 260 before the bonuses.
    const std::int32_t f = 20 * (static_cast<std::int32_t>(horseStamina(horse)) + 20) + 1000;
    score += d >= f ? (d - f) / 10 : -((f - d) / 5);
    if (isDirtRace(race)) score += 20 * static_cast<std::int32_t>(horseDirtAptitude(horse));
    if (isFemaleHorse(horse) && raceSexCondition(race) == kDebutFilliesOnly) score += 50;
    const std::uint32_t area = key.area();
    const std::uint32_t region = trainerRegion(horseTrainer(horse));
    if ((area == 0 && region == 0) || (area == 1 && region == 1)) score += 50;
    return score;
}

// Scores compare signed: a distance that suits the horse so badly that its score falls below 0
// is never chosen, as the best starts at 0.
RaceKey chooseDebutRace(std::uint32_t horse, DebutScore score, const RaceKey* candidates) {
    if (!isMainHorseId(horse)) return kNoRaceKey;
    const std::uint32_t now = currentWeekIndex();
    std::int32_t best = 0;
    RaceKey bestKey = kNoRaceKey;
    // The list ends at the first invalid key, so candidates must be closed with kNoRaceKey as
    // listDebutRaces does.
    for (const RaceKey* p = candidates; isValidRaceKey(*p); ++p) {
        RaceKey key = *p;
        // The year has to be set before canEnterRace and the score see the key, and it stays in
        // the key returned.
        key.setYear(key.month() * 4 + key.week() < now ? 4 : 3);
        if (canEnterRace(key, horse) == 0) continue;
        const std::int32_t s = score(key, horse);
        if (s <= 0) continue;
        // A tie is settled by a fresh draw at each equal race, so later ones are favoured: of
        // three equal races the last wins half the time, the others a quarter each.
        if (s > best || (s == best && chancePercent(50) != 0)) {
            best = s;
            bestKey = key;
        }
    }
    return bestKey;
}

}  // namespace qv
