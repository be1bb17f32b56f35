// The typed parameter slots of the message scripts as their bytes name them: the selector
// ranges of the entity kinds, the player and the integer slots. The game's reader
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

}  // namespace qv
