/*
 * Zeroes the whole chronicle block, and does nothing while it is unallocated.
 */
#include <cstring>

#include "engine/GlobalBlocks.h"
#include "honours/Chronicle.h"

namespace qv {

void clearChronicle() {
    if (ChronologicalDataMem.isAllocated()) std::memset(ChronologicalDataMem.data(), 0, ChronologicalDataMem.size());
}

}  // namespace qv
