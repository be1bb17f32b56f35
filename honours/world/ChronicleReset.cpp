/*
 * Zeroes the whole chronicle block, or does nothing while it is not allocated.
 */
#include <cstring>

#include "engine/GlobalBlocks.h"
#include "honours/world/Chronicle.h"

namespace qv {

void clearChronicle() {
    if (ChronologicalDataMem.isAllocated()) std::memset(ChronologicalDataMem.data(), 0, ChronologicalDataMem.size());
}

}  // namespace qv
