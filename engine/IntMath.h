// Integer helpers that clamp instead of overflowing or failing: the game's arithmetic on
// money, counters and percentages relies on exactly these results.
#pragma once

#include <cstdint>

namespace qv {

// (a * b, low 32 bits kept) / c; 0xFFFFFFFF when c is 0.
std::uint32_t mulDiv(std::uint32_t a, std::uint32_t b, std::uint32_t c);
// As mulDiv, but 0 when c is 0.
std::uint32_t mulDivOrZero(std::uint32_t a, std::uint32_t b, std::uint32_t c);
// mulDiv(value, percent, 100).
std::uint32_t percentOf(std::uint32_t value, std::uint32_t percent);

// a + b (wrapping), cut to limit.
std::uint32_t addCapped(std::uint32_t a, std::uint32_t b, std::uint32_t limit);
// a - b when a > b + floor (the sum wrapping), else floor.
std::uint32_t subtractFloored(std::uint32_t a, std::uint32_t b, std::uint32_t floor);
// a - b when a > b, else 0.
std::uint32_t subtractToZero(std::uint32_t a, std::uint32_t b);

std::int32_t minSigned(std::int32_t a, std::int32_t b);
std::int32_t maxSigned(std::int32_t a, std::int32_t b);
std::uint32_t minUnsigned(std::uint32_t a, std::uint32_t b);
std::uint32_t maxUnsigned(std::uint32_t a, std::uint32_t b);
// |v|; the most negative value comes back unchanged.
std::int32_t absValue(std::int32_t v);

void swapBytes(std::uint8_t* p, std::uint8_t* q);
void swapValues(std::uint32_t* p, std::uint32_t* q);

}  // namespace qv
