// Horse passwords are typed by the player or carried in files: any text must decode or be
// refused without reading past its end, and a decoded profile must hold every field in range
// and encode to a password that decodes to the same profile.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/versus_tables.h"
#include "race/rules/RunnerProfile.h"
#include "versus/rules/HorsePassword.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qvfuzz::installVersusTables();
    // The text as the game holds it: terminated, whatever its length.
    std::vector<char> text(data, data + size);
    text.push_back(0);
    qv::RunnerProfile profile{};
    if (qv::decodeHorsePassword(&profile, text.data()) == 0) return 0;
    char again[qv::kHorsePasswordBufferSize];
    qv::encodeHorsePassword(profile, again);
    qv::RunnerProfile back{};
    if (qv::decodeHorsePassword(&back, again) != 1 || std::memcmp(back.bytes, profile.bytes, sizeof back.bytes) != 0) {
        __builtin_trap();
    }
    return 0;
}
