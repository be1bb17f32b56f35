/*
 * Pins the exact 16-bit values placeColour and raceClassColour return, including the shared
 * fallback 0x0421 for 0xFFFFFFFF.
 */
#include "engine/Palette.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qv {
namespace {

TEST(ColourTest, PlaceColours) {
    EXPECT_EQ(placeColour(0), 0x7C42);
    EXPECT_EQ(placeColour(1), 0x5842);
    EXPECT_EQ(placeColour(2), 0x3042);
    EXPECT_EQ(placeColour(3), 0x0421);
    // Same bits as a 32-bit -1.
    EXPECT_EQ(placeColour(0xFFFFFFFFu), 0x0421);
}

TEST(ColourTest, RaceClassColours) {
    //                                 class: 0 新馬 .. 5 ＯＰ, ＧⅢ, ＧⅡ, ＧⅠ, 9
    const std::uint16_t want[10] = {0x0421, 0x0421, 0x0421, 0x0421, 0x0421, 0x0421, 0x0DA4, 0x6800, 0x1979, 0x0421};
    // EXPECT_EQ carries on after a mismatch, so the streamed c tells which class failed.
    for (std::uint32_t c = 0; c < 10; ++c) EXPECT_EQ(raceClassColour(c), want[c]) << c;
    EXPECT_EQ(raceClassColour(0xFFFFFFFFu), 0x0421);
}

}  // namespace
}  // namespace qv
