// The race key is a type the compiler holds code to: the names of the keys have it, a plain
// number or an id of another kind reaches no key parameter, a key is compared with keys only and
// gives its word back only when asked. All of it is checked as the file compiles.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "RaceKeys.h"
#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "world/HorseRecords.h"

namespace {

// Whether a calendar lookup, a record's setter and the result history take the argument.
template <typename Key>
concept TakenAsKeyOfCalendar = requires(Key key) { qv::raceOfKey(key); };
template <typename Key>
concept TakenAsNextRace = requires(Key key) { qv::setHorseNextRace(0, key, 0); };
template <typename Key>
concept TakenAsResultKey = requires(Key key) { qv::resultHorseAt(key, 0, 0); };
// Whether a key compares with the argument.
template <typename Other>
concept ComparedWithKey = requires(qv::RaceKey key, Other other) { key == other; };

static_assert(std::same_as<decltype(race_key::JulyGrandPrix), const qv::RaceKey>);
static_assert(std::same_as<decltype(qv::horseNextRace(0)), qv::RaceKey>);
static_assert(std::same_as<decltype(qv::resultPreviousRaceAt(race_key::JulyGrandPrix, 0, 0)), qv::RaceKey>);

static_assert(TakenAsKeyOfCalendar<qv::RaceKey>);
static_assert(!TakenAsKeyOfCalendar<int>);
static_assert(!TakenAsKeyOfCalendar<std::uint16_t>);
static_assert(!TakenAsKeyOfCalendar<std::uint32_t>);
static_assert(!TakenAsKeyOfCalendar<qv::MessageNumber>);
static_assert(!TakenAsKeyOfCalendar<qv::PictureId>);

static_assert(TakenAsNextRace<qv::RaceKey>);
static_assert(!TakenAsNextRace<int>);
static_assert(!TakenAsNextRace<std::uint16_t>);
static_assert(!TakenAsNextRace<qv::MessageNumber>);

static_assert(TakenAsResultKey<qv::RaceKey>);
static_assert(!TakenAsResultKey<unsigned>);
static_assert(!TakenAsResultKey<qv::PictureId>);

static_assert(ComparedWithKey<qv::RaceKey>);
static_assert(!ComparedWithKey<int>);
static_assert(!ComparedWithKey<std::uint16_t>);

// No conversion either way but fromData and word.
static_assert(!std::is_convertible_v<int, qv::RaceKey>);
static_assert(!std::is_constructible_v<qv::RaceKey, std::uint16_t>);
static_assert(!std::is_constructible_v<qv::RaceKey, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::RaceKey, std::uint16_t>);
static_assert(!std::is_constructible_v<std::uint32_t, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::MessageNumber, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::RaceKey, qv::MessageNumber>);

// The records that hold keys keep their bytes.
static_assert(sizeof(qv::RaceKey) == sizeof(std::uint16_t) && std::is_trivially_copyable_v<qv::RaceKey>);

// A name is the key its calendar position builds.
static_assert(qv::makeRaceKey(6, 3, 1, 1, 5, 0) == race_key::JulyGrandPrix);
static_assert(qv::makeRaceKey(3, 0, 0, 4, 2, 0) == race_key::OverseasCup);
static_assert(race_key::DecemberGrandPrix.withYear(5).withoutYear() == race_key::DecemberGrandPrix);
static_assert(race_key::DecemberGrandPrix.withYear(8) == qv::kNoRaceKey);

}  // namespace
