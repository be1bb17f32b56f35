/*
 * Checks the 32-bit unsigned and signed helpers from IntMath.h at the values where they wrap,
 * divide by zero or reach a limit. Expected results are written out by hand, so wrapping is pinned
 * as required behaviour. A change that widened the intermediate arithmetic to 64 bits would fail
 * here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/IntMath.h"

namespace qv {
namespace {

TEST(IntMathTest, MulDivCutsTheProductTo32Bits) {
    // One row serves both division helpers, which differ only when c is zero: mulDiv then gives
    // all ones and mulDivOrZero gives 0, whatever the product is.
    struct Case {
        std::uint32_t a, b, c, mulDiv, orZero;
    };
    const Case cases[] = {
        {100000, 100000, 3, static_cast<std::uint32_t>(100000ull * 100000ull) / 3,
         static_cast<std::uint32_t>(100000ull * 100000ull) / 3},
        {5, 5, 0, 0xFFFFFFFFu, 0},
        {0, 5, 0, 0xFFFFFFFFu, 0},
        {7, 9, 4, 15, 15},
        {0xFFFFFFFFu, 1, 1, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " * " << c.b << " / " << c.c);
        EXPECT_EQ(mulDiv(c.a, c.b, c.c), c.mulDiv);
        EXPECT_EQ(mulDivOrZero(c.a, c.b, c.c), c.orZero);
    }
    // 100000 * 100000 is 10000000000; taking off 2 * 4294967296 leaves 1410065408, which is
    // 0x540BE400, and only then comes the division.
    EXPECT_EQ(mulDiv(100000, 100000, 3), 0x540BE400u / 3);
    EXPECT_EQ(percentOf(250, 30), 75u);
    // 199 * 50 is 9950, and dividing by 100 drops the remainder, giving 99.
    EXPECT_EQ(percentOf(199, 50), 99u);
    // The product is cut to 32 bits even for percentages: 5e9 wraps to 705032704.
    EXPECT_EQ(percentOf(50000000, 100), 7050327u);
}

TEST(IntMathTest, ClampedAdditionAndSubtraction) {
    EXPECT_EQ(addCapped(0xFFFFFFFFu, 2, 10), 1u) << "the sum wraps before the cap";
    EXPECT_EQ(addCapped(5, 6, 10), 10u);
    EXPECT_EQ(addCapped(4, 6, 10), 10u);
    EXPECT_EQ(addCapped(3, 6, 10), 9u);

    EXPECT_EQ(subtractToZero(3, 5), 0u);
    EXPECT_EQ(subtractToZero(5, 5), 0u);
    EXPECT_EQ(subtractToZero(6, 5), 1u);

    EXPECT_EQ(subtractFloored(100, 30, 50), 70u);
    EXPECT_EQ(subtractFloored(100, 50, 50), 50u) << "a must exceed b + floor";
    EXPECT_EQ(subtractFloored(100, 51, 50), 50u);
    // b + floor wraps to 4, so 10 > 4 and the difference (wrapping) is returned.
    EXPECT_EQ(subtractFloored(10, 0xFFFFFFFEu, 6), 12u);
}

TEST(IntMathTest, MinMaxAndAbs) {
    EXPECT_EQ(minSigned(-5, 3), -5);
    EXPECT_EQ(maxSigned(-5, 3), 3);
    EXPECT_EQ(minUnsigned(0xFFFFFFFFu, 3), 3u);
    EXPECT_EQ(maxUnsigned(0xFFFFFFFFu, 3), 0xFFFFFFFFu);
    EXPECT_EQ(absValue(-7), 7);
    EXPECT_EQ(absValue(7), 7);
    EXPECT_EQ(absValue(0), 0);
    // The lowest 32-bit value has no positive counterpart, so absValue must hand it back still
    // negative.
    const std::int32_t most = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(absValue(most), most);
}

TEST(IntMathTest, SwapsExchangeInPlace) {
    std::uint8_t p = 1, q = 2;
    swapBytes(&p, &q);
    EXPECT_EQ(p, 2);
    EXPECT_EQ(q, 1);
    std::uint32_t a = 0xDEADBEEF, b = 7;
    swapValues(&a, &b);
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 0xDEADBEEFu);
}

}  // namespace
}  // namespace qv
