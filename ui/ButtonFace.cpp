/*
 * Paints the boxes that buttons and list rows are made of and sets captions on them.
 * drawCaptionBox is the full path: the face first, since it fills the whole box, then the text
 * over it. A face goes either to drawFramedBox, which picks its pictures through framePieces, or
 * is filled and bevelled with plain lines. Changing from released to pressed means drawing the box
 * again.
 */
#include "ui/ButtonFace.h"

#include "engine/ShiftJis.h"
#include "engine/SurfacePrimitives.h"
#include "ui/DrawingFunctions.h"

namespace qv {
namespace {

constexpr std::uint16_t kSolidLine = 0xFFFF;

// The pieces of a framed box: its fill and the ring around it.
struct FramePieces {
    PictureId fill;
    FrameRing ring;
};

FramePieces framePieces(int theme, int raised) {
    if (theme == 0) {
        // The plain frame's raised ring, then its sunk ring.
        const PictureId b = pic::PlainFrameBevels + (raised != 0 ? 0 : 8);
        return {pic::PlainFrameFill, {b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7}};
    }
    // A theme's raised and sunk fills, then its bevel pieces, raised and sunk in turn.
    const PictureId p = themeFirstPicture(theme) + (raised != 0 ? 0 : 1);
    // Steps of two stay within one state: raised takes offsets 2, 4 and so on to 16 from the
    // theme's first picture, sunk 3, 5 and so on to 17.
    return {p, {p + 2, p + 4, p + 6, p + 8, p + 10, p + 12, p + 14, p + 16}};
}

}  // namespace

void drawFramedBox(TextCanvas& canvas, int x, int y, int w, int h, int theme, int raised) {
    // The ring's thickness also insets the fill: a box 100 wide gets a fill of 92 in theme 0 and
    // of 96 in the others.
    const int s = theme == 0 ? 4 : 2;
    const FramePieces p = framePieces(theme, raised);
    beginDraw(canvas);
    tilePicture(canvas, x + s, y + s, w - 2 * s, h - 2 * s, p.fill, kRasterCopy);
    drawFrameRing(canvas, x, y, w, h, s, p.ring);
    endDraw(canvas);
}

void drawButtonFace(TextCanvas& canvas, int x, int y, int w, int h, std::int32_t face, int pressed,
                    int frameStyle) {
    if ((face & kPictureFrameFace) != 0) {
        // Pressed means sunk. This path leaves before the beginDraw below, as drawFramedBox makes
        // its own pair.
        drawFramedBox(canvas, x, y, w, h, frameStyle, pressed == 0 ? 1 : 0);
        return;
    }
    beginDraw(canvas);
    canvas.fillRect(x, y, w, h, kFillSolid, kRasterCopy, static_cast<Colour>(face & 0xFFFF));
    canvas.fillRect(x, y, w, h, kFillOutline, kRasterCopy, kBlack);
    const int right = x + w - 1;
    const int bottom = y + h - 1;
    const Colour lit = pressed == 0 ? kWhite : kBlack;
    canvas.drawLine(x + 1, y + 1, right, y + 1, kSolidLine, kRasterCopy, lit);
    canvas.drawLine(x + 1, y + 1, x + 1, bottom, kSolidLine, kRasterCopy, lit);
    if (pressed == 0) {
        canvas.drawLine(right, bottom, x + 2, bottom, kSolidLine, kRasterCopy, kBlack);
        canvas.drawLine(right, bottom, right, y + 2, kSolidLine, kRasterCopy, kBlack);
    }
    endDraw(canvas);
}

void drawCaption(TextCanvas& canvas, int x, int y, int w, int h, const char* text, int pressed,
                 Colour colour) {
    const int n = static_cast<int>(stringLength(text));
    // A byte takes 8 pixels, so 10 bytes just fit a width of 80 and 11 draw nothing.
    if (n == 0 || w < 8 * n) return;
    const int shift = pressed != 0 ? 1 : 0;
    canvas.setTextColour(kRasterTransparent, colour, 0);
    // Six bytes in a 100 by 32 box start at 26, 8, or at 27, 9 when pressed.
    canvas.setTextCursor(x + (w - 8 * n) / 2 + shift, y + (h - 16) / 2 + shift);
    canvas.putText(text, kNoTextLimit);
}

void drawCaptionBox(TextCanvas& canvas, int x, int y, int w, int h, const char* text, std::int32_t face,
                    int pressed, Colour colour, int frameStyle) {
    beginDraw(canvas);
    drawButtonFace(canvas, x, y, w, h, face, pressed, frameStyle);
    drawCaption(canvas, x, y, w, h, text, pressed, colour);
    endDraw(canvas);
}

void drawCaptionBoxRect(TextCanvas& canvas, const Rect& rect, const char* text, std::int32_t face,
                        int pressed, Colour colour, int frameStyle) {
    drawCaptionBox(canvas, rect.x, rect.y, rect.w, rect.h, text, face, pressed, colour, frameStyle);
}

}  // namespace qv
