/*
 * Turns a course choice or a series row, together with the roster, into a race ready to run. Both
 * set-ups follow one path: draw the order of runners and the weather, write the conditions of the
 * single stand-alone race, store a race index in each roster entry, then copy the entries into the
 * runner slots by those indexes. That race is shared state, so a new set-up replaces the last one.
 * A custom race takes its course as given, so the choice has to go through the validation first.
 * The series tables also drive the eligibility, weight and points rules.
 */
#include "versus/rules/VersusRaces.h"

#include "RaceKeys.h"
#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeightsCarried.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"

namespace qv {

using namespace plat::literals;

namespace {

// The groups of the course choice: the home tracks, the local, the North American, the
// European and the overseas cup's.
constexpr TrackRange kTrackGroups[kTrackGroupCount] = {
    kHomeTracks, kLocalTracks, kNorthAmericanTracks, kEuropeanTracks, {kOverseasCupTrack, kOverseasCupTrack}};

// A weather code's odds are the slots it fills: code 0 stands in four of the ten, code 3 in one.
// The length has to match the 10 that randomWeather draws below.
constexpr std::uint8_t kRandomWeatherTable[10] = {0, 2, 0, 3, 1, 0, 1, 2, 0, 1};

// The limit is both the index into kLimitTexts and the case tested in isEligibleForSeries, so the
// three change together. Keys are filled from the front and padded with kNoRaceKey, because
// counting stops at the first gap.
struct SeriesKind {
    const char* name;
    std::uint32_t limit;
    RaceKey keys[kSeriesMaxRaces];
};

// The row number is the series kind that callers pass, so moving a row changes the meaning of a
// kind.
const SeriesKind kSeries[kSeriesKinds] = {
    {"三冠対決"_sj,
     1,
     {race_key::ColtsFirstLeg, race_key::ColtsSecondLeg, race_key::ColtsFinalLeg, kNoRaceKey, kNoRaceKey}},
    {"牝馬三冠対決"_sj,
     2,
     {race_key::FilliesFirstLeg, race_key::FilliesSecondLeg, race_key::FilliesFinalLeg, kNoRaceKey, kNoRaceKey}},
    {"欧州三冠対決"_sj, 0, {race_key::EpsomDerby, race_key::KingGeorge, race_key::Arc, kNoRaceKey, kNoRaceKey}},
    {"米国三冠対決"_sj, 0, {race_key::KentuckyDerby, race_key::Preakness, race_key::Belmont, kNoRaceKey, kNoRaceKey}},
    {"ターフ３本勝負"_sj,
     5,
     {race_key::Arc, race_key::BreedersCupTurf, race_key::InternationalCup, kNoRaceKey, kNoRaceKey}},
    {"ダート３本勝負"_sj,
     4,
     {race_key::OverseasCup, race_key::TeioSho, race_key::BreedersCupClassic, kNoRaceKey, kNoRaceKey}},
    {"マイル３本勝負"_sj,
     5,
     {race_key::SpringMile, race_key::NambuHai, race_key::BreedersCupMile, kNoRaceKey, kNoRaceKey}},
    {"スプリント３本勝負"_sj,
     5,
     {race_key::SpringSprint, race_key::BreedersCupSprint, race_key::WinterSprint, kNoRaceKey, kNoRaceKey}},
    {"牝馬限定３本勝負"_sj,
     3,
     {race_key::BreedersCupDistaff, race_key::MaresAutumn, race_key::BreedersCupFillyAndMareTurf, kNoRaceKey,
      kNoRaceKey}},
    {"オールマイティ勝負"_sj,
     5,
     {race_key::SpringSprint, race_key::JulyGrandPrix, race_key::AutumnMile, race_key::InternationalCup,
      race_key::DecemberGrandPrix}},
};

const char* const kLimitTexts[6] = {
    "（４歳限定）"_sj,       "（４歳内国産限定）"_sj, "（４歳内国産牝馬限定）"_sj,
    "（牝馬限定）"_sj,       "（５歳以上限定）"_sj,   "（限定なし）"_sj,
};

constexpr std::uint32_t kHomeBredClass = 6;
constexpr std::int32_t kPlacePoints[kSeriesPlacesScored] = {10, 5, 4, 2, 1};

// Returns kDistanceChoices, one past the last index, when the surface has no course. Callers must
// test for it before using the result as a distance.
std::uint32_t firstCourseDistance(std::uint32_t track, std::uint32_t surface) {
    for (std::uint32_t d = 0; d < kDistanceChoices; ++d) {
        if (trackHasCourse(track, surface, d)) return d;
    }
    return kDistanceChoices;
}

}  // namespace

bool trackHasAnyCourse(std::uint32_t track) {
    return firstCourseDistance(track, 0) < kDistanceChoices || firstCourseDistance(track, 1) < kDistanceChoices;
}

// --- Course -----------------------------------------------------------------------------------

std::uint32_t trackGroupSize(std::uint32_t group) { return group < kTrackGroupCount ? kTrackGroups[group].count() : 0; }
// An unknown group counts from id 0. A negative group ends up here too, since courseTrack casts it
// to a large unsigned value that fails the range test.
std::uint32_t trackGroupFirstId(std::uint32_t group) {
    return group < kTrackGroupCount ? kTrackGroups[group].first : 0;
}
std::uint32_t courseTrack(const CourseChoice& course) {
    return trackGroupFirstId(static_cast<std::uint32_t>(course.group)) + static_cast<std::uint32_t>(course.trackIndex);
}

// The inverse of courseTrack. Surface and distance are left alone and may not exist at the new
// track, so validateCourseSelection should follow.
void courseOfTrack(std::uint32_t track, CourseChoice& course) {
    for (std::uint32_t g = 0; g < kTrackGroupCount; ++g) {
        if (kTrackGroups[g].holds(track)) {
            course.group = static_cast<std::int32_t>(g);
            course.trackIndex = static_cast<std::int32_t>(track - kTrackGroups[g].first);
            return;
        }
    }
    // A track of no group becomes the overseas cup's, the single entry of group 4, so courseTrack
    // then gives that id and not the one passed in.
    course.group = 4;
    course.trackIndex = 0;
}

void validateCourseSelection(CourseChoice& course) {
    // The group comes first because the track check below needs its size. A bad group resets the
    // whole choice, surface and distance included.
    if (course.group < 0 || course.group >= static_cast<std::int32_t>(kTrackGroupCount)) course = CourseChoice{};
    if (course.trackIndex < 0 || course.trackIndex >= static_cast<std::int32_t>(trackGroupSize(course.group))) {
        course.trackIndex = 0;
    }
    if (course.surface < 0 || course.surface > 1) course.surface = 0;
    if (course.distanceIndex >= kDistanceChoices) course.distanceIndex = 0;
    // A track without any course (some local tracks hold none) cannot be raced on: the first
    // track of the group that has one stands in.
    if (!trackHasAnyCourse(courseTrack(course))) {
        for (std::uint32_t i = 0; i < trackGroupSize(course.group); ++i) {
            if (trackHasAnyCourse(trackGroupFirstId(course.group) + i)) {
                course.trackIndex = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    const std::uint32_t track = courseTrack(course);
    // A combination that exists is kept as chosen; the search below runs only for a missing one.
    if (trackHasCourse(track, course.surface, course.distanceIndex)) return;
    std::uint32_t d = firstCourseDistance(track, course.surface);
    if (d == kDistanceChoices) {
        course.surface = 1 - course.surface;
        d = firstCourseDistance(track, course.surface);
    }
    // d can still be kDistanceChoices here only if no track of the group has a course, as the loop
    // above would have found one. 0 then keeps the index in range.
    course.distanceIndex = d < kDistanceChoices ? d : 0;
}

// --- Weather and going ------------------------------------------------------------------------

std::uint32_t randomWeather() { return kRandomWeatherTable[randomBelow(10)]; }

// Weather shifts the odds of the going without fixing it: code 2 gives going 2 at 40 percent and
// going 1 otherwise. Going 3 comes only from the last case, so with drawn weather it is about 1
// race in 100 (1 in 10, then 10 percent).
std::uint32_t goingForWeather(std::uint32_t weather) {
    switch (weather) {
        case 0: return chancePercent(80) != 0 ? 0 : 1;
        case 1: return chancePercent(80) != 0 ? 1 : 0;
        case 2: return chancePercent(40) != 0 ? 2 : 1;
        default: return chancePercent(90) != 0 ? 2 : 3;
    }
}

// --- Custom race ------------------------------------------------------------------------------

bool isNumberFree(const Roster& roster, std::int32_t number, std::uint32_t except) {
    for (std::uint32_t i = 0; i < roster.rosterCount(); ++i) {
        if (i != except && roster.chosenNumber(i) == number) return false;
    }
    return true;
}

// No race index or draw enters the sum, so the same horses give the same seed however they are
// numbered. Unsigned overflow simply wraps.
std::uint32_t rosterRaceSeed(const Roster& roster) {
    std::uint32_t seed = 0;
    for (std::uint32_t i = 0; i < roster.rosterCount(); ++i) seed += roster.ability(i) + roster.speed(i);
    return seed;
}

// Every entry needs its own race index below the roster count before this call, or two horses
// would land in one slot. The count is set before the slots are filled, and the field is prepared
// only once all are.
void placeRosterRunners(const Roster& roster) {
    setRunnerCount(roster.rosterCount(), &standAloneRaceConditions());
    for (std::uint32_t i = 0; i < roster.rosterCount(); ++i) {
        const auto r = static_cast<std::uint32_t>(roster.raceIndex(i));
        setRunnerProfile(r, roster.rosterEntry(i)->profile);
        setRunnerJockey(r, roster.jockey(i));
        setRunnerWeightCarried(r, static_cast<std::uint32_t>(roster.weight(i)));
        setRunnerSide(r, static_cast<std::uint32_t>(roster.identification(i)));
    }
    standAloneRunnerTable().prepareRunners();
}

// With four entries choosing 2, -1, 0 and -1, the free numbers are 1 and 3; they are shuffled and
// go to the second and fourth entries. Chosen numbers must already be distinct, because they are
// used unchecked against each other.
void setupCustomRace(Roster& roster, const CourseChoice& course, std::uint32_t weatherChoice, const char* raceName) {
    const std::uint32_t count = roster.rosterCount();
    std::uint32_t free[kRosterSize];
    std::uint32_t freeCount = 0;
    for (std::uint32_t n = 0; n < count; ++n) {
        // kRosterSize is no entry's index, so no entry is left out of the comparison.
        if (isNumberFree(roster, static_cast<std::int32_t>(n), kRosterSize) != 0) free[freeCount++] = n;
    }
    if (freeCount >= 2) shuffleIds32(free, freeCount, freeCount);
    // Any choice from kRandomWeatherChoice up means a draw. The weather must be settled before the
    // going, which depends on it.
    const std::uint32_t weather = weatherChoice < kRandomWeatherChoice ? weatherChoice : randomWeather();
    const std::uint32_t going = goingForWeather(weather);
    RaceConditions& race = standAloneRaceConditions();
    race.setRaceSeed(rosterRaceSeed(roster));
    race.clearProgrammeRaceFlag();
    race.setRaceId(kNoRace);
    race.setRaceName(raceName);
    race.setRaceTrack(courseTrack(course));
    race.setRaceSurface(static_cast<std::uint32_t>(course.surface));
    race.setRaceDistanceIndex(course.distanceIndex);
    race.setRaceGoing(going);
    race.setRaceWeather(weather);
    race.setRaceNumber(kStandAloneRaceNumber);
    std::uint32_t nextFree = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t number = roster.chosenNumber(i);
        // Also catches a number too high for the present field, such as 5 among four runners. Only
        // the race index is written, so the entry remains without a valid choice and is drawn
        // again next time. The free list cannot run out: each number missing from it was chosen by
        // at least one entry.
        if (number < 0 || number >= static_cast<std::int32_t>(count)) {
            number = static_cast<std::int32_t>(free[nextFree++]);
        }
        roster.setRaceIndex(i, number);
    }
    placeRosterRunners(roster);
}

// Passing an end jumps to the other end and drops the remainder: 78 plus 5 gives 48, not 51.
std::int32_t stepWeight(std::int32_t kg, int step) {
    const std::int32_t next = kg + step;
    if (next > 79) return 48;
    if (next < 48) return 79;
    return next;
}

std::uint32_t stepIdentification(std::int32_t mark, int step) {
    const std::int32_t next = mark + step;
    if (next > 14) return 0;
    if (next < 0) return 14;
    return static_cast<std::uint32_t>(next);
}

// --- Series -----------------------------------------------------------------------------------

const char* seriesName(std::uint32_t kind) { return kind < kSeriesKinds ? kSeries[kind].name : ""; }
// An unknown kind counts as unlimited, yet seriesRaceKeys gives it no races, so no race can be set
// up for it.
std::uint32_t seriesLimit(std::uint32_t kind) { return kind < kSeriesKinds ? kSeries[kind].limit : 5; }
const char* seriesLimitText(std::uint32_t limit) { return limit < 6 ? kLimitTexts[limit] : ""; }

std::uint32_t seriesRaceKeys(std::uint32_t kind, RaceKey* out) {
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < kSeriesMaxRaces; ++i) {
        out[i] = kind < kSeriesKinds ? kSeries[kind].keys[i] : kNoRaceKey;
        // Counts only the unbroken run from the start: three keys and two blanks give 3, and a key
        // after a blank would not count.
        if (out[i] != kNoRaceKey && count == i) ++count;
    }
    return count;
}

std::uint32_t seriesRaceCount(std::uint32_t kind) {
    RaceKey keys[kSeriesMaxRaces];
    return seriesRaceKeys(kind, keys);
}

bool isEligibleForSeries(const Roster& roster, std::uint32_t entry, std::uint32_t kind) {
    const std::uint32_t age = roster.age(entry);
    const bool female = roster.sex(entry) == 1;
    const bool homeBred = roster.classCode(entry) == kHomeBredClass;
    switch (seriesLimit(kind)) {
        case 0: return age == 4;
        case 1: return age == 4 && homeBred;
        case 2: return age == 4 && female && homeBred;
        case 3: return female;
        case 4: return age >= 5;
        default: return true;
    }
}

// Only weight rule 1 uses the race's own base weight. With a base of 58 in the spring sprint, a
// four-year-old of sex 1 carries 58 - 4 - 2 = 52 and a five-year-old of another sex 57.
std::uint32_t seriesWeight(RaceId race, const Roster& roster, std::uint32_t entry) {
    const std::uint32_t age = roster.age(entry);
    const std::uint32_t sex = roster.sex(entry);
    if (raceWeightRule(race) != 1) return ageWeightBase(age, sex);
    std::uint32_t w = raceBaseWeight(race);
    const bool special = race == race_id::SpringSprint || race == race_id::SpringMile;
    // The branches exclude each other, so at most one age reduction applies, and the named races
    // never take the general one of 2.
    if (age == 4) {
        if (special) w -= 4;
        else if (race == race_id::JulyGrandPrix)
            w -= 5;
        else if (raceAgeCondition(race) == 2) w -= 2;
    } else if (age == 5 && (special || race == race_id::JulyGrandPrix)) {
        w -= 1;
    }
    if (sex == 1 && age >= 4) w -= 2;
    return w;
}

void setupSeriesRace(Roster& roster, std::uint32_t kind, std::uint32_t i) {
    RaceKey keys[kSeriesMaxRaces];
    // Leaves before anything is drawn or written, so a bad index changes neither roster nor race.
    if (i >= seriesRaceKeys(kind, keys)) return;
    const RaceId race = raceOfKey(keys[i]);
    const std::uint32_t n = roster.rosterCount();
    std::uint32_t order[kRosterSize];
    for (std::uint32_t j = 0; j < n; ++j) order[j] = j;
    // Shuffling the list 0 to n-1 gives each entry a different number, as placeRosterRunners
    // requires.
    shuffleIds32(order, n, n);
    RaceConditions& conditions = standAloneRaceConditions();
    conditions.setRaceSeed(rosterRaceSeed(roster));
    conditions.clearProgrammeRaceFlag();
    conditions.setRaceId(race);
    conditions.setRaceName(raceShortNameOf(race));
    conditions.setRaceTrack(raceKeyTrack(keys[i]));
    conditions.setRaceSurface(raceSurface(race));
    conditions.setRaceDistanceIndex(raceDistanceIndexOf(race));
    const std::uint32_t weather = randomWeather();
    conditions.setRaceWeather(weather);
    conditions.setRaceGoing(goingForWeather(weather));
    conditions.setRaceNumber(i);
    // Overwrites the numbers and weights picked for a custom race. This must come before the
    // placing, which reads race index and weight from the roster.
    for (std::uint32_t j = 0; j < n; ++j) {
        roster.setChosenNumber(j, static_cast<std::int32_t>(order[j]));
        roster.setRaceIndex(j, static_cast<std::int32_t>(order[j]));
        roster.setWeight(j, static_cast<std::int32_t>(seriesWeight(race, roster, j)));
    }
    placeRosterRunners(roster);
}

std::int32_t seriesPointsOfPlace(std::uint32_t place) {
    // Places count from 1. The lower test keeps place 0 from wrapping to a huge index.
    return place >= 1 && place <= kSeriesPlacesScored ? kPlacePoints[place - 1] : 0;
}

}  // namespace qv
