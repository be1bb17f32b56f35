// Plain drawing functions that the game's windows share: backgrounds and panels in the frame
// themes, fitted and shadowed text. Each draws on the canvas it is given (usually the window
// being painted) in that canvas's coordinates and keeps no state. Faces and portrait layers are
// in ui/Portraits.h; what is drawn from the world's records (horse portraits, the pedigree
// chart, the underline of graded races) is in ui/views/.
//
// A frame theme t >= 1 owns 27 pictures of the main cache from pic::FrameThemes + 27 * (t - 1):
// the framed box's fills, edges and corners (ui/ButtonFace.h), the background tile, then the
// panel border's four edges and four corners. Theme 0 is the plain frame (pic::PlainFrameFill
// and the raised ring of pic::PlainFrameBevels).
#pragma once

#include <cstdint>

#include "PictureIds.h"
#include "engine/Geometry.h"
#include "engine/PicturePack.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"

namespace qv {

// The standard panel of the boxes.
constexpr int kStandardPanelTheme = 9;

// The pictures of each theme t >= 1, and the first of them.
constexpr int kThemePictureCount = 27;
constexpr PictureId themeFirstPicture(int theme) { return pic::FrameThemes + kThemePictureCount * (theme - 1); }
// The background tile of a theme: its picture 18, or the plain fill for theme 0.
PictureId themeBackgroundTile(int theme);

// Covers the rectangle with copies of a main picture laid on a grid anchored at the canvas
// origin, so that neighbouring areas tile seamlessly; nothing when the picture cannot be had.
void tilePicture(TextCanvas& canvas, int x, int y, int w, int h, PictureId picture, int mode);
void fillBackground(TextCanvas& canvas, int x, int y, int w, int h, int theme);
void fillBackgroundRect(TextCanvas& canvas, const Rect& rect, int theme);
// The eight main pictures of a frame: the edges top, bottom, right, left, then the corners
// top-right, top-left, bottom-right, bottom-left.
struct FrameRing {
    PictureId top, bottom, right, left, topRight, topLeft, bottomRight, bottomLeft;
};
// Lays the ring of size x size pieces around the rectangle: the edges a piece every size pixels
// between the corners, then the corners over their ends.
void drawFrameRing(TextCanvas& canvas, int x, int y, int w, int h, int size, const FrameRing& ring);
// The 4 x 4 border tiles of a theme around the rectangle.
void drawPanelBorder(TextCanvas& canvas, int x, int y, int w, int h, int theme);
// The background inside a 4-pixel border, then the border.
void drawPanel(TextCanvas& canvas, int x, int y, int w, int h, int theme);
void drawPanelRect(TextCanvas& canvas, const Rect& rect, int theme);

// Makes the canvas's fill tile (kFillTile) a checkerboard: two rows of eight pixels, first and
// second alternating, the second row starting with second.
void setCheckerboardTile(TextCanvas& canvas, Colour first, Colour second);
// Darkens the rectangle through a checkerboard of near black, the picture below showing in its
// other half, so that text stands out on it (transparent: the tile's 0 leaves the pixel).
void shadeWithNearBlack(TextCanvas& canvas, int x, int y, int w, int h);

// The text at (x, y), in half width when it is longer than n bytes.
void drawTextAt(TextCanvas& canvas, int x, int y, const char* text, int n);
void drawTextAtAlt(TextCanvas& canvas, int x, int y, const char* text, int n);
// Text in the face colour inside a one-pixel ring of the outline colour, readable on light
// and dark ground alike.
void drawOutlinedText(TextCanvas& canvas, int x, int y, const char* text, Colour face, Colour outline);
// The same in half width when it is longer than n bytes (drawTextAt).
void drawOutlinedTextAt(TextCanvas& canvas, int x, int y, const char* text, int n, Colour face, Colour outline);
// The text over its shadow one pixel right and down, transparent background.
void drawShadowText(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                    const char* text);
void drawShadowText18(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                      const char* text);
void drawShadowText24(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                      const char* text);

}  // namespace qv
