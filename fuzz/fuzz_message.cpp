// MESSAGE.QVL comes from a file on disk: whatever its sections hold, every message must
// format without a crash, a hang or a read past the loaded bytes, and no text may pass 510
// bytes.
//
// Input: a 16-bit little-endian length L, then L bytes of section 0, then section 1 (the
// sections are stored plain in a packed archive). Messages 0-7, 1000-1007 and a few
// numbers beyond are formatted by the game's reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/views/GameMessageReader.h"

namespace {

void putBig32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v >> 24);
    out[at + 1] = static_cast<std::uint8_t>(v >> 16);
    out[at + 2] = static_cast<std::uint8_t>(v >> 8);
    out[at + 3] = static_cast<std::uint8_t>(v);
}

// A packed archive of plain entries: header, directory, the entries one after the other.
std::vector<std::uint8_t> plainArchive(const std::vector<std::span<const std::uint8_t>>& entries) {
    const std::size_t header = 272;
    const std::size_t directory = 12 * entries.size();
    std::vector<std::uint8_t> out(header + directory, 0);
    std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto size = static_cast<std::uint32_t>(entries[i].size());
        putBig32(out, header + 12 * i, size);
        putBig32(out, header + 12 * i + 4, size);
        putBig32(out, header + 12 * i + 8, offset);
        offset += size;
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t length = static_cast<std::size_t>(data[0] | (data[1] << 8));
    if (length > size - 2) length = size - 2;
    const std::span<const std::uint8_t> section0(data + 2, length);
    const std::span<const std::uint8_t> section1(data + 2 + length, size - 2 - length);
    const std::vector<std::uint8_t> archive = plainArchive({section0, section1});

    static qv::GameMessageReader reader;
    reader.closeMessageFile();
    if (reader.openMessageMemory(archive, 0x8000) != 1) __builtin_trap();
    for (std::uint32_t n : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 1000u, 1001u, 1002u, 1003u, 1004u,
                            1005u, 1006u, 1007u, 999u, 1999u, 2000u, 52000u}) {
        const std::string text = reader.messageText(qv::MessageNumber::fromData(n));
        if (text.size() > 510 || reader.outputCount() > 510) __builtin_trap();
    }
    reader.closeMessageFile();
    return 0;
}
