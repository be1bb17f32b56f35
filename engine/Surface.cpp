/*
 * Keeps a window's picture in a memory buffer and copies changed parts to the window. Pixels are
 * written through the addresses given out here, and the touched rectangle goes to addDirtyRect,
 * which copies it at once or, inside a lockDrawing bracket, adds it to a box copied at the
 * outermost close. bindSurfaceToWindow stores the size, and createSurfaceBitmap then makes the
 * buffer. The tile row count, blit count and glyph font owner are shared by all surfaces.
 */
#include "engine/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qv {
namespace {
int gTileRowCount = 1;
DefaultGlyphFontHooks gGlyphFontHooks;
plat::WindowHandle gGlyphFontOwner = 0;
std::uint64_t gBlits = 0;
}  // namespace

std::uint64_t surfaceBlitCount() { return gBlits; }

int tileRowCount() { return gTileRowCount; }

void setDefaultGlyphFontHooks(const DefaultGlyphFontHooks& hooks) { gGlyphFontHooks = hooks; }

plat::WindowHandle defaultGlyphFontOwner() { return gGlyphFontOwner; }

Surface::Surface() = default;

Surface::~Surface() { destroySurfaceBitmap(); }

void Surface::bindSurfaceToWindow(plat::WindowHandle window, int width, int height, int centre) {
    // A buffer of the old size must not outlive the new one.
    pixels_.reset();
    window_ = window;
    lockCounter_ = 0;
    // The -1 makes setSurfaceSize store the new size without making a buffer.
    width_ = -1;
    setSurfaceSize(width, height);
    fitWindowToClient(width, height, centre);
    blitsSuspended_ = 0;
    if (gGlyphFontOwner == 0 && window != 0) {
        gGlyphFontOwner = window;
        if (gGlyphFontHooks.create != nullptr) gGlyphFontHooks.create(window);
    }
}

int Surface::setSurfaceSize(int width, int height) {
    const bool hadSize = width_ != -1;
    width_ = width;
    height_ = height;
    if (hadSize) {
        // A new size is a new buffer; the default glyph font stays with its window.
        pixels_.reset();
        return createSurfaceBitmap();
    }
    return 0;
}

// Returns 0 if a buffer exists, a side is not positive or memory runs out. Success resets clip,
// origin, modes and colours, so these must be set again after a size change.
int Surface::createSurfaceBitmap() {
    if (hasBitmap() || width_ <= 0 || height_ <= 0) return 0;
    const auto count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_ = std::unique_ptr<Colour[], SurfacePixelsFree>(static_cast<Colour*>(std::calloc(count, sizeof(Colour))));
    if (!pixels_) return 0;
    zeroed_ = true;
    full_ = {0, 0, width_ - 1, height_ - 1};
    clip_ = full_;
    dirty_ = {width_, height_, 0, 0};
    originX_ = originY_ = 0;
    rasterMode_ = 0;
    glyphMode_ = 0;
    fillColour_ = kWhite;
    glyphColour_ = kWhite;
    secondColour_ = kNearBlack;
    glyphBackground_ = kNearBlack;
    std::fill(std::begin(colourTable_), std::end(colourTable_), Colour{0});
    // The buffer still counts as zeroed, so this writes no pixels and only reports the whole area
    // as dirty.
    clearSurface();
    return 1;
}

void Surface::destroySurfaceBitmap() {
    pixels_.reset();
    if (window_ != 0 && window_ == gGlyphFontOwner) {
        // With the owner cleared, the next window bound makes a new font.
        gGlyphFontOwner = 0;
        if (gGlyphFontHooks.destroy != nullptr) gGlyphFontHooks.destroy();
    }
}

void Surface::fitWindowToClient(int width, int height, int centre) {
    // Kept before the early return, so refitWindow can apply the size once blits are no longer
    // suspended.
    requestedWidth_ = width;
    requestedHeight_ = height;
    if (blitsSuspended_ || window_ == 0 || !plat::hasBackend()) return;
    // The platform sizes the client area exactly, so no measuring loop is needed.
    plat::backend().setClientSize(window_, std::min(width, std::max(width_, 0)),
                                  std::min(height, std::max(height_, 0)), centre == 1);
}

void Surface::refitWindow(int centre) { fitWindowToClient(requestedWidth_, requestedHeight_, centre); }

void Surface::blitToWindow(int x, int y, int w, int h) {
    if (blitsSuspended_ || w == 0 || h == 0 || !hasBitmap() || window_ == 0) return;
    if (!plat::hasBackend()) return;
    // Cut to the surface so a stray rectangle never reads outside the buffer.
    const int x1 = std::max(x, 0), y1 = std::max(y, 0);
    // With x = -10 and w = 100 on a wide enough surface, x1 is 0 and x2 is 90.
    const int x2 = std::min(x + std::min(w, width_), width_);
    const int y2 = std::min(y + std::min(h, height_), height_);
    if (x2 <= x1 || y2 <= y1) return;
    ++gBlits;
    plat::backend().presentPixels(window_, pixels_.get(), width_, height_,
                                  plat::PixelRect{x1, y1, x2 - x1, y2 - y1});
}

void Surface::addDirtyRect(int x, int y, int w, int h) {
    if (w == 0 || h == 0) return;
    if (lockCounter_ == 0) {
        blitToWindow(x, y, w, h);
        return;
    }
    // Grows one axis to cover both spans: start 10, size 20 joined with start 5, length 40 gets
    // size 35 from the new end 45, then size 40 and start 5.
    auto merge = [](std::int32_t& start, std::int32_t& size, int from, int length) {
        if (size == 0) {
            start = from;
            size = length;
            return;
        }
        if (from + length > start + size) size = from + length - start;
        if (from < start) {
            size += start - from;
            start = from;
        }
    };
    merge(dirty_.x, dirty_.w, x, w);
    merge(dirty_.y, dirty_.h, y, h);
}

int Surface::lockDrawing(int unlock) {
    if (unlock == 0) {
        ++lockCounter_;
    } else if (lockCounter_ > 0) {
        // Emptying the box after the copy lets the next bracket start anew; a close with no
        // bracket open is ignored.
        if (--lockCounter_ == 0) {
            blitToWindow(dirty_.x, dirty_.y, dirty_.w, dirty_.h);
            dirty_ = {width_, height_, 0, 0};
        }
    }
    return lockCounter_ > 0 ? 1 : 0;
}

// Corners are inclusive and relative to the present origin; moving the origin later does not move
// the clip.
void Surface::setSurfaceClip(int x1, int y1, int x2, int y2) {
    x1 += originX_;
    y1 += originY_;
    x2 += originX_;
    y2 += originY_;
    clip_.x1 = std::max(x1, 0);
    clip_.y1 = std::max(y1, 0);
    clip_.x2 = std::min(x2, width_ - 1);
    clip_.y2 = std::min(y2, height_ - 1);
}

void Surface::setFillState(int mode, Colour colour, Colour second) {
    rasterMode_ = mode;
    fillColour_ = colour;
    secondColour_ = second;
}

void Surface::setGlyphColours(int mode, Colour colour, Colour background) {
    glyphMode_ = mode;
    glyphColour_ = colour;
    glyphBackground_ = background;
}

void Surface::setTilePattern(int rows, const Colour* data) {
    if (data == nullptr) return;
    // tile_ has 16 rows of 8 colours. Even rows = 0 copies one row, so data needs at least 8
    // colours.
    rows = std::clamp(rows, 1, 16);
    gTileRowCount = rows;
    std::memcpy(tile_, data, static_cast<std::size_t>(rows) * sizeof(tile_[0]));
}

void Surface::setColourTableEntries(int first, int count, const Colour* colours) {
    // Comparing with 256 - first avoids overflow. From 250, 6 entries fit, while 7 leave the table
    // unchanged.
    if (colours == nullptr || first < 0 || count < 0 || first >= 256 || count > 256 - first) return;
    std::copy(colours, colours + count, colourTable_ + first);
}

Colour* Surface::surfacePixelAddress(int x, int y) {
    if (!hasBitmap()) return nullptr;
    // The caller may write through this pointer. Row 0 lies last in memory: at 640 by 480, (5, 0)
    // is element 479 * 640 + 5 = 306565.
    zeroed_ = false;
    return pixels_.get() + x + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_;
}

const Colour* Surface::surfacePixelAddress(int x, int y) const {
    if (!hasBitmap()) return nullptr;
    return pixels_.get() + x + static_cast<std::ptrdiff_t>(height_ - 1 - y) * width_;
}

void Surface::clearSurface() {
    if (!hasBitmap()) return;
    if (!zeroed_) {
        // zeroed_ stays false afterwards, because a pointer handed out earlier may still be
        // written through.
        std::fill_n(pixels_.get(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Colour{0});
    }
    addDirtyRect(0, 0, width_, height_);
}

}  // namespace qv
