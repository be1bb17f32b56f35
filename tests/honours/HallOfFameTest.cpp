// The hall of fame: the yearly push into each category with its fixed number of slots, the
// horses it refuses, the lookups the horse cards use and the removal of horses gone to stud,
// over the 78-byte block that is saved with the game.
#include "honours/world/HallOfFame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/GlobalBlocks.h"

namespace {

using namespace qv;

class HallOfFameTest : public testing::Test {
protected:
    void SetUp() override {
        if (!CommendationMem.isAllocated()) {
            ASSERT_EQ(CommendationMem.allocate(kCommendationMemSize), 1);
        }
        initHallOfFame();
    }
    void TearDown() override { CommendationMem.free(); }

    // The category's slots, newest first.
    static std::vector<std::uint32_t> category(std::uint32_t c) {
        std::vector<std::uint32_t> out;
        for (std::uint32_t s = 0; s < hallOfFameSlotCount(c); ++s) out.push_back(hallOfFameHorse(c, s));
        return out;
    }
};

TEST_F(HallOfFameTest, TheBlockHoldsThirtyNineSlotsInTenCategories) {
    EXPECT_EQ(kCommendationMemSize, 78u);
    const std::uint32_t slots[] = {4, 3, 3, 4, 4, 5, 5, 4, 4, 3};
    std::uint32_t total = 0;
    for (std::uint32_t c = 0; c < 10; ++c) {
        EXPECT_EQ(hallOfFameSlotCount(c), slots[c]) << c;
        total += hallOfFameSlotCount(c);
    }
    EXPECT_EQ(total, 39u);
    EXPECT_EQ(hallOfFameSlotCount(10), 0u);
    // Each category starts at its own first slot: the last slot of a category and the first
    // of the next are neighbours in the block.
    setHallOfFameSlot(0, 3, 11);
    setHallOfFameSlot(1, 0, 12);
    setHallOfFameSlot(9, 2, 13);
    const std::uint8_t* bytes = CommendationMem.data();
    EXPECT_EQ(bytes[6] | bytes[7] << 8, 11);
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 12);
    EXPECT_EQ(bytes[76] | bytes[77] << 8, 13);
}

TEST_F(HallOfFameTest, EachYearPushesOneEntryAndTheOldestDropsOut) {
    for (std::uint32_t year = 0; year < 5; ++year) addHallOfFame(1, 100 + year);
    EXPECT_EQ(category(1), (std::vector<std::uint32_t>{104, 103, 102}));
    // A year without a winner still moves the category down.
    addHallOfFame(1, kNoHorse);
    EXPECT_EQ(category(1), (std::vector<std::uint32_t>{kNoHorse, 104, 103}));
    // The neighbours are untouched.
    EXPECT_EQ(category(0), (std::vector<std::uint32_t>(4, kNoHorse)));
    EXPECT_EQ(category(2), (std::vector<std::uint32_t>(3, kNoHorse)));
}

TEST_F(HallOfFameTest, HorsesOutsideTheMainTableAndBadPlacesChangeNothing) {
    addHallOfFame(1, 7);
    const struct {
        std::uint32_t category, horse;
    } refused[] = {{1, 2400}, {1, 3839}, {1, 3841}, {1, 0xFFFF}, {10, 5}, {0xFFFFFFFF, 5}};
    for (const auto& r : refused) {
        addHallOfFame(r.category, r.horse);
        setHallOfFameSlot(r.category, 1, r.horse);
    }
    EXPECT_EQ(category(1), (std::vector<std::uint32_t>{7, kNoHorse, kNoHorse}));
    setHallOfFameSlot(1, 3, 9);  // category 1 has three slots
    EXPECT_EQ(hallOfFameHorse(1, 4), kNoHorse);
    EXPECT_EQ(hallOfFameHorse(2, 0), kNoHorse) << "a slot past the category is not the next one's";
    EXPECT_EQ(hallOfFameHorse(10, 0), kNoHorse);
}

TEST_F(HallOfFameTest, ListsFindsAndRemovesEveryEntryOfAHorse) {
    addHallOfFame(5, 42);
    addHallOfFame(5, 8);
    addHallOfFame(5, 42);  // slots 0 and 2 of category 5
    addHallOfFame(7, 42);
    addHallOfFame(0, 8);

    std::array<std::uint16_t, 40> list{};
    ASSERT_EQ(listHallOfFameHorses(list.data()), 5u);
    EXPECT_EQ((std::vector<std::uint16_t>(list.begin(), list.begin() + 6)),
              (std::vector<std::uint16_t>{8, 42, 8, 42, 42, kNoHorse}));

    std::array<std::uint32_t, 39> categories{};
    std::array<std::uint32_t, 39> slots{};
    ASSERT_EQ(findHallOfFameEntries(42, categories.data(), slots.data()), 3u);
    EXPECT_EQ((std::vector<std::uint32_t>(categories.begin(), categories.begin() + 3)),
              (std::vector<std::uint32_t>{5, 5, 7}));
    EXPECT_EQ((std::vector<std::uint32_t>(slots.begin(), slots.begin() + 3)), (std::vector<std::uint32_t>{0, 2, 0}));

    removeFromHallOfFame(42);
    EXPECT_EQ(category(5), (std::vector<std::uint32_t>{kNoHorse, 8, kNoHorse, kNoHorse, kNoHorse}))
        << "the other entries stay where they are";
    ASSERT_EQ(findHallOfFameEntries(42, categories.data(), slots.data()), 0u);
    EXPECT_EQ(categories[0], 10u);
    EXPECT_EQ(slots[0], 5u);
    EXPECT_EQ(findHallOfFameEntries(kNoHorse, categories.data(), slots.data()), 0u) << "an empty slot is no horse";
}

TEST_F(HallOfFameTest, InitEmptiesEverySlot) {
    for (std::uint32_t c = 0; c < 10; ++c) addHallOfFame(c, c + 1);
    initHallOfFame();
    std::array<std::uint16_t, 40> list{};
    EXPECT_EQ(listHallOfFameHorses(list.data()), 0u);
    EXPECT_EQ(list[0], kNoHorse);
}

}  // namespace
