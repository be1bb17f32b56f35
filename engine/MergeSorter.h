// The one stable merge sort behind every ordering of the game (rankings, sortable list
// columns, candidate lists, race keys), carrying up to two parallel arrays along with the
// keys. A long sort pumps a window message every few milliseconds so that the window stays
// alive; window procedures then run mid-sort and must leave the arrays alone. (A pump after
// every merge step made a list of all the world's horses take seconds to open in a real
// window, where each pump asks the display server.)
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "engine/Application.h"

namespace qv {

// (user data, left key, right key): non-zero puts the right element before the left one;
// 0 keeps the left one first, which makes the sort stable. Keys arrive zero-extended.
using SortComparison = int (*)(std::uint32_t userData, std::uint32_t left, std::uint32_t right);

// The comparison of nearly every sort, with the direction as user data: flag 0 puts the
// largest key first, any other flag the smallest; equal keys keep their order.
inline int compareUnsigned(std::uint32_t flag, std::uint32_t a, std::uint32_t b) {
    return flag != 0 ? (b < a ? 1 : 0) : (a < b ? 1 : 0);
}

// The least time between two pumps of one sort, in ticks (milliseconds).
inline constexpr std::uint32_t kSortPumpInterval = 4;

// While set, every sort fails to get its scratch memory, so that tests can see the arrays
// come through such a failure untouched.
inline bool failSortScratchForTests = false;

// Top-down merge sort over keys of type Key with parallel arrays of P1 and P2 elements.
// Only the left half of each range is copied out (ceil(n / 2) + 1 elements per array); the
// right half is merged in place.
template <class Key, class P1, class P2>
class MergeSorter {
public:
    // Sorts the first n keys, moving the elements of the parallel arrays that are given
    // (either may be null) with them. Returns 1 when any element moved ahead of one that
    // stood before it, 0 when the input was already in order, when n is below 2 (nothing
    // compared) or when the scratch memory could not be had (the arrays untouched).
    static int sort(std::uint32_t userData, std::uint32_t n, SortComparison comparison,
                    Key* keys, P1* parallel1, P2* parallel2) {
        if (n < 2) return 0;
        const std::size_t scratchSize = (static_cast<std::size_t>(n) + 1) / 2 + 1;
        MergeSorter sorter;
        if (failSortScratchForTests) return 0;
        sorter.scratchKeys_.reset(new (std::nothrow) Key[scratchSize]);
        if (parallel1 != nullptr) sorter.scratch1_.reset(new (std::nothrow) P1[scratchSize]);
        if (parallel2 != nullptr) sorter.scratch2_.reset(new (std::nothrow) P2[scratchSize]);
        if (sorter.scratchKeys_ == nullptr ||
            (parallel1 != nullptr && sorter.scratch1_ == nullptr) ||
            (parallel2 != nullptr && sorter.scratch2_ == nullptr)) {
            return 0;
        }
        sorter.keys_ = keys;
        sorter.parallel1_ = parallel1;
        sorter.parallel2_ = parallel2;
        sorter.userData_ = userData;
        sorter.comparison_ = comparison;
        sorter.lastPump_ = currentTickCount();
        return sorter.merge(0, n - 1);
    }

private:
    int merge(std::size_t lo, std::size_t hi) {
        if (lo >= hi) return 0;
        const std::size_t mid = lo + (hi - lo) / 2;
        int changed = merge(lo, mid);
        if (merge(mid + 1, hi) != 0) changed = 1;

        const std::size_t leftCount = mid - lo + 1;
        for (std::size_t s = 0; s < leftCount; ++s) {
            scratchKeys_[s] = keys_[lo + s];
            if (parallel1_ != nullptr) scratch1_[s] = parallel1_[lo + s];
            if (parallel2_ != nullptr) scratch2_[s] = parallel2_[lo + s];
        }
        std::size_t k = 0;
        std::size_t i = mid + 1;
        std::size_t d = lo;
        while (i <= hi && k < leftCount) {
            if (comparison_(userData_, scratchKeys_[k], keys_[i]) != 0) {
                moveRight(i++, d);
                changed = 1;
            } else {
                moveScratch(k++, d);
            }
            ++d;
        }
        while (k < leftCount) moveScratch(k++, d++);

        const std::uint32_t now = currentTickCount();
        if (now - lastPump_ >= kSortPumpInterval) {
            lastPump_ = now;
            pumpOneMessage();
        }
        return changed;
    }

    void moveRight(std::size_t from, std::size_t to) {
        keys_[to] = keys_[from];
        if (parallel1_ != nullptr) parallel1_[to] = parallel1_[from];
        if (parallel2_ != nullptr) parallel2_[to] = parallel2_[from];
    }

    void moveScratch(std::size_t from, std::size_t to) {
        keys_[to] = scratchKeys_[from];
        if (parallel1_ != nullptr) parallel1_[to] = scratch1_[from];
        if (parallel2_ != nullptr) parallel2_[to] = scratch2_[from];
    }

    std::unique_ptr<Key[]> scratchKeys_;
    std::unique_ptr<P1[]> scratch1_;
    std::unique_ptr<P2[]> scratch2_;
    Key* keys_ = nullptr;
    P1* parallel1_ = nullptr;
    P2* parallel2_ = nullptr;
    std::uint32_t userData_ = 0;
    SortComparison comparison_ = nullptr;
    std::uint32_t lastPump_ = 0;
};

// The order MergeSorter<std::uint32_t, P1, P2>::sort(0, n, compareUnsigned, keys, parallel1,
// parallel2) gives (the largest key first, equal keys in the order they stood), for the lists of
// a few thousand that the weekly rules sort again and again: keys and positions packed into one
// word each and sorted as plain numbers, without scratch from the heap or a comparison through a
// pointer. Such a list sorts in well under a millisecond, so there is nothing to pump for; a
// longer one goes to the merge sort. Either parallel array may be null.
inline constexpr std::uint32_t kPackedSortLimit = 4096;
// Keys all below this bound for a list of n are counted instead (the drawn scores of the
// jockeys, the venue scores of a race day): one pass over the keys' range, none of the
// comparisons' mispredicted branches.
constexpr std::uint32_t countingSortKeyBound(std::uint32_t n) { return 4 * n + 256; }

template <class P1, class P2>
void sortDescendingStable(std::uint32_t* keys, P1* parallel1, P2* parallel2, std::uint32_t n) {
    if (n > kPackedSortLimit) {
        MergeSorter<std::uint32_t, P1, P2>::sort(0, n, compareUnsigned, keys, parallel1, parallel2);
        return;
    }
    if (n < 2) return;
    const std::uint32_t largest = *std::max_element(keys, keys + n);
    if (largest < countingSortKeyBound(n)) {
        // Each key's first place: how many keys are larger; equal keys then take their places
        // in the order they stood.
        std::array<std::uint16_t, countingSortKeyBound(kPackedSortLimit)> next;
        std::fill_n(next.begin(), largest + 1, std::uint16_t{0});
        for (std::uint32_t i = 0; i < n; ++i) ++next[keys[i]];
        std::uint32_t place = 0;
        for (std::uint32_t key = largest + 1; key-- > 0;) {
            const std::uint32_t count = next[key];
            next[key] = static_cast<std::uint16_t>(place);
            place += count;
        }
        std::array<std::uint16_t, kPackedSortLimit> to;
        for (std::uint32_t i = 0; i < n; ++i) to[i] = next[keys[i]]++;
        const auto scatter = [&](auto* values) {
            if (values == nullptr) return;
            std::array<std::remove_pointer_t<decltype(values)>, kPackedSortLimit> old;
            std::copy(values, values + n, old.begin());
            for (std::uint32_t i = 0; i < n; ++i) values[to[i]] = old[i];
        };
        scatter(keys);
        scatter(parallel1);
        scatter(parallel2);
        return;
    }
    // The position is stored reversed so that, among equal keys, the earlier one is the larger word.
    std::array<std::uint64_t, kPackedSortLimit> packed;
    for (std::uint32_t i = 0; i < n; ++i) {
        packed[i] = (static_cast<std::uint64_t>(keys[i]) << 32) | (kPackedSortLimit - 1 - i);
    }
    std::sort(packed.begin(), packed.begin() + n, [](std::uint64_t a, std::uint64_t b) { return a > b; });
    const auto from = [&](std::uint32_t i) {
        return kPackedSortLimit - 1 - static_cast<std::uint32_t>(packed[i] & 0xFFFFFFFFu);
    };
    for (std::uint32_t i = 0; i < n; ++i) keys[i] = static_cast<std::uint32_t>(packed[i] >> 32);
    if (parallel1 != nullptr) {
        std::array<P1, kPackedSortLimit> old;
        std::copy(parallel1, parallel1 + n, old.begin());
        for (std::uint32_t i = 0; i < n; ++i) parallel1[i] = old[from(i)];
    }
    if (parallel2 != nullptr) {
        std::array<P2, kPackedSortLimit> old;
        std::copy(parallel2, parallel2 + n, old.begin());
        for (std::uint32_t i = 0; i < n; ++i) parallel2[i] = old[from(i)];
    }
}

// The instances the game calls, by key and parallel widths; another set of widths is
// MergeSorter<Key, P1, P2>::sort, named here once a caller needs it.
inline constexpr auto mergeSortK32P16P16 =
    &MergeSorter<std::uint32_t, std::uint16_t, std::uint16_t>::sort;
inline constexpr auto mergeSortK32P16P8 =
    &MergeSorter<std::uint32_t, std::uint16_t, std::uint8_t>::sort;
inline constexpr auto mergeSortK16P16P32 =
    &MergeSorter<std::uint16_t, std::uint16_t, std::uint32_t>::sort;
inline constexpr auto mergeSortK16P16P16 =
    &MergeSorter<std::uint16_t, std::uint16_t, std::uint16_t>::sort;

}  // namespace qv
