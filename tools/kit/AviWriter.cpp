#include "tools/kit/AviWriter.h"

#include <fstream>

namespace kit {
namespace {

class Riff {
public:
    std::vector<std::uint8_t> bytes;

    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u16(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
    }
    // Opens a chunk (or a LIST with its kind) and returns where its size goes.
    std::size_t open(const char* t, const char* kind = nullptr) {
        tag(t);
        const std::size_t at = bytes.size();
        u32(0);
        if (kind != nullptr) tag(kind);
        return at;
    }
    void close(std::size_t at) {
        const auto size = static_cast<std::uint32_t>(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        if (size & 1u) bytes.push_back(0);
    }
};

}  // namespace

std::vector<std::uint8_t> aviImage(const AviContent& c) {
    Riff r;
    const auto frames = static_cast<std::uint32_t>(c.frames.size());
    const std::uint32_t stride = (static_cast<std::uint32_t>(c.width) * 2 + 3) & ~3u;
    const std::uint32_t frameBytes = stride * static_cast<std::uint32_t>(c.height);
    const bool hasSound = !c.sound.empty();
    const std::uint32_t streams = hasSound ? 2 : 1;
    const std::size_t riff = r.open("RIFF", "AVI ");
    const std::size_t hdrl = r.open("LIST", "hdrl");
    const std::size_t avih = r.open("avih");
    r.u32(c.microsecondsPerFrame);
    r.u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(frameBytes) * 1000000 / c.microsecondsPerFrame));
    r.u32(0);
    r.u32(0x10);  // has an index
    r.u32(frames);
    r.u32(0);
    r.u32(streams);
    r.u32(frameBytes);
    r.u32(static_cast<std::uint32_t>(c.width));
    r.u32(static_cast<std::uint32_t>(c.height));
    for (int i = 0; i < 4; ++i) r.u32(0);
    r.close(avih);

    const std::size_t videoList = r.open("LIST", "strl");
    const std::size_t strh = r.open("strh");
    r.tag("vids");
    r.u32(0);  // uncompressed
    r.u32(0);
    r.u16(0);
    r.u16(0);
    r.u32(0);
    r.u32(c.microsecondsPerFrame);  // scale / rate = seconds per frame
    r.u32(1000000);
    r.u32(0);
    r.u32(frames);
    r.u32(frameBytes);
    r.u32(0xFFFFFFFFu);
    r.u32(0);
    r.u16(0);
    r.u16(0);
    r.u16(static_cast<std::uint32_t>(c.width));
    r.u16(static_cast<std::uint32_t>(c.height));
    r.close(strh);
    const std::size_t strf = r.open("strf");
    r.u32(40);
    r.u32(static_cast<std::uint32_t>(c.width));
    r.u32(static_cast<std::uint32_t>(c.height));  // positive: rows bottom-up
    r.u16(1);
    r.u16(16);
    r.u32(0);
    r.u32(frameBytes);
    r.u32(0);
    r.u32(0);
    r.u32(0);
    r.u32(0);
    r.close(strf);
    r.close(videoList);

    if (hasSound) {
        const std::size_t soundList = r.open("LIST", "strl");
        const std::size_t sh = r.open("strh");
        r.tag("auds");
        r.u32(0);
        r.u32(0);
        r.u16(0);
        r.u16(0);
        r.u32(0);
        r.u32(1);  // one sample per tick
        r.u32(static_cast<std::uint32_t>(c.soundRate));
        r.u32(0);
        r.u32(static_cast<std::uint32_t>(c.sound.size()));
        r.u32(static_cast<std::uint32_t>(c.soundRate) * 2);
        r.u32(0xFFFFFFFFu);
        r.u32(2);
        for (int i = 0; i < 4; ++i) r.u16(0);
        r.close(sh);
        const std::size_t sf = r.open("strf");
        r.u16(1);
        r.u16(1);
        r.u32(static_cast<std::uint32_t>(c.soundRate));
        r.u32(static_cast<std::uint32_t>(c.soundRate) * 2);
        r.u16(2);
        r.u16(16);
        r.u16(0);
        r.close(sf);
        r.close(soundList);
    }
    r.close(hdrl);

    struct IndexEntry {
        const char* tag;
        std::uint32_t offset, size;
    };
    std::vector<IndexEntry> index;
    const std::size_t movi = r.open("LIST", "movi");
    const std::size_t moviData = movi + 4;  // index offsets count from the "movi" kind
    std::size_t soundAt = 0;
    for (std::uint32_t f = 0; f < frames; ++f) {
        if (hasSound) {
            // The sound of this frame's time goes before the frame.
            const auto upTo = static_cast<std::size_t>(
                std::min<std::uint64_t>(c.sound.size(), (static_cast<std::uint64_t>(f) + 1) * c.microsecondsPerFrame *
                                                            static_cast<std::uint64_t>(c.soundRate) / 1000000));
            const std::size_t end = f + 1 == frames ? c.sound.size() : upTo;
            if (end > soundAt) {
                const std::size_t chunk = r.open("01wb");
                index.push_back({"01wb", static_cast<std::uint32_t>(chunk - 4 - moviData), static_cast<std::uint32_t>((end - soundAt) * 2)});
                for (std::size_t i = soundAt; i < end; ++i) r.u16(static_cast<std::uint16_t>(c.sound[i]));
                r.close(chunk);
                soundAt = end;
            }
        }
        const std::size_t chunk = r.open("00db");
        index.push_back({"00db", static_cast<std::uint32_t>(chunk - 4 - moviData), frameBytes});
        const std::vector<std::uint16_t>& frame = c.frames[f];
        for (int y = c.height - 1; y >= 0; --y) {
            for (int x = 0; x < c.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x);
                r.u16(i < frame.size() ? frame[i] : 0u);
            }
            for (std::uint32_t pad = static_cast<std::uint32_t>(c.width) * 2; pad < stride; ++pad) r.bytes.push_back(0);
        }
        r.close(chunk);
    }
    r.close(movi);
    const std::size_t idx = r.open("idx1");
    for (const IndexEntry& e : index) {
        r.tag(e.tag);
        r.u32(0x10);  // key frame
        r.u32(e.offset);
        r.u32(e.size);
    }
    r.close(idx);
    r.close(riff);
    return r.bytes;
}

bool writeAvi(const std::string& path, const AviContent& content) {
    const std::vector<std::uint8_t> image = aviImage(content);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(out);
}

}  // namespace kit
