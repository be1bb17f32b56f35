// Memory for buffers of a megabyte or so (a window's picture, a frame's compression), taken in
// pages of 2 MB where the system gives them. Fresh memory taken in pages of 4 KB costs a fault
// at the first write of each page, and here a fault costs more than writing the page: a frame
// of 800x600 touched for the first time spent several times as long in its faults as in its
// pixels. A mapping of the rounded size, aligned to 2 MB and marked for huge pages, faults once
// for each 2 MB instead.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace plat {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Bytes rounded up to whole large pages: what allocateLargePages maps for them.
constexpr std::size_t largePagesFor(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

// Room for bytes (> 0), aligned to a large page and not cleared; freed by releaseLargePages with
// the same bytes. Throws std::bad_alloc when there is no memory.
inline void* allocateLargePages(std::size_t bytes) {
    const std::size_t size = largePagesFor(bytes);
    // Mapped with a large page to spare, then cut to the aligned part.
    void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const std::size_t after = kLargePage - (aligned - start); after > 0) {
        ::munmap(reinterpret_cast<void*>(aligned + size), after);
    }
    void* room = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    ::madvise(room, size, MADV_HUGEPAGE);
#endif
    return room;
}

inline void releaseLargePages(void* room, std::size_t bytes) {
    if (room != nullptr) ::munmap(room, largePagesFor(bytes));
}

// A vector's allocator that leaves new elements unset (every element is written before it is
// read) and takes large pages for buffers of half a megabyte and more.
template <typename T>
struct LargeUnsetAllocator {
    using value_type = T;
    static constexpr std::size_t kLargeFrom = std::size_t{512} << 10;  // bytes
    LargeUnsetAllocator() = default;
    template <typename U>
    LargeUnsetAllocator(const LargeUnsetAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n * sizeof(T) < kLargeFrom) return std::allocator<T>{}.allocate(n);
        return static_cast<T*>(allocateLargePages(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (n * sizeof(T) < kLargeFrom) {
            std::allocator<T>{}.deallocate(p, n);
        } else {
            releaseLargePages(p, n * sizeof(T));
        }
    }
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <typename U>
    bool operator==(const LargeUnsetAllocator<U>&) const {
        return true;
    }
};

}  // namespace plat
