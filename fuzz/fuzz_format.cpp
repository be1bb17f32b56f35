// Formats reach the engine from message texts and player names: any bytes as a format, with
// any arguments, must format without a crash, a hang, or a write past the buffer, and the
// bounded buffer must hold exactly the start of the unbounded output, cut on a character
// boundary.
//
// Input: byte 0 the capacity (0-255), byte 1 which arguments are texts, byte 2 the argument
// count (0-8), then eight 32-bit values, then the format.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/ShiftJis.h"

namespace {

constexpr std::size_t headerSize = 3 + 8 * 4;
constexpr std::size_t guard = 16;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[headerSize] = {};
    std::memcpy(header, data, size < headerSize ? size : headerSize);
    const std::string format = size > headerSize
                                   ? std::string(reinterpret_cast<const char*>(data) + headerSize, size - headerSize)
                                   : std::string();
    static const char shortText[] = "\x83\x41\x83\x43" "ab";  // "アイab"

    const std::size_t capacity = header[0];
    const std::size_t count = header[2] % 9;
    qv::FormatArg args[8];
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t value = 0;
        std::memcpy(&value, header + 3 + 4 * i, 4);
        if (header[1] & (1u << i)) {
            args[i] = (value & 1) ? qv::FormatArg(format.c_str()) : qv::FormatArg(shortText);
        } else {
            args[i] = qv::FormatArg(value);
        }
    }
    const qv::FormatArgs packed{args, count};

    std::string full;
    qv::formatOutputArgs(
        [](void* context, std::uint8_t byte) { static_cast<std::string*>(context)->push_back(static_cast<char>(byte)); },
        &full, format.c_str(), packed);

    std::vector<char> buffer(capacity + guard, '\x5A');
    qv::formatStringArgs(buffer.data(), capacity, format.c_str(), packed);
    for (std::size_t i = capacity; i < buffer.size(); ++i) check(buffer[i] == '\x5A');
    if (capacity == 0) return 0;

    // The expected cut: as much as fits before the terminator, less a dangling lead byte.
    std::size_t kept = full.size();
    if (kept > capacity - 1) {
        kept = capacity - 1;
        bool leadOpen = false;
        for (std::size_t i = 0; i < kept; ++i) {
            leadOpen = !leadOpen && qv::isShiftJisLeadByte(static_cast<std::uint8_t>(full[i])) != 0;
        }
        if (leadOpen) --kept;
    }
    check(buffer[kept] == '\0');
    check(std::memcmp(buffer.data(), full.data(), kept) == 0);
    // Both flags are set only while their conversion runs.
    check(qv::halfWidthFlag() == 0 && !qv::yConversionFlag());
    return 0;
}
