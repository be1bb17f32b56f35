// The next-race planners of the player's horses of the middle classes: their own class first,
// distances by a window that widens as the horse matures, and the trainer's race policy and
// stable region shaping the choice. Newcomers and open-class horses use the computer planners.
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/NextRacePlanning.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Until the end of June of the age-4 year.
constexpr std::uint32_t kYoungForDistanceUntil = 216;

// Windows B (young) and C (mature).
constexpr DistanceBand kYoungWindow[] = {{1600, 1000, 1600}, {2000, 1000, 2000}, {2600, 1600, 3600}, {0xFFFFFFFFu, 1600, 3600}};
// It differs from the young window in the second and last bands: an ideal of 1800 takes 1200 to
// 2200 here against 1000 to 2000 there, and an ideal of 2600 or more loses the races below 2000
// metres. The bands must stay in rising order of their limit, since the first one that holds the
// ideal decides.
constexpr DistanceBand kMatureWindow[] = {{1600, 1000, 1600}, {2000, 1200, 2200}, {2600, 1600, 3600}, {0xFFFFFFFFu, 2000, 3600}};

// The home tracks of a stable region, by track id.
constexpr std::uint32_t kEastTracks[] = {2, 4, 5, 6, 7, 9};
// Tracks 2, 6 and 7 stand in both lists, so they count as home for either region.
constexpr std::uint32_t kWestTracks[] = {0, 1, 2, 3, 6, 7, 8};

// A region other than 0 or 1 gets an empty list and so has no home track. The steps that ask for a
// home track then find nothing, and the choice falls to the later steps, which do not ask.
bool isRegionTrack(std::uint32_t region, std::uint32_t track) {
    const std::span<const std::uint32_t> tracks = region == 0   ? std::span<const std::uint32_t>(kEastTracks)
                                                  : region == 1 ? std::span<const std::uint32_t>(kWestTracks)
                                                                : std::span<const std::uint32_t>();
    for (const std::uint32_t t : tracks) {
        if (t == track) return true;
    }
    return false;
}

// The predicates receive only a key and a horse, so whatever else they need passes through this
// shared context.
PlanningContext& ctx() { return planningContext(); }

// Age, month and week become one count of weeks, with 48 to a year and 4 to a month. At age 4,
// month 5 and week 3 give 192 + 20 + 3 = 215, still young; month 6 and week 0 give 216, which is
// mature.
bool isYoungForDistance(std::uint32_t horse) {
    return horseAge(horse) * 48 + currentMonth() * 4 + currentWeek() < kYoungForDistanceUntil;
}

// Has to run before the steps, because the step tables here have no `prepare` of their own and
// their predicates would otherwise read what an earlier planner left. It does not set latestArea;
// the one planner here that needs that field writes it itself.
void writeContext(std::uint32_t horse) {
    const std::uint32_t trainer = horseTrainer(horse);
    ctx().policy = trainerRacePolicy(trainer);
    ctx().region = trainerRegion(trainer);
    ctx().youngForDistance = isYoungForDistance(horse);
    ctx().surface = surfaceKindOf(horse);
}

// The young or mature choice comes from the context, but the ideal distance is worked out from the
// horse argument, so both must belong to the same horse.
bool fitsWindow(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return fitsDistanceBands(ctx().youngForDistance ? std::span<const DistanceBand>(kYoungWindow)
                                           : std::span<const DistanceBand>(kMatureWindow),
                    horseIdealDistance(horse), raceDistance(raceOf(key)));
}
// A turf-only horse takes turf races only, a dirt-only horse dirt races only.
bool surfaceMatches(RaceKey key) {
    using namespace plan_steps;
    if (ctx().surface == kTurfOnly) return isTurfRace(raceOf(key));
    if (ctx().surface == kDirtOnly) return isDirtRace(raceOf(key));
    return true;
}
bool onRegionTrack(RaceKey key) { return isRegionTrack(ctx().region, raceKeyTrack(key)); }

// The trainer's policy prefers the other home area (遠征好き) or the local venues (裏路線好き).
std::uint32_t areaPriority(RaceKey key) {
    const std::uint32_t area = key.area();
    if (ctx().policy == 1) {
        // A region other than 0 or 1 has no opposite area, so this policy then marks no race.
        const bool otherArea = (ctx().region == 0 && area == 1) || (ctx().region == 1 && area == 0);
        return otherArea ? kPriorityBit : 0;
    }
    if (ctx().policy == 2) return area == 2 ? kPriorityBit : 0;
    return 0;
}
// Unlike surfaceMatches this refuses nothing: a race on the other surface keeps its plain score
// and can still win when no preferred one is found. A horse of any surface gets no mark.
std::uint32_t surfacePriority(RaceKey key) {
    using namespace plan_steps;
    const bool preferred = (ctx().surface == kTurfOnly && isTurfRace(raceOf(key))) ||
                           (ctx().surface == kDirtOnly && isDirtRace(raceOf(key)));
    return preferred ? kPriorityBit : 0;
}

// The mark is added only to an accepted race, since a refused one must stay exactly 0. Entrant
// scores run from 1 to 3841 and leave bit 31 free: a marked race with 5 planned entrants (3836
// plus the bit) beats an unmarked empty one (3841).
std::uint32_t byEntrantsArea(bool ok, RaceKey key) { return ok ? entrantScore(key) | areaPriority(key) : 0; }
std::uint32_t byEntrantsSurface(bool ok, RaceKey key) { return ok ? entrantScore(key) | surfacePriority(key) : 0; }

// --- Upper class (1600万下) -------------------------------------------------------------------

std::uint32_t windowSurfaceByArea(RaceKey key, std::uint32_t horse) {
    return byEntrantsArea(fitsWindow(key, horse) && surfaceMatches(key), key);
}
// Its step searches without kOwnClass, so the grade test here is what keeps ＧⅢ and better races
// out. The surface is only a preference.
std::uint32_t belowGradedBySurface(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return byEntrantsSurface(!raceGradeAtLeast(raceOf(key), kGradeG3) && fitsWindow(key, horse), key);
}
// A turf horse accepts fields of up to 15, a dirt horse up to 10.
std::uint32_t windowSurfaceSmallField(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    // Only the one-surface table uses this predicate, so the second limit applies to dirt horses.
    const bool small = ctx().surface == kTurfOnly ? planned(key) < 16 : planned(key) <= 10;
    return fitsWindow(key, horse) && surfaceMatches(key) && small ? 1 : 0;
}
std::uint32_t windowByArea(RaceKey key, std::uint32_t horse) { return byEntrantsArea(fitsWindow(key, horse), key); }
std::uint32_t belowGradedByArea(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return byEntrantsArea(!raceGradeAtLeast(raceOf(key), kGradeG3) && fitsWindow(key, horse), key);
}
// Used with kFirst, where the earliest accepted race is taken, so a plain 1 is enough and no
// ranking is needed.
std::uint32_t windowUpTo10(RaceKey key, std::uint32_t horse) {
    return fitsWindow(key, horse) && plan_steps::planned(key) <= 10 ? 1 : 0;
}

// The search loosens step by step: own class in weeks b + 4 to b + 6, then any class below ＧⅢ in b
// + 4 to b + 8, then the first own-class race with a small field from b + 9 on. For a one-surface
// horse the middle step also admits the other surface, and the last one forbids it again.
void planPlayerUpperClassRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kUpperOneSurface[] = {{4, 3, windowSurfaceByArea, kBest | kOwnClass},
                                                    {4, 5, belowGradedBySurface, kBest},
                                                    {9, kRest, windowSurfaceSmallField, kFirst | kOwnClass}};
    static constexpr PlanStep kUpperAnySurface[] = {{4, 3, windowByArea, kBest | kOwnClass},
                                                    {4, 5, belowGradedByArea, kBest},
                                                    {9, kRest, windowUpTo10, kFirst | kOwnClass}};
    writeContext(horse);
    const bool one = ctx().surface != kAnySurface;
    // If no step finds a race, the empty key still goes to storeNextRace, which clears the old
    // plan.
    storeNextRace(horse, one ? runPlanSteps(horse, b, kUpperOneSurface) : runPlanSteps(horse, b, kUpperAnySurface));
}

// --- The middle classes -------------------------------------------------------------------------

std::uint32_t homeTrackSurfaceByArea(RaceKey key, std::uint32_t horse) {
    return byEntrantsArea(fitsWindow(key, horse) && onRegionTrack(key) && surfaceMatches(key), key);
}
// The fallback to homeTrackSurfaceByArea: the track is still required, but the surface only raises
// the score.
std::uint32_t homeTrackBySurface(RaceKey key, std::uint32_t horse) {
    return byEntrantsSurface(fitsWindow(key, horse) && onRegionTrack(key), key);
}
std::uint32_t windowSurfaceUpTo10(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    return fitsWindow(key, horse) && surfaceMatches(key) && planned(key) <= 10 ? 1 : 0;
}
std::uint32_t homeTrackByArea(RaceKey key, std::uint32_t horse) {
    return byEntrantsArea(fitsWindow(key, horse) && onRegionTrack(key), key);
}

// A one-surface horse looks at home tracks in weeks b + 3 to b + 6 on its own surface, then in b +
// 3 to b + 8 on either. A horse of any surface drops the home track in its second step instead,
// over b + 4 to b + 8. Both end with the first small field from b + 9 on, at any track.
void planPlayerClassRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kClassOneSurface[] = {{3, 4, homeTrackSurfaceByArea, kBest | kOwnClass},
                                                    {3, 6, homeTrackBySurface, kBest | kOwnClass},
                                                    {9, kRest, windowSurfaceUpTo10, kFirst | kOwnClass}};
    static constexpr PlanStep kClassAnySurface[] = {{3, 4, homeTrackByArea, kBest | kOwnClass},
                                                    {4, 5, windowByArea, kBest | kOwnClass},
                                                    {9, kRest, windowUpTo10, kFirst | kOwnClass}};
    writeContext(horse);
    const bool one = ctx().surface != kAnySurface;
    storeNextRace(horse, one ? runPlanSteps(horse, b, kClassOneSurface) : runPlanSteps(horse, b, kClassAnySurface));
}

std::uint32_t openOrG3SmallField(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    // Passes grades 7 and 8 only. An invalid race fails the first test, so the negated second one
    // cannot let it in.
    const bool grade = raceGradeAtLeast(race, kGradeOpen) && !raceGradeAtLeast(race, kGradeG2);
    return byEntrantsArea(grade && fitsWindow(key, horse) && planned(key) <= 8, key);
}
std::uint32_t playerWindowByEntrants(RaceKey key, std::uint32_t horse) {
    return fitsWindow(key, horse) ? entrantScore(key) : 0;
}
// Sets no limit on the field, so the closing search that uses it can fail only for want of an
// own-class race at a fitting distance.
std::uint32_t inWindow(RaceKey key, std::uint32_t horse) { return fitsWindow(key, horse) ? 1 : 0; }
// Passes grades 8 and 9 with up to 10 planned entrants. It ignores the horse, so neither distance
// nor surface counts in the step that uses it.
std::uint32_t gradedNotG1SmallField(RaceKey key, std::uint32_t) {
    using namespace plan_steps;
    const RaceId race = raceOf(key);
    return raceGradeAtLeast(race, kGradeG3) && !isG1Race(race) && planned(key) <= 10 ? entrantScore(key) : 0;
}

void planPlayerSpringClass900Race(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kSpring900Steps[] = {{3, 3, openOrG3SmallField, kBest | kNos3To5},
                                                   {3, 3, playerWindowByEntrants, kBest | kOwnClass},
                                                   {6, kRest, inWindow, kFirst | kOwnClass}};
    // A held right comes before any search. When one is taken the next race is already stored, and
    // going on would overwrite it.
    if (takeRightTarget(horse, b, findClassicRightsRace)) return;
    writeContext(horse);
    storeNextRace(horse, runPlanSteps(horse, b, kSpring900Steps));
}

// Tries graded races in weeks b + 3 and b + 4 first, then goes through the same three searches as
// the spring planner. It does not look at held rights.
void planPlayerJuvenileClass500Race(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    static constexpr PlanStep kJuvenile500Steps[] = {{3, 2, gradedNotG1SmallField, kBest | kNo5},
                                                     {3, 3, openOrG3SmallField, kBest | kNos3To5},
                                                     {3, 3, playerWindowByEntrants, kBest | kOwnClass},
                                                     {6, kRest, inWindow, kFirst | kOwnClass}};
    writeContext(horse);
    storeNextRace(horse, runPlanSteps(horse, b, kJuvenile500Steps));
}

// Needs latestArea as well as the fields of writeContext; the area must equal that of the horse's
// latest race, while the surface is only preferred.
std::uint32_t newcomerHereBySurface(RaceKey key, std::uint32_t horse) {
    using namespace plan_steps;
    const bool here = raceClass(raceOf(key)) == 0 && key.area() == ctx().latestArea;
    return byEntrantsSurface(here && fitsWindow(key, horse), key);
}

// A newcomer that has run stays at the venue for a newcomer race until the month's end.
void planPlayerRacedNewcomerRace(std::uint32_t horse, std::uint32_t b) {
    using namespace plan_steps;
    const std::uint32_t week = currentWeek();
    const auto latest = horseLatestResult(horse);
    if (week != 3 && isValidRaceKey(latest)) {
        writeContext(horse);
        ctx().latestArea = latest.area();
        // The search starts at the fixed offset 1, not at one derived from `b`. Its length shrinks
        // as the month runs: 3 weeks in week 0, 1 in week 2, and none would be left in week 3,
        // which the test above excludes.
        const RaceKey key = findRaceForHorse(horse, 1, 3 - week, newcomerHereBySurface, kBest | kOwnClass);
        if (isValidRaceKey(key)) {
            storeNextRace(horse, key);
            return;
        }
    }
    // Reached in week 3, without a valid latest result, or when the venue has no fitting race.
    // This planner writes the context afresh.
    planPlayerClassRace(horse, b);
}

}  // namespace

// The tests on age and class must come before the switch, which would otherwise send every horse
// of class 3 or 4 to the general class planner. Each path runs one planner, and that planner
// stores the result itself.
void planPlayerHorseRace(std::uint32_t horse, std::uint32_t b) {
    const std::uint32_t age = horseAge(horse);
    const std::uint32_t cls = horseClass(horse);
    if (cls == 5) {
        // From month 7 a 4-year-old of class 5 leaves the upper-class steps for the computer
        // planner; other ages of this class keep them all year.
        if (age == 4 && currentMonth() >= 7) {
            planComputerHorseRace(horse, b);
        } else {
            planPlayerUpperClassRace(horse, b);
        }
        return;
    }
    if (age == 3 && cls == 3) {
        planPlayerJuvenileClass500Race(horse, b);
        return;
    }
    if (age == 4 && cls == 4) {
        if (currentMonth() <= 6) {
            planPlayerSpringClass900Race(horse, b);
        } else {
            planPlayerClassRace(horse, b);
        }
        return;
    }
    switch (cls) {
        case 2:
        case 3:
        case 4:
            planPlayerClassRace(horse, b);
            break;
        case 1:
            planPlayerRacedNewcomerRace(horse, b);
            break;
        // Classes 0 and 6 end here, as does any other value not named above.
        default:
            planComputerHorseRace(horse, b);
            break;
    }
}

}  // namespace qv
