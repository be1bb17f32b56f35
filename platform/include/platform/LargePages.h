// A vector's allocator for buffers of pixels of a megabyte or so (a window's picture): new
// elements are left unset (every element is written before it is read), and a buffer of half a
// huge page or more is placed on huge pages where the system gives them (Memory.h). Fresh memory
// taken in pages of 4 KB costs a fault at the first write of each page, and a fault costs more
// than writing its page: the main window's first picture spent several times as long in its
// faults as in its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "platform/Memory.h"

namespace plat {

template <typename T>
struct LargeUnsetAllocator {
    using value_type = T;
    LargeUnsetAllocator() = default;
    template <typename U>
    LargeUnsetAllocator(const LargeUnsetAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        void* room = allocateUncleared(n * sizeof(T));
        if (room == nullptr) throw std::bad_alloc();
        return static_cast<T*>(room);
    }
    void deallocate(T* p, std::size_t n) { freeZeroed(p, n * sizeof(T)); }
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
