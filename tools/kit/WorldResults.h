// The races of a history season as the game's result history keeps them. Every start the
// season's stand-in books is a race of the calendar: a graded race of the catalogue at its
// finishing place, or a race of the horse's class that month at a place still free. The seasons
// the game's history holds when the game begins (the four before the first) are written into
// the result history as the race days write it, each runner linked to its previous start and
// each horse's latest result its last start, so that a horse's career as the game reads it is
// the one its records were booked from.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace kit {

// One key of each race of the month's calendar (year 0), by RaceSlot (the tables loaded).
std::vector<qv::RaceKey> calendarRaceKeys(std::uint32_t month);

class SeasonResults {
public:
    // The season begins; yearsAgo is its place in the game's result history (1-4 before the
    // first season), 0 for a season the history does not keep.
    void beginSeason(std::uint32_t yearsAgo);
    // The month's races of the calendar (the tables loaded); none without a calendar.
    void beginMonth(std::uint32_t month);

    // A race of the race class this month that admits the horse, with a free place: the place
    // asked for, else the nearest one behind it. False when none has room for it.
    bool findClassRace(std::uint32_t horse, std::uint32_t raceClass, std::uint32_t& place, qv::RaceKey& key) const;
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
        std::uint32_t race = 0;
        std::array<std::uint16_t, 16> horses{};
        std::array<qv::RaceKey, 16> previous{};
        std::uint32_t runners = 0;  // places taken
    };
    void writeRace(const MonthRace& r) const;

    std::uint32_t yearsAgo_ = 0;
    std::vector<MonthRace> races_;
    std::vector<std::uint32_t> raceOfSlot_;                     // index into races_ by RaceSlot, or none
    std::array<std::vector<std::uint32_t>, 6> homeClassRaces_;  // the home races of class 0-5
};

}  // namespace kit
