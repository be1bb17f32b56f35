// The 16-bit back buffer of one system window: RGB555, bottom-up rows, a clip and an origin
// for the primitives, and a lock counter that batches everything drawn inside a bracket
// into one copy of its bounding box to the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Platform.h"

namespace qv {

using Colour = std::uint16_t;

constexpr Colour kWhite = 0x7FFF;
constexpr Colour kNearBlack = 0x0421;  // opaque black: 0 is the transparent key

struct SurfaceCorners {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct SurfaceArea {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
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
    bool hasBitmap() const { return !pixels_.empty(); }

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

    Colour* surfacePixelAddress(int x, int y);
    int surfaceRowDirection() const { return 1; }  // bottom-up
    int width() const { return width_; }
    int height() const { return height_; }
    const Colour* pixels() const { return pixels_.data(); }
    plat::WindowHandle window() const { return window_; }

    void clearSurface();

private:
    plat::WindowHandle window_ = 0;
    std::vector<Colour> pixels_;
    int rasterMode_ = 0;
    Colour fillColour_ = 0;
    Colour secondColour_ = 0;
    int glyphMode_ = 4;
    Colour glyphColour_ = 0;
    Colour glyphBackground_ = 0;
    SurfaceCorners clip_{};
    int lockCounter_ = 0;
    SurfaceArea dirty_{};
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
