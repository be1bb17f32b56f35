// Large zeroed buffers: every size comes back zeroed and writable to its last byte, the ones
// mapped on their own start on a huge page's boundary, and each is given back by its size; an
// uncleared buffer of each size is placed and given back alike. The C allocator, once a
// program's heap is prepared, still gives cleared and whole blocks of every size, again after
// the same room was written and given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Memory.h"

namespace {

TEST(ZeroedMemory, EverySizeIsZeroedWritableAndGivenBack) {
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    struct Case {
        std::size_t bytes;
        bool onHugePage;
        const char* what;
    } const cases[] = {
        {0, false, "nothing"},
        {1, false, "a byte"},
        {kHuge / 4 - 1, false, "just below the mapped sizes"},
        {kHuge / 4, true, "the least mapped size"},
        {800 * 512 * 2, true, "a window's picture"},
        {kHuge, true, "one huge page"},
        {kHuge + 1, true, "a byte past one huge page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* bytes = static_cast<std::uint8_t*>(plat::allocateZeroed(c.bytes));
        ASSERT_NE(bytes, nullptr);
        EXPECT_TRUE(std::all_of(bytes, bytes + c.bytes, [](std::uint8_t b) { return b == 0; }));
        if (c.bytes > 0) {
            std::memset(bytes, 0xA5, c.bytes);
            EXPECT_EQ(bytes[c.bytes - 1], 0xA5);
        }
        if (c.onHugePage && !plat::kAllBuffersFromTheAllocator) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % kHuge, 0u);
        }
        plat::freeZeroed(bytes, c.bytes);
        // An uncleared buffer of the same size is placed alike and given back the same way.
        auto* uncleared = static_cast<std::uint8_t*>(plat::allocateUncleared(c.bytes));
        ASSERT_NE(uncleared, nullptr);
        if (c.bytes > 0) {
            std::memset(uncleared, 0x5A, c.bytes);
            EXPECT_EQ(uncleared[c.bytes - 1], 0x5A);
        }
        if (c.onHugePage && !plat::kAllBuffersFromTheAllocator) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(uncleared) % kHuge, 0u);
        }
        plat::freeZeroed(uncleared, c.bytes);
    }
    plat::freeZeroed(nullptr, kHuge);
    for (const std::size_t tooMuch : {SIZE_MAX, SIZE_MAX - kHuge, SIZE_MAX - 2 * kHuge - 1}) {
        EXPECT_EQ(plat::allocateZeroed(tooMuch), nullptr) << "more than there can be: none, never a shorter one";
    }
}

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
