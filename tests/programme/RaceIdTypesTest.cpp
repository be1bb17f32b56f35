// The race id is a type the compiler holds code to: a race is compared, ordered and switched over
// with races only, a plain number reaches no race parameter, and a number becomes a race only
// through fromData. All of it is checked as the file compiles.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "RaceKeys.h"
#include "engine/NumberedId.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/rules/RaceConditions.h"
#include "world/PlayerRecord.h"

namespace {

// Whether a race compares or orders with the argument, either side first: raceOfKey(key) == 637
// and currentRaceId() != 1263 are these.
template <typename Other>
concept ComparedWithRaceOfKey = requires(qv::RaceKey key, Other other) {
    qv::raceOfKey(key) == other;
};
template <typename Other>
concept ComparedWithCurrentRace = requires(Other other) {
    qv::currentRaceId() != other;
};
template <typename Other>
concept ComparedWithRaceFromTheLeft = requires(qv::RaceId race, Other other) {
    other == race;
};
template <typename Other>
concept OrderedWithRace = requires(qv::RaceId race, Other other) {
    race < other;
};
// Whether the tests of a race and a record's setter take the argument.
template <typename Race>
concept TakenAsRace = requires(Race race) {
    qv::isG1Race(race);
};
template <typename Race>
concept TakenAsValidRace = requires(Race race) {
    qv::isValidRaceId(race);
};
template <typename Race>
concept TakenAsPlayersWin = requires(Race race) {
    qv::addPlayerWinInRace(race);
};
// Whether a race is built of the argument by braces, the way a literal would be written, or by
// the one conversion from data.
template <typename Number>
concept BracedIntoRace = requires(Number number) {
    qv::RaceId{number};
};
template <typename Number>
concept MadeIntoRaceFromData = requires(Number number) {
    qv::RaceId::fromData(number);
};
// Whether a race takes arithmetic as a number would: the next race is the walk's (everyRace).
template <typename Race>
concept TakesAnOffsetAsANumber = requires(Race race) {
    race + 1;
};
template <typename Race>
concept StepsAsANumber = requires(Race race) {
    ++race;
};
// Whether a switch over a race takes the label: a race's name, never a number.
template <typename Race>
constexpr bool switchesToArc(Race race) {
    switch (race) {
        case race_id::Arc: return true;
        default: return false;
    }
}

static_assert(std::same_as<decltype(race_id::JulyGrandPrix), const qv::RaceId>);
static_assert(std::same_as<decltype(qv::raceOfKey(race_key::JulyGrandPrix)), qv::RaceId>);
static_assert(std::same_as<decltype(qv::currentRaceId()), qv::RaceId>);
static_assert(std::same_as<decltype(qv::kNoRace), const qv::RaceId>);

static_assert(ComparedWithRaceOfKey<qv::RaceId>);
static_assert(!ComparedWithRaceOfKey<int>);
static_assert(!ComparedWithRaceOfKey<unsigned>);
static_assert(!ComparedWithRaceOfKey<std::uint16_t>);
static_assert(!ComparedWithRaceOfKey<qv::RaceKey>);
static_assert(!ComparedWithRaceOfKey<qv::MessageNumber>);
static_assert(ComparedWithCurrentRace<qv::RaceId>);
static_assert(!ComparedWithCurrentRace<int>);
static_assert(!ComparedWithCurrentRace<std::uint32_t>);
static_assert(!ComparedWithRaceFromTheLeft<int>);
static_assert(!ComparedWithRaceFromTheLeft<std::uint32_t>);
static_assert(OrderedWithRace<qv::RaceId>);
static_assert(!OrderedWithRace<int>);
static_assert(!OrderedWithRace<std::uint32_t>);

static_assert(TakenAsRace<qv::RaceId>);
static_assert(!TakenAsRace<int>);
static_assert(!TakenAsRace<std::uint32_t>);
static_assert(!TakenAsRace<qv::RaceKey>);
static_assert(TakenAsValidRace<qv::RaceId>);
static_assert(!TakenAsValidRace<std::uint32_t>);
static_assert(TakenAsPlayersWin<qv::RaceId>);
static_assert(!TakenAsPlayersWin<int>);
static_assert(!TakenAsPlayersWin<std::uint16_t>);

static_assert(!BracedIntoRace<int>);
static_assert(!BracedIntoRace<std::uint32_t>);
static_assert(!BracedIntoRace<qv::RaceKey>);
static_assert(MadeIntoRaceFromData<std::uint16_t>);
static_assert(MadeIntoRaceFromData<std::uint32_t>);
static_assert(MadeIntoRaceFromData<const std::uint32_t&>);
// Nothing is cut or turned on the way: neither fromData(true) nor a signed or wider number.
static_assert(!MadeIntoRaceFromData<bool>);
static_assert(!MadeIntoRaceFromData<int>);
static_assert(!MadeIntoRaceFromData<std::uint64_t>);
static_assert(!MadeIntoRaceFromData<qv::RaceKey>);
static_assert(!MadeIntoRaceFromData<qv::MessageNumber>);
static_assert(!TakesAnOffsetAsANumber<qv::RaceId>);
static_assert(!StepsAsANumber<qv::RaceId>);

static_assert(switchesToArc(race_id::Arc));
static_assert(!switchesToArc(race_id::KingGeorge));
// A switch reads a race as an enum class no number converts to, so case 637: does not compile.
static_assert(!std::is_convertible_v<int, qv::RaceId::Value>);
static_assert(!std::is_convertible_v<qv::RaceId::Value, std::uint32_t>);

// No conversion either way but fromData, number and word.
static_assert(!std::is_convertible_v<int, qv::RaceId>);
static_assert(!std::is_convertible_v<std::uint32_t, qv::RaceId>);
static_assert(!std::is_constructible_v<qv::RaceId, std::uint32_t>);
static_assert(!std::is_convertible_v<qv::RaceId, std::uint32_t>);
static_assert(!std::is_constructible_v<std::uint32_t, qv::RaceId>);
static_assert(!std::is_convertible_v<qv::RaceId, bool>);
static_assert(!std::is_convertible_v<qv::RaceKey, qv::RaceId>);
static_assert(!std::is_convertible_v<qv::RaceId, qv::RaceKey>);

// The records and files that hold races keep their bytes.
static_assert(sizeof(qv::RaceId) == sizeof(std::uint32_t) && std::is_trivially_copyable_v<qv::RaceId>);

// A name is the race of its number; every race of the walk is valid, none is not.
static_assert(race_id::KingGeorge.number() == 131 && race_id::AutumnMile.word() == 1263);
static_assert(qv::isValidRaceId(race_id::WinterDirt) && !qv::isValidRaceId(qv::kNoRace));
static_assert(*qv::everyRace().begin() == qv::RaceId::fromData(0u));

TEST(RaceIdTypes, TheWalkOverEveryRaceVisitsEachIdOnceInOrder) {
    std::uint32_t expected = 0;
    for (const qv::RaceId race : qv::everyRace()) {
        ASSERT_EQ(race.number(), expected);
        ++expected;
    }
    EXPECT_EQ(expected, 1562u);
}

}  // namespace
