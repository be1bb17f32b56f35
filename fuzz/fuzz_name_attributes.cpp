// The name attributes come from a file on disk: any bytes given as HNATTR.QVL, for a
// dictionary of N names (N from the first two bytes), must load or be refused, and refused with the
// fault the game reports (the wrong size for any other size than 2N + 992 bytes); a loaded
// table's attributes and ready-made names read inside it, every part of a ready-made name an
// entry of the dictionary or none.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/DataFile.h"
#include "world/HorseNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t names = (data[0] | static_cast<std::uint32_t>(data[1]) << 8) % qv::kDictionaryNameLimit;
    qv::setHorseNameCount(names);
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 2, size - 2))) return 0;
    qv::FileFault fault = qv::FileFault::Missing;
    const bool loaded = qv::loadHorseNameAttributesFrom(file, &fault);
    const bool rightSize = size - 2 == 2 * names + 4 * qv::kReadyMadeNames;
    if (loaded != qv::areNameAttributesLoaded()) __builtin_trap();
    if (!loaded && (fault == qv::FileFault::WrongSize) == rightSize) __builtin_trap();
    for (std::uint32_t id = 0; id <= names + 1; ++id) (void)qv::nameAttributes(id);
    for (std::uint32_t i = 0; i <= qv::kReadyMadeNames; ++i) {
        qv::HorseNamePair pair;
        qv::readyMadeNamePair(i, &pair);
        for (const std::uint32_t part : {pair.first, pair.second}) {
            if (!qv::isDictionaryNameId(part) && part != qv::kNoNamePart) __builtin_trap();
        }
    }
    qv::freeNameAttributes();
    qv::setHorseNameCount(0);
    return 0;
}
