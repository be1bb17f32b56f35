/*
 * Walks the home racehorses through the finder and settles each one's class from its age, its
 * class earnings and the month, the filter callback doing the writing.
 */
#include "game/rules/ClassRegrade.h"

#include "world/Finders.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// The month the finder's filter regrades for.
std::uint32_t regradedMonth = 0;

std::uint32_t regradeFoundHorse(std::uint32_t horse) {
    regradeHorseClass(horse, regradedMonth);
    return 0;
}

}  // namespace

void regradeHorseClasses(std::uint32_t month) {
    // The filter is handed only a horse, so the month must be stored before the search.
    regradedMonth = month;
    findHorses(kHomeRegionHorses, regradeFoundHorse, nullptr);
}

void regradeHorseClass(std::uint32_t horse, std::uint32_t month) {
    // Read once: later tests see the class on entry, so a class 1 four-year-old in month 11
    // becomes 2, then 3.
    const std::uint32_t c = horseClass(horse);
    const std::uint32_t a = horseAge(horse);
    const std::uint32_t e = horseClassEarnings(horse);
    const std::uint32_t m = month;
    if (c == 1) setHorseClass(horse, 2);
    if (m == 4 && a == 4 && c == 6 && e <= 900) setHorseClass(horse, 4);
    if (m == 6 && a == 4 && c == 6 && e <= 1600) setHorseClass(horse, 5);
    if (m == 6 && a == 5 && c >= 4) {
        // Earnings of 1700 halve to 850, giving class 4.
        const std::uint32_t half = e / 2;
        setHorseClass(horse, half <= 500 ? 3 : half <= 900 ? 4 : half <= 1600 ? 5 : 6);
    }
    if (m == 8 && a == 3 && c == 6 && e <= 500) setHorseClass(horse, 3);
    if (m == 11 && a == 4 && c <= 2) setHorseClass(horse, 3);
    if (m == 2 && a == 4 && c <= 1) setHorseClass(horse, 2);
}

}  // namespace qv
