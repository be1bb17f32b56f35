// qv-frame-compare GOLDEN ACTUAL: compares two PNG pictures pixel by pixel (as 8-bit RGB,
// whatever their encoding). Exit 0 when they are the same picture, 1 when they differ (what
// differs on standard output), 2 when one cannot be read.
#include <png.h>

#include <cstdio>
#include <vector>

namespace {

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool readPicture(const char* path, Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path) == 0) return false;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    picture.width = image.width;
    picture.height = image.height;
    png_image_free(&image);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qv-frame-compare GOLDEN ACTUAL\n");
        return 2;
    }
    Picture golden, actual;
    for (int i = 1; i <= 2; ++i) {
        if (!readPicture(argv[i], i == 1 ? golden : actual)) {
            std::printf("cannot read %s\n", argv[i]);
            return 2;
        }
    }
    if (golden.width != actual.width || golden.height != actual.height) {
        std::printf("size %ux%u, golden %ux%u\n", actual.width, actual.height, golden.width, golden.height);
        return 1;
    }
    unsigned long differing = 0;
    unsigned firstX = 0, firstY = 0;
    for (unsigned y = 0; y < golden.height; ++y) {
        for (unsigned x = 0; x < golden.width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * golden.width + x) * 3;
            if (golden.rgb[at] == actual.rgb[at] && golden.rgb[at + 1] == actual.rgb[at + 1] &&
                golden.rgb[at + 2] == actual.rgb[at + 2]) {
                continue;
            }
            if (differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (differing == 0) return 0;
    std::printf("%lu pixels differ; the first at (%u, %u)\n", differing, firstX, firstY);
    return 1;
}
