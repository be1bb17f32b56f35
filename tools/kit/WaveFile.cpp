/*
 * Builds a mono PCM WAVE image in memory and writes it out. waveImage lays down a 44-byte header
 * and then the samples, little-endian: 16-bit ones as they come, 8-bit ones through a dither and a
 * rounding step. writeWaveFile passes that image to writeOutputFile and returns its result.
 */
#include "tools/kit/WaveFile.h"

#include "tools/kit/OutputFile.h"

namespace kit {

std::vector<std::uint8_t> waveImage(const std::vector<std::int16_t>& samples, int rate, int bits) {
    std::vector<std::uint8_t> out;
    const std::uint32_t bytes = bits == 8 ? 1 : 2;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * bytes);
    out.reserve(44 + dataSize);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // header make 36.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(static_cast<std::uint32_t>(rate));
    put32(static_cast<std::uint32_t>(rate) * bytes);
    put16(bytes);
    put16(bytes * 8);
    tag("data");
    put32(dataSize);
    if (bytes == 2) {
        for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
        return out;
    }
    // Eight-bit samples are unsigned; a triangular dither keeps quiet tails from buzzing.
    std::uint32_t noise = 0x2545F491u;
    auto random = [&] {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<int>(noise & 0xFF);
    };
    for (std::int16_t s : samples) {
        const int dithered = s + random() - random();
        // Moves the signed range to 0-255, with 128 added to round: silence with equal draws gives
        // 32896 >> 8 = 128. At full scale the dither can overshoot to -1 or 257, so the value is
        // held.
        const int value = (dithered + 32768 + 128) >> 8;
        out.push_back(static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value));
    }
    return out;
}

bool writeWaveFile(const std::string& path, const std::vector<std::int16_t>& samples, int rate, int bits) {
    return writeOutputFile(path, waveImage(samples, rate, bits));
}

}  // namespace kit
