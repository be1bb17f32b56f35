#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "engine/MemoryBlock.h"

namespace qv {
namespace {

// Tests that look at the heap need every other block freed; a block a test leaves
// allocated would keep the heap alive.
class MemoryBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(liveBlockCount(), 0) << "an earlier test left a block allocated";
    }
    void TearDown() override { setBlockHeapFailureForTests(false); }
};

TEST_F(MemoryBlockTest, AllocationCountsAndClearsTheBytes) {
    MemoryBlock block;
    EXPECT_FALSE(block.isAllocated());
    EXPECT_EQ(block.pointer(0), nullptr);

    // Dirty the heap first so that a block taking the same memory would show old bytes.
    {
        MemoryBlock dirty;
        ASSERT_EQ(dirty.allocate(4096), 1);
        std::memset(dirty.data(), 0xAB, 4096);
    }
    ASSERT_EQ(allocateMemoryBlock(block, 4096), 1);
    EXPECT_EQ(liveBlockCount(), 1);
    EXPECT_EQ(block.size(), 4096u);
    for (std::uint32_t i = 0; i < block.size(); ++i) {
        ASSERT_EQ(block.data()[i], 0) << "byte " << i;
    }
    freeMemoryBlock(block);
    EXPECT_EQ(liveBlockCount(), 0);
    EXPECT_FALSE(isMemoryBlockAllocated(block));
    EXPECT_EQ(block.size(), 0u);
}

TEST_F(MemoryBlockTest, SecondAllocationFailsWithoutChange) {
    MemoryBlock block;
    ASSERT_EQ(block.allocate(16), 1);
    std::uint8_t* data = block.data();
    EXPECT_EQ(block.allocate(32), 0);
    EXPECT_EQ(block.data(), data);
    EXPECT_EQ(block.size(), 16u);
    EXPECT_EQ(liveBlockCount(), 1);
}

TEST_F(MemoryBlockTest, ZeroByteBlockIsAllocatedButHoldsNothing) {
    MemoryBlock block;
    ASSERT_EQ(block.allocate(0), 1);
    EXPECT_TRUE(block.isAllocated());
    EXPECT_NE(block.data(), nullptr);
    EXPECT_EQ(block.size(), 0u);
    EXPECT_EQ(liveBlockCount(), 1);
    for (std::uint32_t offset : {0u, 1u, 100u, 0xFFFFFFFFu}) {
        EXPECT_EQ(block.pointer(offset), block.data()) << offset;
    }
    std::uint8_t buffer[4] = {1, 2, 3, 4};
    EXPECT_EQ(block.copy(0, 0, buffer, 4), 0u);
    EXPECT_EQ(block.read(0, buffer, 4), 0u);
    EXPECT_EQ(block.allocate(0), 0);
    block.free();
    EXPECT_EQ(liveBlockCount(), 0);
}

TEST_F(MemoryBlockTest, PointerIsClampedToTheEnd) {
    MemoryBlock block;
    ASSERT_EQ(block.allocate(10), 1);
    EXPECT_EQ(memoryBlockPointer(block, 0), block.data());
    EXPECT_EQ(memoryBlockPointer(block, 9), block.data() + 9);
    EXPECT_EQ(memoryBlockPointer(block, 10), block.data() + 10);
    EXPECT_EQ(memoryBlockPointer(block, 11), block.data() + 10);
    EXPECT_EQ(memoryBlockPointer(block, 0xFFFFFFFFu), block.data() + 10);
}

TEST_F(MemoryBlockTest, CopiesAreClampedToTheBlock) {
    struct Case {
        int direction;
        std::uint32_t offset, length, expected;
    };
    const Case cases[] = {
        {1, 7, 10, 3},           // read past the end: only what is left
        {1, 0, 10, 10},          // exactly the block
        {1, 10, 5, 0},           // at the end
        {1, 0xFFFFFFF0u, 0x20, 0},  // offset far beyond, length that would wrap
        {0, 8, 0xFFFFFFFFu, 2},  // write with a length that would wrap
        {2, 0, 4, 4},            // unknown direction moves nothing but reports the length
        {-1, 3, 100, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "direction " << c.direction << " offset "
                                          << c.offset << " length " << c.length);
        MemoryBlock block;
        ASSERT_EQ(block.allocate(10), 1);
        for (int i = 0; i < 10; ++i) block.data()[i] = static_cast<std::uint8_t>(i);
        std::array<std::uint8_t, 64> buffer;
        buffer.fill(0xEE);
        EXPECT_EQ(memoryBlockCopy(block, c.direction, c.offset, buffer.data(), c.length),
                  c.expected);
        std::uint32_t start = c.offset < 10 ? c.offset : 10;
        for (std::uint32_t i = 0; i < 10; ++i) {
            bool written = c.direction == 0 && i >= start && i < start + c.expected;
            EXPECT_EQ(block.data()[i], written ? 0xEE : i) << "block byte " << i;
        }
        for (std::uint32_t i = 0; i < buffer.size(); ++i) {
            bool read = c.direction == 1 && i < c.expected;
            EXPECT_EQ(buffer[i], read ? start + i : 0xEE) << "buffer byte " << i;
        }
    }
}

TEST_F(MemoryBlockTest, ReadNearTheEndCopiesWhatIsLeft) {
    MemoryBlock block;
    ASSERT_EQ(block.allocate(20), 1);
    for (int i = 0; i < 20; ++i) block.data()[i] = static_cast<std::uint8_t>(100 + i);
    std::uint8_t buffer[10] = {};
    EXPECT_EQ(readMemoryBlock(block, 17, buffer, 10), 3u);
    EXPECT_EQ(buffer[0], 117);
    EXPECT_EQ(buffer[2], 119);
    EXPECT_EQ(buffer[3], 0);
}

TEST_F(MemoryBlockTest, UnallocatedBlockCopiesNothing) {
    MemoryBlock block;
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(block.copy(0, 0, buffer, 4), 0u);
    EXPECT_EQ(block.read(0, buffer, 4), 0u);
    block.free();  // freeing an unallocated block does nothing
    EXPECT_EQ(liveBlockCount(), 0);
}

TEST_F(MemoryBlockTest, HeapLivesUntilABlockIsDestroyedWithNoneAllocated) {
    auto keeper = std::make_unique<MemoryBlock>();
    EXPECT_TRUE(blockHeapExists());
    {
        MemoryBlock held;
        ASSERT_EQ(held.allocate(8), 1);
        {
            MemoryBlock other;  // destroyed while `held` is live: the heap stays
        }
        EXPECT_TRUE(blockHeapExists());
        held.free();
        EXPECT_TRUE(blockHeapExists()) << "freeing alone keeps the heap";
    }
    // `held` was destroyed with no allocation left anywhere.
    EXPECT_FALSE(blockHeapExists());

    // The surviving block makes a new heap when it allocates.
    ASSERT_EQ(keeper->allocate(4), 1);
    EXPECT_TRUE(blockHeapExists());
    EXPECT_EQ(liveBlockCount(), 1);
    keeper.reset();  // destruction frees it and, with nothing live, drops the heap
    EXPECT_EQ(liveBlockCount(), 0);
    EXPECT_FALSE(blockHeapExists());
}

TEST_F(MemoryBlockTest, FailedAllocationLeavesTheBlockUnchanged) {
    {
        MemoryBlock warmup;
    }  // no heap now
    ASSERT_FALSE(blockHeapExists());
    setBlockHeapFailureForTests(true);
    MemoryBlock block;  // heap creation fails: stays without one
    EXPECT_FALSE(blockHeapExists());
    EXPECT_EQ(block.allocate(16), 0);
    EXPECT_FALSE(block.isAllocated());
    EXPECT_EQ(block.size(), 0u);
    EXPECT_EQ(liveBlockCount(), 0);

    // Allocation tries to make the heap again once that is possible.
    setBlockHeapFailureForTests(false);
    EXPECT_EQ(block.allocate(16), 1);
    EXPECT_TRUE(blockHeapExists());
    EXPECT_EQ(liveBlockCount(), 1);
}

}  // namespace
}  // namespace qv
