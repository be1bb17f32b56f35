#include "engine/AviReader.h"

#include <cstring>
#include <limits>

namespace qv {
namespace {

constexpr std::size_t kNoFrame = std::numeric_limits<std::size_t>::max();
constexpr int kMaxFrames = 100000;
constexpr std::size_t kMaxSoundBytes = 64u * 1024u * 1024u;

std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// One chunk inside [begin, end): its tag, body and the offset after its padding.
struct Chunk {
    const std::uint8_t* tag = nullptr;
    std::size_t body = 0;
    std::size_t size = 0;
    std::size_t next = 0;
};

bool nextChunk(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t end, Chunk& c) {
    if (at > end || end - at < 8) return false;
    c.tag = &b[at];
    c.size = le32(&b[at + 4]);
    c.body = at + 8;
    if (c.size > end - c.body) return false;
    c.next = c.body + c.size + (c.size & 1u);
    if (c.next > end) c.next = end;  // the pad byte of the last chunk may be missing
    return true;
}

bool isList(const Chunk& c, const std::uint8_t* bytes, const char* kind) {
    return tagIs(c.tag, "LIST") && c.size >= 4 && tagIs(bytes + c.body, kind);
}

struct Stream {
    bool video = false;
    bool sound = false;
};

class Parser {
public:
    Parser(const std::vector<std::uint8_t>& bytes, AviMovie& movie, std::vector<std::size_t>& frames,
           std::size_t& stride, bool& bottomUp)
        : b_(bytes), m_(movie), frames_(frames), stride_(stride), bottomUp_(bottomUp) {}

    const char* run() {
        if (b_.size() < 12 || !tagIs(&b_[0], "RIFF") || !tagIs(&b_[8], "AVI ")) return "not a RIFF AVI file";
        if (b_.size() > kAviMaxFileSize) return "the file is too large";
        const std::size_t riffEnd = static_cast<std::size_t>(le32(&b_[4])) + 8;
        if (riffEnd > b_.size() || riffEnd < 12) return "the RIFF size does not match the file";
        bool haveHeader = false;
        bool haveMovie = false;
        Chunk c;
        for (std::size_t at = 12; at < riffEnd; at = c.next) {
            if (!nextChunk(b_, at, riffEnd, c)) return "a chunk runs past the end of the file";
            if (isList(c, b_.data(), "hdrl")) {
                if (haveHeader) return "two header lists";
                if (const char* e = header(c)) return e;
                haveHeader = true;
            } else if (isList(c, b_.data(), "movi")) {
                if (!haveHeader) return "the frames come before the header";
                if (haveMovie) return "two frame lists";
                if (const char* e = frames(c.body + 4, c.body + c.size)) return e;
                haveMovie = true;
            }
        }
        if (!haveHeader) return "no header list";
        if (!haveMovie || frames_.empty()) return "no frames";
        return nullptr;
    }

private:
    const char* header(const Chunk& list) {
        Chunk c;
        bool haveMain = false;
        for (std::size_t at = list.body + 4; at < list.body + list.size; at = c.next) {
            if (!nextChunk(b_, at, list.body + list.size, c)) return "a header chunk runs past its list";
            if (tagIs(c.tag, "avih")) {
                if (c.size < 56) return "the main header is too short";
                m_.microsecondsPerFrame = le32(&b_[c.body]);
                haveMain = true;
            } else if (isList(c, b_.data(), "strl")) {
                if (streams_.size() >= 16) return "too many streams";
                if (const char* e = streamList(c)) return e;
            }
        }
        if (!haveMain) return "no main header";
        if (videoStream_ < 0) return "no video stream";
        if (m_.microsecondsPerFrame < 1000 || m_.microsecondsPerFrame > 1000000) return "the frame rate is out of range";
        return nullptr;
    }

    const char* streamList(const Chunk& list) {
        Chunk c;
        Stream s;
        const std::uint8_t* kind = nullptr;
        for (std::size_t at = list.body + 4; at < list.body + list.size; at = c.next) {
            if (!nextChunk(b_, at, list.body + list.size, c)) return "a stream chunk runs past its list";
            if (tagIs(c.tag, "strh")) {
                if (c.size < 8) return "a stream header is too short";
                kind = &b_[c.body];
            } else if (tagIs(c.tag, "strf")) {
                if (kind == nullptr) return "a stream format before its header";
                if (tagIs(kind, "vids") && videoStream_ < 0) {
                    if (const char* e = videoFormat(c)) return e;
                    s.video = true;
                    videoStream_ = static_cast<int>(streams_.size());
                } else if (tagIs(kind, "auds") && soundStream_ < 0) {
                    if (const char* e = soundFormat(c)) return e;
                    s.sound = true;
                    soundStream_ = static_cast<int>(streams_.size());
                }
            }
        }
        streams_.push_back(s);
        return nullptr;
    }

    const char* videoFormat(const Chunk& c) {
        if (c.size < 40) return "the video format is too short";
        const std::uint8_t* f = &b_[c.body];
        const auto width = static_cast<std::int32_t>(le32(f + 4));
        const auto height = static_cast<std::int32_t>(le32(f + 8));
        if (le16(f + 14) != 16 || le32(f + 16) != 0) return "the frames are not uncompressed 16-bit pictures";
        if (width < 1 || width > kAviMaxWidth || height == 0 || height < -kAviMaxHeight || height > kAviMaxHeight) {
            return "the frame size is out of range";
        }
        m_.width = width;
        m_.height = height < 0 ? -height : height;
        bottomUp_ = height > 0;
        stride_ = (static_cast<std::size_t>(width) * 2 + 3) & ~std::size_t{3};
        return nullptr;
    }

    const char* soundFormat(const Chunk& c) {
        if (c.size < 16) return "the sound format is too short";
        const std::uint8_t* f = &b_[c.body];
        const int channels = le16(f + 2);
        const auto rate = static_cast<int>(le32(f + 4));
        const int bits = le16(f + 14);
        if (le16(f) != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 4000 || rate > 48000) {
            return "the sound is not 8- or 16-bit PCM";
        }
        m_.soundRate = rate;
        m_.soundChannels = channels;
        m_.soundBits = bits;
        return nullptr;
    }

    // Stream n's chunks are "nnxx" with two decimal digits.
    int streamOf(const std::uint8_t* tag) const {
        if (tag[0] < '0' || tag[0] > '9' || tag[1] < '0' || tag[1] > '9') return -1;
        return (tag[0] - '0') * 10 + (tag[1] - '0');
    }

    const char* frames(std::size_t begin, std::size_t end) {
        Chunk c;
        const std::size_t frameBytes = stride_ * static_cast<std::size_t>(m_.height);
        for (std::size_t at = begin; at < end; at = c.next) {
            if (!nextChunk(b_, at, end, c)) return "a frame chunk runs past its list";
            if (isList(c, b_.data(), "rec ")) {
                if (const char* e = frames(c.body + 4, c.body + c.size)) return e;
                continue;
            }
            const int stream = streamOf(c.tag);
            if (stream < 0) continue;
            if (stream == videoStream_ && (c.tag[2] == 'd')) {
                if (frames_.size() >= static_cast<std::size_t>(kMaxFrames)) return "too many frames";
                if (c.size == 0) {
                    frames_.push_back(frames_.empty() ? kNoFrame : frames_.back());
                } else if (c.size < frameBytes) {
                    return "a frame is smaller than its picture";
                } else {
                    frames_.push_back(c.body);
                }
            } else if (stream == soundStream_ && c.tag[2] == 'w' && c.tag[3] == 'b') {
                if (m_.sound.size() + c.size > kMaxSoundBytes) return "the sound track is too long";
                m_.sound.insert(m_.sound.end(), b_.begin() + static_cast<std::ptrdiff_t>(c.body),
                                b_.begin() + static_cast<std::ptrdiff_t>(c.body + c.size));
            }
        }
        return nullptr;
    }

    const std::vector<std::uint8_t>& b_;
    AviMovie& m_;
    std::vector<std::size_t>& frames_;
    std::size_t& stride_;
    bool& bottomUp_;
    std::vector<Stream> streams_;
    int videoStream_ = -1;
    int soundStream_ = -1;
};

}  // namespace

std::uint32_t AviMovie::lengthMs() const {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(frameOffsets_.size()) * microsecondsPerFrame / 1000);
}

bool AviMovie::copyFrame(int index, std::uint16_t* out) const {
    if (index < 0 || index >= frameCount() || out == nullptr) return false;
    const std::size_t offset = frameOffsets_[static_cast<std::size_t>(index)];
    const auto w = static_cast<std::size_t>(width);
    if (offset == kNoFrame) {
        std::memset(out, 0, w * static_cast<std::size_t>(height) * 2);
        return true;
    }
    for (int y = 0; y < height; ++y) {
        const int row = bottomUp_ ? height - 1 - y : y;
        const std::uint8_t* src = bytes_.data() + offset + static_cast<std::size_t>(row) * rowStride_;
        std::uint16_t* dst = out + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) dst[x] = static_cast<std::uint16_t>(le16(src + 2 * x) & 0x7FFF);
    }
    return true;
}

std::vector<std::uint8_t> AviMovie::soundWaveImage() const {
    std::vector<std::uint8_t> image;
    if (sound.empty() || soundChannels == 0) return image;
    const std::size_t frame = static_cast<std::size_t>(soundChannels * soundBits / 8);
    const auto dataSize = static_cast<std::uint32_t>(sound.size() - sound.size() % frame);
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint32_t v) {
        image.push_back(static_cast<std::uint8_t>(v));
        image.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) image.push_back(static_cast<std::uint8_t>(t[i]));
    };
    image.reserve(44 + dataSize);
    tag("RIFF");
    put32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(static_cast<std::uint32_t>(soundChannels));
    put32(static_cast<std::uint32_t>(soundRate));
    put32(static_cast<std::uint32_t>(soundRate) * static_cast<std::uint32_t>(frame));
    put16(static_cast<std::uint32_t>(frame));
    put16(static_cast<std::uint32_t>(soundBits));
    tag("data");
    put32(dataSize);
    image.insert(image.end(), sound.begin(), sound.begin() + dataSize);
    return image;
}

bool readAvi(std::vector<std::uint8_t> bytes, AviMovie& out, std::string* error) {
    out = AviMovie{};
    out.bytes_ = std::move(bytes);
    Parser parser(out.bytes_, out, out.frameOffsets_, out.rowStride_, out.bottomUp_);
    if (const char* problem = parser.run()) {
        if (error != nullptr) *error = problem;
        out = AviMovie{};
        return false;
    }
    if (out.soundChannels == 0) out.sound.clear();
    return true;
}

}  // namespace qv
