/*
 * Building blocks for choosing a horse's next race: scores that rank candidate races, surface and
 * distance tests, a runner for tables of search steps, and lookups for races a horse holds a right
 * to. Searches go through findRaceForHorse and hand back a key, with kNoRaceKey when nothing fits;
 * only storeNextRace writes the result to the horse. The planning context and the wanted right
 * kind are shared file-level state, so they must be set before the search that reads them.
 */
#include "programme/world/NextRacePlanning.h"

#include "RaceKeys.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr std::uint32_t kCheapestPrizeBase = 100000;
// The fixed race of right 2 (race_key::ClassicMile) is run at age 4.
constexpr std::uint32_t kRight2RaceAge = 4;

PlanningContext thePlanningContext;

// The right kind the current right search looks for.
std::uint32_t wantedRightKind = 4;

// The search callback has no parameter for the right kind, so findRightRace passes it through
// wantedRightKind.
std::uint32_t hasWantedRightKind(RaceKey key, std::uint32_t) {
    return raceRightKind(raceOfKey(key)) == wantedRightKind ? 1 : 0;
}

// The race of a held right of that kind: on a weekday this week's first, then from next week on.
RaceKey findRightRace(std::uint32_t horse, std::uint32_t kind) {
    wantedRightKind = kind;
    RaceKey key = kNoRaceKey;
    if (currentDayPhase() == kWeekday) key = findRaceForHorse(horse, 0, 1, hasWantedRightKind, kFindFirst);
    if (!isValidRaceKey(key)) key = findRaceForHorse(horse, 1, kRestOfCalendar, hasWantedRightKind, kFindFirst);
    // The year of a key holds the horse's age, and it is set only on a race that was found.
    if (isValidRaceKey(key)) key.setYear(horseAge(horse));
    return key;
}

// The order of kinds is the priority: a held right whose search finds no race falls through to the
// next kind.
RaceKey findFirstHeldRightRace(std::uint32_t horse, std::span<const std::uint32_t> kinds) {
    for (const std::uint32_t kind : kinds) {
        if (!inRaceRightList(kind, horse)) continue;
        const RaceKey key = findRightRace(horse, kind);
        if (isValidRaceKey(key)) return key;
    }
    return kNoRaceKey;
}

}  // namespace

// Fewer planned entrants score higher. A full race still scores 1, and the guard keeps the
// unsigned subtraction from wrapping.
std::uint32_t entrantScore(RaceKey key) {
    const std::uint32_t planned = plannedEntrantCount(key);
    return (planned < kMaxPlannedEntrants ? kMaxPlannedEntrants - planned : 0) + 1;
}

// Cheaper races score higher: a prize of 40000 gives 60000 * 100 plus a small random part that
// separates equal prizes. From 100000 upwards only the random part remains.
std::uint32_t prizeScore(RaceId race) {
    const std::uint32_t prize = racePrize(race, 0);
    const std::uint32_t cheapness = prize < kCheapestPrizeBase ? kCheapestPrizeBase - prize : 0;
    return cheapness * 100 + randomBelow(99) + 1;
}

std::uint32_t randomScore() { return randomBelow(100) + 1u; }

std::uint32_t trainerPolicyOf(std::uint32_t horse) { return trainerRacePolicy(horseTrainer(horse)); }

std::uint32_t policyScore(RaceKey key, std::uint32_t horse) {
    return trainerPolicyOf(horse) == 2 ? prizeScore(raceOfKey(key)) : entrantScore(key);
}

// Speed above 100 counts as 100, so the unsigned subtraction cannot wrap. Speed 70 and stamina 50
// give (30 + 50 + 100) * 10 = 1800.
std::uint32_t horseIdealDistance(std::uint32_t horse) {
    const std::uint32_t speed = horseSpeed(horse);
    return ((speed < 100 ? 100 - speed : 0) + horseStamina(horse) + 100) * 10;
}

bool isTurfCapable(std::uint32_t horse) { return horseTurfAptitude(horse) >= 2; }
bool isDirtCapable(std::uint32_t horse) { return horseDirtAptitude(horse) >= 2; }

// A horse capable on neither surface gets kAnySurface, just like one capable on both.
SurfaceKind surfaceKindOf(std::uint32_t horse) {
    const bool turf = isTurfCapable(horse);
    const bool dirt = isDirtCapable(horse);
    if (turf && !dirt) return kTurfOnly;
    if (dirt && !turf) return kDirtOnly;
    return kAnySurface;
}

// Only the first band whose limit exceeds the ideal decides, so bands must be in ascending order.
// In the home table an ideal of 1800 misses the 1800 band and accepts 1400 to 2200.
bool fitsDistanceBands(std::span<const DistanceBand> bands, std::uint32_t ideal, std::uint32_t distance) {
    for (const DistanceBand& band : bands) {
        if (ideal < band.below) return distance >= band.shortest && distance <= band.longest;
    }
    return false;
}

bool fitsDistanceHome(std::uint32_t ideal, std::uint32_t distance) {
    static constexpr DistanceBand kHomeWindow[] = {{1300, 1000, 1600}, {1600, 1000, 1700}, {1800, 1200, 2000},
                                                   {2000, 1400, 2200}, {2600, 1800, 3600}, {0xFFFFFFFFu, 2200, 3600}};
    return fitsDistanceBands(kHomeWindow, ideal, distance);
}

PlanningContext& planningContext() { return thePlanningContext; }

// Steps run in table order and the first valid key ends the search, so preferred steps must come
// first.
RaceKey runPlanSteps(std::uint32_t horse, std::uint32_t b, std::span<const PlanStep> steps) {
    for (const PlanStep& step : steps) {
        if (step.applies != nullptr && !step.applies(horse)) continue;
        // Runs before the ceiling and the search, so both see whatever it sets up.
        if (step.prepare != nullptr) step.prepare();
        const std::uint32_t ceiling = step.plannedCeiling != nullptr ? step.plannedCeiling() : kNoPlannedCeiling;
        const RaceKey key = findRaceForHorse(horse, b + step.first, step.weeks, step.accept, step.mode, ceiling);
        if (isValidRaceKey(key)) return key;
    }
    return kNoRaceKey;
}

void storeNextRace(std::uint32_t horse, RaceKey key) { setHorseNextRace(horse, key, 0); }

bool tryTargetRace(std::uint32_t horse, RaceKey key, std::int32_t min, std::int32_t max) {
    // Signed arithmetic is needed because a race earlier in the calendar gives a negative
    // difference. For age 3, month 10 week 1 against month 9 week 3 is 41 - 39 = 2 weeks.
    const auto s = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    const std::uint32_t age = horseAge(horse);
    key.setYear(age);
    // The year term counts from age 3, not from the horse's age now: a 4-year-old's race of
    // this calendar year counts 48 weeks further.
    const std::int32_t weeks =
        s(key.month() * 4 + key.week()) - s(currentMonth() * 4 + currentWeek()) + 48 * (s(age) - 3);
    if (weeks < min || weeks > max) return false;
    storeNextRace(horse, key);
    return true;
}

RaceKey findInvitedRightsRace(std::uint32_t horse) {
    static constexpr std::uint32_t kKinds[] = {3, 1, 0};
    return findFirstHeldRightRace(horse, kKinds);
}

RaceKey findClassicRightsRace(std::uint32_t horse) {
    static constexpr std::uint32_t kKinds[] = {1, 0};
    const RaceKey key = findFirstHeldRightRace(horse, kKinds);
    if (isValidRaceKey(key) || !inRaceRightList(kClassicMileRight, horse)) return key;
    // Right 2 leads to a fixed race without a search, so its own week has to be ruled out here on
    // weekdays.
    if (currentDayPhase() == kWeekday && race_key::ClassicMile.month() == currentMonth() &&
        race_key::ClassicMile.week() == currentWeek()) {
        return kNoRaceKey;
    }
    RaceKey fixed = race_key::ClassicMile;
    fixed.setYear(kRight2RaceAge);
    return fixed;
}

// With b = 0 the minimum is 1, so a 3-year-old's race in the current week counts 0 and is refused.
// On false the stored next race is left as it was.
bool takeRightTarget(std::uint32_t horse, std::uint32_t b, RaceKey (*finder)(std::uint32_t)) {
    const RaceKey key = finder(horse);
    return isValidRaceKey(key) && tryTargetRace(horse, key, static_cast<std::int32_t>(b) + 1, kNoUpperBound);
}

}  // namespace qv
