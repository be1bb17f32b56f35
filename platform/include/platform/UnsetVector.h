// A vector whose new elements are left unset, for buffers every element of which is written
// before it is read (or never read): zeroing them first would only touch the memory twice.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace plat {

// Where an unset allocator takes its room: the C++ heap. Another place (LargePages.h) is a
// struct with the same two calls.
struct HeapRoom {
    template <typename T>
    static T* take(std::size_t n) {
        return std::allocator<T>{}.allocate(n);
    }
    template <typename T>
    static void give(T* p, std::size_t n) {
        std::allocator<T>{}.deallocate(p, n);
    }
};

template <typename T, typename Room = HeapRoom>
struct UnsetAllocator {
    using value_type = T;
    UnsetAllocator() = default;
    template <typename U>
    UnsetAllocator(const UnsetAllocator<U, Room>&) {}
    T* allocate(std::size_t n) { return Room::template take<T>(n); }
    void deallocate(T* p, std::size_t n) { Room::give(p, n); }
    template <typename U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... A>
    void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
    template <typename U>
    bool operator==(const UnsetAllocator<U, Room>&) const {
        return true;
    }
};

template <typename T>
using UnsetVector = std::vector<T, UnsetAllocator<T>>;

}  // namespace plat
