/*
 * Writes pictures with writePng and reads them back through libpng's simplified interface, so the
 * writer is judged by an independent decoder. framePicture builds the pixels from a function of x
 * and y, and decodedFrameFile returns them in the same row order and layout, which lets the two be
 * compared index by index. The second test covers the calls that must fail and checks that refused
 * sizes and missing pixels leave no file behind.
 */
#include <gtest/gtest.h>
#include <png.h>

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

// The function is asked row by row from the left, so the colour of x, y lands at index y * width +
// x.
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
    // The top bits are repeated at the bottom so that the range is filled: 31 becomes 248 | 7 =
    // 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
    const auto channel = [](std::uint32_t c) { return (c << 3 | c >> 2) & 0xFF; };
    return channel(v >> 10 & 31) << 16 | channel(v >> 5 & 31) << 8 | channel(v & 31);
}

// The file read back by the library as 0x00RRGGBB; empty when it refuses it.
std::vector<std::uint32_t> decodedFrameFile(const std::string& path, int& width, int& height) {
    png_image image{};
    // libpng checks the version before it reads anything, and the rest of the structure must be
    // zero.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
    // Set after the header is read and before the size is asked for: PNG_IMAGE_SIZE reckons with
    // three bytes a pixel only once this format is in place.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
    // The caller's width and height are written only on success; after a refusal they keep their
    // old values.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 | static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 |
                    rgb[3 * i + 2];
    }
    return pixels;
}

// Every kind of picture a frame may be comes back from its file exactly, its size and every
// pixel, whatever the byte above the colour holds.
TEST(PngFrameTest, EveryKindOfPictureReadsBackExactly) {
    const qvtest::TempFolder folder("png-frame-kinds");
    // A fixed seed gives the same pictures in every run, so a failure can be repeated.
    std::mt19937 random(58);
    // The tile's width does not divide the picture's: 640 columns hold 17 whole tiles and 11
    // columns of the next, so the repeat is cut off at the right edge.
    std::vector<std::uint32_t> tile(37 * 5);
    for (auto& p : tile) p = widened555(random() & 0x7FFF);
    std::vector<std::uint32_t> noise(97 * 61);
    for (auto& p : noise) p = random() & 0xFFFFFF;
    struct Case {
        const char* name;
        FramePicture picture;
    };
    const Case cases[] = {
        {"one pixel", framePicture(1, 1, [](int, int) { return 0x123456u; })},
        {"one column", framePicture(1, 300, [](int, int y) { return widened555(static_cast<std::uint32_t>(y / 7)); })},
        {"a flat frame of a window's size", framePicture(800, 532, [](int, int) { return 0x6B5A31u; })},
        {"a tile repeated across and down",
         framePicture(640, 120, [&](int x, int y) { return tile[static_cast<std::size_t>((y % 5) * 37 + x % 37)]; })},
        {"any colour at random",
         framePicture(97, 61, [&](int x, int y) { return noise[static_cast<std::size_t>(y) * 97 + x]; })},
        {"the byte above the colour set, which a file has no room for",
         framePicture(50, 50,
                      [](int x, int y) { return 0xFF000000u | widened555(static_cast<std::uint32_t>(x / 10 + y)); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes to the same path, so a file must also fully replace the one before it,
        // whether larger or smaller.
        const std::string path = (folder / "frame.png").string();
        ASSERT_TRUE(plat::writePng(path, c.picture.pixels, c.picture.width, c.picture.height));
        int width = 0, height = 0;
        const std::vector<std::uint32_t> decoded = decodedFrameFile(path, width, height);
        ASSERT_FALSE(decoded.empty()) << "the file is refused";
        EXPECT_EQ(width, c.picture.width);
        EXPECT_EQ(height, c.picture.height);
        ASSERT_EQ(decoded.size(), c.picture.pixels.size());
        // Differences are counted and checked once; a check for each pixel could print 425,600
        // failures for the window-sized frame.
        std::size_t differing = 0;
        for (std::size_t i = 0; i < decoded.size(); ++i)
            differing += decoded[i] != (c.picture.pixels[i] & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(differing, 0u);
    }
}

TEST(PngFrameTest, AFrameIsWrittenWholeOrNotAtAll) {
    const qvtest::TempFolder folder("png-frame");
    const FramePicture picture =
        framePicture(64, 48, [](int x, int y) { return widened555(static_cast<std::uint32_t>(x ^ y)); });
    const std::string path = (folder / "frame.png").string();
    ASSERT_TRUE(plat::writePng(path, picture.pixels, picture.width, picture.height));
    EXPECT_GT(std::filesystem::file_size(path), 0u);

    // The parent folder does not exist, and writePng is expected to fail rather than make it.
    const std::string missingFolder = (folder / "none" / "frame.png").string();
    EXPECT_FALSE(plat::writePng(missingFolder, picture.pixels, picture.width, picture.height));
    // The picture holds 64 * 48 = 3072 pixels, while 64 by 49 would need 3136.
    EXPECT_FALSE(plat::writePng((folder / "short.png").string(), picture.pixels, picture.width, picture.height + 1))
        << "fewer pixels than the size says";
    EXPECT_FALSE(std::filesystem::exists(folder / "short.png"));
    // With a bare pointer no pixel count can be checked, so a zero width and a null pointer are
    // tried on their own.
    EXPECT_FALSE(plat::writePng((folder / "empty.png").string(), picture.pixels.data(), 0, 10));
    EXPECT_FALSE(plat::writePng((folder / "none.png").string(), nullptr, 64, 48));
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "none.png"));
}

}  // namespace
