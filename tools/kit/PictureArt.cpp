/*
 * Draws the kit's pictures on an off-screen engine surface of 16-bit RGB555 pixels and copies them
 * out as plain pixel rows. An Art starts transparent, and its drawing methods change the surface
 * in call order, so a fill belongs before the texture, bevel and captions that lie on it, and
 * corner rounding near the end. Colours are worked out in 8 bits per channel as Rgb and pass
 * through colourOf on their way to the surface. The value 0 means transparent throughout, which is
 * why opaque drawing swaps it for the near-black colour.
 */
#include "tools/kit/PictureArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Fonts.h"
#include "platform/Cp932.h"

namespace kit {

namespace {

int clamp8(int v) { return std::clamp(v, 0, 255); }

// A small, fixed hash: the same picture on every build.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, so the result depends on x, y and seed
    // alone. The shifts carry high bits down into the low ones, which the callers take with % or a
    // mask.
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return h;
}

// Smooth noise 0..1 on a lattice of the given cell size that wraps every period pixels, so
// a tile of period x period repeats without a seam.
double latticeNoise(int x, int y, int cell, int period, std::uint32_t seed) {
    // With a period of 32 and a cell of 8 there are 4 cells. At x = 31, cx is 3 and its right-hand
    // corner is (3 + 1) % 4 = 0, the corner that x = 0 starts from, so the two edges meet.
    const int cells = std::max(1, period / cell);
    const int cx = x / cell, cy = y / cell;
    const double fx = static_cast<double>(x % cell) / cell, fy = static_cast<double>(y % cell) / cell;
    auto corner = [&](int i, int j) {
        return (hash(static_cast<std::uint32_t>((cx + i) % cells), static_cast<std::uint32_t>((cy + j) % cells), seed) &
                0xFFFF) / 65535.0;
    };
    // The curve 3t² - 2t³ is flat at 0 and 1, so the slope does not jump where one cell passes
    // into the next.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace

// Each channel is clamped and loses its low three bits: {255, 128, 0} gives 31, 16, 0, or 0x7E00.
// Any colour with all channels below 8 comes out as 0 and is replaced, since 0 would punch a hole.
qv::Colour colourOf(Rgb c) {
    const auto v = static_cast<qv::Colour>(((clamp8(c.r) >> 3) << 10) | ((clamp8(c.g) >> 3) << 5) |
                                           (clamp8(c.b) >> 3));
    return v == 0 ? qv::kNearBlack : v;
}

// Rounds to the nearest value, so halfway from 0 to 255 is 128. t is not limited here; a result
// outside 0-255 is clamped later by colourOf.
Rgb mix(Rgb a, Rgb b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
Rgb lighter(Rgb c, double t) { return mix(c, {255, 255, 255}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

bool parseRgb(const std::string& text, Rgb& out) {
    int r = -1, g = -1, b = -1;
    char tail = 0;
    // The %c catches anything after the third number: "1,2,3" converts 3 items and passes,
    // "1,2,3x" converts 4 and is refused. out is left as it was on failure.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &tail) != 3) return false;
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
    out = {r, g, b};
    return true;
}

Art::Art(int w, int h)
    : width_(w), height_(h), surface_(std::make_unique<qv::Surface>()),
      canvas_(std::make_unique<qv::TextCanvas>()) {
    // The size has to be set before the bitmap is made from it, and the canvas is attached once
    // the bitmap exists. The surface is declared before the canvas in the class, so the canvas is
    // destroyed first and does not outlive what it is attached to.
    surface_->setSurfaceSize(w, h);
    surface_->createSurfaceBitmap();
    canvas_->attachCanvasToSurface(*surface_);
    surface_->clearSurface();
}

void Art::set(int x, int y, qv::Colour c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !surface_->hasBitmap()) return;
    *surface_->surfacePixelAddress(x, y) = c;
}

qv::Colour Art::at(int x, int y) const {
    // A point outside the picture reads as transparent, so texture skips it without a bounds test
    // of its own.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !surface_->hasBitmap()) return 0;
    return *surface_->surfacePixelAddress(x, y);
}

void Art::fill(int x, int y, int w, int h, Rgb c) { fill(x, y, w, h, colourOf(c)); }

void Art::fill(int x, int y, int w, int h, qv::Colour v) {
    // Clips the columns once and the rows in the loop: x = -2 with w = 5 fills columns 0 to 2. A
    // size of zero or less draws nothing.
    const int x1 = std::max(x, 0), x2 = std::min(x + w, width_);
    if (x1 >= x2 || !surface_->hasBitmap()) return;
    for (int j = std::max(y, 0); j < std::min(y + h, height_); ++j) {
        std::fill_n(surface_->surfacePixelAddress(x1, j), x2 - x1, v);
    }
}

void Art::verticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom) {
    for (int j = 0; j < h; ++j) {
        // Dividing by h - 1 makes the last row exactly the bottom colour: five rows take t = 0,
        // 0.25, 0.5, 0.75 and 1. A single row takes the top colour and avoids a division by zero.
        const Rgb c = mix(top, bottom, h > 1 ? static_cast<double>(j) / (h - 1) : 0.0);
        fill(x, y + j, w, 1, c);
    }
}

void Art::outline(int x, int y, int w, int h, Rgb c) { bevel(x, y, w, h, c, c); }

void Art::bevel(int x, int y, int w, int h, Rgb light, Rgb dark) {
    // The dark sides are laid after the light ones, so the top-right and bottom-left corner pixels
    // end up dark.
    fill(x, y, w, 1, light);
    fill(x, y, 1, h, light);
    fill(x, y + h - 1, w, 1, dark);
    fill(x + w - 1, y, 1, h, dark);
}

void Art::texture(int x, int y, int w, int h, const std::string& kind, std::uint32_t seed) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const qv::Colour c = at(i, j);
            // Transparent pixels stay transparent, so a texture can follow the cutting of a shape.
            if (c == 0) continue;
            int step = 0;
            if (kind == "felt") {
                // Fine fibres: single pixels a level lighter or darker.
                const std::uint32_t v = hash(static_cast<std::uint32_t>(i - x), static_cast<std::uint32_t>(j - y), seed) % 16;
                // Noise is taken from the position within the area, not the picture, so the same
                // area size and seed give the same grain wherever it lies. About one pixel in 16
                // goes up a level and one in 16 down.
                step = v == 0 ? 1 : v == 1 ? -1 : 0;
            } else if (kind == "wood") {
                // Grain along the rows, the lines wavering slowly.
                // Whole waves over the height, so that a tile repeats without a seam.
                const double n = latticeNoise(i - x, j - y, 8, std::max(8, w), seed);
                // A height of 32 holds 32 / 6 = 5 whole waves, and the noise shifts a line by up
                // to 2.5 rows. The crests above 0.8 darken and the narrower troughs below -0.92
                // lighten.
                const double grain = std::sin(2 * 3.14159265358979 * std::max(1, h / 6) * ((j - y) + n * 2.5) / h);
                step = grain > 0.8 ? -1 : grain < -0.92 ? 1 : 0;
            } else if (kind == "parchment") {
                // Sparse fibres in the paper, fainter than felt.
                const std::uint32_t v = hash(static_cast<std::uint32_t>(i - x), static_cast<std::uint32_t>(j - y), seed) % 29;
                step = v == 0 ? -1 : v == 1 ? 1 : 0;
            }
            if (step == 0) continue;
            int r = (c >> 10) & 31, g = (c >> 5) & 31, b = c & 31;
            r = std::clamp(r + step, 0, 31);
            g = std::clamp(g + step, 0, 31);
            b = std::clamp(b + step, 0, 31);
            const auto v = static_cast<qv::Colour>((r << 10) | (g << 5) | b);
            set(i, j, v == 0 ? qv::kNearBlack : v);
        }
    }
}

void Art::text(int x, int y, const std::string& sjisText, Rgb colour, const Rgb* shadow, int fontPixels) {
    // The 12-pixel font is selected here and restored at the end, so no return may come between
    // the two. The other size prints in the font already in force.
    if (fontPixels == 12) qv::selectFont(qv::kFontGothic12);
    if (shadow != nullptr) {
        canvas_->setTextColour(qv::kRasterTransparent, colourOf(*shadow), 0);
        canvas_->printText(x + 1, y + 1, sjisText.c_str(), qv::kNoTextLimit);
    }
    canvas_->setTextColour(qv::kRasterTransparent, colourOf(colour), 0);
    canvas_->printText(x, y, sjisText.c_str(), qv::kNoTextLimit);
    if (fontPixels == 12) qv::restoreFont();
}

void Art::centredText(int x, int y, int w, int h, const std::string& sjisText, Rgb colour, const Rgb* shadow,
                      int fontPixels) {
    const int tw = textWidth(sjisText, fontPixels);
    // A caption of 10 bytes in the 16-pixel font is 80 wide and starts 10 pixels into an area 100
    // wide. One wider than its area overhangs on both sides. fontPixels also serves as the text
    // height here, so kCondensedFont cannot be passed.
    text(x + (w - tw) / 2, y + (h - fontPixels) / 2, sjisText, colour, shadow, fontPixels);
}

void Art::condensedCentredText(int x, int y, int w, int h, const std::string& sjisText, Rgb colour, const Rgb* shadow) {
    // The text is printed whole into a scratch picture, and each column of the result takes
    // the ink of the four-thirds of a column of it that it covers.
    const int sw = textWidth(sjisText, 16);
    const int tw = textWidth(sjisText, kCondensedFont);
    Art scratch(sw, 16);
    scratch.text(0, 0, sjisText, Rgb{255, 255, 255}, nullptr, 16);
    const int left = x + (w - tw) / 2, top = y + (h - 16) / 2;
    const auto lay = [&](int ox, int oy, Rgb ink) {
        for (int row = 0; row < 16; ++row) {
            for (int col = 0; col < tw; ++col) {
                // Column 1 covers source columns 1.33 to 2.67, two thirds each of columns 1 and 2.
                // Ink in both sums to 1.33, which the factor 0.75 brings to 1; ink in one gives
                // 0.5 and is blended.
                const double from = col * 4.0 / 3.0, to = (col + 1) * 4.0 / 3.0;
                double cover = 0;
                for (int sx = static_cast<int>(from); sx < to && sx < sw; ++sx) {
                    const double part = std::min<double>(to, sx + 1) - std::max<double>(from, sx);
                    if (scratch.at(sx, row) != 0) cover += part;
                }
                cover *= 0.75;
                const int px = ox + col, py = oy + row;
                if (cover <= 0 || px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                const qv::Colour under = at(px, py);
                // Widens 5-bit levels to 8 bits for mix, 16 becoming 131. colourOf turns each
                // level back into itself, so the blend starts from the true background.
                const Rgb base{((under >> 10) & 31) * 255 / 31, ((under >> 5) & 31) * 255 / 31,
                               (under & 31) * 255 / 31};
                // Nearly whole columns take the ink itself, so that the strokes stay crisp.
                set(px, py, cover > 0.7 ? ink : mix(base, ink, cover));
            }
        }
    };
    if (shadow != nullptr) lay(left + 1, top + 1, *shadow);
    lay(left, top, colour);
}

void Art::roundCorners(int radius) {
    for (int j = 0; j < radius; ++j) {
        for (int i = 0; i < radius; ++i) {
            // Measures from the pixel's centre to the centre of the corner's circle. With radius
            // 4, pixel (0, 0) gives 24.5 against 16 and is cleared, while (1, 1) gives 12.5 and
            // stays. The other three corners mirror the result.
            const double dx = radius - i - 0.5, dy = radius - j - 0.5;
            if (dx * dx + dy * dy <= radius * radius) continue;
            set(i, j, qv::Colour{0});
            set(width_ - 1 - i, j, qv::Colour{0});
            set(i, height_ - 1 - j, qv::Colour{0});
            set(width_ - 1 - i, height_ - 1 - j, qv::Colour{0});
        }
    }
}

KitPicture Art::picture() const {
    KitPicture out;
    out.width = width_;
    out.height = height_;
    out.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // Without a bitmap the result still has its full size, with zeroed pixels, so width * height
    // and the pixel count agree.
    if (!surface_->hasBitmap()) return out;
    for (int y = 0; y < height_; ++y) {
        const qv::Colour* row = surface_->surfacePixelAddress(0, y);
        std::copy(row, row + width_, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
    return out;
}

int textWidth(const std::string& sjisText, int fontPixels) {
    // Counts bytes, not characters: a two-byte character is 16 pixels wide in the 16-pixel font.
    // Any other font value, kCondensedFont included, counts 6 per byte.
    return static_cast<int>(sjisText.size()) * (fontPixels == 16 ? 8 : 6);
}

std::string sjis(const std::string& utf8) {
    std::string out;
    if (!plat::utf8ToCp932(utf8, out)) return {};
    return out;
}

}  // namespace kit
