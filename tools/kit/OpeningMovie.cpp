/*
 * Paints a short film frame by frame from a text recipe, renders its music and hands both on as
 * AVI content. The recipe and the music recipe are read before any painting, so bad input ends the
 * work early. Each frame's time then picks one of three scenes: the dawn pass before field-to, the
 * chase before close-to, the title after that. The dawn and title backdrops are painted once and
 * copied for each frame. Positions are worked out from the time alone and carry nothing over from
 * the frame before; scatter comes from hashes of indexes and fixed seeds.
 */
#include "tools/kit/OpeningMovie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "tools/kit/DataReader.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/Music.h"
#include "tools/kit/TitleArt.h"
#include "tools/kit/VectorArt.h"

namespace kit {
namespace {

constexpr int kOpeningWidth = 800;
constexpr int kOpeningHeight = 512;

// Negative arguments are allowed, since the cast wraps them: drawClods passes negative stride
// numbers during the first stride.
std::uint32_t hashOf(int a, int b, std::uint32_t seed) {
    return artHash(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), seed);
}
// Gives 0 to 0.9999 in steps of 1/10000 and does not reach 1. A hash ending in 6789 gives 0.6789.
double unitOf(int a, int b, std::uint32_t seed) { return (hashOf(a, b, seed) % 10000) / 10000.0; }

// These defaults hold for keys the recipe leaves out, and they pass the order check in
// parseRecipe. The runners have no default, so the recipe must list them.
struct Recipe {
    int fps = 15;
    double seconds = 10;
    std::string music = "opening";
    double strideRate = 2.2;  // strides a second
    // Seconds from the start of the film. The first two end the dawn and the chase, freezeAt stops
    // the title's runners, and the two pairs are the spans over which the name and the words come
    // in.
    double fieldTo = 3, closeTo = 6, freezeAt = 8, nameFrom = 6.8, nameTo = 7.8, wordsFrom = 8.2, wordsTo = 8.9;
    std::vector<Galloper> runners;
};

// Takes the next word of the line as a colour. On a missing or unreadable word it returns false
// and leaves out as it was.
bool colourWord(std::istringstream& words, Colourf& out) {
    std::string text;
    Rgb c;
    if (!(words >> text) || !parseRgb(text, c)) return false;
    out = rgb(c.r, c.g, c.b);
    return true;
}

// Each line is a key with its values. A repeated key overwrites the earlier value, while each
// runner line adds a horse. On failure r may be partly filled, so the caller must drop it.
bool parseRecipe(const std::string& path, Recipe& r, std::string& error) {
    DataLines source;
    if (!source.read(path, error)) return false;
    for (const auto& [number, line] : source.lines()) {
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        bool ok = true;
        // With 60 seconds and 30 frames a second as the limits, a film has at most 1800 frames,
        // all of which are held in memory.
        auto time = [&](double& t) { return static_cast<bool>(words >> t) && t >= 0 && t <= 60; };
        // The lower limit also keeps the later divisions by fps away from zero.
        if (key == "frames-per-second") ok = static_cast<bool>(words >> r.fps) && r.fps >= 1 && r.fps <= 30;
        else if (key == "seconds") ok = time(r.seconds) && r.seconds > 0;
        else if (key == "music") ok = static_cast<bool>(words >> r.music);
        else if (key == "strides-per-second") ok = static_cast<bool>(words >> r.strideRate) && r.strideRate > 0.5 && r.strideRate < 5;
        else if (key == "field-to") ok = time(r.fieldTo);
        else if (key == "close-to") ok = time(r.closeTo);
        else if (key == "freeze-at") ok = time(r.freezeAt);
        else if (key == "name-from") ok = time(r.nameFrom);
        else if (key == "name-to") ok = time(r.nameTo);
        else if (key == "words-from") ok = time(r.wordsFrom);
        else if (key == "words-to") ok = time(r.wordsTo);
        else if (key == "runner") {
            Galloper g;
            int blaze = 0;
            // The words must come in this order, and the chain stops at the first bad one. The
            // push below still happens then, but the whole recipe is refused right after.
            ok = colourWord(words, g.coat) && colourWord(words, g.points) && colourWord(words, g.silks) && colourWord(words, g.sleeves) &&
                 colourWord(words, g.cap) && static_cast<bool>(words >> g.socks >> blaze) && g.socks >= 0 && g.socks <= 15;
            g.blaze = blaze != 0;
            // Numbers follow the order of the lines, starting at 1. The order also sets the place
            // in kField, and the first two runners are the pair in the chase.
            g.number = static_cast<int>(r.runners.size()) + 1;
            r.runners.push_back(g);
        } else {
            // An unknown key is an error, so a misspelt one cannot quietly leave its default in
            // force.
            ok = false;
        }
        if (!ok) {
            error = source.where(number) + "cannot read " + key;
            return false;
        }
    }
    // Checked after the last line because the keys may come in any order. The strict comparisons
    // give the chase and both lettering spans a length above zero. The name may not start before
    // close-to, as only the title scene draws it.
    if (!(r.fieldTo < r.closeTo && r.closeTo < r.freezeAt && r.freezeAt <= r.seconds && r.nameFrom < r.nameTo &&
          r.wordsFrom < r.wordsTo && r.closeTo <= r.nameFrom)) {
        error = path + ": the scenes' times are out of order";
        return false;
    }
    // drawChase takes runners 0 and 1 without looking at the count.
    if (r.runners.size() < 2) {
        error = path + ": the movie needs two runners at least";
        return false;
    }
    return true;
}

// --- Dawn: the field passes the stands -----------------------------------------------------------

constexpr double kDawnRail = 268;

// Paints from back to front, so the order of the steps decides what covers what. y grows
// downwards.
void drawDawnBackdrop(Raster& r) {
    const std::vector<ColourStop> sky = {{0, rgb(54, 86, 150)}, {110, rgb(118, 150, 200)}, {190, rgb(226, 196, 178)},
                                   {250, rgb(255, 214, 160)}};
    r.wash([&](double, double y) { return ramp(sky, y); });
    // The low morning sun on the left, and long thin clouds lit from below.
    r.glow(150, 226, 420, 210, rgb(255, 214, 160), 0.45);
    r.glow(150, 226, 110, 90, rgb(255, 244, 210), 0.55);
    for (int i = 0; i < 9; ++i) {
        const double x = 60 + 95 * i + 40 * unitOf(i, 1, 31), y = 40 + 130 * unitOf(i, 2, 31);
        const double w = 80 + 90 * unitOf(i, 3, 31), h = 4 + 5 * unitOf(i, 4, 31);
        r.fill(ellipse(x, y, w, h), verticalPaint(y - h, rgb(236, 226, 232), y + h, rgb(255, 218, 186)), 0.55);
    }
    r.fill(circle(150, 226, 22), radialPaint(150, 226, 22, rgb(255, 254, 240), rgb(255, 236, 190)));
    // Hills in the haze and a line of trees.
    std::vector<Point2> hills{{-10, 300}};
    // The outline runs a little past both sides, and its foot at 300 is later covered by the lawn
    // and turf, which start at 260.
    for (int x = -10; x <= 810; x += 5) {
        hills.push_back({static_cast<double>(x), 250 - 26 * valueNoise(x / 190.0, 0.5, 51) - 8 * valueNoise(x / 50.0, 1.5, 52)});
    }
    hills.push_back({810, 300});
    r.fill(polygon(hills), verticalPaint(215, rgb(150, 158, 190), 262, rgb(168, 170, 186)));
    // The last tree stands at 405 to 411, beyond the stand's left edge at 372, so the stand
    // painted next hides the end of the row.
    for (int i = 0; i < 46; ++i) {
        const double x = i * 9.0 + 6 * unitOf(i, 5, 53), h = 9 + 10 * unitOf(i, 6, 53);
        r.fill(ellipse(x, 262 - h / 2, 7, h / 2 + 2), verticalPaint(262 - h, rgb(74, 100, 84), 262, rgb(52, 74, 64)));
    }
    // The grandstand: a cantilevered roof on pylons over a glass floor and the tiers of the
    // crowd, lit from the left by the sun.
    const double left = 372, right = 820;
    r.fill(polygon({{left, 262}, {left + 6, 176}, {right, 166}, {right, 262}}), verticalPaint(166, rgb(196, 190, 194), 262, rgb(150, 146, 156)));
    // The blend goes from warm at the sunlit left to cool at the right: about 0 at (380, 180) and
    // 1 at (800, 180). The clamp is needed because the glass starts at 378, where the sum is below
    // zero.
    r.fill(polygon({{left + 6, 178}, {right, 168}, {right, 196}, {left + 6, 204}}),
           [](double x, double y) { return blend(rgb(250, 220, 190), rgb(140, 160, 196), std::clamp((x - 380) / 420.0 + (y - 180) / 60.0, 0.0, 1.0)); });
    for (double x = left + 16; x < right; x += 22) r.fill(stroke({{x, 205 - (x - left) * 0.02}, {x, 178 - (x - left) * 0.022}}, 1.2), solid(rgb(110, 104, 118)));
    for (int tier = 0; tier < 6; ++tier) {
        const double y = 208 + tier * 8.5;
        r.fill(polygon({{left + 4, y}, {right, y - 2}, {right, y + 1.5}, {left + 4, y + 1.5}}), solid(rgb(214, 206, 204)));
        for (double x = left + 10; x < right; x += 3.2) {
            // A key for each seat. One step of 3.2 in x moves it by about 22, so neighbours hash
            // differently: x 382 gives 2674 and x 385.2 gives 2696 in the first tier.
            const int k = static_cast<int>(x * 7 + tier * 131);
            // Leaves about 18 seats in 100 empty. The colour below uses another seed, so it does
            // not depend on this test.
            if (hashOf(k, tier, 61) % 100 < 18) continue;
            static const Colourf crowd[] = {rgb(60, 60, 80), rgb(180, 60, 60), rgb(230, 230, 230), rgb(60, 90, 160), rgb(220, 190, 90),
                                            rgb(110, 80, 70), rgb(90, 130, 90)};
            const Colourf c = crowd[hashOf(k, tier, 62) % 7];
            r.fill(ellipse(x, y - 3.2, 1.2, 2.6), solid(blend(c, rgb(255, 210, 170), 0.15 * (1 - (x - left) / (right - left)))));
        }
    }
    r.fill(polygon({{left + 2, 254}, {right, 252}, {right, 262}, {left + 2, 262}}), solid(rgb(70, 66, 80)));
    for (double x = left + 30; x < right; x += 64) r.fill(roundedRect(x, 255, 14, 7, 1), solid(rgb(255, 222, 160)), 0.8);
    // The roof, its pylons and the flags along its edge.
    r.fill(polygon({{left - 20, 160}, {right, 138}, {right, 146}, {left - 18, 167}}), verticalPaint(138, rgb(96, 104, 128), 167, rgb(56, 60, 80)));
    r.fill(polygon({{left - 18, 167}, {right, 146}, {right, 172}, {left + 6, 178}}), solid(rgb(58, 56, 70)), 0.7);
    for (double x : {400.0, 540.0, 680.0}) {
        r.fill(stroke({{x, 262}, {x, 156 - (x - left) * 0.05}}, 3), verticalPaint(150, rgb(120, 124, 140), 262, rgb(84, 86, 100)));
        r.fill(stroke({{x, 156 - (x - left) * 0.05}, {x, 110 - (x - left) * 0.05}}, 2), solid(rgb(110, 114, 130)));
        r.fill(stroke({{x, 110 - (x - left) * 0.05}, {x - 70, 160 - (x - left) * 0.05 - 2}}, 1), solid(rgb(120, 124, 140)));
        r.fill(stroke({{x, 110 - (x - left) * 0.05}, {x + 70, 152 - (x - left) * 0.05 - 4}}, 1), solid(rgb(120, 124, 140)));
    }
    static const Colourf flags[] = {rgb(200, 40, 50), rgb(250, 200, 40), rgb(30, 120, 70), rgb(245, 245, 245), rgb(40, 80, 180)};
    for (int i = 0; i < 8; ++i) {
        // The slope of 0.049 follows the rise of the roof's edge, so the foot of each pole, at top
        // + 22, stays on it. The first flag has x 392 and top about 137.
        const double x = left + 20 + i * 56, top = 160 - (x - left) * 0.049 - 22;
        r.fill(stroke({{x, top + 22}, {x, top}}, 1), solid(rgb(90, 90, 100)));
        r.fill(polygon({{x, top}, {x + 13, top + 2}, {x + 12, top + 7}, {x, top + 8}}), solid(flags[i % 5]));
    }
    // The lawn before the stands, the outer rail with its posts, and the turf in mown bands.
    r.fill(polygon({{-10, 260}, {810, 260}, {810, kDawnRail + 2}, {-10, kDawnRail + 2}}), solid(rgb(88, 130, 80)));
    r.fill(polygon({{-10, kDawnRail + 2}, {810, kDawnRail + 2}, {810, 522}, {-10, 522}}), [](double x, double y) {
        const double depth = (y - kDawnRail) / (kOpeningHeight - kDawnRail);
        // Bands are one unit wide, which is 46 pixels at the rail and 106 at the foot of the
        // picture. At y 268, x 100 gives a remainder of 0.17 and a light band, x 50 gives 1.09 and
        // a dark one. Adding 1000 keeps the value positive, because fmod of a negative number is
        // negative and would always count as light.
        const double band = std::fmod((x + (y - kDawnRail) * 0.8) / (46 + depth * 60) + 1000.0, 2.0) < 1.0 ? 0.05 : -0.03;
        return shade(blend(rgb(104, 146, 78), rgb(62, 122, 58), depth), band);
    });
    r.glow(150, 300, 520, 60, rgb(255, 226, 170), 0.25);
    r.fill(roundedRect(-10, kDawnRail - 3, 820, 4, 1.5), solid(rgb(250, 250, 244)));
    r.fill(roundedRect(-10, kDawnRail + 1, 820, 1.5, 0.5), solid(rgb(60, 84, 60)), 0.5);
    for (double x = 4; x < 810; x += 34) r.fill(roundedRect(x, kDawnRail - 2, 2.2, 14, 0.8), verticalPaint(kDawnRail, rgb(246, 246, 240), kDawnRail + 12, rgb(180, 184, 180)));
    // The near rail along the foot of the picture.
    r.fill(polygon({{-10, 490}, {810, 490}, {810, 522}, {-10, 522}}), verticalPaint(490, rgb(58, 104, 54), 512, rgb(40, 80, 44)));
    // This rail belongs to the backdrop, so the runners are painted after it. The nearest lane's
    // ground at 458 lies above the rail's top at 480.
    for (double x = 30; x < 810; x += 120) r.fill(roundedRect(x, 482, 6, 30, 2), verticalPaint(482, rgb(250, 250, 246), 512, rgb(170, 176, 170)));
    r.fill(roundedRect(-10, 480, 820, 7, 3), verticalPaint(480, rgb(255, 255, 250), 487, rgb(200, 204, 200)));
}

// ground is the y of the turf under the hooves. scale sets the runner's size and its speed across
// the picture alike.
struct Lane {
    double ground, scale;
};
// Ordered from far to near, which is also the order of painting in makeOpeningMovie.
constexpr Lane kLanes[] = {{392, 0.82}, {424, 0.95}, {458, 1.1}};

// The field's places at the start: lane and x.
struct OpeningPlace {
    int lane;
    double x;
};
// Entry i belongs to runner i, so runners after the eighth do not appear at dawn. Those with a
// negative x start left of the picture and gallop in later.
constexpr OpeningPlace kField[] = {{1, 250},  {0, 110},  {2, -60},  {0, -300},
                                   {1, -420}, {2, -700}, {1, -900}, {0, -1020}};

// phase counts strides, rate is strides a second and speed is pixels a second over the ground. The
// flight is worked out from the clod's age alone, so nothing has to be stored between frames.
void drawClods(Raster& r, double x, double ground, double s, double phase, double rate, double speed, int seed) {
    // Turf thrown back by the hind hooves as they push off: each clod flies from where the hoof
    // left the ground and falls back within a few tenths of a second.
    const double push = 0.33;
    for (int back = 0; back < 2; ++back) {
        // With phase 2.5 this is 0.17 strides for the latest push-off and 1.17 for the one before.
        // At 2.2 strides a second the ages are 0.08 and 0.53 seconds, so the older one is skipped.
        // It can only show at rates above about 2.4.
        const double since = phase - push - std::floor(phase - push) + back;  // strides since a push-off
        const double age = since / rate;
        if (age > 0.42) continue;
        // Goes back to where the hind hooves were at the push-off: the ground has slipped by speed
        // times age since then, and they trail x by 58 units of scale.
        const double from = x - speed * age - 58 * s;
        // Names the same push-off for the whole flight, so a clod keeps its random speeds: phase
        // 2.5 with back 0 and phase 3.4 with back 1 both give 2. As k stays below 7, no two
        // strides share a key.
        const int stride = static_cast<int>(std::floor(phase - push)) - back;
        for (int k = 0; k < 5; ++k) {
            const double vx = -(40 + 120 * unitOf(stride * 7 + k, seed, 71)) * s;
            const double vy = (70 + 110 * unitOf(stride * 7 + k, seed, 72)) * s;
            // Height is subtracted because y grows downwards. At scale 1 a clod thrown up at 70 is
            // back on the ground after 0.2 seconds, and the next line then drops it.
            const double px = from + vx * age, py = ground - (vy * age - 0.5 * 700 * s * age * age);
            if (py > ground + 1) continue;
            r.glow(px, py, 5 * s, 3 * s, rgb(190, 170, 130), 0.3);
            r.fill(circle(px, py, 1.5 * s), solid(rgb(70, 52, 36)));
        }
    }
}

// Call it before drawGalloper, or the shadow would lie over the legs.
void drawShadow(Raster& r, double x, double ground, double s, Colourf colour, double strength) {
    r.fill(ellipse(x - 6 * s, ground + 1.5 * s, 62 * s, 5 * s), solid(colour), strength);
}

// --- The chase: the camera runs beside two horses ---------------------------------------------

constexpr int kChaseSky = 150;

// One colour a row for what lies behind the runners, blurred along the rows by the speed.
Colourf chaseRow(int y) {
    // One shift for each row, from -0.5 to just below 0.5, which makes the streaks. The sky rows
    // do not use it.
    const double jitter = (unitOf(y, 0, 81) - 0.5);
    if (y < kChaseSky) return ramp({{0, rgb(126, 168, 220)}, {100, rgb(196, 206, 220)}, {150, rgb(250, 222, 184)}}, y);
    if (y < 160) return rgb(70, 72, 90);
    if (y < 226) {
        static const Colourf tones[] = {rgb(150, 120, 120), rgb(110, 104, 126), rgb(176, 150, 136), rgb(130, 116, 108), rgb(160, 140, 150)};
        // The integer division gives three neighbouring rows one tone, such as 162 to 164, so the
        // stand's streaks are thicker than those of the turf.
        return shade(blend(rgb(140, 126, 128), tones[hashOf(y / 3, 1, 82) % 5], 0.5), jitter * 0.16);
    }
    if (y < 246) return shade(rgb(118, 140, 106), jitter * 0.06);
    if (y < 253) return y < 248 ? rgb(250, 250, 246) : rgb(214, 218, 214);
    if (y < 258) return rgb(64, 96, 62);
    const double depth = (y - 258) / 254.0;
    return shade(blend(rgb(100, 150, 80), rgb(58, 120, 54), depth), jitter * 0.07);
}

// The camera keeps up with the horses, so they hardly move in the picture and the ground runs to
// the left instead. t must not be before field-to, which the caller's choice of scene ensures.
void drawChase(Raster& r, const Recipe& rc, double t) {
    const double since = t - rc.fieldTo;
    std::vector<Colourf> rows(kOpeningHeight);
    // Working out the rows once means 512 colours instead of one for each of the 409,600 pixels.
    for (int y = 0; y < kOpeningHeight; ++y) rows[static_cast<std::size_t>(y)] = chaseRow(y);
    r.wash([&](double, double y) {
        return rows[static_cast<std::size_t>(std::clamp(static_cast<int>(y), 0, kOpeningHeight - 1))];
    });
    const double unitsPerSecond = kStrideLength * rc.strideRate;
    // The rail's posts stream past, blurred by the speed; a furlong pole comes by once.
    const double railSpeed = unitsPerSecond * 1.8, blur = railSpeed / rc.fps;
    const double railRun = since * railSpeed;
    // Starts with the post at or just left of the edge and goes on past the right side. With
    // railRun 400 the posts are 2 to 9, at x from -100 to 950.
    for (int post = static_cast<int>(std::floor(railRun / 150.0)); post < railRun / 150.0 + 7; ++post) {
        const double x = post * 150.0 - railRun;
        // Blurred over the distance it passes while the shutter is open: faint at both ends.
        r.fill(roundedRect(x, 244, blur, 28, 3), [x, blur](double px, double py) {
            const double across = std::clamp((px - x) / blur, 0.0, 1.0);
            // The sine is 0 at both ends, where the post takes the colour of the grass, and 1 in
            // the middle.
            return blend(rgb(118, 150, 110), blend(rgb(250, 250, 246), rgb(190, 194, 190), (py - 244) / 28), std::sin(across * 3.14159));
        }, 0.6);
    }
    // Starts 650 pixels beyond the right edge and moves with the rail. It is not wrapped round, so
    // it passes once at most.
    const double pole = 1450 - railRun;
    if (pole > -80 && pole < kOpeningWidth + 20) {
        r.fill(roundedRect(pole, 120, blur * 0.6 + 6, 152, 3), [](double, double y) {
            return std::fmod(y - 120, 30.0) < 15 ? rgb(220, 40, 40) : rgb(250, 250, 250);
        }, 0.55);
    }
    // Tufts of turf streak past at the speed of their distance.
    for (int i = 0; i < 70; ++i) {
        const double y = 262 + 250 * unitOf(i, 1, 83);
        // Runs from about 1.8 by the rail to 2.7 at the foot of the picture, so near tufts go by
        // faster and leave longer streaks.
        const double depthScale = 1.8 + 0.9 * (y - 258) / 254.0;
        const double speed = unitsPerSecond * depthScale;
        const double span = kOpeningWidth + 300;
        // Wraps each tuft round a span of 1100, giving x from -150 to 950, so it leaves and enters
        // out of sight. The 100 extra spans keep fmod's argument positive: a start of 550 after
        // 700 pixels of travel gives 109850, a remainder of 950 and x 800.
        const double x = std::fmod(span * unitOf(i, 2, 83) - since * speed + 100 * span, span) - 150;
        const double len = speed / rc.fps * 0.9;
        const Colourf c = unitOf(i, 3, 83) < 0.5 ? rgb(140, 186, 110) : rgb(46, 92, 44);
        r.fill(roundedRect(x, y, len, 1.6 + 1.2 * unitOf(i, 4, 83), 1), solid(c), 0.4);
    }
    // Two horses neck and neck; the nearer one slowly draws level.
    const GallopLight light;
    const Galloper& far = rc.runners[1];
    const Galloper& nearRunner = rc.runners[0];
    // Goes from 0 to 1 over the scene, and the gap between the horses shrinks from 310 to 220
    // pixels. The floor of 0.1 keeps a very short scene from dividing by almost nothing.
    const double k = std::clamp(since / std::max(0.1, rc.closeTo - rc.fieldTo), 0.0, 1.0);
    const double farX = 560 - 30 * k, farGround = 432, farScale = 1.9;
    const double nearX = 250 + 60 * k, nearGround = 506, nearScale = 2.3;
    const double phase = since * rc.strideRate;
    drawShadow(r, farX, farGround, farScale, rgb(30, 70, 30), 0.3);
    // Clods and horse must get the same phase, or the turf would not fly when the hooves push off.
    // The far horse's 0.45 keeps the two out of step.
    drawClods(r, farX, farGround, farScale, phase + 0.45, rc.strideRate, unitsPerSecond * farScale, 2);
    drawGalloper(r, far, farX, farGround, farScale, phase + 0.45, light);
    drawShadow(r, nearX, nearGround, nearScale, rgb(30, 70, 30), 0.3);
    drawClods(r, nearX, nearGround, nearScale, phase, rc.strideRate, unitsPerSecond * nearScale, 1);
    drawGalloper(r, nearRunner, nearX, nearGround, nearScale, phase, light);
}

// --- The title: the runners stop in mid-stride under the name --------------------------------

// Seconds of running the title's runners still have before the freeze: time runs on at its
// pace, then slows to a stop over the last moments before the freeze.
double runLeft(double t, double freezeAt) {
    constexpr double ramp = 0.9;
    if (t >= freezeAt) return 0;
    if (t >= freezeAt - ramp) {
        const double left = freezeAt - t;
        return left * left / (2 * ramp);
    }
    return freezeAt - ramp - t + ramp / 2;
}

void drawTitleScene(Raster& r, const Recipe& rc, double t) {
    // The runners are placed by the running still left, not by the time, so they reach the same
    // final pose wherever the recipe puts the freeze.
    drawTitleRunners(r, runLeft(t, rc.freezeAt), rc.strideRate);
    shadeTitleEdges(r);
    // Drawn after the edges are shaded, so that the shading does not fall on the letters.
    drawTitleLettering(r, smoothStep(rc.nameFrom, rc.nameTo, t), smoothStep(rc.wordsFrom, rc.wordsTo, t));
}

}  // namespace

// Returns false with error set if either recipe cannot be read. out is untouched in that case, as
// it is first cleared after both checks.
bool makeOpeningMovie(const std::string& dataDir, AviContent& out, std::string& error) {
    Recipe rc;
    if (!parseRecipe(dataDir + "/movie/opening.txt", rc, error)) return false;
    MusicRecipe music;
    if (!loadMusicRecipe(dataDir + "/music/" + rc.music + ".txt", music, error)) return false;
    out = AviContent{};
    out.width = kOpeningWidth;
    out.height = kOpeningHeight;
    out.microsecondsPerFrame = static_cast<std::uint32_t>(std::lround(1000000.0 / rc.fps));
    out.runLengthCoded = true;
    // 10 seconds at 15 frames a second make 150 frames of 66667 microseconds each.
    const int frames = static_cast<int>(std::lround(rc.seconds * rc.fps));
    Raster dawn(kOpeningWidth, kOpeningHeight);
    drawDawnBackdrop(dawn);
    Raster title(kOpeningWidth, kOpeningHeight);
    drawTitleBackdrop(title);
    const GallopLight day;
    for (int f = 0; f < frames; ++f) {
        // Taken from the frame's index rather than added up, so rounding errors do not grow along
        // the film.
        const double t = static_cast<double>(f) / rc.fps;
        if (t < rc.fieldTo) {
            // A copy, because the runners are painted into it and the backdrop must stay bare for
            // the next frame.
            Raster r = dawn;
            // Farther lanes first; each runner keeps its pace so that no hoof slides.
            for (int lane = 0; lane < 3; ++lane) {
                for (std::size_t i = 0; i < rc.runners.size() && i < std::size(kField); ++i) {
                    if (kField[i].lane != lane) continue;
                    const Lane& l = kLanes[lane];
                    const double speed = kStrideLength * rc.strideRate * l.scale;
                    const double x = kField[i].x + speed * t;
                    // Skips runners wholly out of sight. The margin grows with the runner's size:
                    // 132 pixels in the nearest lane.
                    if (x < -120 * l.scale || x > kOpeningWidth + 120 * l.scale) continue;
                    // Shifts each runner by 0.37 of a stride from the one before, so the field
                    // does not gallop in step.
                    const double phase = rc.strideRate * t + 0.37 * static_cast<double>(i);
                    drawShadow(r, x, l.ground, l.scale, rgb(36, 80, 40), 0.35);
                    drawClods(r, x, l.ground, l.scale, phase, rc.strideRate, speed, static_cast<int>(i));
                    drawGalloper(r, rc.runners[i], x, l.ground, l.scale, phase, day);
                }
            }
            out.frames.push_back(r.opaquePicture().pixels);
        } else if (t < rc.closeTo) {
            Raster r(kOpeningWidth, kOpeningHeight);
            drawChase(r, rc, t);
            // Below the sky the runners uncover rows of one colour, which stay runs.
            out.frames.push_back(r.opaquePicture({}, kChaseSky).pixels);
        } else {
            Raster r = title;
            drawTitleScene(r, rc, t);
            out.frames.push_back(r.opaquePicture().pixels);
        }
    }
    synth::Buffer sound = renderMusic(music);
    // Cuts longer music or fills up shorter music with silence, so that the sound lasts as long as
    // the film. The fade must come after this, or a cut would remove it.
    sound.resize(synth::samplesOf(rc.seconds), 0.0f);
    synth::fadeOut(sound, 0.6);
    out.sound = synth::toPcm16(sound);
    out.soundRate = synth::kRate;
    return true;
}

// Reports a failed build on stderr and writes no file then. A failure of the writing itself shows
// only in the returned value here.
bool writeOpeningMovie(const std::string& dataDir, const std::string& outPath) {
    AviContent movie;
    std::string error;
    if (!makeOpeningMovie(dataDir, movie, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    return writeAvi(outPath, movie);
}

}  // namespace kit
