// The race programme's name files and race data come from files on disk: any bytes given as
// RCNAME.QVL, RcTkName.qvl or RCDATA.QVL must load or be refused, and every name and field of
// a loaded table must read without a crash or a read past the texts. The first byte chooses the
// file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"

namespace {

// A text must end inside its block: strlen stays within the bytes the block holds.
void checkText(const char* text, const qv::MemoryBlock& block) {
    const std::size_t length = std::strlen(text);
    if (block.isAllocated() && text >= reinterpret_cast<const char*>(block.data()) &&
        text + length >= reinterpret_cast<const char*>(block.data() + block.size())) {
        __builtin_trap();
    }
}

// Every field of a race of a loaded table reads within its table, none as well.
void checkRace(qv::RaceId race) {
    if (qv::raceDistance(race) < 1000 || !qv::isValidTrackId(qv::raceTrackId(race))) __builtin_trap();
    (void)qv::racePrize(race, 0);
    (void)qv::raceEntryFee(race);
    (void)qv::raceGradeNameOf(race);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    qv::DataFile file;
    if (!file.openMemory(std::span<const std::uint8_t>(data + 1, size - 1))) return 0;
    switch (data[0] % 3) {
        case 0:
            if (qv::loadRaceNamesFrom(file) != qv::TableLoad::Loaded) return 0;
            for (std::uint32_t id = 0; id <= qv::kRaceNameIdCount; ++id) {
                checkText(qv::raceShortName(id), qv::raceNameTextBlock);
                checkText(qv::raceLongName(id), qv::raceNameTextBlock);
            }
            break;
        case 1:
            if (qv::loadTrackNamesFrom(file) != qv::TableLoad::Loaded) return 0;
            for (std::uint32_t track = 0; track <= qv::kTrackCount; ++track) {
                checkText(qv::trackName(track), qv::trackNameTextBlock);
            }
            break;
        default:
            if (qv::loadRaceDataFrom(file) != qv::TableLoad::Loaded) return 0;
            for (const qv::RaceId race : qv::everyRace()) checkRace(race);
            checkRace(qv::kNoRace);
            break;
    }
    return 0;
}
