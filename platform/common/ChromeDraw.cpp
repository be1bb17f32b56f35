/*
 * Computes with pixel rectangles and paints them in plain colours. Painting is limited to the
 * canvas's clip, by intersect in fill and by contains in plot, so the clip itself must lie within
 * the picture. A rectangle without width or height counts as empty.
 */
#include "ChromeDraw.h"

#include <algorithm>

namespace plat::chrome {

// Right and bottom borders are exclusive: x 10 with width 5 covers 10 to 14.
bool contains(const PixelRect& r, int x, int y) {
    return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

PixelRect unite(const PixelRect& a, const PixelRect& b) {
    // An empty rectangle must not stretch the result towards its position.
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int x1 = std::min(a.x, b.x), y1 = std::min(a.y, b.y);
    const int x2 = std::max(a.x + a.w, b.x + b.w), y2 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
    const int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
    if (x2 <= x1 || y2 <= y1) return PixelRect{};
    return PixelRect{x1, y1, x2 - x1, y2 - y1};
}

void fill(const PixelCanvas& canvas, const PixelRect& area, std::uint32_t colour) {
    const PixelRect r = intersect(area, canvas.clip);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.stride;
        std::fill(row + r.x, row + r.x + r.w, colour);
    }
}

void edge(const PixelCanvas& canvas, const PixelRect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
    // One pixel short, as is the left side, because the top-right and bottom-left corners belong
    // to the bottomRight colour.
    fill(canvas, {r.x, r.y, r.w - 1, 1}, topLeft);
    fill(canvas, {r.x, r.y, 1, r.h - 1}, topLeft);
    fill(canvas, {r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    fill(canvas, {r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
}

void plot(const PixelCanvas& canvas, int x, int y, std::uint32_t colour) {
    if (contains(canvas.clip, x, y)) canvas.pixels[static_cast<std::ptrdiff_t>(y) * canvas.stride + x] = colour;
}

}  // namespace plat::chrome
