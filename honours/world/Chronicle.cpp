/*
 * Keeps the chronicle as a ring in ChronologicalDataMem: adding writes at the next index, advances
 * it and counts up to the capacity, and the oldest entry is worked out from those two numbers.
 * While the block is missing or too small, nothing is written and reads give 0 or an empty text.
 */
#include "honours/world/Chronicle.h"

#include <cstring>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"

namespace qv {

namespace {

using NextIndex = Field16<0>;
using Count = Field16<2>;
constexpr std::uint32_t kChronicleEntriesOffset = 4;
using EntryYear = Field16<0, 0xFFC0>;
using EntryMonth = Field16<0, 0x003C>;
using EntryUsed = Field16<0, 0x0002>;
constexpr std::uint32_t kEntryTextOffset = 2;
// The ten year bits could hold 1023, but years wrap sooner: 1000 is stored as 1.
constexpr std::uint32_t kYearsKept = 999;
constexpr std::uint32_t kLastMonth = 11;

bool hasRing() {
    return ChronologicalDataMem.isAllocated() && ChronologicalDataMem.size() >= kChronologicalDataMemSize;
}
std::uint8_t* ring() { return ChronologicalDataMem.data(); }

std::uint8_t* chronicleEntry(std::uint32_t index) {
    if (index >= kChronicleCapacity) index = NextIndex::get(ring()) % kChronicleCapacity;
    return ring() + kChronicleEntriesOffset + index * kChronicleEntrySize;
}

}  // namespace

void addChronicleEntry(std::uint32_t year, std::uint32_t month, char* text) {
    if (!hasRing() || text == nullptr) return;
    if (std::strlen(text) > kChronicleTextBytes) text[kChronicleTextBytes] = 0;
    // The remainder keeps a stored index of 800 or more inside the ring.
    const std::uint32_t next = NextIndex::get(ring()) % kChronicleCapacity;
    std::uint8_t* at = chronicleEntry(next);
    // The text is copied below without its terminator; these zeros end it, and clear what a longer
    // text left there a round earlier.
    std::memset(at, 0, kChronicleEntrySize);
    EntryYear::set(at, static_cast<std::uint16_t>(year % kYearsKept));
    EntryMonth::set(at, static_cast<std::uint16_t>(month > kLastMonth ? kLastMonth : month));
    EntryUsed::set(at, 1);
    std::memcpy(at + kEntryTextOffset, text, std::strlen(text));
    NextIndex::set(ring(), static_cast<std::uint16_t>((next + 1) % kChronicleCapacity));
    const std::uint32_t count = Count::get(ring());
    Count::set(ring(), static_cast<std::uint16_t>(count < kChronicleCapacity ? count + 1 : kChronicleCapacity));
}

void addChronicleEntry(char* text) { addChronicleEntry(currentYear(), currentMonth(), text); }

std::uint32_t chronicleNextIndex() { return hasRing() ? NextIndex::get(ring()) % kChronicleCapacity : 0; }
std::uint32_t chronicleCount() {
    if (!hasRing()) return 0;
    const std::uint32_t count = Count::get(ring());
    return count < kChronicleCapacity ? count : kChronicleCapacity;
}
// Adding the capacity first keeps the unsigned sum from falling below zero. With next 5 and count
// 5 it gives 0; in a full ring it gives 5, the entry due to be overwritten.
std::uint32_t chronicleOldestIndex() {
    return (chronicleNextIndex() + kChronicleCapacity - chronicleCount()) % kChronicleCapacity;
}
std::uint32_t chronicleEntryYear(std::uint32_t index) { return hasRing() ? EntryYear::get(chronicleEntry(index)) : 0; }
std::uint32_t chronicleEntryMonth(std::uint32_t index) {
    return hasRing() ? EntryMonth::get(chronicleEntry(index)) : 0;
}
// A copy that ends within the entry whatever a loaded save holds.
const char* chronicleEntryText(std::uint32_t index) {
    // One buffer of 80 - 2 + 1 = 79 bytes serves all calls, so the next call overwrites the text
    // returned before.
    static char text[kChronicleEntrySize - kEntryTextOffset + 1];
    text[0] = 0;
    if (!hasRing()) return text;
    std::memcpy(text, chronicleEntry(index) + kEntryTextOffset, kChronicleEntrySize - kEntryTextOffset);
    text[kChronicleEntrySize - kEntryTextOffset] = 0;
    return text;
}

}  // namespace qv
