// The C allocator's heap of a program, prepared once at its start.
#pragma once

namespace plat {

// Called once at the start of a program, before its first large allocation: the C allocator
// keeps what it was given instead of handing its top back and taking it again, serves blocks of
// up to a few megabytes from its heap (reused once freed, where a block mapped on its own is
// fresh memory at every allocation), and grows its heap at once by a reserve placed on huge
// pages, so that the many small allocations of a run fault once for each 2 MB they first touch
// instead of once for each 4 KB, and miss the processor's cache of page translations less.
// Nothing of the reserve is touched here; pages the program never uses stay unused. Does
// nothing under the address sanitizer, whose allocator guards the edges of every block.
void prepareProcessMemory();

}  // namespace plat
