// The global memory blocks as a test found them: a guard, held by a fixture or a test, that
// frees again every block allocated while it lived (by the test or by the code it ran), so
// that the next test of the process starts from the same blocks (the left-blocks check of
// TestMain.cpp holds every test to that).
#pragma once

#include <array>

#include "engine/GlobalBlocks.h"

namespace qvtest {

class BlocksAsFound {
public:
    BlocksAsFound() {
        for (std::size_t i = 0; i < found_.size(); ++i) found_[i] = qv::globalBlocks[i].block->isAllocated();
    }
    ~BlocksAsFound() { restore(); }
    BlocksAsFound(const BlocksAsFound&) = delete;
    BlocksAsFound& operator=(const BlocksAsFound&) = delete;

    // Frees the blocks allocated since the guard was made.
    void restore() {
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (!found_[i]) qv::globalBlocks[i].block->free();
        }
    }

private:
    std::array<bool, qv::kGlobalBlockCount> found_{};
};

}  // namespace qvtest
