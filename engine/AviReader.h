// A small reader of RIFF AVI movies as the data kit writes them: one video stream of
// uncompressed 16-bit RGB555 frames (bottom-up or top-down rows), at most one sound stream of
// 8- or 16-bit PCM. Everything is checked against the file: a damaged or different movie is
// refused with a reason, never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

constexpr int kAviMaxWidth = 800;
constexpr int kAviMaxHeight = 512;
constexpr std::size_t kAviMaxFileSize = 256u * 1024u * 1024u;

struct AviMovie {
    int width = 0;
    int height = 0;
    std::uint32_t microsecondsPerFrame = 0;
    // Sound track, empty when the movie has none.
    int soundRate = 0;
    int soundChannels = 0;
    int soundBits = 0;
    std::vector<std::uint8_t> sound;

    int frameCount() const { return static_cast<int>(frameOffsets_.size()); }
    // The whole length in milliseconds.
    std::uint32_t lengthMs() const;
    // Writes frame i as width x height colours, rows top first, into out; a frame the movie
    // left empty repeats the one before it (black for the first). False for a bad index.
    bool copyFrame(int index, std::uint16_t* out) const;
    // The sound track as a whole RIFF WAVE image; empty without one.
    std::vector<std::uint8_t> soundWaveImage() const;

private:
    friend bool readAvi(std::vector<std::uint8_t> bytes, AviMovie& out, std::string* error);
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> frameOffsets_;  // kNoFrame: black
    std::size_t rowStride_ = 0;
    bool bottomUp_ = true;
};

// Takes the whole file. False (with the reason in error when given) when it is not such a
// movie; out is then empty.
bool readAvi(std::vector<std::uint8_t> bytes, AviMovie& out, std::string* error = nullptr);

}  // namespace qv
