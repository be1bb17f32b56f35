// The versus races without their screens: the course choice of a custom race, the weather and
// going of every versus race, the set-up of a custom race's field, and the series with their
// races, limits, weights and points.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "versus/rules/Roster.h"

namespace qv {

// --- Course -----------------------------------------------------------------------------------

inline constexpr std::uint32_t kTrackGroupCount = 5;
inline constexpr std::uint32_t kDistanceChoices = 28;
inline constexpr std::uint32_t kRandomWeatherChoice = 4;

struct CourseChoice {
    std::int32_t group = 0;
    std::int32_t trackIndex = 4;
    std::int32_t surface = 0;
    std::uint32_t distanceIndex = 17;
};

std::uint32_t trackGroupSize(std::uint32_t group);
std::uint32_t trackGroupFirstId(std::uint32_t group);
std::uint32_t courseTrack(const CourseChoice& course);
// Whether the track has a course on either surface.
bool trackHasAnyCourse(std::uint32_t track);
// The group and index of a racetrack id.
void courseOfTrack(std::uint32_t track, CourseChoice& course);
// Defaults for a group out of range, index 0 for a track out of the group, then the first
// distance with a course on the surface, or on the other surface when there is none.
void validateCourseSelection(CourseChoice& course);

// --- Weather and going ------------------------------------------------------------------------

// 0-3 drawn: fine 4 in 10, cloudy 3, rain 2, snow 1.
std::uint32_t randomWeather();
std::uint32_t goingForWeather(std::uint32_t weather);

// --- Custom race ------------------------------------------------------------------------------

// 0 when another entry than `except` has chosen the number.
bool isNumberFree(const Roster& roster, std::int32_t number, std::uint32_t except);
// The race conditions of a custom race on the stand-alone race and its field from the roster:
// chosen numbers kept, the rest drawn from the free numbers; each entry's race index set.
void setupCustomRace(Roster& roster, const CourseChoice& course, std::uint32_t weatherChoice, const char* raceName);
// The runners of the roster in the slots of their race indexes, and the field prepared.
void placeRosterRunners(const Roster& roster);

// The arrows of the runners screen: a weight steps round 48-79, a mark round 0-14.
std::int32_t stepWeight(std::int32_t kg, int step);
std::uint32_t stepIdentification(std::int32_t mark, int step);

// --- Series -----------------------------------------------------------------------------------

inline constexpr std::uint32_t kSeriesKinds = 10;
inline constexpr std::uint32_t kSeriesMaxRaces = 5;
inline constexpr std::uint32_t kSeriesPlacesScored = 5;

const char* seriesName(std::uint32_t kind);
std::uint32_t seriesLimit(std::uint32_t kind);
const char* seriesLimitText(std::uint32_t limit);
// The kind's keys into out (5 places); its race count, 3 or 5.
std::uint32_t seriesRaceKeys(std::uint32_t kind, RaceKey* out);
std::uint32_t seriesRaceCount(std::uint32_t kind);
bool isEligibleForSeries(const Roster& roster, std::uint32_t entry, std::uint32_t kind);
// The weight of a roster entry in a programme race by its weight rule; a handicap race, which
// has no weight of its own here, gives the age weight.
std::uint32_t seriesWeight(RaceId race, const Roster& roster, std::uint32_t entry);
// Race i of the series: conditions from the programme, a drawn order of runners, weights by
// the race's rule. Nothing when i is not below the race count.
void setupSeriesRace(Roster& roster, std::uint32_t kind, std::uint32_t i);
// Points by place 1-5: 10, 5, 4, 2, 1.
std::int32_t seriesPointsOfPlace(std::uint32_t place);

// The seed of a versus race: the sum of ability + speed over the roster.
std::uint32_t rosterRaceSeed(const Roster& roster);

}  // namespace qv
