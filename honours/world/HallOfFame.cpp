#include "honours/world/HallOfFame.h"

#include <array>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/IdTests.h"

namespace qv {

namespace {

using SlotHorse = Field16<0>;

struct Category {
    std::uint32_t slots;
    std::uint32_t first;
};

constexpr std::array<Category, kHallOfFameCategories> kCategories = {{
    {4, 0},
    {3, 4},
    {3, 7},
    {4, 10},
    {4, 14},
    {5, 18},
    {5, 23},
    {4, 28},
    {4, 32},
    {3, 36},
}};

bool isStorable(std::uint32_t horse) { return horse == kNoHorse || isMainHorseId(horse); }

bool hasSlot(std::uint32_t category, std::uint32_t slot) {
    return category < kHallOfFameCategories && slot < kCategories[category].slots;
}

// The record of a slot; null before the block exists.
std::uint8_t* slotRecord(std::uint32_t category, std::uint32_t slot) {
    if (!CommendationMem.isAllocated() || CommendationMem.size() < kHallOfFameSlots * 2) return nullptr;
    return CommendationMem.data() + (kCategories[category].first + slot) * 2;
}

std::uint32_t readSlot(std::uint32_t category, std::uint32_t slot) {
    const std::uint8_t* record = slotRecord(category, slot);
    return record != nullptr ? SlotHorse::get(record) : kNoHorse;
}

void writeSlot(std::uint32_t category, std::uint32_t slot, std::uint32_t horse) {
    if (std::uint8_t* record = slotRecord(category, slot)) SlotHorse::set(record, static_cast<std::uint16_t>(horse));
}

}  // namespace

std::uint32_t hallOfFameSlotCount(std::uint32_t category) {
    return category < kHallOfFameCategories ? kCategories[category].slots : 0;
}

void initHallOfFame() {
    for (std::uint32_t c = 0; c < kHallOfFameCategories; ++c) {
        for (std::uint32_t s = 0; s < kCategories[c].slots; ++s) writeSlot(c, s, kNoHorse);
    }
}

std::uint32_t hallOfFameHorse(std::uint32_t category, std::uint32_t slot) {
    return hasSlot(category, slot) ? readSlot(category, slot) : kNoHorse;
}

void setHallOfFameSlot(std::uint32_t category, std::uint32_t slot, std::uint32_t horse) {
    if (hasSlot(category, slot) && isStorable(horse)) writeSlot(category, slot, horse & 0xFFFFu);
}

void clearHallOfFameSlot(std::uint32_t category, std::uint32_t slot) { setHallOfFameSlot(category, slot, kNoHorse); }

void addHallOfFame(std::uint32_t category, std::uint32_t horse) {
    if (category >= kHallOfFameCategories || !isStorable(horse)) return;
    for (std::uint32_t s = kCategories[category].slots - 1; s > 0; --s)
        writeSlot(category, s, readSlot(category, s - 1));
    writeSlot(category, 0, horse & 0xFFFFu);
}

std::uint32_t listHallOfFameHorses(std::uint16_t* out) {
    std::uint32_t n = 0;
    for (std::uint32_t c = 0; c < kHallOfFameCategories; ++c) {
        for (std::uint32_t s = 0; s < kCategories[c].slots; ++s) {
            const std::uint32_t horse = readSlot(c, s);
            if (isValidHorseId(horse)) out[n++] = static_cast<std::uint16_t>(horse);
        }
    }
    out[n] = static_cast<std::uint16_t>(kNoHorse);
    return n;
}

void removeFromHallOfFame(std::uint32_t horse) {
    if (!isValidHorseId(horse)) return;
    for (std::uint32_t c = 0; c < kHallOfFameCategories; ++c) {
        for (std::uint32_t s = 0; s < kCategories[c].slots; ++s) {
            if (readSlot(c, s) == (horse & 0xFFFFu)) writeSlot(c, s, kNoHorse);
        }
    }
}

std::uint32_t findHallOfFameEntries(std::uint32_t horse, std::uint32_t* categories, std::uint32_t* slots) {
    categories[0] = kHallOfFameCategories;
    slots[0] = 5;
    std::uint32_t n = 0;
    // An empty slot holds no horse to find.
    if (!isValidHorseId(horse)) return 0;
    for (std::uint32_t c = 0; c < kHallOfFameCategories; ++c) {
        for (std::uint32_t s = 0; s < kCategories[c].slots; ++s) {
            if (readSlot(c, s) != (horse & 0xFFFFu)) continue;
            categories[n] = c;
            slots[n] = s;
            ++n;
        }
    }
    return n;
}

}  // namespace qv
