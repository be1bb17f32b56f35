// The faces of caption buttons and choice-list rows: a flat coloured face with a bevel, or a
// framed box of frame pictures (a frame style is a frame theme, ui/DrawingFunctions.h), and
// the caption centred on it. A pressed caption sits one pixel right and down.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Palette.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"

namespace qv {

// A face value with this bit is the picture frame of the frame style, not a colour.
constexpr std::int32_t kPictureFrameFace = 0x10000;
// The flat face every caption button starts with.
constexpr std::int32_t kDefaultButtonFace = kButtonTan;

// A box of frame pictures: the fill tiled inside, edges every 2 pixels (4 for theme 0), then
// the corners; raised or sunk.
void drawFramedBox(TextCanvas& canvas, int x, int y, int w, int h, int theme, int raised);
// The picture frame of frameStyle when face has kPictureFrameFace, else a flat face in the
// face's colour with a black outline and a bevel (white lit edges when released).
void drawButtonFace(TextCanvas& canvas, int x, int y, int w, int h, std::int32_t face, int pressed,
                    int frameStyle);
// The text centred on the box (transparent background); nothing when it is null or empty or
// wider than the box.
void drawCaption(TextCanvas& canvas, int x, int y, int w, int h, const char* text, int pressed,
                 Colour colour);
void drawCaptionBox(TextCanvas& canvas, int x, int y, int w, int h, const char* text, std::int32_t face,
                    int pressed, Colour colour, int frameStyle);
void drawCaptionBoxRect(TextCanvas& canvas, const Rect& rect, const char* text, std::int32_t face,
                        int pressed, Colour colour, int frameStyle);

}  // namespace qv
