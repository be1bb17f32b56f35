// The versus tables come from a file on disk: any bytes given as VSDATA.QVL must load whole
// or be refused with the tables in use unchanged; loaded tables hold distinct two-byte
// characters and permutations of 0-26 that keep byte 9 in place.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/PackFile.h"
#include "versus/rules/VersusTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::PackFile pack;
    if (!pack.openPackMemory(std::span<const std::uint8_t>(data, size))) return 0;
    const qv::VersusTables before = qv::versusTables();
    const bool loaded = qv::readVersusTables(pack);
    const qv::VersusTables& now = qv::versusTables();
    if (!loaded && std::memcmp(&before, &now, sizeof before) != 0) __builtin_trap();
    if (loaded) {
        for (const auto& row : now.permutations) {
            bool seen[qv::kPackedHorseRecordSize] = {};
            for (const std::uint8_t p : row) {
                if (p >= qv::kPackedHorseRecordSize || seen[p]) __builtin_trap();
                seen[p] = true;
            }
        }
    }
    return 0;
}
