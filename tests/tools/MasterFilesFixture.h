// The tests of the master files the kit writes: a program folder of the test's own that the
// kit's images are written into, and the tables under test allocated, so that the game's own
// loaders read the files back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/BlocksAsFound.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/OutputFile.h"

namespace qvtest {

template <class... Tables>
class MasterFilesTest : public testing::Test {
protected:
    void SetUp() override {
        const bool allocated = (Tables::allocate() && ...);
        ASSERT_TRUE(allocated);
    }
    void write(const char* name, const std::vector<std::uint8_t>& image) {
        ASSERT_TRUE(kit::writeOutputFile((folder_ / name).string(), image)) << name;
    }

    BlocksAsFound blocksAsFound_;
    TempProgramFolder folder_{"masterfiles"};
};

// An image of the kit holds the bytes the game's initialisers wrote into the block, but for
// the spare record at the end, which no initialiser writes.
inline bool matchesInitialisedBlock(const std::vector<std::uint8_t>& image, std::vector<std::uint8_t> block,
                                    std::size_t recordSize) {
    block.resize(block.size() - recordSize);
    return std::vector<std::uint8_t>(image.begin(), image.end() - static_cast<long>(recordSize)) == block;
}

}  // namespace qvtest
