// A vector's allocator for buffers of pixels of a megabyte or so (a window's picture): new
// elements are left unset (every element is written before it is read), and a buffer of half a
// huge page or more is placed on huge pages where the system gives them (Memory.h). Fresh memory
// taken in pages of 4 KB costs a fault at the first write of each page, and a fault costs more
// than writing its page: the main window's first picture spent several times as long in its
// faults as in its pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/Memory.h"
#include "platform/UnsetVector.h"

namespace plat {

// Room of half a huge page or more on huge pages (Memory.h), smaller room from the C heap.
struct LargePageRoom {
    template <typename T>
    static T* take(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        void* room = allocateUncleared(n * sizeof(T));
        if (room == nullptr) throw std::bad_alloc();
        return static_cast<T*>(room);
    }
    template <typename T>
    static void give(T* p, std::size_t n) {
        freeZeroed(p, n * sizeof(T));
    }
};

template <typename T>
using LargeUnsetAllocator = UnsetAllocator<T, LargePageRoom>;

}  // namespace plat
