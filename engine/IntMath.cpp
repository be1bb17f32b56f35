/*
 * Stateless unsigned and signed helpers. percentOf is built on mulDiv and subtractToZero on
 * subtractFloored, so a change to either base function changes its dependant too.
 */
#include "engine/IntMath.h"

namespace qv {

std::uint32_t mulDiv(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (c == 0) return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(a * b) / c;
}

std::uint32_t mulDivOrZero(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (c == 0) return 0;
    return static_cast<std::uint32_t>(a * b) / c;
}

std::uint32_t percentOf(std::uint32_t value, std::uint32_t percent) {
    // Exact only while value * percent stays below 2^32: at 100 percent, up to a value of
    // 42,949,672.
    return mulDiv(value, percent, 100);
}

std::uint32_t addCapped(std::uint32_t a, std::uint32_t b, std::uint32_t limit) {
    std::uint32_t sum = a + b;
    return sum <= limit ? sum : limit;
}

std::uint32_t subtractFloored(std::uint32_t a, std::uint32_t b, std::uint32_t floor) {
    // The test comes before the subtraction, so a small a does not wrap: 3 less 4 with floor 0
    // gives 0. With b 4 and floor 5, a 10 gives 6 and a 9 gives 5.
    return a > static_cast<std::uint32_t>(b + floor) ? a - b : floor;
}

std::uint32_t subtractToZero(std::uint32_t a, std::uint32_t b) {
    return subtractFloored(a, b, 0);
}

std::int32_t minSigned(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t maxSigned(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
std::uint32_t minUnsigned(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }
std::uint32_t maxUnsigned(std::uint32_t a, std::uint32_t b) { return a > b ? a : b; }

std::int32_t absValue(std::int32_t v) {
    // Negated in unsigned arithmetic so that the most negative value wraps onto itself.
    return v < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
}

void swapBytes(std::uint8_t* p, std::uint8_t* q) {
    std::uint8_t t = *p;
    *p = *q;
    *q = t;
}

void swapValues(std::uint32_t* p, std::uint32_t* q) {
    std::uint32_t t = *p;
    *p = *q;
    *q = t;
}

}  // namespace qv
