// Movies come from files on disk: any bytes must be read or refused without a crash, a hang
// or a read outside the file or a frame, and an accepted movie must give every frame and its
// sound. A run-length coded frame may turn out damaged only when it is decoded: it is then
// refused, and the same in whatever order the frames are asked for.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/AviReader.h"
#include "platform/Audio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::AviMovie movie;
    if (!qv::readAvi(std::vector<std::uint8_t>(data, data + size), movie)) {
        if (movie.frameCount() != 0 || !movie.sound().empty()) __builtin_trap();
        return 0;
    }
    if (movie.width < 1 || movie.width > qv::kAviMaxWidth || movie.height < 1 || movie.height > qv::kAviMaxHeight) {
        __builtin_trap();
    }
    const std::size_t pixels = static_cast<std::size_t>(movie.width) * static_cast<std::size_t>(movie.height);
    std::vector<std::uint16_t> frame(pixels);
    // In playing order, keeping the first frames to ask for again backwards.
    constexpr int kKept = 24;
    std::vector<std::vector<std::uint16_t>> kept;
    std::vector<bool> shown;
    for (int i = 0; i < movie.frameCount(); ++i) {
        const bool ok = movie.copyFrame(i, frame.data());
        if (!ok && !movie.runLengthCoded()) __builtin_trap();
        if (ok) {
            for (std::uint16_t pixel : frame) {
                if (pixel > 0x7FFF) __builtin_trap();
            }
        }
        if (i < kKept) {
            shown.push_back(ok);
            kept.push_back(ok ? frame : std::vector<std::uint16_t>());
        }
    }
    for (int i = static_cast<int>(kept.size()) - 1; i >= 0; --i) {
        const bool ok = movie.copyFrame(i, frame.data());
        if (ok != shown[static_cast<std::size_t>(i)] || (ok && frame != kept[static_cast<std::size_t>(i)])) __builtin_trap();
    }
    if (movie.copyFrame(movie.frameCount(), frame.data())) __builtin_trap();
    const std::vector<std::uint8_t> wave = movie.soundWaveImage();
    plat::WaveInfo info;
    if (!wave.empty() && !plat::parseWaveHeader(wave.data(), wave.size(), info)) __builtin_trap();
    // The header given without the samples is the image's own.
    const std::vector<std::uint8_t> header = movie.soundWaveHeader();
    if (!wave.empty() && (header.size() > wave.size() || !std::equal(header.begin(), header.end(), wave.begin()))) {
        __builtin_trap();
    }
    (void)movie.lengthMs();
    return 0;
}
