#include "platform/Memory.h"

#include <sys/mman.h>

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

}  // namespace plat
