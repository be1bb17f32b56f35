#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvfuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the folder of its seed corpus under fuzz/corpus
    Entry entry;
};

const std::vector<Target>& targets();

}  // namespace qvfuzz
