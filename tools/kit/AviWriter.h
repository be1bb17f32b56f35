// RIFF AVI movies as the game's movie player reads them: uncompressed 16-bit RGB555 frames
// (bottom-up rows), and a 16-bit mono PCM sound track interleaved frame by frame, with an
// index so that other players open them too.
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
};

std::vector<std::uint8_t> aviImage(const AviContent& content);
bool writeAvi(const std::string& path, const AviContent& content);

}  // namespace kit
