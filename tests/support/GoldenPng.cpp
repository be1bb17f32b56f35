/*
 * Pictures are cut out of 16-bit pixel buffers into top-down images, which are stored as PNG files
 * and compared with the checked-in ones. Surfaces go through the same buffer routine as raw
 * memory, so clipping and row order are handled in one place. A comparison either refreshes the
 * golden or reads it and counts differing pixels, depending on the update switch. Bit 15 takes no
 * part in any comparison here, since the PNG form cannot carry it.
 */
#include "tests/support/GoldenPng.h"

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "engine/Surface.h"
#include "tests/support/Golden.h"

namespace qvtest {
namespace {

// Repeats the top bits in the low ones so that the range fills 0 to 255: 31 becomes 248 | 7 = 255,
// and 16 becomes 128 | 4 = 132. Shifting right by 3 gives the five bits back, which the reader
// relies on.
std::uint8_t widen(unsigned five) { return static_cast<std::uint8_t>((five << 3) | (five >> 2)); }

}  // namespace

Rgb555Image imageFromBuffer(const std::uint16_t* pixels, int bufferWidth, int bufferHeight,
                            bool bottomUp, int x, int y, int w, int h) {
    // A negative width or height becomes 0, which gives an empty picture. The pixels start at 0,
    // and that is what positions skipped below keep.
    Rgb555Image image(std::max(w, 0), std::max(h, 0));
    if (pixels == nullptr) return image;
    for (int row = 0; row < image.height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= bufferHeight) continue;
        // y counts from the top of the picture. In a bottom-up buffer 100 rows high, picture row 0
        // is memory row 99 and row 99 is memory row 0.
        const int memoryRow = bottomUp ? bufferHeight - 1 - sy : sy;
        for (int col = 0; col < image.width; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= bufferWidth) continue;
            image.pixels[static_cast<std::size_t>(row) * image.width + col] =
                pixels[static_cast<std::size_t>(memoryRow) * bufferWidth + sx];
        }
    }
    return image;
}

Rgb555Image imageFromSurface(const qv::Surface& surface, int x, int y, int w, int h) {
    // Surface memory is read as bottom-up here, so the result comes out with its top row first.
    return imageFromBuffer(surface.pixels(), surface.width(), surface.height(), true, x, y, w, h);
}

Rgb555Image imageFromSurface(const qv::Surface& surface) {
    return imageFromSurface(surface, 0, 0, surface.width(), surface.height());
}

bool writeRgb555Png(const std::string& path, const Rgb555Image& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<std::uint8_t> rgb(image.pixels.size() * 3);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned c = image.pixels[i];
        // Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; the mask on red also
        // drops bit 15.
        rgb[i * 3] = widen((c >> 10) & 31);
        rgb[i * 3 + 1] = widen((c >> 5) & 31);
        rgb[i * 3 + 2] = widen(c & 31);
    }
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. An error here is not reported by itself; if the
    // folder is missing, the write below fails and returns false.
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The 0 after the path says the samples are already 8-bit; the 0 after the data is the row
    // stride, meaning rows packed without padding, as rgb is laid out.
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr);
    png_image_free(&png);
    return ok != 0;
}

bool readRgb555Png(const std::string& path, Rgb555Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return false;
    // Has to be set between the two read calls: it makes libpng convert whatever the file holds to
    // 8-bit RGB, and PNG_IMAGE_SIZE depends on it.
    png.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        png_image_free(&png);
        return false;
    }
    // The caller's image is replaced only once the whole file has been decoded, so a failed read
    // leaves it as it was.
    image = Rgb555Image(static_cast<int>(png.width), static_cast<int>(png.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<std::uint16_t>(((rgb[i * 3] >> 3) << 10) |
                                                     ((rgb[i * 3 + 1] >> 3) << 5) | (rgb[i * 3 + 2] >> 3));
    }
    png_image_free(&png);
    return true;
}

namespace {

bool samePixels(const Rgb555Image& a, const Rgb555Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if ((a.pixels[i] & 0x7FFF) != (b.pixels[i] & 0x7FFF)) return false;
    }
    return true;
}

}  // namespace

GoldenRefresh refreshGoldenPng(const std::string& path, const Rgb555Image& image) {
    Rgb555Image present;
    // A failed read counts as a difference, so a missing or damaged golden falls through to the
    // write.
    if (readRgb555Png(path, present) && samePixels(present, image)) return GoldenRefresh::Unchanged;
    return writeRgb555Png(path, image) ? GoldenRefresh::Written : GoldenRefresh::Failed;
}

std::string goldenPath(const std::string& suite, const std::string& name) {
    return goldenFilePath(suite, name + ".png");
}

testing::AssertionResult matchesGolden(const std::string& suite, const std::string& name,
                                       const Rgb555Image& image) {
    const std::string golden = goldenPath(suite, name);
    // In update mode a differing picture is a success once written; only a failed write fails the
    // test.
    if (goldenUpdateRequested()) {
        switch (refreshGoldenPng(golden, image)) {
            case GoldenRefresh::Unchanged: return testing::AssertionSuccess() << "golden unchanged: " << golden;
            case GoldenRefresh::Written: return testing::AssertionSuccess() << "golden written: " << golden;
            case GoldenRefresh::Failed: break;
        }
        return testing::AssertionFailure() << "could not write golden " << golden;
    }
    Rgb555Image expected;
    // A golden that cannot be read fails the test instead of being created, so a new one needs an
    // explicit update run.
    if (!readRgb555Png(golden, expected)) {
        const std::string actual = goldenActualPath(suite, name + ".png");
        writeRgb555Png(actual, image);
        return testing::AssertionFailure()
               << "no golden " << golden << " (actual picture written to " << actual
               << "; run with QV_UPDATE_GOLDEN=1 to make it)";
    }
    std::ostringstream report;
    // Sizes are compared first, because the pixel loop uses the same coordinates in both pictures
    // and would read outside a smaller golden.
    bool same = expected.width == image.width && expected.height == image.height;
    if (!same) {
        report << "size " << image.width << "x" << image.height << ", golden " << expected.width
               << "x" << expected.height;
    } else {
        long differing = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if ((image.at(x, y) & 0x7FFF) == (expected.at(x, y) & 0x7FFF)) continue;
                // The scan goes row by row from the top, so the position kept is the topmost
                // difference, and the leftmost within that row.
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        if (differing != 0) {
            same = false;
            // The values are printed without the mask, so the actual one may show bit 15 although
            // it did not count as a difference.
            report << differing << " pixels differ; first at (" << firstX << ", " << firstY
                   << "): 0x" << std::hex << image.at(firstX, firstY) << ", golden 0x"
                   << expected.at(firstX, firstY) << std::dec;
        }
    }
    if (same) return testing::AssertionSuccess();
    const std::string actual = goldenActualPath(suite, name + ".png");
    writeRgb555Png(actual, image);
    return testing::AssertionFailure() << suite << "/" << name << ": " << report.str()
                                       << " (actual picture: " << actual << ")";
}

testing::AssertionResult matchesGolden(const std::string& suite, const std::string& name,
                                       const qv::Surface& surface) {
    return matchesGolden(suite, name, imageFromSurface(surface));
}

}  // namespace qvtest
