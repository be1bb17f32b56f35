// The game's one random generator. Every chance in the simulation draws from it in a fixed
// order, and a game's seed is saved with it, so its exact arithmetic is part of the game.
#pragma once

#include <cstdint>

namespace qv {

// seed = seed * 0x6C078965 + 0x3039; returns the high 16 bits of the new seed.
std::uint32_t nextRandom();
void setRandomSeed(std::uint32_t seed);
std::uint32_t randomSeed();

// While set, input polls and click waits draw and discard one number, so the sequence
// depends on how long the player takes.
void setRandomStir(std::int32_t flag);
bool isRandomStir();

// 0 .. n-1 with n taken as its low 16 bits; 0 without a draw when that is below 2.
std::uint16_t randomBelow(std::uint32_t n);
// randomBelow(100) < p; always draws.
int chancePercent(std::uint32_t p);
// randomBelow(b) < a, both taken as 16-bit numbers.
int chanceOutOf(std::uint32_t a, std::uint32_t b);

// Each makes `swaps` exchanges of two positions drawn one after the other over the count
// (cut to 65535).
void shuffleIds32(std::uint32_t* array, std::uint32_t count, std::uint32_t swaps);
void shuffleIds16(std::uint16_t* array, std::uint32_t count, std::uint32_t swaps);
void shuffleBytes(std::uint8_t* array, std::uint32_t count, std::uint32_t swaps);
// Exchanges both arrays at the same two positions.
void shuffleIdsWithValues(std::uint32_t* ids, std::uint16_t* values, std::uint32_t count,
                          std::uint32_t swaps);

}  // namespace qv
