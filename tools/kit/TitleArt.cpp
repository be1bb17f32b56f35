/*
 * Paints two 800 by 512 scenes and a window frame by laying shapes, glows and masks on a Raster
 * from back to front, so the order of calls decides what hides what. The title is split into
 * backdrop, runners, edge shadow and lettering, drawn in that order; the farewell scene goes
 * through the same helpers with night colours. Text first becomes a set of equally sized masks,
 * which are then tinted and stacked. Scattered detail comes from hashes with fixed seeds, so a
 * scene drawn again keeps its stars, windows and trees.
 */
#include "tools/kit/TitleArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kTitleWidth = 800;
constexpr int kTitleHeight = 512;
// The lawn, mowing bands and rail shading follow this value, but the ridges, grandstand base and
// far trees use their own numbers near 300 and must be moved along with it.
constexpr double kHorizon = 300;
constexpr double kTitleSunX = 588;

// A ridge line: heights along x from layered noise.
Shape ridge(double base, double amplitude, double wavelength, std::uint32_t seed) {
    std::vector<Point2> points;
    // The outline starts and ends ten pixels outside the picture, below and to the sides, so no
    // edge of the polygon shows.
    points.push_back({-10, kTitleHeight + 10.0});
    for (int x = -10; x <= kTitleWidth + 10; x += 4) {
        // The second layer has a third of the wavelength and its own seed, which adds small bumps
        // to the broad hills.
        const double n = valueNoise(x / wavelength, 0.5, seed) * 0.7 + valueNoise(x / (wavelength / 3), 1.5, seed + 1) * 0.3;
        // y grows downwards, so noise raises the crest by subtracting: base 290, amplitude 42 and
        // n 0.5 give y 269.
        points.push_back({static_cast<double>(x), base - amplitude * n});
    }
    points.push_back({kTitleWidth + 10.0, kTitleHeight + 10.0});
    return polygon(points);
}

// Scatters count stars over the top rows, fading them towards bottom. bottom must be above zero,
// as it is both a modulus and a divisor.
void stars(Raster& r, int bottom, int count, std::uint32_t seed, double brightness) {
    for (int i = 0; i < count; ++i) {
        // The second hash argument (1 to 4) separates the rolls for x, y, size and brightness, so
        // one star's values don't move together.
        const double x = artHash(static_cast<std::uint32_t>(i), 1, seed) % kTitleWidth;
        const double y = artHash(static_cast<std::uint32_t>(i), 2, seed) % static_cast<std::uint32_t>(bottom);
        const double fade = 1.0 - y / bottom;
        const double size = (artHash(static_cast<std::uint32_t>(i), 3, seed) % 100) < 12 ? 1.3 : 0.75;
        // With brightness 0.7, a star halfway down (fade 0.5) and a roll of 50 get an opacity of
        // 0.7 * 0.5 * 0.7 = 0.245.
        r.fill(circle(x + 0.5, y + 0.5, size), solid(rgb(255, 250, 235)), brightness * fade * (0.4 + 0.6 * ((artHash(static_cast<std::uint32_t>(i), 4, seed) % 100) / 100.0)));
    }
}

// Long thin clouds lit from below by the low sun.
void clouds(Raster& r, double top, double bottom, double sunX, Colourf lit, Colourf dark, std::uint32_t seed) {
    const int h = static_cast<int>(bottom - top);
    std::vector<double> mask(static_cast<std::size_t>(kTitleWidth * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < kTitleWidth; ++x) {
            // Noise is stretched far more along x (150 and 45) than along y (11 and 5), which
            // draws it out into streaks. Adding top samples it by picture row rather than mask
            // row.
            const double n = valueNoise(x / 150.0, (top + y) / 11.0, seed) * 0.65 + valueNoise(x / 45.0, (top + y) / 5.0, seed + 7) * 0.35;
            // Half a sine wave over the height brings the mask close to zero at the first and last
            // row, so the cloud belt has no hard edge.
            const double band = std::sin((y + 0.5) / h * 3.14159);
            mask[static_cast<std::size_t>(y * kTitleWidth + x)] = smoothStep(0.55, 0.8, n) * band * 0.85;
        }
    }
    r.fillMask(mask, kTitleWidth, h, 0, static_cast<int>(top), [&](double x, double y) {
        // Falls from 1 in the sun's column to 0 at 420 pixels to either side.
        const double near = 1.0 - std::min(1.0, std::abs(x - sunX) / 420.0);
        const double under = smoothStep(top, bottom, y);
        // Low edges catch the light: under the sun the sum reaches 1.1 and is clamped to 1, far
        // from it the low edge gets 0.5, and the top edge stays at 0.25 everywhere.
        return blend(dark, lit, std::clamp(0.25 + 0.6 * near * under + 0.25 * under, 0.0, 1.0));
    });
}

// Lettering from the engine's font: a glow, a dark outline, a drop shadow and a metallic fill.
struct Lettering {
    // All three masks are w by h, margin included, so they can be drawn at one position and
    // indexed alike.
    std::vector<double> fill, outline, glow;
    int w = 0, h = 0, margin = 0;
};

Lettering letter(const std::string& sjisText, int font, double scale, int outline, int glow, int letterGap = -1) {
    Lettering l;
    int w = 0, h = 0;
    // textMask sets w and h, so the sizes below have to be worked out after this call.
    const std::vector<double> ink = textMask(sjisText, font, scale, w, h, letterGap);
    // Room for the outline and glow to spread without being cut off at the mask's edge. Outline 3
    // and glow 14 give 19 pixels on each side.
    l.margin = outline + glow + 2;
    l.w = w + 2 * l.margin;
    l.h = h + 2 * l.margin;
    l.fill = padMask(ink, w, h, l.margin);
    l.outline = outline > 0 ? dilateMask(l.fill, l.w, l.h, outline) : l.fill;
    // The letters are thickened by half the glow before blurring, so the halo reaches out past the
    // outline. Without a glow the mask is all zeros but keeps its full size.
    l.glow = glow > 0 ? blurMask(dilateMask(l.fill, l.w, l.h, glow / 2), l.w, l.h, glow) : std::vector<double>(l.fill.size());
    return l;
}

// Stacks the masks as glow, shadow, outline, fill; each later one covers the one before. The paint
// works in picture coordinates, so a gradient has to be chosen to match top.
void drawLettering(Raster& r, const Lettering& l, int centreX, int top, const Paint& fill, Colourf outline, Colourf glow,
                   double glowOpacity, int shadowOffset) {
    const int x = centreX - l.w / 2;
    // top refers to the text without its margin: for the name, 34 - 19 puts the mask at row 15.
    const int y = top - l.margin;
    if (glowOpacity > 0) r.fillMask(l.glow, l.w, l.h, x, y, solid(glow), glowOpacity);
    if (shadowOffset > 0) r.fillMask(l.outline, l.w, l.h, x + shadowOffset, y + shadowOffset, solid(rgb(20, 10, 20)), 0.55);
    r.fillMask(l.outline, l.w, l.h, x, y, solid(outline));
    r.fillMask(l.fill, l.w, l.h, x, y, fill);
}

// The oval of the course in perspective: the far straight just under the horizon, the near
// straight along the bottom edge.
struct Course {
    // The outer oval spans rows 306 to 498 and the inner one 328 to 468, so the track is 22 pixels
    // deep on the far side and 30 on the near side. Both are wider than the picture, and their
    // ends run off it.
    double cx = 400, cy = 402;
    double outerX = 640, outerY = 96;  // outer rail
    double innerX = 560, innerY = 70;  // inner rail
    double innerCy = 398;
};

void drawCourse(Raster& r, const Course& c, Colourf turf, Colourf infield, Colourf track, Colourf rail, Colourf railShade,
                const Paint& water, double stripe) {
    // Lawn from the horizon down.
    r.fill(polygon({{0, kHorizon}, {kTitleWidth, kHorizon}, {kTitleWidth, kTitleHeight}, {0, kTitleHeight}}),
           verticalPaint(kHorizon, shade(turf, -0.35), kTitleHeight, turf));
    // The outer oval is filled whole and the infield laid over it; what stays visible between them
    // is the track.
    const Shape outer = ellipse(c.cx, c.cy, c.outerX, c.outerY);
    const Shape inner = ellipse(c.cx, c.innerCy, c.innerX, c.innerY);
    // The racing turf between the rails, mown in light and dark bands.
    r.fill(outer, [&](double x, double y) {
        // Bands widen towards the viewer, 76 pixels at row 400. There x 400 gives 1000, remainder
        // 0, +stripe, and x 480 gives about 1001.05, remainder 1.05, -stripe. The 1000 keeps the
        // value positive: fmod keeps the sign, so left of the centre every remainder would pass
        // the test.
        const double band = std::fmod((x - c.cx) / (26 + (y - kHorizon) * 0.5) + 1000.0, 2.0) < 1.0 ? stripe : -stripe;
        return shade(blend(shade(track, -0.3), track, smoothStep(kHorizon, kTitleHeight, y)), band);
    });
    r.fill(inner, verticalPaint(c.innerCy - c.innerY, shade(infield, -0.25), c.innerCy + c.innerY, infield));
    // Trees behind a pond in the infield, which holds the sky.
    for (int i = 0; i < 14; ++i) {
        const double x = 176 + i * 11 + (artHash(static_cast<std::uint32_t>(i), 9, 3) % 7);
        const double h = 7 + (artHash(static_cast<std::uint32_t>(i), 10, 3) % 6);
        // A tree with h 10 covers rows 371.5 to 384.5. Its foot reaches below the top of the
        // pond's bank at 382, which is painted next and hides it in the middle.
        r.fill(ellipse(x, 383 - h / 2, 7, h / 2 + 1.5), verticalPaint(383 - h, shade(infield, -0.2), 383, shade(infield, -0.5)));
    }
    r.fill(ellipse(250, 392, 80, 10), solid(shade(infield, -0.45)));
    // Slightly smaller than the dark oval before it, leaving a rim of bank. The water covers rows
    // 384 to 401, which the water paint's gradient should match.
    r.fill(ellipse(250, 392.5, 77, 8.5), water);
    for (int i = 0; i < 5; ++i) {
        const double y = 388 + i * 2.2, half = 50 - i * 9;
        r.fill(stroke({{250 - half, y}, {250 + half, y}}, 0.8), solid(rgb(255, 255, 255)), 0.12);
    }
    // Rails: white bands a little above the ground, with posts.
    auto railRing = [&](double cy, double rx, double ry, double lift) {
        const Shape outerEdge = ellipse(c.cx, cy - lift, rx + 1.1, ry + 0.9);
        auto d1 = outerEdge.distance;
        auto d2 = ellipse(c.cx, cy - lift, rx - 1.1, ry - 0.9).distance;
        // The larger distance of "inside the outer edge" and "outside the inner edge" leaves just
        // the thin ring between the two ellipses. The distance functions are captured by copy, so
        // the shape doesn't depend on these locals.
        r.fill(Shape{outerEdge.left, outerEdge.top, outerEdge.right, outerEdge.bottom,
                     [d1, d2](double x, double y) { return std::max(d1(x, y), -d2(x, y)); }},
               [&](double x, double y) {
                   // Rails brighten towards the viewer and towards the right, the side where the
                   // sun and moon stand; the two shares add up to at most 1.
                   return blend(railShade, rail, smoothStep(kHorizon, kTitleHeight, y) * 0.6 + 0.4 * (x / kTitleWidth));
               });
        for (int a = 0; a < 180; ++a) {
            // Posts stand two degrees apart. They start on the unlifted oval, the turf's edge, and
            // reach up to the rail.
            const double t = a * 3.14159265 / 90.0;
            const double px = c.cx + rx * std::cos(t), py = cy + ry * std::sin(t);
            if (py < kHorizon || px < -5 || px > kTitleWidth + 5) continue;
            const double depth = smoothStep(kHorizon, kTitleHeight, py);
            r.fill(stroke({{px, py}, {px, py - lift}}, 0.8 + 1.6 * depth), solid(blend(railShade, rail, 0.5)));
        }
    };
    railRing(c.innerCy, c.innerX, c.innerY, 5);
    railRing(c.cy, c.outerX, c.outerY, 7);
}

void drawGrandstand(Raster& r, double left, double right, double base, Colourf wall, Colourf windows, double lights) {
    const double height = 34;
    r.fill(polygon({{left, base}, {left, base - height}, {left + 12, base - height - 10}, {right - 30, base - height - 10},
                    {right, base - height + 4}, {right, base}}),
           solid(wall));
    // Rows of lit windows under the roof.
    for (int row = 0; row < 3; ++row) {
        for (double x = left + 8; x < right - 10; x += 7) {
            // The hash depends on column and row alone, so with the same left edge the windows lit
            // at 0.12 are among those lit at 0.75.
            const std::uint32_t h = artHash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(row), 77);
            if ((h % 100) > lights * 100) continue;
            const double y = base - height + 6 + row * 9;
            r.fill(roundedRect(x, y, 4, 4, 0.5), solid(blend(windows, rgb(255, 255, 255), (h % 7) / 20.0)), 0.9);
        }
    }
    // Floodlight towers with their glow.
    for (double x : {left - 14, left + (right - left) * 0.45, right + 18}) {
        r.fill(stroke({{x, base}, {x, base - height - 42}}, 2), solid(wall));
        // The lamp box sits right on top of its mast: with base 306 it covers rows 224 to 230, and
        // both glows are centred on it at 227.
        r.fill(roundedRect(x - 6, base - height - 48, 12, 6, 1), solid(blend(wall, shade(windows, 0.3), 0.3 + 0.7 * lights)));
        r.glow(x, base - height - 45, 40, 34, shade(windows, 0.2), lights * 0.7);
        r.glow(x, base - height - 45, 10, 8, rgb(255, 255, 240), lights * 0.9);
    }
}

}  // namespace

void drawTitleBackdrop(Raster& r) {
    const double sunX = kTitleSunX, sunY = 268;
    // The sky from night blue at the top to gold at the horizon.
    const std::vector<ColourStop> sky = {{0, rgb(22, 22, 58)},    {90, rgb(52, 40, 98)},   {170, rgb(128, 66, 118)},
                                   {230, rgb(214, 110, 104)}, {275, rgb(246, 160, 96)}, {300, rgb(255, 206, 128)}};
    r.wash([&](double, double y) { return ramp(sky, y); });
    stars(r, 120, 90, 5, 0.7);
    // The sun's glow, then the disc half sunk behind the hills.
    r.glow(sunX, sunY, 380, 230, rgb(255, 190, 120), 0.55);
    r.glow(sunX, sunY, 140, 110, rgb(255, 236, 180), 0.6);
    clouds(r, 120, 262, sunX, rgb(255, 196, 150), rgb(120, 70, 120), 11);
    // Painted after the clouds, so none crosses the disc. It spans rows 240 to 296, and the ridges
    // that follow hide its lower part.
    r.fill(circle(sunX, sunY, 28), radialPaint(sunX, sunY, 28, rgb(255, 252, 230), rgb(255, 226, 160)));
    r.glow(sunX, sunY, 60, 60, rgb(255, 248, 220), 0.5);
    // Hills in the haze, the farther paler.
    r.fill(ridge(290, 42, 260, 21), verticalPaint(240, rgb(150, 92, 132), 300, rgb(196, 120, 126)));
    r.fill(ridge(300, 26, 170, 22), verticalPaint(262, rgb(92, 60, 104), 300, rgb(124, 76, 112)));
    // The base lies six pixels below the horizon; the lawn, painted later from row 300 down,
    // covers the surplus and leaves no gap. The trees' feet are trimmed the same way.
    drawGrandstand(r, 40, 270, 306, rgb(58, 40, 78), rgb(255, 208, 130), 0.75);
    // Trees along the far side.
    for (int i = 0; i < 40; ++i) {
        const double x = 280 + i * 13 + (artHash(static_cast<std::uint32_t>(i), 5, 8) % 7);
        // Keeps trees off the sun: centres stay 40 pixels away and trees reach 6 pixels sideways,
        // which clears the disc's radius of 28.
        if (std::abs(x - sunX) < 40) continue;
        const double h = 6 + (artHash(static_cast<std::uint32_t>(i), 6, 8) % 8);
        r.fill(ellipse(x, 304 - h / 2, 6, h / 2 + 2), solid(rgb(70, 48, 86)));
    }
    Course course;
    drawCourse(r, course, rgb(58, 96, 58), rgb(52, 88, 56), rgb(92, 138, 70), rgb(255, 236, 210), rgb(150, 130, 140),
               verticalPaint(384, rgb(255, 196, 130), 401, rgb(150, 84, 124)), 0.06);
    // The sun's path on the turf.
    r.glow(sunX, 330, 260, 46, rgb(255, 206, 140), 0.32);
}

void shadeTitleEdges(Raster& r) {
    // Built on the first call and reused, since it depends on nothing but the picture size.
    static const std::vector<double> mask = [] {
        std::vector<double> m(static_cast<std::size_t>(kTitleWidth * kTitleHeight));
        for (int y = 0; y < kTitleHeight; ++y) {
            for (int x = 0; x < kTitleWidth; ++x) {
                // Distance from (400, 250) in units of a 430 by 330 ellipse. The top left corner
                // comes to about 1.2, close to the 1.25 where the shadow is at its deepest, while
                // the middle below 0.6 stays clear.
                const double dx = (x - 400.0) / 430.0, dy = (y - 250.0) / 330.0;
                m[static_cast<std::size_t>(y * kTitleWidth + x)] =
                    0.55 * smoothStep(0.6, 1.25, std::sqrt(dx * dx + dy * dy));
            }
        }
        return m;
    }();
    r.fillMask(mask, kTitleWidth, kTitleHeight, 0, 0, solid(rgb(12, 6, 24)));
}

void drawTitleLettering(Raster& r, double nameShown, double wordsShown) {
    // The name in gold, and the words under it.
    static const Lettering fullName = letter("Quorvel", qv::kFontMincho80, 1.5, 3, 14, 7);
    static const Lettering fullWords = letter(sjis("名馬を育て、栄光の舞台へ"), qv::kFontMincho32, 0.78, 2, 6);
    // The stops are picture rows that fit a name drawn at top 34, so moving the name means moving
    // them too.
    const Paint gold = [](double, double y) {
        return ramp({{40, rgb(255, 250, 220)}, {70, rgb(252, 216, 120)}, {96, rgb(222, 150, 50)}, {120, rgb(255, 214, 120)},
                     {140, rgb(170, 96, 30)}},
                    y);
    };
    if (nameShown >= 1) {
        drawLettering(r, fullName, 400, 34, gold, rgb(48, 22, 26), rgb(255, 190, 110), 0.55, 3);
    } else if (nameShown > 0) {
        // Revealed from the left by a sweep of light.
        Lettering name = fullName;
        // The front travels from 30 pixels before the mask to 30 past it. That is more than half
        // the soft edge (13) and the sheen's reach (18), so the sweep starts and ends without a
        // jump.
        const double front = nameShown * (name.w + 60) - 30, soft = 26;
        std::vector<double> sheen(name.fill.size());
        for (int y = 0; y < name.h; ++y) {
            for (int x = 0; x < name.w; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * name.w + x);
                // Columns 13 or more pixels behind the front are fully shown, the front itself
                // half, and those 13 or more ahead not at all.
                const double shown = std::clamp((front - x) / soft + 0.5, 0.0, 1.0);
                name.fill[i] *= shown;
                name.outline[i] *= shown;
                name.glow[i] *= shown;
                // Taken from the untouched fill, as name.fill has just been dimmed; the light
                // therefore also touches letters slightly ahead of the front.
                sheen[i] = fullName.fill[i] * std::max(0.0, 1.0 - std::abs(x - front) / 18.0) * 0.85;
            }
        }
        drawLettering(r, name, 400, 34, gold, rgb(48, 22, 26), rgb(255, 190, 110), 0.55, 3);
        // Repeats the position drawLettering works out from the same centre and top; the two must
        // agree or the light slips off the letters.
        r.fillMask(sheen, name.w, name.h, 400 - name.w / 2, 34 - name.margin, solid(rgb(255, 255, 244)));
    }
    // Leaves before the rules and diamonds too, so they appear together with the words.
    if (wordsShown <= 0) return;
    Lettering words = fullWords;
    if (wordsShown < 1) {
        for (auto* mask : {&words.fill, &words.outline, &words.glow}) {
            for (double& v : *mask) v *= wordsShown;
        }
    }
    drawLettering(r, words, 400, 152, solid(rgb(255, 244, 222)), rgb(60, 28, 48), rgb(40, 16, 40), 0.5, 0);
    // Fine rules either side of the words, each ending in a small diamond.
    for (int side : {-1, 1}) {
        // words.w includes a margin of 10 on each side, so the rules start about 14 pixels from
        // the text and run for 92.
        const double inner = 400 + side * (words.w / 2 + 4), outer = 400 + side * (words.w / 2 + 96);
        r.fill(stroke({{inner, 164}, {outer, 164}}, 1.2), solid(rgb(240, 200, 120)), 0.9 * std::min(1.0, wordsShown));
        r.fill(polygon({{outer, 160}, {outer + side * 4, 164}, {outer, 168}, {outer - side * 4, 164}}), solid(rgb(250, 214, 130)),
               std::min(1.0, wordsShown));
    }
}

void drawTitleRunners(Raster& r, double secondsToStop, double stridesPerSecond) {
    // Where they stop, dark against the sun with a rim of its light.
    struct Runner {
        // x, ground and phase describe the runner at the moment it stops; earlier moments are
        // worked back from them.
        double x, ground, scale, phase;
        Colourf body, silks, rim;
    };
    static const Runner runners[] = {
        {470, 497, 0.7, 0.74, rgb(44, 26, 36), rgb(120, 30, 44), rgb(255, 196, 120)},
        {640, 489, 0.65, 0.62, rgb(36, 24, 40), rgb(34, 56, 120), rgb(255, 200, 130)},
    };
    // Times after the stop count as zero, so the runners hold their final pose.
    const double left = std::max(0.0, secondsToStop);
    for (int i = 0; i < 2; ++i) {
        const Runner& run = runners[i];
        // Steps back by the strides still to run, scaled like the horse. At 2 strides a second
        // with 0.5 seconds left, that is one scaled stride to the left.
        const double x = run.x - kStrideLength * stridesPerSecond * run.scale * left;
        // Turf thrown up behind, settling as they stop.
        for (int k = 0; k < 9; ++k) {
            // Even numbers go to the first runner and odd ones to the second, so their puffs are
            // scattered differently.
            const auto n = static_cast<std::uint32_t>(2 * k + i);
            // The fractional part repeats ten times a second, offset for each puff. The min fades
            // the drift out over the last 0.2 seconds: with left 0.1 and k 1 it is 30 * 0.5 *
            // 0.37, about 5.6 pixels, and at the stop zero.
            const double drift = 30 * std::min(1.0, left * 5) * (left * 10 + 0.37 * k - std::floor(left * 10 + 0.37 * k));
            const double gx = x - 75 + (artHash(n, 11, 4) % 40) - drift;
            const double gy = 486 + (artHash(n, 12, 4) % 12);
            r.glow(gx, gy, 9, 4, rgb(200, 170, 130), 0.35);
        }
        Galloper look;
        look.coat = look.points = run.body;
        look.silks = look.sleeves = look.cap = run.silks;
        GallopLight light;
        light.backlit = true;
        light.rim = run.rim;
        // The phase runs back by the same number of strides as x, so legs and ground covered stay
        // in step and the last frame lands on the chosen pose.
        drawGalloper(r, look, x, run.ground, run.scale, run.phase - stridesPerSecond * left, light);
    }
}

KitPicture titlePicture() {
    Raster r(kTitleWidth, kTitleHeight);
    drawTitleBackdrop(r);
    // With no time left the pace is multiplied by zero, so the 1 has no effect here.
    drawTitleRunners(r, 0, 1);
    // The edges of the picture fall into shadow.
    shadeTitleEdges(r);
    // Comes after the edge shadow, so the lettering keeps its full brightness.
    drawTitleLettering(r, 1, 1);
    return r.opaquePicture();
}

KitPicture farewellPicture() {
    Raster r(kTitleWidth, kTitleHeight);
    const std::vector<ColourStop> sky = {{0, rgb(6, 10, 30)}, {160, rgb(18, 28, 66)}, {260, rgb(36, 52, 98)}, {300, rgb(60, 76, 120)}};
    r.wash([&](double, double y) { return ramp(sky, y); });
    stars(r, 280, 260, 17, 1.0);
    // A crescent moon with its halo.
    r.glow(628, 96, 190, 170, rgb(120, 146, 210), 0.45);
    r.glow(628, 96, 60, 60, rgb(220, 226, 250), 0.35);
    const Shape disc = circle(628, 96, 30);
    auto lit = disc.distance;
    auto cut = circle(642, 88, 27).distance;
    // The crescent is the moon's disc with a second disc cut out, shifted 14 right and 8 up. The
    // centres are about 16 apart, which leaves a sickle about 19 pixels thick at its widest,
    // facing down and left.
    r.fill(Shape{disc.left, disc.top, disc.right, disc.bottom, [lit, cut](double x, double y) { return std::max(lit(x, y), -cut(x, y)); }},
           solid(rgb(252, 248, 222)));
    clouds(r, 150, 250, 628, rgb(110, 124, 170), rgb(30, 40, 80), 31);
    r.fill(ridge(292, 38, 260, 41), verticalPaint(240, rgb(36, 46, 86), 300, rgb(44, 56, 96)));
    r.fill(ridge(300, 22, 170, 42), verticalPaint(262, rgb(22, 30, 62), 300, rgb(28, 38, 72)));
    // Same place as on the title, but with few windows lit and faint floodlights.
    drawGrandstand(r, 40, 270, 306, rgb(20, 24, 50), rgb(255, 214, 150), 0.12);
    Course course;
    drawCourse(r, course, rgb(20, 40, 44), rgb(18, 38, 46), rgb(30, 60, 58), rgb(200, 214, 240), rgb(80, 92, 130),
               verticalPaint(378, rgb(70, 86, 140), 406, rgb(26, 36, 80)), 0.05);
    r.glow(628, 352, 220, 30, rgb(150, 170, 220), 0.25);  // moonlight on the far turn
    // The words of farewell.
    const Lettering thanks = letter(sjis("ご来場ありがとうございました"), qv::kFontMincho48, 0.8, 2, 10);
    // The gradient starts at the row given as top, so both values change together; the name
    // further down is set up alike.
    drawLettering(r, thanks, 400, 168, verticalPaint(168, rgb(255, 255, 250), 206, rgb(214, 226, 255)), rgb(16, 20, 50),
                  rgb(120, 150, 230), 0.55, 2);
    const Lettering again = letter(sjis("またのお越しをお待ちしております"), qv::kFontMincho32, 0.7, 2, 4);
    drawLettering(r, again, 400, 226, solid(rgb(226, 232, 250)), rgb(16, 20, 50), rgb(60, 80, 150), 0.5, 0);
    const Lettering name = letter("Quorvel", qv::kFontMincho48, 0.9, 2, 8, 4);
    drawLettering(r, name, 400, 410, verticalPaint(410, rgb(255, 240, 190), 448, rgb(210, 150, 60)), rgb(30, 20, 30),
                  rgb(200, 160, 90), 0.4, 2);
    return r.opaquePicture();
}

KitPicture dialogueWindowPicture() {
    constexpr int w = 560, h = 112;
    Raster r(w, h);
    r.fill(roundedRect(0, 0, w, h, 12), solid(rgb(18, 20, 38)));
    // The frame is built from ever smaller filled boxes, each leaving a rim of the one beneath.
    // The gold rule is what shows of a box inset by 9 under one inset by 10.5.
    r.fill(roundedRect(1.5, 1.5, w - 3, h - 3, 11), verticalPaint(0, rgb(58, 78, 128), h, rgb(26, 36, 72)));
    // A fine gold rule round the text, with a diamond at each corner.
    r.fill(roundedRect(9, 9, w - 18, h - 18, 6), solid(rgb(232, 196, 110)));
    r.fill(roundedRect(10.5, 10.5, w - 21, h - 21, 5), verticalPaint(0, rgb(44, 60, 104), h, rgb(30, 40, 80)));
    for (double x : {9.5, w - 9.5}) {
        for (double y : {9.5, h - 9.5}) {
            r.fill(polygon({{x, y - 5}, {x + 5, y}, {x, y + 5}, {x - 5, y}}), solid(rgb(250, 220, 140)));
        }
    }
    // The paper the game prints on.
    r.fill(roundedRect(14, 14, w - 28, h - 28, 3), solid(rgb(230, 238, 247)));
    return r.cutOutPicture();
}

}  // namespace kit
