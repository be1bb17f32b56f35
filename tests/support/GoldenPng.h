// Golden pictures for tests where the picture is the behaviour: an RGB555 image is compared
// with tests/golden/<suite>/<name>.png. With QV_UPDATE_GOLDEN=1 in the environment the golden
// is written instead, where its pixels changed. A mismatch writes the actual picture to
// <build>/golden-actual/<suite>/<name>.png and reports how many pixels differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qv {
class Surface;
}

namespace qvtest {

// An RGB555 picture (bit 15 ignored), top row first.
struct Rgb555Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;

    Rgb555Image() = default;
    Rgb555Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}
    std::uint16_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The whole surface, or the w x h area at (x, y) in surface pixels (origin and clip play no
// part); pixels outside the surface come out as 0.
Rgb555Image imageFromSurface(const qv::Surface& surface);
Rgb555Image imageFromSurface(const qv::Surface& surface, int x, int y, int w, int h);
// An area of any RGB555 buffer of bufferWidth x bufferHeight, stored top-down or bottom-up.
Rgb555Image imageFromBuffer(const std::uint16_t* pixels, int bufferWidth, int bufferHeight,
                            bool bottomUp, int x, int y, int w, int h);

// 8-bit RGB PNG files; each 5-bit channel is widened exactly and narrowed back by reading.
bool writeRgb555Png(const std::string& path, const Rgb555Image& image);
bool readRgb555Png(const std::string& path, Rgb555Image& image);

// Takes image as the golden at path: writes it only when the file there does not hold these
// pixels already (missing, unreadable, another size or another picture), so that a golden
// whose picture is unchanged keeps its bytes whatever encoder wrote them.
enum class GoldenRefresh { Unchanged, Written, Failed };
GoldenRefresh refreshGoldenPng(const std::string& path, const Rgb555Image& image);

// Where a golden lives: <source>/tests/golden/<suite>/<name>.png.
std::string goldenPath(const std::string& suite, const std::string& name);

// Use as EXPECT_TRUE(matchesGolden("suite", "name", image)).
testing::AssertionResult matchesGolden(const std::string& suite, const std::string& name,
                                       const Rgb555Image& image);
testing::AssertionResult matchesGolden(const std::string& suite, const std::string& name,
                                       const qv::Surface& surface);

}  // namespace qvtest
