/*
 * Checks race keys and measures distances between them in weeks, with a date as month * 4 + week
 * in a 48-week year. Tests against the present take the current month and week from the game state
 * and leave the key's year field out. weeksFromDate and weeksBetweenRaceKeys do count years.
 */
#include "programme/world/RaceKey.h"

#include "game/world/GameState.h"
#include "programme/world/RaceOpenTable.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"

namespace qv {

bool isValidRaceKey(RaceKey key) {
    if (!isRealRaceKey(key)) return false;
    if (key.month() >= 12 || key.week() >= 4) return false;
    const std::uint32_t number = key.number();
    // The number field can hold one value too many: 7 at home, 14 overseas (7 plus 7 for bit 9).
    switch (key.area()) {
        case 0:
        case 1:
        case 2:
            return number < 7;
        case 3:
        case 4:
            return number < 14;
        case 5:
            return number == 0;
        default:
            return false;
    }
}

bool isCareerRaceKey(RaceKey key) { return isValidRaceKey(key) && key.year() >= 3; }

// Two invalid keys are never the same race, even when their words are equal.
bool isSameRaceKey(RaceKey a, RaceKey b) {
    return isValidRaceKey(a) && isValidRaceKey(b) && a.withoutYear() == b.withoutYear();
}

bool isRaceKeyPast(RaceKey key) { return key.month() * 4 + key.week() < currentMonth() * 4 + currentWeek(); }

bool isRaceKeyThisWeek(RaceKey key) { return key.month() == currentMonth() && key.week() == currentWeek(); }

const char* dayNameOfRaceKey(RaceKey key) { return raceKeyDayName(key.day()); }

RaceId raceOfKey(RaceKey key) { return raceOpenAtKey(key); }

std::int32_t weeksToRaceKeyFrom(std::uint32_t month, std::uint32_t week, RaceKey key) {
    std::int32_t weeks = (static_cast<std::int32_t>(key.month()) - static_cast<std::int32_t>(month)) * 4 +
                         static_cast<std::int32_t>(key.week()) - static_cast<std::int32_t>(week);
    // A week already behind is taken as next year's: from month 11 week 3 to month 0 week 1, -46
    // becomes 2.
    return weeks < 0 ? weeks + 48 : weeks;
}

std::int32_t weeksUntilRaceKey(RaceKey key) {
    return weeksToRaceKeyFrom(currentMonth(), currentWeek(), key);
}

std::int32_t weeksFromDate(std::uint32_t month, std::uint32_t week, std::uint32_t year,
                           RaceKey key) {
    const auto s = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    // Signed and not wrapped: a key before the date gives a negative distance.
    return (s(key.year()) - s(year)) * 48 + s(key.month()) * 4 + s(key.week()) - (s(month) * 4 + s(week));
}

std::int32_t weeksBetweenRaceKeys(RaceKey a, RaceKey b) { return weeksFromDate(a.month(), a.week(), a.year(), b); }

bool needsNoNewRace(std::uint32_t horse, RaceKey key) {
    // The rest marker counts as a plan too.
    if (key != kNoRaceKey) return true;
    const std::uint32_t age = horseAge(horse);
    return age == 7 || (age == 3 && currentMonth() < 6);
}

}  // namespace qv
