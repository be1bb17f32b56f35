// Horse files (.VS) come from other players: any bytes must add one horse or be refused, and
// a refused file must leave the roster as it was.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/versus_tables.h"
#include "versus/rules/VersusFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qvfuzz::installVersusTables();
    qv::Roster roster;
    const qv::VersusFileCheck check = qv::addHorseFromVersusFile(roster, std::span<const std::uint8_t>(data, size));
    if ((check == qv::VersusFileCheck::Added) != (roster.rosterCount() == 1)) __builtin_trap();
    if (check == qv::VersusFileCheck::Added && size != qv::kVersusFileSize) __builtin_trap();
    return 0;
}
