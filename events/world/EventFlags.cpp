// The done bits of the event table in the game-state record.
#include <array>

#include "engine/BitFields.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"

namespace qv {

namespace {

// Changing or reordering a capacity shifts the bit of every later row, so existing saves would be
// read wrongly.
constexpr std::array<std::uint8_t, kEventRowCount> kRowCapacity = {64, 64, 63, 40, 24, 40, 24,
                                                                   64, 64, 64, 64, 64, 64};
constexpr std::uint32_t kDoneBits = GameStateLayout::kEventDoneSetSize * 8;

bool isEventPair(std::uint32_t row, std::uint32_t column) {
    return row < kEventRowCount && column < kRowCapacity[row];
}

}  // namespace

std::uint32_t eventRowCapacity(std::uint32_t row) { return row < kEventRowCount ? kRowCapacity[row] : 0; }

// Row 3, column 5 gives 64 + 64 + 63 + 5 = 196, which is bit 4 of word 6. The column is not
// checked here; one beyond its row's capacity would land in the next row's bits, so the callers
// below test the pair first.
std::uint32_t eventBitIndex(std::uint32_t row, std::uint32_t column) {
    std::uint32_t n = column;
    for (std::uint32_t r = 0; r < row && r < kEventRowCount; ++r) n += kRowCapacity[r];
    return n;
}

bool isEventDone(std::uint32_t row, std::uint32_t column) {
    if (!isEventPair(row, column)) return false;
    const std::uint32_t n = eventBitIndex(row, column);
    // The set is addressed in bytes, hence 4 for each 32-bit word.
    const std::uint8_t* word = eventDoneSet() + 4 * (n / 32);
    return (loadLittle<std::uint32_t>(word) & (1u << (n % 32))) != 0;
}

void setEventDone(std::uint32_t row, std::uint32_t column, std::uint32_t value) {
    if (!isEventPair(row, column)) return;
    const std::uint32_t n = eventBitIndex(row, column);
    // Keeps the write inside the record should the capacities ever add up to more bits than it
    // holds.
    if (n >= kDoneBits) return;
    std::uint8_t* word = eventDoneSet() + 4 * (n / 32);
    std::uint32_t bits = loadLittle<std::uint32_t>(word);
    if (value != 0) {
        bits |= 1u << (n % 32);
    } else {
        bits &= ~(1u << (n % 32));
    }
    storeLittle<std::uint32_t>(word, bits);
}

}  // namespace qv
