// Cursor files: still cursors in every colour depth the reader takes, animated cursors with
// their rates and sequences, and damaged files that must be refused, never read past.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CursorFiles.h"
#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, the little-endian order of cursor and RIFF files, and drops bits
// above 16. put32 builds on it, so 0x00010002 comes out as 02 00 01 00.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Overwrites four bytes in place, low byte first, so the layout and length stay as built. All four
// must already exist: nothing here checks at + 3 against the size.
void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}
// Copies exactly four characters and no terminator, which is why the sequence id has to be spelled
// "seq " with its trailing space.
void tag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// The picture of every test cursor: opaque where (x + y) % 3 != 0, colour from the place.
bool opaqueAt(int x, int y) { return (x + y) % 3 != 0; }
// Red grows with x and green with y, so a swapped axis or channel shows up. Each stays inside its
// byte for coordinates up to 31 (31 * 8 = 248); at 32 the value would spill into the next channel.
std::uint32_t rgbAt(int x, int y) {
    return (static_cast<std::uint32_t>(x * 8) << 16) | (static_cast<std::uint32_t>(y * 8) << 8) | 0x40;
}

// The bitmap of a cursor image: header, palette, colour rows, mask, bottom-up.
Bytes bitmap(int w, int h, int bits) {
    Bytes b;
    // Depths 1, 4 and 8 get a full palette of 2, 16 or 256 entries; 24 and 32 bits store colours
    // directly and have none.
    const int paletteSize = bits <= 8 ? 1 << bits : 0;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(w));
    // The header height counts the colour rows and the mask rows together, so a 32-pixel image
    // says 64.
    put32(b, static_cast<std::uint32_t>(2 * h));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bits));
    // Compression, image size, the two resolutions and the two colour counts. Zero means
    // uncompressed, and a used-colour count of zero means the full palette for the depth.
    for (int k = 0; k < 6; ++k) put32(b, 0);
    // A palette of grey levels: index i is (i * 255 / (n - 1)) in each channel.
    for (int i = 0; i < paletteSize; ++i) {
        // With 16 entries the step is 17, so index 5 is grey 85. expectPicture repeats this
        // formula; change both together.
        const auto v = static_cast<std::uint8_t>(paletteSize > 1 ? i * 255 / (paletteSize - 1) : 0);
        b.insert(b.end(), {v, v, v, 0});
    }
    // Rows are padded to a multiple of four bytes: 30 pixels at 24 bits need 90 bytes and take 92.
    const int stride = ((w * bits + 31) / 32) * 4;
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        Bytes line(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = rgbAt(x, y);
            if (bits == 32) {
                // Pixels are stored blue, green, red, so the low byte of the 0xRRGGBB value goes
                // first.
                line[static_cast<std::size_t>(4 * x)] = static_cast<std::uint8_t>(c);
                line[static_cast<std::size_t>(4 * x + 1)] = static_cast<std::uint8_t>(c >> 8);
                line[static_cast<std::size_t>(4 * x + 2)] = static_cast<std::uint8_t>(c >> 16);
                // The alpha byte tells the same story as the mask written below, so a 32-bit image
                // gives one picture whichever of them is read.
                line[static_cast<std::size_t>(4 * x + 3)] = opaqueAt(x, y) ? 255 : 0;
            } else if (bits == 24) {
                line[static_cast<std::size_t>(3 * x)] = static_cast<std::uint8_t>(c);
                line[static_cast<std::size_t>(3 * x + 1)] = static_cast<std::uint8_t>(c >> 8);
                line[static_cast<std::size_t>(3 * x + 2)] = static_cast<std::uint8_t>(c >> 16);
            } else {
                // The few grey levels can't hold the colours of rgbAt, so palette images use a
                // diagonal pattern of indices instead: at 4 bits, x = 5 and y = 3 give index 11.
                // expectPicture expects the same pattern.
                const int index = (x + 2 * y) % paletteSize;
                const int perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits: at 4 bits x = 0 is shifted by 4 and
                // x = 1 by 0. Pixels sharing a byte are ORed together, which relies on the line
                // starting as zeros.
                line[static_cast<std::size_t>(x / perByte)] |=
                    static_cast<std::uint8_t>(index << ((perByte - 1 - x % perByte) * bits));
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    const int maskStride = ((w + 31) / 32) * 4;
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        Bytes line(static_cast<std::size_t>(maskStride), 0);
        // A set mask bit means transparent. For depths below 32 the mask is the only place where
        // the file records transparency.
        for (int x = 0; x < w; ++x)
            if (!opaqueAt(x, y)) line[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// What one directory entry and its bitmap are made from. The hotspot is written as given and may
// lie outside the image, which the clamping test uses.
struct Image {
    int w, h, bits, hotX, hotY;
};

// Builds a 6-byte header, one 16-byte directory entry per image, then the bitmaps in the same
// order. The bitmaps are collected aside first because each entry needs its size and offset before
// any pixel data is written.
Bytes cursorFile(const std::vector<Image>& images) {
    Bytes b;
    put16(b, 0);
    // Type 2 marks a cursor; an icon file has 1 here.
    put16(b, 2);
    put16(b, static_cast<std::uint32_t>(images.size()));
    std::vector<Bytes> bitmaps;
    // The first bitmap starts right after the directory: at 22 for one image, at 54 for three. The
    // damage table below counts on 22.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const Image& i : images) {
        bitmaps.push_back(bitmap(i.w, i.h, i.bits));
        b.push_back(static_cast<std::uint8_t>(i.w));
        b.push_back(static_cast<std::uint8_t>(i.h));
        b.push_back(0);
        b.push_back(0);
        put16(b, static_cast<std::uint32_t>(i.hotX));
        put16(b, static_cast<std::uint32_t>(i.hotY));
        put32(b, static_cast<std::uint32_t>(bitmaps.back().size()));
        put32(b, offset);
        offset += static_cast<std::uint32_t>(bitmaps.back().size());
    }
    for (const Bytes& m : bitmaps) b.insert(b.end(), m.begin(), m.end());
    return b;
}

// The size field counts the body alone. An odd body gets one zero byte after it, not included in
// the size, because RIFF chunks start at even offsets.
Bytes chunk(const char* id, const Bytes& body) {
    Bytes b;
    tag(b, id);
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) b.push_back(0);
    return b;
}

// An animated cursor of the frames (each a 16 x 16 cursor with hotspot (f, f)), with rates
// and a sequence when given.
Bytes animatedCursor(int frames, const std::vector<std::uint32_t>& sequence,
                     const std::vector<std::uint32_t>& rates, std::uint32_t displayRate = 6) {
    // A step is one showing of a frame, so a sequence may have more steps than there are frames:
    // 0, 1, 2, 1 makes four steps from three. Without a sequence each frame is one step.
    const auto steps = static_cast<std::uint32_t>(sequence.empty() ? frames : static_cast<int>(sequence.size()));
    Bytes header;
    put32(header, 36);
    put32(header, static_cast<std::uint32_t>(frames));
    put32(header, steps);
    for (int k = 0; k < 4; ++k) put32(header, 0);
    put32(header, displayRate);
    // Bit 0 says the frames are whole cursor files, bit 1 that a sequence chunk is present; hence
    // 1 without a sequence and 3 with one.
    put32(header, sequence.empty() ? 1 : 3);
    Bytes body;
    tag(body, "ACON");
    // The header chunk comes straight after "ACON", so it begins at byte 12 and its fields at 20,
    // whatever chunks follow. The damage table patches the header by these offsets.
    Bytes a = chunk("anih", header);
    body.insert(body.end(), a.begin(), a.end());
    if (!rates.empty()) {
        Bytes r;
        for (std::uint32_t v : rates) put32(r, v);
        Bytes c = chunk("rate", r);
        body.insert(body.end(), c.begin(), c.end());
    }
    if (!sequence.empty()) {
        Bytes s;
        for (std::uint32_t v : sequence) put32(s, v);
        Bytes c = chunk("seq ", s);
        body.insert(body.end(), c.begin(), c.end());
    }
    Bytes list;
    // The list type belongs to the body of the LIST chunk, so its four bytes count in the chunk's
    // size.
    tag(list, "fram");
    for (int f = 0; f < frames; ++f) {
        Bytes c = chunk("icon", cursorFile({{16, 16, 32, f, f}}));
        list.insert(list.end(), c.begin(), c.end());
    }
    Bytes l = chunk("LIST", list);
    body.insert(body.end(), l.begin(), l.end());
    Bytes out;
    tag(out, "RIFF");
    // Covers "ACON" and the chunks, but not the eight bytes of "RIFF" and this size itself.
    put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Works out the picture again from opaqueAt, rgbAt and the grey formula, and compares it with the
// decoded pixels, expected top row first with alpha in the highest byte. The first mismatch leaves
// this function only; the calling test goes on.
void expectPicture(const plat::CursorFrame& frame, int bits) {
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const std::uint32_t pixel = frame.pixels[static_cast<std::size_t>(y * frame.width + x)];
            if (!opaqueAt(x, y)) {
                // Only alpha counts for a transparent pixel; its colour may be anything.
                ASSERT_EQ(pixel >> 24, 0u) << x << "," << y;
                continue;
            }
            ASSERT_EQ(pixel >> 24, 0xFFu) << x << "," << y;
            if (bits >= 24) {
                ASSERT_EQ(pixel & 0xFFFFFF, rgbAt(x, y)) << x << "," << y;
            } else {
                const int n = 1 << bits;
                const auto v = static_cast<std::uint32_t>(((x + 2 * y) % n) * 255 / (n - 1));
                // The multiplication copies the grey level into all three channels: 0x55 becomes
                // 0x555555.
                ASSERT_EQ(pixel & 0xFFFFFF, v * 0x010101u) << x << "," << y;
            }
        }
    }
}

// The parameter is the bits per pixel.
class CursorDepth : public testing::TestWithParam<int> {};

TEST_P(CursorDepth, AStillCursorKeepsItsPixelsMaskAndHotspot) {
    const int bits = GetParam();
    const Bytes file = cursorFile({{32, 32, bits, 5, 9}});
    plat::CursorImage image;
    std::string error;
    ASSERT_TRUE(plat::parseCursorFile(file, image, error)) << error;
    ASSERT_EQ(image.frames.size(), 1u);
    EXPECT_FALSE(image.animated());
    const plat::CursorFrame& frame = image.frames[0];
    EXPECT_EQ(frame.width, 32);
    EXPECT_EQ(frame.height, 32);
    EXPECT_EQ(frame.hotspotX, 5);
    EXPECT_EQ(frame.hotspotY, 9);
    expectPicture(frame, bits);
}

INSTANTIATE_TEST_SUITE_P(Depths, CursorDepth, testing::Values(1, 4, 8, 24, 32));

// The 30-pixel image is 2 away from 32, the others 16, and it stands last so that taking the first
// would fail. Its hotspot x of 40 must come back as 29, the last column.
TEST(CursorFile, TheImageNearest32IsChosenAndAHotspotOutsideIsKeptInside) {
    const Bytes file = cursorFile({{16, 16, 32, 1, 1}, {48, 48, 32, 2, 2}, {30, 30, 32, 40, 3}});
    plat::CursorImage image;
    std::string error;
    ASSERT_TRUE(plat::parseCursor(file, image, error)) << error;
    EXPECT_EQ(image.frames[0].width, 30);
    EXPECT_EQ(image.frames[0].hotspotX, 29);
    EXPECT_EQ(image.frames[0].hotspotY, 3);
}

TEST(AnimatedCursor, StepsFollowTheSequenceAndRates) {
    const Bytes file = animatedCursor(3, {0, 1, 2, 1}, {6, 12, 6, 3});
    plat::CursorImage image;
    std::string error;
    ASSERT_TRUE(plat::parseCursorFile(file, image, error)) << error;
    ASSERT_EQ(image.frames.size(), 3u);
    ASSERT_EQ(image.steps.size(), 4u);
    EXPECT_TRUE(image.animated());
    const int frames[] = {0, 1, 2, 1};
    const int jiffies[] = {6, 12, 6, 3};
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(image.steps[static_cast<std::size_t>(s)].frame, frames[s]);
        EXPECT_EQ(image.steps[static_cast<std::size_t>(s)].jiffies, jiffies[s]);
    }
    EXPECT_EQ(image.frames[2].hotspotX, 2);
    // Jiffies are sixtieths of a second, so the 12 of this step make 200 ms.
    EXPECT_EQ(plat::cursorStepMilliseconds(image.steps[1]), 200);
    expectPicture(image.frames[1], 32);
}

// No sequence means steps run through the frames in order. The display rate of 0 must be raised to
// 1 jiffy.
TEST(AnimatedCursor, WithoutSequenceOrRatesEveryFrameShowsForTheDisplayRate) {
    const Bytes file = animatedCursor(2, {}, {}, 0);
    plat::CursorImage image;
    std::string error;
    ASSERT_TRUE(plat::parseCursorFile(file, image, error)) << error;
    ASSERT_EQ(image.steps.size(), 2u);
    EXPECT_EQ(image.steps[1].frame, 1);
    EXPECT_EQ(image.steps[1].jiffies, 1) << "a rate of 0 would spin";
}

// The lambdas capture nothing and so convert to plain function pointers; a damaged file is built
// only when its test calls make. Names must stay distinct after the suite turns spaces into
// underscores.
struct Damage {
    const char* name;
    Bytes (*make)();
};

// Each makes a damaged file; every one must be refused with a reason.
const Damage kDamage[] = {
    {"empty", [] { return Bytes{}; }},
    {"not a cursor", [] { return Bytes{1, 0, 2, 0, 1, 0}; }},
    {"no images", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); b[4] = 0; return b; }},
    {"directory past the end", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); b[4] = b[5] = 0xFF; return b; }},
    {"image offset past the end", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); set32(b, 6 + 12, 0xFFFFFFF0); return b; }},
    {"image size past the end", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); set32(b, 6 + 8, 0x7FFFFFFF); return b; }},
    {"cut inside the pixels", [] { Bytes b = cursorFile({{32, 32, 8, 0, 0}}); b.resize(b.size() - 200); set32(b, 6 + 8, static_cast<std::uint32_t>(b.size() - 22)); return b; }},
    {"huge width", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); set32(b, 22 + 4, 100000); return b; }},
    {"negative height", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); set32(b, 22 + 8, 0xFFFFFFC0); return b; }},
    {"odd depth", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); b[22 + 14] = 7; return b; }},
    {"compressed", [] { Bytes b = cursorFile({{32, 32, 8, 0, 0}}); set32(b, 22 + 16, 1); return b; }},
    {"palette larger than the depth", [] { Bytes b = cursorFile({{32, 32, 4, 0, 0}}); set32(b, 22 + 32, 17); return b; }},
    {"header larger than the image", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); set32(b, 22, 0x10000); return b; }},
    {"png image", [] { Bytes b = cursorFile({{32, 32, 32, 0, 0}}); b[22] = 0x89; b[23] = 'P'; b[24] = 'N'; b[25] = 'G'; return b; }},
    {"animated without header", [] {
         Bytes b = animatedCursor(2, {}, {});
         b[12] = 'x';  // the anih chunk is no longer one
         return b;
     }},
    {"animated frame count disagrees", [] { Bytes b = animatedCursor(2, {}, {}); set32(b, 12 + 8 + 4, 3); return b; }},
    {"animated sequence shows no frame", [] { return animatedCursor(2, {0, 5}, {}); }},
    {"animated sequence too short", [] { Bytes b = animatedCursor(2, {0, 1}, {}); set32(b, 12 + 8 + 8, 9); return b; }},
    {"animated rates too short", [] { Bytes b = animatedCursor(2, {}, {5}); return b; }},
    {"animated chunk past the end", [] { Bytes b = animatedCursor(2, {}, {}); set32(b, 12 + 4, 0xFFFFFFF0); return b; }},
    {"animated too many steps", [] { Bytes b = animatedCursor(2, {}, {}); set32(b, 12 + 8 + 8, 100000); return b; }},
    {"animated frames are not cursors", [] { Bytes b = animatedCursor(2, {}, {}); set32(b, 12 + 8 + 32, 0); return b; }},
    {"animated broken frame", [] {
         // The first frame's bitmap says it is 0 pixels wide.
         Bytes b = animatedCursor(1, {}, {});
         // Adds up the RIFF header (12), the anih chunk (8 + 36), the LIST header with "fram"
         // (12), the icon chunk header (8) and the cursor directory (22), then 4 to reach the
         // width. Holds only without rate and sequence chunks, which would shift the list.
         set32(b, 12 + 8 + 36 + 12 + 8 + 22 + 4, 0);
         return b;
     }},
};

class CursorDamage : public testing::TestWithParam<Damage> {};

TEST_P(CursorDamage, IsRefused) {
    const Bytes file = GetParam().make();
    plat::CursorImage image;
    std::string error;
    EXPECT_FALSE(plat::parseCursorFile(file, image, error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, CursorDamage, testing::ValuesIn(kDamage),
                         [](const testing::TestParamInfo<Damage>& param) {
                             // Test names may hold only letters, digits and underscores, so "png
                             // image" becomes "png_image".
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The file is stored in lower case and asked for in upper case, so the lookup must not depend on
// case.
TEST(CursorFile, LoadsByTheGamesNameFromTheProgramFolder) {
    const qvtest::TempProgramFolder root("cursor");
    const Bytes file = animatedCursor(2, {}, {});
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the load below.
    std::ofstream(root / "cursor2.ani", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    plat::CursorImage image;
    std::string error;
    EXPECT_TRUE(plat::loadCursorFile("CURSOR2.ANI", image, error)) << error;
    EXPECT_EQ(image.frames.size(), 2u);
    // No such file was written. The image still holds two frames from the load above, so the next
    // check proves that a failed load empties it.
    EXPECT_FALSE(plat::loadCursorFile("CURSOR1.CUR", image, error));
    EXPECT_TRUE(image.frames.empty());
}

}  // namespace
