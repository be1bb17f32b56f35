// The C allocator, once a program's heap is prepared, still gives cleared and whole blocks of
// every size, again after the same room was written and given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Memory.h"

namespace {

TEST(PreparedHeap, BlocksOfEverySizeStayClearedAndWhole) {
    plat::prepareProcessMemory();
    plat::prepareProcessMemory();  // a second call changes nothing
    const std::size_t sizes[] = {
        16,                          // small blocks out of the heap's bins
        100 * 1024,                  // a table of a master file
        (std::size_t{2} << 20) + 8,  // across a huge page
        std::size_t{6} << 20,        // a large block now served by the heap
        std::size_t{40} << 20,       // beyond the heap's reserve and what it serves
    };
    for (int round = 0; round < 2; ++round) {
        std::vector<std::uint8_t*> blocks;
        for (const std::size_t bytes : sizes) {
            SCOPED_TRACE(bytes);
            auto* block = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(std::all_of(block, block + bytes, [](std::uint8_t b) { return b == 0; }))
                << "round " << round << ": a cleared block must read as zeros, also on room used before";
            std::memset(block, 0xC3, bytes);
            blocks.push_back(block);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_EQ(blocks[i][0], 0xC3);
            EXPECT_EQ(blocks[i][sizes[i] - 1], 0xC3) << "no block overlaps another";
            std::free(blocks[i]);
        }
    }
}

}  // namespace
