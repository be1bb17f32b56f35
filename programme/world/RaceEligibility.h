// Whether a horse may be entered for a race: its age and sex against the race's conditions,
// its class on the race date against the class the race is written for, foreign breeding, the
// entry kinds of the invitation and exchange races for the visiting tables, and the kind-3
// race right of the fan-vote and invitation races.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

bool raceAgeFits(RaceId race, std::uint32_t age);
bool raceSexFits(RaceId race, std::uint32_t sex);
// The same tests on the race's age condition (0 3-year-olds, 1 4-year-olds, 2 4 and up, 3 5 and
// up) and sex condition (0 any, 1 colts, 2 fillies, 3 none), for a caller that holds the record.
constexpr bool ageFitsCondition(std::uint32_t condition, std::uint32_t age) {
    if (age > 7) return false;
    switch (condition) {
        case 0:
            return age == 3;
        case 1:
            return age == 4;
        case 2:
            return age >= 4;
        default:
            return age >= 5;
    }
}
constexpr bool sexFitsCondition(std::uint32_t condition, std::uint32_t sex) {
    switch (condition) {
        case 0:
            return true;
        case 1:
            return sex == 0;
        case 2:
            return sex == 1;
        default:
            return false;
    }
}

// The class a main-table horse will have on the race date (7, above every race, for an age
// outside 3-7).
std::uint32_t horseClassAtRace(std::uint32_t horse, std::uint32_t raceMonth, std::uint32_t raceWeek);
// What that class is worked out from: the horse's age, class and class earnings now. A caller
// that asks for many dates of one horse reads them once.
struct HorseClassFacts {
    std::uint32_t age;
    std::uint32_t cls;
    std::uint32_t earnings;
};
HorseClassFacts horseClassFacts(std::uint32_t horse);
std::uint32_t classAtRace(const HorseClassFacts& horse, std::uint32_t raceMonth, std::uint32_t raceWeek);
std::uint32_t classAtRaceAge3(const HorseClassFacts& horse, std::uint32_t raceMonth, std::uint32_t currentMonthIndex);
std::uint32_t classAtRaceAge4(const HorseClassFacts& horse, std::uint32_t raceMonth, std::uint32_t currentMonthIndex);
std::uint32_t classAtRaceAge5(const HorseClassFacts& horse, std::uint32_t raceMonth, bool nextYear);

// 0 not eligible, 1 the horse's class is the race's, 2 the horse runs above its class.
std::uint32_t raceClassFit(std::uint32_t horse, RaceKey key);
// The kind-3 right of main-table horses in the four weeks up to the race: 1 allowed.
std::uint32_t raceRightAllows(RaceKey key, std::uint32_t horse);
// 0, or the class fit (1 or 2) when the horse may enter the race of the key.
std::uint32_t canEnterRace(RaceKey key, std::uint32_t horse);

}  // namespace qv
