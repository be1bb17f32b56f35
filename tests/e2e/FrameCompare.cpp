// qv-frame-compare GOLDEN ACTUAL [GOLDEN ACTUAL ...]: compares each pair of PNG pictures pixel
// by pixel (as 8-bit RGB, whatever their encoding). One process compares every frame of a run:
// under the sanitizers a process costs more to start and end than a frame costs to compare.
// For each pair that is not the same picture it prints "ACTUAL: what differs". Exit 0 when
// every pair is the same picture, 1 when one differs, 2 when one cannot be read.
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

// 0 when the two are the same picture, 1 when they differ, 2 when one cannot be read.
int comparePair(const char* goldenPath, const char* actualPath) {
    Picture golden, actual;
    for (const char* path : {goldenPath, actualPath}) {
        if (!readPicture(path, path == goldenPath ? golden : actual)) {
            std::printf("%s: cannot read %s as a PNG\n", actualPath, path);
            return 2;
        }
    }
    if (golden.width != actual.width || golden.height != actual.height) {
        std::printf("%s: size %ux%u, golden %ux%u\n", actualPath, actual.width, actual.height, golden.width,
                    golden.height);
        return 1;
    }
    if (golden.rgb == actual.rgb) return 0;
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
    std::printf("%s: %lu pixels differ; the first at (%u, %u)\n", actualPath, differing, firstX, firstY);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: qv-frame-compare GOLDEN ACTUAL [GOLDEN ACTUAL ...]\n");
        return 2;
    }
    int worst = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int result = comparePair(argv[i], argv[i + 1]);
        if (result > worst) worst = result;
    }
    return worst;
}
