#include "tools/kit/GallopArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Fonts.h"

namespace kit {

namespace {

constexpr double kGallopPi = 3.14159265358979323846;

double radians(double degrees) { return degrees * kGallopPi / 180.0; }
double wrap(double p) { return p - std::floor(p); }

// Where one leg's fetlock is over its stride: forward of the leg's root (units), its height
// above the ground, and the angle of the pastern (0 straight down, positive with the hoof
// ahead of the fetlock, negative folded back). The first three keys are the stance: the hoof
// lands ahead, is carried straight back while the body passes over it, and breaks over.
struct LegKey {
    double at, x, height, pastern;
};

constexpr double kStance = 0.24;

const LegKey kForeKeys[] = {
    {0.00, 20, 8, 25},     {0.12, 0, 6.5, 50},  {0.24, -20, 9, 10}, {0.34, -30, 22, -70},
    {0.48, -18, 38, -120}, {0.62, 8, 44, -70},  {0.76, 30, 34, -5}, {0.90, 28, 17, 15},
};
const LegKey kHindKeys[] = {
    {0.00, 18, 8, 25},    {0.12, -2, 6.5, 50}, {0.24, -22, 10, 10}, {0.34, -36, 24, -45},
    {0.48, -30, 34, -90}, {0.62, -8, 30, -45}, {0.76, 16, 26, -10}, {0.90, 22, 15, 10},
};
// The walk: each hoof stays on the ground for most of the stride and is lifted low.
const LegKey kWalkForeKeys[] = {
    {0.00, 22, 7, 20},    {0.31, 0, 6.5, 40}, {0.62, -22, 8, 5},   {0.70, -26, 14, -50},
    {0.78, -14, 22, -85}, {0.86, 6, 21, -50}, {0.93, 18, 14, -10}, {0.97, 22, 9, 10},
};
const LegKey kWalkHindKeys[] = {
    {0.00, 20, 7, 20},    {0.31, -2, 6.5, 40}, {0.62, -24, 8, 5},   {0.70, -30, 14, -40},
    {0.78, -20, 21, -70}, {0.86, -2, 19, -40}, {0.93, 14, 13, -10}, {0.97, 20, 9, 10},
};
constexpr double kWalkStance = 0.62;
constexpr int kKeys = 8;

LegKey legAt(const LegKey* keys, double q, double stance = kStance) {
    int i = kKeys - 1;
    while (i > 0 && keys[i].at > q) --i;
    const LegKey& k0 = keys[(i + kKeys - 1) % kKeys];
    const LegKey& k1 = keys[i];
    const LegKey& k2 = keys[(i + 1) % kKeys];
    const LegKey& k3 = keys[(i + 2) % kKeys];
    const double span = (i + 1 < kKeys ? k2.at : 1.0) - k1.at;
    const double t = (q - k1.at) / span;
    LegKey out{q, catmullRom(k0.x, k1.x, k2.x, k3.x, t), catmullRom(k0.height, k1.height, k2.height, k3.height, t),
               catmullRom(k0.pastern, k1.pastern, k2.pastern, k3.pastern, t)};
    if (q < stance) {
        // On the ground the hoof moves back at exactly the body's speed.
        out.x = keys[0].x + (keys[2].x - keys[0].x) * q / stance;
    }
    return out;
}

struct Leg {
    bool fore;
    bool near;
    double offset;  // the phase at which it lands
    double rootX, rootY;
    double upper, lower, pastern;
    double rootWidth, jointWidth;
    int sock;  // bit in Galloper::socks
};

// Right lead: far hind, near hind, far fore, near fore land in turn; then all four are off the
// ground.
const Leg kLegs[] = {
    {false, false, 0.00, -42, 70, 42, 24, 8, 28, 9, 3},
    {false, true, 0.09, -38, 70, 42, 24, 8, 30, 9, 2},
    {true, false, 0.30, 30, 64, 38, 22, 8, 14, 7.5, 1},
    {true, true, 0.40, 34, 64, 38, 22, 8, 15, 7.5, 0},
};

// How far along the path a-b-c (0 at a, 1 at c, each segment half) the point lies, and its
// distance from the path.
struct PathPlace {
    double along, across;
};

PathPlace placeOnPath(Point2 a, Point2 b, Point2 c, double x, double y) {
    PathPlace best{0, 1e18};
    const Point2 ends[2][2] = {{a, b}, {b, c}};
    for (int k = 0; k < 2; ++k) {
        const Point2 p = ends[k][0], q = ends[k][1];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double len2 = std::max(dx * dx + dy * dy, 1e-9);
        const double t = std::clamp(((x - p.x) * dx + (y - p.y) * dy) / len2, 0.0, 1.0);
        const double ex = p.x + dx * t - x, ey = p.y + dy * t - y;
        const double d = std::sqrt(ex * ex + ey * ey);
        if (d < best.across) best = {0.5 * k + 0.5 * t, d};
    }
    return best;
}

// The jacket's patterns over the torso from hip (along 0) to shoulder (1), across -1 (the back)
// to 1 (the chest).
bool inJacketPattern(int pattern, double along, double across) {
    switch (pattern) {
        case 1: return static_cast<int>(along * 4.0) % 2 == 1;                                             // hoops
        case 2: return (static_cast<int>(along * 4.0) + static_cast<int>((across + 1.0) * 1.5)) % 2 == 1;  // checks
        case 3: return std::abs(along - (across + 1.0) * 0.5) < 0.2;                                       // a sash
        case 4: return static_cast<int>((across + 1.0) * 2.0) % 2 == 1;                                    // stripes
        default: return false;
    }
}

// The sleeves' patterns from the shoulder (0) by the elbow (0.5) to the hand (1).
bool inSleevePattern(int pattern, double along) {
    switch (pattern) {
        case 1: return static_cast<int>(along * 5.0) % 2 == 1;  // hoops
        case 2: return along > 0.38 && along < 0.62;            // an armlet at the elbow
        case 3: return along >= 0.5;                            // the forearms
        case 4: return along < 0.5;                             // the upper arms
        default: return false;
    }
}

Colourf snapped(Colourf c) {
    // Whole 5-bit levels: flat areas stay flat in the movie's frames instead of dithering.
    auto level = [](double v) { return std::round(std::clamp(v, 0.0, 1.0) * 31.0) / 31.0; };
    return {level(c.r), level(c.g), level(c.b)};
}

// One piece of the figure with the paint it is filled with.
struct Piece {
    Shape shape;
    Paint paint;
};

class Figure {
public:
    Figure(Raster& r, const GallopLight& light, double scale) : r_(r), light_(light), scale_(scale) {}

    // Pieces of one layer are outlined together, then filled, so that a layer reads as one
    // body while the layers in front keep their edges.
    void layer(const std::vector<Piece>& pieces, Colourf outline) {
        if (light_.backlit) {
            // A dark figure: the light's rim first, then the figure a little to the left of it.
            const double shift = 1.6 * scale_;
            for (const Piece& p : pieces) r_.fill(p.shape, solid(light_.rim));
            for (const Piece& p : pieces) {
                auto d = p.shape.distance;
                const Shape moved{p.shape.left - shift, p.shape.top, p.shape.right - shift, p.shape.bottom,
                                  [d, shift](double px, double py) { return d(px + shift, py + 0.6); }};
                r_.fill(moved, p.paint);
            }
            return;
        }
        const double edge = std::clamp(0.45 * scale_, 0.8, 1.6);
        for (const Piece& p : pieces) r_.fill(grown(p.shape, edge), solid(outline));
        for (const Piece& p : pieces) r_.fill(p.shape, p.paint);
    }

    // By day: lighter along the top of the figure, darker below, in whole colour levels.
    Paint lit(Colourf c, double top, double bottom, double deeper = 0) const {
        if (light_.backlit) return solid(c);
        const GallopLight light = light_;
        return [=](double, double y) {
            const double t = std::clamp((y - top) / std::max(1.0, bottom - top), 0.0, 1.0);
            Colourf out = blend(shade(blend(c, light.sky, 0.08), 0.16), shade(c, -0.32), t * t * (3 - 2 * t));
            if (deeper > 0) out = shade(out, -deeper);
            return snapped(out);
        };
    }
    Paint flat(Colourf c) const { return solid(light_.backlit ? c : snapped(c)); }

private:
    Raster& r_;
    const GallopLight& light_;
    double scale_;
};

// The lower leg's pieces, a layer of their own, and the upper part, which is the body's.
struct GallopLegShapes {
    Piece upper;
    std::vector<Piece> lower;
};

// One figure of a galloping (or walking) horse and its rider at one moment of the stride:
// where the body, the head and the rider are, and the steps that draw them, back to front.
class GalloperDrawing {
public:
    GalloperDrawing(Raster& r, const Galloper& g, double x, double groundY, double s, double phase,
                    const GallopLight& light)
        : r_(r),
          g_(g),
          light_(light),
          fig_(r, light, s),
          x_(x),
          groundY_(groundY),
          s_(s),
          p_(wrap(phase)),
          walk_(g.walking) {
        // The body rises in the moment all four legs are off the ground and pitches with the
        // legs that carry it; the neck stretches and nods with the forelegs. At the walk the
        // body stays level, dipping a little at each of the four beats, and the head nods twice
        // a stride.
        const double p = p_;
        bob_ = walk_ ? 0.8 * std::cos(4 * kGallopPi * p) : 3.0 * std::cos(2 * kGallopPi * (p - 0.72));
        pitch_ =
            walk_ ? radians(0.6 * std::cos(2 * kGallopPi * p)) : radians(3.0 * std::cos(2 * kGallopPi * (p - 0.15)));
        const double neckAngle = walk_ ? radians(40 + 3 * std::cos(4 * kGallopPi * (p - 0.1)))
                                       : radians(26 + 6 * std::cos(2 * kGallopPi * (p - 0.2)));
        cp_ = std::cos(pitch_);
        sp_ = std::sin(pitch_);
        outline_ = light.backlit ? light.rim : shade(g.coat, -0.72);
        top_ = B(0, 98).y;
        belly_ = B(0, 44).y;
        coat_ = fig_.lit(g.coat, top_, belly_);
        neckBase_ = B(34, 82);
        na_ = neckAngle + pitch_;
        const double neckLength = 46;
        neckEnd_ = {neckBase_.x + neckLength * s * std::cos(na_), neckBase_.y - neckLength * s * std::sin(na_)};
        nx_ = -std::sin(na_);  // towards the crest of the neck
        ny_ = -std::cos(na_);
        poll_ = {neckEnd_.x + nx_ * 5 * s, neckEnd_.y + ny_ * 5 * s};
        ha_ = na_ - radians(78);  // the face reaches forward and down
        nearHind_ = legShapes(kLegs[1]);
        nearFore_ = legShapes(kLegs[3]);
    }

    void drawFarLegs() {
        for (const Leg& leg : kLegs) {
            if (leg.near) continue;
            GallopLegShapes shapes = legShapes(leg);
            shapes.lower.insert(shapes.lower.begin(), shapes.upper);
            fig_.layer(shapes.lower, shade(outline_, -0.2));
        }
    }

    void drawTail() {
        const double wave = (walk_ ? 0.3 : 1.0) * std::sin(2 * kGallopPi * (p_ + 0.3));
        std::vector<Point2> tail;
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            tail.push_back(B(-50 - 46 * t, 86 - 4 * t - 12 * t * t + 5 * t * wave));
        }
        fig_.layer({{band(tail, 11 * s_, 4 * s_), fig_.flat(g_.points)}}, outline_);
    }

    // The body with the near legs' upper parts, the neck and the head, then what lies on them.
    void drawBody() {
        const double s = s_;
        std::vector<Point2> outlinePoints;
        for (const Point2& q : std::vector<Point2>{{22, 97}, {6, 91}, {-14, 90}, {-32, 94}, {-46, 90}, {-55, 78}, {-54, 64}, {-46, 54},
                                                    {-32, 50}, {-12, 47}, {10, 46}, {26, 48}, {38, 54}, {47, 64}, {48, 74}, {42, 86}, {34, 95}}) {
            outlinePoints.push_back(B(q.x, q.y));
        }
        std::vector<Piece> body;
        body.push_back({polygon(smoothLoop(outlinePoints, 4)), coat_});
        body.push_back(nearHind_.upper);
        body.push_back(nearFore_.upper);
        body.push_back({limb(neckBase_, neckEnd_, 31 * s, 17 * s), coat_});
        body.push_back({limb(H(-1, -3), H(30, -4), 16 * s, 9.5 * s), coat_});
        body.push_back({circle(H(6, -6).x, H(6, -6).y, 9.5 * s), coat_});
        // The ears, laid back at speed, pricked at the walk.
        if (walk_) {
            body.push_back({polygon({H(-1, 3), H(-4, 12), H(3, 1)}), coat_});
        } else {
            body.push_back({polygon({H(-2, 2), H(-11, 4), H(3, -1)}), coat_});
        }
        fig_.layer(body, outline_);
        if (!light_.backlit) drawCreasesAndFace();
        if (g_.gear != 0 && !light_.backlit) drawHeadGear();
    }

    // The mane streaming back along the crest, and the forelock.
    void drawMane() {
        const double s = s_;
        std::vector<Point2> crest;
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            const double along = 0.14 + 0.86 * t;
            const double lift = (14.5 - 6.5 * t) * s;
            const double flutter =
                (walk_ ? 0.4 : 1.0) * (1.5 + 2.5 * t) * std::sin(2 * kGallopPi * (p_ * 1.0 + 0.13 * i));
            crest.push_back({neckBase_.x + (neckEnd_.x - neckBase_.x) * along + nx_ * (lift + (3 + flutter) * s),
                             neckBase_.y + (neckEnd_.y - neckBase_.y) * along + ny_ * (lift + (3 + flutter) * s)});
        }
        std::reverse(crest.begin(), crest.end());
        std::vector<Piece> mane;
        mane.push_back({band(crest, 5 * s, 8 * s), fig_.flat(g_.points)});
        mane.push_back({band({H(0, 3), H(-5, 7), H(-11, 8)}, 4 * s, 1.2 * s), fig_.flat(g_.points)});
        fig_.layer(mane, shade(outline_, -0.2));
    }

    // The saddle cloth with its number, and the saddle.
    void drawSaddleCloth() {
        if (light_.backlit) return;
        std::vector<Piece> cloth;
        cloth.push_back({polygon(smoothLoop({B(-16, 88), B(14, 91), B(16, 68), B(-14, 66)}, 3)),
                         fig_.lit(rgb(244, 242, 236), top_, belly_)});
        cloth.push_back(
            {polygon(smoothLoop({B(-8, 93), B(12, 95), B(11, 87), B(-7, 87)}, 3)), fig_.flat(rgb(70, 44, 30))});
        fig_.layer(cloth, rgb(60, 56, 60));
        if (g_.number > 0 && s_ >= 1.4) {
            int w = 0, h = 0;
            const std::vector<double> mask =
                textMask(std::to_string(g_.number), qv::kFontGothic32, 11.0 * s_ / 32.0, w, h, 1);
            const Point2 c = B(0, 77);
            r_.fillMask(mask, w, h, static_cast<int>(c.x - w / 2.0), static_cast<int>(c.y - h / 2.0),
                        fig_.flat(rgb(30, 30, 36)));
        } else if (g_.number > 0 && s_ >= 0.4 && s_ < 0.6) {
            drawRunnerNumber();
        }
    }

    void drawNearLegs() {
        fig_.layer(nearHind_.lower, outline_);
        fig_.layer(nearFore_.lower, outline_);
    }

    void drawJockey();

private:
    // A point of the body (u forward, v up, in units) on the picture.
    Point2 B(double u, double v) const {
        const double dv = v - 62;
        const double ru = u * cp_ - dv * sp_, rv = u * sp_ + dv * cp_ + 62 + bob_;
        return Point2{x_ + ru * s_, groundY_ - rv * s_};
    }
    // The rider rides the bob out with his knees: he moves half as much.
    Point2 J(double u, double v) const {
        const Point2 b = B(u, v);
        return Point2{b.x, b.y + 0.5 * bob_ * s_};
    }
    // A point of the head, forward of the poll and up from the line of the face.
    Point2 H(double forward, double up) const {
        return Point2{poll_.x + forward * s_ * std::cos(ha_) - up * s_ * std::sin(ha_),
                      poll_.y - forward * s_ * std::sin(ha_) - up * s_ * std::cos(ha_)};
    }

    GallopLegShapes legShapes(const Leg& leg) const;
    void drawCreasesAndFace();
    void drawHeadGear();
    void drawRunnerNumber();

    Raster& r_;
    const Galloper& g_;
    const GallopLight& light_;
    Figure fig_;
    double x_, groundY_, s_, p_;
    bool walk_;
    double bob_ = 0, pitch_ = 0, cp_ = 1, sp_ = 0;
    Colourf outline_{};
    double top_ = 0, belly_ = 0;
    Paint coat_;
    Point2 neckBase_{}, neckEnd_{}, poll_{};
    double na_ = 0, nx_ = 0, ny_ = 0, ha_ = 0;
    GallopLegShapes nearHind_, nearFore_;
};

GallopLegShapes GalloperDrawing::legShapes(const Leg& leg) const {
    const double s = s_;
    const Galloper& g = g_;
    // At the walk the hooves land in turn: near hind, near fore, far hind, far fore.
    const double walkOffset = (leg.fore ? 0.25 : 0.0) + (leg.near ? 0.0 : 0.5);
    const LegKey k = walk_ ? legAt(leg.fore ? kWalkForeKeys : kWalkHindKeys, wrap(p_ - walkOffset), kWalkStance)
                           : legAt(leg.fore ? kForeKeys : kHindKeys, wrap(p_ - leg.offset));
    const Point2 root = B(leg.rootX, leg.rootY);
    Point2 fetlock{root.x + k.x * s, groundY_ - k.height * s};
    const double l1 = leg.upper * s, l2 = leg.lower * s;
    double dx = fetlock.x - root.x, dy = fetlock.y - root.y;
    double d = std::sqrt(dx * dx + dy * dy);
    // A leg that cannot reach stays straight towards its hoof.
    const double reach = (l1 + l2) * 0.999;
    if (d > reach) {
        fetlock = {root.x + dx * reach / d, root.y + dy * reach / d};
        dx = fetlock.x - root.x;
        dy = fetlock.y - root.y;
        d = reach;
    }
    d = std::max(d, std::abs(l1 - l2) + 1e-3);
    const double a = std::atan2(dy, dx);
    const double bend = std::acos(std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0));
    // The knee of a foreleg folds forward of the leg, the hock of a hind leg behind it.
    const double ja = leg.fore ? a - bend : a + bend;
    const Point2 joint{root.x + l1 * std::cos(ja), root.y + l1 * std::sin(ja)};
    const double pa = radians(k.pastern);
    auto along = [&](double u) { return Point2{fetlock.x + u * s * std::sin(pa), fetlock.y + u * s * std::cos(pa)}; };
    const double deeper = leg.near ? 0.0 : 0.3;
    const bool sock = (g.socks >> leg.sock & 1) != 0;
    const Colourf points = shade(g.points, -deeper);
    const Colourf white = shade(rgb(244, 240, 230), -deeper);
    GallopLegShapes out;
    out.upper = {limb(root, joint, leg.rootWidth * s, leg.jointWidth * s), fig_.lit(g.coat, top_, belly_, deeper)};
    // The cannon, the fetlock joint and the pastern, then the hoof.
    out.lower.push_back({limb(joint, fetlock, leg.jointWidth * 0.82 * s, 5.6 * s), fig_.flat(points)});
    const auto between = [&](double t) {
        return Point2{joint.x + (fetlock.x - joint.x) * t, joint.y + (fetlock.y - joint.y) * t};
    };
    // On the race's small runners a sock reaches up the cannon; the wraps cover the cannon from
    // below the knee to the fetlock.
    if (sock && s < 0.6) out.lower.push_back({limb(between(0.55), fetlock, 5.2 * s, 5.8 * s), fig_.flat(white)});
    if ((g.gear & 2) != 0) {
        out.lower.push_back({limb(between(0.12), between(1.05), std::max(6.4 * s, 2.2), std::max(6.6 * s, 2.2)),
                             fig_.flat(shade(g.gearColour, -deeper))});
    }
    out.lower.push_back({limb(fetlock, along(leg.pastern - 2), 6.4 * s, 4.6 * s), fig_.flat(sock ? white : points)});
    out.lower.push_back({limb(along(leg.pastern - 1.5), along(leg.pastern + 3), 5.6 * s, 6.8 * s),
                         fig_.flat(shade(rgb(58, 48, 44), -deeper))});
    return out;
}

// The shoulder and the quarters shaded, the blaze, and the nostril, eye, bridle and star.
void GalloperDrawing::drawCreasesAndFace() {
    const double s = s_;
    const Galloper& g = g_;
    Raster& r = r_;
    const Colourf crease = shade(g.coat, -0.3);
    r.fill(stroke(curve(B(20, 94), B(34, 80), B(40, 64)), 1.2 * s), fig_.flat(crease), 0.5);
    r.fill(stroke(curve(B(-24, 92), B(-24, 70), B(-36, 56)), 1.2 * s), fig_.flat(crease), 0.5);
    if (g.blaze) r.fill(limb(H(5, 1.5), H(29, 0.5), 3 * s, 4.5 * s), fig_.flat(rgb(246, 242, 232)));
    r.fill(ellipse(H(28, -3).x, H(28, -3).y, 1.7 * s, 1.1 * s, -ha_ * 180 / kGallopPi),
           fig_.flat(shade(g.coat, -0.75)));
    r.fill(ellipse(H(7, 1).x, H(7, 1).y, 2.0 * s, 1.5 * s), fig_.flat(rgb(24, 16, 14)));
    r.fill(circle(H(7, 1).x - 0.6 * s, H(7, 1).y - 0.5 * s, 0.6 * s), fig_.flat(rgb(240, 236, 230)));
    const Colourf strap = rgb(44, 32, 30);
    r.fill(stroke({H(0, 2), H(5, -10)}, 1.2 * s), fig_.flat(strap));
    r.fill(stroke({H(21, 0), H(23, -9)}, 1.2 * s), fig_.flat(strap));
    // The smallest runners still show a star of two pixels.
    if (g.star) {
        const double rad = std::max(2.6 * s, 1.1);
        const Point2 c = H(10, 3);
        r.fill(polygon({{c.x, c.y - rad * 1.2}, {c.x + rad, c.y}, {c.x, c.y + rad * 1.2}, {c.x - rad, c.y}}),
               fig_.flat(rgb(248, 246, 238)));
    }
}

// The head's gear: the shadow roll, the nose band, the blinkers and the hood.
void GalloperDrawing::drawHeadGear() {
    const double s = s_;
    const Galloper& g = g_;
    const Colourf edge = shade(g.gearColour, -0.45);
    const auto piece = [&](const Shape& shape, double lighter) {
        fig_.layer({{shape, fig_.flat(shade(g.gearColour, lighter))}}, edge);
    };
    const double least = 1.4;  // pixels: gear stays visible on the small runners
    if ((g.gear & 4) != 0) piece(limb(H(4, -4), H(19, -3), std::max(3.6 * s, least), std::max(3 * s, least)), 0.1);
    if ((g.gear & 16) != 0) piece(limb(H(19, 3), H(21, -8), std::max(4.4 * s, 2.0), std::max(4.4 * s, 2.0)), 0.15);
    if ((g.gear & 8) != 0) {
        piece(ellipse(H(5.5, 1.4).x, H(5.5, 1.4).y, std::max(3.6 * s, least), std::max(3.0 * s, least),
                      -ha_ * 180 / kGallopPi),
              0.0);
    }
    if ((g.gear & 1) != 0) piece(polygon({H(-1, 4), H(-14, 6), H(-3, -3), H(5, -4), H(6, 3)}), 0.05);
}

// The race's runners: the number as large as the cloth allows, in whole pixels.
void GalloperDrawing::drawRunnerNumber() {
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(std::to_string(g_.number), qv::kFontGothic8, 1.0, w, h, 0);
    const Point2 c = B(0, 78);
    std::vector<double> hard(mask.size());
    for (std::size_t k = 0; k < mask.size(); ++k) {
        const std::size_t col = k % static_cast<std::size_t>(w), row = k / static_cast<std::size_t>(w);
        const std::size_t from = g_.mirroredNumber ? row * w + (w - 1 - col) : k;
        hard[k] = mask[from] >= 0.45 ? 1.0 : 0.0;
    }
    r_.fillMask(hard, w, h, static_cast<int>(std::lround(c.x - w / 2.0)), static_cast<int>(std::lround(c.y - h / 2.0)),
                solid(rgb(20, 20, 26)));
}

// Crouched: low over the withers. Upright: sitting in the saddle, hands low before him.
// Victory: standing in the irons, the near fist raised high.
void GalloperDrawing::drawJockey() {
    const double s = s_;
    const Galloper& g = g_;
    Raster& r = r_;
    Figure& fig = fig_;
    struct RiderPoints {
        Point2 foot, knee, hip, shoulder, head, elbow, hand;
    };
    const RiderPoints kPoses[3] = {
        {{13, 82}, {22, 96}, {-4, 105}, {21, 113}, {30, 120}, {29, 104}, {45, 96}},
        {{8, 72}, {16, 90}, {-8, 104}, {-2, 126}, {2, 136}, {4, 112}, {22, 104}},
        {{13, 80}, {20, 97}, {2, 112}, {14, 130}, {19, 140}, {24, 146}, {28, 162}},
    };
    const RiderPoints& pose = kPoses[static_cast<int>(g.pose)];
    const Point2 foot = J(pose.foot.x, pose.foot.y), knee = J(pose.knee.x, pose.knee.y);
    const Point2 hip = J(pose.hip.x, pose.hip.y), shoulder = J(pose.shoulder.x, pose.shoulder.y);
    const Point2 head = J(pose.head.x, pose.head.y), elbow = J(pose.elbow.x, pose.elbow.y);
    const Point2 hand = J(pose.hand.x, pose.hand.y);
    const Point2 headUnits = pose.head;
    const double jt = J(0, headUnits.y + 6).y, jb = J(0, 100).y;
    std::vector<Piece> rider;
    rider.push_back({limb(knee, foot, 6.5 * s, 5.5 * s), fig.flat(rgb(28, 24, 26))});
    rider.push_back({limb(hip, knee, 10 * s, 7 * s), fig.lit(rgb(244, 244, 240), jt, jb)});
    // The patterns follow the rider: the jacket's along the torso and across it, the
    // sleeves' along the arm.
    const auto patterned = [&](const Paint& plain, const std::function<bool(double, double)>& inside) -> Paint {
        const Paint pattern = fig.lit(g.patternColour, jt, jb);
        return [=](double px, double py) { return inside(px, py) ? pattern(px, py) : plain(px, py); };
    };
    Paint jacket = fig.lit(g.silks, jt, jb);
    if (g.jacketPattern != 0) {
        const Point2 mid = J(8, 115);
        const double halfWidth = 6.0 * s;
        const int jacketPattern = g.jacketPattern;
        jacket = patterned(jacket, [=](double px, double py) {
            const PathPlace place = placeOnPath(hip, mid, shoulder, px, py);
            // The chest is on the side the rider faces: ahead of the torso's line.
            const double side =
                (shoulder.x - hip.x) * (py - hip.y) - (shoulder.y - hip.y) * (px - hip.x) < 0 ? 1.0 : -1.0;
            return inJacketPattern(jacketPattern, place.along, std::clamp(side * place.across / halfWidth, -1.0, 1.0));
        });
    }
    Paint sleeves = fig.lit(g.sleeves, jt, jb);
    if (g.sleevePattern != 0) {
        const int sleevePattern = g.sleevePattern;
        sleeves = patterned(sleeves, [=](double px, double py) {
            return inSleevePattern(sleevePattern, placeOnPath(shoulder, elbow, hand, px, py).along);
        });
    }
    rider.push_back({band(curve(hip, J(8, 115), shoulder, 6), 12 * s, 11 * s), jacket});
    rider.push_back({limb(shoulder, elbow, 5.5 * s, 5 * s), sleeves});
    rider.push_back({limb(elbow, hand, 5 * s, 4.2 * s), sleeves});
    rider.push_back({circle(hand.x, hand.y, 2.4 * s), fig.flat(rgb(236, 232, 226))});
    rider.push_back({circle(head.x, head.y, 6.2 * s), fig.lit(g.cap, head.y - 6.2 * s, head.y + 6.2 * s)});
    const double hx = headUnits.x, hy = headUnits.y;
    rider.push_back(
        {polygon({J(hx + 4, hy + 2), J(hx + 11, hy - 0.5), J(hx + 5, hy - 3)}), fig.flat(shade(g.cap, -0.2))});
    fig.layer(rider, rgb(30, 24, 30));
    if (!light_.backlit) {
        // His face under the peak, and the goggles.
        r.fill(ellipse(J(hx + 4.5, hy - 3).x, J(hx + 4.5, hy - 3).y, 2.8 * s, 2.4 * s), fig.flat(rgb(236, 196, 168)));
        r.fill(stroke({J(hx + 1, hy - 0.5), J(hx + 7.5, hy - 1)}, 1.3 * s), fig.flat(rgb(40, 40, 48)));
    }
    // The reins from his hands to the bit (from the far hand when the near one is raised).
    const Point2 reinHand = g.pose == Galloper::Pose::Victory ? J(36, 104) : hand;
    r.fill(stroke({reinHand, H(25, -6)}, std::max(0.9, 0.7 * s)), fig.flat(light_.backlit ? g.coat : rgb(52, 36, 28)));
}

}  // namespace

void drawGalloper(Raster& r, const Galloper& g, double x, double groundY, double s, double phase,
                  const GallopLight& light) {
    GalloperDrawing figure(r, g, x, groundY, s, phase, light);
    figure.drawFarLegs();
    figure.drawTail();
    figure.drawBody();
    figure.drawMane();
    figure.drawSaddleCloth();
    figure.drawNearLegs();
    figure.drawJockey();
}

}  // namespace kit
