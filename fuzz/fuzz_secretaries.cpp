// The secretaries come from a file on disk: any bytes given as SCDATA.QVL, with M words of
// HUNAME.QVL (M from the first two bytes), must load or be refused with SecretaryMem untouched; two
// loaded secretaries are named by words below M and told apart by their flags, and their
// names and portraits read without a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HumanNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t words = data[0] | static_cast<std::uint32_t>(data[1]) << 8;
    qv::setHumanNameCount(words);
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 2, size - 2))) return 0;
    if (!qv::SecretaryMem.isAllocated() && qv::SecretaryMem.allocate(qv::kSecretaryMemSize) != 1) return 0;
    const std::vector<std::uint8_t> before(qv::SecretaryMem.data(), qv::SecretaryMem.data() + qv::kSecretaryMemSize);
    const qv::MasterFileResult result = qv::readSecretaryFileFrom(file);
    if (result == qv::MasterFileResult::Loaded) {
        if (size - 2 < qv::kSecretaryMemSize ||
            std::memcmp(qv::SecretaryMem.data(), data + 2, qv::kSecretaryMemSize) != 0) {
            __builtin_trap();
        }
        for (std::uint32_t s = 0; s < qv::kSecretaryCount; ++s) {
            if (qv::secretaryFamilyNameId(s) >= words || qv::secretaryGivenNameId(s) >= words) __builtin_trap();
        }
        if (qv::isSecretaryFlagSet(0) == qv::isSecretaryFlagSet(1)) __builtin_trap();
    } else if (result != qv::MasterFileResult::Refused ||
               std::memcmp(qv::SecretaryMem.data(), before.data(), qv::kSecretaryMemSize) != 0) {
        __builtin_trap();
    }
    for (std::uint32_t s = 0; s <= qv::kSecretaryCount; ++s) {
        (void)qv::secretaryName(s);
        (void)qv::secretaryPortrait(s);
        (void)qv::secretaryFace(s);
    }
    qv::setHumanNameCount(0);
    return 0;
}
