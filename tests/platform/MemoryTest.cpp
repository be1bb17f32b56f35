// Large zeroed buffers: every size comes back zeroed and writable to its last byte, the ones
// mapped on their own start on a huge page's boundary, and each is given back by its size; an
// uncleared buffer of each size is placed and given back alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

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

}  // namespace
