// Soft-edged illustration for the kit's painted pictures (the title, the farewell, the
// dialogue frame and the faces): a floating-point RGBA raster, shapes given by their signed
// distance so that every edge comes out anti-aliased, paints that vary over the picture,
// and text masks taken from the engine's own fonts. The finished raster becomes a picture in
// the game's RGB555, either opaque or cut out (0 wherever the figure is not).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/kit/PictureArt.h"

namespace kit {

struct Colourf {
    double r = 0, g = 0, b = 0;  // 0-1
};
// From 0-255 components.
Colourf rgb(int r, int g, int b);
Colourf blend(Colourf a, Colourf b, double t);
Colourf shade(Colourf c, double t);  // t < 0 darker, t > 0 lighter

struct Point2 {
    double x = 0, y = 0;
};

// A shape: its signed distance (negative inside, in pixels) and the box it lies in.
struct Shape {
    double left = 0, top = 0, right = 0, bottom = 0;
    std::function<double(double, double)> distance;
    // Whether the distance changes by no more than the point moves, as a true distance does (a
    // polygon's, a stroke's, a circle's, a rounded box's, and what grown, intersection and
    // combined make of such shapes). Raster::fill then passes over the pixels that lie surely
    // outside or surely well inside without asking their distance; the picture is the same.
    bool trueDistance = false;
};

Shape ellipse(double cx, double cy, double rx, double ry, double degrees = 0);
Shape circle(double cx, double cy, double r);
Shape polygon(const std::vector<Point2>& points);
// A stroke of the given width along a polyline (round ends and joins).
Shape stroke(const std::vector<Point2>& points, double width);
// A quadratic curve from a through the control point c to b, as points.
std::vector<Point2> curve(Point2 a, Point2 c, Point2 b, int steps = 16);
Shape roundedRect(double x, double y, double w, double h, double radius);
// Catmull-Rom through b and c (t 0-1), with a and d the neighbours.
double catmullRom(double a, double b, double c, double d, double t);
// A closed outline through the points, rounded (Catmull-Rom), as a polygon's points.
std::vector<Point2> smoothLoop(const std::vector<Point2>& p, int steps);
// A limb between two points, tapering from one width to the other, with round ends.
Shape limb(Point2 a, Point2 b, double wa, double wb);
// A tapering band along a polyline (mane locks, a tail).
Shape band(const std::vector<Point2>& points, double w0, double w1);
// Grown (positive) or shrunk outline of a shape.
Shape grown(const Shape& s, double by);
// Inside both / inside either.
Shape intersection(const Shape& a, const Shape& b);
Shape combined(const Shape& a, const Shape& b);

// 0 at e0 rising smoothly to 1 at e1 (held beyond).
double smoothStep(double e0, double e1, double x);
// A colour ramp: stops of (position, colour) in ascending order, held beyond the ends.
struct ColourStop {
    double at;
    Colourf colour;
};
Colourf ramp(const std::vector<ColourStop>& stops, double v);

using Paint = std::function<Colourf(double x, double y)>;
Paint solid(Colourf c);
// From c0 at y0 to c1 at y1 (held beyond).
Paint verticalPaint(double y0, Colourf c0, double y1, Colourf c1);
Paint radialPaint(double cx, double cy, double r, Colourf centre, Colourf edge);

class Raster {
public:
    Raster(int w, int h);
    Raster(const Raster& other);
    Raster(Raster&&) noexcept = default;
    Raster& operator=(const Raster&) = default;
    Raster& operator=(Raster&&) noexcept = default;
    // The planes are kept for the next raster of the thread (see VectorArt.cpp).
    ~Raster();

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints the shape; with insideOnly, only where something is painted already (shading).
    void fill(const Shape& shape, const Paint& paint, double opacity = 1.0, bool insideOnly = false);
    // Every pixel with the paint at the given opacity.
    void wash(const Paint& paint, double opacity = 1.0);
    // Light that fades from strength at the centre to nothing at the radius (rx wide, ry high).
    void glow(double cx, double cy, double rx, double ry, Colourf colour, double strength);
    void blendPixel(int x, int y, Colourf c, double coverage);
    // A coverage mask (values 0-1, w x h) laid at (x, y).
    void fillMask(const std::vector<double>& mask, int w, int h, int x, int y, const Paint& paint,
                  double opacity = 1.0);

    Colourf colourAt(int x, int y) const;
    double alphaAt(int x, int y) const;

    // Every pixel opaque (transparent ones become the background colour first), dithered so
    // that gradients show no bands of the 32 levels.
    KitPicture opaquePicture(Colourf background = {}) const;
    // The same, but the rows from rowDitherFrom down take one dither threshold a row, so that a
    // row of one colour stays one colour (as a run-length coded movie frame wants it).
    KitPicture opaquePicture(Colourf background, int rowDitherFrom) const;
    // Pixels at least half covered keep their colour; the rest become 0, the transparent key.
    KitPicture cutOutPicture() const;

private:
    // blendPixel on the pixel at index i, which lies in the raster, with coverage above 0.
    void blendAt(std::size_t i, Colourf c, double coverage);

    int width_;
    int height_;
    std::vector<double> r_, g_, b_, a_;
};

// A text mask in one of the engine's table fonts (qv::FontNumber), scaled by scale: w and h
// receive its size. The text is Shift-JIS. With a letter gap of 0 or more, half-width letters
// are set by their own ink width with that gap between them instead of in even cells.
std::vector<double> textMask(const std::string& sjisText, int font, double scale, int& w, int& h,
                             int letterGap = -1);
// The mask spread by radius pixels (a soft outline) and blurred by a box of the radius (a glow).
std::vector<double> dilateMask(const std::vector<double>& mask, int w, int h, int radius);
std::vector<double> blurMask(const std::vector<double>& mask, int w, int h, int radius);
// The mask with a margin of m pixels on every side (for outlines and glows to spread into).
std::vector<double> padMask(const std::vector<double>& mask, int w, int h, int m);

// A small, fixed hash and value noise (the same picture on every build).
std::uint32_t artHash(std::uint32_t a, std::uint32_t b, std::uint32_t seed);
double valueNoise(double x, double y, std::uint32_t seed);

}  // namespace kit
