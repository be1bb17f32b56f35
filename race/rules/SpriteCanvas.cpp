/*
 * Copies rectangles of pixels onto a canvas that is either an 8-bit buffer of colour indices or
 * the 16-bit screen. Blits from 8-bit sources meet in blit8, which clips if asked, chooses the
 * destination format and applies a per-pixel operation; on the screen, indices become colours
 * through the table last chosen with selectColourTable. Sources that are already 16-bit go
 * straight to the screen and are ignored on other canvases. The frame stamping wraps each frame of
 * a buffer in a temporary canvas and reuses the same blits, while the silk colouring rewrites
 * indices in place.
 */
#include "race/rules/SpriteCanvas.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <type_traits>

#include "race/rules/RaceColours.h"

namespace qv {
namespace {

// Shared by all canvases. A screen blit reads it once at its start, so a change shows from the
// next blit on and never halfway through one.
std::atomic<int> currentTable{0};

// A blit's rectangle after clipping and the source it starts from; false when nothing shows.
struct Clipped {
    std::int32_t x, y, w, h;
    std::int64_t sourceStart;  // in source pixels
};

// Cuts the rectangle to the clip and moves the source start by what was cut. With a clip from 0
// and a blit at x -30, 50 wide, 20 columns remain and the source starts 30 pixels in.
bool clipBlit(const SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
              std::int32_t stride, Clipped& out) {
    const SpriteRect& k = c.clip;
    if (w <= 0 || h <= 0) return false;
    if (x + w - 1 < k.x || x >= k.x + k.w || y + h - 1 < k.y || y >= k.y + k.h) return false;
    std::int64_t s = 0;
    if (x < k.x) {
        const std::int32_t cut = k.x - x;
        // The min covers a blit that sticks out on both sides: what is left after the left cut may
        // still be wider than the clip.
        w = std::min(w - cut, k.w);
        x = k.x;
        s += cut;
    } else if (x + w > k.x + k.w) {
        w = k.x + k.w - x;
    }
    if (y < k.y) {
        const std::int32_t cut = k.y - y;
        h = std::min(h - cut, k.h);
        y = k.y;
        // A row cut at the top skips a full source stride, not just the visible width.
        s += static_cast<std::int64_t>(stride) * cut;
    } else if (y + h > k.y + k.h) {
        h = k.y + k.h - y;
    }
    out = {x, y, w, h, s};
    // A blit spanning a clip of zero width or height passes the first tests and is rejected here.
    return w > 0 && h > 0;
}

// Rows lie c.width bytes apart without padding, the first row at the start of the buffer.
std::uint8_t* row8(const SpriteCanvas& c, std::int32_t x, std::int32_t y) {
    return static_cast<std::uint8_t*>(c.pixels) + static_cast<std::int64_t>(y) * c.width + x;
}
std::uint16_t* row16(const SpriteCanvas& c, std::int32_t x, std::int32_t y) {
    const std::int64_t step = c.orientation < 0 ? kScreenStride : -kScreenStride;
    return static_cast<std::uint16_t*>(c.pixels) + x + step * y;
}
std::int64_t rowStep16(const SpriteCanvas& c) { return c.orientation < 0 ? kScreenStride : -kScreenStride; }

// The 8-bit pixel operation that copies the source byte as it is (below).
struct CopyByte {
    void operator()(std::uint8_t& d, std::uint8_t s) const { d = s; }
};
template <typename Op8>
constexpr bool kCopiesBytes = std::is_same_v<Op8, CopyByte>;

// Every 8-bit source blit: op(destination pixel, source byte) on each pixel of the clipped
// rectangle, or unclipped when asked.
template <typename Op8, typename Op16>
void blit8(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint8_t* source,
           std::int32_t stride, bool clipped, Op8 op8, Op16 op16) {
    // Unclipped blits write the rectangle as given, so the caller must keep it inside the canvas.
    if (c.pixels == nullptr || source == nullptr) return;
    // Has to come before clipping, which multiplies the stride by the rows cut at the top.
    if (stride == kFullStride) stride = w;
    Clipped r{x, y, w, h, 0};
    if (clipped) {
        if (!clipBlit(c, x, y, w, h, stride, r)) return;
    } else if (w <= 0 || h <= 0) {
        return;
    }
    const std::uint8_t* s = source + r.sourceStart;
    if (c.isScreen()) {
        // The reference is taken once, so all rows of the blit use the same colours.
        const ColourTable& table = raceColourTable(currentTable.load(std::memory_order_relaxed));
        std::uint16_t* d = row16(c, r.x, r.y);
        const std::int64_t step = rowStep16(c);
        for (std::int32_t j = 0; j < r.h; ++j, d += step, s += stride) {
            for (std::int32_t i = 0; i < r.w; ++i) op16(d[i], s[i], table);
        }
    } else if constexpr (kCopiesBytes<Op8>) {
        // A plain copy moves whole rows: the scrolling layers are most of a race frame.
        std::uint8_t* d = row8(c, r.x, r.y);
        // memmove, unlike memcpy, allows a source row to overlap the row it is copied to.
        for (std::int32_t j = 0; j < r.h; ++j, d += c.width, s += stride) std::memmove(d, s, r.w);
    } else {
        std::uint8_t* d = row8(c, r.x, r.y);
        for (std::int32_t j = 0; j < r.h; ++j, d += c.width, s += stride) {
            for (std::int32_t i = 0; i < r.w; ++i) op8(d[i], s[i]);
        }
    }
}

// The pixel operations are objects, not functions, so that each blit's row loop is compiled with
// its operation inline: a call per pixel would cost the scene's frame most of its time.
constexpr CopyByte copy8;
constexpr auto copy16 = [](std::uint16_t& d, std::uint8_t s, const ColourTable& t) { d = t[s]; };
// Index 0 is the transparent one: the destination keeps its pixel. The copy operations above write
// index 0 like any other.
constexpr auto sprite8 = [](std::uint8_t& d, std::uint8_t s) {
    if (s != 0) d = s;
};
constexpr auto sprite16 = [](std::uint16_t& d, std::uint8_t s, const ColourTable& t) {
    if (s != 0) d = t[s];
};

}  // namespace

// The width doubles as the row length in row8, so it must match the buffer. The canvas does not
// own the pixels, and the clip takes the canvas's full size, starting at clipX, clipY.
void initSpriteCanvas(SpriteCanvas& c, std::int32_t width, std::int32_t height, void* pixels, std::int32_t orientation,
                      std::int32_t mode, std::int32_t clipX, std::int32_t clipY) {
    c.pixels = pixels;
    c.width = width;
    c.height = height;
    c.clip = {clipX, clipY, width, height};
    c.orientation = orientation;
    c.mode = mode;
}

// A number out of range is ignored and the current table stays in use.
void selectColourTable(int k) {
    if (k >= 0 && k < kColourTableCount) currentTable = k;
}
int currentColourTableNumber() { return currentTable.load(); }

void blitOpaque(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const std::uint8_t* source, std::int32_t stride) {
    blit8(c, x, y, w, h, source, stride, true, copy8, copy16);
}

// w is the cell's width and also the sheet's row length, so cells are stacked vertically: with w
// 40, sy 72 starts 2880 bytes in.
void blitSheetCell(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t sx,
                   std::int32_t sy, const std::uint8_t* sheet) {
    blitOpaque(c, x, y, w, h, sheet + sx + static_cast<std::int64_t>(w) * sy, w);
}

void blitOpaqueStrided(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                       const std::uint8_t* base, std::int32_t stride, std::int32_t offset) {
    blitOpaque(c, x, y, w, h, base + offset, stride);
}

void blitSprite(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const std::uint8_t* source) {
    blit8(c, x, y, w, h, source, w, true, sprite8, sprite16);
}

// Draws like blitSprite while swapping three source indices for shades of the colour. Kind 2
// replaces 149 to 151, the others 152 to 154; kind 1 takes its shades from racingColourShade, the
// rest from bracketColourShade.
void blitRecoloured(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    const std::uint8_t* source, int kind, std::uint32_t colour) {
    // The swap exists only for 8-bit canvases, so screens are turned away here and the sprite16
    // passed below just completes the call.
    if (kind < 0 || kind > 3 || c.isScreen()) return;
    // The three source indices (dark, middle, light) and the shades that replace them.
    const bool secondSilk = kind == 2;
    const std::uint8_t from[3] = {static_cast<std::uint8_t>(secondSilk ? 151 : 154),
                                  static_cast<std::uint8_t>(secondSilk ? 150 : 153),
                                  static_cast<std::uint8_t>(secondSilk ? 149 : 152)};
    std::uint8_t to[3];
    for (int s = 0; s < 3; ++s) to[s] = kind == 1 ? racingColourShade(colour, s) : bracketColourShade(colour, s);
    const bool hole = kind == 3;
    blit8(
        c, x, y, w, h, source, w, true,
        [&](std::uint8_t& d, std::uint8_t s) {
            if (s == 0) return;
            // Writes index 0 rather than skipping the pixel: this erases what the canvas held
            // there, and a later sprite blit of the result treats the spot as transparent.
            if (hole && s == 148) {
                d = 0;
                return;
            }
            for (int k = 0; k < 3; ++k) {
                if (s == from[k]) {
                    d = to[k];
                    return;
                }
            }
            d = s;
        },
        sprite16);
}

// Draws a picture w wide, rotated left by split, which must be from 0 to w - 1. With w 800 and
// split 300, columns 300 to 799 land at x and columns 0 to 299 at x + 500. Both pieces keep w as
// their stride.
void blitWrapped(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t split,
                 const std::uint8_t* source) {
    blitOpaqueStrided(c, x, y, w - split, h, source, w, split);
    if (split != 0) blitOpaqueStrided(c, x + w - split, y, split, h, source, w, 0);
}

// Same two pieces as blitWrapped, but without clipping: the whole rectangle must lie on the
// canvas.
void blitWrappedTransparent(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                            std::int32_t split, const std::uint8_t* source) {
    blit8(c, x, y, w - split, h, source + split, w, false, sprite8, sprite16);
    if (split != 0) blit8(c, x + w - split, y, split, h, source, w, false, sprite8, sprite16);
}

// Reads without clipping, so the rectangle must lie inside the canvas. The buffer needs w * h
// bytes, packed without gaps, and is left untouched for a screen or an empty canvas.
void copyFromCanvas(const SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                    std::uint8_t* buffer) {
    if (c.pixels == nullptr || c.isScreen()) return;
    for (std::int32_t j = 0; j < h; ++j) std::copy_n(row8(c, x, y + j), w, buffer + static_cast<std::int64_t>(j) * w);
}

// No colour table is involved, since the source already holds screen pixels. Stride counts pixels,
// not bytes.
void blitPixels(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                const std::uint16_t* source, std::int32_t stride) {
    if (c.pixels == nullptr || source == nullptr || !c.isScreen()) return;
    if (stride == kFullStride) stride = w;
    Clipped r{};
    if (!clipBlit(c, x, y, w, h, stride, r)) return;
    const std::uint16_t* s = source + r.sourceStart;
    std::uint16_t* d = row16(c, r.x, r.y);
    for (std::int32_t j = 0; j < r.h; ++j, d += rowStep16(c), s += stride) std::copy_n(s, r.w, d);
}

// Here the value 0 of a 16-bit pixel marks transparency, and source rows are always w pixels
// apart.
void blitPixelsTransparent(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                           const std::uint16_t* source) {
    if (c.pixels == nullptr || source == nullptr || !c.isScreen()) return;
    Clipped r{};
    if (!clipBlit(c, x, y, w, h, w, r)) return;
    const std::uint16_t* s = source + r.sourceStart;
    std::uint16_t* d = row16(c, r.x, r.y);
    for (std::int32_t j = 0; j < r.h; ++j, d += rowStep16(c), s += w) {
        for (std::int32_t i = 0; i < r.w; ++i) {
            if (s[i] != 0) d[i] = s[i];
        }
    }
}

// Kind -1 selects the plain sprite path, where the colour is not used.
void stampSpriteFrames(std::int32_t frameW, std::int32_t frameH, std::int32_t count, std::uint8_t* frames,
                       std::int32_t x, std::int32_t y, std::int32_t spriteW, std::int32_t spriteH,
                       const std::uint8_t* sprites) {
    stampRecolouredFrames(frameW, frameH, count, frames, x, y, spriteW, spriteH, sprites, -1, 0);
}

// Sprite i is drawn over frame i, at the same x, y in each; both arrays must hold count images
// back to back. What a frame already contains stays visible through transparent pixels.
void stampRecolouredFrames(std::int32_t frameW, std::int32_t frameH, std::int32_t count, std::uint8_t* frames,
                           std::int32_t x, std::int32_t y, std::int32_t spriteW, std::int32_t spriteH,
                           const std::uint8_t* sprites, int kind, std::uint32_t colour) {
    const std::int64_t frameBytes = static_cast<std::int64_t>(frameW) * frameH;
    const std::int64_t spriteBytes = static_cast<std::int64_t>(spriteW) * spriteH;
    if (frameBytes <= 0 || spriteBytes <= 0) return;
    for (std::int32_t i = 0; i < count; ++i) {
        SpriteCanvas frame;
        // The clip is exactly one frame, so a sprite hanging over the edge is cut instead of
        // spilling into the neighbouring frame.
        initSpriteCanvas(frame, frameW, frameH, frames + i * frameBytes, -1, 0, 0, 0);
        if (kind < 0) {
            blitSprite(frame, x, y, spriteW, spriteH, sprites + i * spriteBytes);
        } else {
            blitRecoloured(frame, x, y, spriteW, spriteH, sprites + i * spriteBytes, kind, colour);
        }
    }
}

// Works in place, so the placeholders are lost: colouring the same picture differently needs a
// fresh copy of its pixels.
void applySilkColours(std::uint8_t* pixels, std::uint32_t count, std::uint32_t colour1, std::uint32_t colour2,
                      std::uint32_t bracket) {
    // Placeholder p becomes map[p - 146]: light, middle, dark of each of the three colours.
    std::uint8_t map[9];
    for (int s = 0; s < 3; ++s) {
        // Shades are numbered from dark to light while placeholders run from light to dark, hence
        // 2 - s: placeholder 152 reads map[6], the bracket's shade 2.
        map[s] = racingColourShade(colour1, 2 - s);
        map[3 + s] = racingColourShade(colour2, 2 - s);
        map[6 + s] = bracketColourShade(bracket, 2 - s);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t p = pixels[i];
        // The range test also keeps the index within the nine entries of map; other pixels stay as
        // they are.
        if (p >= kSilk1Light && p <= 154) pixels[i] = map[p - kSilk1Light];
    }
}

}  // namespace qv
