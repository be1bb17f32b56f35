// The order in which the lists sort their 16-byte name keys: byte by byte as signed values.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/views/ListNames.h"

namespace qvtest {

// -1, 0 or 1 as key a comes before, with or after key b in increasing order.
inline int compareListKeys(const std::uint8_t* a, const std::uint8_t* b) {
    for (std::size_t i = 0; i < qv::kListNameKeyBytes; ++i) {
        const auto x = static_cast<std::int8_t>(a[i]);
        const auto y = static_cast<std::int8_t>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace qvtest
