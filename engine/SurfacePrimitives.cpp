#include "engine/SurfacePrimitives.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace qv {
namespace {

using i64 = std::int64_t;
__extension__ typedef __int128 i128;  // exact Bresenham state for far-off line ends

// How one colour meets the pixel under it.
enum class Op { Copy, Xor, And, Or, CopyNonZero };

template <Op op>
inline void put(Colour& dst, Colour value) {
    if constexpr (op == Op::Copy) {
        dst = value;
    } else if constexpr (op == Op::Xor) {
        dst ^= value;
    } else if constexpr (op == Op::And) {
        dst &= value;
    } else if constexpr (op == Op::Or) {
        dst |= value;
    } else {
        if (value != 0) dst = value;
    }
}

bool validMode(int mode) { return mode >= kRasterCopy && mode <= kRasterInverse; }

// Pictures, tiles and line pixels: the transparent mode leaves 0 undrawn, inverse copies.
Op pictureOp(int mode) {
    switch (mode) {
        case kRasterXor: return Op::Xor;
        case kRasterAnd: return Op::And;
        case kRasterOr: return Op::Or;
        case kRasterTransparent: return Op::CopyNonZero;
        default: return Op::Copy;
    }
}

// Plotted pixels and solid fills: the transparent mode writes even 0.
Op fillOp(int mode) { return mode == kRasterTransparent ? Op::Copy : pictureOp(mode); }

// Calls f with the op as a compile-time constant, so inner loops carry no switch.
template <class F>
void withOp(Op op, F&& f) {
    switch (op) {
        case Op::Copy: f(std::integral_constant<Op, Op::Copy>{}); break;
        case Op::Xor: f(std::integral_constant<Op, Op::Xor>{}); break;
        case Op::And: f(std::integral_constant<Op, Op::And>{}); break;
        case Op::Or: f(std::integral_constant<Op, Op::Or>{}); break;
        case Op::CopyNonZero: f(std::integral_constant<Op, Op::CopyNonZero>{}); break;
    }
}

// An inclusive rectangle in surface coordinates; 64-bit so that far-off coordinates plus the
// origin and huge sizes never overflow before clipping.
struct Box {
    i64 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Intersection of two rectangles: the larger top-left and the smaller bottom-right corner,
// non-empty only when its centre lies inside both.
bool intersect(const Box& a, const Box& b, Box& out) {
    out = {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
    const i64 cx = (out.x1 + out.x2) / 2;
    const i64 cy = (out.y1 + out.y2) / 2;
    auto inside = [&](const Box& r) { return cx >= r.x1 && cx <= r.x2 && cy >= r.y1 && cy <= r.y2; };
    return inside(a) && inside(b);
}

Box boxOf(const SurfaceCorners& c) { return {c.x1, c.y1, c.x2, c.y2}; }

// The clip, never reaching past the buffer even if the surface changed size under it.
Box drawableArea(const Surface& surface) {
    Box area;
    if (!intersect(boxOf(surface.clip()), boxOf(surface.fullRect()), area)) return {0, 0, -1, -1};
    return area;
}

bool empty(const Box& b) { return b.x1 > b.x2 || b.y1 > b.y2; }

// Clips a w x h area at (x, y) (origin already added) against bounds.
bool clipArea(i64 x, i64 y, i64 w, i64 h, const Box& bounds, Box& out) {
    if (w <= 0 || h <= 0 || empty(bounds)) return false;
    return intersect({x, y, x + w - 1, y + h - 1}, bounds, out);
}

void markBox(Surface& surface, const Box& b) {
    surface.addDirtyRect(static_cast<int>(b.x1), static_cast<int>(b.y1),
                         static_cast<int>(b.x2 - b.x1 + 1), static_cast<int>(b.y2 - b.y1 + 1));
}

// Row y of the bottom-up buffer; the caller keeps y on the surface.
Colour* rowAt(Surface& surface, i64 y) { return surface.surfacePixelAddress(0, static_cast<int>(y)); }
const Colour* rowAt(const Surface& surface, i64 y) {
    return surface.surfacePixelAddress(0, static_cast<int>(y));
}

i64 withOriginX(const Surface& surface, int x) { return static_cast<i64>(x) + surface.originX(); }
i64 withOriginY(const Surface& surface, int y) { return static_cast<i64>(y) + surface.originY(); }

// A one-colour fill of a clipped box.
void fillBox(Surface& surface, const Box& b, Colour colour, Op op) {
    const std::ptrdiff_t step = surface.rowStep();
    const i64 n = b.x2 - b.x1 + 1;
    Colour* row = rowAt(surface, b.y1) + b.x1;
    if (op == Op::Copy) {
        // The first row eight pixels a step (one vector store each), the others copies of it.
        Colour eight[8];
        std::fill_n(eight, 8, colour);
        i64 i = 0;
        for (; i + 8 <= n; i += 8) std::memcpy(row + i, eight, sizeof eight);
        for (; i < n; ++i) row[i] = colour;
        const Colour* first = row;
        const auto bytes = static_cast<std::size_t>(n) * sizeof(Colour);
        for (i64 y = b.y1 + 1; y <= b.y2; ++y) {
            row += step;
            std::memcpy(row, first, bytes);
        }
        return;
    }
    withOp(op, [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        for (i64 y = b.y1; y <= b.y2; ++y, row += step) {
            for (i64 i = 0; i < n; ++i) put<kOp>(row[i], colour);
        }
    });
}

// Line colours of a pattern in the current mode: bit 15 is the first pixel.
void expandLinePattern(Surface& surface, std::uint16_t pattern) {
    const int mode = surface.rasterMode();
    Colour set = surface.fillColour();
    Colour clear = surface.secondColour();
    if (mode == kRasterTransparent) clear = 0;
    if (mode == kRasterInverse) std::swap(set, clear);
    Colour* colours = surface.lineColours();
    for (int i = 0; i < 16; ++i) colours[i] = (pattern & (0x8000u >> i)) ? set : clear;
}

// A horizontal span from (x1, y) to (x2, y), already clipped, pixel i taking line colour i.
void horizontalSpan(Surface& surface, i64 x1, i64 x2, i64 y, Op op) {
    const Colour* colours = surface.lineColours();
    Colour* row = rowAt(surface, y);
    withOp(op, [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        for (i64 x = x1, i = 0; x <= x2; ++x, ++i) put<kOp>(row[x], colours[i & 15]);
    });
}

// A vertical span from (x, y1) down to (x, y2), already clipped.
void verticalSpan(Surface& surface, i64 x, i64 y1, i64 y2, Op op) {
    const Colour* colours = surface.lineColours();
    const std::ptrdiff_t step = surface.rowStep();
    Colour* p = rowAt(surface, y1) + x;
    withOp(op, [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        for (i64 y = y1, i = 0; y <= y2; ++y, ++i, p += step) put<kOp>(*p, colours[i & 15]);
    });
}

// Bresenham's walk along the major axis from (major0, minor0), minor stepping by minorStep,
// restricted to the steps whose major coordinate lies in [majorFrom, majorTo]. The error term
// at the first of those steps is computed directly, so a line with far-off ends costs only
// its clipped length. plot(major, minor, k) gets the step number k for the pattern.
template <class Plot>
void bresenhamWalk(i64 major0, i64 minor0, i64 majorLength, i64 minorLength, int minorStep,
                   i64 majorFrom, i64 majorTo, Plot&& plot) {
    const i64 e0 = majorLength >> 1;
    const i64 kFrom = std::max<i64>(0, majorFrom - major0);
    const i64 kTo = std::min<i64>(majorLength, majorTo - major0);
    if (kFrom > kTo) return;
    // After k steps the walk has moved the minor coordinate m times, m the smallest count that
    // keeps e0 - k * minorLength + m * majorLength at or above 0.
    const i128 owed = static_cast<i128>(kFrom) * minorLength - e0;
    i64 moves = 0;
    if (owed > 0) moves = static_cast<i64>((owed + majorLength - 1) / majorLength);
    i64 error = static_cast<i64>(static_cast<i128>(e0) - static_cast<i128>(kFrom) * minorLength +
                                 static_cast<i128>(moves) * majorLength);
    i64 minor = minor0 + static_cast<i64>(minorStep) * moves;
    for (i64 k = kFrom;; ++k) {
        plot(major0 + k, minor, k);
        if (k == kTo) break;
        error -= minorLength;
        if (error < 0) {
            error += majorLength;
            minor += minorStep;
        }
    }
}

void diagonalLine(Surface& surface, i64 x1, i64 y1, i64 x2, i64 y2, const Box& clip, Op op) {
    Box box;
    if (!intersect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, clip,
                   box)) {
        return;
    }
    const Colour* colours = surface.lineColours();
    const i64 adx = x2 > x1 ? x2 - x1 : x1 - x2;
    const i64 ady = y2 > y1 ? y2 - y1 : y1 - y2;
    withOp(op, [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        auto write = [&](i64 x, i64 y, i64 k) {
            if (x < box.x1 || x > box.x2 || y < box.y1 || y > box.y2) return;
            put<kOp>(*surface.surfacePixelAddress(static_cast<int>(x), static_cast<int>(y)), colours[k & 15]);
        };
        if (adx > ady) {
            // Along x from the left end.
            if (x1 > x2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            bresenhamWalk(x1, y1, adx, ady, y2 > y1 ? 1 : -1, box.x1, box.x2,
                          [&](i64 x, i64 y, i64 k) { write(x, y, k); });
        } else {
            // Down from the top end.
            if (y1 > y2) {
                std::swap(x1, x2);
                std::swap(y1, y2);
            }
            bresenhamWalk(y1, x1, ady, adx, x2 > x1 ? 1 : -1, box.y1, box.y2,
                          [&](i64 y, i64 x, i64 k) { write(x, y, k); });
        }
    });
    markBox(surface, box);
}

// Copies the clipped part of a w-wide source picture whose top-left lies at (x, y).
template <class Source, class Convert>
void drawPicture(Surface& surface, i64 x, i64 y, i64 w, const Box& b, const Source* source,
                 Op op, Convert&& convert, bool skipZeroSource) {
    const std::ptrdiff_t step = surface.rowStep();
    const i64 n = b.x2 - b.x1 + 1;
    const Source* src = source + (b.y1 - y) * w + (b.x1 - x);
    Colour* dst = rowAt(surface, b.y1) + b.x1;
    withOp(op, [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        for (i64 row = b.y1; row <= b.y2; ++row, src += w, dst += step) {
            if (skipZeroSource) {
                i64 i = 0;
                if constexpr (sizeof(Source) == sizeof(Colour)) {
                    // Eight pixels a step through copies of their own, each written back as it
                    // was under a zero source, so that the compiler makes a step of a few vector
                    // operations.
                    for (; i + 8 <= n; i += 8) {
                        Colour from[8];
                        Colour to[8];
                        std::memcpy(from, src + i, sizeof from);
                        std::memcpy(to, dst + i, sizeof to);
                        for (int k = 0; k < 8; ++k) to[k] = from[k] != 0 ? convert(from[k]) : to[k];
                        std::memcpy(dst + i, to, sizeof to);
                    }
                }
                for (; i < n; ++i) {
                    if (src[i] != 0) dst[i] = convert(src[i]);
                }
            } else if constexpr (kOp == Op::Copy && sizeof(Source) == sizeof(Colour)) {
                std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(Colour));
            } else {
                for (i64 i = 0; i < n; ++i) put<kOp>(dst[i], convert(src[i]));
            }
        }
    });
}

// Copies box b of the surface into rows of bufferWidth values starting at out.
void readBox(const Surface& surface, const Box& b, Colour* out, i64 bufferWidth) {
    const std::ptrdiff_t step = surface.rowStep();
    const auto bytes = static_cast<std::size_t>(b.x2 - b.x1 + 1) * sizeof(Colour);
    const Colour* src = rowAt(surface, b.y1) + b.x1;
    for (i64 row = b.y1; row <= b.y2; ++row, src += step, out += bufferWidth) {
        std::memcpy(out, src, bytes);
    }
}

std::vector<Colour>& scratchBuffer() {
    static std::vector<Colour> scratch;
    return scratch;
}

}  // namespace

void plotPixel(Surface& surface, int x, int y) {
    const int mode = surface.rasterMode();
    if (!surface.hasBitmap() || !validMode(mode)) return;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    const Box clip = drawableArea(surface);
    if (px < clip.x1 || px > clip.x2 || py < clip.y1 || py > clip.y2) return;
    const Colour colour = mode == kRasterInverse ? surface.secondColour() : surface.fillColour();
    Colour& pixel = *surface.surfacePixelAddress(static_cast<int>(px), static_cast<int>(py));
    withOp(fillOp(mode), [&](auto o) {
        constexpr Op kOp = decltype(o)::value; put<kOp>(pixel, colour); });
    surface.addDirtyRect(static_cast<int>(px), static_cast<int>(py), 1, 1);
}

void drawSurfaceLine(Surface& surface, int x1, int y1, int x2, int y2, Colour colour,
                     std::uint16_t pattern) {
    surface.setSurfaceFillColour(colour);
    const int mode = surface.rasterMode();
    if (!surface.hasBitmap() || !validMode(mode)) return;
    expandLinePattern(surface, pattern);
    const Box clip = drawableArea(surface);
    if (empty(clip)) return;
    const Op op = pictureOp(mode);
    const i64 ax = withOriginX(surface, x1), ay = withOriginY(surface, y1);
    const i64 bx = withOriginX(surface, x2), by = withOriginY(surface, y2);
    if (ax == bx) {
        if (ax < clip.x1 || ax > clip.x2) return;
        const i64 top = std::max(std::min(ay, by), clip.y1);
        const i64 bottom = std::min(std::max(ay, by), clip.y2);
        if (top > bottom) return;
        verticalSpan(surface, ax, top, bottom, op);
        markBox(surface, {ax, top, ax, bottom});
    } else if (ay == by) {
        if (ay < clip.y1 || ay > clip.y2) return;
        const i64 left = std::max(std::min(ax, bx), clip.x1);
        const i64 right = std::min(std::max(ax, bx), clip.x2);
        if (left > right) return;
        horizontalSpan(surface, left, right, ay, op);
        markBox(surface, {left, ay, right, ay});
    } else {
        diagonalLine(surface, ax, ay, bx, by, clip, op);
    }
}

void fillSurfaceRect(Surface& surface, int x1, int y1, int x2, int y2, Colour colour, int kind) {
    surface.setSurfaceFillColour(colour);
    const int mode = surface.rasterMode();
    if (!surface.hasBitmap() || !validMode(mode)) return;
    if (kind != kFillSolid && kind != kFillOutline && kind != kFillTile) return;
    i64 ax = withOriginX(surface, x1), ay = withOriginY(surface, y1);
    i64 bx = withOriginX(surface, x2), by = withOriginY(surface, y2);
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    const Box rect{ax, ay, bx, by};
    const Box clip = drawableArea(surface);
    Box b;
    if (empty(clip) || !intersect(rect, clip, b)) return;

    if (kind == kFillSolid) {
        fillBox(surface, b, mode == kRasterInverse ? surface.secondColour() : colour, fillOp(mode));
        markBox(surface, b);
        return;
    }
    if (kind == kFillOutline) {
        const Colour edge = mode == kRasterInverse ? surface.secondColour() : colour;
        std::fill_n(surface.lineColours(), 16, edge);
        const Op op = pictureOp(mode);
        // Only the edges the clip left whole; corners belong to two edges.
        if (b.y1 == rect.y1) {
            horizontalSpan(surface, b.x1, b.x2, b.y1, op);
            markBox(surface, {b.x1, b.y1, b.x2, b.y1});
        }
        if (b.x1 == rect.x1) {
            verticalSpan(surface, b.x1, b.y1, b.y2, op);
            markBox(surface, {b.x1, b.y1, b.x1, b.y2});
        }
        if (b.y2 == rect.y2) {
            horizontalSpan(surface, b.x1, b.x2, b.y2, op);
            markBox(surface, {b.x1, b.y2, b.x2, b.y2});
        }
        if (b.x2 == rect.x2) {
            verticalSpan(surface, b.x2, b.y1, b.y2, op);
            markBox(surface, {b.x2, b.y1, b.x2, b.y2});
        }
        return;
    }
    // The tile is anchored to the surface, so neighbouring fills join without a seam.
    const int rows = std::clamp(tileRowCount(), 1, 16);
    const Colour* tile = surface.tile();
    const std::ptrdiff_t step = surface.rowStep();
    Colour* row = rowAt(surface, b.y1);
    withOp(pictureOp(mode), [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        for (i64 y = b.y1; y <= b.y2; ++y, row += step) {
            const Colour* tileRow = tile + (y % rows) * 8;
            for (i64 x = b.x1; x <= b.x2; ++x) put<kOp>(row[x], tileRow[x & 7]);
        }
    });
    markBox(surface, b);
}

void drawSurfacePixels(Surface& surface, int x, int y, int w, int h, const Colour* pixels) {
    const int mode = surface.rasterMode();
    if (!surface.hasBitmap() || !validMode(mode) || pixels == nullptr) return;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    Box b;
    if (!clipArea(px, py, w, h, drawableArea(surface), b)) return;
    drawPicture(surface, px, py, w, b, pixels, pictureOp(mode), [](Colour c) { return c; },
                mode == kRasterTransparent);
    markBox(surface, b);
}

PixelRuns pixelRunsOf(const Colour* pixels, int w, int h) {
    PixelRuns runs;
    if (pixels == nullptr || w <= 0 || h <= 0) return runs;
    runs.rowStarts.reserve(static_cast<std::size_t>(h) + 1);
    const Colour* row = pixels;
    for (int y = 0; y < h; ++y, row += w) {
        runs.rowStarts.push_back(static_cast<std::uint32_t>(runs.spans.size()));
        // Four pixels a step while they are all zero, or all colours.
        const auto four = [row](int at) {
            std::uint64_t v;
            std::memcpy(&v, row + at, sizeof v);
            return v;
        };
        const auto anyZero = [](std::uint64_t v) {
            return ((v - 0x0001000100010001u) & ~v & 0x8000800080008000u) != 0;
        };
        int i = 0;
        while (i < w) {
            while (i + 4 <= w && four(i) == 0) i += 4;
            while (i < w && row[i] == 0) ++i;
            if (i == w) break;
            const int first = i;
            while (i + 4 <= w && !anyZero(four(i))) i += 4;
            while (i < w && row[i] != 0) ++i;
            runs.spans.push_back(static_cast<std::uint32_t>(first));
            runs.spans.push_back(static_cast<std::uint32_t>(i));
        }
    }
    runs.rowStarts.push_back(static_cast<std::uint32_t>(runs.spans.size()));
    return runs;
}

void drawSurfacePixelRuns(Surface& surface, int x, int y, int w, int h, const Colour* pixels, const PixelRuns& runs) {
    if (surface.rasterMode() != kRasterTransparent || h <= 0 ||
        runs.rowStarts.size() != static_cast<std::size_t>(h) + 1) {
        drawSurfacePixels(surface, x, y, w, h, pixels);
        return;
    }
    if (!surface.hasBitmap() || pixels == nullptr) return;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    Box b;
    if (!clipArea(px, py, w, h, drawableArea(surface), b)) return;
    // The picture's columns inside the box.
    const i64 left = b.x1 - px;
    const i64 right = b.x2 - px + 1;
    const std::ptrdiff_t step = surface.rowStep();
    Colour* dst = rowAt(surface, b.y1) + b.x1;
    for (i64 row = b.y1 - py; row <= b.y2 - py; ++row, dst += step) {
        const Colour* src = pixels + row * w;
        const std::uint32_t* span = runs.spans.data() + runs.rowStarts[static_cast<std::size_t>(row)];
        const std::uint32_t* end = runs.spans.data() + runs.rowStarts[static_cast<std::size_t>(row) + 1];
        for (; span != end; span += 2) {
            const i64 first = std::max<i64>(span[0], left);
            const i64 last = std::min<i64>(span[1], right);
            if (first < last) {
                std::memcpy(dst + (first - left), src + first, static_cast<std::size_t>(last - first) * sizeof(Colour));
            }
        }
    }
    markBox(surface, b);
}

void drawSurfaceIndexedPixels(Surface& surface, int x, int y, int w, int h,
                              const std::uint8_t* bytes) {
    const int mode = surface.rasterMode();
    if (!surface.hasBitmap() || !validMode(mode) || bytes == nullptr) return;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    Box b;
    if (!clipArea(px, py, w, h, drawableArea(surface), b)) return;
    const Colour* table = surface.colourTable();
    drawPicture(surface, px, py, w, b, bytes, pictureOp(mode),
                [table](std::uint8_t index) { return table[index]; }, mode == kRasterTransparent);
    markBox(surface, b);
}

namespace {

// Eight pixels of a 1-bit row as colour lanes: all ones where the bit is set, first pixel
// first (the byte's highest bit).
using Lanes = Colour __attribute__((vector_size(16)));
static_assert(sizeof(Lanes) == 8 * sizeof(Colour));

constexpr auto kByteLanes = [] {
    std::array<std::array<Colour, 8>, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        for (unsigned k = 0; k < 8; ++k) table[byte][k] = (byte & (0x80u >> k)) != 0 ? 0xFFFF : 0;
    }
    return table;
}();

Lanes lanesOf(unsigned byte) {
    Lanes lanes;
    std::memcpy(&lanes, kByteLanes[byte].data(), sizeof lanes);
    return lanes;
}

Lanes splat(Colour colour) { return Lanes{} + colour; }

// The set bits of one byte in the glyph colour, clear ones untouched, on eight pixels that
// all lie inside the clip.
void paintSetLanes(Colour* out, unsigned byte, Lanes set) {
    Lanes pixels;
    std::memcpy(&pixels, out, sizeof pixels);
    const Lanes mask = lanesOf(byte);
    pixels = (pixels & ~mask) | (set & mask);
    std::memcpy(out, &pixels, sizeof pixels);
}

// Set bits in one colour, clear bits in the other, on eight pixels inside the clip.
void paintAllLanes(Colour* out, unsigned byte, Lanes clear, Lanes difference) {
    const Lanes pixels = clear ^ (difference & lanesOf(byte));
    std::memcpy(out, &pixels, sizeof pixels);
}

// The clipped part of a one-bit bitmap, n pixels a row from its column col0, set bits in the
// set colour and (kClearDrawn) clear bits in the other, else left untouched. A byte of bits at
// a time: its eight pixels in one step where all of them lie inside the clip, pixel by pixel
// where the clip cuts the byte (or the bitmap's width ends inside it). Without the clear
// colour, empty bytes are passed by.
template <bool kClearDrawn>
void paintBitRows(const std::uint8_t* src, i64 stride, Colour* out, std::ptrdiff_t step, i64 rows,
                  i64 col0, i64 n, Colour set, Colour clear) {
    const Lanes setLanes = splat(set);
    const Lanes clearLanes = splat(clear);
    const Lanes difference = splat(static_cast<Colour>(set ^ clear));
    const auto paintByte = [&](Colour* at, unsigned byte) {
        if constexpr (kClearDrawn) {
            paintAllLanes(at, byte, clearLanes, difference);
        } else if (byte != 0) {
            paintSetLanes(at, byte, setLanes);
        }
    };
    if (col0 % 8 == 0 && n % 8 == 0) {
        // The clip cuts no byte (the common case of a glyph wholly inside it). Every byte is
        // painted, an empty one writing its pixels back as they were: whether a byte of a
        // glyph is empty follows no pattern a branch predictor could learn.
        src += col0 / 8;
        const i64 bytes = n / 8;
        for (i64 row = 0; row < rows; ++row, src += stride, out += step) {
            for (i64 k = 0; k < bytes; ++k) {
                if constexpr (kClearDrawn) {
                    paintAllLanes(out + 8 * k, src[k], clearLanes, difference);
                } else {
                    paintSetLanes(out + 8 * k, src[k], setLanes);
                }
            }
        }
        return;
    }
    const i64 firstByte = col0 / 8;
    const i64 endByte = (col0 + n + 7) / 8;
    for (i64 row = 0; row < rows; ++row, src += stride, out += step) {
        for (i64 k = firstByte; k < endByte; ++k) {
            const unsigned byte = src[k];
            const i64 at = 8 * k - col0;  // the byte's first pixel, from the clip's left
            if (at >= 0 && at + 8 <= n) {
                paintByte(out + at, byte);
                continue;
            }
            const i64 from = std::max<i64>(0, -at), to = std::min<i64>(8, n - at);
            for (i64 q = from; q < to; ++q) {
                const bool on = (byte & (0x80u >> q)) != 0;
                if (on || kClearDrawn) out[at + q] = on ? set : clear;
            }
        }
    }
}

}  // namespace

void drawSurfaceMonoBitmap(Surface& surface, int x, int y, int w, int h,
                           const std::uint8_t* bits) {
    const int mode = surface.glyphMode();
    if (!surface.hasBitmap() || !validMode(mode) || bits == nullptr) return;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    Box b;
    // Most glyphs lie wholly inside a clip that lies inside the buffer: then they are their
    // own clipped box, found without the general clipping.
    const SurfaceCorners c = surface.clip();
    const SurfaceCorners full = surface.fullRect();
    const bool inside = w > 0 && h > 0 && c.x1 >= full.x1 && c.y1 >= full.y1 && c.x2 <= full.x2 &&
                        c.y2 <= full.y2 && px >= c.x1 && py >= c.y1 && px + w - 1 <= c.x2 &&
                        py + h - 1 <= c.y2;
    if (inside) {
        b = {px, py, px + w - 1, py + h - 1};
    } else if (!clipArea(px, py, w, h, drawableArea(surface), b)) {
        return;
    }
    Colour set = surface.glyphColour();
    Colour clear = surface.glyphBackground();
    if (mode == kRasterInverse) std::swap(set, clear);
    const i64 stride = (static_cast<i64>(w) + 7) / 8;
    const std::ptrdiff_t step = surface.rowStep();
    const std::uint8_t* src = bits + (b.y1 - py) * stride;
    Colour* dst = rowAt(surface, b.y1);
    const i64 col0 = b.x1 - px;
    const i64 n = b.x2 - b.x1 + 1;
    // Transparent: set bits in the glyph colour, clear bits untouched.
    const bool clearDrawn = mode != kRasterTransparent;
    const Op op = pictureOp(mode) == Op::CopyNonZero ? Op::Copy : pictureOp(mode);
    if (!clearDrawn || op == Op::Copy) {
        if (clearDrawn) {
            paintBitRows<true>(src, stride, dst + b.x1, step, b.y2 - b.y1 + 1, col0, n, set, clear);
        } else {
            paintBitRows<false>(src, stride, dst + b.x1, step, b.y2 - b.y1 + 1, col0, n, set, clear);
        }
        markBox(surface, b);
        return;
    }
    withOp(op, [&](auto o) {
        constexpr Op kOp = decltype(o)::value;
        for (i64 row = b.y1; row <= b.y2; ++row, src += stride, dst += step) {
            Colour* out = dst + b.x1;
            for (i64 i = 0; i < n;) {
                const i64 col = col0 + i;
                const unsigned byte = src[col >> 3];
                const i64 first = col & 7;
                const i64 last = std::min<i64>(8, first + (n - i));
                for (i64 k = first; k < last; ++k, ++i) put<kOp>(out[i], (byte & (0x80u >> k)) != 0 ? set : clear);
            }
        }
    });
    markBox(surface, b);
}

int readSurfacePixels(const Surface& surface, int x, int y, int w, int h, Colour* buffer) {
    if (!surface.hasBitmap() || buffer == nullptr) return 0;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    Box b;
    if (!clipArea(px, py, w, h, boxOf(surface.fullRect()), b)) return 0;
    readBox(surface, b, buffer + (b.y1 - py) * w + (b.x1 - px), w);
    return 1;
}

void copySurfaceArea(Surface& surface, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    if (!surface.hasBitmap()) return;
    const i64 sx = withOriginX(surface, srcX), sy = withOriginY(surface, srcY);
    const i64 dx = withOriginX(surface, dstX), dy = withOriginY(surface, dstY);
    Box dst;
    if (!clipArea(dx, dy, w, h, drawableArea(surface), dst)) return;
    // The source moves with the clipped destination and must itself lie on the surface.
    const i64 shiftX = sx - dx, shiftY = sy - dy;
    Box src;
    if (!intersect({dst.x1 + shiftX, dst.y1 + shiftY, dst.x2 + shiftX, dst.y2 + shiftY},
                   boxOf(surface.fullRect()), src)) {
        return;
    }
    dst = {src.x1 - shiftX, src.y1 - shiftY, src.x2 - shiftX, src.y2 - shiftY};
    const auto bytes = static_cast<std::size_t>(dst.x2 - dst.x1 + 1) * sizeof(Colour);
    const i64 rows = dst.y2 - dst.y1 + 1;
    // Overlapping areas: a move downwards copies the bottom row first.
    const bool bottomFirst = dst.y1 > src.y1;
    for (i64 i = 0; i < rows; ++i) {
        const i64 r = bottomFirst ? rows - 1 - i : i;
        std::memmove(rowAt(surface, dst.y1 + r) + dst.x1, rowAt(surface, src.y1 + r) + src.x1,
                     bytes);
    }
    markBox(surface, dst);
}

void exchangeSurfacePixels(Surface& surface, int x, int y, int w, int h, Colour* buffer) {
    if (!surface.hasBitmap() || buffer == nullptr) return;
    const i64 px = withOriginX(surface, x), py = withOriginY(surface, y);
    Box onSurface;
    if (!clipArea(px, py, w, h, boxOf(surface.fullRect()), onSurface)) return;
    // What the picture covers, read before drawing; only the part on the surface is kept.
    const i64 sw = onSurface.x2 - onSurface.x1 + 1, sh = onSurface.y2 - onSurface.y1 + 1;
    std::vector<Colour>& scratch = scratchBuffer();
    scratch.resize(static_cast<std::size_t>(sw * sh));
    readBox(surface, onSurface, scratch.data(), sw);
    Box drawn;
    if (clipArea(px, py, w, h, drawableArea(surface), drawn)) {
        drawPicture(surface, px, py, w, drawn, buffer, Op::Copy, [](Colour c) { return c; }, false);
        markBox(surface, drawn);
    }
    const Colour* src = scratch.data();
    Colour* dst = buffer + (onSurface.y1 - py) * w + (onSurface.x1 - px);
    for (i64 row = 0; row < sh; ++row, src += sw, dst += w) {
        std::memcpy(dst, src, static_cast<std::size_t>(sw) * sizeof(Colour));
    }
}

}  // namespace qv
