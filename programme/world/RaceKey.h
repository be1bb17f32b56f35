// Race keys: one 16-bit word naming a position of the fixed race calendar.
//
//   bits 12-15 month 0-11, 10-11 week 0-3, 9 race day (areas 3 and 4: race number 7 or more),
//   6-8 race number (areas 3 and 4: number mod 7), 3-5 race area, 0-2 year field.
//
// A key that belongs to a horse carries the horse's age at that race in its year field; keys
// taken from the calendar carry 0. 0xFFFF is none and 0xFFFE the rest marker of plans; both have
// area bits 7, so neither is a valid key.
#pragma once

#include <array>
#include <cstdint>

#include "engine/BitFields.h"

namespace qv {

using RaceKey = std::uint16_t;

inline constexpr RaceKey kNoRaceKey = 0xFFFF;
inline constexpr RaceKey kPastureRestKey = 0xFFFE;
inline constexpr std::uint32_t kRaceIdCount = 1562;  // also the none race id
inline constexpr std::uint32_t kNoRace = 1562;
inline constexpr std::uint32_t kRaceNameIdCount = 1462;
inline constexpr std::uint32_t kPriorityRankCount = 744;
inline constexpr std::uint32_t kMaxRaceKeyYear = 7;

// The fields of a key, by mask.
template <std::uint16_t Mask>
struct RaceKeyField {
    static constexpr std::uint32_t max = getBits16(Mask, Mask);
    static constexpr std::uint32_t get(RaceKey key) { return getBits16(key, Mask); }
    // Keeps the value inside its bits so that nothing spills into a neighbouring field.
    static void set(RaceKey& key, std::uint32_t value) {
        setBits16(&key, static_cast<std::uint16_t>(value & max), Mask);
    }
};
using RaceKeyYearBits = RaceKeyField<0x0007>;
using RaceKeyAreaBits = RaceKeyField<0x0038>;
using RaceKeyNumberBits = RaceKeyField<0x01C0>;
using RaceKeyDayBit = RaceKeyField<0x0200>;
using RaceKeyWeekBits = RaceKeyField<0x0C00>;
using RaceKeyMonthBits = RaceKeyField<0xF000>;

// A 16-bit value of each race key that does not depend on the key's year field, worked out by
// Compute the first time the key is asked for and kept: the planners ask about hundreds of
// thousands of keys a year. Compute gets the key with its year field cleared and never returns
// 0xFFFF, which marks a value not worked out yet.
template <std::uint16_t (*Compute)(RaceKey)>
class YearlessRaceKeyValues {
public:
    std::uint16_t operator()(RaceKey key) {
        std::uint16_t& value = values_[key >> kYearBits];
        if (value == kNotWorkedOut) value = Compute(static_cast<RaceKey>(key >> kYearBits << kYearBits));
        return value;
    }

private:
    static constexpr std::uint32_t kYearBits = 3;
    static_assert((1u << kYearBits) - 1 == RaceKeyYearBits::max, "the year field is the key's low bits");
    static constexpr std::uint16_t kNotWorkedOut = 0xFFFF;
    using Values = std::array<std::uint16_t, (0xFFFFu >> kYearBits) + 1>;
    Values values_ = [] {
        Values values{};
        values.fill(kNotWorkedOut);
        return values;
    }();
};

// --- Race id spaces -------------------------------------------------------------------

constexpr bool isValidRaceId(std::uint32_t id) { return (id & 0xFFFFu) < kRaceIdCount; }
constexpr bool isValidRaceNameId(std::uint32_t id) { return id < kRaceNameIdCount; }
constexpr bool isValidPriorityRank(std::uint32_t rank) { return rank < kPriorityRankCount; }

// --- Words ----------------------------------------------------------------------------

constexpr RaceKey raceKeyFromWord(std::uint32_t word) { return static_cast<RaceKey>(word); }
constexpr std::uint32_t raceKeyRaw(RaceKey key) { return key; }
constexpr std::uint32_t raceKeyValue(RaceKey key) { return key; }

// --- Tests ----------------------------------------------------------------------------

constexpr bool isRaceKeyNone(RaceKey key) { return key == kNoRaceKey; }
constexpr bool isPastureRestKey(RaceKey key) { return key == kPastureRestKey; }
constexpr bool isRealRaceKey(RaceKey key) { return key != kNoRaceKey && key != kPastureRestKey; }
constexpr bool raceKeyEquals(RaceKey a, RaceKey b) { return a == b; }

inline std::uint32_t raceKeyYear(RaceKey key) { return RaceKeyYearBits::get(key); }
inline std::uint32_t raceKeyMonth(RaceKey key) { return RaceKeyMonthBits::get(key); }
inline std::uint32_t raceKeyWeek(RaceKey key) { return RaceKeyWeekBits::get(key); }
inline std::uint32_t raceKeyArea(RaceKey key) { return RaceKeyAreaBits::get(key); }

inline bool isOverseasRaceKey(RaceKey key) { return raceKeyArea(key) == 3 || raceKeyArea(key) == 4; }
inline bool isUsaRaceKey(RaceKey key) { return raceKeyArea(key) == 3; }
inline bool isEuropeRaceKey(RaceKey key) { return raceKeyArea(key) == 4; }
inline bool isLocalRaceKey(RaceKey key) { return raceKeyArea(key) == 5; }
inline bool isDaylessRaceKey(RaceKey key) {
    return raceKeyArea(key) >= 3 && raceKeyArea(key) <= 5;
}

// Day 0 for the dayless areas, whatever bit 9 holds.
inline std::uint32_t raceKeyDay(RaceKey key) {
    return isDaylessRaceKey(key) ? 0 : RaceKeyDayBit::get(key);
}
// 0-13 in areas 3 and 4 (bit 9 adds 7), else bits 6-8.
inline std::uint32_t raceKeyNumber(RaceKey key) {
    return RaceKeyNumberBits::get(key) + (isOverseasRaceKey(key) ? 7 * RaceKeyDayBit::get(key) : 0);
}

bool isValidRaceKey(RaceKey key);
// A valid key whose year field holds a racehorse's age (3 or more).
bool isCareerRaceKey(RaceKey key);
bool isSameRaceKey(RaceKey a, RaceKey b);
bool isRaceKeyPast(RaceKey key);
bool isRaceKeyThisWeek(RaceKey key);

// --- Setters on a key held by the caller -----------------------------------------------

// A year that the field cannot hold (8 or more: a 7-year-old's race in the next calendar year)
// turns the key into none rather than spilling into the area bits.
void setRaceKeyYear(RaceKey& key, std::uint32_t year);
void setRaceKeyMonth(RaceKey& key, std::uint32_t month);
void setRaceKeyWeek(RaceKey& key, std::uint32_t week);
// Writes bit 9 whatever the area.
void setRaceKeyDay(RaceKey& key, std::uint32_t day);
// Areas 3 and 4 (already set): numbers 7-13 go to bit 9 and number - 7.
void setRaceKeyNumber(RaceKey& key, std::uint32_t number);
void setRaceKeyArea(RaceKey& key, std::uint32_t area);

RaceKey raceKeyWithoutYear(RaceKey key);
const char* dayNameOfRaceKey(RaceKey key);

// none (0xFFFF) when the year does not fit its field.
RaceKey makeRaceKey(std::uint32_t month, std::uint32_t week, std::uint32_t day,
                    std::uint32_t area, std::uint32_t number, std::uint32_t year);

// The race at the key's calendar position; 1562 when there is none (also for both special
// values and every invalid key).
std::uint32_t raceOfKey(RaceKey key);

// --- Week distances (48 weeks a year) ---------------------------------------------------

std::int32_t weeksToRaceKeyFrom(std::uint32_t month, std::uint32_t week, RaceKey key);
std::int32_t weeksUntilRaceKey(RaceKey key);
std::int32_t weeksFromDate(std::uint32_t month, std::uint32_t week, std::uint32_t year,
                           RaceKey key);
std::int32_t weeksBetweenRaceKeys(RaceKey a, RaceKey b);

// Whether the horse, with this next race, needs no new one chosen.
bool needsNoNewRace(std::uint32_t horse, RaceKey key);

}  // namespace qv
