/*
 * Pins down the random generator and the helpers built on it: bounded draws, chances and shuffles.
 * Tests set a known seed, make a call and compare both the result and the seed afterwards, since
 * the seed shows how many draws were used. The number of draws matters as much as the values,
 * because one draw more or less changes all later results. Seed and stir flag are shared by the
 * whole process, so the fixture saves and restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/Random.h"

namespace qv {
namespace {

// Restores the generator so that tests do not leak their seed into each other.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSeed_ = randomSeed();
        savedStir_ = isRandomStir();
    }
    void TearDown() override {
        setRandomSeed(savedSeed_);
        setRandomStir(savedStir_);
    }

private:
    std::uint32_t savedSeed_ = 0;
    std::int32_t savedStir_ = 0;
};

// Number of draws a call made, seen through how far the seed moved.
int drawsBetween(std::uint32_t before, std::uint32_t after) {
    // Replays the sequence until the seed matches, so on success the generator is back at after.
    // If no match turns up within 0 to 63 draws, the answer is -1.
    setRandomSeed(before);
    for (int n = 0; n < 64; ++n) {
        if (randomSeed() == after) return n;
        nextRandom();
    }
    return -1;
}

// From seed 1 the new seed is 0x6C078965 + 0x3039 = 0x6C07B99E, and the draw is its upper 16 bits,
// 0x6C07.
TEST_F(RandomTest, FirstDrawFromSeedOne) {
    setRandomSeed(1);
    EXPECT_EQ(nextRandom(), 0x6C07u);
    EXPECT_EQ(randomSeed(), 0x6C07B99Eu);
    // The recurrence continues modulo 2^32.
    std::uint32_t expected = 0x6C07B99Eu * 0x6C078965u + 0x3039u;
    EXPECT_EQ(nextRandom(), expected >> 16);
    EXPECT_EQ(randomSeed(), expected);
}

TEST_F(RandomTest, StirFlagRoundTrips) {
    setRandomStir(0);
    EXPECT_EQ(isRandomStir(), 0);
    setRandomStir(1);
    EXPECT_EQ(isRandomStir(), 1);
}

TEST_F(RandomTest, RandomBelowUsesTheLow16BitsOfTheRange) {
    struct Case {
        std::uint32_t n;
        bool draws;
    };
    // 65536 and 65537 become 0 and 1 once cut to 16 bits, so like 0 and 1 they give 0 without a
    // draw. For 100 the result is 0x6C07 % 100 = 55.
    const Case cases[] = {{0, false}, {1, false}, {65536, false}, {65537, false},
                          {2, true},  {100, true}, {65535, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        setRandomSeed(1);
        std::uint16_t r = randomBelow(c.n);
        if (c.draws) {
            EXPECT_EQ(randomSeed(), 0x6C07B99Eu);
            EXPECT_EQ(r, 0x6C07u % (c.n & 0xFFFFu));
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(randomSeed(), 1u);
        }
    }
}

TEST_F(RandomTest, RandomBelowStaysInRange) {
    setRandomSeed(12345);
    for (int i = 0; i < 2000; ++i) ASSERT_LT(randomBelow(7), 7);
}

TEST_F(RandomTest, ChancePercentAlwaysDraws) {
    struct Case {
        std::uint32_t p;
        int expected;
    };
    // Even the certain outcomes 0 and 100 use up one draw. Values above 100, such as 0x7A = 122,
    // succeed like 100.
    const Case cases[] = {{0, 0}, {100, 1}, {0xFFFFFFFFu, 1}, {0x7Au, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        setRandomSeed(1);
        EXPECT_EQ(chancePercent(c.p), c.expected);
        EXPECT_EQ(randomSeed(), 0x6C07B99Eu);
    }
    // 0x6C07 % 100 = 55: a chance of 55 fails and 56 succeeds.
    setRandomSeed(1);
    EXPECT_EQ(chancePercent(55), 0);
    setRandomSeed(1);
    EXPECT_EQ(chancePercent(56), 1);
}

TEST_F(RandomTest, ChanceOutOfWithoutARangeDependsOnlyOnA) {
    struct Case {
        std::uint32_t a, b;
        int expected;
    };
    // A range of 0 or 1 after cutting b to 16 bits leaves nothing to draw: the answer is 1 when
    // the low 16 bits of a are nonzero, and the seed stays as it was.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {5, 1, 1}, {0, 1, 0},
                          {0x10000, 0, 0} /* a taken as 16 bits */, {3, 0x10000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " of " << c.b);
        setRandomSeed(1);
        EXPECT_EQ(chanceOutOf(c.a, c.b), c.expected);
        EXPECT_EQ(randomSeed(), 1u);
    }
    // With a range: 0x6C07 % 1000 = 655.
    setRandomSeed(1);
    EXPECT_EQ(chanceOutOf(655, 1000), 0);
    setRandomSeed(1);
    EXPECT_EQ(chanceOutOf(656, 1000), 1);
}

TEST_F(RandomTest, ShuffleDrawsTwicePerSwap) {
    std::array<std::uint16_t, 3> ids = {10, 20, 30};
    setRandomSeed(99);
    // No swaps means no draws, so the seed is still 99 for the count that follows.
    shuffleIds16(ids.data(), 3, 0);
    EXPECT_EQ(ids, (std::array<std::uint16_t, 3>{10, 20, 30}));
    EXPECT_EQ(randomSeed(), 99u);

    shuffleIds16(ids.data(), 3, 1);
    EXPECT_EQ(drawsBetween(99, randomSeed()), 2);
}

TEST_F(RandomTest, ShuffleExchangesTheDrawnPositions) {
    // Predict the exchanges from the same sequence and compare every kind of shuffle.
    const std::uint32_t count = 7, swaps = 5;
    std::array<std::uint32_t, count> expected;
    for (std::uint32_t i = 0; i < count; ++i) expected[i] = 100 + i;
    setRandomSeed(4242);
    for (std::uint32_t s = 0; s < swaps; ++s) {
        // Two draws for each exchange, reduced by the entry count. Both may give the same
        // position; the exchange then changes nothing but still costs its two draws.
        std::uint32_t i = nextRandom() % count;
        std::uint32_t j = nextRandom() % count;
        std::swap(expected[i], expected[j]);
    }
    std::uint32_t endSeed = randomSeed();

    std::array<std::uint32_t, count> ids32;
    std::array<std::uint16_t, count> ids16;
    std::array<std::uint8_t, count> bytes;
    std::array<std::uint16_t, count> values;
    for (std::uint32_t i = 0; i < count; ++i) {
        ids32[i] = 100 + i;
        ids16[i] = static_cast<std::uint16_t>(100 + i);
        bytes[i] = static_cast<std::uint8_t>(100 + i);
        // Each value starts as its id plus 1000, so the pairing can be checked after any shuffle.
        values[i] = static_cast<std::uint16_t>(1100 + i);
    }
    // Reseeding before each shuffle makes all of them draw the same positions, whatever their
    // element size.
    setRandomSeed(4242);
    shuffleIds32(ids32.data(), count, swaps);
    EXPECT_EQ(randomSeed(), endSeed);
    setRandomSeed(4242);
    shuffleIds16(ids16.data(), count, swaps);
    setRandomSeed(4242);
    shuffleBytes(bytes.data(), count, swaps);
    setRandomSeed(4242);
    std::array<std::uint32_t, count> paired;
    for (std::uint32_t i = 0; i < count; ++i) paired[i] = 100 + i;
    shuffleIdsWithValues(paired.data(), values.data(), count, swaps);
    EXPECT_EQ(randomSeed(), endSeed);

    for (std::uint32_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ids32[i], expected[i]);
        EXPECT_EQ(ids16[i], expected[i]);
        EXPECT_EQ(bytes[i], expected[i]);
        EXPECT_EQ(paired[i], expected[i]);
        EXPECT_EQ(values[i], expected[i] + 1000) << "values travel with their ids";
    }
}

TEST_F(RandomTest, ShuffleOfNothingTouchesNothing) {
    // One entry: positions are always 0 and nothing is drawn. No entries: the array is
    // never read.
    std::uint32_t one = 7;
    setRandomSeed(5);
    shuffleIds32(&one, 1, 10);
    EXPECT_EQ(one, 7u);
    EXPECT_EQ(randomSeed(), 5u);
    // Ten swaps are asked for, so only the count of 0 keeps the null pointers from being read.
    shuffleIds32(nullptr, 0, 10);
    shuffleIds16(nullptr, 0, 10);
    shuffleBytes(nullptr, 0, 10);
    shuffleIdsWithValues(nullptr, nullptr, 0, 10);
    EXPECT_EQ(randomSeed(), 5u);
}

}  // namespace
}  // namespace qv
