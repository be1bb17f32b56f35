#include "tools/kit/HorsePortraitArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kPortraitWidth = 239;
constexpr int kPortraitHeight = 160;
constexpr int kLegPieceWidth = 16, kLegPieceHeight = 12;
constexpr int kFacePieceWidth = 12, kFacePieceHeight = 16;

// --- Coats ----------------------------------------------------------------------------------

struct CoatLook {
    Colourf body;     // the coat
    Colourf shine;    // what the light brings out of it
    Colourf mane;     // mane and tail
    Colourf strands;  // the lit hairs of mane and tail
    Colourf points;   // the lower legs
    Colourf muzzle;
    Colourf hoof;
    Colourf edge;  // the outline
    bool dapples = false;
    bool pinkSkin = false;  // the white coat: pink skin shows at the muzzle and round the eyes
};

// By coat 0-7: white, grey, bay, dark bay, dark brown, black, chestnut, dark chestnut.
const CoatLook kCoatLooks[8] = {
    {rgb(242, 240, 234), rgb(255, 255, 252), rgb(234, 230, 222), rgb(255, 255, 255), rgb(236, 232, 226),
     rgb(222, 176, 168), rgb(206, 186, 166), rgb(118, 112, 120), false, true},
    {rgb(184, 184, 180), rgb(205, 205, 203), rgb(92, 90, 90), rgb(176, 176, 174), rgb(107, 107, 104), rgb(62, 60, 62),
     rgb(58, 54, 52), rgb(44, 42, 46), true, false},
    {rgb(156, 84, 40), rgb(214, 140, 84), rgb(30, 24, 22), rgb(96, 74, 62), rgb(34, 27, 25), rgb(92, 58, 40),
     rgb(52, 44, 40), rgb(48, 22, 12)},
    {rgb(104, 54, 30), rgb(168, 102, 62), rgb(24, 20, 18), rgb(84, 66, 56), rgb(28, 23, 21), rgb(70, 42, 28),
     rgb(46, 40, 36), rgb(30, 14, 8)},
    {rgb(44, 31, 27), rgb(118, 80, 56), rgb(20, 17, 17), rgb(76, 64, 60), rgb(26, 21, 20), rgb(122, 80, 52),
     rgb(42, 37, 35), rgb(16, 10, 8)},
    {rgb(34, 33, 38), rgb(112, 120, 140), rgb(16, 16, 20), rgb(82, 86, 100), rgb(24, 24, 28), rgb(48, 44, 46),
     rgb(40, 38, 38), rgb(8, 8, 12)},
    {rgb(192, 106, 48), rgb(240, 170, 96), rgb(198, 116, 56), rgb(244, 184, 114), rgb(178, 96, 44), rgb(156, 94, 62),
     rgb(96, 76, 62), rgb(90, 40, 14)},
    {rgb(114, 56, 32), rgb(176, 104, 64), rgb(204, 172, 122), rgb(244, 226, 184), rgb(98, 48, 28), rgb(96, 58, 42),
     rgb(70, 56, 48), rgb(48, 20, 8)},
};

// The coat at an age (0 grown, 1 young, 2 foal): greys are born dark and whiten with the years;
// a foal's coat is softer and a shade lighter.
CoatLook coatLook(int coat, int age) {
    CoatLook c = kCoatLooks[std::clamp(coat, 0, 7)];
    if (coat == 1 && age > 0) {
        c.body = age == 2 ? rgb(112, 108, 108) : rgb(150, 150, 148);
        c.shine = shade(c.body, 0.3);
        c.points = shade(c.body, -0.42);
        c.dapples = age == 1;
    } else if (age == 2 && coat != 0) {
        c.body = blend(c.body, c.shine, 0.16);
    }
    return c;
}

// --- Recorded drawing -------------------------------------------------------------------------

// A paint that depends on the coat: one drawing of a figure is painted in all eight coats.
using Brush = std::function<Paint(const CoatLook&)>;

// A shape whose distance is worked out once at the pixel centres of the portrait (where the
// raster samples it), so that painting a figure again in another coat costs only the paint.
Shape baked(const Shape& s) {
    const int x0 = std::max(0, static_cast<int>(std::floor(s.left)) - 4);
    const int y0 = std::max(0, static_cast<int>(std::floor(s.top)) - 4);
    const int x1 = std::min(kPortraitWidth - 1, static_cast<int>(std::ceil(s.right)) + 4);
    const int y1 = std::min(kPortraitHeight - 1, static_cast<int>(std::ceil(s.bottom)) + 4);
    if (x1 < x0 || y1 < y0) return Shape{0, 0, 0, 0, [](double, double) { return 1e9; }};
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    auto grid = std::make_shared<std::vector<float>>(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            (*grid)[static_cast<std::size_t>(y * w + x)] = static_cast<float>(s.distance(x0 + x + 0.5, y0 + y + 0.5));
        }
    }
    return Shape{static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 + 1),
                 static_cast<double>(y1 + 1), [grid, x0, y0, w, h](double px, double py) {
                     const int x = static_cast<int>(std::floor(px)) - x0, y = static_cast<int>(std::floor(py)) - y0;
                     if (x < 0 || y < 0 || x >= w || y >= h) return 1e9;
                     return static_cast<double>((*grid)[static_cast<std::size_t>(y * w + x)]);
                 }};
}

class Sketch {
public:
    void fill(const Shape& s, Brush brush, double opacity = 1.0, bool insideOnly = false) {
        ops_.push_back({baked(s), std::move(brush), opacity, insideOnly});
    }
    // Pieces outlined together and then filled, so that they read as one form.
    void outlined(const std::vector<std::pair<Shape, Brush>>& pieces, const Brush& edge, double width = 1.1) {
        std::vector<Shape> shapes;
        for (const auto& p : pieces) shapes.push_back(baked(p.first));
        for (const Shape& s : shapes) ops_.push_back({grown(s, width), edge, 1.0, false});
        for (std::size_t i = 0; i < shapes.size(); ++i) ops_.push_back({shapes[i], pieces[i].second, 1.0, false});
    }
    KitPicture paint(const CoatLook& coat) const {
        Raster r(kPortraitWidth, kPortraitHeight);
        for (const Op& op : ops_) r.fill(op.shape, op.brush(coat), op.opacity, op.insideOnly);
        return r.cutOutPicture();
    }

private:
    struct Op {
        Shape shape;
        Brush brush;
        double opacity;
        bool insideOnly;
    };
    std::vector<Op> ops_;
};

Brush fixed(Colourf c) {
    return [c](const CoatLook&) { return solid(c); };
}
Brush edgeBrush(double deeper = 0) {
    return [deeper](const CoatLook& c) { return solid(shade(c.edge, -deeper)); };
}
// A tone of the coat itself (t < 0 darker, t > 0 lighter), for creases and the play of light.
Brush tone(double t) {
    return [t](const CoatLook& c) { return solid(shade(c.body, t)); };
}
Brush shineBrush() {
    return [](const CoatLook& c) { return solid(c.shine); };
}
Brush muzzleBrush() {
    return [](const CoatLook& c) { return solid(c.muzzle); };
}

Shape moved(const Shape& s, double dx, double dy) {
    auto d = s.distance;
    return Shape{s.left + dx, s.top + dy, s.right + dx, s.bottom + dy,
                 [d, dx, dy](double x, double y) { return d(x - dx, y - dy); }};
}

// The shape with its edge spread over `soft` pixels: light and shade that melt into the coat.
Shape softened(const Shape& s, double soft) {
    auto d = s.distance;
    return Shape{s.left - soft, s.top - soft, s.right + soft, s.bottom + soft,
                 [d, soft](double x, double y) { return d(x, y) / soft; }};
}

// A fold of shadow along a line; a soft light or shade over an oval.
Shape crease(const std::vector<Point2>& line, double width) { return softened(stroke(line, width), 1.6); }
Shape glowOver(double cx, double cy, double rx, double ry, double degrees, double soft) {
    return softened(ellipse(cx, cy, rx, ry, degrees), soft);
}

// --- The figure -------------------------------------------------------------------------------

enum class Age { Grown, Young, Foal };

struct PortraitFigure {
    Point2 face;             // where face marking 1 lies: the head is drawn from it
    double headScale = 1.0;  // 1 for a grown horse
    Point2 legAt[4];         // where the leg markings lie: near fore, far fore, near hind, far hind
    double withers = 46;     // the top of the withers
    double depth = 45;       // from the withers to the girth
    double mass = 1;         // 0 lean to 2 powerful
    double belly = 0;        // -1 thin, 0 fit, 1 heavy
    double kick = 0;         // 1: the strong finisher's quarters, hind legs set 2 px further under
    bool pregnant = false;
    Age age = Age::Grown;
    double croupRise = 0;  // young horses stand higher behind
    double bodyScale = 1;  // how long the body is about its legs
};

// The lighting of a figure: from the upper left, darker towards the belly.
struct Light {
    double top, bottom;
};
Light lightOf(const PortraitFigure& f) { return {f.withers - 10, f.withers + f.depth + 14}; }

// Dapples: round pale spots in a darker net, on a jittered grid of cells.
Colourf dappled(const CoatLook& c, double x, double y, double fade) {
    constexpr double kCell = 5.2;
    const double gx = x / kCell, gy = y / kCell;
    const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
    double nearest = 9;
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            const auto ui = static_cast<std::uint32_t>(i + 1000), uj = static_cast<std::uint32_t>(j + 1000);
            const double px = i + 0.2 + 0.6 * (artHash(ui, uj, 71u) & 0xFF) / 255.0;
            const double py = j + 0.2 + 0.6 * (artHash(ui, uj, 73u) & 0xFF) / 255.0;
            nearest = std::min(nearest, std::hypot(gx - px, gy - py));
        }
    }
    const double spot = 1 - smoothStep(0.3, 0.52, nearest);
    const Colourf out = blend(shade(c.body, -0.14), shade(c.body, 0.2), spot);
    return blend(out, c.body, fade);
}

// The coat under the light; deeper > 0 for the far side of the horse.
Brush coatBrush(const PortraitFigure& f, double deeper = 0) {
    const Light l = lightOf(f);
    const double legsFrom = f.withers + f.depth;
    return [l, legsFrom, deeper](const CoatLook& c) -> Paint {
        return [c, l, legsFrom, deeper](double x, double y) {
            Colourf base = c.body;
            if (c.dapples) base = dappled(c, x, y, smoothStep(legsFrom - 4, legsFrom + 16, y) * 0.8);
            const double t = smoothStep(l.top, l.bottom, y + 0.08 * (x - 120));
            const Colourf lit = blend(blend(base, c.shine, 0.22), shade(base, -0.34), t);
            return shade(lit, -deeper);
        };
    };
}

// The lower leg: the coat above the joint turning into the colour of the points below it.
Brush legBrush(const PortraitFigure& f, double jointY, double deeper) {
    const Brush coat = coatBrush(f, deeper);
    return [coat, jointY, deeper](const CoatLook& c) -> Paint {
        const Paint upper = coat(c);
        return [upper, c, jointY, deeper](double x, double y) {
            const double t = smoothStep(jointY - 8, jointY + 10, y);
            const Colourf points =
                shade(blend(c.points, shade(c.points, 0.12), smoothStep(jointY, jointY + 30, y)), -deeper);
            return blend(upper(x, y), points, t);
        };
    };
}

Brush maneBrush(double top, double bottom) {
    return [top, bottom](const CoatLook& c) -> Paint {
        return [c, top, bottom](double, double y) {
            return blend(shade(c.mane, 0.12), shade(c.mane, -0.3), smoothStep(top, bottom, y));
        };
    };
}
Brush strandBrush() {
    return [](const CoatLook& c) { return solid(c.strands); };
}
Brush hoofBrush(double top, double deeper) {
    return [top, deeper](const CoatLook& c) -> Paint {
        return [c, top, deeper](double x, double y) {
            const double grain = 0.06 * std::sin(x * 2.1);
            return shade(blend(shade(c.hoof, 0.14 + grain), shade(c.hoof, -0.25), smoothStep(top, top + 7, y)),
                         -deeper);
        };
    };
}

// --- The lower legs, alike for every body of a kind ---------------------------------------------
// In the coordinates of a leg marking's piece (16 x 12): the fetlock and the pastern lie in the
// piece, the hoof stands just below it.

struct LowerLeg {
    Shape cannon, joint, hoof;  // joint: the knee or the hock
    Shape sock;                 // the part a white marking covers
    double jointY;
};

LowerLeg horseLowerLeg(bool hind, bool foal) {
    const double fine = foal ? 0.82 : 1.0;
    LowerLeg l;
    const Shape fetlock = ellipse(9.2, 4.4, 3.8 * fine + 0.4, 3.4);
    const Shape pastern = limb({8.6, 5.8}, {6.8, 10.8}, 5.0 * fine + 0.5, 5.6 * fine + 0.5);
    if (hind) {
        l.jointY = -14;
        l.cannon = combined(limb({10.2, -12}, {9.0, 3.5}, 7.4 * fine, 6.4 * fine), combined(fetlock, pastern));
        l.joint = combined(ellipse(10.8, -14.5, 5.0 * fine, 5.4), circle(14.8, -17.5, 2.8 * fine));
    } else {
        l.jointY = -10;
        l.cannon = combined(limb({9.2, -9}, {9.0, 3.5}, 6.6 * fine, 6.0 * fine), combined(fetlock, pastern));
        l.joint = ellipse(9.4, -10.4, 4.4 * fine + (foal ? 0.9 : 0), 4.8);
    }
    l.hoof = polygon(smoothLoop({{3.0, 10.6}, {10.6, 10.5}, {11.8, 16.6}, {6.2, 16.9}, {0.8, 16.6}}, 3));
    // From just above the fetlock down to the coronet, with a soft uneven top.
    const Shape below = polygon({{-2, 0.6}, {8, -0.4}, {18, 0.9}, {18, 10.7}, {-2, 10.7}});
    l.sock = intersection(grown(l.cannon, -0.7), below);
    return l;
}

// --- The head ---------------------------------------------------------------------------------
// In head units from face marking 1's corner (scaled by the figure's head scale).

Point2 headPoint(const PortraitFigure& f, double x, double y) {
    return {f.face.x + x * f.headScale, f.face.y + y * f.headScale};
}
std::vector<Point2> headPoints(const PortraitFigure& f, const std::vector<Point2>& units) {
    std::vector<Point2> out;
    for (const Point2& p : units) out.push_back(headPoint(f, p.x, p.y));
    return out;
}

std::vector<Point2> headOutlineUnits(bool foal) {
    if (foal) {
        // Shorter from eye to nose, a rounder forehead and a small soft muzzle.
        return {{27, -13}, {20, -11.5}, {15.5, -6.5}, {13, -0.5}, {9.6, 6}, {6, 12},
                {3, 16.6}, {1.6, 20.6}, {2.6, 24.2},  {6, 25.8},  {10, 25}, {14, 23.8},
                {21, 22},  {27.5, 18},  {32, 11},     {33, 3},    {32, -6}};
    }
    return {{28, -15},    {22, -13},    {16.2, -7}, {13.4, -1}, {10, 6},    {6, 12.5}, {2.6, 18},
            {-0.4, 22.6}, {-2.4, 26.4}, {-1.6, 30}, {2, 32},    {6, 31.6},  {9, 29.2}, {14, 27.6},
            {21, 25},     {27, 21},     {32, 14},   {33.4, 6},  {33.4, -3}, {31, -11}};
}

Shape horseHeadShape(const PortraitFigure& f, bool foal) {
    return polygon(smoothLoop(headPoints(f, headOutlineUnits(foal)), 4));
}

// The star on the forehead (face marking 2) and the stripe down the face (face marking 1), in
// head units; each is cut to the head.
Shape starUnits(const PortraitFigure& f) {
    return polygon(smoothLoop(headPoints(f, {{15.4, -0.4}, {19.2, 3.0}, {15.8, 7.0}, {12.4, 3.4}}), 3));
}
Shape stripeUnits(const PortraitFigure& f) {
    // Along the bone of the face, just inside its front line.
    const Point2 a = headPoint(f, 12.2, 5.0), b = headPoint(f, 4.6, 16.4);
    return limb(a, b, 5.0 * f.headScale, 3.6 * f.headScale);
}

// --- The body ---------------------------------------------------------------------------------

struct Frame {
    double fx, hx;  // the fore leg column and the middle of the quarters
    double wy, depth;
    double mm;         // mass about the middle, -1 to 1
    double s;          // body length scale
    double shortNeck;  // how far the withers come forward (the foal's short neck)
};

Frame horseFrameOf(const PortraitFigure& f) {
    Frame fr{};
    fr.fx = (f.legAt[0].x + f.legAt[1].x) / 2 + 9;
    // The quarters stand over the hind legs: the point of the buttock above the hocks.
    fr.hx = (f.legAt[2].x + f.legAt[3].x) / 2 + 9 + 2 * f.kick - 13 * f.bodyScale;
    fr.wy = f.withers;
    fr.depth = f.depth;
    fr.mm = f.mass - 1;
    fr.s = f.bodyScale;
    fr.shortNeck = f.age == Age::Foal ? 8 : 0;
    return fr;
}

Point2 withersPoint(const Frame& r) { return {r.fx + 8 * r.s - r.shortNeck, r.wy}; }
// The point of the shoulder, where the underside of the neck meets the chest.
Point2 neckFrontPoint(const Frame& r) { return {r.fx - (23 + r.mm) * r.s, r.wy + 25 * r.s}; }

Shape horseBodyShape(const PortraitFigure& f, const Frame& r) {
    const double s = r.s, b = f.belly, preg = f.pregnant ? 1 : 0, k = f.kick;
    const double D = r.depth;
    const double wy = r.wy;
    const std::vector<Point2> p = {
        withersPoint(r),
        {r.fx + 30 * s, wy + 6 - 0.5 * r.mm + 0.6 * preg},
        {r.hx - 20 * s, wy + 5 - 0.5 * b},
        {r.hx - 3 * s, wy + 1 - f.croupRise - 0.8 * k},
        {r.hx + 18 * s, wy + 7 - f.croupRise * 0.5},
        {r.hx + (27 + 1.5 * r.mm + 1.4 * k) * s, wy + 21 * s},
        {r.hx + (25 + r.mm + k) * s, wy + 36 * s},
        {r.hx + 16 * s, wy + D - 2},
        {r.hx - 8 * s, wy + D - 3 + 1.5 * b},
        {r.hx - 18 * s, wy + D - 4 + 2.5 * b - 1.5 * std::max(0.0, -b) + 5 * preg},
        {r.fx + 28 * s, wy + D + 1.5 + 4.5 * b + 10 * preg},
        {r.fx + 10 * s, wy + D + 0.5 * b + 1.5 * preg},
        {r.fx - 6 * s, wy + D - 4},
        {r.fx - (18 + r.mm) * s, wy + D - 15},
        neckFrontPoint(r),
        {r.fx - 14 * s, wy + 8},
    };
    return polygon(smoothLoop(p, 6));
}

Shape quartersShape(const PortraitFigure& f, const Frame& r) {
    const double grow = 1.6 * r.mm + 1.2 * f.kick;
    return ellipse(r.hx + 4 * r.s, r.wy + 21 * r.s, (22 + 2 * grow) * r.s, (21 + grow) * r.s, -8);
}
Shape shoulderShape(const Frame& r) {
    return ellipse(r.fx - 6 * r.s, r.wy + 25 * r.s, (13 + r.mm) * r.s, (18 + r.mm) * r.s, 24);
}

// The neck from the poll to the withers, arched along the crest.
struct NeckLines {
    std::vector<Point2> crest, throat;
};
NeckLines neckLines(const PortraitFigure& f, const Frame& r, bool foal) {
    const Point2 poll = headPoint(f, foal ? 26 : 27, foal ? -12 : -13.5);
    const Point2 latch = headPoint(f, 32.5, foal ? 8 : 9);
    const Point2 w = withersPoint(r);
    const Point2 n = neckFrontPoint(r);
    const double arch = 5 + 3 * r.mm + 2 * f.belly + (f.kick > 0 ? 0.6 : 0) - (foal ? 2.5 : 0);
    const Point2 cc{poll.x + 0.42 * (w.x - poll.x), poll.y + 0.3 * (w.y - poll.y) - arch};
    const Point2 tc{latch.x + 0.35 * (n.x - latch.x) - 1, latch.y + 0.62 * (n.y - latch.y)};
    return {curve(poll, cc, w, 18), curve(latch, tc, n, 14)};
}
Shape horseNeckShape(const PortraitFigure& f, const Frame& r, bool foal) {
    const NeckLines lines = neckLines(f, r, foal);
    std::vector<Point2> p = lines.crest;
    p.push_back({r.fx + 4 * r.s, r.wy + 20});
    p.push_back({r.fx - 10 * r.s, r.wy + 26});
    for (auto it = lines.throat.rbegin(); it != lines.throat.rend(); ++it) p.push_back(*it);
    p.push_back(headPoint(f, 30, -6));
    return polygon(p);
}

// Forearm from the elbow to the knee: a strong muscle tapering to a flat, clean knee.
Shape forearmShape(const PortraitFigure& f, const Frame& r, int leg) {
    const Point2 a = f.legAt[leg];
    const double fine = f.age == Age::Foal ? 0.72 : f.age == Age::Young ? 0.9 : 1.0;
    const double m = r.mm * fine;
    const Point2 k{a.x + 9.2, a.y - 10.4};
    const double lean = leg == 0 ? 0 : 4;  // the far fore stands further forward of its elbow
    const double top = r.wy + r.depth;
    return polygon(smoothLoop({{k.x - 5.5 * fine - m + lean, top - 14},
                               {k.x - 4.8 * fine - 0.5 * m + lean * 0.4, k.y - 13},
                               {k.x - 3.6 * fine, k.y - 1},
                               {k.x + 3.4 * fine, k.y - 1},
                               {k.x + 3.8 * fine + lean * 0.3, k.y - 14},
                               {k.x + 6.5 * fine + m + lean, top - 4},
                               {k.x + 8 * fine + lean, top - 16}},
                              5));
}

// Thigh and gaskin down to the hock, whose point stands under the point of the buttock.
Shape gaskinShape(const PortraitFigure& f, const Frame& r, int leg) {
    const Point2 a = f.legAt[leg];
    const double fine = f.age == Age::Foal ? 0.75 : f.age == Age::Young ? 0.9 : 1.0;
    const double thick = (r.mm + 1.2 * f.kick) * fine;
    auto at = [&](double x, double y) { return Point2{a.x + x, a.y + y}; };
    const bool near = leg == 2;
    const double front = near ? -7 : 1;
    return polygon(smoothLoop({{r.hx + front * r.s, r.wy + r.depth - 6},
                               {r.hx + (front + 1 - thick) * r.s, r.wy + r.depth + 1},
                               at(near ? 3.4 - 0.3 * thick : 4.2, -27),
                               at(5.4, -15),
                               at(5.8, -11),
                               at(13.4, -11),
                               at(16.4, -18),
                               at((near ? 15.4 : 16.8) + 0.5 * thick, -28),
                               {r.hx + ((near ? 24 : 25) + thick) * r.s, r.wy + 34 * r.s},
                               {r.hx + (near ? 6 : 14) * r.s, r.wy + 16 * r.s}},
                              5));
}

// The tail from its root: a short arched dock and locks of hair falling from it, fuller in the
// middle and ragged at the end; the foal's is a short brush.
struct TailLines {
    Point2 root;
    std::vector<std::vector<Point2>> locks;
    std::vector<double> widths;
};
TailLines tailLines(const PortraitFigure& f, const Frame& r) {
    TailLines t;
    t.root = {r.hx + 19 * r.s, r.wy + 7 - f.croupRise * 0.5};
    const double length = f.age == Age::Foal ? 26 : f.age == Age::Young ? 54 : 64;
    const double spread = f.age == Age::Foal ? 0.6 : 1.0;
    const Point2 o = t.root;
    struct Lock {
        double sx, sy, cx, cy, ex, ey, w;
    };
    const Lock locks[4] = {
        {4, 3, 14, 18, 9, 0, 6.4}, {3, 6, 10, 26, 4, -6, 5.6}, {6, 4, 18, 24, 14, -9, 5}, {5, 5, 12, 30, 11, -3, 4.4}};
    for (const Lock& l : locks) {
        t.locks.push_back(curve({o.x + l.sx * spread, o.y + l.sy}, {o.x + l.cx * spread, o.y + l.cy * length / 64},
                                {o.x + l.ex * spread, o.y + length + l.ey * length / 64}, 16));
        t.widths.push_back(l.w * (f.age == Age::Foal ? 0.8 : 1.0));
    }
    return t;
}

// --- Drawing a figure -------------------------------------------------------------------------

void drawLowerLeg(Sketch& k, const PortraitFigure& f, int leg, double deeper) {
    const bool hind = leg >= 2;
    const LowerLeg l = horseLowerLeg(hind, f.age == Age::Foal);
    const Point2 a = f.legAt[leg];
    const Brush legPaint = legBrush(f, a.y + l.jointY, deeper);
    k.outlined({{moved(l.cannon, a.x, a.y), legPaint},
                {moved(l.joint, a.x, a.y), legPaint},
                {moved(l.hoof, a.x, a.y), hoofBrush(a.y + 10.5, deeper)}},
               edgeBrush(deeper * 0.5));
    // Light down the front of the cannon, the tendon's shadow behind it, the coronet band.
    k.fill(moved(stroke({{hind ? 7.0 : 6.6, l.jointY + 5}, {6.8, 1.5}}, 1.4), a.x, a.y), tone(0.35), 0.22, true);
    k.fill(moved(stroke({{hind ? 13.2 : 12.2, l.jointY + 6}, {12.0, 1}}, 1.1), a.x, a.y), tone(-0.6), 0.25, true);
    k.fill(moved(stroke({{2.8, 10.9}, {10.8, 10.8}}, 1.1), a.x, a.y), fixed(rgb(40, 32, 28)), 0.35);
    k.fill(moved(stroke({{4.0, 12.5}, {2.6, 16.8}}, 0.9), a.x, a.y), fixed(rgb(255, 255, 255)), 0.16);
}

void drawEar(Sketch& k, const PortraitFigure& f, double dx, double deeper) {
    const std::vector<Point2> ear =
        headPoints(f, {{22 + dx, -12.5}, {23.4 + dx, -20}, {24.8 + dx, -25.5}, {27.4 + dx, -20}, {28 + dx, -13}});
    k.outlined({{polygon(smoothLoop(ear, 4)), coatBrush(f, deeper)}}, edgeBrush());
    k.fill(polygon(smoothLoop(headPoints(f, {{23.6 + dx, -14}, {24.7 + dx, -22}, {26.4 + dx, -15}}), 3)), tone(-0.45),
           0.55, true);
}

void drawHorseHead(Sketch& k, const PortraitFigure& f, bool foal) {
    auto u = [&](double x, double y) { return headPoint(f, x, y); };
    const double hs = f.headScale;
    // The jowl's roundness, the bone down the face, the hollow over the eye.
    k.fill(glowOver(u(25, 12).x, u(25, 12).y, 7 * hs, 8 * hs, 20, 5), shineBrush(), 0.35, true);
    k.fill(crease(curve(u(27, 2), u(28, 18), u(16, 23), 10), 1.3 * hs), tone(-0.45), 0.5, true);
    k.fill(softened(stroke(curve(u(18, -7), u(10, 6), u(4, 16), 10), 2.2 * hs), 2.5), shineBrush(), 0.35, true);
    k.fill(glowOver(u(21, -3.6).x, u(21, -3.6).y, 5 * hs, 2.4 * hs, -20, 2), tone(-0.35), 0.4, true);
    // The muzzle, soft and darker, with its nostril and the line of the lips.
    const Shape muzzle = foal ? glowOver(u(5, 20).x, u(5, 20).y, 6 * hs, 5 * hs, -30, 3)
                              : glowOver(u(3, 25).x, u(3, 25).y, 7.4 * hs, 6.4 * hs, -30, 3);
    k.fill(muzzle, muzzleBrush(), 0.75, true);
    const Point2 nostril = foal ? u(4, 17.8) : u(2.4, 21.6);
    k.fill(ellipse(nostril.x, nostril.y, 2.3 * hs, 1.3 * hs, -58), tone(-0.75), 0.9, true);
    k.fill(stroke(curve(u(foal ? 2 : -1.6, foal ? 22.2 : 27.2), u(foal ? 5 : 2.4, foal ? 22.4 : 28.2),
                        u(foal ? 8 : 6.4, foal ? 22 : 28), 6),
                  0.9),
           tone(-0.7), 0.8, true);
    // The eye: dark and bright, under a lid, with a glint of the sky.
    const Point2 eye = u(20, 0.2);
    const double er = foal ? 1.15 : 1.0;
    k.fill(ellipse(eye.x, eye.y, 3.6 * hs * er, 2.9 * hs * er, -22),
           [](const CoatLook& c) { return solid(c.pinkSkin ? rgb(214, 160, 150) : shade(c.body, -0.55)); });
    k.fill(ellipse(eye.x, eye.y + 0.2, 2.8 * hs * er, 2.2 * hs * er, -22), fixed(rgb(30, 20, 16)));
    k.fill(ellipse(eye.x - 0.3, eye.y + 0.3, 1.5 * hs * er, 1.2 * hs * er, -22), fixed(rgb(72, 44, 30)), 0.8);
    k.fill(circle(eye.x - 1.0 * hs, eye.y - 0.9 * hs, 0.8 * hs), fixed(rgb(250, 250, 246)));
    k.fill(stroke(curve(u(16.8, -1.6), u(20, -3.6), u(23.6, -1.4), 6), 0.9 * hs), tone(-0.55), 0.7, true);
}

// A leather halter: the crownpiece behind the ears, the cheekpiece, the noseband below the
// face markings and the throatlatch.
void drawHalter(Sketch& k, const PortraitFigure& f) {
    auto u = [&](double x, double y) { return headPoint(f, x, y); };
    const double w = 2.3 * f.headScale;
    const Colourf leather = rgb(112, 62, 34);
    const Brush strap = [leather](const CoatLook&) -> Paint {
        return [leather](double, double y) {
            return blend(shade(leather, 0.2), shade(leather, -0.2), std::fmod(y, 7) / 7);
        };
    };
    const Shape crown = stroke(curve(u(29.8, -13.8), u(30, -3), u(25.6, 9), 8), w);
    const Shape cheek = stroke(curve(u(25.6, 9), u(20, 14), u(14.8, 20.4), 8), w);
    const Shape nose = stroke(curve(u(1.6, 18.6), u(8, 21.6), u(14.8, 20.4), 8), w * 1.1);
    const Shape chin = stroke(curve(u(14.8, 20.4), u(15.4, 24), u(14, 27.2), 6), w);
    const Shape latch = stroke(curve(u(30.4, -8), u(33, 2), u(32.6, 8.6), 6), w * 0.9);
    for (const Shape& s : {crown, cheek, nose, chin, latch}) k.fill(grown(s, 0.6), fixed(shade(leather, -0.55)));
    for (const Shape& s : {crown, cheek, nose, chin, latch}) k.fill(s, strap);
    const Point2 ring = u(14.8, 20.4);
    k.fill(circle(ring.x, ring.y, 2.2 * f.headScale), fixed(rgb(140, 110, 50)));
    k.fill(circle(ring.x, ring.y, 1.5 * f.headScale), fixed(rgb(232, 200, 110)));
    k.fill(circle(ring.x - 0.4, ring.y - 0.4, 0.6 * f.headScale), fixed(rgb(255, 246, 210)));
}

void drawMane(Sketch& k, const PortraitFigure& f, const Frame& r, bool foal) {
    const NeckLines lines = neckLines(f, r, foal);
    const std::vector<Point2>& crest = lines.crest;
    const double top = crest.front().y - 4, bottom = r.wy + 14;
    if (foal) {
        // A short upright brush along the crest.
        k.outlined({{band(crest, 5, 4), maneBrush(top, bottom)}}, edgeBrush(0.2), 0.9);
        for (std::size_t i = 1; i + 1 < crest.size(); i += 1) {
            const Point2 p = crest[i];
            k.fill(stroke({{p.x, p.y + 1}, {p.x - 1.2, p.y - 3.2}}, 0.9), strandBrush(), 0.35);
        }
        return;
    }
    const double length = f.age == Age::Young ? 0.7 : 1.0;
    // The crest line of hair, and locks falling over it on the near side.
    std::vector<Point2> ridge;
    for (const Point2& p : crest) ridge.push_back({p.x + 0.6, p.y - 0.4});
    std::vector<std::pair<Shape, Brush>> pieces = {{band(ridge, 5.5, 5), maneBrush(top, bottom)}};
    const int locks = 7;
    for (int i = 0; i < locks; ++i) {
        const double t = (i + 0.6) / (locks + 0.4);
        const auto at = static_cast<std::size_t>(t * static_cast<double>(crest.size() - 1));
        const Point2 p = crest[at];
        const double drop = (7 + 3 * std::sin(i * 2.3)) * length;
        pieces.push_back(
            {band(curve({p.x - 1.5, p.y}, {p.x + 1.8, p.y + drop * 0.5}, {p.x + 0.4, p.y + drop}, 6), 5.2, 0.8),
             maneBrush(top, bottom)});
    }
    k.outlined(pieces, edgeBrush(0.2), 0.9);
    for (int i = 0; i < 9; ++i) {
        const auto at = static_cast<std::size_t>((i + 0.5) / 9.5 * static_cast<double>(crest.size() - 1));
        const Point2 p = crest[at];
        k.fill(stroke(curve({p.x - 1, p.y}, {p.x + 1.6, p.y + 3.4 * length}, {p.x + 0.2, p.y + 6.4 * length}, 5), 0.7),
               strandBrush(), 0.3, true);
    }
}

void drawForelock(Sketch& k, const PortraitFigure& f, bool foal) {
    auto u = [&](double x, double y) { return headPoint(f, x, y); };
    const double hs = f.headScale;
    if (foal) {
        k.outlined({{band(curve(u(26, -12), u(22, -13), u(19, -8.5), 6), 4 * hs, 1.6 * hs), maneBrush(20, 60)}},
                   edgeBrush(0.2), 0.8);
        return;
    }
    k.outlined({{band(curve(u(27, -13.5), u(21, -10.5), u(19, -3.2), 8), 5.4 * hs, 1.2 * hs), maneBrush(10, 40)},
                {band(curve(u(26, -13), u(23.6, -7), u(23.4, -2.6), 8), 3.4 * hs, 0.8 * hs), maneBrush(10, 40)}},
               edgeBrush(0.2), 0.8);
    k.fill(stroke(curve(u(25.6, -12.6), u(21.6, -9.4), u(20.2, -4.4), 6), 0.6), strandBrush(), 0.4, true);
}

void drawTail(Sketch& k, const PortraitFigure& f, const Frame& r) {
    const TailLines t = tailLines(f, r);
    const double top = t.root.y, bottom = t.locks[0].back().y;
    std::vector<std::pair<Shape, Brush>> pieces;
    for (std::size_t i = 0; i < t.locks.size(); ++i)
        pieces.push_back({band(t.locks[i], t.widths[i], 1.4), maneBrush(top, bottom)});
    pieces.push_back({limb(t.root, {t.root.x + 7 * r.s, t.root.y + 9}, 7, 6), coatBrush(f)});
    k.outlined(pieces, edgeBrush(0.2), 0.9);
    for (std::size_t i = 0; i < t.locks.size(); ++i) {
        std::vector<Point2> strand;
        for (std::size_t j = 3; j + 2 < t.locks[i].size(); ++j)
            strand.push_back({t.locks[i][j].x - 1, t.locks[i][j].y});
        k.fill(stroke(strand, 0.7), strandBrush(), 0.3, true);
    }
}

// The shape of the muscles under the coat: light on what the sun finds, creases between.

void drawModelling(Sketch& k, const PortraitFigure& f, const Frame& r) {
    const double s = r.s, wy = r.wy, D = r.depth, fx = r.fx, hx = r.hx;
    const double thin = std::max(0.0, -f.belly), heavy = std::max(0.0, f.belly);
    // The underside in shadow.
    k.fill(glowOver(fx + 32 * s, wy + D + 3 + 3 * f.belly, 54 * s, 11, 0, 7), tone(-0.45), 0.6, true);
    // The shoulder: a lit plate with the line of the blade in front of the withers.
    k.fill(glowOver(fx - 5 * s, wy + 20 * s, 10 * s, 16 * s, 24, 7), shineBrush(), 0.4, true);
    k.fill(crease(curve({fx + 7 * s, wy + 5}, {fx - 3 * s, wy + 20}, {fx - 17 * s, wy + 31 * s}, 10), 1.4), tone(-0.4),
           0.5, true);
    k.fill(crease(curve({fx - 17 * s, wy + 31 * s}, {fx - 8 * s, wy + D - 8}, {fx + 3 * s, wy + D - 5}, 10), 1.3),
           tone(-0.4), 0.45, true);
    // The barrel catching the light along the back, the girth in shade behind the elbow.
    k.fill(glowOver(fx + 34 * s, wy + 14, 26 * s, 6, -2, 8), shineBrush(), 0.35, true);
    k.fill(glowOver(fx + 8 * s, wy + D - 8, 8 * s, 12, 0, 6), tone(-0.3), 0.35, true);
    // The quarters: the round of the hip lit, the lines of the thigh muscles.
    const double grow = r.mm + 1.2 * f.kick;
    k.fill(glowOver(hx + 1 * s, wy + 16 * s, (12 + grow) * s, (10 + grow) * s, -10, 8), shineBrush(), 0.5, true);
    k.fill(crease(curve({hx - 14 * s, wy + 20}, {hx - 6 * s, wy + 32}, {hx - 10 * s, wy + D + 2}, 10), 1.5), tone(-0.4),
           0.5, true);
    k.fill(crease(curve({hx + 13 * s, wy + 12}, {hx + 19 * s, wy + 32}, {hx + 16 * s, wy + D + 6}, 10), 1.3),
           tone(-0.4), 0.4, true);
    if (f.kick > 0) {
        // The strong finisher: a second line of muscle down the thigh and fuller gaskins.
        k.fill(crease(curve({hx + 2 * s, wy + 24}, {hx + 9 * s, wy + 36}, {hx + 7 * s, wy + D + 4}, 10), 1.3),
               tone(-0.4), 0.4, true);
        k.fill(glowOver(hx + 8 * s, wy + 29 * s, 6 * s, 9 * s, -12, 5), shineBrush(), 0.35, true);
    }
    // The flank's whorl.
    k.fill(crease(curve({hx - 22 * s, wy + 22}, {hx - 17 * s, wy + 26}, {hx - 19 * s, wy + 32}, 8), 1.1), tone(-0.3),
           0.35, true);
    // Ribs and hip bone of a thin horse; a softer, rounder barrel on a heavy one.
    if (thin > 0) {
        for (int i = 0; i < 4; ++i) {
            const double x = fx + (22 + 7 * i) * s;
            k.fill(crease(curve({x, wy + 16}, {x + 3 * s, wy + 26}, {x + 1 * s, wy + D - 5}, 8), 1.3), tone(-0.4),
                   0.45 * thin, true);
            k.fill(crease(curve({x + 2.6 * s, wy + 17}, {x + 5.2 * s, wy + 26}, {x + 3.6 * s, wy + D - 6}, 8), 1.1),
                   shineBrush(), 0.3 * thin, true);
        }
        k.fill(glowOver(hx - 12 * s, wy + 9, 3.4, 2.6, 0, 1.5), shineBrush(), 0.5 * thin, true);
        k.fill(crease(curve({hx - 16 * s, wy + 12}, {hx - 12 * s, wy + 15}, {hx - 7 * s, wy + 12}, 6), 1.1), tone(-0.4),
               0.45 * thin, true);
    }
    if (heavy > 0) k.fill(glowOver(fx + 36 * s, wy + D - 8, 26 * s, 9, 0, 8), shineBrush(), 0.25 * heavy, true);
    if (f.pregnant) {
        k.fill(glowOver(fx + 38 * s, wy + D - 2, 24 * s, 9, 0, 8), shineBrush(), 0.3, true);
        k.fill(crease(curve({fx + 14 * s, wy + D + 1}, {fx + 38 * s, wy + D + 13}, {hx - 16 * s, wy + D + 1}, 12), 1.4),
               tone(-0.5), 0.4, true);
    }
}

void drawNeckModelling(Sketch& k, const PortraitFigure& f, const Frame& r, bool foal) {
    const NeckLines lines = neckLines(f, r, foal);
    const Point2 a = lines.throat[lines.throat.size() / 3], b = lines.throat.back();
    // The groove along the underside of the neck and the light on its crest.
    k.fill(crease(curve({a.x + 4, a.y - 1}, {(a.x + b.x) / 2 + 6, (a.y + b.y) / 2 - 3}, {b.x + 6, b.y - 4}, 8), 1.3),
           tone(-0.4), 0.45, true);
    const Point2 mid = lines.crest[lines.crest.size() / 2];
    k.fill(glowOver(mid.x - 1, mid.y + 9, 13 * r.s, 5, 36, 6), shineBrush(), 0.35, true);
}

// Where the body's pieces come from for this figure.
Sketch sketchFigure(const PortraitFigure& f) {
    Sketch k;
    const Frame r = horseFrameOf(f);
    const bool foal = f.age == Age::Foal;
    const double farShade = 0.32;
    // The far legs, behind everything.
    k.outlined({{forearmShape(f, r, 1), coatBrush(f, farShade)}}, edgeBrush());
    drawLowerLeg(k, f, 1, farShade);
    k.outlined({{gaskinShape(f, r, 3), coatBrush(f, farShade)}}, edgeBrush());
    drawLowerLeg(k, f, 3, farShade);
    // The far ear, the tail.
    drawEar(k, f, -4, 0.2);
    drawTail(k, f, r);
    // The body, the neck, the head and the near upper legs, as one form.
    const Brush coat = coatBrush(f);
    k.outlined({{horseBodyShape(f, r), coat},
                {quartersShape(f, r), coat},
                {shoulderShape(r), coat},
                {horseNeckShape(f, r, foal), coat},
                {horseHeadShape(f, foal), coat},
                {forearmShape(f, r, 0), coat},
                {gaskinShape(f, r, 2), coat}},
               edgeBrush());
    drawModelling(k, f, r);
    drawNeckModelling(k, f, r, foal);
    // The near forearm and thigh stand out from the body by a fold of shadow.
    {
        const Point2 a = f.legAt[0];
        k.fill(
            stroke(curve({a.x + 3, r.wy + r.depth - 12}, {a.x + 1, r.wy + r.depth - 2}, {a.x + 4.5, a.y - 14}, 8), 1.1),
            tone(-0.4), 0.4, true);
        const Point2 h = f.legAt[2];
        k.fill(stroke(curve({h.x + 22, h.y - 32}, {h.x + 19, h.y - 26}, {h.x + 17, h.y - 20}, 6), 1.0), tone(-0.4),
               0.35, true);
    }
    drawHorseHead(k, f, foal);
    if (!foal) drawHalter(k, f);
    drawMane(k, f, r, foal);
    drawForelock(k, f, foal);
    drawEar(k, f, 0, 0);
    // The near lower legs in front of everything.
    drawLowerLeg(k, f, 0, 0);
    drawLowerLeg(k, f, 2, 0);
    return k;
}

// --- The figures of the file ------------------------------------------------------------------

struct MarkSet {
    Point2 face1, face2;
    Point2 legs[4];
};

// Racehorses by build and kick; the in-foal mare; the foal; young horses by tendency.
MarkSet racehorseMarks(int build, int kick) {
    static const MarkSet kByBuild[3] = {
        {{32, 26}, {40, 26}, {{91, 120}, {80, 120}, {144, 121}, {160, 121}}},
        {{28, 28}, {36, 28}, {{91, 120}, {80, 120}, {148, 120}, {164, 120}}},
        {{23, 22}, {31, 22}, {{88, 120}, {77, 120}, {150, 120}, {166, 120}}},
    };
    MarkSet m = kByBuild[build];
    m.legs[2].x -= 2 * kick;
    m.legs[3].x -= 2 * kick;
    return m;
}
const MarkSet kFoalMarkSet = {{36, 38}, {44, 40}, {{96, 120}, {84, 120}, {136, 120}, {152, 120}}};
MarkSet youngMarks(int tendency) {
    static const MarkSet kByTendency[3] = {
        {{36, 28}, {44, 28}, {{92, 120}, {80, 120}, {147, 120}, {163, 120}}},
        {{32, 28}, {40, 28}, {{92, 120}, {80, 120}, {152, 120}, {168, 120}}},
        {{31, 29}, {39, 27}, {{92, 120}, {80, 120}, {158, 120}, {174, 120}}},
    };
    return kByTendency[tendency];
}

PortraitFigure figureAt(const MarkSet& m) {
    PortraitFigure f;
    f.face = m.face1;
    for (int i = 0; i < 4; ++i) f.legAt[i] = m.legs[i];
    return f;
}

// build 0-2, weight 0-2 (the body-size class for stallions and mares), kick 0-1.
PortraitFigure racehorseFigure(int build, int weight, int kick) {
    PortraitFigure f = figureAt(racehorseMarks(build, kick));
    f.withers = 41 - 2.5 * build;
    f.depth = 38 + 2 * build + 0.8 * (weight - 1);
    f.headScale = 0.9;
    f.mass = build;
    f.belly = weight - 1;
    f.kick = kick;
    // The body's length follows its legs, which the offsets fix.
    f.bodyScale = 0.95 + 0.04 * build;
    return f;
}

PortraitFigure pregnantMareFigure() {
    PortraitFigure f = racehorseFigure(1, 1, 0);
    f.pregnant = true;
    f.mass = 0.8;
    return f;
}

PortraitFigure foalFigure() {
    PortraitFigure f = figureAt(kFoalMarkSet);
    f.age = Age::Foal;
    f.headScale = 0.84;
    f.withers = 58;
    f.depth = 29;
    f.mass = 0;
    f.bodyScale = 0.8;
    return f;
}

// tendency 0-2 (sprinter to stayer), size class 0-2, kick 0-1.
PortraitFigure youngFigure(int tendency, int size, int kick) {
    PortraitFigure f = figureAt(youngMarks(tendency));
    f.age = Age::Young;
    f.headScale = 0.84;
    f.withers = 45 - 1.5 * size;
    f.depth = 35 + 1.5 * size;
    f.mass = 0.3 * size + (tendency == 0 ? 0.5 : tendency == 1 ? 0.2 : -0.1);
    f.belly = 0;
    f.kick = kick;
    f.croupRise = 2.5;
    f.bodyScale = 0.9 + 0.04 * tendency;
    return f;
}

// --- Marking pieces ---------------------------------------------------------------------------

// A white marking painted in a piece whose corner lies at (x, y) of the portrait.
KitPicture markingPiece(int w, int h, Point2 corner, const Shape& marking, double top, double bottom, double deeper) {
    Raster r(w, h);
    const Paint white = [=](double, double y) {
        const double t = smoothStep(top, bottom, y + corner.y);
        return shade(blend(rgb(255, 255, 252), rgb(216, 214, 210), t), -deeper);
    };
    r.fill(moved(marking, -corner.x, -corner.y), white);
    return r.cutOutPicture();
}

// The sock of a leg: in the piece's own coordinates, since every body of a kind stands its
// lower legs at the pieces.
KitPicture legPiece(bool hind, bool foal, double deeper) {
    const LowerLeg l = horseLowerLeg(hind, foal);
    return markingPiece(kLegPieceWidth, kLegPieceHeight, {0, 0}, l.sock, -2, 12, deeper);
}

// A face marking cut to the head of every figure that wears the piece (the young stayer's
// star lies 2 px higher on its head than the others').
KitPicture facePiece(const std::vector<PortraitFigure>& figures, const std::vector<Point2>& corners, bool star,
                     bool foal) {
    Shape cut = moved(star ? starUnits(figures[0]) : stripeUnits(figures[0]), -corners[0].x, -corners[0].y);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Shape head = moved(grown(horseHeadShape(figures[i], foal), -1.0), -corners[i].x, -corners[i].y);
        cut = intersection(cut, head);
    }
    return markingPiece(kFacePieceWidth, kFacePieceHeight, {0, 0}, cut, -4, 18, 0);
}

// --- Backgrounds ------------------------------------------------------------------------------

enum class Scene { Spring, Paddock, Stud, Training };

void drawSky(Raster& r, Colourf top, Colourf low, double horizon) {
    r.wash(verticalPaint(0, top, horizon, low));
    // Soft clouds.
    for (int i = 0; i < 5; ++i) {
        const double cx = 20 + 52 * i + 9 * std::sin(i * 1.7), cy = 14 + 8 * std::cos(i * 2.3);
        r.fill(ellipse(cx, cy, 18, 5), solid(rgb(255, 255, 255)), 0.35);
        r.fill(ellipse(cx + 8, cy - 3, 11, 5), solid(rgb(255, 255, 255)), 0.3);
    }
}

void drawHills(Raster& r, double y, Colourf c, std::uint32_t seed) {
    std::vector<Point2> p = {{-2, 170}};
    for (int x = -2; x <= 242; x += 6) {
        p.push_back(
            {static_cast<double>(x), y - 10 * valueNoise(x / 40.0, 0.5, seed) - 3 * valueNoise(x / 11.0, 1.5, seed)});
    }
    p.push_back({242, 170});
    r.fill(polygon(p), verticalPaint(y - 12, c, y + 10, shade(c, -0.1)));
}

void drawTreeLine(Raster& r, double y, double height, Colourf c, std::uint32_t seed) {
    for (int x = -8; x < 248; x += 7) {
        const double h = height * (0.6 + 0.5 * valueNoise(x / 9.0, 3.5, seed));
        const double cx = x + 3 * valueNoise(x / 5.0, 7.5, seed);
        r.fill(ellipse(cx, y - h * 0.5, 7, h * 0.6), verticalPaint(y - h, shade(c, 0.12), y, shade(c, -0.22)));
    }
    r.fill(roundedRect(-4, y - 4, 247, 10, 2), solid(shade(c, -0.25)));
}

void drawGrass(Raster& r, double from, Colourf near, Colourf far, std::uint32_t seed) {
    r.fill(roundedRect(-4, from, 247, 170 - from, 0), verticalPaint(from, far, 160, near));
    for (int y = static_cast<int>(from) + 2; y < 160; y += 2) {
        for (int x = 0; x < 239; x += 3) {
            const double n = valueNoise(x / 3.0, y / 2.0, seed);
            if (n < 0.72) continue;
            const double len = 1.5 + (y - from) / 30.0;
            r.fill(stroke({{x + 0.5, y + 0.0}, {x + 1.5 * (n - 0.8), y - len}}, 0.8),
                   solid(shade(blend(far, near, (y - from) / (160 - from)), n > 0.86 ? 0.16 : -0.16)), 0.5);
        }
    }
}

// A post-and-rail fence across the picture, white at the stud, timber elsewhere.
void drawFence(Raster& r, double railTop, double postFoot, Colourf wood, double spacing) {
    const Colourf dark = shade(wood, -0.35);
    for (double x = 8; x < 245; x += spacing) {
        r.fill(roundedRect(x - 2.4, railTop - 5, 4.8, postFoot - railTop + 5, 1),
               verticalPaint(railTop - 5, wood, postFoot, dark));
        r.fill(roundedRect(x + 1.0, railTop - 5, 1.4, postFoot - railTop + 5, 0.6), solid(dark), 0.5);
    }
    for (int i = 0; i < 3; ++i) {
        const double y = railTop + i * (postFoot - railTop - 4) / 3.0;
        r.fill(roundedRect(-4, y, 247, 3.4, 1.2), verticalPaint(y, shade(wood, 0.14), y + 3.4, dark));
    }
}

// The soft shadow the horse stands in.
void drawStandingShadow(Raster& r, double groundY) {
    r.fill(ellipse(128, groundY + 1, 76, 6), solid(rgb(20, 40, 16)), 0.28);
    r.fill(ellipse(128, groundY + 1, 60, 4), solid(rgb(20, 40, 16)), 0.22);
}

void drawFlowers(Raster& r, double from, std::uint32_t seed) {
    const Colourf petals[3] = {rgb(255, 250, 240), rgb(255, 226, 90), rgb(236, 170, 200)};
    for (int i = 0; i < 46; ++i) {
        const double x = (artHash(i, 1, seed) % 2390) / 10.0,
                     y = from + 4 + (artHash(i, 2, seed) % 600) / 600.0 * (156 - from);
        const double size = 0.8 + (y - from) / 40.0;
        r.fill(circle(x, y, size), solid(petals[artHash(i, 3, seed) % 3]), 0.9);
        r.fill(circle(x, y, size * 0.4), solid(rgb(250, 200, 60)));
    }
}

void drawBarn(Raster& r, double x, double ground, double w, double h, Colourf wall) {
    r.fill(roundedRect(x, ground - h, w, h, 0.5), verticalPaint(ground - h, wall, ground, shade(wall, -0.25)));
    for (double bx = x + 4; bx < x + w - 2; bx += 5)
        r.fill(stroke({{bx, ground - h + 1}, {bx, ground - 1}}, 0.8), solid(shade(wall, -0.3)), 0.5);
    r.fill(polygon({{x - 4, ground - h + 1}, {x + w / 2, ground - h - h * 0.55}, {x + w + 4, ground - h + 1}}),
           verticalPaint(ground - h * 1.6, rgb(96, 96, 104), ground - h, rgb(60, 60, 70)));
    r.fill(roundedRect(x + w * 0.38, ground - h * 0.62, w * 0.24, h * 0.62, 0.5), solid(shade(wall, -0.45)));
    r.fill(stroke({{x + w * 0.38, ground - h * 0.62}, {x + w * 0.62, ground}}, 0.9), solid(rgb(240, 236, 226)), 0.8);
    r.fill(stroke({{x + w * 0.62, ground - h * 0.62}, {x + w * 0.38, ground}}, 0.9), solid(rgb(240, 236, 226)), 0.8);
}

// A meadow behind a fence: its sky, hills, the tree line (tall and dark behind the white coat,
// so that the white horse stands out), grass, fence and what else stands in it.
struct Meadow {
    Colourf skyTop, skyTopForWhite, skyLow;
    double horizon, hillsY;
    Colourf hills;
    double treesY, treesHigh, darkTreesY, darkTreesHigh;
    Colourf trees, darkTrees;
    double grassFrom, grassFromForWhite;
    Colourf grassNear, grassFar;
    double railTop, postFoot, postSpacing;
    Colourf fence;
    bool flowers, barn;
    std::uint32_t seed;
};

void drawMeadow(Raster& r, const Meadow& m, bool forWhite) {
    drawSky(r, forWhite ? m.skyTopForWhite : m.skyTop, m.skyLow, m.horizon);
    drawHills(r, m.hillsY, m.hills, m.seed);
    if (forWhite) {
        drawTreeLine(r, m.darkTreesY, m.darkTreesHigh, m.darkTrees, m.seed + 1);
        if (m.barn) drawBarn(r, 150, 100, 70, 40, rgb(120, 44, 34));
    } else {
        if (m.barn) drawBarn(r, 160, 92, 56, 22, rgb(160, 64, 44));
        drawTreeLine(r, m.treesY, m.treesHigh, m.trees, m.seed + 1);
    }
    drawGrass(r, forWhite ? m.grassFromForWhite : m.grassFrom, m.grassNear, m.grassFar, m.seed + 2);
    drawFence(r, m.railTop, m.postFoot, m.fence, m.postSpacing);
    if (m.flowers) drawFlowers(r, 112, m.seed + 3);
}

// The foal's spring meadow, the young horse's paddock by the barn, the stud's white rails.
// clang-format off
const Meadow kSpringMeadow = {
    rgb(120, 176, 230), rgb(120, 176, 230), rgb(214, 234, 246), 84, 78, rgb(150, 186, 140),
    90, 22, 104, 62, rgb(90, 140, 80), rgb(40, 84, 46),
    88, 100, rgb(96, 160, 60), rgb(150, 196, 96),
    96, 114, 58, rgb(170, 130, 86), true, false, 5u};
const Meadow kPaddockMeadow = {
    rgb(96, 150, 214), rgb(96, 150, 214), rgb(200, 222, 240), 80, 74, rgb(120, 156, 130),
    92, 20, 100, 54, rgb(70, 120, 70), rgb(34, 70, 44),
    90, 98, rgb(84, 144, 52), rgb(132, 180, 84),
    94, 112, 50, rgb(150, 110, 70), false, true, 21u};
const Meadow kStudMeadow = {
    rgb(110, 168, 226), rgb(66, 112, 180), rgb(220, 236, 248), 80, 72, rgb(128, 166, 150),
    86, 18, 102, 66, rgb(84, 134, 84), rgb(30, 64, 40),
    86, 100, rgb(80, 150, 56), rgb(138, 188, 92),
    92, 110, 62, rgb(246, 246, 240), false, false, 31u};
// clang-format on

KitPicture backgroundPicture(Scene scene, bool forWhite) {
    Raster r(kPortraitWidth, kPortraitHeight);
    const double ground = 137.6;
    switch (scene) {
        case Scene::Spring: drawMeadow(r, kSpringMeadow, forWhite); break;
        case Scene::Paddock: drawMeadow(r, kPaddockMeadow, forWhite); break;
        case Scene::Stud: drawMeadow(r, kStudMeadow, forWhite); break;
        case Scene::Training: {
            drawSky(r, forWhite ? rgb(70, 110, 170) : rgb(116, 170, 224), rgb(218, 232, 244), 70);
            // The stands and the stable blocks beyond the track.
            if (forWhite) {
                r.fill(roundedRect(-4, 44, 247, 50, 0), verticalPaint(44, rgb(70, 66, 74), 94, rgb(46, 44, 52)));
                for (int i = 0; i < 12; ++i)
                    r.fill(roundedRect(6 + 20 * i, 54, 12, 8, 1), solid(rgb(108, 104, 112)), 0.7);
            } else {
                drawHills(r, 66, rgb(140, 170, 160), 43u);
                drawBarn(r, 20, 80, 80, 16, rgb(200, 196, 184));
                drawBarn(r, 130, 80, 90, 18, rgb(206, 200, 188));
            }
            // The turf course, its white rail and the sand of the training track in front.
            r.fill(roundedRect(-4, 78, 247, 20, 0), verticalPaint(78, rgb(110, 160, 80), 98, rgb(80, 138, 56)));
            for (double x = 6; x < 245; x += 30) {
                r.fill(roundedRect(x - 1.6, 88, 3.2, 14, 1),
                       verticalPaint(88, rgb(255, 255, 255), 102, rgb(190, 190, 196)));
            }
            r.fill(roundedRect(-4, 87, 247, 4, 1.5), verticalPaint(87, rgb(255, 255, 255), 91, rgb(200, 200, 206)));
            r.fill(roundedRect(-4, 102, 247, 60, 0), verticalPaint(102, rgb(206, 176, 132), 160, rgb(168, 132, 90)));
            for (int y = 104; y < 160; y += 2) {
                for (int x = 0; x < 239; x += 2) {
                    const double n = valueNoise(x / 2.0, y / 2.0, 47u);
                    if (n > 0.78) r.blendPixel(x, y, rgb(240, 214, 170), 0.35);
                    if (n < 0.18) r.blendPixel(x, y, rgb(140, 104, 70), 0.35);
                }
            }
            for (int i = 0; i < 5; ++i) {
                const double y = 112 + 10 * i;
                r.fill(stroke({{-4, y}, {243, y + 1.5}}, 0.8), solid(rgb(150, 116, 80)), 0.25);
            }
            break;
        }
    }
    drawStandingShadow(r, ground);
    return r.opaquePicture();
}

// Eighteen bodies by (a, b, kick) in the eight coats, at first + 18 x coat + 6a + 2b + kick,
// and the figures that wear the face pieces (one for each a) with the pieces' corners.
struct FaceWearers {
    std::vector<PortraitFigure> figures;
    std::vector<Point2> stripe, star;
};
FaceWearers addEighteenBodies(std::map<int, KitPicture>& drawn, int first, int age,
                              const std::function<PortraitFigure(int, int, int)>& figureOf,
                              const std::function<MarkSet(int)>& marksOf) {
    FaceWearers wearers;
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            for (int kick = 0; kick < 2; ++kick) {
                const PortraitFigure f = figureOf(a, b, kick);
                const Sketch k = sketchFigure(f);
                for (int coat = 0; coat < 8; ++coat)
                    drawn[first + 18 * coat + 6 * a + 2 * b + kick] = k.paint(coatLook(coat, age));
                if (b == 1 && kick == 0) {
                    wearers.figures.push_back(f);
                    wearers.stripe.push_back(marksOf(a).face1);
                    wearers.star.push_back(marksOf(a).face2);
                }
            }
        }
    }
    return wearers;
}

}  // namespace

void addHorsePortraitPictures(std::map<int, KitPicture>& drawn) {
    // Foals: one figure in eight coats.
    {
        const PortraitFigure f = foalFigure();
        const Sketch k = sketchFigure(f);
        for (int coat = 0; coat < 8; ++coat) drawn[coat] = k.paint(coatLook(coat, 2));
        for (int leg = 0; leg < 4; ++leg) drawn[8 + leg] = legPiece(leg >= 2, true, leg % 2 == 1 ? 0.18 : 0);
        drawn[12] = facePiece({f}, {kFoalMarkSet.face1}, false, true);
        drawn[13] = facePiece({f}, {kFoalMarkSet.face2}, true, true);
    }
    // Young horses by tendency, size and kick.
    const FaceWearers young = addEighteenBodies(drawn, 16, 1, youngFigure, youngMarks);
    for (int leg = 0; leg < 4; ++leg) drawn[160 + leg] = legPiece(leg >= 2, false, leg % 2 == 1 ? 0.18 : 0);
    drawn[164] = facePiece(young.figures, young.stripe, false, false);
    drawn[165] = facePiece(young.figures, young.star, true, false);
    // Racehorses, stallions and mares by build, weight (or size class) and kick.
    const FaceWearers grown =
        addEighteenBodies(drawn, 168, 0, racehorseFigure, [](int build) { return racehorseMarks(build, 0); });
    {
        const PortraitFigure f = pregnantMareFigure();
        const Sketch k = sketchFigure(f);
        for (int coat = 0; coat < 8; ++coat) drawn[326 + coat] = k.paint(coatLook(coat, 0));
    }
    drawn[312] = legPiece(false, false, 0);
    drawn[313] = legPiece(false, false, 0.18);
    drawn[314] = legPiece(true, false, 0);
    drawn[315] = legPiece(true, false, 0);
    drawn[316] = legPiece(true, false, 0.18);
    drawn[317] = legPiece(true, false, 0.18);
    drawn[318] = facePiece(grown.figures, grown.stripe, false, false);
    drawn[319] = facePiece(grown.figures, grown.star, true, false);
    // Backgrounds: the foal's spring meadow, the young horse's paddock, the stud farm and the
    // training track; the white coat's own stand before darker trees.
    for (int white = 0; white < 2; ++white) {
        drawn[14 + white] = backgroundPicture(Scene::Spring, white == 0 ? false : true);
        drawn[166 + white] = backgroundPicture(Scene::Paddock, white != 0);
        drawn[320 + white] = backgroundPicture(Scene::Stud, white != 0);
        drawn[323 + white] = backgroundPicture(Scene::Training, white != 0);
    }
    // Keys 14 / 166 / 320 / 323 are coats 1-7, +1 the white coat.
}

}  // namespace kit
