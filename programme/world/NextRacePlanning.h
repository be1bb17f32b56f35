// What the next-race planners share: the score forms of their race predicates, the horse's
// ideal distance and surface kind, the planning context the predicates read, the right
// targets, and the step tables each planner is written as.
//
// A predicate (key, horse) answers 0 to refuse a race, else its score; bit 31 marks a race
// the planner prefers, so it beats every unmarked score. Every planner ends by storing its
// race (or none) with setHorseNextRace, which keeps the planned-entrant counters in step: the
// horses planned earlier in a pass make a race less attractive to the ones after them.
#pragma once

#include <cstdint>
#include <span>

#include "programme/world/RaceFinder.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"

namespace qv {

inline constexpr std::uint32_t kPriorityBit = 0x80000000u;
// The upper bound of a right target's window.
inline constexpr std::int32_t kNoUpperBound = 0x7FFFFFFF;

// --- Score forms -----------------------------------------------------------------------

// Fewer planned rivals score higher: 3840 - planned (at least 0) + 1.
std::uint32_t entrantScore(RaceKey key);
// The cheaper race wins: (100000 - first prize, at least 0) x 100 + 1-99 at random.
std::uint32_t prizeScore(RaceId race);
// 1-100 at random.
std::uint32_t randomScore();
// The prize score under race policy 2 (裏路線好き), else the entrant score.
std::uint32_t policyScore(RaceKey key, std::uint32_t horse);

// --- The horse -------------------------------------------------------------------------

// (max(0, 100 - speed) + stamina + 100) x 10 metres: 1000 to 3000.
std::uint32_t horseIdealDistance(std::uint32_t horse);
bool isTurfCapable(std::uint32_t horse);
bool isDirtCapable(std::uint32_t horse);
enum SurfaceKind : std::uint32_t { kTurfOnly = 0, kDirtOnly = 1, kAnySurface = 2 };
SurfaceKind surfaceKindOf(std::uint32_t horse);
std::uint32_t trainerPolicyOf(std::uint32_t horse);

// A distance window: for an ideal distance below `below` (the first band that holds it), the
// race distances shortest..longest are accepted.
struct DistanceBand {
    std::uint32_t below;
    std::uint32_t shortest;
    std::uint32_t longest;
};
bool fitsDistanceBands(std::span<const DistanceBand> bands, std::uint32_t ideal, std::uint32_t distance);
// Window A of the computer planners: race distance d for ideal distance D.
bool fitsDistanceHome(std::uint32_t ideal, std::uint32_t distance);

// --- The planning context ----------------------------------------------------------------

// Written by a planner right before the searches whose predicates read it; nothing is kept
// between calls.
struct PlanningContext {
    std::uint32_t entrantLimit = 0;
    std::uint32_t latestArea = 0;
    std::uint32_t policy = 0;
    std::uint32_t region = 0;
    bool youngForDistance = false;
    SurfaceKind surface = kAnySurface;
};
PlanningContext& planningContext();

// --- Steps -----------------------------------------------------------------------------

// One search of a planner: weeks b + first on for `weeks` weeks (kRestOfCalendar: on and on).
// `applies` leaves the step out for a horse it answers false for; `prepare` writes the context
// the predicate reads (and draws its random limits) only when the step runs.
struct PlanStep {
    std::uint32_t first;
    std::uint32_t weeks;
    RaceScoreFunction accept;
    RaceFinderFlags mode;
    void (*prepare)() = nullptr;
    bool (*applies)(std::uint32_t horse) = nullptr;
    // For a predicate that refuses, without a draw, every race with more planned entrants than
    // this answers (read after `prepare`): the search does not offer it those races.
    std::uint32_t (*plannedCeiling)() = nullptr;
};

// The words the planners' step tables are written in.
namespace plan_steps {
inline constexpr std::uint32_t kRest = kRestOfCalendar;
inline constexpr RaceFinderFlags kBest = 0;
inline constexpr RaceFinderFlags kFirst = kFindFirst;
inline constexpr RaceFinderFlags kNo5 = kFindFeatureOnly;
inline constexpr RaceFinderFlags kNos3To5 = kFindNumbers3To5;
inline constexpr RaceFinderFlags kOwnClass = kFindOwnClass;
inline RaceId raceOf(RaceKey key) { return raceOfOfferedKey(key); }
inline std::uint32_t planned(RaceKey key) { return plannedEntrantsOfOfferedKey(key); }
inline std::uint32_t accept(bool ok) { return ok ? 1 : 0; }
}  // namespace plan_steps

// Runs the steps in order until one finds a home race: its key, or none.
RaceKey runPlanSteps(std::uint32_t horse, std::uint32_t b, std::span<const PlanStep> steps);
// Stores the planner's race with setHorseNextRace (this week not allowed); none clears it.
void storeNextRace(std::uint32_t horse, RaceKey key);

// --- Right targets -----------------------------------------------------------------------

// Stores the key (year field = the horse's age now) when its week count lies in min..max:
// (month x 4 + week of the key) - (the current one) + 48 x (age - 3), signed. True when taken.
bool tryTargetRace(std::uint32_t horse, RaceKey key, std::int32_t min, std::int32_t max);
// The race of the horse's first held right of kinds 3, 1, 0; none.
RaceKey findInvitedRightsRace(std::uint32_t horse);
// Kinds 1 and 0, then the fixed race of right 2; none.
RaceKey findClassicRightsRace(std::uint32_t horse);
// A right-target step: the finder's race offered to tryTargetRace from b + 1 on. True when the
// horse's next race was stored.
bool takeRightTarget(std::uint32_t horse, std::uint32_t b, RaceKey (*finder)(std::uint32_t));

// --- Planners shared with the player's and the abroad planners ----------------------------

// The computer planners of a main-table horse, by age (3, 4, 5-7; another age is left as is).
void planComputerHorseRace(std::uint32_t horse, std::uint32_t b);
// The player's horses (main table).
void planPlayerHorseRace(std::uint32_t horse, std::uint32_t b);
// Ids 2400-3699.
void planAbroadHorseRace(std::uint32_t horse);
// The rules the searches of an abroad planner run under; written before each search.
struct AbroadSearchRules {
    std::uint32_t targetCountry = 0;  // the Country of the horse's home
    std::uint32_t gradeMode = 0;      // 0 grade equal, 1 grade at least (a ＧⅠ refused at ＧⅢ)
    std::uint32_t grade = 0;
    std::uint32_t countryRule = 0;    // 0 the same record row, 1 the same country
    bool filliesOwnRaces = false;     // a filly takes fillies' races only
    bool fourYearOldBan = false;      // no races for 4-year-olds and up to a 4-year-old
    std::uint32_t fieldLimit = 16;    // fewer planned entrants than this
    bool relaxedField = false;
};
AbroadSearchRules& abroadSearchRules();
std::uint32_t homeCountryOfRegion(std::uint32_t region);
// The general predicate of the abroad planners under the rules: 1 accepts, 0 refuses.
std::uint32_t fitsAbroadRace(RaceKey key, std::uint32_t horse);
// The prize group 0-2 of an abroad horse by its age and total prize money (0 the strongest).
std::uint32_t usaPrizeGroup(std::uint32_t horse);
std::uint32_t europePrizeGroup(std::uint32_t horse);

}  // namespace qv
