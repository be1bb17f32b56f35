#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/Headless.h"

namespace plat {

// Frames are written for the scripts and the tests, which compare them pixel by pixel, not for
// keeping: deflate's fastest level without row filters is the cheapest setting that still
// compresses (the stored level makes files some twelve times larger, which the goldens would
// carry); its files are about a fifth larger than the library's default settings make, in a
// quarter of their time (the game's pictures hold few colours, which filters do not help).
bool writePng(const std::string& path, const std::uint32_t* pixels, int width, int height) {
    if (pixels == nullptr || width <= 0 || height <= 0 || width > 0x7FFFFFFF / 3) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // One row at a time: a whole picture's copy would cost more than the row loop.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    volatile bool written = false;
    // The library reports its errors by a jump back here; nothing above holds what it would skip.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            std::uint8_t* to = row.data();
            for (int x = 0; x < width; ++x, to += 3) {
                to[0] = static_cast<std::uint8_t>(source[x] >> 16);
                to[1] = static_cast<std::uint8_t>(source[x] >> 8);
                to[2] = static_cast<std::uint8_t>(source[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    const bool closed = std::fclose(file) == 0;
    if (!(written && closed)) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

bool writePng(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    return writePng(path, pixels.data(), width, height);
}

}  // namespace plat
