// RIFF AVI movies as the game's movie player reads them: 16-bit RGB555 frames (bottom-up
// rows), uncompressed or in the reader's run-length coding (a key frame where the picture
// changes too much, else only what changed since the frame before), and a 16-bit mono PCM
// sound track interleaved frame by frame, with an index that marks the key frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct AviContent {
    int width = 0;
    int height = 0;
    std::uint32_t microsecondsPerFrame = 100000;
    std::vector<std::vector<std::uint16_t>> frames;  // width x height each, rows top first
    std::vector<std::int16_t> sound;                  // may be empty
    int soundRate = 22050;
    bool runLengthCoded = false;
};

// One frame in the run-length coding; rows in the order the file stores them. Without a
// frame before (or with key), a key frame.
std::vector<std::uint8_t> codeFrame(const std::vector<std::uint16_t>& picture,
                                    const std::vector<std::uint16_t>* before, bool key);

std::vector<std::uint8_t> aviImage(const AviContent& content);
bool writeAvi(const std::string& path, const AviContent& content);

}  // namespace kit
