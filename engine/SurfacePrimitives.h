// The software raster primitives of a Surface: pixels, patterned lines, rectangles, 16-bit
// and 8-bit indexed pictures and 1-bit glyph bitmaps. They write the pixel memory directly.
//
// Every primitive adds the Surface's origin to its coordinates first, clips against the
// Surface's clip rectangle once, applies the raster mode (RasterMode in Surface.h) and marks
// what it changed with addDirtyRect. Nothing is ever written outside the back buffer, whatever
// coordinates and sizes come in; a mode outside 0-5 draws nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Surface.h"

namespace qv {

// Kinds of fillSurfaceRect.
enum FillKind : std::int32_t {
    kFillSolid = 0,
    kFillOutline = 1,  // drawn as four spans with pattern 0xFFFF
    kFillTile = 2,     // the Surface's tile, anchored to surface coordinates
};

// One pixel in the fill colour (the second colour in the inverse mode); marks 1 x 1.
void plotPixel(Surface& surface, int x, int y);

// A line in `colour` (which becomes the fill colour) with a 16-bit pattern, bit 15 first.
// Set bits take the fill colour, clear bits the second colour (mode 4: not drawn; mode 5:
// the two swapped).
void drawSurfaceLine(Surface& surface, int x1, int y1, int x2, int y2, Colour colour,
                     std::uint16_t pattern);

// A rectangle between two inclusive corners in any order; `colour` becomes the fill colour.
// A kind other than FillKind draws nothing.
void fillSurfaceRect(Surface& surface, int x1, int y1, int x2, int y2, Colour colour, int kind);

// A w x h picture of 16-bit colours, rows of w values, top row first.
void drawSurfacePixels(Surface& surface, int x, int y, int w, int h, const Colour* pixels);

// Where a w x h picture of 16-bit colours is not 0, row by row: the pairs {first, end} of its
// runs of colours, left to right, and for each row where its pairs start (h + 1 values).
struct PixelRuns {
    std::vector<std::uint32_t> rowStarts;
    std::vector<std::uint32_t> spans;
};
PixelRuns pixelRunsOf(const Colour* pixels, int w, int h);

// drawSurfacePixels of the same picture in the transparent mode, which leaves its zeros
// undrawn, from its runs (pixelRunsOf): each run is one copy. The Surface's mode is left as it
// is; a picture whose runs are not those of its size draws as drawSurfacePixels.
void drawSurfacePixelRuns(Surface& surface, int x, int y, int w, int h, const Colour* pixels, const PixelRuns& runs);

// A w x h picture of 8-bit indices into the Surface's colour table; in mode 4 index 0 is
// transparent.
void drawSurfaceIndexedPixels(Surface& surface, int x, int y, int w, int h,
                              const std::uint8_t* bytes);

// A w x h 1-bit bitmap (rows of (w + 7) / 8 bytes, most significant bit leftmost, top row
// first) in the glyph mode and glyph colours.
void drawSurfaceMonoBitmap(Surface& surface, int x, int y, int w, int h,
                           const std::uint8_t* bits);

// Copies the area into buffer (w x h values, rows of w), clipped to the whole surface rather
// than the clip; values for the part outside the surface are left as they were. Marks nothing.
// Returns 0 when the area misses the surface, else 1.
int readSurfacePixels(const Surface& surface, int x, int y, int w, int h, Colour* buffer);

// Moves a w x h area from (srcX, srcY) to (dstX, dstY); overlapping areas are moved as a
// whole. The destination is clipped to the clip and the source moves with it; a part whose
// source lies outside the surface is not drawn. Marks the destination.
void copySurfaceArea(Surface& surface, int srcX, int srcY, int w, int h, int dstX, int dstY);

// Draws buffer (a w x h picture, always plain copy, clipped to the clip) and hands back in it
// what it covered: afterwards buffer holds the surface's previous pixels of the area that lies
// on the surface; values for the part outside the surface stay as they were. Inside the clip,
// exchanging twice puts both sides back.
void exchangeSurfacePixels(Surface& surface, int x, int y, int w, int h, Colour* buffer);

}  // namespace qv
