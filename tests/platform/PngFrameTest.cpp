#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "tests/support/TempFolder.h"

namespace {

// A picture of 0x00RRGGBB pixels, rows top down, as the frames are.
struct FramePicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

FramePicture framePicture(int width, int height, const std::function<std::uint32_t(int, int)>& at) {
    FramePicture picture{width, height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.pixels.push_back(at(x, y));
    }
    return picture;
}

// A colour as the game's pictures have them: five bits a channel, widened.
std::uint32_t widened555(std::uint32_t v) {
    const auto channel = [](std::uint32_t c) { return (c << 3 | c >> 2) & 0xFF; };
    return channel(v >> 10 & 31) << 16 | channel(v >> 5 & 31) << 8 | channel(v & 31);
}

// The stream of the file's IDAT chunks inflated by zlib, which checks its checksum too (a PNG
// reader may not); false when zlib refuses it.
bool inflatesWhole(const std::vector<std::uint8_t>& file, std::size_t rawSize) {
    std::vector<std::uint8_t> stream;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::size_t length = static_cast<std::size_t>(file[at]) << 24 |
                                   static_cast<std::size_t>(file[at + 1]) << 16 |
                                   static_cast<std::size_t>(file[at + 2]) << 8 | file[at + 3];
        if (std::string(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                        file.begin() + static_cast<std::ptrdiff_t>(at) + 8) == "IDAT") {
            stream.insert(stream.end(), file.begin() + static_cast<std::ptrdiff_t>(at) + 8,
                          file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        }
        at += 12 + length;
    }
    std::vector<std::uint8_t> raw(rawSize + 1);
    uLongf size = static_cast<uLongf>(raw.size());
    return uncompress(raw.data(), &size, stream.data(), static_cast<uLong>(stream.size())) == Z_OK && size == rawSize;
}

// The file read back by the library every viewer uses, as 0x00RRGGBB; empty when it refuses it.
std::vector<std::uint32_t> decodedFrame(const std::vector<std::uint8_t>& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 | static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 |
                    rgb[3 * i + 2];
    }
    return pixels;
}

// The size of the same rows (filter byte 0, R, G, B) compressed by zlib at its fastest level,
// the general way the frames were written before.
std::size_t generalCompressedSize(const FramePicture& picture) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            raw.insert(raw.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                   static_cast<std::uint8_t>(p)});
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 1), Z_OK);
    return size;
}

// Every kind of picture comes back exactly, in a standard file, and the kinds the game's frames
// are made of (flat colour, repeated rows and tiles) take hardly more room than a general
// compressor would give them.
TEST(PngFrameTest, EveryKindOfPictureReadsBackExactly) {
    std::mt19937 random(58);
    std::vector<std::uint32_t> tile(37 * 5);
    for (auto& p : tile) p = widened555(random() & 0x7FFF);
    std::vector<std::uint32_t> noise(97 * 61);
    for (auto& p : noise) p = random() & 0xFFFFFF;
    std::vector<std::uint32_t> noise555(300 * 40);
    for (auto& p : noise555) p = widened555(random() & 0x7FFF);
    struct Case {
        const char* name;
        FramePicture picture;
        bool compressible;  // held to the general compressor's size
    };
    const Case cases[] = {
        {"one pixel", framePicture(1, 1, [](int, int) { return 0x123456u; }), false},
        {"one column", framePicture(1, 300, [](int, int y) { return widened555(static_cast<std::uint32_t>(y / 7)); }),
         false},
        {"a flat frame, rows longer than a match", framePicture(800, 600, [](int, int) { return 0x6B5A31u; }), true},
        {"vertical stripes (the rows above)",
         framePicture(800, 200, [](int x, int) { return widened555(static_cast<std::uint32_t>(x * 977)); }), true},
        {"a tile repeated across and down (matches anywhere near)",
         framePicture(640, 120, [&](int x, int y) { return tile[static_cast<std::size_t>((y % 5) * 37 + x % 37)]; }),
         true},
        {"a gradient dithered in squares of four, as the game's backgrounds are",
         framePicture(
             640, 96,
             [](int x, int y) {
                 static constexpr int kDither[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
                 const int level = (x * 3 + y * 5) % 160 + kDither[y % 4][x % 4];
                 return widened555(static_cast<std::uint32_t>(level / 16 * 0x421 + 0x2108));
             }),
         true},
        {"rows of random colours repeated two and four rows below",
         framePicture(300, 40,
                      [&](int x, int y) {
                          const int row = y % 2 == 0 ? 0 : y % 4 == 1 ? 1 : 2;
                          return noise555[static_cast<std::size_t>(row) * 300 + x];
                      }),
         true},
        {"the game's colours at random (literals only)",
         framePicture(300, 40, [&](int x, int y) { return noise555[static_cast<std::size_t>(y) * 300 + x]; }), false},
        {"any colour at random (no better than stored)",
         framePicture(97, 61, [&](int x, int y) { return noise[static_cast<std::size_t>(y) * 97 + x]; }), false},
        {"the byte above the colour set, which a file has no room for",
         framePicture(50, 50,
                      [](int x, int y) { return 0xFF000000u | widened555(static_cast<std::uint32_t>(x / 10 + y)); }),
         false},
        {"rows farther apart than a match reaches, a tile across them",
         framePicture(11000, 4, [&](int x, int) { return tile[static_cast<std::size_t>(x % 37)]; }), true},
        {"rows farther apart than a match reaches, each the same",
         framePicture(11000, 3, [&](int x, int) { return noise555[static_cast<std::size_t>(x)]; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(plat::encodePng(c.picture.pixels.data(), c.picture.width, c.picture.height, file));
        int width = 0, height = 0;
        const std::vector<std::uint32_t> decoded = decodedFrame(file, width, height);
        ASSERT_FALSE(decoded.empty()) << "the file is refused";
        EXPECT_EQ(width, c.picture.width);
        EXPECT_EQ(height, c.picture.height);
        ASSERT_EQ(decoded.size(), c.picture.pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i)
            differing += decoded[i] != (c.picture.pixels[i] & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        const std::size_t raw =
            (3 * static_cast<std::size_t>(c.picture.width) + 1) * static_cast<std::size_t>(c.picture.height);
        EXPECT_TRUE(inflatesWhole(file, raw)) << "the stream or its checksum is refused";
        // Signature, IHDR, IEND and the IDAT chunk's own bytes, the zlib header and checksum,
        // a stored block's header per 65535 bytes.
        EXPECT_LE(file.size(), raw + 57 + 12 + 6 + 5 * (raw / 65535 + 1)) << "larger than stored";
        if (c.compressible) {
            // Within a twentieth, and the headers the general stream leaves out.
            EXPECT_LE(file.size(), generalCompressedSize(c.picture) * 21 / 20 + 57 + 12);
        }
    }
}

// Frames taken one after another are mostly alike; each must read back as itself whatever the
// frame before it was: the same, changed in a few rows (among them rows the rows below repeat),
// of another size, or the same colours with another byte above them.
TEST(PngFrameTest, EachOfASeriesOfFramesReadsBackAsItself) {
    std::mt19937 random(77);
    std::vector<std::uint32_t> tile(29 * 7);
    for (auto& p : tile) p = widened555(random() & 0x7FFF);
    // Rows of a tile, each row of stripes repeated by the four below it.
    const auto textured = [&](int width, int height) {
        return framePicture(width, height, [&](int x, int y) {
            return y % 5 == 0 ? widened555(static_cast<std::uint32_t>(x * 37 + y))
                              : tile[static_cast<std::size_t>((y % 7) * 29 + x % 29)];
        });
    };
    const auto changedRows = [](FramePicture picture, std::initializer_list<int> rows) {
        for (const int y : rows) {
            for (int x = 0; x < picture.width; ++x)
                picture.pixels[static_cast<std::size_t>(y * picture.width + x)] ^= 0x0A0500u;
        }
        return picture;
    };
    const FramePicture first = textured(300, 60);
    FramePicture higherBits = first;
    for (auto& p : higherBits.pixels) p |= 0x7F000000u;
    const struct {
        const char* name;
        FramePicture picture;
    } series[] = {
        {"the first frame", first},
        {"the same frame again", first},
        {"rows changed that the rows below repeat", changedRows(first, {10, 20, 21, 59})},
        {"those rows as they were", first},
        {"the first row changed", changedRows(first, {0})},
        {"a frame of another size", textured(301, 60)},
        {"the first frame after it", first},
        {"the same colours with another byte above them", higherBits},
        {"half the frame changed", changedRows(first, {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 45, 50, 55})},
        {"a flat frame of the same size", framePicture(300, 60, [](int, int) { return 0x6B5A31u; })},
        {"the first frame after that", first},
        // Beyond the first huge page of every buffer: each pixel its own token.
        {"a large frame of noise", framePicture(1030, 700, [&](int, int) { return widened555(random() & 0x7FFF); })},
        {"the first frame after the large one", first},
    };
    for (const auto& frame : series) {
        SCOPED_TRACE(frame.name);
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(plat::encodePng(frame.picture.pixels.data(), frame.picture.width, frame.picture.height, file));
        int width = 0, height = 0;
        const std::vector<std::uint32_t> decoded = decodedFrame(file, width, height);
        ASSERT_EQ(decoded.size(), frame.picture.pixels.size()) << "the file is refused or of another size";
        std::size_t differing = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i)
            differing += decoded[i] != (frame.picture.pixels[i] & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(differing, 0u);
        const std::size_t raw = (3 * static_cast<std::size_t>(width) + 1) * static_cast<std::size_t>(height);
        EXPECT_TRUE(inflatesWhole(file, raw)) << "the stream or its checksum is refused";
    }
}

TEST(PngFrameTest, AFrameIsWrittenWholeOrNotAtAll) {
    const qvtest::TempFolder folder("png-frame");
    const FramePicture picture =
        framePicture(64, 48, [](int x, int y) { return widened555(static_cast<std::uint32_t>(x ^ y)); });
    const std::string path = (folder / "frame.png").string();
    ASSERT_TRUE(plat::writePng(path, picture.pixels, picture.width, picture.height));
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(plat::encodePng(picture.pixels.data(), picture.width, picture.height, expected));
    EXPECT_EQ(std::filesystem::file_size(path), expected.size());

    const std::string missingFolder = (folder / "none" / "frame.png").string();
    EXPECT_FALSE(plat::writePng(missingFolder, picture.pixels, picture.width, picture.height));
    EXPECT_FALSE(plat::writePng((folder / "short.png").string(), picture.pixels, picture.width, picture.height + 1))
        << "fewer pixels than the size says";
    EXPECT_FALSE(std::filesystem::exists(folder / "short.png"));
    std::vector<std::uint8_t> file;
    EXPECT_FALSE(plat::encodePng(picture.pixels.data(), 0, 10, file));
}

}  // namespace
