// The 16-bit back buffer of one system window: RGB555, bottom-up rows, a clip and an origin
// for the primitives, and a lock counter that batches everything drawn inside a bracket
// into one copy of its bounding box to the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/Palette.h"
#include "platform/Platform.h"

namespace qv {

// How a primitive combines the colour it brings with the pixel already there.
enum RasterMode : std::int32_t {
    kRasterCopy = 0,
    kRasterXor = 1,
    kRasterAnd = 2,
    kRasterOr = 3,
    kRasterTransparent = 4,  // pictures and line pixels leave the value 0 undrawn
    kRasterInverse = 5,      // fills and pixels in the second colour; glyph colours swapped
};

// The default glyph font lives from the first Surface bound to a window until that window's
// Surface drops its bitmap. The glyph source makes and deletes it; it installs these two
// calls (either may be null) before the first Surface is bound.
struct DefaultGlyphFontHooks {
    void (*create)(plat::WindowHandle owner) = nullptr;
    void (*destroy)() = nullptr;
};
void setDefaultGlyphFontHooks(const DefaultGlyphFontHooks& hooks);
// The window whose Surface made the default glyph font, 0 while none exists.
plat::WindowHandle defaultGlyphFontOwner();

// How many times a Surface has copied part of itself to its window: the movie, which draws
// into the main window beside its Surface, presents only the rows a frame changed while this
// stays as it was.
std::uint64_t surfaceBlitCount();

struct SurfaceCorners {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct SurfaceArea {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

// Gives a surface's buffer (from std::calloc) back.
struct SurfacePixelsFree {
    void operator()(Colour* pixels) const { std::free(pixels); }
};

class Surface {
public:
    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void bindSurfaceToWindow(plat::WindowHandle window, int width, int height, int centre);
    int setSurfaceSize(int width, int height);
    int createSurfaceBitmap();
    void destroySurfaceBitmap();
    bool hasBitmap() const { return pixels_ != nullptr; }

    void fitWindowToClient(int width, int height, int centre);
    void refitWindow(int centre);
    void setBlitsSuspended(int flag) { blitsSuspended_ = flag; }
    int blitsSuspended() const { return blitsSuspended_; }

    void blitToWindow(int x, int y, int w, int h);
    void addDirtyRect(int x, int y, int w, int h);
    // 0 opens a bracket; 1 closes one, and the outermost close copies the dirty area.
    // Returns 1 while a bracket is still open.
    int lockDrawing(int unlock);
    int lockCount() const { return lockCounter_; }
    SurfaceArea dirtyArea() const { return dirty_; }

    void setSurfaceClip(int x1, int y1, int x2, int y2);
    void setSurfaceOrigin(int x, int y) { originX_ = x; originY_ = y; }
    SurfaceCorners clip() const { return clip_; }
    int originX() const { return originX_; }
    int originY() const { return originY_; }

    void setFillState(int mode, Colour colour, Colour second);
    void setRasterMode(int mode) { rasterMode_ = mode; }
    void setSurfaceFillColour(Colour colour) { fillColour_ = colour; }
    void setGlyphColours(int mode, Colour colour, Colour background);
    void setGlyphMode(int mode) { glyphMode_ = mode; }
    void setTilePattern(int rows, const Colour* data);
    void setColourTableEntries(int first, int count, const Colour* colours);

    int rasterMode() const { return rasterMode_; }
    Colour fillColour() const { return fillColour_; }
    Colour secondColour() const { return secondColour_; }
    int glyphMode() const { return glyphMode_; }
    Colour glyphColour() const { return glyphColour_; }
    Colour glyphBackground() const { return glyphBackground_; }
    const Colour* colourTable() const { return colourTable_; }
    const Colour* tile() const { return &tile_[0][0]; }
    // The current line pattern expanded to colours, first pixel first.
    Colour* lineColours() { return lineColours_; }
    const Colour* lineColours() const { return lineColours_; }
    SurfaceCorners fullRect() const { return full_; }

    // The pixel (x, y) of the bottom-up buffer; the caller keeps x and y inside the surface.
    Colour* surfacePixelAddress(int x, int y);
    const Colour* surfacePixelAddress(int x, int y) const;
    int surfaceRowDirection() const { return 1; }  // bottom-up
    // Elements from one row to the row below it.
    std::ptrdiff_t rowStep() const { return -static_cast<std::ptrdiff_t>(width_); }
    int width() const { return width_; }
    int height() const { return height_; }
    // The whole buffer in memory order (bottom row first), null without a bitmap.
    const Colour* pixels() const { return pixels_.get(); }
    Colour* pixels() {
        zeroed_ = false;
        return pixels_.get();
    }
    plat::WindowHandle window() const { return window_; }

    void clearSurface();

private:
    plat::WindowHandle window_ = 0;
    // Made zeroed by calloc, which takes a large buffer fresh from the system without touching it:
    // a buffer that stays black (a hidden window's, or the main window's before anything is
    // drawn) costs no memory. zeroed_ holds while nobody has been handed a pointer that may
    // write into it, so that clearing it again needs no writing.
    std::unique_ptr<Colour[], SurfacePixelsFree> pixels_;
    bool zeroed_ = false;
    int rasterMode_ = 0;
    Colour fillColour_ = 0;
    Colour secondColour_ = 0;
    int glyphMode_ = 4;
    Colour glyphColour_ = 0;
    Colour glyphBackground_ = 0;
    SurfaceCorners clip_{};
    int lockCounter_ = 0;
    SurfaceArea dirty_{};
    Colour lineColours_[16] = {};
    int width_ = 0;
    int height_ = 0;
    SurfaceCorners full_{};
    int originX_ = 0;
    int originY_ = 0;
    int blitsSuspended_ = 0;
    int requestedWidth_ = 0;
    int requestedHeight_ = 0;
    Colour tile_[16][8] = {};
    Colour colourTable_[256] = {};
};

// Rows of the tile pattern last set on any surface (1 to 16).
int tileRowCount();

}  // namespace qv
