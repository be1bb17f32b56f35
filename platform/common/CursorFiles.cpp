/*
 * Turns cursor files, still or animated, into a CursorImage: a list of ARGB frames and a list of
 * steps that say which frame to show and for how long. loadCursorFile finds and reads the file,
 * parseCursorFile picks the parser by the leading tag, and the animated parser hands each embedded
 * icon chunk back to parseCursor, which leaves the pixels to decodeBitmap. Sizes and offsets from
 * the file are checked against the bytes at hand before they are used. A failure returns false
 * with a short reason in error, which passes unchanged through the outer calls.
 */
#include "platform/CursorFiles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"

namespace plat {

namespace {

// No cursor file of ours comes near this; a larger one is refused before it is read.
constexpr std::int64_t kMaxCursorFileBytes = 4 * 1024 * 1024;
constexpr std::uint32_t kAniIconFlag = 1;      // frames are cursor files
constexpr std::uint32_t kAniSequenceFlag = 2;  // a "seq " chunk orders them

// Put together byte by byte, so neither the alignment of p nor the byte order of the machine
// matters. The caller has checked that the bytes are there.
std::uint16_t cursorLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t cursorLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool hasTag(std::span<const std::uint8_t> bytes, std::size_t at, const char* tag) {
    return at + 4 <= bytes.size() && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Returns false so that a check can set its reason and leave in one statement.
bool fail(std::string& error, const char* reason) {
    error = reason;
    return false;
}

// An uncompressed bitmap of a cursor: the header, a palette for 8 bits and less, the colour
// rows and the 1-bit transparency mask, both bottom-up with rows padded to four bytes.
bool decodeBitmap(std::span<const std::uint8_t> data, CursorFrame& frame, std::string& error) {
    static const std::uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};
    if (data.size() >= 4 && std::memcmp(data.data(), kPngSignature, 4) == 0) {
        return fail(error, "PNG cursor images are not supported");
    }
    // The fixed fields read below end at byte 36, inside these 40.
    if (data.size() < 40) return fail(error, "cursor image too short for its header");
    const std::uint32_t headerSize = cursorLe32(data.data());
    const auto width = static_cast<std::int32_t>(cursorLe32(data.data() + 4));
    const auto doubleHeight = static_cast<std::int32_t>(cursorLe32(data.data() + 8));
    const int bits = cursorLe16(data.data() + 14);
    const std::uint32_t compression = cursorLe32(data.data() + 16);
    const std::uint32_t coloursUsed = cursorLe32(data.data() + 32);
    if (headerSize < 40 || headerSize > data.size()) return fail(error, "bad cursor image header");
    // The stored height counts the colour rows and the mask rows together, so a 32-pixel cursor
    // says 64. Negative heights (top-down bitmaps) are refused here too. The limits also keep the
    // size sums below small.
    if (width < 1 || width > kMaxCursorSide || doubleHeight < 2 || doubleHeight > 2 * kMaxCursorSide) {
        return fail(error, "cursor image size out of range");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return fail(error, "unsupported cursor colour depth");
    }
    if (compression != 0) return fail(error, "compressed cursor images are not supported");
    const int height = doubleHeight / 2;

    std::uint64_t paletteEntries = 0;
    if (bits <= 8) {
        // Zero colours used stands for a full palette: 16 entries at 4 bits. A smaller count moves
        // the colour rows forward, since they follow the palette directly.
        paletteEntries = coloursUsed != 0 ? coloursUsed : (1u << bits);
        if (paletteEntries > (1u << bits)) return fail(error, "cursor palette too large");
    }
    // Rows are rounded up to whole 32-bit words: 33 pixels at 1 bit need (33 + 31) / 32 = 2 words,
    // so 8 bytes.
    const std::uint64_t colourStride = ((std::uint64_t(width) * bits + 31) / 32) * 4;
    const std::uint64_t maskStride = ((std::uint64_t(width) + 31) / 32) * 4;
    const std::uint64_t paletteAt = headerSize;
    // For 32 x 32 at 4 bits with a 40-byte header: the palette is at 40, the colours at 40 + 64 =
    // 104, the mask at 104 + 16 * 32 = 616, and the end is 616 + 4 * 32 = 744.
    const std::uint64_t colourAt = paletteAt + paletteEntries * 4;
    const std::uint64_t maskAt = colourAt + colourStride * height;
    const std::uint64_t end = maskAt + maskStride * height;
    // A 32-bit image carries its own alpha and may come without a mask.
    const bool hasMask = end <= data.size();
    if (!hasMask && !(bits == 32 && maskAt <= data.size())) {
        return fail(error, "cursor image cut short");
    }

    frame.width = width;
    frame.height = height;
    frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* colours = data.data() + colourAt + colourStride * row;
        // The first stored row is the bottom one, while frame.pixels starts at the top.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            if (bits == 32) {
                const std::uint8_t* p = colours + 4 * x;
                argb = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) |
                       (std::uint32_t(p[1]) << 8) | p[0];
                // Whether the alpha bytes mean anything is known only after the whole picture has
                // been seen, so the decision waits until after the loop.
                anyAlpha = anyAlpha || p[3] != 0;
            } else if (bits == 24) {
                const std::uint8_t* p = colours + 3 * x;
                argb = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            } else {
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits of its byte: at 4 bits x = 0 shifts
                // by 4 and x = 1 by 0, at 1 bit x = 0 shifts by 7.
                const int shift = (perByte - 1 - x % perByte) * bits;
                const std::uint32_t index = (colours[x / perByte] >> shift) & ((1u << bits) - 1);
                // An index past a shortened palette stays black instead of reading colour rows as
                // palette entries.
                if (index < paletteEntries) {
                    const std::uint8_t* p = data.data() + paletteAt + 4 * index;
                    argb = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
                }
            }
            frame.pixels[static_cast<std::size_t>(y) * width + x] = argb;
        }
    }
    // Real alpha makes the mask unnecessary. A 32-bit image whose alpha is zero throughout would
    // be invisible, so it is handled like the other depths: the mask decides, and without a mask
    // each pixel becomes opaque.
    if (bits == 32 && anyAlpha) return true;
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            // The mask's set bits are the transparent pixels (screen-inverting ones included:
            // a colour window cannot show those).
            const bool transparent =
                hasMask && ((data[maskAt + maskStride * row + x / 8] >> (7 - x % 8)) & 1) != 0;
            std::uint32_t& pixel = frame.pixels[static_cast<std::size_t>(y) * width + x];
            pixel = transparent ? 0 : (pixel | 0xFF000000u);
        }
    }
    return true;
}

}  // namespace

// Picks one image from the directory and yields exactly one frame with one step, which
// parseAnimatedCursor relies on when it takes frames[0]. On failure out stays empty.
bool parseCursor(std::span<const std::uint8_t> bytes, CursorImage& out, std::string& error) {
    out = {};
    if (bytes.size() < 6) return fail(error, "cursor file too short");
    const int type = cursorLe16(bytes.data() + 2);
    const std::size_t count = cursorLe16(bytes.data() + 4);
    if (cursorLe16(bytes.data()) != 0 || (type != 1 && type != 2)) return fail(error, "not a cursor file");
    // The directory is a 6-byte header followed by 16 bytes for each image.
    if (count == 0 || 6 + 16 * count > bytes.size()) return fail(error, "bad cursor directory");

    // The image nearest to the usual 32 x 32.
    std::size_t best = count;
    int bestDistance = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bytes.data() + 6 + 16 * i;
        // A side is stored in one byte, where 0 stands for 256.
        const int w = entry[0] == 0 ? 256 : entry[0];
        const int h = entry[1] == 0 ? 256 : entry[1];
        const int distance = std::abs(w - 32) + std::abs(h - 32);
        // best == count means that nothing has been chosen yet. The strict comparison lets the
        // earlier entry win a tie: 16 x 16 and 48 x 48 are both at distance 32.
        if (best == count || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    const std::uint8_t* entry = bytes.data() + 6 + 16 * best;
    const std::uint64_t size = cursorLe32(entry + 8);
    const std::uint64_t offset = cursorLe32(entry + 12);
    // Both values are 64 bits wide, so their sum cannot wrap round and pass the check.
    if (offset + size > bytes.size() || size == 0) return fail(error, "cursor image outside the file");

    CursorFrame frame;
    if (!decodeBitmap(bytes.subspan(offset, size), frame, error)) return false;
    // Icons have no hotspot; a cursor's is kept inside its picture.
    const int hotX = type == 2 ? cursorLe16(entry + 4) : 0;
    const int hotY = type == 2 ? cursorLe16(entry + 6) : 0;
    // A hotspot of 40 in a picture 32 wide becomes 31. The values are read unsigned, so no lower
    // bound is needed.
    frame.hotspotX = std::min(hotX, frame.width - 1);
    frame.hotspotY = std::min(hotY, frame.height - 1);
    out.frames.push_back(std::move(frame));
    // A still cursor is a single step showing frame 0; its zero time is never stretched here, but
    // cursorStepMilliseconds still makes it 1.
    out.steps.push_back({0, 0});
    return true;
}

// First walks the chunks and only remembers what they hold, then checks the pieces against each
// other, because the header, rates, sequence and frames are accepted in any order. The rate and
// sequence spans point into bytes.
bool parseAnimatedCursor(std::span<const std::uint8_t> bytes, CursorImage& out, std::string& error) {
    out = {};
    if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "ACON")) {
        return fail(error, "not an animated cursor");
    }
    // The RIFF size leaves out its own first eight bytes. Taking the smaller of the declared and
    // the real length ignores trailing bytes and tolerates a declared size that is too large.
    const std::size_t end = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::uint64_t{cursorLe32(bytes.data() + 4)} + 8, bytes.size()));

    bool haveHeader = false;
    std::uint32_t declaredFrames = 0, declaredSteps = 0, defaultRate = 0, flags = 0;
    std::span<const std::uint8_t> rates, sequence;
    std::vector<CursorFrame> frames;
    // Every chunk moves the position forward by at least eight bytes, so the walk ends.
    std::size_t at = 12;
    while (at + 8 <= end) {
        const std::uint64_t size = cursorLe32(bytes.data() + at + 4);
        const std::size_t data = at + 8;
        if (data + size > end) return fail(error, "animated cursor chunk cut short");
        const auto body = bytes.subspan(data, static_cast<std::size_t>(size));
        if (hasTag(bytes, at, "anih")) {
            if (size < 36) return fail(error, "animated cursor header too short");
            declaredFrames = cursorLe32(body.data() + 4);
            declaredSteps = cursorLe32(body.data() + 8);
            defaultRate = cursorLe32(body.data() + 28);
            flags = cursorLe32(body.data() + 32);
            haveHeader = true;
        } else if (hasTag(bytes, at, "rate")) {
            rates = body;
        } else if (hasTag(bytes, at, "seq ")) {
            sequence = body;
        } else if (hasTag(bytes, at, "LIST") && size >= 4 && std::memcmp(body.data(), "fram", 4) == 0) {
            // The sub-chunks begin after the four-byte list type "fram".
            std::size_t sub = 4;
            while (sub + 8 <= body.size()) {
                const std::uint64_t subSize = cursorLe32(body.data() + sub + 4);
                if (sub + 8 + subSize > body.size()) return fail(error, "animated cursor frame cut short");
                if (std::memcmp(body.data() + sub, "icon", 4) == 0) {
                    if (frames.size() >= static_cast<std::size_t>(kMaxCursorFrames)) {
                        return fail(error, "too many animated cursor frames");
                    }
                    CursorImage one;
                    if (!parseCursor(body.subspan(sub + 8, static_cast<std::size_t>(subSize)), one, error)) {
                        return false;
                    }
                    frames.push_back(std::move(one.frames[0]));
                }
                // Chunks are padded to an even length that their size does not count: a size of 5
                // takes 8 + 5 + 1 = 14 bytes. Without the extra byte the next tag would be read
                // one byte early.
                sub += 8 + static_cast<std::size_t>(subSize) + (subSize & 1);
            }
        }
        at = data + static_cast<std::size_t>(size) + (size & 1);
    }

    if (!haveHeader) return fail(error, "animated cursor without its header");
    if ((flags & kAniIconFlag) == 0) return fail(error, "animated cursor frames are not cursors");
    // The frames actually read must match the header, since the step count may be derived from
    // declaredFrames below.
    if (frames.empty() || declaredFrames != frames.size()) {
        return fail(error, "animated cursor frame count disagrees");
    }
    const std::uint32_t steps = declaredSteps != 0 ? declaredSteps : declaredFrames;
    // This limit comes before the length checks because 4u * steps is worked out in 32 bits:
    // 0x40000000 steps would give 0 and pass them.
    if (steps > static_cast<std::uint32_t>(kMaxCursorSteps)) return fail(error, "too many animated cursor steps");
    const bool sequenced = (flags & kAniSequenceFlag) != 0;
    if (sequenced && sequence.size() < 4u * steps) return fail(error, "animated cursor sequence too short");
    if (!rates.empty() && rates.size() < 4u * steps) return fail(error, "animated cursor rates too short");

    for (std::uint32_t s = 0; s < steps; ++s) {
        // Without a sequence the steps run through the frames in turn: 3 frames and 5 steps show
        // 0, 1, 2, 0, 1.
        const std::uint32_t frame = sequenced ? cursorLe32(sequence.data() + 4 * s) : s % frames.size();
        if (frame >= frames.size()) return fail(error, "animated cursor step shows no frame");
        // A rate chunk gives each step its own time, otherwise the header's rate serves for all.
        // The upper bound of 60 * 60 jiffies is one minute.
        const std::uint32_t jiffies = rates.empty() ? defaultRate : cursorLe32(rates.data() + 4 * s);
        // A step of no time would spin; one of years is no animation at all.
        out.steps.push_back({static_cast<int>(frame), static_cast<int>(std::clamp<std::uint32_t>(jiffies, 1, 60 * 60))});
    }
    // Handed over only once each step is known to name a frame. After a failure in the loop out
    // may hold steps without frames, so callers must go by the returned value.
    out.frames = std::move(frames);
    return true;
}

// The content decides, not the file name: an animated cursor is recognised by its RIFF tag
// whatever its extension.
bool parseCursorFile(std::span<const std::uint8_t> bytes, CursorImage& out, std::string& error) {
    if (hasTag(bytes, 0, "RIFF")) return parseAnimatedCursor(bytes, out, error);
    return parseCursor(bytes, out, error);
}

bool loadCursorFile(const std::string& name, CursorImage& out, std::string& error) {
    out = {};
    // Looks the name up without making folders; a malformed name gives an empty path and is
    // reported as not found.
    const std::string path = resolveGamePath(name, false);
    File file;
    if (path.empty() || !file.open(path, FileAccess::Read)) return fail(error, "cursor file not found");
    const std::int64_t size = file.size();
    // A negative size means that the system could not tell it. Both bounds are checked before the
    // buffer is allocated.
    if (size < 0 || size > kMaxCursorFileBytes) return fail(error, "cursor file of a bad size");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read is a failure, so the parsers never see a half-filled buffer. An empty file
    // passes here and is refused by parseCursor as too short.
    if (file.read(bytes.data(), static_cast<std::uint32_t>(size)) != static_cast<std::uint32_t>(size)) {
        return fail(error, "cursor file not read");
    }
    return parseCursorFile(bytes, out, error);
}

// A jiffy is a sixtieth of a second and the division rounds down: 10 jiffies give 166 ms. The
// lower bound of 1 keeps a timer from being set to zero.
int cursorStepMilliseconds(const CursorStep& step) { return std::max(1, step.jiffies * 1000 / 60); }

}  // namespace plat
