#include "programme/world/RaceKey.h"

#include "game/world/GameState.h"
#include "programme/world/RaceOpenTable.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"

namespace qv {

bool isValidRaceKey(RaceKey key) {
    if (!isRealRaceKey(key)) return false;
    if (raceKeyMonth(key) >= 12 || raceKeyWeek(key) >= 4) return false;
    const std::uint32_t number = raceKeyNumber(key);
    switch (raceKeyArea(key)) {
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

bool isCareerRaceKey(RaceKey key) { return isValidRaceKey(key) && raceKeyYear(key) >= 3; }

bool isSameRaceKey(RaceKey a, RaceKey b) {
    return isValidRaceKey(a) && isValidRaceKey(b) && raceKeyWithoutYear(a) == raceKeyWithoutYear(b);
}

bool isRaceKeyPast(RaceKey key) {
    return raceKeyMonth(key) * 4 + raceKeyWeek(key) < currentMonth() * 4 + currentWeek();
}

bool isRaceKeyThisWeek(RaceKey key) {
    return raceKeyMonth(key) == currentMonth() && raceKeyWeek(key) == currentWeek();
}

void setRaceKeyYear(RaceKey& key, std::uint32_t year) {
    if (year > kMaxRaceKeyYear) {
        key = kNoRaceKey;
        return;
    }
    RaceKeyYearBits::set(key, year);
}
void setRaceKeyMonth(RaceKey& key, std::uint32_t month) { RaceKeyMonthBits::set(key, month); }
void setRaceKeyWeek(RaceKey& key, std::uint32_t week) { RaceKeyWeekBits::set(key, week); }
void setRaceKeyDay(RaceKey& key, std::uint32_t day) { RaceKeyDayBit::set(key, day); }
void setRaceKeyArea(RaceKey& key, std::uint32_t area) { RaceKeyAreaBits::set(key, area); }

void setRaceKeyNumber(RaceKey& key, std::uint32_t number) {
    if (isOverseasRaceKey(key)) {
        const bool high = number >= 7;
        RaceKeyDayBit::set(key, high ? 1 : 0);
        RaceKeyNumberBits::set(key, high ? number - 7 : number);
        return;
    }
    RaceKeyNumberBits::set(key, number);
}

RaceKey raceKeyWithoutYear(RaceKey key) {
    RaceKeyYearBits::set(key, 0);
    return key;
}

const char* dayNameOfRaceKey(RaceKey key) { return raceKeyDayName(raceKeyDay(key)); }

RaceKey makeRaceKey(std::uint32_t month, std::uint32_t week, std::uint32_t day,
                    std::uint32_t area, std::uint32_t number, std::uint32_t year) {
    if (year > kMaxRaceKeyYear) return kNoRaceKey;
    RaceKey key = 0;
    RaceKeyYearBits::set(key, year);
    RaceKeyMonthBits::set(key, month);
    RaceKeyWeekBits::set(key, week);
    RaceKeyAreaBits::set(key, area);
    if (area == 3 || area == 4) {
        RaceKeyDayBit::set(key, number >= 7 ? 1 : 0);
    } else if (area == 5) {
        day = 0;
        number = 0;
        RaceKeyDayBit::set(key, 0);
    } else {
        RaceKeyDayBit::set(key, day);
    }
    setRaceKeyNumber(key, number);
    return key;
}

std::uint32_t raceOfKey(RaceKey key) { return raceOpenAtKey(key); }

std::int32_t weeksToRaceKeyFrom(std::uint32_t month, std::uint32_t week, RaceKey key) {
    std::int32_t weeks = (static_cast<std::int32_t>(raceKeyMonth(key)) -
                          static_cast<std::int32_t>(month)) * 4 +
                         static_cast<std::int32_t>(raceKeyWeek(key)) -
                         static_cast<std::int32_t>(week);
    return weeks < 0 ? weeks + 48 : weeks;
}

std::int32_t weeksUntilRaceKey(RaceKey key) {
    return weeksToRaceKeyFrom(currentMonth(), currentWeek(), key);
}

std::int32_t weeksFromDate(std::uint32_t month, std::uint32_t week, std::uint32_t year,
                           RaceKey key) {
    const auto s = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
    return (s(raceKeyYear(key)) - s(year)) * 48 + s(raceKeyMonth(key)) * 4 + s(raceKeyWeek(key)) -
           (s(month) * 4 + s(week));
}

std::int32_t weeksBetweenRaceKeys(RaceKey a, RaceKey b) {
    return weeksFromDate(raceKeyMonth(a), raceKeyWeek(a), raceKeyYear(a), b);
}

bool needsNoNewRace(std::uint32_t horse, RaceKey key) {
    if (key != kNoRaceKey) return true;
    const std::uint32_t age = horseAge(horse);
    return age == 7 || (age == 3 && currentMonth() < 6);
}

}  // namespace qv
