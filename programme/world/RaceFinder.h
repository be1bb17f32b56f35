// The race finder: searches the coming weeks of the calendar for a race a horse may enter and
// answers its key, with the year field holding the horse's age at that race.
//
// A search starts `offset` weeks after the current week and covers `span` weeks (cut at the
// year's end of the offset's year: an offset of 40 with a span of 20 searches 7 weeks); a span
// that wraps the 32-bit sum below 48 (kRestOfCalendar with an offset of 1 or more) goes on
// across year ends until the horse would be older than 7. With a score function the race of
// the highest score wins (an equal score takes over with a 50 % chance), or the first race
// scored at all with kFindFirst; without one the last acceptable race met wins.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// (key with its year field set, horse) -> 0 not wanted, else a score (compared unsigned).
using RaceScoreFunction = std::uint32_t (*)(RaceKey key, std::uint32_t horse);

using RaceFinderFlags = std::uint32_t;
inline constexpr RaceFinderFlags kFindFirst = 0x01;        // the first scored race wins
inline constexpr RaceFinderFlags kFindOwnClass = 0x02;     // only races of the horse's own class
inline constexpr RaceFinderFlags kFindFeatureOnly = 0x04;  // race number 5 only
inline constexpr RaceFinderFlags kFindNumbers3To5 = 0x08;  // race numbers 3-5
inline constexpr RaceFinderFlags kFindUsa = 0x10;          // overseas: the American calendar

// The span of "from the first week on, as far as the calendar goes".
inline constexpr std::uint32_t kRestOfCalendar = 0xFFFFFFFFu;

// Home races (areas 0-2) for a main-table horse.
RaceKey findRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span,
                         RaceScoreFunction score, RaceFinderFlags flags);
// No ceiling on the planned entrants of the races a search offers.
inline constexpr std::uint32_t kNoPlannedCeiling = 0xFFFFFFFFu;
// The same search, offering the score function only the races with at most `plannedCeiling`
// planned entrants: for a score function that refuses every race with more and draws nothing
// when it does, whose answer for those races is known without asking it.
RaceKey findRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span, RaceScoreFunction score,
                         RaceFinderFlags flags, std::uint32_t plannedCeiling);
// The races of one overseas area (kFindUsa: America, else Europe) for an abroad-table horse.
RaceKey findOverseasRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span,
                                 RaceScoreFunction score, RaceFinderFlags flags);
// Every grade offered.
inline constexpr std::uint32_t kEveryGrade = 0xFFFFFFFFu;
// The same search, offering the score function only the races of the grades in `grades` (bit g:
// grade g): for a score function that refuses every race of another grade and draws nothing
// when it does, whose answer for those races is known without asking it.
RaceKey findOverseasRaceForHorse(std::uint32_t horse, std::uint32_t offset, std::uint32_t span, RaceScoreFunction score,
                                 RaceFinderFlags flags, std::uint32_t grades);

// 0 when the horse may not run in the home race, else its class fit: 1 its own class, 2 above.
std::uint32_t raceEligibility(RaceKey key, std::uint32_t horse, std::uint32_t age);
bool overseasEligibility(RaceKey key, std::uint32_t horse, std::uint32_t age);

// A search keeps each week of the calendar as it read it and reads it again when the calendar
// has changed since. While one of these lives, a week found unchanged once is taken as it is
// without looking again: for a run of searches between which the calendar (fixed once loaded)
// cannot change, such as the planning of one horse or of a race's runners. They nest.
class CalendarUnchanged {
public:
    CalendarUnchanged();
    ~CalendarUnchanged();
    CalendarUnchanged(const CalendarUnchanged&) = delete;
    CalendarUnchanged& operator=(const CalendarUnchanged&) = delete;
};

// The race of a key, as raceOfKey gives it; while a search offers the key to its score
// function, the race the search read for it, instead of finding it in the calendar again (the
// score functions of the planners look up the race of the key they are given).
RaceId raceOfOfferedKey(RaceKey key);
// The planned-entrant count of a key, as plannedEntrantCount gives it; while a search offers the
// key, read at the slot the search keeps with the key's race instead of working it out again.
std::uint32_t plannedEntrantsOfOfferedKey(RaceKey key);

// The race flag that keeps the finders from offering a race to a filly (an invalid id counts
// as flagged).
bool isNoFilliesRace(RaceId race);
bool isFemaleHorse(std::uint32_t horse);

}  // namespace qv
