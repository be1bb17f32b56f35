/*
 * Turns an area and an index into an address in TempMem and reads or writes one entry there. The
 * typed accessors and the fills reach memory through newYearEntry, so its bounds test is the one
 * place that keeps a step of the run inside its own table. The layout has to run before the steps
 * that count up or look for a minimum.
 */
#include "game/world/NewYearWorkAreas.h"

#include <cstring>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "world/HorseNames.h"

namespace qv {

namespace {

// Ties kEnd to the last area only. Neighbouring areas are not compared, so resizing one means
// moving the offsets after it by hand.
static_assert(new_year_areas::kStudBookings.offset + new_year_areas::kStudBookings.size == new_year_areas::kEnd);
static_assert(new_year_areas::kEnd <= kTempMemSize);

// The entry of width bytes at index i, null when it lies outside the area or TempMem.
std::uint8_t* newYearEntry(NewYearArea area, std::uint32_t i, std::uint32_t width) {
    if (!TempMem.isAllocated() || TempMem.size() < area.offset + area.size) return nullptr;
    // Rounds down: 63 bytes read as shorts hold 31 entries, and index 31 is refused instead of
    // straddling the end.
    if (i >= area.size / width) return nullptr;
    return TempMem.data() + area.offset + static_cast<std::size_t>(i) * width;
}

template <class Word>
std::uint32_t load(NewYearArea area, std::uint32_t i) {
    const std::uint8_t* at = newYearEntry(area, i, sizeof(Word));
    return at == nullptr ? 0 : loadLittle<Word>(at);
}

template <class Word>
void store(NewYearArea area, std::uint32_t i, std::uint32_t value) {
    std::uint8_t* at = newYearEntry(area, i, sizeof(Word));
    // Keeps the low bits only: 256 stored in a byte area reads back as 0.
    if (at != nullptr) storeLittle<Word>(at, static_cast<Word>(value));
}

}  // namespace

// A region group other than 1 and 2 gets the Japan table.
NewYearArea lineMinAgeArea(std::uint32_t regionGroup) {
    if (regionGroup == 1) return new_year_areas::kLineMinAgeUsa;
    if (regionGroup == 2) return new_year_areas::kLineMinAgeEurope;
    return new_year_areas::kLineMinAgeJapan;
}

void layOutNewYearWorkAreas() {
    using namespace new_year_areas;
    fillNewYearArea(kFarmMareCounts, 0);
    fillNewYearArea(kJapanLineStallionCounts, 0);
    // All bits set is the largest value an entry can hold, so the first real age or fee can
    // replace it in a search for the minimum.
    fillNewYearArea(kLineMinAgeJapan, 0xFF);
    fillNewYearArea(kLineMinAgeUsa, 0xFF);
    fillNewYearArea(kLineMinAgeEurope, 0xFF);
    fillNewYearArea(kLineMinStudFee, 0xFF);
    fillNewYearArea(kUserNameInUse, 0);
    fillNewYearArea(kStudBookings, 0);
}

std::uint32_t newYearAreaByte(NewYearArea area, std::uint32_t i) { return load<std::uint8_t>(area, i); }
void setNewYearAreaByte(NewYearArea area, std::uint32_t i, std::uint32_t value) { store<std::uint8_t>(area, i, value); }
std::uint32_t newYearAreaShort(NewYearArea area, std::uint32_t i) { return load<std::uint16_t>(area, i); }
void setNewYearAreaShort(NewYearArea area, std::uint32_t i, std::uint32_t value) { store<std::uint16_t>(area, i, value); }
std::uint32_t newYearAreaWord(NewYearArea area, std::uint32_t i) { return load<std::uint32_t>(area, i); }
void setNewYearAreaWord(NewYearArea area, std::uint32_t i, std::uint32_t value) { store<std::uint32_t>(area, i, value); }

void fillNewYearArea(NewYearArea area, std::uint8_t value) {
    std::uint8_t* at = newYearAreaBytes(area);
    if (at != nullptr) std::memset(at, value, area.size);
}

std::uint8_t* newYearAreaBytes(NewYearArea area) { return newYearEntry(area, 0, 1); }

void flagUserNameInUse(std::uint32_t nameId) {
    if (nameId < kFirstUserNameId || nameId >= kFirstUserNameId + kUserNameSlots) return;
    setNewYearAreaByte(new_year_areas::kUserNameInUse, nameId - kFirstUserNameId, 1);
}

bool isUserNameSlotInUse(std::uint32_t slot) {
    return newYearAreaByte(new_year_areas::kUserNameInUse, slot) != 0;
}

}  // namespace qv
