#include "tools/kit/RaceSceneArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Fonts.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/RaceColours.h"
#include "race/rules/RunnerDress.h"
#include "race/rules/ScrollLayer.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/ParadeArt.h"
#include "tools/kit/RaceArtShared.h"
#include "tools/kit/VectorArt.h"

namespace kit {
namespace {

using SceneBytes = std::vector<std::uint8_t>;
constexpr double kRaceScenePi = 3.14159265358979;

int to255(double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); }

// The jockeys ride in placeholders that the game paints per runner: the jacket magenta, the
// sleeves cyan and the cap green, each found again by its hue and shaded light, middle, dark.
constexpr Colourf kJacket{1, 0, 1};
constexpr Colourf kSleeves{0, 1, 1};
constexpr Colourf kCap{0, 1, 0};

std::uint8_t spriteIndex(Colourf c) {
    const double hi = std::max({c.r, c.g, c.b});
    const int shade = hi > 0.78 ? 0 : hi > 0.5 ? 1 : 2;
    if (c.r - c.g > 0.28 && c.b - c.g > 0.28) return static_cast<std::uint8_t>(qv::kSilk1Light + shade);
    if (c.g - c.r > 0.28 && c.b - c.r > 0.28) return static_cast<std::uint8_t>(qv::kSilk2Light + shade);
    if (c.g - c.r > 0.28 && c.g - c.b > 0.28) return static_cast<std::uint8_t>(qv::kCapLight + shade);
    return qv::nearestSpriteIndex(to255(c.r), to255(c.g), to255(c.b));
}

}  // namespace

// A sprite: half-covered pixels keep their colour, the rest are transparent; mirrored on ask.
void putSprite(const Raster& r, bool mirror, SceneBytes& out, std::size_t at) {
    if (at == SIZE_MAX) at = out.size(), out.resize(out.size() + static_cast<std::size_t>(r.width()) * r.height());
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            const int sx = mirror ? r.width() - 1 - x : x;
            std::uint8_t v = 0;
            if (r.alphaAt(sx, y) >= 0.5) v = spriteIndex(r.colourAt(sx, y));
            out[at + static_cast<std::size_t>(y) * r.width() + x] = v;
        }
    }
}

// Scenery through the background table, dithered; transparent where uncovered when asked.
void putScenery(const Raster& r, SceneBytes& out, bool cutOut) {
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(r.width()) * r.height());
    for (int y = 0; y < r.height(); ++y) {
        for (int x = 0; x < r.width(); ++x) {
            std::uint8_t v = 0;
            if (!cutOut || r.alphaAt(x, y) >= 0.5) {
                const Colourf c = r.colourAt(x, y);
                v = qv::nearestSceneryIndex(to255(c.r), to255(c.g), to255(c.b), x, y);
            }
            out[at + static_cast<std::size_t>(y) * r.width() + x] = v;
        }
    }
}

// The five coat groups: bay, chestnut, dark bay, black, grey. The markings, the gear, the
// silks' patterns and the number are the runner's own and come from the dress sheets.
Galloper coatRunner(int coat) {
    static const Colourf kCoats[5] = {rgb(126, 70, 38), rgb(172, 94, 42), rgb(78, 46, 30), rgb(40, 34, 34),
                                      rgb(188, 186, 180)};
    static const Colourf kPoints[5] = {rgb(34, 26, 24), rgb(156, 86, 40), rgb(28, 22, 20), rgb(22, 20, 20),
                                       rgb(120, 118, 114)};
    Galloper g;
    g.coat = kCoats[coat];
    g.points = kPoints[coat];
    g.silks = kJacket;
    g.sleeves = kSleeves;
    g.cap = kCap;
    return g;
}

namespace {
// One frame set's way of drawing: count frames, w x h each, facing right unless mirrored.
// A walking set sits its rider up and takes `strides` strides over its frames.
struct FrameRecipe {
    int w, h, count;
    double scale, girthX, groundY;
    bool mirror;
    bool walking = false;
    int strides = 1;
};

SceneBytes framesOf(Galloper look, const FrameRecipe& f) {
    look.mirroredNumber = f.mirror;
    if (f.walking) {
        look.walking = true;
        look.pose = Galloper::Pose::Upright;
    }
    SceneBytes out;
    for (int k = 0; k < f.count; ++k) {
        Raster r(f.w, f.h);
        drawGalloper(r, look, f.girthX, f.groundY, f.scale, static_cast<double>(k * f.strides) / f.count,
                     GallopLight{});
        putSprite(r, f.mirror, out);
    }
    return out;
}

// count frames of one stride, w x h each, facing right unless mirrored.
SceneBytes gallopFrames(int coat, int w, int h, int count, double scale, double girthX, double groundY, bool mirror) {
    return framesOf(coatRunner(coat), {w, h, count, scale, girthX, groundY, mirror});
}

// The runners walking into the gate, as ParadeArt's walkingFrames draws them: the dress pieces
// must fall where those frames have the horse.
constexpr FrameRecipe kWalkRecipe{128, 80, 10, 0.44, 60, 77, false, true, 2};
constexpr FrameRecipe kRunRecipe{128, 80, 5, 0.46, 60, 77, false};

// Home-turn sets: five frames at each of six sizes; the field runs away from the camera at the
// small sizes and towards the straight at the large ones.
FrameRecipe turnRecipe(int s, bool sideA) {
    const int w = qv::turnSpriteWidth(s), h = qv::turnSpriteHeight(s);
    const bool facesRight = s >= 3;
    return {w, h, 5, w / 290.0, w * 0.47, h - 5.0, sideA ? !facesRight : facesRight};
}

SceneBytes turnFrames(int coat, bool sideA) {
    SceneBytes out;
    for (int s = 0; s < 6; ++s) {
        const SceneBytes frames = framesOf(coatRunner(coat), turnRecipe(s, sideA));
        out.insert(out.end(), frames.begin(), frames.end());
    }
    return out;
}

// --- Dress sheets: each piece alone, cut from the difference it makes to the plain runner ------

// The runner with one piece of the dress; the gear and the patterns in the cap's placeholder,
// which the game paints in the gear's or the pattern's colour.
Galloper dressedRunner(int piece) {
    Galloper g = coatRunner(0);
    if (piece < qv::kDressFace) {
        g.gear = 1 << (piece - qv::kDressGear);
        g.gearColour = kCap;
    } else if (piece < qv::kDressLegs) {
        (piece == qv::kDressFace ? g.star : g.blaze) = true;
    } else if (piece < qv::kDressJacket) {
        g.socks = 1 << (piece - qv::kDressLegs);
    } else if (piece < qv::kDressSleeves) {
        g.jacketPattern = piece - qv::kDressJacket + 1;
        g.patternColour = kCap;
    } else if (piece < qv::kDressNumbers) {
        g.sleevePattern = piece - qv::kDressSleeves + 1;
        g.patternColour = kCap;
    } else {
        g.number = piece - qv::kDressNumbers + 1;
    }
    return g;
}

bool isCapPlaceholder(std::uint8_t v) { return v >= qv::kCapLight && v <= qv::kCapLight + 2; }

// Appends the set's sheet and fills its places: for each piece the pixels that differ from the
// plain runner (for a pattern only its placeholder, so that no fringe of mixed colour is kept),
// in the smallest rectangle that holds them in every frame.
void addDressSheet(const FrameRecipe& f, qv::DressPlace* places, SceneBytes& sheet) {
    const SceneBytes plain = framesOf(coatRunner(0), f);
    const std::size_t frameBytes = static_cast<std::size_t>(f.w) * f.h;
    for (int piece = 0; piece < qv::kDressPieces; ++piece) {
        places[piece] = {};
        const bool numbered = piece >= qv::kDressNumbers;
        if (numbered && (f.scale < 0.4 || f.scale >= 0.6)) continue;
        const SceneBytes dressed = framesOf(dressedRunner(piece), f);
        const bool pattern = piece >= qv::kDressJacket && piece < qv::kDressNumbers;
        SceneBytes diff(dressed.size(), 0);
        int left = f.w, top = f.h, right = -1, bottom = -1;
        for (std::size_t k = 0; k < dressed.size(); ++k) {
            const std::uint8_t v = dressed[k];
            if (v == plain[k] || v == 0 || (pattern && !isCapPlaceholder(v))) continue;
            diff[k] = v;
            const int x = static_cast<int>(k % frameBytes) % f.w, y = static_cast<int>(k % frameBytes) / f.w;
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
        }
        if (right < 0) continue;
        const int w = right - left + 1, h = bottom - top + 1;
        places[piece] = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(w),
                         static_cast<std::int16_t>(h)};
        for (int k = 0; k < f.count; ++k) {
            for (int y = 0; y < h; ++y) {
                const auto row = diff.begin() + static_cast<std::ptrdiff_t>(k * frameBytes + (top + y) * f.w + left);
                sheet.insert(sheet.end(), row, row + w);
            }
        }
    }
}

}  // namespace

// --- Periodic helpers: every layer repeats after 800 pixels ------------------------------------
double wave(double x, int k, double phase, double period) {
    return std::sin(2 * kRaceScenePi * k * x / period + phase);
}

double periodicNoise(double x, double y, std::uint32_t seed, double period) {
    // Value noise whose x wraps at the period.
    const double fx = std::fmod(x, period);
    const double a = valueNoise(fx, y, seed), b = valueNoise(fx - period, y, seed);
    const double t = fx / period;
    return a * (1 - t) + b * t;
}

Going turfOf(int g) {
    static const Going kTurf[3] = {{rgb(92, 158, 64), rgb(70, 132, 50)},
                                   {rgb(78, 138, 58), rgb(60, 114, 46)},
                                   {rgb(70, 116, 54), rgb(54, 94, 42)}};
    return kTurf[g];
}

Going dirtOf(int g) {
    static const Going kDirt[3] = {{rgb(176, 140, 98), rgb(150, 116, 80)},
                                   {rgb(150, 114, 80), rgb(124, 92, 64)},
                                   {rgb(118, 88, 64), rgb(94, 70, 52)}};
    return kDirt[g];
}

namespace {

// The track surface from top to bottom of the raster, as the camera sees it from the side.
void paintSurface(Raster& r, double top, bool turf, int g) {
    const Going c = turf ? turfOf(g) : dirtOf(g);
    r.fill(roundedRect(-2, top, r.width() + 4, r.height() - top + 2, 0), [=](double x, double y) {
        const double depth = (y - top) / std::max(1.0, r.height() - top);
        Colourf base = blend(c.grassDark, c.grass, 0.3 + 0.7 * depth);
        if (turf) {
            // Mown bands slanting with the perspective.
            const double band = wave(x + (y - top) * 1.8, 10, 0) > 0 ? 0.05 : -0.03;
            base = shade(base, band);
        } else {
            // Harrowed lines and hoof marks.
            base = shade(base, 0.05 * wave(y * 9, 1, 0, 40) + 0.1 * (periodicNoise(x * 0.5, y * 1.5, 7) - 0.5));
        }
        if (g >= 1) base = shade(base, -0.08 * periodicNoise(x * 0.05, y * 0.2, 3));
        return shade(base, 0.06 * (periodicNoise(x * 0.8, y * 0.8, 11) - 0.5));
    });
}

// Sky, far hills and trees of the course's back side, repeating every 800 pixels.
void paintBackdrop(Raster& r, double horizon, bool dusk) {
    r.wash(verticalPaint(0, dusk ? rgb(120, 150, 200) : rgb(120, 176, 232), horizon, rgb(214, 232, 244)));
    for (int k = 0; k < 6; ++k) {
        const double cx = 70 + k * 133, cy = 12 + 10 * std::abs(wave(k, 1, 0.7, 6));
        r.fill(ellipse(cx, cy, 38, 7), solid(rgb(246, 248, 252)), 0.55);
        r.fill(ellipse(cx + 22, cy - 3, 24, 6), solid(rgb(250, 250, 252)), 0.5);
    }
    std::vector<Point2> hills{{-2, horizon + 40}};
    std::vector<Point2> trees{{-2, horizon + 40}};
    for (int x = -2; x <= r.width() + 2; x += 2) {
        hills.push_back({double(x), horizon - 18 - 8 * wave(x, 2, 0.4) - 4 * wave(x, 5, 1.3)});
        trees.push_back({double(x), horizon - 4 - 5 * std::abs(wave(x, 26, 0.2)) - 3 * std::abs(wave(x, 41, 1.1))});
    }
    hills.push_back({r.width() + 2.0, horizon + 40});
    trees.push_back({r.width() + 2.0, horizon + 40});
    r.fill(polygon(hills), solid(rgb(128, 160, 156)));
    r.fill(polygon(trees), verticalPaint(horizon - 12, rgb(56, 104, 62), horizon + 6, rgb(38, 76, 44)));
}

// A white running rail at rail height y with posts every spacing pixels.
void paintRail(Raster& r, double y, double height, double spacing, double postLength) {
    for (double x = std::fmod(spacing / 2, spacing); x < r.width(); x += spacing) {
        r.fill(roundedRect(x, y, std::max(2.0, height * 0.6), postLength, 1),
               verticalPaint(y, rgb(250, 250, 246), y + postLength, rgb(190, 190, 186)));
    }
    r.fill(roundedRect(-2, y - height * 0.5, r.width() + 4, height, height / 2),
           verticalPaint(y - height / 2, rgb(255, 255, 252), y + height / 2, rgb(200, 200, 196)));
}

SceneBytes groundPicture(bool turf, int g) {
    Raster r(800, 320);
    paintBackdrop(r, 60, g == 2);
    // The far rail in front of the infield, then the track.
    r.fill(roundedRect(-2, 58, 804, 40, 0), solid(turf ? shade(turfOf(g).grassDark, -0.1) : rgb(84, 128, 64)));
    paintRail(r, 88, 4, 40, 10);
    paintSurface(r, 96, turf, g);
    SceneBytes out;
    putScenery(r, out);
    return out;
}

SceneBytes railStrip() {
    Raster r(800, 32);
    r.wash(solid(rgb(86, 148, 62)));
    r.fill(roundedRect(-2, 20, 804, 14, 0), verticalPaint(20, rgb(76, 136, 56), 32, rgb(64, 118, 48)));
    paintRail(r, 9, 6, 80, 22);
    SceneBytes out;
    putScenery(r, out);
    return out;
}

SceneBytes stripRail() {
    Raster r(800, 18);
    r.wash(solid(rgb(86, 150, 64)));
    paintRail(r, 6, 3, 25, 10);
    SceneBytes out;
    putScenery(r, out);
    return out;
}

SceneBytes railOverlay() {
    // The hedge and advertising boards along the outer rail, cut out over the stands.
    Raster r(800, 30);
    r.fill(roundedRect(-2, 12, 804, 18, 0), verticalPaint(12, rgb(48, 110, 52), 30, rgb(34, 84, 40)));
    for (int k = 0; k < 8; ++k) {
        const double x = 20 + k * 100;
        r.fill(roundedRect(x, 2, 70, 14, 2), solid(k % 2 == 0 ? rgb(240, 240, 236) : rgb(28, 78, 150)));
        r.fill(roundedRect(x + 6, 6, 58, 6, 2), solid(k % 2 == 0 ? rgb(200, 40, 40) : rgb(250, 220, 60)));
    }
    SceneBytes out;
    putScenery(r, out, true);
    return out;
}

SceneBytes standPicture(int g) {
    Raster r(800, 96);
    r.wash(verticalPaint(0, g == 2 ? rgb(150, 160, 176) : rgb(150, 190, 232), 20, rgb(210, 226, 240)));
    // The grandstand: roof, tiers of spectators, the lower concourse.
    r.fill(roundedRect(-2, 4, 804, 10, 0), verticalPaint(4, rgb(236, 236, 232), 14, rgb(170, 172, 176)));
    for (int x = 0; x < 800; x += 50) r.fill(roundedRect(x + 20, 14, 5, 56, 1), solid(rgb(200, 200, 198)));
    r.fill(roundedRect(-2, 14, 804, 56, 0), [](double x, double y) {
        const double tier = std::fmod(y - 14, 8.0) < 1.2 ? -0.25 : 0.0;
        const double crowd = periodicNoise(x * 1.7, y * 1.3, 5);
        const Colourf people = ramp({{0.0, rgb(60, 64, 90)},
                                     {0.35, rgb(200, 190, 170)},
                                     {0.55, rgb(180, 60, 60)},
                                     {0.75, rgb(240, 240, 236)},
                                     {1.0, rgb(70, 100, 150)}},
                                    crowd);
        return shade(blend(rgb(120, 120, 128), people, 0.8), tier - 0.25 * (70 - y) / 56);
    });
    r.fill(roundedRect(-2, 70, 804, 28, 0), verticalPaint(70, rgb(210, 206, 196), 96, rgb(150, 146, 140)));
    for (int x = 0; x < 800; x += 100) r.fill(roundedRect(x + 10, 74, 80, 12, 2), solid(rgb(60, 70, 90)));
    SceneBytes out;
    putScenery(r, out);
    return out;
}

// Six tiles of the upper strip: plain course in three variants, then three kinds of stands.
SceneBytes stripTiles() {
    SceneBytes out;
    for (int k = 0; k < 6; ++k) {
        Raster r(qv::kStripTileWidth, qv::kStripTileHeight);
        r.wash(verticalPaint(0, rgb(130, 182, 234), 30, rgb(216, 232, 244)));
        if (k < 3) {
            std::vector<Point2> trees{{-2, 60}};
            for (int x = -2; x <= 502; x += 2) {
                const double h =
                    k == 1 ? 10 + 6 * std::abs(wave(x, 9, 0.3, 500)) : 6 + 3 * std::abs(wave(x, 21, 0.2, 500));
                trees.push_back({double(x), 38 - h});
            }
            trees.push_back({502, 60});
            r.fill(polygon(trees), verticalPaint(20, rgb(56, 108, 62), 40, rgb(40, 80, 46)));
            if (k == 2) {
                r.fill(roundedRect(200, 14, 40, 22, 2), solid(rgb(236, 232, 220)));
                r.fill(polygon({{196, 16}, {220, 6}, {244, 16}}), solid(rgb(160, 60, 50)));
            }
        } else {
            const Colourf roof = k == 3 ? rgb(236, 236, 232) : k == 4 ? rgb(120, 150, 190) : rgb(200, 120, 90);
            const double height = k == 3 ? 30 : k == 4 ? 24 : 18;
            r.fill(roundedRect(-2, 38 - height, 504, 4, 0), solid(roof));
            r.fill(roundedRect(-2, 42 - height, 504, height - 4, 0), [](double x, double y) {
                return shade(ramp({{0, rgb(70, 70, 96)}, {0.5, rgb(200, 190, 170)}, {1, rgb(170, 70, 70)}},
                                  periodicNoise(x * 2, y * 2, 9, 500)),
                             -0.1);
            });
        }
        r.fill(roundedRect(-2, 38, 504, 36, 0), verticalPaint(38, rgb(80, 142, 60), 72, rgb(96, 160, 68)));
        putScenery(r, out);
    }
    return out;
}

// Where the horses' feet are in a lane (tenths, 0-150) at turn position t, along the turn and
// the straight; before the turn (t < 0) the back straight runs on up and to the right.
Point2 turnFeet(int t, int laneValue) {
    qv::TurnPoint p{};
    qv::turnViewPosition(std::max(t, 0), laneValue, 1, p);
    Point2 feet{p.x + p.w * 0.5, p.y + p.h - 2.0};
    if (t < 0) feet.x -= t * 0.7, feet.y += t * 0.1;
    return feet;
}

// Points every step pixels along a polyline.
std::vector<Point2> pointsAlong(const std::vector<Point2>& line, double step) {
    std::vector<Point2> out;
    double left = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
        const double length = std::hypot(dx, dy);
        double at = left;
        for (; at < length; at += step)
            out.push_back({line[i - 1].x + dx * at / length, line[i - 1].y + dy * at / length});
        left = at - length;
    }
    return out;
}

// The final turn seen from above at an angle, the track laid through the lanes' points: the
// turf mown in bands across the track or the dirt harrowed along it, the inner lanes worn where
// the field runs, the running rails on their posts; beyond them the infield with its pond and
// flower beds and the lawn outside. The straight after the turn runs out of the far corner,
// which the end part of the turn repeats.
SceneBytes turnPicture(bool turf) {
    const int w = qv::kTurnPictureWidth, h = qv::kTurnPictureHeight;
    Raster r(w, h);
    r.wash([](double x, double y) {
        const double mottle = 0.05 * (valueNoise(x * 0.05, y * 0.08, 31) - 0.5);
        return shade(blend(rgb(66, 112, 64), rgb(80, 128, 68), y / 598), mottle);
    });
    std::vector<Point2> inner, outer;
    for (int t = -600; t <= 3400; t += 20) {
        inner.push_back(turnFeet(t, 0));
        outer.push_back(turnFeet(t, 150));
    }
    std::vector<Point2> trackBand = inner;
    for (auto it = outer.rbegin(); it != outer.rend(); ++it) trackBand.push_back(*it);
    const Shape track = polygon(trackBand);
    // A mown verge along both rails.
    r.fill(grown(track, 10), solid(rgb(60, 104, 54)));
    const Going c = turf ? turfOf(0) : dirtOf(0);
    r.fill(track, [&](double x, double y) {
        const double grain =
            turf ? 0.03 * (valueNoise(x * 0.4, y * 0.6, 5) - 0.5)
                 : 0.1 * (valueNoise(x * 0.3, y * 0.3, 4) - 0.5) + 0.05 * (valueNoise(x * 1.5, y * 1.5, 9) - 0.5);
        return shade(blend(c.grassDark, c.grass, 0.35 + 0.45 * y / h), grain);
    });
    if (turf) {
        // Mown bands across the track, every 8 m along it.
        for (std::size_t i = 0; i + 4 < inner.size(); i += 8) {
            r.fill(polygon({inner[i], inner[i + 4], outer[i + 4], outer[i]}), solid(rgb(250, 252, 230)), 0.1);
        }
    } else {
        // The harrow's lines along the track.
        for (int lane = 8; lane < 150; lane += 14) {
            std::vector<Point2> line;
            for (int t = -600; t <= 3400; t += 40) line.push_back(turnFeet(t, lane));
            r.fill(stroke(line, 1.6), solid(shade(c.grassDark, -0.15)), 0.35);
        }
    }
    // The inner lanes, where the field runs, are trodden.
    std::vector<Point2> worn = inner;
    for (int t = 3400; t >= -600; t -= 20) worn.push_back(turnFeet(t, 35));
    r.fill(polygon(worn), solid(turf ? rgb(120, 120, 70) : rgb(110, 80, 56)), turf ? 0.18 : 0.22);
    // A pond and flower beds in the infield, trees along the far side.
    const Shape pond = ellipse(118, 84, 96, 36, -8);
    r.fill(grown(pond, 4), solid(rgb(196, 186, 150)), 0.6);
    r.fill(pond, verticalPaint(50, rgb(110, 160, 210), 130, rgb(70, 120, 180)));
    r.fill(
        intersection(pond, grown(pond, -6)),
        [](double x, double y) {
            return wave(x * 0.5 + y * 3.0, 14, 0, 1329) > 0.8 ? rgb(232, 242, 252) : rgb(90, 140, 196);
        },
        0.3);
    for (int k = 0; k < 14; ++k) {
        const double x = 60 + k * 92, y = 18 + 6 * std::sin(k * 1.3);
        if (track.distance(x, y) < 34) continue;  // none on the back straight
        r.fill(ellipse(x + 8, y + 14, 22, 8), solid(rgb(40, 70, 40)), 0.35);
        r.fill(circle(x, y, 22), radialPaint(x - 6, y - 6, 26, rgb(70, 130, 70), rgb(34, 80, 42)));
    }
    r.fill(roundedRect(6, 262, 112, 48, 18), solid(rgb(200, 80, 90)), 0.8);
    r.fill(roundedRect(14, 269, 96, 34, 13), solid(rgb(240, 200, 80)), 0.8);
    // The running rails: a white rail on posts, its shadow on the ground below it.
    for (const std::vector<Point2>* rail : {&inner, &outer}) {
        std::vector<Point2> shadow;
        for (const Point2& p : *rail) shadow.push_back({p.x + 2, p.y + 4});
        r.fill(stroke(shadow, 4), solid(rgb(30, 50, 30)), 0.3);
        for (const Point2& p : pointsAlong(*rail, 26)) {
            r.fill(roundedRect(p.x - 1.5, p.y - 3, 3, 7, 1), solid(rgb(214, 214, 208)));
        }
        r.fill(stroke(*rail, rail == &inner ? 4 : 3), solid(rgb(250, 250, 246)));
    }
    // The stands, the hedge, the trees and the terraces along the straight are pictures of
    // their own, drawn over the runners that pass behind them.
    SceneBytes out;
    putScenery(r, out);
    return out;
}

// The far corner of a turn picture, where the straight leaves the view at its end.
SceneBytes turnEndPart(const SceneBytes& turn) {
    SceneBytes out;
    out.reserve(qv::kTurnEndPartBytes);
    for (int y = 0; y < qv::kTurnEndPartH; ++y) {
        const auto row = turn.begin() + (qv::kTurnEndPartY + y) * qv::kTurnPictureWidth + qv::kTurnEndPartX;
        out.insert(out.end(), row, row + qv::kTurnEndPartW);
    }
    return out;
}

SceneBytes gatePicture(bool sideA) {
    Raster r(192, 320);
    const Colourf green = rgb(40, 120, 70), white = rgb(244, 244, 240);
    // Stalls from the far lane (top) to the near one: a frame of posts and a front door each.
    for (int lane = 15; lane >= 0; --lane) {
        const double y = 16 * (15 - lane) + 8;
        r.fill(roundedRect(40, y - 14, 112, 8, 2), verticalPaint(y - 14, shade(green, 0.2), y - 6, green));
        r.fill(roundedRect(42, y - 6, 6, 72, 1), solid(white));
        r.fill(roundedRect(144, y - 6, 6, 72, 1), solid(white));
        r.fill(roundedRect(48, y + 42, 96, 4, 1), solid(shade(green, -0.1)));
    }
    r.fill(roundedRect(30, 0, 132, 14, 3), verticalPaint(0, rgb(60, 150, 90), 14, green));
    r.fill(roundedRect(36, 3, 120, 8, 2), solid(rgb(250, 250, 246)), 0.8);
    r.fill(roundedRect(28, 300, 20, 20, 3), solid(rgb(40, 40, 40)));
    r.fill(roundedRect(146, 300, 20, 20, 3), solid(rgb(40, 40, 40)));
    SceneBytes out;
    putSprite(r, !sideA, out);
    return out;
}

// The scenery over the turn: transparent where nothing was drawn.
SceneBytes cutOutScenery(const Raster& r) {
    SceneBytes out;
    putScenery(r, out, true);
    return out;
}

// Spectators on a tier depth pixels back from its front edge, in a mixture by place.
Colourf crowdAt(double x, double y, double depth, std::uint32_t seed) {
    const double tier = std::fmod(depth, 9.0) < 1.6 ? -0.3 : 0.0;
    const Colourf people = ramp({{0.0, rgb(60, 64, 90)},
                                 {0.35, rgb(214, 196, 170)},
                                 {0.55, rgb(190, 60, 60)},
                                 {0.75, rgb(240, 240, 236)},
                                 {1.0, rgb(70, 104, 160)}},
                                valueNoise(x * 0.9, y * 0.9, seed));
    return shade(blend(rgb(130, 130, 138), people, 0.75), tier);
}

// The stands outside the turn's exit, seen from above at an angle: a front edge that follows
// the outer rail, tiers of spectators rising away from the track and the roof at the back.
SceneBytes turnStandsPicture() {
    const int w = qv::kTurnStandsW, h = qv::kTurnStandsH;
    Raster r(w, h);
    // The apron follows the outer rail of the turn's exit (the feet of lane 15 along the turn,
    // in the stands' own coordinates), a little outside it.
    const auto front = [](double x) {
        static const Point2 kRail[] = {{0, 10}, {160, 10}, {178, 53}, {237, 112}, {321, 160}, {420, 197}};
        for (int k = 1; k < 6; ++k) {
            if (x <= kRail[k].x) {
                const double t = (x - kRail[k - 1].x) / (kRail[k].x - kRail[k - 1].x);
                return kRail[k - 1].y + (kRail[k].y - kRail[k - 1].y) * std::clamp(t, 0.0, 1.0);
            }
        }
        return 197.0;
    };
    std::vector<Point2> outline{{-2, front(0)}};
    for (int x = 0; x <= w + 2; x += 6) outline.push_back({double(x), front(x)});
    outline.push_back({w + 2.0, h + 2.0});
    outline.push_back({-2, h + 2.0});
    r.fill(polygon(outline), [&](double x, double y) {
        const double depth = y - front(x);                                      // how far back from the apron
        if (depth < 14) return shade(rgb(208, 204, 194), -0.1 * (depth / 14));  // the apron
        if (depth > 150) {
            // The roof, with its ribs.
            const double rib = std::fmod(x + y * 0.4, 34.0) < 3 ? -0.18 : 0.0;
            return shade(verticalPaint(0, rgb(236, 236, 232), 278, rgb(190, 192, 196))(x, y), rib);
        }
        return shade(crowdAt(x, y, depth, 21), -0.15 * depth / 150);
    });
    // The roof's front beam and its pillars over the tiers.
    std::vector<Point2> beam;
    for (int x = 0; x <= w; x += 6) beam.push_back({double(x), front(x) + 150});
    r.fill(stroke(beam, 5), solid(rgb(150, 152, 160)));
    for (int x = 20; x < w; x += 48)
        r.fill(stroke({{double(x), front(x) + 16}, {double(x), front(x) + 150}}, 3), solid(rgb(196, 196, 200)));
    return cutOutScenery(r);
}

// One stretch of the outer rail's hedge with its boards, running as the straight does (w / 4
// down across its width).
SceneBytes turnHedgePicture() {
    constexpr int w = qv::kTurnHedgeW, h = qv::kTurnHedgeH;
    Raster r(w, h);
    const auto line = [](double x) { return 10 + x * 52.0 / w; };
    std::vector<Point2> hedge;
    for (int x = -2; x <= w + 2; x += 4) hedge.push_back({double(x), line(x) + 6});
    r.fill(stroke(hedge, 10), verticalPaint(0, rgb(52, 116, 56), h, rgb(34, 86, 42)));
    for (int k = 0; k < 2; ++k) {
        const double x0 = 18 + k * 104, x1 = x0 + 70;
        r.fill(polygon({{x0, line(x0) - 10}, {x1, line(x1) - 10}, {x1, line(x1) + 2}, {x0, line(x0) + 2}}),
               solid(k == 0 ? rgb(240, 240, 236) : rgb(28, 78, 150)));
        r.fill(polygon({{x0 + 6, line(x0 + 6) - 7},
                        {x1 - 6, line(x1 - 6) - 7},
                        {x1 - 6, line(x1 - 6) - 2},
                        {x0 + 6, line(x0 + 6) - 2}}),
               solid(k == 0 ? rgb(200, 40, 40) : rgb(250, 220, 60)));
    }
    return cutOutScenery(r);
}

// Trees and a flower bed of the infield, inside the straight's inner rail.
SceneBytes turnTreesPicture() {
    const int w = qv::kTurnTreesW, h = qv::kTurnTreesH;
    Raster r(w, h);
    r.fill(ellipse(72, 128, 52, 12, 14), solid(rgb(196, 84, 96)), 0.9);
    r.fill(ellipse(72, 128, 44, 8, 14), solid(rgb(246, 206, 84)), 0.9);
    for (int k = 0; k < 3; ++k) {
        const double x = 30 + k * 42, y = 60 + k * 10;
        r.fill(roundedRect(x - 3, y + 10, 6, 36, 2), solid(rgb(92, 64, 44)));
        r.fill(circle(x, y, 24), radialPaint(x - 8, y - 8, 30, rgb(84, 150, 80), rgb(30, 80, 40)));
    }
    return cutOutScenery(r);
}

// The terraces along the straight beyond the hedge: rows of spectators running with it.
SceneBytes turnTerracePicture() {
    constexpr int w = qv::kTurnTerraceW, h = qv::kTurnTerraceH;
    Raster r(w, h);
    const auto line = [](double x) { return x * 50.0 / w; };
    r.fill(polygon({{-2, line(-2)}, {w + 2.0, line(w + 2.0)}, {w + 2.0, h + 2.0}, {-2, h + 2.0}}),
           [&](double x, double y) { return crowdAt(x, y, y - line(x), 23); });
    return cutOutScenery(r);
}

Raster markerPole(int w, int h, const std::string& label, Colourf board) {
    Raster r(w, h);
    r.fill(roundedRect(w / 2.0 - 2, 20, 4, h - 20, 1), verticalPaint(20, rgb(250, 250, 246), h, rgb(180, 180, 176)));
    r.fill(roundedRect(1, 1, w - 2, 22, 3), solid(board));
    if (!label.empty()) {
        int mw = 0, mh = 0;
        const std::vector<double> mask = textMask(label, qv::kFontGothic12, 1.0, mw, mh, 1);
        r.fillMask(mask, mw, mh, (w - mw) / 2, 12 - mh / 2, solid(rgb(20, 20, 20)));
    }
    return r;
}

// The distance markers of the track, then its finish area: post, mirror and judges' box.
SceneBytes markersAndFinish() {
    SceneBytes out;
    putSprite(markerPole(34, 90, "400", rgb(240, 240, 236)), false, out);
    putSprite(markerPole(34, 90, "600", rgb(240, 240, 236)), false, out);
    putSprite(markerPole(26, 70, "", rgb(230, 60, 50)), false, out);
    putSprite(markerPole(26, 70, "", rgb(240, 200, 60)), false, out);
    putSprite(markerPole(34, 92, "100", rgb(250, 220, 60)), false, out);
    putSprite(markerPole(34, 92, "50", rgb(250, 220, 60)), false, out);
    Raster f(248, 96);
    f.fill(roundedRect(112, 10, 10, 86, 2), verticalPaint(10, rgb(250, 250, 246), 96, rgb(200, 200, 196)));
    f.fill(roundedRect(94, 2, 46, 16, 3), solid(rgb(220, 40, 40)));
    f.fill(roundedRect(100, 6, 34, 8, 2), solid(rgb(250, 250, 246)));
    f.fill(roundedRect(10, 30, 70, 50, 4), verticalPaint(30, rgb(236, 232, 220), 80, rgb(190, 186, 176)));
    f.fill(roundedRect(18, 38, 54, 16, 2), solid(rgb(70, 110, 160)));
    f.fill(roundedRect(160, 40, 8, 56, 2), solid(rgb(240, 240, 236)));
    f.fill(roundedRect(150, 30, 28, 18, 3), solid(rgb(60, 60, 70)));
    putSprite(f, false, out);
    return out;
}

SceneBytes sceneCourseMapPicture() {
    Raster r(240, 112);
    r.wash(verticalPaint(0, rgb(52, 104, 60), 112, rgb(40, 86, 50)));
    for (int k = 0; k < 12; ++k) r.fill(circle(20 + k * 19, 8 + (k % 3) * 3, 6), solid(rgb(36, 76, 44)), 0.7);
    SceneBytes out;
    putScenery(r, out);
    return out;
}

// The runners' markers 1-14 (marker m is icon m - 1): a pennant in the marker's colour.
SceneBytes markerIcons() {
    static constexpr std::uint8_t kMarkerIndex[15] = {119, 121, 123, 125, 127, 129, 145, 133,
                                                      131, 135, 137, 139, 141, 143, 119};
    SceneBytes out;
    for (int m = 0; m < 15; ++m) {
        SceneBytes icon(256, 0);
        const std::uint8_t fill = kMarkerIndex[m];
        const std::uint8_t edge = qv::nearestSpriteIndex(20, 20, 24);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                // A downward triangle: wide at the top, its point over the runner.
                const int half = 7 - y / 2;
                const int dx = std::abs(2 * x - 15) / 2;
                if (y < 15 && dx <= half) icon[y * 16 + x] = (dx == half || y == 0 || y == 14) ? edge : fill;
            }
        }
        out.insert(out.end(), icon.begin(), icon.end());
    }
    return out;
}

// A speaker: the picture, three mouth frames (closed, half open, open) of the mouth's size and
// room for what lies under the speaker marker, all RGB555.
SceneBytes speaker(int who, int mouthX, int mouthY, int mouthW, int mouthH) {
    static const Colourf kJackets[5] = {rgb(40, 60, 110), rgb(80, 40, 50), rgb(60, 70, 60), rgb(110, 90, 60),
                                        rgb(50, 50, 60)};
    static const Colourf kHair[5] = {rgb(30, 26, 24), rgb(60, 40, 30), rgb(90, 90, 90), rgb(24, 22, 22),
                                     rgb(50, 40, 36)};
    const Colourf skin = rgb(238, 204, 176);
    Raster r(96, 128);
    // The portrait window of the panel behind the speaker, so that the picture and its mouth
    // frames are whole rectangles.
    const Colourf windowTop = rgb(120, 150, 200), windowBottom = rgb(70, 90, 140);
    r.wash(
        verticalPaint(0, blend(windowTop, windowBottom, 2 / 132.0), 128, blend(windowTop, windowBottom, 130 / 132.0)));
    r.fill(roundedRect(8, 96, 80, 40, 18), verticalPaint(96, shade(kJackets[who], 0.15), 128, kJackets[who]));
    r.fill(polygon({{38, 96}, {48, 118}, {58, 96}}), solid(rgb(244, 244, 240)));
    r.fill(polygon({{45, 100}, {48, 116}, {51, 100}}), solid(who % 2 == 0 ? rgb(180, 40, 40) : rgb(40, 70, 150)));
    r.fill(roundedRect(40, 80, 16, 18, 4), solid(shade(skin, -0.1)));
    r.fill(ellipse(48, 62, 22, 27), radialPaint(42, 54, 34, skin, shade(skin, -0.12)));
    r.fill(ellipse(48, 44, 24, 14), solid(kHair[who]));
    r.fill(ellipse(28, 52, 5, 12), solid(kHair[who]));
    r.fill(ellipse(68, 52, 5, 12), solid(kHair[who]));
    r.fill(ellipse(40, 62, 2.2, 1.6), solid(rgb(40, 30, 30)));
    r.fill(ellipse(56, 62, 2.2, 1.6), solid(rgb(40, 30, 30)));
    r.fill(stroke({{36, 56}, {44, 55}}, 1.4), solid(kHair[who]));
    r.fill(stroke({{52, 55}, {60, 56}}, 1.4), solid(kHair[who]));
    if (who < 2) {
        // The announcers wear a headset.
        r.fill(stroke(curve({24, 56}, {48, 20}, {72, 56}), 3), solid(rgb(40, 40, 44)));
        r.fill(ellipse(24, 60, 5, 8), solid(rgb(50, 50, 56)));
        r.fill(stroke(curve({24, 66}, {28, 80}, {40, 80}), 2), solid(rgb(50, 50, 56)));
    }
    SceneBytes out(
        static_cast<std::size_t>(96) * 128 * 2 + static_cast<std::size_t>(3) * mouthW * mouthH * 2 + 16 * 32 * 2, 0);
    const KitPicture pic = r.opaquePicture();
    std::memcpy(out.data(), pic.pixels.data(), pic.pixels.size() * 2);
    // The mouth frames cover the mouth's rectangle of the picture: the face around the mouth
    // with the lips closed, parted and open.
    for (int f = 0; f < 3; ++f) {
        Raster m(96, 128);
        m.fill(roundedRect(0, 0, 96, 128, 0), [&](double x, double y) {
            const int px = static_cast<int>(x), py = static_cast<int>(y);
            const std::uint16_t v =
                pic.pixels[static_cast<std::size_t>(std::clamp(py, 0, 127)) * 96 + std::clamp(px, 0, 95)];
            return Colourf{(v >> 10 & 31) / 31.0, (v >> 5 & 31) / 31.0, (v & 31) / 31.0};
        });
        const double open = f == 0 ? 0.8 : f == 1 ? 2.8 : 4.8;
        m.fill(ellipse(48, 74, 7, open), solid(f == 0 ? rgb(190, 110, 100) : rgb(110, 40, 40)));
        if (f > 0) m.fill(ellipse(48, 74 - open * 0.5, 5, 1), solid(rgb(250, 250, 246)));
        const KitPicture mp = m.opaquePicture();
        std::uint16_t* frame = reinterpret_cast<std::uint16_t*>(out.data() + 96 * 128 * 2) + f * mouthW * mouthH;
        for (int y = 0; y < mouthH; ++y) {
            for (int x = 0; x < mouthW; ++x) {
                const int sx = std::clamp(mouthX + x, 0, 95), sy = std::clamp(mouthY + y, 0, 127);
                frame[y * mouthW + x] = mp.pixels[static_cast<std::size_t>(sy) * 96 + sx];
            }
        }
    }
    return out;
}

// The lower panel and its small pictures.
SceneBytes panelEntry() {
    SceneBytes out;
    Raster r(560, 192);
    r.wash(verticalPaint(0, rgb(28, 44, 84), 192, rgb(14, 22, 48)));
    r.fill(roundedRect(2, 2, 556, 188, 8), solid(rgb(90, 120, 180)), 0.35);
    r.fill(roundedRect(6, 6, 548, 180, 6), verticalPaint(6, rgb(30, 48, 92), 186, rgb(18, 28, 58)));
    // Portrait windows and the commentary box.
    for (int x : {6, 454})
        r.fill(roundedRect(x, 14, 100, 132, 5), verticalPaint(14, rgb(120, 150, 200), 146, rgb(70, 90, 140)));
    // The guest's window shows the broadcast's badge, a gilt horseshoe on the station's navy,
    // when no guest sits there; a guest's portrait covers it whole (456, 16, 96 by 128).
    {
        const Colourf gold = rgb(236, 198, 96), goldDark = rgb(150, 108, 40);
        r.fill(roundedRect(458, 18, 92, 124, 4), verticalPaint(18, rgb(36, 56, 104), 142, rgb(20, 32, 66)));
        r.fill(roundedRect(462, 22, 84, 116, 3), solid(rgb(214, 180, 90)), 0.35);
        r.fill(roundedRect(464, 24, 80, 112, 3), verticalPaint(24, rgb(32, 50, 96), 136, rgb(18, 28, 60)));
        std::vector<Point2> arc;
        for (int k = 0; k <= 40; ++k) {
            const double a = (-130 + 260.0 * k / 40) * 3.14159265358979 / 180;
            arc.push_back({504 + 22 * std::sin(a), 76 - 24 * std::cos(a)});
        }
        r.fill(stroke(arc, 12), solid(goldDark));
        r.fill(stroke(arc, 9), verticalPaint(50, rgb(255, 232, 150), 100, gold));
        for (int k = 0; k < 8; ++k) {
            const double a = (-112 + 224.0 * k / 7) * 3.14159265358979 / 180;
            r.fill(circle(504 + 22 * std::sin(a), 76 - 24 * std::cos(a), 1.3), solid(goldDark));
        }
        for (int k = 0; k < 3; ++k) r.fill(circle(488 + k * 16, 120, 2.2), solid(gold), 0.9);
    }
    r.fill(roundedRect(122, 14, 316, 132, 6), solid(rgb(200, 210, 230)));
    r.fill(roundedRect(126, 18, 308, 124, 4), solid(rgb(255, 255, 255)));
    r.fill(roundedRect(6, 154, 548, 30, 5), verticalPaint(154, rgb(40, 60, 110), 184, rgb(24, 36, 72)));
    for (int k = 0; k < 12; ++k) r.fill(circle(30 + k * 46, 169, 3), solid(rgb(250, 210, 80)), 0.8);
    putScenery(r, out);
    // Top-three number icons 1-16 (sprites).
    for (int n = 1; n <= 16; ++n) {
        Raster i(24, 24);
        i.fill(roundedRect(1, 1, 22, 22, 4), verticalPaint(1, rgb(255, 255, 255), 23, rgb(214, 214, 210)));
        int mw = 0, mh = 0;
        const std::vector<double> mask = textMask(std::to_string(n), qv::kFontGothic12, 1.3, mw, mh, 0);
        i.fillMask(mask, mw, mh, (24 - mw) / 2, (24 - mh) / 2, solid(rgb(20, 20, 30)));
        Raster framed(24, 24);
        framed.fill(roundedRect(0, 0, 24, 24, 5), solid(rgb(20, 20, 30)));
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (i.alphaAt(x, y) > 0.5) framed.blendPixel(x, y, i.colourAt(x, y), 1.0);
        putSprite(framed, false, out);
    }
    // Highlight frames: a pulsing ring (drawn through the highlight table).
    for (int f = 0; f < 5; ++f) {
        SceneBytes ring(576, 0);
        const double radius = 7 + f * 0.8;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const double d = std::hypot(x - 11.5, y - 11.5);
                if (std::abs(d - radius) < 1.4) ring[y * 24 + x] = static_cast<std::uint8_t>(160 + f);
                if (y > 16 && std::abs(x - 11.5) < 19 - y) ring[y * 24 + x] = static_cast<std::uint8_t>(160 + f);
            }
        out.insert(out.end(), ring.begin(), ring.end());
    }
    // The course-map marker.
    {
        Raster m(8, 8);
        m.fill(circle(3.5, 3.5, 3.6), solid(rgb(250, 40, 40)));
        m.fill(circle(2.8, 2.8, 1.2), solid(rgb(255, 200, 200)));
        putSprite(m, false, out);
    }
    // Rain (three slants) and snow (three sizes).
    for (int k = 0; k < 6; ++k) {
        Raster p(8, 8);
        if (k < 3) {
            p.fill(stroke({{5.5 - k, 0.5}, {2.5, 7.5}}, 1.1), solid(rgb(210, 224, 244)));
        } else {
            p.fill(circle(3.5, 3.5, 1.4 + (k - 3) * 0.8), solid(rgb(250, 250, 252)));
        }
        putSprite(p, false, out);
    }
    // The speaker markers: a microphone for the announcer, a speech bubble for the guest.
    for (int k = 0; k < 2; ++k) {
        Raster m(16, 32);
        if (k == 0) {
            m.fill(roundedRect(4, 4, 8, 14, 4), verticalPaint(4, rgb(220, 220, 226), 18, rgb(120, 120, 130)));
            m.fill(roundedRect(7, 18, 2, 8, 1), solid(rgb(60, 60, 70)));
            m.fill(roundedRect(3, 26, 10, 3, 1), solid(rgb(60, 60, 70)));
        } else {
            m.fill(ellipse(8, 12, 7, 9), solid(rgb(250, 220, 80)));
            m.fill(polygon({{4, 18}, {2, 28}, {10, 20}}), solid(rgb(250, 220, 80)));
        }
        putSprite(m, false, out);
    }
    return out;
}

}  // namespace

void addRaceSceneEntries(std::vector<std::vector<std::uint8_t>>& entries) {
    const auto set = [&](int entry, SceneBytes bytes) {
        if (entry >= static_cast<int>(entries.size())) entries.resize(static_cast<std::size_t>(entry) + 1);
        entries[static_cast<std::size_t>(entry)] = std::move(bytes);
    };
    // The dress sheets of every set and their table.
    {
        qv::DressTable table;
        FrameRecipe walkA = kWalkRecipe, runLeft = kRunRecipe;
        walkA.mirror = runLeft.mirror = true;
        const struct {
            int set, entry;
            FrameRecipe recipe;
        } sheets[] = {{qv::kDressWalkA, qv::kDressWalkSheetA, walkA},
                      {qv::kDressWalkB, qv::kDressWalkSheetB, kWalkRecipe},
                      {qv::kDressRunRight, qv::kDressRunSheetRight, kRunRecipe},
                      {qv::kDressRunLeft, qv::kDressRunSheetLeft, runLeft}};
        for (const auto& sheet : sheets) {
            SceneBytes bytes;
            addDressSheet(sheet.recipe, table.places[sheet.set], bytes);
            set(sheet.entry, std::move(bytes));
        }
        for (int side = 0; side < 2; ++side) {
            SceneBytes bytes;
            for (int s = 0; s < 6; ++s) {
                addDressSheet(turnRecipe(s, side == 0),
                              table.places[(side == 0 ? qv::kDressTurnA : qv::kDressTurnB) + s], bytes);
            }
            set(side == 0 ? qv::kDressTurnSheetA : qv::kDressTurnSheetB, std::move(bytes));
        }
        SceneBytes places(qv::kDressTableBytes, 0);
        qv::writeDressTable(table, places.data());
        set(qv::kDressTableEntry, std::move(places));
    }
    for (int coat = 0; coat < 5; ++coat) {
        // Home straight (side A runs to the right), its mirror on side B.
        SceneBytes straight = gallopFrames(coat, 128, 80, 5, 0.46, 60, 77, false);
        SceneBytes straightB = gallopFrames(coat, 128, 80, 5, 0.46, 60, 77, true);
        set(112 + coat, straight);
        set(122 + coat, straightB);
        set(101 + coat, straight);
        // Walking into the gate: side A faces left.
        const SceneBytes walkA = walkingFrames(coat, true);
        const SceneBytes walkB = walkingFrames(coat, false);
        for (int base : {0, 25, 67, 46}) set(base + coat, walkA);
        for (int base : {13, 36, 79, 57}) set(base + coat, walkB);
        set(140 + coat, gallopFrames(coat, 64, 40, 5, 0.21, 30, 37, true));
        set(132 + coat, gallopFrames(coat, 64, 40, 5, 0.21, 30, 37, false));
        set(159 + coat, turnFrames(coat, true));
        set(148 + coat, turnFrames(coat, false));
    }
    // The upper strip's number plates.
    SceneBytes plates;
    for (int n = 1; n <= 16; ++n) {
        Raster p(34, 20);
        p.fill(roundedRect(6, 1, 22, 17, 3), solid(rgb(20, 20, 28)));
        p.fill(roundedRect(7, 2, 20, 15, 2), solid(rgb(252, 252, 250)));
        int mw = 0, mh = 0;
        const std::vector<double> mask = textMask(std::to_string(n), qv::kFontGothic12, 1.0, mw, mh, 0);
        p.fillMask(mask, mw, mh, 17 - mw / 2, 10 - mh / 2, solid(rgb(10, 10, 16)));
        putSprite(p, false, plates);
    }
    set(145, plates);
    set(137, plates);
    set(218, gatePicture(true));
    set(219, gatePicture(false));
    for (int g = 0; g < 3; ++g) {
        set(220 + g, groundPicture(true, g));
        set(223 + g, groundPicture(false, g));
    }
    const SceneBytes rail = railStrip();
    for (int e = 226; e <= 232; ++e) set(e, rail);
    const SceneBytes overlay = railOverlay();
    for (int e = 255; e <= 261; ++e) set(e, overlay);
    const SceneBytes tiles = stripTiles();
    for (int e = 245; e <= 252; ++e) set(e, tiles);
    set(615, tiles);
    for (int g = 0; g < 3; ++g) {
        const SceneBytes stand = standPicture(g);
        for (int base : {263, 266, 269}) set(base + g, stand);
    }
    const SceneBytes upperRail = stripRail();
    for (int e = 272; e <= 279; ++e) set(e, upperRail);
    const SceneBytes turfTurn = turnPicture(true);
    const SceneBytes dirtTurn = turnPicture(false);
    for (std::uint32_t kind = 0; kind < 23; ++kind)
        set(280 + static_cast<int>(kind), qv::sceneryKindHasDirtTurn(kind) ? dirtTurn : turfTurn);
    // The end part of each surface's turn is the picture's own far corner, byte for byte: the view
    // that has scrolled to its end shows it without a seam.
    set(qv::kTurnEndPartTurf, turnEndPart(turfTurn));
    set(qv::kTurnEndPartDirt, turnEndPart(dirtTurn));
    const SceneBytes stands = turnStandsPicture(), hedge = turnHedgePicture(), trees = turnTreesPicture(),
                     terrace = turnTerracePicture();
    for (int e = 343; e < 364; ++e) set(e, stands);
    for (int e = 364; e < 427; ++e) set(e, hedge);
    for (int e = 427; e < 454; ++e) set(e, trees);
    for (int e = 454; e < 460; ++e) set(e, terrace);
    const SceneBytes markers = markersAndFinish();
    for (int e = 460; e <= 473; ++e) set(e, markers);
    const SceneBytes map = sceneCourseMapPicture();
    for (int e = 474; e <= 591; ++e) set(e, map);
    set(592, speaker(0, 32, 72, 40, 40));
    set(593, speaker(1, 24, 72, 48, 48));
    set(594, speaker(2, 24, 72, 48, 40));
    set(595, speaker(3, 32, 88, 32, 32));
    set(596, speaker(4, 24, 72, 48, 40));
    set(597, markerIcons());
    set(598, panelEntry());
}

}  // namespace kit

namespace kit {

KitPicture raceTitleBackground(int kind) {
    // The racecourse before the race: sky, the grandstand and the turf in the evening light of
    // home, the local tracks' plain stands, the big overseas venues under other skies.
    static const Colourf kSkyTop[5] = {rgb(40, 80, 150), rgb(70, 90, 120), rgb(30, 60, 140), rgb(60, 40, 100),
                                       rgb(50, 90, 140)};
    static const Colourf kSkyLow[5] = {rgb(236, 190, 130), rgb(200, 200, 190), rgb(250, 210, 150), rgb(240, 150, 110),
                                       rgb(220, 226, 236)};
    const int k = std::clamp(kind, 0, 4);
    Raster r(800, 512);
    r.wash(verticalPaint(0, kSkyTop[k], 300, kSkyLow[k]));
    r.glow(600, 280, 260, 90, rgb(255, 230, 180), 0.35);
    // The grandstand across the picture, lit windows and roof.
    r.fill(polygon({{-2, 300}, {-2, 190}, {180, 160}, {560, 160}, {802, 200}, {802, 300}}),
           verticalPaint(160, rgb(70, 74, 90), 300, rgb(36, 40, 52)));
    r.fill(polygon({{-10, 196}, {180, 150}, {560, 150}, {810, 192}, {810, 200}, {560, 162}, {180, 162}, {-10, 206}}),
           solid(rgb(210, 214, 222)));
    for (int row = 0; row < 5; ++row) {
        for (int x = 10; x < 800; x += 26) {
            const double y = 200 + row * 18 - (x > 180 && x < 560 ? 30 : 30 - std::abs(x - 370) * 0.08) + 10;
            r.fill(roundedRect(x, y, 16, 8, 1), solid(shade(rgb(255, 226, 160), -0.1 * ((x / 26 + row) % 3))), 0.7);
        }
    }
    // The turf and the rail in front.
    r.fill(roundedRect(-2, 300, 804, 214, 0), [](double x, double y) {
        const double stripe = wave(x + (y - 300) * 2.2, 7, 0) > 0 ? 0.04 : -0.03;
        return shade(blend(rgb(40, 86, 44), rgb(74, 138, 60), (y - 300) / 212), stripe);
    });
    r.fill(roundedRect(-2, 318, 804, 5, 2), solid(rgb(246, 246, 240)));
    for (int x = 20; x < 800; x += 60) r.fill(roundedRect(x, 320, 4, 22, 1), solid(rgb(236, 236, 230)));
    // A soft vignette frames the card.
    r.fill(roundedRect(-2, 440, 804, 74, 0), verticalPaint(440, rgb(0, 0, 0), 512, rgb(0, 0, 0)), 0.0);
    r.fill(roundedRect(-2, -2, 804, 40, 0), verticalPaint(-2, rgb(0, 0, 0), 38, kSkyTop[k]), 0.4);
    return r.opaquePicture();
}

}  // namespace kit
