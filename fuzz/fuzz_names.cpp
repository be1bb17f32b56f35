// The name dictionaries come from files on disk: any bytes given as HRNAME.QVL or HUNAME.QVL
// must load or be refused, and every name of a loaded file must decode into its buffer
// without a crash or a write past it. The first byte chooses the file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/DataFile.h"
#include "world/HorseNames.h"
#include "world/HumanNames.h"

namespace {

// Every text ends inside its buffer; the byte after the capacity is never written.
template <class Decode>
void checkBounded(Decode decode) {
    for (std::size_t capacity : {1u, 7u, 11u, 19u}) {
        char buffer[24];
        std::memset(buffer, 0x55, sizeof buffer);
        decode(buffer, capacity);
        if (buffer[capacity] != 0x55 || std::strlen(buffer) >= capacity) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 1, size - 1))) return 0;
    if (data[0] % 2 == 0) {
        if (!qv::setUpHorseNameDictionaryFrom(file)) return 0;
        const std::uint32_t count = qv::horseNameCount();
        for (std::uint32_t id = 0; id <= count && id < 4000; ++id) {
            checkBounded([&](char* out, std::size_t capacity) {
                qv::decodeNameToText(id, count - id, out, capacity);
            });
        }
    } else {
        if (!qv::setUpHumanNamesFrom(file)) return 0;
        const std::uint32_t count = qv::humanNameCount();
        for (std::uint32_t id = 0; id <= count + 1 && id < 4000; ++id) {
            checkBounded([&](char* out, std::size_t capacity) {
                qv::humanFullName(id, count - id, out, capacity);
            });
        }
    }
    return 0;
}
