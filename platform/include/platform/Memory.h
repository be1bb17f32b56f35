// Large zeroed buffers (pictures the size of a window) straight from the system. Each page of
// fresh memory costs a page fault when it is first touched, so a buffer of a huge page or more
// is placed on huge pages where the system gives them on request: a picture drawn whole then
// costs a fault or two instead of one a page. Nothing of the buffer is touched here.
#pragma once

#include <cstddef>

namespace plat {

// Whether every buffer comes from the C allocator (the address sanitizer's builds, so that it
// guards the edges of each), none mapped on huge pages.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAllBuffersFromTheAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAllBuffersFromTheAllocator = true;
#else
inline constexpr bool kAllBuffersFromTheAllocator = false;
#endif
#else
inline constexpr bool kAllBuffersFromTheAllocator = false;
#endif

// bytes of zeroes, or null when the system has no memory; give it back with freeZeroed.
void* allocateZeroed(std::size_t bytes);
// The same placement for a buffer whose user writes every byte before reading it: a small one
// comes from the C allocator uncleared (a large one is fresh from the system, zero without a
// write). Give it back with freeZeroed as well.
void* allocateUncleared(std::size_t bytes);
// Gives back a buffer of allocateZeroed or allocateUncleared (null does nothing); bytes as it
// was asked for.
void freeZeroed(void* memory, std::size_t bytes);

// Called once at the start of a program, before its first large allocation: the C allocator
// keeps what it was given instead of handing its top back and taking it again, serves blocks of
// up to a few megabytes from its heap (reused once freed, where a block mapped on its own is
// fresh memory at every allocation), and grows its heap at once by a reserve placed on huge
// pages, so that the many small allocations of a run fault once for each 2 MB they first touch
// instead of once for each 4 KB. Nothing of the reserve is touched here; pages the program never
// uses stay unused. Does nothing where every buffer comes from the allocator (see above).
void prepareProcessMemory();

}  // namespace plat
