// Large zeroed buffers (pictures the size of a window) straight from the system. Each page of
// fresh memory costs a page fault when it is first touched, so a buffer of a huge page or more
// is placed on huge pages where the system gives them on request: a picture drawn whole then
// costs a fault or two instead of one a page. Nothing of the buffer is touched here.
#pragma once

#include <cstddef>

namespace plat {

// bytes of zeroes, or null when the system has no memory; give it back with freeZeroed.
void* allocateZeroed(std::size_t bytes);
// Gives back a buffer of allocateZeroed (null does nothing); bytes as it was asked for.
void freeZeroed(void* memory, std::size_t bytes);

}  // namespace plat
