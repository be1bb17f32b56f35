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
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <type_traits>

#include "engine/BitFields.h"

namespace qv {

// A key is its 16-bit word alone: the same size and bytes, trivially copied, so that the records
// and files that hold keys keep their bytes. Code names the keys of the races it names
// (race_key::JulyGrandPrix in the generated RaceKeys.h, from data/races/keys.tsv, beside the
// race's id, race_id::JulyGrandPrix), builds a key of
// fields with makeRaceKey, and reads a key from data (a record, a file, the calendar's tables)
// through fromData, the one conversion from a number, which a search for its name lists; word()
// gives the number back where it is stored, hashed or logged.
class RaceKey {
public:
    // As a word, left unset by a declaration without a value; RaceKey{} holds 0.
    constexpr RaceKey() = default;

    // The key a word read from data stands for. It takes the 16-bit word alone: a wider or
    // narrower number (a flag, a loop's counter, a value read from a file) is made a word where
    // it comes from, where it is known to fit or is refused, rather than cut here.
    static constexpr RaceKey fromData(std::same_as<std::uint16_t> auto word) { return RaceKey(word); }
    constexpr std::uint16_t word() const { return word_; }

    constexpr std::uint32_t year() const { return field(kYearMask); }
    constexpr std::uint32_t month() const { return field(kMonthMask); }
    constexpr std::uint32_t week() const { return field(kWeekMask); }
    constexpr std::uint32_t area() const { return field(kAreaMask); }
    // 0 in the dayless areas (3-5), whatever bit 9 holds.
    constexpr std::uint32_t day() const { return isDayless() ? 0 : field(kDayMask); }
    // 0-13 in areas 3 and 4 (bit 9 adds 7), else bits 6-8.
    constexpr std::uint32_t number() const { return field(kNumberMask) + (isOverseas() ? 7 * field(kDayMask) : 0); }

    // The same key with the year field cleared, or set; a year that the field cannot hold (8 or
    // more: a 7-year-old's race in the next calendar year) gives none rather than spilling into
    // the area bits.
    constexpr RaceKey withoutYear() const { return withField(kYearMask, 0); }
    constexpr RaceKey withYear(std::uint32_t year) const;

    // Setters of one field; each keeps the value inside its bits.
    constexpr void setYear(std::uint32_t year) { *this = withYear(year); }
    constexpr void setMonth(std::uint32_t month) { *this = withField(kMonthMask, month); }
    constexpr void setWeek(std::uint32_t week) { *this = withField(kWeekMask, week); }
    // Writes bit 9 whatever the area.
    constexpr void setDay(std::uint32_t day) { *this = withField(kDayMask, day); }
    constexpr void setArea(std::uint32_t area) { *this = withField(kAreaMask, area); }
    // Areas 3 and 4 (already set): numbers 7-13 go to bit 9 and number - 7.
    constexpr void setNumber(std::uint32_t number) {
        if (isOverseas()) {
            const bool high = number >= 7;
            *this = withField(kDayMask, high ? 1 : 0).withField(kNumberMask, high ? number - 7 : number);
            return;
        }
        *this = withField(kNumberMask, number);
    }

    // The fields by their masks, for the code that walks the layout itself.
    static constexpr std::uint16_t kYearMask = 0x0007;
    static constexpr std::uint16_t kAreaMask = 0x0038;
    static constexpr std::uint16_t kNumberMask = 0x01C0;
    static constexpr std::uint16_t kDayMask = 0x0200;
    static constexpr std::uint16_t kWeekMask = 0x0C00;
    static constexpr std::uint16_t kMonthMask = 0xF000;

    friend constexpr bool operator==(RaceKey, RaceKey) = default;
    // By their words: month, week, day, race number, area, then year.
    friend constexpr auto operator<=>(RaceKey, RaceKey) = default;

    // Written as its word in hex (a test's report), without this header including a stream.
    template <typename Char, typename Traits>
    friend std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, RaceKey key) {
        char text[] = "0x0000";
        for (int i = 0; i < 4; ++i) text[2 + i] = "0123456789ABCDEF"[(key.word_ >> (12 - 4 * i)) & 15];
        return out << text;
    }

private:
    constexpr explicit RaceKey(std::uint16_t word) : word_(word) {}

    constexpr std::uint32_t field(std::uint16_t mask) const { return getBits16(word_, mask); }
    constexpr RaceKey withField(std::uint16_t mask, std::uint32_t value) const {
        const auto fitted = static_cast<std::uint16_t>(value & getBits16(mask, mask));
        return RaceKey::fromData(bits_detail::insert(word_, fitted, mask));
    }
    constexpr bool isOverseas() const { return field(kAreaMask) == 3 || field(kAreaMask) == 4; }
    constexpr bool isDayless() const { return field(kAreaMask) >= 3 && field(kAreaMask) <= 5; }

    std::uint16_t word_;
};

static_assert(sizeof(RaceKey) == sizeof(std::uint16_t) && std::is_trivially_copyable_v<RaceKey>);

inline constexpr RaceKey kNoRaceKey = RaceKey::fromData(std::uint16_t{0xFFFF});
inline constexpr RaceKey kPastureRestKey = RaceKey::fromData(std::uint16_t{0xFFFE});

// A race of the programme: the index of its record in the race data (RCDATA.QVL), 0-1561, and
// 1562 none. An id is its number alone, the same size and bytes, trivially copied, so that the
// records and files that hold race ids keep their bytes. Code names the races it names
// (race_id::JulyGrandPrix in the generated RaceKeys.h, from data/races/keys.tsv), takes the
// race of a key from the calendar (raceOfKey) and reads an id from data (a record, a file, the
// calendar's tables) through fromData, the one conversion from a number, which a search for
// its name lists; number() gives the number back where it is stored, logged or indexes a table.
//
// What fromData takes: an unsigned number of at most 32 bits, never a truth value.
template <typename Number>
concept RaceIdNumber =
    std::unsigned_integral<Number> && !std::same_as<Number, bool> && sizeof(Number) <= sizeof(std::uint32_t);

class RaceId {
public:
    // As a number, left unset by a declaration without a value; RaceId{} holds 0.
    constexpr RaceId() = default;
    // What a switch over races reads, so that its labels are the races' names (case
    // race_id::Arc:) and never numbers.
    enum class Value : std::uint32_t {};
    constexpr operator Value() const { return Value{number_}; }

    friend constexpr bool operator==(RaceId, RaceId) = default;
    friend constexpr auto operator<=>(RaceId, RaceId) = default;

    // Written as its number (a test's report, a log line), without this header including a stream.
    template <typename Char, typename Traits>
    friend std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, RaceId race) {
        return out << race.number_;
    }

    // The race a number read from data stands for.
    static constexpr RaceId fromData(RaceIdNumber auto number) { return RaceId(static_cast<std::uint32_t>(number)); }
    constexpr std::uint32_t number() const { return number_; }
    // The id as the records and topics keep it, in 16 bits (every id and none fit).
    constexpr std::uint16_t word() const { return static_cast<std::uint16_t>(number_); }

private:
    constexpr explicit RaceId(std::uint32_t number) : number_(number) {}
    std::uint32_t number_;
};

static_assert(sizeof(RaceId) == sizeof(std::uint32_t) && std::is_trivial_v<RaceId>);

inline constexpr std::uint32_t kRaceIdCount = 1562;  // the races 0-1561
inline constexpr RaceId kNoRace = RaceId::fromData(kRaceIdCount);
inline constexpr std::uint32_t kRaceNameIdCount = 1462;
inline constexpr std::uint32_t kPriorityRankCount = 744;
inline constexpr std::uint32_t kMaxRaceKeyYear = 7;

constexpr RaceKey RaceKey::withYear(std::uint32_t year) const {
    return year > kMaxRaceKeyYear ? kNoRaceKey : withField(kYearMask, year);
}

// The fields of a key, by mask, as raw bits (a number field of areas 3 and 4 without bit 9).
template <std::uint16_t Mask>
struct RaceKeyField {
    static constexpr std::uint32_t max = getBits16(Mask, Mask);
    static constexpr std::uint32_t get(RaceKey key) { return getBits16(key.word(), Mask); }
    // Keeps the value inside its bits so that nothing spills into a neighbouring field.
    static constexpr void set(RaceKey& key, std::uint32_t value) {
        key = RaceKey::fromData(bits_detail::insert(key.word(), static_cast<std::uint16_t>(value & max), Mask));
    }
};
using RaceKeyYearBits = RaceKeyField<RaceKey::kYearMask>;
using RaceKeyAreaBits = RaceKeyField<RaceKey::kAreaMask>;
using RaceKeyNumberBits = RaceKeyField<RaceKey::kNumberMask>;
using RaceKeyDayBit = RaceKeyField<RaceKey::kDayMask>;
using RaceKeyWeekBits = RaceKeyField<RaceKey::kWeekMask>;
using RaceKeyMonthBits = RaceKeyField<RaceKey::kMonthMask>;

// A 16-bit value of each race key that does not depend on the key's year field, worked out by
// Compute the first time the key is asked for and kept: the planners ask about hundreds of
// thousands of keys a year. Compute gets the key with its year field cleared and never returns
// 0xFFFF, which marks a value not worked out yet.
template <std::uint16_t (*Compute)(RaceKey)>
class YearlessRaceKeyValues {
public:
    std::uint16_t operator()(RaceKey key) {
        std::uint16_t& value = values_[key.word() >> kYearBits];
        if (value == kNotWorkedOut) value = Compute(key.withoutYear());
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

// The race an id addresses: the lookups of a race read the low 16 bits of its id, the width of
// the records that keep race ids.
constexpr RaceId addressedRace(RaceId race) { return RaceId::fromData(race.number() & 0xFFFFu); }
constexpr bool isValidRaceId(RaceId race) { return addressedRace(race).number() < kRaceIdCount; }

// Every race of the programme in id order, for a walk over them all:
// for (const RaceId race : everyRace()).
struct EveryRace {
    struct Iterator {
        std::uint32_t number;
        constexpr RaceId operator*() const { return RaceId::fromData(number); }
        constexpr Iterator& operator++() {
            ++number;
            return *this;
        }
        friend constexpr bool operator==(Iterator, Iterator) = default;
    };
    constexpr Iterator begin() const { return {0}; }
    constexpr Iterator end() const { return {kRaceIdCount}; }
};
constexpr EveryRace everyRace() { return {}; }
constexpr bool isValidRaceNameId(std::uint32_t id) { return id < kRaceNameIdCount; }
constexpr bool isValidPriorityRank(std::uint32_t rank) { return rank < kPriorityRankCount; }

// --- Tests ----------------------------------------------------------------------------

constexpr bool isRaceKeyNone(RaceKey key) { return key == kNoRaceKey; }
constexpr bool isPastureRestKey(RaceKey key) { return key == kPastureRestKey; }
constexpr bool isRealRaceKey(RaceKey key) { return key != kNoRaceKey && key != kPastureRestKey; }

constexpr bool isOverseasRaceKey(RaceKey key) { return key.area() == 3 || key.area() == 4; }
constexpr bool isUsaRaceKey(RaceKey key) { return key.area() == 3; }
constexpr bool isEuropeRaceKey(RaceKey key) { return key.area() == 4; }
constexpr bool isLocalRaceKey(RaceKey key) { return key.area() == 5; }
constexpr bool isDaylessRaceKey(RaceKey key) { return key.area() >= 3 && key.area() <= 5; }

bool isValidRaceKey(RaceKey key);
// A valid key whose year field holds a racehorse's age (3 or more).
bool isCareerRaceKey(RaceKey key);
bool isSameRaceKey(RaceKey a, RaceKey b);
bool isRaceKeyPast(RaceKey key);
bool isRaceKeyThisWeek(RaceKey key);

const char* dayNameOfRaceKey(RaceKey key);

// The key of a calendar position: none (0xFFFF) when the year does not fit its field. The day
// counts in the home areas only; the local area (5) has race number 0 alone.
constexpr RaceKey makeRaceKey(std::uint32_t month, std::uint32_t week, std::uint32_t day, std::uint32_t area,
                              std::uint32_t number, std::uint32_t year) {
    if (year > kMaxRaceKeyYear) return kNoRaceKey;
    RaceKey key = RaceKey::fromData(std::uint16_t{0});
    key.setYear(year);
    key.setMonth(month);
    key.setWeek(week);
    key.setArea(area);
    if (area == 3 || area == 4) {
        key.setDay(number >= 7 ? 1 : 0);
    } else if (area == 5) {
        number = 0;
        key.setDay(0);
    } else {
        key.setDay(day);
    }
    key.setNumber(number);
    return key;
}

// The race at the key's calendar position; none when there is none (also for both special
// values and every invalid key).
RaceId raceOfKey(RaceKey key);

// --- Week distances (48 weeks a year) ---------------------------------------------------

std::int32_t weeksToRaceKeyFrom(std::uint32_t month, std::uint32_t week, RaceKey key);
std::int32_t weeksUntilRaceKey(RaceKey key);
std::int32_t weeksFromDate(std::uint32_t month, std::uint32_t week, std::uint32_t year,
                           RaceKey key);
std::int32_t weeksBetweenRaceKeys(RaceKey a, RaceKey b);

// Whether the horse, with this next race, needs no new one chosen.
bool needsNoNewRace(std::uint32_t horse, RaceKey key);

}  // namespace qv
