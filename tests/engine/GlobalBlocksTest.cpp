/*
 * Pins the order and contents of the global block table, keeps the fixed-size list in step with
 * it, and checks that one call releases every block. A table size of 0 marks a block sized by its
 * file. The blocks are process-wide, so the release test allows for those already live.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/GlobalBlocks.h"

namespace qv {
namespace {

TEST(GlobalBlocksTest, TableFollowsTheDefinitionOrder) {
    ASSERT_EQ(globalBlocks.size(), 50u);
    EXPECT_STREQ(globalBlocks[0].tag, "FontMem");
    EXPECT_EQ(globalBlocks[0].block, &FontMem);
    EXPECT_STREQ(globalBlocks[9].tag, "");  // horse-name attributes, untagged
    EXPECT_STREQ(globalBlocks[41].tag, "3AgeGradeMem");
    EXPECT_EQ(globalBlocks[41].block, &ThreeAgeGradeMem);
    EXPECT_STREQ(globalBlocks[49].tag, "ChronologicalDataMem");
    EXPECT_EQ(globalBlocks[40].size, 5u * 3408u * 146u) << "ResultMem: 5 planes of results";

    std::set<const MemoryBlock*> distinct;
    int untagged = 0, fileSized = 0;
    for (const GlobalBlockInfo& info : globalBlocks) {
        distinct.insert(info.block);
        if (info.tag[0] == 0) ++untagged;
        if (info.size == 0) ++fileSized;
    }
    // As many distinct pointers as entries means that no block is listed twice.
    EXPECT_EQ(distinct.size(), 50u);
    EXPECT_EQ(untagged, 3);
    EXPECT_EQ(fileSized, 6);

    // The fixed-size list is the table without the file-sized blocks, in the same order.
    std::size_t f = 0;
    for (const GlobalBlockInfo& info : globalBlocks) {
        if (info.size == 0) continue;
        // Stops before reading past a list that is too short; the count after the loop catches one
        // that is too long.
        ASSERT_LT(f, fixedSizeBlocks.size());
        EXPECT_EQ(fixedSizeBlocks[f].block, info.block);
        EXPECT_STREQ(fixedSizeBlocks[f].tag, info.tag);
        EXPECT_EQ(fixedSizeBlocks[f].size, info.size);
        ++f;
    }
    EXPECT_EQ(f, fixedSizeBlocks.size());
}

TEST(GlobalBlocksTest, FreeAllReleasesEveryBlock) {
    // What is left after taking away the table's own live blocks belongs to others and must
    // survive the release.
    std::int32_t othersLive = liveBlockCount();
    for (const GlobalBlockInfo& info : globalBlocks) {
        if (info.block->isAllocated()) --othersLive;
    }
    // Gives the release something to free; allocate answers 1 on success.
    ASSERT_EQ(SortMem.allocate(kSortMemSize), 1);
    ASSERT_EQ(RaceTrackMem.allocate(kRaceTrackMemSize), 1);
    ASSERT_EQ(raceNameTextBlock.allocate(12), 1);
    freeAllMemoryBlocks();
    EXPECT_EQ(liveBlockCount(), othersLive);
    for (const GlobalBlockInfo& info : globalBlocks) {
        EXPECT_FALSE(info.block->isAllocated()) << info.tag;
    }
}

}  // namespace
}  // namespace qv
