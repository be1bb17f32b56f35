// Replay files (.VTR) choose tables and runner slots: any bytes must restore a sound race or be
// refused, and a restored race must hold at most 16 runners, each in its own slot below the
// count, with a jockey and a weight in range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "fuzz/versus_tables.h"
#include "race/rules/RaceConditions.h"
#include "versus/rules/VersusFiles.h"

namespace {

// Every track with every course while the input runs, so that inputs get past the course
// check; the block is given back afterwards when this target made it.
class Tracks {
public:
    Tracks() {
        for (const qv::GlobalBlockInfo& info : qv::fixedSizeBlocks) {
            if (info.block != &qv::RaceTrackMem) continue;
            if (!info.block->isAllocated()) {
                if (info.block->allocate(info.size) != 1) __builtin_trap();
                mine_ = true;
            }
            saved_.assign(info.block->data(), info.block->data() + info.block->size());
            std::memset(info.block->data(), 0xFF, info.block->size());
        }
    }
    ~Tracks() {
        std::memcpy(qv::RaceTrackMem.data(), saved_.data(), saved_.size());
        if (mine_) qv::RaceTrackMem.free();
    }
    Tracks(const Tracks&) = delete;
    Tracks& operator=(const Tracks&) = delete;

private:
    bool mine_ = false;
    std::vector<std::uint8_t> saved_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qvfuzz::installVersusTables();
    const Tracks tracks;
    qv::Roster replay;
    if (qv::applyReplayRecord(std::span<const std::uint8_t>(data, size), replay) == 0) {
        if (replay.rosterCount() != 0) __builtin_trap();
        return 0;
    }
    bool taken[qv::kRosterSize] = {};
    for (std::uint32_t i = 0; i < replay.rosterCount(); ++i) {
        const auto slot = static_cast<std::uint32_t>(replay.raceIndex(i));
        if (slot >= replay.rosterCount() || taken[slot]) __builtin_trap();
        taken[slot] = true;
        if (replay.jockey(i) >= 240 || replay.weight(i) < 48 || replay.weight(i) > 79) __builtin_trap();
    }
    if (qv::currentRaceDistanceIndex() >= 28 || qv::currentRaceGoing() > 3 || qv::currentRaceWeather() > 3) __builtin_trap();
    return 0;
}
