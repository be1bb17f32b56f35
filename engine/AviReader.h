// A small reader of RIFF AVI movies as the data kit writes them: one video stream of 16-bit
// RGB555 frames (bottom-up or top-down rows), either uncompressed or in the kit's run-length
// coding with key and delta frames, and at most one sound stream of 8- or 16-bit PCM.
// Opening reads the headers, the places of the frames and the sound; a frame is read from
// its source only when it is asked for, so a movie plays from its file without being held
// in memory whole. Everything is checked against the file: a damaged or different movie is
// refused with a reason, and no frame is read or decoded past its chunk or its picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

constexpr int kAviMaxWidth = 800;
constexpr int kAviMaxHeight = 512;
constexpr std::size_t kAviMaxFileSize = 256u * 1024u * 1024u;

// The compression field of the kit's run-length coded frames ("QVRL").
constexpr std::uint32_t kAviRunLengthCoding = 0x4C525651u;

// The kit's frame coding: a chunk starts with a 16-bit flags word (kAviKeyFrame: the frame
// starts from black instead of the frame before it), then 16-bit little-endian operations
// walk the pixels in the order the rows are stored, left to right. An operation's top two
// bits give its kind and the low 14 bits its count less one: kAviSkip keeps count pixels of
// the frame before, kAviRun repeats the one colour that follows, kAviLiteral is followed by
// count colours. Pixels after the last operation keep the frame before.
constexpr std::uint16_t kAviKeyFrame = 0x0001;
constexpr std::uint16_t kAviSkip = 0x0000;
constexpr std::uint16_t kAviRun = 0x4000;
constexpr std::uint16_t kAviLiteral = 0x8000;
constexpr int kAviMaxCount = 0x4000;

// Where a movie's bytes come from: its file while it plays, or bytes in memory.
class AviSource {
public:
    virtual ~AviSource() = default;
    virtual std::uint64_t size() = 0;
    // Reads n bytes from offset into out; false unless all of them were there.
    virtual bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) = 0;
};

std::unique_ptr<AviSource> memoryAviSource(std::vector<std::uint8_t> bytes);
// A movie's file, read as it plays: a path of this system, or with gameName a name of the game
// (plat::File::openGameFile); null when it cannot be opened. Each read is one call to the
// system, but for the small reads of walking the chunk headers as the movie opens, which take a
// few kilobytes at once: a sound chunk's header and that of the frame after it come in one.
std::unique_ptr<AviSource> fileAviSource(const std::string& path, bool gameName);

// Rows of a picture, from first up to end (none when they are equal).
struct AviRows {
    int first = 0;
    int end = 0;
};

class AviMovie {
public:
    int width = 0;
    int height = 0;
    std::uint32_t microsecondsPerFrame = 0;
    // Sound track, empty when the movie has none.
    int soundRate = 0;
    int soundChannels = 0;
    int soundBits = 0;
    // Its samples (whole sample frames), empty without a sound track; read as soundWaveImage.
    std::span<const std::uint8_t> sound() {
        const std::vector<std::uint8_t>& image = soundWaveImage();
        return image.size() > kWaveHeaderBytes ? std::span<const std::uint8_t>(image).subspan(kWaveHeaderBytes)
                                               : std::span<const std::uint8_t>();
    }

    int frameCount() const { return static_cast<int>(frames_.size()); }
    // Whether the frames are run-length coded (a damaged one then shows only when it is asked for).
    bool runLengthCoded() const { return coded_; }
    // The whole length in milliseconds.
    std::uint32_t lengthMs() const;
    // Writes frame i as width x height colours, rows top first, into out; a frame the movie
    // left empty repeats the one before it (black for the first). Coded frames are decoded
    // from the frame shown last when they follow it, else from the key frame before them.
    // False for a bad index, or when the frame cannot be read or decoded (out is then not
    // a picture to show).
    bool copyFrame(int index, std::uint16_t* out);
    // The same frame as the movie holds it: width x height colours in stored row order
    // (bottom row first when rowsBottomUp), valid until the next frame is asked for; null
    // where copyFrame answers false. Shown from here, a frame is copied no more than once.
    // changed, when given, receives the stored rows that differ from the picture it gave
    // before (all of them when it could not go on from that picture).
    const std::uint16_t* framePicture(int index, AviRows* changed = nullptr);
    bool rowsBottomUp() const { return bottomUp_; }
    // The sound track as a whole RIFF WAVE image, its samples read from the source when it is
    // first asked for (opening reads only where they are); empty without one, or when they
    // cannot be read.
    const std::vector<std::uint8_t>& soundWaveImage();
    // The same image's header alone: the format and, in its data chunk, the samples' length
    // without the samples. Empty without a sound track.
    std::vector<std::uint8_t> soundWaveHeader() const;

private:
    friend class AviParser;
    friend bool openAvi(std::unique_ptr<AviSource> source, AviMovie& out, std::string* error);

    struct Frame {
        std::uint64_t offset = 0;  // of the chunk's body
        std::uint32_t size = 0;    // 0: the frame before again (black for the first)
        bool key = false;          // decoded without the frames before it
        int lastKey = -1;          // the last key frame at or before this one
    };

    bool readStoredFrame(const Frame& frame);
    // Widens [first, last) over the pixels the frame writes.
    bool decodeFrame(const Frame& frame, std::size_t& first, std::size_t& last);
    void writeOut(std::uint16_t* out) const;

    std::unique_ptr<AviSource> source_;
    std::vector<Frame> frames_;
    bool coded_ = false;
    bool bottomUp_ = true;
    std::size_t rowStride_ = 0;
    // The picture of the frame asked for last in stored row order (coded frames: of frame
    // decoded_), the chunk read last, and the frame last found broken (the frames after it up
    // to the next key frame cannot be decoded either). The picture is not cleared when made:
    // the first frame asked for writes all of it.
    std::unique_ptr<std::uint16_t[]> picture_;
    std::size_t pictureSize_ = 0;
    std::unique_ptr<std::uint8_t[]> chunk_;
    static constexpr std::size_t kWaveHeaderBytes = 44;
    struct SoundChunk {
        std::uint64_t offset = 0;
        std::size_t size = 0;
    };
    std::vector<SoundChunk> soundChunks_;
    std::uint64_t soundBytes_ = 0;
    std::vector<std::uint8_t> soundImage_;
    int decoded_ = -1;
    int broken_ = -1;
};

// Opens the movie in source. False (with the reason in error when given) when it is not such
// a movie; out is then empty.
bool openAvi(std::unique_ptr<AviSource> source, AviMovie& out, std::string* error = nullptr);
// The same for the whole file in memory.
bool readAvi(std::vector<std::uint8_t> bytes, AviMovie& out, std::string* error = nullptr);

}  // namespace qv
