// The candidate lists of the topic rankings: ids in id order with a parallel key each, sorted
// by key, the largest first, with equal keys keeping their order (ascending ids).
#pragma once

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace qv {

template <class Key>
struct RankedList {
    std::vector<std::uint16_t> ids;
    std::vector<Key> keys;

    void add(std::uint32_t id, Key key) {
        ids.push_back(static_cast<std::uint16_t>(id));
        keys.push_back(key);
    }
    std::uint32_t size() const { return static_cast<std::uint32_t>(ids.size()); }
    void sortDescending() { sortDescending(size()); }
    // Sorts the first n entries only.
    void sortDescending(std::uint32_t n) {
        n = std::min(n, size());
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return keys[a] > keys[b]; });
        std::vector<std::uint16_t> sortedIds(n);
        std::vector<Key> sortedKeys(n);
        for (std::uint32_t i = 0; i < n; ++i) {
            sortedIds[i] = ids[order[i]];
            sortedKeys[i] = keys[order[i]];
        }
        std::copy(sortedIds.begin(), sortedIds.end(), ids.begin());
        std::copy(sortedKeys.begin(), sortedKeys.end(), keys.begin());
    }
    // Keeps the first n entries.
    void truncate(std::uint32_t n) {
        if (n < size()) {
            ids.resize(n);
            keys.resize(n);
        }
    }
    // The first count ids into out; the places not found hold the kind's none value, so that
    // a short list never names the record's zero-filled id 0.
    template <class Out>
    void takeFirst(Out* out, std::uint32_t count, std::uint32_t none) const {
        for (std::uint32_t i = 0; i < count; ++i) out[i] = static_cast<Out>(i < size() ? ids[i] : none);
    }
};

}  // namespace qv
