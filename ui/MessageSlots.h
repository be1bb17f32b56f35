// The typed parameter slots of the message scripts as their bytes name them: the selector
// ranges of the entity kinds, the player and the integer slots, and the selectors of the
// script's functions and the game's values. The game's reader
// (ui/views/GameMessageReader.h) fills and reads them; the kit's message compiler writes them.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

enum class MessageSlotKind : std::uint8_t {
    Horse,
    Stallion,
    Broodmare,
    Foal,
    MemorialHorse,
    Jockey,
    Secretary,
    Breeder,
    Trainer,
    Owner,
    Friend,
    Race,
};

inline constexpr std::uint32_t kMessageSlotKindCount = 12;
inline constexpr std::uint32_t kEntitySlotCount = 40;

// kind: selectors firstSelector .. firstSelector + slots - 1; ids 0 .. noneValue accepted.
struct MessageSlotKindInfo {
    std::uint8_t firstSelector;
    std::uint8_t slots;
    std::uint16_t noneValue;
};

inline constexpr std::array<MessageSlotKindInfo, kMessageSlotKindCount> kMessageSlotKinds = {{
    {1, 3, 3840},   // horse
    {4, 3, 360},    // stallion
    {7, 3, 2466},   // broodmare
    {10, 3, 2300},  // foal
    {13, 3, 31},    // memorial horse
    {16, 3, 240},   // jockey
    {19, 4, 2},     // secretary
    {23, 4, 50},    // breeder (farm)
    {27, 3, 90},    // trainer
    {30, 5, 50},    // owner
    {35, 3, 4},     // friend
    {38, 3, 1562},  // race (programme id)
}};

inline constexpr std::uint8_t kPlayerSelector = 41;
inline constexpr std::uint8_t kFirstIntegerSelector = 42;
inline constexpr std::uint8_t kLastIntegerSelector = 47;

// The selectors past the slots: the script's functions, chance(P), random(N) and the Yes/No
// questions ask(N) and askOnce(FACE, N), and the game's values.
enum class ScriptFunction : std::uint8_t { Chance = 100, Random = 101, Ask = 102, AskOnce = 103 };
enum class GameValue : std::uint8_t {
    Year = 200,  // the year counter mod 10000
    Month = 201,
    Week = 202,
    Phase = 203,
    YearCounter = 204,
    BirthMonth = 205,
    BirthDay = 206,
};
constexpr std::uint8_t selectorByte(ScriptFunction function) { return static_cast<std::uint8_t>(function); }
constexpr std::uint8_t selectorByte(GameValue value) { return static_cast<std::uint8_t>(value); }

}  // namespace qv
