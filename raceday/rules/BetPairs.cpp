/*
 * Numbers unordered pairs row by row with a formula, and turns a slot back into its pair by
 * searching with that same formula, so both directions agree.
 */
#include "raceday/rules/BetPairs.h"

#include <utility>

namespace qv {

std::uint32_t bracketPairIndex(std::uint32_t a, std::uint32_t b) {
    if (a > 7 || b > 7) return 0;
    if (a > b) std::swap(a, b);
    // Row a starts after the 8, 7, 6... slots of the rows before it: for 2 and 5 that is 15, and
    // 15 + 3 gives slot 18.
    const std::uint32_t slot = (17 * a - a * a) / 2 + b - a;
    return slot < kBracketPairSlots ? slot : 0;
}

std::uint32_t runnerPairIndex(std::uint32_t a, std::uint32_t b) {
    if (a > 15 || b > 15 || a == b) return 0;
    if (a > b) std::swap(a, b);
    // Equal runners have no slot, so the rows hold 15, 14... slots: 1 and 2 give 15, 14 and 15
    // give 119.
    const std::uint32_t slot = (31 * a - a * a) / 2 + b - a - 1;
    return slot < kRunnerPairSlots ? slot : 0;
}

void bracketPairOfIndex(std::uint32_t slot, std::uint32_t* first, std::uint32_t* second) {
    *first = 0;
    *second = 0;
    for (std::uint32_t a = 0; a < 8; ++a) {
        for (std::uint32_t b = a; b < 8; ++b) {
            if (bracketPairIndex(a, b) != slot) continue;
            *first = a;
            *second = b;
            return;
        }
    }
}

void runnerPairOfIndex(std::uint32_t slot, std::uint32_t* first, std::uint32_t* second) {
    *first = 0;
    *second = 0;
    for (std::uint32_t a = 0; a < 15; ++a) {
        for (std::uint32_t b = a + 1; b < 16; ++b) {
            if (runnerPairIndex(a, b) != slot) continue;
            *first = a;
            *second = b;
            return;
        }
    }
}

}  // namespace qv
