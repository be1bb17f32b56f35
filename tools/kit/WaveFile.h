// RIFF WAVE images of 16-bit mono PCM, as the wave player and the movie's sound track read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// bits is 16, or 8 for long or noisy sounds where half the size matters more than the last
// bit of quiet (the samples are then dithered, the same way every time).
std::vector<std::uint8_t> waveImage(const std::vector<std::int16_t>& samples, int rate, int bits = 16);
bool writeWaveFile(const std::string& path, const std::vector<std::int16_t>& samples, int rate, int bits = 16);

}  // namespace kit
