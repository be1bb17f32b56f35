// The done bits of the event table: they live in the game-state record, are saved with it and
// double as the game's persistent story flags, so the world and every subsystem may read them.
#pragma once

#include <cstdint>

namespace qv {

// Event (row, column) owns bit (the capacities of the rows before it) + column of the 22
// words of done bits; the numbering is part of the save file.

inline constexpr std::uint32_t kEventRowCount = 13;
// The row's capacity; 0 for a row above 12.
std::uint32_t eventRowCapacity(std::uint32_t row);
std::uint32_t eventBitIndex(std::uint32_t row, std::uint32_t column);
// Non-zero when the bit is set. A pair outside the table reads 0 and is never written.
std::uint32_t isEventDone(std::uint32_t row, std::uint32_t column);
// Sets the bit for a non-zero value, clears it for 0.
void setEventDone(std::uint32_t row, std::uint32_t column, std::uint32_t value);

}  // namespace qv
