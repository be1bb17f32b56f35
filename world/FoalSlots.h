// The player's foal slots: up to 40 foals of his own. Their foal records live in the foal
// table; a slot adds the name the player gave the foal and his memo on it.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "stable/world/HorseMemo.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

inline constexpr std::uint32_t kFoalSlotCount = 40;  // also the answer "no slot"
inline constexpr std::uint32_t kFoalNameBytes = 32;

using FoalSlotTable = RecordTable<UserPonyMem, kFoalSlotCount, 86>;

// The record layout (part of the save file).
namespace foal_slot_fields {
using Foal = Field16<0>;
inline constexpr std::uint32_t kNameOffset = 2;  // 33 bytes, text and terminator
using Reserved = Field8<35>;
inline constexpr std::uint32_t kMemoOffset = 36;
}  // namespace foal_slot_fields

namespace foal_slot_columns {
using Foal = Column<FoalSlotTable, foal_slot_fields::Foal, kNoPony>;
}  // namespace foal_slot_columns

// Every slot and the spare slot that invalid slots read.
void resetAllOwnFoalSlots();
// Foal 2300, name and byte 35 cleared, memo cleared.
void resetOwnFoalSlot(std::uint32_t slot);
inline std::uint8_t* ownFoalRecord(std::uint32_t slot) { return FoalSlotTable::record(slot); }
inline bool isValidFoalSlot(std::uint32_t slot) { return FoalSlotTable::isValid(slot); }
// 2300 for an invalid slot.
inline std::uint32_t ownFoalId(std::uint32_t slot) { return foal_slot_columns::Foal::get(slot); }
inline bool isOwnFoalSlotUsed(std::uint32_t slot) { return isValidPonyId(ownFoalId(slot)); }
// The first slot holding the foal; 40 when none does.
std::uint32_t findOwnFoal(std::uint32_t foal);
// The foal's slot, or a new one named with the foal's provisional name; 40 when all are used.
std::uint32_t registerOwnFoal(std::uint32_t foal);
// Empties a slot that holds a foal: 1; 0 for an empty or invalid slot.
std::uint32_t releaseOwnFoal(std::uint32_t slot);
// The slot's name; "" for an invalid slot.
const char* ownFoalName(std::uint32_t slot);
// At most 32 bytes of the text, never half a double-byte character; the text is not changed.
void setOwnFoalName(std::uint32_t slot, const char* text);
// The slot's memo; an invalid slot gives the spare slot's, so a write harms no real foal.
HorseMemoRecord* ownFoalMemo(std::uint32_t slot);
void setOwnFoalMemo(std::uint32_t slot, const HorseMemoRecord* memo);
void clearOwnFoalMemo(std::uint32_t slot);

}  // namespace qv
