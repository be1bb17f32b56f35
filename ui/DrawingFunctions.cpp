/*
 * Backgrounds, frames and text effects, each built by layering simple draws on one canvas. A theme
 * number becomes a block of consecutive picture ids; tilePicture lays the background on a fixed
 * grid, drawFrameRing puts edges and then corners around an area, and drawPanel joins the two. The
 * text effects print one string several times, shadow or outline first and face last, so the
 * canvas is left with the face as its text colour. beginDraw and endDraw pairs nest, and the early
 * returns come before a pair is opened.
 */
#include "ui/DrawingFunctions.h"

#include "engine/PictureCache.h"
#include "engine/SurfacePrimitives.h"

namespace qv {
namespace {

constexpr int kBorderTile = 4;

// The grid line at or before v (floor, so that a tile grid anchored at 0 also covers
// negative coordinates).
int gridStart(int v, int step) {
    // Division rounds towards zero, so a negative v between two lines needs one step less: with
    // step 16, -5 gives q = 0 and thus -16, while -16 has no remainder and stays.
    const int q = v / step;
    return (v % step != 0 && v < 0 ? q - 1 : q) * step;
}

// The panel border pieces of a theme.
FrameRing borderPieces(int theme) {
    // Theme 0 is handled apart because themeFirstPicture counts from theme 1 and would answer an
    // id 27 below the first theme.
    if (theme == 0) {
        const PictureId b = pic::PlainFrameBevels;  // the raised ring
        return {b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7};
    }
    const PictureId p = themeFirstPicture(theme);
    // Listed in the member order of FrameRing, right before left; 19 to 26 are the last eight of a
    // theme's 27 pictures.
    return {p + 19, p + 20, p + 21, p + 22, p + 23, p + 24, p + 25, p + 26};
}

}  // namespace

PictureId themeBackgroundTile(int theme) { return theme == 0 ? pic::PlainFrameFill : themeFirstPicture(theme) + 18; }

void tilePicture(TextCanvas& canvas, int x, int y, int w, int h, PictureId picture, int mode) {
    if (w <= 0 || h <= 0) return;
    std::int32_t pw = 0, ph = 0;
    // A size of zero must not get further: it is the divisor in gridStart and the step of both
    // loops.
    if (mainPictureSize(picture, pw, ph) == 0 || pw <= 0 || ph <= 0) return;
    beginDraw(canvas);
    const Rect saved = canvas.localClip();
    // The grid may start before the rectangle and end past it, so the clip trims the outer tiles;
    // intersecting keeps a narrower clip of the caller in force.
    canvas.setCanvasClip(intersectionOfRects(saved, Rect{x, y, w, h}));
    // Each row of the grid in one draw of its copies (tiles never overlap).
    const int first = gridStart(x, pw);
    // For x = 10, w = 40 and a picture 16 wide, the copies start at 0, 16, 32 and 48, so four are
    // needed.
    int across = 0;
    for (int tx = first; tx < x + w; tx += pw) ++across;
    for (int ty = gridStart(y, ph); ty < y + h; ty += ph) {
        drawCachedPictureRun(mainPictureCache, picture, first, ty, across, true, mode, canvas);
    }
    canvas.setCanvasClip(saved);
    endDraw(canvas);
}

void fillBackground(TextCanvas& canvas, int x, int y, int w, int h, int theme) {
    tilePicture(canvas, x, y, w, h, themeBackgroundTile(theme), kRasterCopy);
}

void fillBackgroundRect(TextCanvas& canvas, const Rect& rect, int theme) {
    fillBackground(canvas, rect.x, rect.y, rect.w, rect.h, theme);
}

void drawFrameRing(TextCanvas& canvas, int x, int y, int w, int h, int size, const FrameRing& ring) {
    const auto piece = [&canvas](PictureId id, int px, int py) {
        drawCachedPicture(mainPictureCache, id, px, py, kRasterCopy, canvas);
    };
    const int s = size;
    beginDraw(canvas);
    // Edges of pieces exactly size x size lie apart from each other: each is then laid in one
    // draw of its pieces.
    const auto exactPiece = [s](PictureId id) {
        std::int32_t pw = 0, ph = 0;
        return mainPictureSize(id, pw, ph) != 0 && pw == s && ph == s;
    };
    // Runs change the drawing order, which cannot show while opposite edges lie apart and each
    // piece fills just its square; otherwise the pieces are laid one by one.
    if (s > 0 && w >= 2 * s && h >= 2 * s && exactPiece(ring.top) && exactPiece(ring.bottom) && exactPiece(ring.left) &&
        exactPiece(ring.right)) {
        int across = 0;
        for (int o = s; o < w - s; o += s) ++across;
        int down = 0;
        for (int o = s; o < h - s; o += s) ++down;
        drawCachedPictureRun(mainPictureCache, ring.top, x + s, y, across, true, kRasterCopy, canvas);
        drawCachedPictureRun(mainPictureCache, ring.bottom, x + s, y + h - s, across, true, kRasterCopy, canvas);
        drawCachedPictureRun(mainPictureCache, ring.left, x, y + s, down, false, kRasterCopy, canvas);
        drawCachedPictureRun(mainPictureCache, ring.right, x + w - s, y + s, down, false, kRasterCopy, canvas);
    } else {
        for (int o = s; o < w - s; o += s) {
            piece(ring.top, x + o, y);
            piece(ring.bottom, x + o, y + h - s);
        }
        for (int o = s; o < h - s; o += s) {
            piece(ring.left, x, y + o);
            piece(ring.right, x + w - s, y + o);
        }
    }
    // Corners come last because edges can run into them: with w = 50 and s = 4 the last top piece
    // covers 44 to 47, and the corner starts at 46.
    piece(ring.topLeft, x, y);
    piece(ring.topRight, x + w - s, y);
    piece(ring.bottomLeft, x, y + h - s);
    piece(ring.bottomRight, x + w - s, y + h - s);
    endDraw(canvas);
}

void drawPanelBorder(TextCanvas& canvas, int x, int y, int w, int h, int theme) {
    drawFrameRing(canvas, x, y, w, h, kBorderTile, borderPieces(theme));
}

void drawPanel(TextCanvas& canvas, int x, int y, int w, int h, int theme) {
    beginDraw(canvas);
    // The border takes 4 pixels on each side; for a w or h of 8 or less tilePicture draws nothing
    // and only the border appears.
    fillBackground(canvas, x + kBorderTile, y + kBorderTile, w - 2 * kBorderTile, h - 2 * kBorderTile, theme);
    drawPanelBorder(canvas, x, y, w, h, theme);
    endDraw(canvas);
}

void drawPanelRect(TextCanvas& canvas, const Rect& rect, int theme) {
    drawPanel(canvas, rect.x, rect.y, rect.w, rect.h, theme);
}

void drawTextAt(TextCanvas& canvas, int x, int y, const char* text, int n) {
    canvas.printTextFitted(x, y, text, n);
}

void drawTextAtAlt(TextCanvas& canvas, int x, int y, const char* text, int n) {
    canvas.printTextFitted(x, y, text, n);
}

namespace {

// The ring of eight prints in the outline colour, then the face over it.
template <class Print>
void printRingedText(TextCanvas& canvas, int x, int y, Colour face, Colour outline, Print print) {
    // Transparent printing lets the overlapping copies add up instead of erasing each other.
    canvas.setTextColour(kRasterTransparent, outline, 0);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) print(x + dx, y + dy);
        }
    }
    canvas.setTextColour(kRasterTransparent, face, 0);
    print(x, y);
}

}  // namespace

void drawOutlinedText(TextCanvas& canvas, int x, int y, const char* text, Colour face, Colour outline) {
    printRingedText(canvas, x, y, face, outline, [&](int px, int py) { canvas.printText(px, py, text, kNoTextLimit); });
}

void drawOutlinedTextAt(TextCanvas& canvas, int x, int y, const char* text, int n, Colour face, Colour outline) {
    printRingedText(canvas, x, y, face, outline, [&](int px, int py) { canvas.printTextFitted(px, py, text, n); });
}

void drawShadowText(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                    const char* text) {
    canvas.setTextColour(kRasterTransparent, shadowColour, 0);
    canvas.printText(x + 1, y + 1, text, kNoTextLimit);
    canvas.setTextColour(kRasterTransparent, textColour, 0);
    canvas.printText(x, y, text, kNoTextLimit);
}

namespace {

void shadowTextFitted(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                      const char* text, int n) {
    canvas.setTextColour(kRasterTransparent, shadowColour, 0);
    drawTextAt(canvas, x + 1, y + 1, text, n);
    canvas.setTextColour(kRasterTransparent, textColour, 0);
    drawTextAt(canvas, x, y, text, n);
}

}  // namespace

void drawShadowText18(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                      const char* text) {
    shadowTextFitted(canvas, x, y, textColour, shadowColour, text, 18);
}

void drawShadowText24(TextCanvas& canvas, int x, int y, Colour textColour, Colour shadowColour,
                      const char* text) {
    shadowTextFitted(canvas, x, y, textColour, shadowColour, text, 24);
}

void setCheckerboardTile(TextCanvas& canvas, Colour first, Colour second) {
    // Eight colours a row, the rows one behind the other, so the canvas gets a single block of 16.
    Colour rows[2][8];
    for (int x = 0; x < 8; ++x) {
        rows[0][x] = (x % 2 == 0) ? first : second;
        rows[1][x] = (x % 2 == 0) ? second : first;
    }
    canvas.setFillPattern(2, &rows[0][0]);
}

void shadeWithNearBlack(TextCanvas& canvas, int x, int y, int w, int h) {
    // Black is the see-through half of the tile, so the darkening half has to be near black.
    setCheckerboardTile(canvas, kBlack, kNearBlack);
    canvas.fillRect(x, y, w, h, kFillTile, kRasterTransparent, kNearBlack);
}

}  // namespace qv
