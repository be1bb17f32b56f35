// The event table of the story: its rows of events and their done bits, which live in the
// game-state record and double as the game's persistent story flags.
#pragma once

#include <cstdint>

namespace qv {

// Binds the table to the done bits of the game-state record, with no farm and no trainer as
// its subjects; run once at start-up.
void initEventTable();

// --- Done bits ------------------------------------------------------------------------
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

// --- Running events -------------------------------------------------------------------

// One event when it is pending and its condition holds; 1 when its action ran.
std::uint32_t tryEvent(std::uint32_t row, std::uint32_t column);
// Every event of the row from that column on. Row 9 runs at most once between two weekly
// clearings of flag (11, 1).
void runEventRow(std::uint32_t row, std::uint32_t first);

}  // namespace qv
