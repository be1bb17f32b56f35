// Drawing the kit's pictures: an off-screen surface with the engine's own canvas and text,
// colours, gentle textures, bevels and captions, and the finished picture as RGB555 rows
// top first (the form the picture files hold).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Surface.h"
#include "engine/TextCanvas.h"

namespace kit {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// RGB555 of an 8-bit colour; never 0 (the transparent key), so opaque black stays visible.
qv::Colour colourOf(Rgb c);
// t = 0 gives a, 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);
Rgb darker(Rgb c, double t);
// "r,g,b" with values 0-255; false when it is not that.
bool parseRgb(const std::string& text, Rgb& out);

// A finished picture: width * height RGB555 values, rows top first. A placeholder stands
// where no screen's picture is drawn yet (placeholderPicture).
struct KitPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;
    bool placeholder = false;
};

class Art {
public:
    // A picture of w x h, every pixel 0 (transparent) at first.
    Art(int w, int h);
    Art(const Art&) = delete;
    Art& operator=(const Art&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    qv::TextCanvas& canvas() { return *canvas_; }

    void set(int x, int y, qv::Colour c);
    void set(int x, int y, Rgb c) { set(x, y, colourOf(c)); }
    qv::Colour at(int x, int y) const;
    void fill(int x, int y, int w, int h, Rgb c);
    // The raw value, 0 (transparent) included.
    void fill(int x, int y, int w, int h, qv::Colour c);
    // Top colour to bottom colour, row by row.
    void verticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
    // A one-pixel rectangle outline.
    void outline(int x, int y, int w, int h, Rgb c);
    // A one-pixel bevel ring: light on the top and left, dark on the bottom and right.
    void bevel(int x, int y, int w, int h, Rgb light, Rgb dark);
    // Fine, seamless grain over the area in steps of one 5-bit level: "felt", "wood"
    // (horizontal grain) or "parchment" (soft blotches); anything else leaves it flat.
    void texture(int x, int y, int w, int h, const std::string& kind, std::uint32_t seed);
    // Shift-JIS text with its cell's top-left at (x, y); with a shadow colour, the same text
    // one pixel lower right first. fontPixels 16 prints in the default Gothic, 12 in the
    // 12-pixel Gothic.
    void text(int x, int y, const std::string& sjis, Rgb colour, const Rgb* shadow, int fontPixels = 16);
    // Centred in the area.
    void centredText(int x, int y, int w, int h, const std::string& sjis, Rgb colour, const Rgb* shadow,
                     int fontPixels = 16);
    // Centred in the area in the 16-pixel Gothic drawn three quarters as wide, the squeezed
    // columns blended, for a caption of the large buttons' height that is too long for them.
    void condensedCentredText(int x, int y, int w, int h, const std::string& sjis, Rgb colour, const Rgb* shadow);
    // Sets every pixel outside a rounded rectangle of the given corner radius to 0.
    void roundCorners(int radius);

    KitPicture picture() const;

private:
    int width_;
    int height_;
    std::unique_ptr<qv::Surface> surface_;
    std::unique_ptr<qv::TextCanvas> canvas_;
};

// The width of a caption in pixels: 8 per byte in the 16-pixel font, 6 in the 12-pixel one
// and in the condensed 16-pixel one (kCondensedFont).
constexpr int kCondensedFont = 1016;
int textWidth(const std::string& sjis, int fontPixels = 16);
// UTF-8 text of the kit's sources as the game's CP932; empty when a character has no code.
std::string sjis(const std::string& utf8);

}  // namespace kit
