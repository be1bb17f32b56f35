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
concept TakenAsKeyOfCalendar = requires(Key key) {
    qv::raceOfKey(key);
};
template <typename Key>
concept TakenAsNextRace = requires(Key key) {
    qv::setHorseNextRace(0, key, 0);
};
template <typename Key>
concept TakenAsResultKey = requires(Key key) {
    qv::resultHorseAt(key, 0, 0);
};
template <typename Key>
concept TakenAsLatestResult = requires(Key key) {
    qv::setHorseLatestResult(0, key);
};
// Whether a key compares or orders with the argument, either side first.
template <typename Other>
concept ComparedWithKey = requires(qv::RaceKey key, Other other) {
    key == other;
};
template <typename Other>
concept ComparedWithKeyFromTheLeft = requires(qv::RaceKey key, Other other) {
    other != key;
};
template <typename Other>
concept OrderedWithKey = requires(qv::RaceKey key, Other other) {
    key < other;
};
// Whether a key is built of the argument by braces, the way a literal would be written, or by
// the one conversion from data.
template <typename Word>
concept BracedIntoKey = requires(Word word) {
    qv::RaceKey{word};
};
template <typename Word>
concept MadeIntoKeyFromData = requires(Word word) {
    qv::RaceKey::fromData(word);
};
// Whether a record's column is read as the 16-bit word a key is made of.
template <typename Column>
concept ReadAsAWord = requires {
    qv::getWord16<Column>(0);
};
// Whether a key takes arithmetic as a number would: a key's neighbour is built of its fields.
template <typename Key>
concept TakesAnOffsetAsANumber = requires(Key key) {
    key + 1;
};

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
static_assert(!TakenAsNextRace<qv::FaceKey>);

static_assert(TakenAsLatestResult<qv::RaceKey>);
static_assert(!TakenAsLatestResult<int>);
static_assert(!TakenAsLatestResult<std::uint16_t>);
static_assert(!TakenAsLatestResult<qv::MainWindowKey>);
static_assert(!TakenAsLatestResult<qv::HorseGroupKey>);
static_assert(!TakenAsLatestResult<qv::RaceWindowKey>);

static_assert(TakenAsResultKey<qv::RaceKey>);
static_assert(!TakenAsResultKey<unsigned>);
static_assert(!TakenAsResultKey<qv::PictureId>);

static_assert(ComparedWithKey<qv::RaceKey>);
static_assert(!ComparedWithKey<int>);
static_assert(!ComparedWithKey<std::uint16_t>);
static_assert(!ComparedWithKey<qv::MessageNumber>);
static_assert(!ComparedWithKey<qv::PictureId>);
static_assert(!ComparedWithKeyFromTheLeft<int>);
static_assert(!ComparedWithKeyFromTheLeft<unsigned>);
static_assert(OrderedWithKey<qv::RaceKey>);
static_assert(!OrderedWithKey<int>);
static_assert(!OrderedWithKey<std::uint16_t>);

static_assert(!BracedIntoKey<int>);
static_assert(!BracedIntoKey<std::uint16_t>);
static_assert(!BracedIntoKey<qv::MessageNumber>);
static_assert(MadeIntoKeyFromData<std::uint16_t>);
static_assert(MadeIntoKeyFromData<const std::uint16_t&>);
// fromData takes the word alone, so that nothing is cut on the way: neither fromData(true) nor
// fromData(70000) compiles, and a wider or narrower number is made a word where it comes from.
static_assert(!MadeIntoKeyFromData<bool>);
static_assert(!MadeIntoKeyFromData<int>);
static_assert(!MadeIntoKeyFromData<unsigned>);
static_assert(!MadeIntoKeyFromData<std::int16_t>);
static_assert(!MadeIntoKeyFromData<std::uint8_t>);
static_assert(!MadeIntoKeyFromData<std::uint64_t>);
static_assert(!MadeIntoKeyFromData<char>);
// The records' key fields are read as words; a column whose answers pass 16 bits has no such read.
static_assert(ReadAsAWord<qv::horse_columns::NextRace>);
static_assert(ReadAsAWord<qv::horse_columns::LatestResult>);
static_assert(std::same_as<decltype(qv::getWord16<qv::horse_columns::NextRace>(0)), std::uint16_t>);
static_assert(!ReadAsAWord<qv::horse_columns::PrizeMoney>);
static_assert(!MadeIntoKeyFromData<qv::MessageNumber>);
static_assert(!MadeIntoKeyFromData<qv::PictureId>);
static_assert(!MadeIntoKeyFromData<qv::FaceKey>);
static_assert(!TakesAnOffsetAsANumber<qv::RaceKey>);

// No conversion either way but fromData and word.
static_assert(!std::is_convertible_v<int, qv::RaceKey>);
static_assert(!std::is_constructible_v<qv::RaceKey, std::uint16_t>);
static_assert(!std::is_constructible_v<qv::RaceKey, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::RaceKey, std::uint16_t>);
static_assert(!std::is_constructible_v<std::uint32_t, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::MessageNumber, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::RaceKey, qv::MessageNumber>);
static_assert(!std::is_convertible_v<qv::PictureId, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::RaceKey, qv::PictureId>);
static_assert(!std::is_convertible_v<qv::MainWindowKey, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::FaceKey, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::RaceKey, bool>);
// None of another kind is no key either.
static_assert(!std::is_convertible_v<qv::MessageNumber::None, qv::RaceKey>);
static_assert(!std::is_convertible_v<qv::PictureId::None, qv::RaceKey>);

// The records that hold keys keep their bytes.
static_assert(sizeof(qv::RaceKey) == sizeof(std::uint16_t) && std::is_trivially_copyable_v<qv::RaceKey>);

// A name is the key its calendar position builds.
static_assert(qv::makeRaceKey(6, 3, 1, 1, 5, 0) == race_key::JulyGrandPrix);
static_assert(qv::makeRaceKey(3, 0, 0, 4, 2, 0) == race_key::OverseasCup);
static_assert(race_key::DecemberGrandPrix.withYear(5).withoutYear() == race_key::DecemberGrandPrix);
static_assert(race_key::DecemberGrandPrix.withYear(8) == qv::kNoRaceKey);

}  // namespace
