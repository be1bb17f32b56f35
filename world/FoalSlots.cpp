/*
 * Keeps a fixed table of slots, each tying one foal id to a name and a memo. Registering a foal
 * takes the lowest free slot, and the name and memo are then reached by slot number, not by foal
 * id. Releasing resets a slot in place without moving the others, so their numbers stay valid.
 * Finding and registering return kFoalSlotCount for failure, so compare the result with it before
 * use.
 */
#include "world/FoalSlots.h"

#include <cstring>

#include "engine/ShiftJis.h"
#include "world/Ponies.h"

namespace qv {

namespace {

namespace fsf = foal_slot_fields;

char* nameField(std::uint32_t slot) { return reinterpret_cast<char*>(ownFoalRecord(slot) + fsf::kNameOffset); }

void resetFoalSlotRecord(std::uint8_t* record) {
    fsf::Foal::set(record, static_cast<std::uint16_t>(kNoPony));
    // The extra byte is the terminator after kFoalNameBytes of text.
    std::memset(record + fsf::kNameOffset, 0, kFoalNameBytes + 1);
    fsf::Reserved::set(record, 0);
    clearHorseMemo(reinterpret_cast<HorseMemoRecord*>(record + fsf::kMemoOffset));
}

}  // namespace

void resetAllOwnFoalSlots() {
    for (std::uint32_t slot = 0; slot < kFoalSlotCount; ++slot) resetOwnFoalSlot(slot);
    // One more record follows the last slot; it is reset directly, without the slot check.
    resetFoalSlotRecord(ownFoalRecord(kFoalSlotCount));
}

void resetOwnFoalSlot(std::uint32_t slot) {
    if (isValidFoalSlot(slot)) resetFoalSlotRecord(ownFoalRecord(slot));
}

std::uint32_t findOwnFoal(std::uint32_t foal) {
    // An empty slot holds the none value, which names no foal.
    if (!isValidPonyId(foal)) return kFoalSlotCount;
    for (std::uint32_t slot = 0; slot < kFoalSlotCount; ++slot) {
        if (ownFoalId(slot) == idBits(foal)) return slot;
    }
    return kFoalSlotCount;
}

std::uint32_t registerOwnFoal(std::uint32_t foal) {
    if (!isValidPonyId(foal)) return kFoalSlotCount;
    // Registering a foal twice returns its present slot and leaves the name and memo as they are.
    const std::uint32_t existing = findOwnFoal(foal);
    if (existing < kFoalSlotCount) return existing;
    for (std::uint32_t slot = 0; slot < kFoalSlotCount; ++slot) {
        if (isOwnFoalSlotUsed(slot)) continue;
        resetOwnFoalSlot(slot);
        setOwnFoalName(slot, ponyProvisionalName(foal));
        // The id must be written after the reset, which puts the none value here.
        foal_slot_columns::Foal::set(slot, idBits(foal));
        return slot;
    }
    return kFoalSlotCount;
}

// Returns 1 if a used slot was emptied, 0 if it was invalid or already empty.
std::uint32_t releaseOwnFoal(std::uint32_t slot) {
    if (!isValidFoalSlot(slot) || !isOwnFoalSlotUsed(slot)) return 0;
    resetOwnFoalSlot(slot);
    return 1;
}

const char* ownFoalName(std::uint32_t slot) {
    if (!isValidFoalSlot(slot)) return emptyText();
    const char* name = nameField(slot);
    // A save file is outside input: a name without its terminator is no name.
    if (std::memchr(name, 0, kFoalNameBytes + 1) == nullptr) return emptyText();
    return name;
}

void setOwnFoalName(std::uint32_t slot, const char* text) {
    if (!isValidFoalSlot(slot)) return;
    // A null text clears the name.
    copyStringLimited(nameField(slot), text != nullptr ? text : "", kFoalNameBytes);
}

// Does not check the slot, so the caller must, as the two functions below do.
HorseMemoRecord* ownFoalMemo(std::uint32_t slot) {
    return reinterpret_cast<HorseMemoRecord*>(ownFoalRecord(slot) + fsf::kMemoOffset);
}

void setOwnFoalMemo(std::uint32_t slot, const HorseMemoRecord* memo) {
    if (isValidFoalSlot(slot)) copyHorseMemo(ownFoalMemo(slot), memo);
}

void clearOwnFoalMemo(std::uint32_t slot) {
    if (isValidFoalSlot(slot)) clearHorseMemo(ownFoalMemo(slot));
}

}  // namespace qv
