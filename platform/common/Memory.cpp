#include "platform/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace plat {
namespace {

// Whether the address sanitizer's allocator serves the program (it guards the edges of every
// block, and its heap is its own).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// The C allocator's settings for a run (see prepareProcessMemory). Blocks up to this size come
// from its heap: the master files' tables, the picture cache's pictures and the like, each
// allocated anew at every load, reuse the heap's freed room instead of being mapped afresh.
constexpr int kHeapServesUpTo = 8 << 20;
// The heap's top is given back to the system only beyond this much; a run's heap stays well
// under it, so that room freed between weeks is reused instead of faulted in again.
constexpr int kKeepTopUpTo = 256 << 20;
// The heap grows at once by this reserve on huge pages (address room only until touched), and
// later by steps of kGrowthStep. The allocation that grows it must come from the heap, so it
// stays under the largest threshold the allocator takes, 32 MB.
constexpr std::size_t kHeapReserve = std::size_t{30} << 20;
constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kGrowthStep = 4 << 20;

}  // namespace

void prepareProcessMemory() {
    if constexpr (kSanitizedHeap) return;
#if defined(__GLIBC__) && defined(M_TOP_PAD) && defined(MADV_HUGEPAGE)
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    ::mallopt(M_TRIM_THRESHOLD, kKeepTopUpTo);
    // The reserve must start on a huge page's boundary and be left untouched until the program
    // uses it: a page written in a huge page's range before it is marked keeps that range in
    // small pages. So the heap's end is first moved on to a page short of a boundary (the
    // allocator takes the gap for someone else's and leaves it alone: address room only), and
    // the heap grows by one allocation a page longer than the reserve, whose bookkeeping lies
    // in that page before the boundary and just past the reserve's end; given back, it stays as
    // the free top (far below kKeepTopUpTo).
    constexpr std::uintptr_t kPage = 4096;
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (before == static_cast<std::uintptr_t>(-1)) return;
    const std::uintptr_t start = (before + kPage + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
    if (::sbrk(static_cast<intptr_t>(start - kPage - before)) == reinterpret_cast<void*>(-1)) return;
    ::mallopt(M_TOP_PAD, 0);
    ::mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    if (void* grow = std::malloc(kHeapReserve + kPage)) std::free(grow);
    ::mallopt(M_MMAP_THRESHOLD, kHeapServesUpTo);
    ::mallopt(M_TOP_PAD, kGrowthStep);
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    if (after == static_cast<std::uintptr_t>(-1) || after < start + kHeapReserve) return;
    ::madvise(reinterpret_cast<void*>(start), kHeapReserve, MADV_HUGEPAGE);
#endif
}

}  // namespace plat
