/*
 * Builds a whole AVI movie in memory from 16-bit frames and optional sound, then hands the bytes
 * to writeOutputFile. aviImage settles the frames first, because the headers written ahead of them
 * state the frame size and the largest frame chunk. It then lays down the header list, the movie
 * list and the index through one Riff, whose chunks nest: a chunk is opened with a size of zero
 * and patched when closed, inner before outer. The sound position and the index entries run
 * through the movie loop, which puts the samples for a frame's time before the frame itself.
 */
#include "tools/kit/AviWriter.h"

#include <algorithm>

#include "engine/AviReader.h"
#include "tools/kit/OutputFile.h"

namespace kit {
namespace {

// Appends little-endian values to a growing buffer. Open chunks are remembered as offsets, not
// pointers, because the vector may move its storage as it grows.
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
    // Reads exactly four characters, so a shorter name must bring its own padding, like the space
    // at the end of "AVI ".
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
    // Fills in the size left open at this offset. It counts what follows the four size bytes, the
    // kind of a LIST included. An odd body gets a zero byte that its own size leaves out: five
    // bytes are recorded as 5 but take up 6. The enclosing chunk does count that byte, so inner
    // chunks must be closed first.
    void close(std::size_t at) {
        const auto size = static_cast<std::uint32_t>(bytes.size() - at - 4);
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        if (size & 1u) bytes.push_back(0);
    }
};

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The frame's rows in the order the file stores them: bottom row first.
std::vector<std::uint16_t> storedOrder(const std::vector<std::uint16_t>& frame, int width, int height) {
    // Rows have no padding here, unlike those of uncoded frames. A frame with too few pixels
    // leaves the rest at 0, which is black.
    std::vector<std::uint16_t> stored(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::size_t to = static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width) && from + x < frame.size(); ++x) stored[to + x] = frame[from + x];
    }
    return stored;
}

}  // namespace

// Walks the picture once and emits 16-bit words: the frame kind, then skip, run and literal
// operations. A key frame of the pixels 0 0 5 5 5 7 0 becomes a skip of 2, a run of 3 with colour
// 5 and a literal of 1 with colour 7; the last 0 is not coded. With the kind word that makes six
// words, 12 bytes.
std::vector<std::uint8_t> codeFrame(const std::vector<std::uint16_t>& picture, const std::vector<std::uint16_t>* before,
                                    bool key) {
    // A frame before of another size cannot be compared pixel by pixel, so that case falls back to
    // a key frame too.
    const bool delta = !key && before != nullptr && before->size() == picture.size();
    std::vector<std::uint8_t> out;
    put16(out, delta ? 0 : qv::kAviKeyFrame);
    // A pixel that needs no operation: unchanged since the frame before, or black in a key
    // frame (which starts from black).
    auto kept = [&](std::size_t i) { return delta ? (*before)[i] == picture[i] : picture[i] == 0; };
    auto keptFor = [&](std::size_t i, std::size_t n, std::size_t end) {
        for (std::size_t k = 0; k < n; ++k) {
            if (i + k >= end || !kept(i + k)) return false;
        }
        return true;
    };
    // The result is at least 1 and stops at kAviMaxCount, so a longer stretch of one colour is
    // coded as several operations.
    auto runFrom = [&](std::size_t i, std::size_t end) {
        std::size_t n = 1;
        while (i + n < end && n < static_cast<std::size_t>(qv::kAviMaxCount) && picture[i + n] == picture[i]) ++n;
        return n;
    };
    // When nothing has changed, end drops to 0 and the frame is the kind word alone, two bytes.
    std::size_t end = picture.size();
    while (end > 0 && kept(end - 1)) --end;  // what follows the last operation stays as it was
    const auto max = static_cast<std::size_t>(qv::kAviMaxCount);
    for (std::size_t i = 0; i < end;) {
        if (kept(i)) {
            std::size_t n = 1;
            while (i + n < end && n < max && kept(i + n)) ++n;
            // Counts are stored less one, here and in the other operations: skipping 2 pixels
            // writes 1. As n starts at 1, this cannot go below zero.
            put16(out, qv::kAviSkip | static_cast<std::uint32_t>(n - 1));
            i += n;
            continue;
        }
        const std::size_t run = runFrom(i, end);
        // A run costs two words whatever its length, so two equal pixels would gain nothing over
        // two literal colours.
        if (run >= 3) {
            put16(out, qv::kAviRun | static_cast<std::uint32_t>(run - 1));
            put16(out, picture[i]);
            i += run;
            continue;
        }
        // Single colours until a run or a stretch of kept pixels pays for an operation of its own.
        std::size_t n = 1;
        while (i + n < end && n < max && runFrom(i + n, end) < 3 && !keptFor(i + n, 3, end)) ++n;
        // One or two kept pixels between changed ones are copied as colours as well, since leaving
        // the literal for them would cost a skip word and then a new operation.
        put16(out, qv::kAviLiteral | static_cast<std::uint32_t>(n - 1));
        for (std::size_t k = 0; k < n; ++k) put16(out, picture[i + k]);
        i += n;
    }
    return out;
}

namespace {

// The frames as the file keeps them and what its headers say of them.
struct AviFrames {
    std::uint32_t count = 0;
    std::uint32_t stride = 0;      // bytes of a stored row, a multiple of four
    std::uint32_t frameBytes = 0;  // of an uncoded frame
    std::uint32_t largest = 0;     // the largest frame chunk
    // Run-length coded only: each frame's chunk, a key frame where the change is most of the
    // picture, else the change from the frame before.
    std::vector<std::vector<std::uint8_t>> coded;
    // Filled in step with coded, one flag per frame; both stay empty for uncompressed movies.
    std::vector<bool> keys;
};

AviFrames codeAviFrames(const AviContent& c) {
    AviFrames frames;
    frames.count = static_cast<std::uint32_t>(c.frames.size());
    // Two bytes a pixel, rounded up to a multiple of four: a width of 5 gives 10 + 3 = 13, cut
    // down to 12.
    frames.stride = (static_cast<std::uint32_t>(c.width) * 2 + 3) & ~3u;
    frames.frameBytes = frames.stride * static_cast<std::uint32_t>(c.height);
    frames.largest = frames.frameBytes;
    if (!c.runLengthCoded) return frames;
    std::vector<std::uint16_t> before;
    frames.largest = 0;
    for (std::uint32_t f = 0; f < frames.count; ++f) {
        // The change is found by comparing pixels at the same index, so this picture and the one
        // kept in before must both be in stored order.
        std::vector<std::uint16_t> picture = storedOrder(c.frames[f], c.width, c.height);
        std::vector<std::uint8_t> key = codeFrame(picture, nullptr, true);
        std::vector<std::uint8_t> change = f == 0 ? std::vector<std::uint8_t>{} : codeFrame(picture, &before, false);
        // A change that reaches 70 percent of the key frame's size gives way to the key frame:
        // against 1000 bytes, 700 is dropped and 699 is kept. The first frame has nothing to
        // differ from.
        const bool isKey = f == 0 || change.size() * 10 >= key.size() * 7;
        frames.coded.push_back(isKey ? std::move(key) : std::move(change));
        frames.keys.push_back(isKey);
        frames.largest = std::max(frames.largest, static_cast<std::uint32_t>(frames.coded.back().size()));
        before = std::move(picture);
    }
    return frames;
}

void writeAviMainHeader(Riff& r, const AviContent& c, const AviFrames& frames) {
    const std::size_t avih = r.open("avih");
    r.u32(c.microsecondsPerFrame);
    // Bytes per second of the uncoded picture. The product needs 64 bits: 153600 bytes a frame at
    // 100000 microseconds gives 1536000, but passes through 153600000000. microsecondsPerFrame
    // must not be zero.
    r.u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames.frameBytes) * 1000000 / c.microsecondsPerFrame));
    r.u32(0);
    r.u32(0x10);  // has an index
    r.u32(frames.count);
    r.u32(0);
    // Must agree with aviImage, which writes the sound stream under the same test.
    r.u32(c.sound.empty() ? 1 : 2);  // streams
    r.u32(frames.largest);
    r.u32(static_cast<std::uint32_t>(c.width));
    r.u32(static_cast<std::uint32_t>(c.height));
    for (int i = 0; i < 4; ++i) r.u32(0);
    r.close(avih);
}

// The stream header gives timing and length, the format after it the shape of the pixels, and both
// must carry the same compression code. At 100000 microseconds per frame, the rate over the scale
// is 1000000 / 100000 = 10 frames a second.
void writeAviVideoStream(Riff& r, const AviContent& c, const AviFrames& frames) {
    const std::uint32_t compression = c.runLengthCoded ? qv::kAviRunLengthCoding : 0;
    const std::size_t videoList = r.open("LIST", "strl");
    const std::size_t strh = r.open("strh");
    r.tag("vids");
    r.u32(compression);
    r.u32(0);
    r.u16(0);
    r.u16(0);
    r.u32(0);
    r.u32(c.microsecondsPerFrame);  // scale / rate = seconds per frame
    r.u32(1000000);
    r.u32(0);
    r.u32(frames.count);
    r.u32(frames.largest);
    r.u32(0xFFFFFFFFu);
    r.u32(0);
    r.u16(0);
    r.u16(0);
    r.u16(static_cast<std::uint32_t>(c.width));
    r.u16(static_cast<std::uint32_t>(c.height));
    r.close(strh);
    const std::size_t strf = r.open("strf");
    // The format is a BITMAPINFOHEADER of 40 bytes, this size field included. Its image size is
    // that of an uncoded frame even when the frames are coded.
    r.u32(40);
    r.u32(static_cast<std::uint32_t>(c.width));
    r.u32(static_cast<std::uint32_t>(c.height));  // positive: rows bottom-up
    r.u16(1);
    r.u16(16);
    r.u32(compression);
    r.u32(frames.frameBytes);
    r.u32(0);
    r.u32(0);
    r.u32(0);
    r.u32(0);
    r.close(strf);
    r.close(videoList);
}

void writeAviSoundStream(Riff& r, const AviContent& c) {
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
    // The length is in samples because a tick is one sample. The next value is in bytes, one
    // second of sound: 44100 at a rate of 22050.
    r.u32(static_cast<std::uint32_t>(c.sound.size()));
    r.u32(static_cast<std::uint32_t>(c.soundRate) * 2);
    r.u32(0xFFFFFFFFu);
    r.u32(2);
    for (int i = 0; i < 4; ++i) r.u16(0);
    r.close(sh);
    const std::size_t sf = r.open("strf");
    // PCM with one channel; after the two rates come 2 bytes per sample, 16 bits and no extra
    // format bytes.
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

struct AviIndexEntry {
    const char* tag;
    std::uint32_t offset, size;
    bool key;
};

// The sound up to the end of frame f's time, after what went before; at the last frame, all
// that is left.
void writeAviSoundUpTo(Riff& r, const AviContent& c, std::uint32_t f, std::uint32_t frames, std::size_t moviData,
                       std::size_t& soundAt, std::vector<AviIndexEntry>& index) {
    // Counted from the start of the movie rather than from the last frame, so rounding does not
    // add up. At 22050 samples a second and 100000 microseconds a frame, frame 0 ends at sample
    // 2205 and frame 1 at 4410.
    const auto upTo = static_cast<std::size_t>(
        std::min<std::uint64_t>(c.sound.size(), (static_cast<std::uint64_t>(f) + 1) * c.microsecondsPerFrame *
                                                    static_cast<std::uint64_t>(c.soundRate) / 1000000));
    const std::size_t end = f + 1 == frames ? c.sound.size() : upTo;
    // Once the sound has run out, or when a frame is too short to gain a sample, there is neither
    // a chunk nor an index entry.
    if (end <= soundAt) return;
    const std::size_t chunk = r.open("01wb");
    // chunk is where the size goes, so the tag starts four bytes earlier. The first chunk of the
    // movie gets offset 4, just past the list's kind.
    index.push_back({"01wb", static_cast<std::uint32_t>(chunk - 4 - moviData),
                     static_cast<std::uint32_t>((end - soundAt) * 2), true});
    for (std::size_t i = soundAt; i < end; ++i) r.u16(static_cast<std::uint16_t>(c.sound[i]));
    r.close(chunk);
    soundAt = end;
}

void writeAviFrame(Riff& r, const AviContent& c, const AviFrames& frames, std::uint32_t f, std::size_t moviData,
                   std::vector<AviIndexEntry>& index) {
    if (c.runLengthCoded) {
        const std::size_t chunk = r.open("00dc");
        const std::vector<std::uint8_t>& body = frames.coded[f];
        index.push_back({"00dc", static_cast<std::uint32_t>(chunk - 4 - moviData),
                         static_cast<std::uint32_t>(body.size()), frames.keys[f]});
        r.bytes.insert(r.bytes.end(), body.begin(), body.end());
        r.close(chunk);
        return;
    }
    const std::size_t chunk = r.open("00db");
    // The size can be entered before the pixels are written, because the loops below give stride
    // bytes for each of the height rows.
    index.push_back({"00db", static_cast<std::uint32_t>(chunk - 4 - moviData), frames.frameBytes, true});
    const std::vector<std::uint16_t>& frame = c.frames[f];
    for (int y = c.height - 1; y >= 0; --y) {
        for (int x = 0; x < c.width; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x);
            r.u16(i < frame.size() ? frame[i] : 0u);
        }
        // A width of 3 has 6 bytes of pixels and a stride of 8, so two zero bytes follow each row.
        for (std::uint32_t pad = static_cast<std::uint32_t>(c.width) * 2; pad < frames.stride; ++pad)
            r.bytes.push_back(0);
    }
    r.close(chunk);
}

// The frames, each after its sound, and the index of every chunk.
void writeAviMovie(Riff& r, const AviContent& c, const AviFrames& frames) {
    std::vector<AviIndexEntry> index;
    const std::size_t movi = r.open("LIST", "movi");
    const std::size_t moviData = movi + 4;  // index offsets count from the "movi" kind
    std::size_t soundAt = 0;
    for (std::uint32_t f = 0; f < frames.count; ++f) {
        if (!c.sound.empty()) writeAviSoundUpTo(r, c, f, frames.count, moviData, soundAt, index);
        writeAviFrame(r, c, frames, f, moviData, index);
    }
    r.close(movi);
    // The index comes after the movie list is closed but still inside the RIFF chunk, with its
    // entries in the order the chunks were written.
    const std::size_t idx = r.open("idx1");
    for (const AviIndexEntry& e : index) {
        r.tag(e.tag);
        r.u32(e.key ? 0x10 : 0);  // a key frame
        r.u32(e.offset);
        r.u32(e.size);
    }
    r.close(idx);
}

}  // namespace

std::vector<std::uint8_t> aviImage(const AviContent& c) {
    const AviFrames frames = codeAviFrames(c);
    Riff r;
    const std::size_t riff = r.open("RIFF", "AVI ");
    const std::size_t hdrl = r.open("LIST", "hdrl");
    writeAviMainHeader(r, c, frames);
    writeAviVideoStream(r, c, frames);
    if (!c.sound.empty()) writeAviSoundStream(r, c);
    r.close(hdrl);
    writeAviMovie(r, c, frames);
    r.close(riff);
    return r.bytes;
}

bool writeAvi(const std::string& path, const AviContent& content) {
    return writeOutputFile(path, aviImage(content));
}

}  // namespace kit
