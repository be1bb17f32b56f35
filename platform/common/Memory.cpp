#include "platform/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace plat {
namespace {

constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// From this size on a buffer is mapped on its own, aligned to huge pages; smaller ones come
// from the C allocator, whose calloc leaves fresh pages untouched too. Under the address
// sanitizer every buffer the system could ever give comes from the C allocator, whose edges the
// sanitizer guards (its allocator stops the program on a request of a terabyte or more).
constexpr std::size_t kMappedFrom = kAllBuffersFromTheAllocator ? std::size_t{1} << 40 : kHugePageBytes / 4;

std::size_t mappedLength(std::size_t bytes) { return (bytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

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

void* allocateZeroed(std::size_t bytes) {
    if (bytes < kMappedFrom) return std::calloc(bytes == 0 ? 1 : bytes, 1);
    const std::size_t length = mappedLength(bytes);
    if (length < bytes || length > SIZE_MAX - kHugePageBytes) return nullptr;
    // A huge page more than needed, so that a start on a huge page's boundary lies inside;
    // what lies before and after it is given back at once.
    void* mapped = ::mmap(nullptr, length + kHugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = (begin + kHugePageBytes - 1) & ~std::uintptr_t{kHugePageBytes - 1};
    if (start > begin) ::munmap(mapped, start - begin);
    const std::uintptr_t end = begin + length + kHugePageBytes;
    if (end > start + length) ::munmap(reinterpret_cast<void*>(start + length), end - (start + length));
#if defined(MADV_HUGEPAGE)
    ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void*>(start);
}

void* allocateUncleared(std::size_t bytes) {
    if (bytes < kMappedFrom) return std::malloc(bytes == 0 ? 1 : bytes);
    return allocateZeroed(bytes);
}

void freeZeroed(void* memory, std::size_t bytes) {
    if (memory == nullptr) return;
    if (bytes < kMappedFrom) {
        std::free(memory);
        return;
    }
    ::munmap(memory, mappedLength(bytes));
}

void prepareProcessMemory() {
    if constexpr (kAllBuffersFromTheAllocator) return;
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
