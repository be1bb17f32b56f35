/*
 * Turns an AVI file into pictures of 15-bit colours and a PCM sound track. openAvi runs AviParser
 * once over an AviSource; the parser notes where frames and sound lie without loading them, and
 * checks the sizes the decoder later relies on. The movie then takes over the source, and
 * framePicture reads and decodes frames on request into one shared picture, so a returned pointer
 * shows the frame asked for last. Coded frames build on the one before, which is why decoded_ and
 * broken_ remember how far decoding got. Sound is read as a whole on first request.
 */
#include "engine/AviReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/Files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

constexpr int kMaxFrames = 100000;
// Checked before each sound chunk is added, so the total stays far below what the 32-bit sizes of
// the wave header can hold.
constexpr std::size_t kMaxSoundBytes = 64u * 1024u * 1024u;
constexpr std::uint64_t kMaxHeaderBytes = 64u * 1024u;
// frames() starts at depth 0 and refuses a further list at depth 4, so four nested levels are
// accepted and the recursion stays bounded.
constexpr int kMaxListDepth = 4;

// Put together byte by byte, so neither the alignment of p nor the byte order of the host matters.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A frame is mostly runs of a few dozen pixels and literals of a few: eight pixels at a time.
void fillColours(std::uint16_t* to, std::size_t count, std::uint16_t colour) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i eight = _mm_set1_epi16(static_cast<short>(colour));
    // Unaligned stores, since a run may begin at any pixel. The plain loop finishes the rest: of
    // 19 pixels, 16 are written here and 3 there.
    for (; i + 8 <= count; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), eight);
#endif
    for (; i < count; ++i) to[i] = colour;
}

// count little-endian colours, the top bit of each dropped.
void copyColours(std::uint16_t* to, const std::uint8_t* from, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // The vector path takes the bytes as they lie in memory, which matches the file only on a
    // little-endian host; others use the loop below. i counts pixels, hence 2 * i bytes in the
    // source.
    if constexpr (std::endian::native == std::endian::little) {
        const __m128i mask = _mm_set1_epi16(0x7FFF);
        for (; i + 8 <= count; i += 8) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 2 * i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_and_si128(p, mask));
        }
    }
#endif
    for (; i < count; ++i) to[i] = static_cast<std::uint16_t>(le16(from + 2 * i) & 0x7FFF);
}

bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

class MemorySource final : public AviSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t size() override { return bytes_.size(); }
    bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
        // The offset is tested first so that the subtraction cannot wrap, and offset + n is never
        // formed because it could overflow.
        if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (n > 0) std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// One chunk inside [begin, end) of the source: its tag, the first bytes of its body (a
// list's kind, a coded frame's flags), its body and the offset after its padding.
struct Chunk {
    std::uint8_t tag[4] = {};
    std::uint8_t head[4] = {};  // the body's first bytes, as far as the body has them
    std::uint64_t body = 0;
    std::uint64_t size = 0;
    std::uint64_t next = 0;
};

// Reads the chunk header at the given offset and fails when the header or the body would pass end.
// On success next lies at least 8 bytes further on, so a loop that continues at c.next must come
// to an end.
bool nextChunk(AviSource& source, std::uint64_t at, std::uint64_t end, Chunk& c) {
    if (at > end || end - at < 8) return false;
    std::uint8_t bytes[12] = {};
    // Twelve bytes cover tag, size and the first four of the body in one read; near the end there
    // may be only 8 to 11.
    const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(12, end - at));
    if (!source.readAt(at, bytes, take)) return false;
    std::memcpy(c.tag, bytes, 4);
    c.size = le32(bytes + 4);
    c.body = at + 8;
    if (c.size > end - c.body) return false;
    std::memset(c.head, 0, 4);
    // A body shorter than four bytes leaves zeros in the rest of head, so bytes of the following
    // chunk never show up there.
    std::memcpy(c.head, bytes + 8, static_cast<std::size_t>(std::min<std::uint64_t>(c.size, take - 8)));
    // Bodies are padded to an even length: size 5 at offset 100 has its body at 108 and the next
    // chunk at 114.
    c.next = c.body + c.size + (c.size & 1u);
    if (c.next > end) c.next = end;  // the pad byte of the last chunk may be missing
    return true;
}

// The kind takes the first four bytes of the body, so the chunks inside a list begin at body + 4.
bool isList(const Chunk& c, const char* kind) { return tagIs(c.tag, "LIST") && c.size >= 4 && tagIs(c.head, kind); }

}  // namespace

// Meant for one run per object: the stream numbers are not reset and frames are appended to the
// movie. Its methods return nullptr for success or the text of the problem, and after a failure
// the movie may be half filled, which openAvi clears.
class AviParser {
public:
    AviParser(AviSource& source, AviMovie& movie) : s_(source), m_(movie) {}

    const char* run() {
        const std::uint64_t fileSize = s_.size();
        std::uint8_t riff[12];
        if (fileSize < 12 || !s_.readAt(0, riff, 12) || !tagIs(riff, "RIFF") || !tagIs(riff + 8, "AVI ")) {
            return "not a RIFF AVI file";
        }
        if (fileSize > kAviMaxFileSize) return "the file is too large";
        // The RIFF size leaves out its own tag and size field, hence the 8, added in 64 bits so it
        // cannot wrap. Bytes after riffEnd are ignored.
        const std::uint64_t riffEnd = static_cast<std::uint64_t>(le32(riff + 4)) + 8;
        if (riffEnd > fileSize || riffEnd < 12) return "the RIFF size does not match the file";
        bool haveHeader = false;
        bool haveMovie = false;
        Chunk c;
        for (std::uint64_t at = 12; at < riffEnd; at = c.next) {
            if (!nextChunk(s_, at, riffEnd, c)) return "a chunk runs past the end of the file";
            if (isList(c, "hdrl")) {
                if (haveHeader) return "two header lists";
                if (const char* e = header(c)) return e;
                haveHeader = true;
            } else if (isList(c, "movi")) {
                // frames() needs the picture size, the coding and the stream numbers, which
                // header() supplies.
                if (!haveHeader) return "the frames come before the header";
                if (haveMovie) return "two frame lists";
                if (const char* e = frames(c.body + 4, c.body + c.size, 0)) return e;
                haveMovie = true;
            }
        }
        if (!haveHeader) return "no header list";
        if (!haveMovie || m_.frames_.empty()) return "no frames";
        if (m_.soundChannels == 0) {
            m_.soundChunks_.clear();
            m_.soundBytes_ = 0;
        }
        return nullptr;
    }

private:
    // The header list is small: it is read whole and its fields taken from memory.
    const char* header(const Chunk& list) {
        if (list.size > kMaxHeaderBytes) return "the header list is too large";
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(list.size));
        if (!s_.readAt(list.body, bytes.data(), bytes.size())) return "a chunk runs past the end of the file";
        // Offsets in this copy count from the list's body, not from the file, so the walk begins
        // at 4, just after the kind.
        MemorySource memory(std::move(bytes));
        Chunk c;
        bool haveMain = false;
        for (std::uint64_t at = 4; at < list.size; at = c.next) {
            if (!nextChunk(memory, at, list.size, c)) return "a header chunk runs past its list";
            if (tagIs(c.tag, "avih")) {
                if (c.size < 56) return "the main header is too short";
                m_.microsecondsPerFrame = le32(c.head);
                haveMain = true;
            } else if (isList(c, "strl")) {
                if (streams_ >= 16) return "too many streams";
                if (const char* e = streamList(memory, c)) return e;
                // Streams of other kinds are counted too, because this number is the one the frame
                // chunks carry in their tags.
                ++streams_;
            }
        }
        if (!haveMain) return "no main header";
        if (videoStream_ < 0) return "no video stream";
        // Between 1000 frames a second and one frame a second.
        if (m_.microsecondsPerFrame < 1000 || m_.microsecondsPerFrame > 1000000) return "the frame rate is out of range";
        return nullptr;
    }

    // Takes the format of the first video and the first sound stream; later ones are skipped but
    // still numbered. The header chunk must come before the format, since its kind decides how the
    // format is read.
    const char* streamList(MemorySource& memory, const Chunk& list) {
        Chunk c;
        bool haveKind = false;
        std::uint8_t kind[4] = {};
        const std::uint64_t end = list.body + list.size;
        for (std::uint64_t at = list.body + 4; at < end; at = c.next) {
            if (!nextChunk(memory, at, end, c)) return "a stream chunk runs past its list";
            if (tagIs(c.tag, "strh")) {
                if (c.size < 8) return "a stream header is too short";
                std::memcpy(kind, c.head, 4);
                haveKind = true;
            } else if (tagIs(c.tag, "strf")) {
                if (!haveKind) return "a stream format before its header";
                std::uint8_t format[40];
                // A longer format is cut to the 40 bytes used; a shorter one is passed on with its
                // true length for the format methods to judge.
                const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(c.size, sizeof format));
                if (!memory.readAt(c.body, format, take)) return "a stream chunk runs past its list";
                if (tagIs(kind, "vids") && videoStream_ < 0) {
                    if (const char* e = videoFormat(format, take)) return e;
                    videoStream_ = streams_;
                } else if (tagIs(kind, "auds") && soundStream_ < 0) {
                    if (const char* e = soundFormat(format, take)) return e;
                    soundStream_ = streams_;
                }
            }
        }
        return nullptr;
    }

    const char* videoFormat(const std::uint8_t* f, std::size_t size) {
        if (size < 40) return "the video format is too short";
        const auto width = static_cast<std::int32_t>(le32(f + 4));
        const auto height = static_cast<std::int32_t>(le32(f + 8));
        const std::uint32_t compression = le32(f + 16);
        if (le16(f + 14) != 16 || (compression != 0 && compression != kAviRunLengthCoding)) {
            return "the frames are neither uncompressed 16-bit pictures nor run-length coded";
        }
        // The lower bound on height is checked before the sign is turned below, so the most
        // negative value cannot overflow there.
        if (width < 1 || width > kAviMaxWidth || height == 0 || height < -kAviMaxHeight || height > kAviMaxHeight) {
            return "the frame size is out of range";
        }
        m_.width = width;
        m_.height = height < 0 ? -height : height;
        // A positive height means that the rows are stored from the bottom up, a negative one from
        // the top down.
        m_.bottomUp_ = height > 0;
        m_.coded_ = compression == kAviRunLengthCoding;
        // Rows are padded to four bytes: a width of 3 needs 6 bytes and takes 8.
        m_.rowStride_ = (static_cast<std::size_t>(width) * 2 + 3) & ~std::size_t{3};
        return nullptr;
    }

    const char* soundFormat(const std::uint8_t* f, std::size_t size) {
        if (size < 16) return "the sound format is too short";
        const int channels = le16(f + 2);
        const auto rate = static_cast<int>(le32(f + 4));
        const int bits = le16(f + 14);
        // A rate too large for int turns negative in the cast and is refused by the lower bound.
        if (le16(f) != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 4000 || rate > 48000) {
            return "the sound is not 8- or 16-bit PCM";
        }
        m_.soundRate = rate;
        m_.soundChannels = channels;
        m_.soundBits = bits;
        return nullptr;
    }

    // Stream n's chunks are "nnxx" with two decimal digits.
    static int streamOf(const std::uint8_t* tag) {
        // "01wb" gives 1; a tag without two leading digits gives -1, and frames() passes over it.
        if (tag[0] < '0' || tag[0] > '9' || tag[1] < '0' || tag[1] > '9') return -1;
        return (tag[0] - '0') * 10 + (tag[1] - '0');
    }

    // Notes where each frame is (and reads the sound), without reading the frames.
    const char* frames(std::uint64_t begin, std::uint64_t end, int depth) {
        Chunk c;
        const std::size_t pixels = static_cast<std::size_t>(m_.width) * static_cast<std::size_t>(m_.height);
        const std::uint64_t storedBytes = m_.rowStride_ * static_cast<std::size_t>(m_.height);
        // Even a picture of all single literal colours needs less than this.
        const std::uint64_t codedLimit = 4 * static_cast<std::uint64_t>(pixels) + 16;
        // Works in file order and goes into "rec " lists where they stand, so the index in frames_
        // is the playing order.
        for (std::uint64_t at = begin; at < end; at = c.next) {
            if (!nextChunk(s_, at, end, c)) return "a frame chunk runs past its list";
            if (isList(c, "rec ")) {
                if (depth >= kMaxListDepth) return "the frame lists are nested too deep";
                if (const char* e = frames(c.body + 4, c.body + c.size, depth + 1)) return e;
                continue;
            }
            const int stream = streamOf(c.tag);
            if (stream < 0) continue;
            // Only the third letter is checked, so "db" and "dc" chunks both count as frames.
            if (stream == videoStream_ && c.tag[2] == 'd') {
                if (m_.frames_.size() >= static_cast<std::size_t>(kMaxFrames)) return "too many frames";
                AviMovie::Frame frame;
                frame.offset = c.body;
                frame.size = static_cast<std::uint32_t>(c.size);
                // An empty chunk still takes up an index, which keeps the timing. When a stored
                // movie begins with one, its size stays 0 and readStoredFrame shows black.
                if (c.size == 0) {
                    // The frame before again: a stored frame names its chunk, a coded one changes nothing.
                    if (!m_.coded_ && !m_.frames_.empty()) frame = m_.frames_.back();
                } else if (!m_.coded_) {
                    // A longer chunk is accepted, as readStoredFrame reads just the picture's
                    // bytes.
                    if (c.size < storedBytes) return "a frame is smaller than its picture";
                    frame.key = true;
                } else {
                    // Coded data is a row of 16-bit words, the first of which holds the flags.
                    if (c.size < 2 || c.size % 2 != 0) return "a coded frame has an odd size";
                    if (c.size > codedLimit) return "a coded frame is larger than its picture could need";
                    const std::uint16_t flags = le16(c.head);
                    if ((flags & ~kAviKeyFrame) != 0) return "a coded frame has unknown flags";
                    frame.key = (flags & kAviKeyFrame) != 0;
                }
                const int index = static_cast<int>(m_.frames_.size());
                // The nearest key frame at or before this one, or -1: with key frames 0 and 5,
                // frame 7 gets 5. framePicture can so find its starting point without searching.
                frame.lastKey = frame.key ? index : (m_.frames_.empty() ? -1 : m_.frames_.back().lastKey);
                m_.frames_.push_back(frame);
            } else if (stream == soundStream_ && c.tag[2] == 'w' && c.tag[3] == 'b') {
                if (m_.soundBytes_ + c.size > kMaxSoundBytes) return "the sound track is too long";
                m_.soundBytes_ += c.size;
                m_.soundChunks_.push_back(AviMovie::SoundChunk{c.body, static_cast<std::size_t>(c.size)});
            }
        }
        return nullptr;
    }

    AviSource& s_;
    AviMovie& m_;
    int streams_ = 0;
    int videoStream_ = -1;
    int soundStream_ = -1;
};

std::unique_ptr<AviSource> memoryAviSource(std::vector<std::uint8_t> bytes) {
    return std::make_unique<MemorySource>(std::move(bytes));
}

namespace {

// Reads a file through a 4096-byte window, so that the parser's many 12-byte chunk headers need
// not each cost a file access. Larger reads go straight to the file unless the window already
// holds them.
class FileSource final : public AviSource {
public:
    bool open(const std::string& path, bool gameName) {
        return gameName ? file_.openGameFile(path, plat::FileAccess::Read) : file_.open(path, plat::FileAccess::Read);
    }
    std::uint64_t size() override {
        const std::int64_t size = file_.sizeWhenOpened();
        return size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }
    bool readAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) override {
        // The file call takes a signed 64-bit offset and a 32-bit count; larger values would be
        // changed by the casts below.
        if (n > 0xFFFFFFFFu || offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return false;
        if (!inWindow(offset, n) && n <= kSmallRead) {
            windowStart_ = offset;
            windowSize_ = file_.readAt(static_cast<std::int64_t>(offset), window_, sizeof window_);
            // Near the end of the file the window may be only partly filled; the read succeeds if
            // the n bytes asked for are among them.
            if (!inWindow(offset, n)) return false;
        }
        if (inWindow(offset, n)) {
            std::memcpy(out, window_ + (offset - windowStart_), n);
            return true;
        }
        return file_.readAt(static_cast<std::int64_t>(offset), out, static_cast<std::uint32_t>(n)) == n;
    }

private:
    static constexpr std::size_t kSmallRead = 64;
    bool inWindow(std::uint64_t offset, std::size_t n) const {
        // The order matters: each comparison ensures that the unsigned subtraction after it cannot
        // wrap.
        return offset >= windowStart_ && offset - windowStart_ <= windowSize_ &&
               n <= windowSize_ - (offset - windowStart_);
    }

    plat::File file_;
    // The bytes read last for a small read, from windowStart_.
    std::uint8_t window_[4096];
    // A size of 0 means the window holds nothing yet, so its uninitialised bytes are not used.
    std::uint64_t windowStart_ = 0;
    std::size_t windowSize_ = 0;
};

}  // namespace

// Gives nullptr for an empty path or a file that does not open, which openAvi reports as "no
// movie".
std::unique_ptr<AviSource> fileAviSource(const std::string& path, bool gameName) {
    auto source = std::make_unique<FileSource>();
    if (path.empty() || !source->open(path, gameName)) return nullptr;
    return source;
}

std::uint32_t AviMovie::lengthMs() const {
    // The product needs 64 bits: 100000 frames of 1000000 microseconds make 10^11, while the
    // result of 10^8 ms fits in 32. For example, 300 frames of 66667 give 20000 ms.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames_.size()) * microsecondsPerFrame / 1000);
}

std::vector<std::uint8_t> AviMovie::soundWaveHeader() const {
    if (soundBytes_ == 0 || soundChannels == 0) return {};
    const auto frame = static_cast<std::uint32_t>(soundChannels * soundBits / 8);
    // An incomplete last sample frame is left out: in 16-bit stereo a frame is 4 bytes, so 1003
    // bytes count as 1000. soundWaveImage cuts its data the same way, and the two must agree.
    const auto dataSize = static_cast<std::uint32_t>(soundBytes_ - soundBytes_ % frame);
    std::vector<std::uint8_t> header(kWaveHeaderBytes);
    std::uint8_t* at = header.data();
    const auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) *at++ = static_cast<std::uint8_t>(v >> (8 * i));
    };
    const auto put16 = [&](std::uint32_t v) {
        *at++ = static_cast<std::uint8_t>(v);
        *at++ = static_cast<std::uint8_t>(v >> 8);
    };
    const auto tag = [&](const char* t) {
        std::memcpy(at, t, 4);
        at += 4;
    };
    tag("RIFF");
    // The fields written here come to 44 bytes; the RIFF size leaves out the first 8, hence 36
    // plus the data.
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint32_t>(soundChannels));
    put32(static_cast<std::uint32_t>(soundRate));
    put32(static_cast<std::uint32_t>(soundRate) * frame);
    put16(frame);
    put16(static_cast<std::uint32_t>(soundBits));
    tag("data");
    put32(dataSize);
    return header;
}

// Builds the whole wave file in memory on the first call and hands out the kept copy afterwards.
// The work is done in a local vector, so a failed read leaves soundImage_ empty and the next call
// tries again.
const std::vector<std::uint8_t>& AviMovie::soundWaveImage() {
    if (!soundImage_.empty() || soundBytes_ == 0 || source_ == nullptr) return soundImage_;
    // Each chunk read into its place after the header, whole sample frames of them kept.
    std::vector<std::uint8_t> image = soundWaveHeader();
    if (image.empty()) return soundImage_;
    // Sized for every chunk in full, including a leftover part of a sample frame, so the loop
    // cannot write past the end; the surplus is cut off afterwards.
    image.resize(kWaveHeaderBytes + static_cast<std::size_t>(soundBytes_));
    std::size_t to = kWaveHeaderBytes;
    for (const SoundChunk& chunk : soundChunks_) {
        if (!source_->readAt(chunk.offset, image.data() + to, chunk.size)) return soundImage_;
        to += chunk.size;
    }
    const auto frame = static_cast<std::size_t>(soundChannels * soundBits / 8);
    image.resize(kWaveHeaderBytes + static_cast<std::size_t>(soundBytes_) -
                 static_cast<std::size_t>(soundBytes_) % frame);
    soundImage_ = std::move(image);
    return soundImage_;
}

bool AviMovie::copyFrame(int index, std::uint16_t* out) {
    // out needs room for width * height colours and receives the top row first, unlike
    // framePicture, whose rows stay in the file's order.
    if (out == nullptr || framePicture(index) == nullptr) return false;
    writeOut(out);
    return true;
}

const std::uint16_t* AviMovie::framePicture(int index, AviRows* changed) {
    // Set to the whole picture before anything can fail; stored frames leave it so. The rows count
    // in the order of the stored picture, which may be bottom up.
    if (changed != nullptr) *changed = AviRows{0, height};
    if (index < 0 || index >= frameCount() || source_ == nullptr || picture_ == nullptr) return nullptr;
    const Frame& frame = frames_[static_cast<std::size_t>(index)];
    if (!coded_) return readStoredFrame(frame) ? picture_.get() : nullptr;
    // Go on from the frame decoded last when no key frame lies between, else start again
    // from the key frame before (which starts from black itself) or from black.
    const int key = frame.lastKey;
    // With key frames 0 and 50 and frame 10 decoded, asking for 12 decodes 11 and 12, asking for
    // 60 starts at 50, and asking for 5 starts again at 0. Asking for 10 again decodes nothing and
    // reports no changed rows.
    const bool goOn = decoded_ >= 0 && decoded_ <= index && key <= decoded_;
    const int from = goOn ? decoded_ + 1 : std::max(key, 0);
    // A frame that did not decode stops every frame after it until the next key frame.
    if (broken_ >= from && broken_ <= index) return nullptr;
    if (!goOn) {
        // Until a frame has been decoded completely, the picture belongs to no frame.
        decoded_ = -1;
        if (key < 0) std::fill_n(picture_.get(), pictureSize_, std::uint16_t{0});
    }
    // The pixels written on the way, from first to end; every one of them when starting again.
    std::size_t first = goOn ? pictureSize_ : 0;
    // When going on, first starts past end, an empty range that decodeFrame widens with each
    // write.
    std::size_t end = goOn ? 0 : pictureSize_;
    for (int i = from; i <= index; ++i) {
        if (!decodeFrame(frames_[static_cast<std::size_t>(i)], first, end)) {
            broken_ = i;
            // The picture may be partly overwritten, so the next request cannot go on from it and
            // has to start again.
            decoded_ = -1;
            return nullptr;
        }
        decoded_ = i;
    }
    if (changed != nullptr) {
        // Pixels become rows with an exclusive end: at width 320, pixels 640 to 960 (end 961) give
        // rows 2 up to 4.
        const auto w = static_cast<std::size_t>(width);
        *changed = first < end ? AviRows{static_cast<int>(first / w), static_cast<int>((end - 1) / w + 1)} : AviRows{};
    }
    return picture_.get();
}

bool AviMovie::readStoredFrame(const Frame& frame) {
    const auto w = static_cast<std::size_t>(width);
    if (frame.size == 0) {
        std::fill_n(picture_.get(), pictureSize_, std::uint16_t{0});
        return true;
    }
    // frames() has made sure that the chunk holds this many bytes, and openAvi that the buffer
    // does.
    if (!source_->readAt(frame.offset, chunk_.get(), rowStride_ * static_cast<std::size_t>(height))) return false;
    for (int row = 0; row < height; ++row) {
        // The file's rows are rowStride_ bytes apart, padding included; the picture's rows follow
        // each other without gaps.
        const std::uint8_t* src = chunk_.get() + static_cast<std::size_t>(row) * rowStride_;
        std::uint16_t* dst = picture_.get() + static_cast<std::size_t>(row) * w;
        copyColours(dst, src, w);
    }
    return true;
}

// Applies one coded frame to the picture and widens first and last (exclusive) around the pixels
// written. On false the picture may be half changed, and the caller must give it up.
bool AviMovie::decodeFrame(const Frame& frame, std::size_t& first, std::size_t& last) {
    if (frame.size == 0) return true;
    if (!source_->readAt(frame.offset, chunk_.get(), frame.size)) return false;
    const std::size_t total = pictureSize_;
    std::uint16_t* const picture = picture_.get();
    const std::uint8_t* p = chunk_.get();
    const std::uint8_t* const end = p + frame.size;
    if (end - p < 2) return false;
    // A key frame starts from black: what its operations do not write is black, so each pixel
    // is written once.
    const bool key = (le16(p) & kAviKeyFrame) != 0;
    p += 2;
    if (key) {
        first = 0;
        last = total;
    }
    std::size_t at = 0;
    while (end - p >= 2) {
        const std::uint16_t op = le16(p);
        p += 2;
        // The low bits hold the count less one, so 0 stands for a single pixel; the top two bits
        // choose the operation.
        const std::size_t count = static_cast<std::size_t>(op & (kAviMaxCount - 1)) + 1;
        if (count > total - at) return false;  // every operation stays inside the picture
        switch (op & 0xC000) {
            case kAviSkip:
                // In other frames a skip leaves the pixels of the frame before standing, so the
                // changed range does not grow either.
                if (key) std::fill_n(picture + at, count, std::uint16_t{0});
                break;
            case kAviRun: {
                if (end - p < 2) return false;
                const auto colour = static_cast<std::uint16_t>(le16(p) & 0x7FFF);
                p += 2;
                fillColours(picture + at, count, colour);
                first = std::min(first, at);
                last = std::max(last, at + count);
                break;
            }
            case kAviLiteral:
                // Checked before copying, so a literal whose colours are cut short fails instead
                // of reading past the chunk.
                if (static_cast<std::size_t>(end - p) < 2 * count) return false;
                copyColours(picture + at, p, count);
                p += 2 * count;
                first = std::min(first, at);
                last = std::max(last, at + count);
                break;
            default:
                return false;
        }
        at += count;
    }
    // The operations must use up the chunk exactly; a single byte left over makes the frame fail.
    if (p != end) return false;
    // A frame's operations may stop before the last pixel. A key frame blacks out the rest, any
    // other keeps it.
    if (key) std::fill(picture + at, picture + total, std::uint16_t{0});
    return true;
}

void AviMovie::writeOut(std::uint16_t* out) const {
    const auto w = static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        // Turns bottom-up pictures over: at height 240, output row 0 comes from row 239.
        const int row = bottomUp_ ? height - 1 - y : y;
        std::copy_n(picture_.get() + static_cast<std::size_t>(row) * w, w, out + static_cast<std::size_t>(y) * w);
    }
}

bool openAvi(std::unique_ptr<AviSource> source, AviMovie& out, std::string* error) {
    // The previous content goes first, so out is an empty movie after any failure.
    out = AviMovie{};
    if (source == nullptr) {
        if (error != nullptr) *error = "no movie";
        return false;
    }
    AviParser parser(*source, out);
    if (const char* problem = parser.run()) {
        if (error != nullptr) *error = problem;
        out = AviMovie{};
        return false;
    }
    out.pictureSize_ = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height);
    // Left uninitialised: framePicture fills it from a stored frame, a key frame or black before
    // returning it.
    out.picture_ = std::make_unique_for_overwrite<std::uint16_t[]>(out.pictureSize_);
    // Room for the largest frame's chunk, read into it as each frame is asked for.
    std::size_t largest = out.coded_ ? 0 : out.rowStride_ * static_cast<std::size_t>(out.height);
    if (out.coded_) {
        // decodeFrame reads a whole chunk at once without checking the room, so the buffer must
        // fit the largest frame listed.
        for (const AviMovie::Frame& frame : out.frames_) largest = std::max<std::size_t>(largest, frame.size);
    }
    out.chunk_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(largest, 1));
    // Handed over only after parsing, as the parser works through a reference to the source; from
    // here on the movie keeps it open for its reads.
    out.source_ = std::move(source);
    return true;
}

bool readAvi(std::vector<std::uint8_t> bytes, AviMovie& out, std::string* error) {
    return openAvi(memoryAviSource(std::move(bytes)), out, error);
}

}  // namespace qv
