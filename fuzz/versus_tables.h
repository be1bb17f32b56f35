// Fixed versus tables of the documented forms for the versus targets: 85 name characters, 66
// password characters and 16 scramblings that keep byte 9, as VSDATA.QVL holds them.
#pragma once

#include <cstdint>
#include <vector>

#include "versus/rules/VersusTables.h"

namespace qvfuzz {

inline void installVersusTables() {
    static bool done = false;
    if (done) return;
    std::vector<std::uint8_t> names;
    for (std::uint32_t code = 0x8340; code <= 0x8394; ++code) {
        if (code == 0x837F) continue;
        names.push_back(static_cast<std::uint8_t>(code >> 8));
        names.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    names.push_back(0x81);
    names.push_back(0x5B);
    std::vector<std::uint8_t> text;
    for (std::uint32_t code = 0x829F; text.size() < 132; ++code) {
        text.push_back(static_cast<std::uint8_t>(code >> 8));
        text.push_back(static_cast<std::uint8_t>(code & 0xFF));
    }
    std::vector<std::uint8_t> permutations;
    for (std::uint32_t k = 0; k < 16; ++k) {
        for (std::uint32_t p = 0; p < 27; ++p) {
            // A rotation of the other 26 places by k.
            permutations.push_back(static_cast<std::uint8_t>(p == 9 ? 9 : [&] {
                const std::uint32_t i = (p < 9 ? p : p - 1);
                const std::uint32_t j = (i + k) % 26;
                return j < 9 ? j : j + 1;
            }()));
        }
    }
    done = qv::setVersusTables(names, text, permutations);
    if (!done) __builtin_trap();
}

}  // namespace qvfuzz
