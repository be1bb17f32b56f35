// The start-up: everything the game needs before the title menu, acquired in a fixed order
// (the shutdown releases it in the reverse order). Nothing reads a file before the memory
// blocks exist, the picture caches work in GraphMem and PackMem, and the window becomes
// visible only once everything that paints is ready. A data file the game cannot use (a name
// file, a race table, a master file a new game reads, a picture file ...) or a block that cannot
// be had ends the process before the title, as a failure.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Surface.h"

namespace qv {

// Entries 0-7 of the text palette (the colour escape of the printer).
extern const std::array<Colour, 8> kStartupTextColours;
// The 256 colours of the main screen's 8-bit indexed pictures.
extern const std::array<Colour, 256> kStartupColourTable;

// Runs every step; returns only when all of them succeeded (the player refusing the game
// disc ends the program through the shutdown).
void startUp();
// Every global block with its size; the name blocks sized from the counts at the start of
// HRNAME.QVL and HUNAME.QVL, which are handed to the name modules.
void allocateMemoryBlocks();
void installTextColours();
// SCDATA.QVL's first 12 bytes, the name dictionaries and the race programme. A missing table
// is passed over (its block stays as allocated: cleared); a damaged one ends the game.
void loadStartupTables();

}  // namespace qv
