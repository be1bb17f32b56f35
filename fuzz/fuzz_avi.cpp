// Movies come from files on disk: any bytes must be read or refused without a crash, a hang
// or a read outside the file, and an accepted movie must give every frame and its sound.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/AviReader.h"
#include "platform/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::AviMovie movie;
    if (!qv::readAvi(std::vector<std::uint8_t>(data, data + size), movie)) {
        if (movie.frameCount() != 0 || !movie.sound.empty()) __builtin_trap();
        return 0;
    }
    if (movie.width < 1 || movie.width > qv::kAviMaxWidth || movie.height < 1 || movie.height > qv::kAviMaxHeight) {
        __builtin_trap();
    }
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(movie.width) * static_cast<std::size_t>(movie.height));
    for (int i = 0; i < movie.frameCount(); ++i) {
        if (!movie.copyFrame(i, frame.data())) __builtin_trap();
        for (std::uint16_t pixel : frame) {
            if (pixel > 0x7FFF) __builtin_trap();
        }
    }
    if (movie.copyFrame(movie.frameCount(), frame.data())) __builtin_trap();
    const std::vector<std::uint8_t> wave = movie.soundWaveImage();
    plat::WaveInfo info;
    if (!wave.empty() && !plat::parseWaveHeader(wave.data(), wave.size(), info)) __builtin_trap();
    (void)movie.lengthMs();
    return 0;
}
