// Packed archives come from files on disk: any bytes must open, list and unpack without a
// crash, a hang or a write outside the destination; an archive that counts as whole has its
// whole directory, and every entry's stored data inside the file after it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/PackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The size of PackMem, the largest buffer the game unpacks strips into.
    static std::vector<std::uint8_t> buffer(65536);
    qv::PackFile pack;
    if (!pack.openPackMemory(std::span<const std::uint8_t>(data, size))) return 0;
    const int count = pack.packEntryCount();
    if (pack.isWholeArchive()) {
        const auto& directory = pack.wholeDirectory();
        if (count == 0 || directory.size() != static_cast<std::size_t>(count)) __builtin_trap();
        const std::uint64_t directoryEnd = qv::kPackHeaderSize + qv::kPackDirectoryEntrySize * std::uint64_t(count);
        for (const qv::PackDirectoryEntry& entry : directory) {
            if (entry.dataOffset < directoryEnd || std::uint64_t(entry.dataOffset) + entry.storedSize > size) {
                __builtin_trap();
            }
        }
    }
    for (int i = -1; i <= count; ++i) {
        const std::uint32_t expected = pack.packEntrySize(i);
        const std::uint32_t got = pack.readPackEntry(i, buffer.data(), buffer.size());
        // An entry either fits and unpacks in full or is refused.
        if (got != 0 && got != expected) __builtin_trap();
    }
    return 0;
}
