/*
 * Produces the random numbers and builds ranges, chances and shuffles on them. Everything draws
 * through nextRandom and its single seed, so adding, dropping or reordering a draw changes all
 * later results.
 */
#include "engine/Random.h"

#include <utility>

namespace qv {
namespace {

constinit std::uint32_t seed = 1;
constinit std::int32_t stir = 1;

// Without the cut, a count of 65536 would become 0 in randomBelow and every position drawn would
// be 0.
std::uint32_t shuffleRange(std::uint32_t count) { return count > 65535 ? 65535 : count; }

// An empty array has no position 0 to exchange with itself; the draws would not move the
// generator anyway, so skipping keeps the sequence identical.
template <class T>
void shuffle(T* array, std::uint32_t count, std::uint32_t swaps) {
    if (count == 0) return;
    std::uint32_t range = shuffleRange(count);
    for (std::uint32_t s = 0; s < swaps; ++s) {
        // Separate statements fix the order of the two draws.
        std::uint16_t i = randomBelow(range);
        std::uint16_t j = randomBelow(range);
        std::swap(array[i], array[j]);
    }
}

}  // namespace

std::uint32_t nextRandom() {
    // Unsigned arithmetic wraps at 32 bits. From seed 1 the new seed is 0x6C07B99E, and 0x6C07 is
    // returned.
    seed = seed * 0x6C078965u + 0x3039u;
    return seed >> 16;
}

void setRandomSeed(std::uint32_t value) { seed = value; }
std::uint32_t randomSeed() { return seed; }

void setRandomStir(std::int32_t flag) { stir = flag; }
bool isRandomStir() { return stir != 0; }

std::uint16_t randomBelow(std::uint32_t n) {
    // 65536 narrows to 0 and gives 0 without a draw.
    std::uint16_t range = static_cast<std::uint16_t>(n);
    if (range < 2) return 0;
    return static_cast<std::uint16_t>(nextRandom() % range);
}

int chancePercent(std::uint32_t p) { return randomBelow(100) < p ? 1 : 0; }

int chanceOutOf(std::uint32_t a, std::uint32_t b) {
    // When b is below 2 nothing is drawn, and any a with non-zero low 16 bits succeeds.
    return randomBelow(b) < static_cast<std::uint16_t>(a) ? 1 : 0;
}

void shuffleIds32(std::uint32_t* array, std::uint32_t count, std::uint32_t swaps) {
    shuffle(array, count, swaps);
}

void shuffleIds16(std::uint16_t* array, std::uint32_t count, std::uint32_t swaps) {
    shuffle(array, count, swaps);
}

void shuffleBytes(std::uint8_t* array, std::uint32_t count, std::uint32_t swaps) {
    shuffle(array, count, swaps);
}

void shuffleIdsWithValues(std::uint32_t* ids, std::uint16_t* values, std::uint32_t count,
                          std::uint32_t swaps) {
    if (count == 0) return;
    std::uint32_t range = shuffleRange(count);
    for (std::uint32_t s = 0; s < swaps; ++s) {
        std::uint16_t i = randomBelow(range);
        std::uint16_t j = randomBelow(range);
        // Using the same pair for both arrays keeps each value beside its id.
        std::swap(ids[i], ids[j]);
        std::swap(values[i], values[j]);
    }
}

}  // namespace qv
