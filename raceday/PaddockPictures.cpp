#include "raceday/PaddockPictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/FatalError.h"
#include "engine/PackFile.h"
#include "race/rules/RunnerTable.h"
#include "race/rules/SpriteCanvas.h"

namespace qv {

namespace {

constexpr const char* kRaceGraphicsFile = "RACEGRP.QVL";
// The walking blocks of side A by paddock mood 0-3; base + coat holds ten 128 x 80 bodies.
constexpr int kWalkingBlock[4] = {0, 25, 67, 46};
constexpr int kMarkerIconsEntry = 597;
constexpr int kBodyHeight = 80;
constexpr int kBodyTop = 11;
constexpr std::uint32_t kFramesPerSet = 10;
constexpr std::uint32_t kCoatGroups = 5;

}  // namespace

void composeWalkingFrames(PackFile& pack, std::uint32_t runner, std::uint32_t mood, std::uint8_t* frames) {
    std::memset(frames, 0, kPaddockFrameBytes * kFramesPerSet);
    const std::uint32_t block = mood < 4 ? mood : 0;
    const std::uint32_t coat = std::min(runnerCoatGroup(runner), kCoatGroups - 1);
    // Our walking pictures carry the rider, his gear and the horse's own markings: the body
    // goes under the frame's top rows, and the silks' placeholders take the runner's colours
    // and its bracket's cap.
    std::vector<std::uint8_t> bodies(static_cast<std::size_t>(kPaddockFrameWidth) * kBodyHeight * kFramesPerSet, 0);
    pack.readPackEntry(kWalkingBlock[block] + static_cast<int>(coat), bodies.data(),
                       static_cast<std::uint32_t>(bodies.size()));
    for (std::uint32_t f = 0; f < kFramesPerSet; ++f) {
        std::memcpy(frames + f * kPaddockFrameBytes + kBodyTop * kPaddockFrameWidth,
                    bodies.data() + static_cast<std::size_t>(f) * kBodyHeight * kPaddockFrameWidth,
                    static_cast<std::size_t>(kBodyHeight) * kPaddockFrameWidth);
    }
    applySilkColours(frames, kPaddockFrameBytes * kFramesPerSet, runnerColour(runner, 1), runnerColour(runner, 2),
                     runnerGate(runner));
}

int loadPaddockFrames(std::uint32_t runner, std::uint8_t* frames) {
    PackFile pack;
    if (!pack.openWholePackFile(kRaceGraphicsFile)) fatalFileError(kRaceGraphicsFile, FileFault::Damaged);
    const std::uint32_t mood = runnerPaddockMood(runner);
    composeWalkingFrames(pack, runner, mood, frames);
    composeWalkingFrames(pack, runner, mood == 2 ? 0 : mood, frames + kFramesPerSet * kPaddockFrameBytes);
    pack.closePackFile();
    return 1;
}

int loadPaddockMarkerIcons(std::uint8_t* buffer) {
    PackFile pack;
    if (!pack.openWholePackFile(kRaceGraphicsFile)) return 0;
    std::vector<std::uint8_t> entry(kMarkerIconBytes, 0);
    pack.readPackEntry(kMarkerIconsEntry, entry.data(), kMarkerIconBytes);
    std::memcpy(buffer, entry.data(), kMarkerIconBytes);
    pack.closePackFile();
    return 1;
}

}  // namespace qv
