// The attribute tables of the message slots: for each kind, the attribute codes a script may
// read and the world's accessor behind each. Numbers and texts are separate columns; a text
// attribute reads as 0 in arithmetic.
#pragma once

#include <cstdint>
#include <span>

#include "ui/views/GameMessageReader.h"

namespace qv {

struct SlotAttribute {
    std::uint8_t code;
    std::uint32_t (*value)(std::uint32_t id);  // null for a text attribute
    const char* (*text)(std::uint32_t id);     // null for a number
};

// The kind's own attributes (codes 100-123 and 200-205).
std::span<const SlotAttribute> slotAttributes(MessageSlotKind kind);
// The base-horse attributes 150-168 apply to horses, stallions, broodmares and foals: the
// kind's base index, or null for the other kinds.
using BaseIndexOf = std::uint32_t (*)(std::uint32_t id);
BaseIndexOf slotBaseIndex(MessageSlotKind kind);
std::span<const SlotAttribute> baseHorseAttributes();
// The player's attributes (selector 41; the id passed is 0).
std::span<const SlotAttribute> playerAttributes();
// The game's value a selector names.
std::uint32_t slotGameValue(GameValue value);

// The attribute of that code in a table, or null.
const SlotAttribute* findSlotAttribute(std::span<const SlotAttribute> table, std::uint32_t code);

}  // namespace qv
