// The races of a history season as the game's result history keeps them. Every start the
// season's stand-in books is a race of the calendar held as a race day holds it: a field of five
// or more, a horse at each place. A graded race takes its field by form; the runners of the
// lower classes are entered in the month's races of their class, each race built round one
// winner and filled evenly, and a race left with fewer than five is called off and its runners
// go to the others. The seasons the game's history holds when the game begins (the four before
// the first) are written into the result history as the race days write it, each runner linked
// to its previous start and each horse's latest result its last start, so that a horse's career
// as the game reads it is the one its records were booked from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace kit {

// The race classes below the graded races (新馬 to オープン), whose races the runners of the
// lower classes start in.
inline constexpr std::uint32_t kClassRaceClasses = 6;

// One key of each race of the month's calendar (year 0), by RaceSlot (the tables loaded).
std::vector<qv::RaceKey> calendarRaceKeys(std::uint32_t month);

// A runner of the month's races below the graded ones: the place its form draws (0 a win, 5
// out of the money) and its strength, which orders the runners that draw the same place.
struct ClassEntry {
    std::uint32_t horse = 0;
    std::uint32_t drawnPlace = 0;
    double strength = 0;
};

// A race held this month: its key and its runners in their finishing order.
struct HeldRace {
    qv::RaceKey key;
    std::vector<std::uint32_t> order;
};

class SeasonResults {
public:
    // The season begins; yearsAgo is its place in the game's result history (1-4 before the
    // first season), 0 for a season the history does not keep.
    void beginSeason(std::uint32_t yearsAgo);
    // The month's races of the calendar (the tables loaded); none without a calendar.
    void beginMonth(std::uint32_t month);

    // The month's home races of the race class (0-5) that the runners start in: each that draws
    // a win opens a race that admits it, drawn among those still empty; the others join the race
    // that admits them with the fewest runners, or open one; a race left with fewer than five is
    // called off and its runners join the held races with room, or do not start. The held
    // races, in calendar order, with their runners by drawn place and strength.
    std::vector<HeldRace> fieldClassRaces(std::uint32_t raceClass, const std::vector<ClassEntry>& entries) const;
    // The horse takes the place (0-15) in the race of the calendar's key; linked to its previous
    // start when the season is kept.
    void addStart(qv::RaceKey key, std::uint32_t place, std::uint32_t horse);
    // The month's races that had runners, written into the result history (a kept season).
    void endMonth();
    // Two horse records that trade places trade their results too.
    static void swapHorses(std::uint32_t a, std::uint32_t b);

private:
    struct MonthRace {
        qv::RaceKey key;
        qv::RaceId race{};
        std::array<std::uint16_t, 16> horses{};
        std::array<qv::RaceKey, 16> previous{};
        std::uint32_t runners = 0;  // places taken
    };
    void writeRace(const MonthRace& r) const;

    std::uint32_t yearsAgo_ = 0;
    std::vector<MonthRace> races_;
    std::vector<std::uint32_t> raceOfSlot_;                     // index into races_ by RaceSlot, or none
    std::array<std::vector<std::uint32_t>, kClassRaceClasses> homeClassRaces_;  // the home races of class 0-5
};

}  // namespace kit
