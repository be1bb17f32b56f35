#include "tools/kit/ParadeArt.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "race/rules/RunnerSprite.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/RaceArtShared.h"
#include "tools/kit/VectorArt.h"

namespace kit {
namespace {

using ParadeBytes = std::vector<std::uint8_t>;

// count frames of `strides` strides.
ParadeBytes strideFrames(const Galloper& g, int w, int h, int count, double scale, double girthX, double groundY,
                         bool mirror, int strides = 1) {
    ParadeBytes out;
    for (int f = 0; f < count; ++f) {
        Raster r(w, h);
        drawGalloper(r, g, girthX, groundY, scale, static_cast<double>(f * strides) / count, GallopLight{});
        putSprite(r, mirror, out);
    }
    return out;
}

// A lead horse: a grey with its outrider in the red coat and black cap, sitting up.
ParadeBytes leadHorseFrames(bool mirror) {
    Galloper g;
    g.coat = rgb(206, 204, 198);
    g.points = rgb(120, 118, 114);
    g.silks = rgb(196, 30, 36);
    g.sleeves = rgb(196, 30, 36);
    g.cap = rgb(30, 30, 36);
    g.walking = true;
    g.pose = Galloper::Pose::Upright;
    return strideFrames(g, 128, 80, 10, 0.44, 60, 77, mirror, 2);
}

// The winner of every coat group, one after another: five frames of the gallop, the jockey
// standing in the irons with his fist up.
ParadeBytes closeUpFrames(bool mirror) {
    ParadeBytes out;
    for (int coat = 0; coat < 5; ++coat) {
        Galloper g = coatRunner(coat);
        g.pose = Galloper::Pose::Victory;
        const ParadeBytes frames =
            strideFrames(g, qv::kCloseUpWidth, qv::kCloseUpHeight, 5, 0.98, 132, qv::kCloseUpHeight - 4, mirror);
        out.insert(out.end(), frames.begin(), frames.end());
    }
    return out;
}

// One spectator: shirt and head, now and then an arm or a flag raised; the colours drawn
// from the seed.
void spectator(Raster& r, double x, double y, double size, std::uint32_t seed) {
    static const Colourf kShirts[8] = {rgb(196, 52, 52), rgb(246, 246, 240), rgb(60, 96, 170),  rgb(236, 196, 60),
                                       rgb(60, 60, 72),  rgb(120, 170, 90),  rgb(230, 130, 60), rgb(170, 90, 150)};
    static const Colourf kHair[3] = {rgb(30, 26, 24), rgb(70, 50, 36), rgb(110, 100, 96)};
    const std::uint32_t h = seed * 2654435761u;
    const Colourf shirt = kShirts[(h >> 8) % 8];
    const double bw = size * 0.78, bh = size * 0.62;
    r.fill(roundedRect(x - bw / 2, y - bh, bw, bh + 2, bw * 0.3),
           verticalPaint(y - bh, shade(shirt, 0.1), y, shade(shirt, -0.25)));
    const double head = size * 0.22;
    r.fill(circle(x, y - bh - head * 0.7, head), solid(rgb(226, 190, 160)));
    r.fill(ellipse(x, y - bh - head * 1.1, head, head * 0.6), solid(kHair[(h >> 16) % 3]));
    if ((h >> 4) % 5 == 0) {
        // An arm up, waving.
        const double side = (h >> 20) % 2 == 0 ? 1 : -1;
        r.fill(stroke({{x + side * bw * 0.4, y - bh * 0.8}, {x + side * bw * 0.6, y - bh - size * 0.55}}, size * 0.12),
               solid(rgb(226, 190, 160)));
    }
}

// A tier of the stands: the seats' concrete, then a row of spectators standing shoulder to
// shoulder; spacings divide 800, so the row repeats.
void crowdRow(Raster& r, double y, double size, std::uint32_t seed) {
    const int count = std::max(1, static_cast<int>(std::lround(800 / (size * 0.82))));
    const double spacing = 800.0 / count;
    r.fill(roundedRect(-2, y - size * 0.15, 804, size * 0.3, 0), solid(rgb(150, 150, 156)));
    for (int k = -1; k <= count; ++k) {
        const double jitter = spacing * 0.18 * std::sin(k * 2.3 + seed);
        spectator(r, k * spacing + jitter + (seed % 2) * spacing / 2, y, size,
                  seed * 131 + static_cast<std::uint32_t>((k + count) % count));
    }
}

// The close-up's background: the sky and the grandstand's roof, the tiers packed with the
// crowd, the people at the rail, the outer rail, and the track the winner gallops on. Every
// row repeats after 800 pixels, so that the scene can stream it past.
ParadeBytes closeUpGround(bool turf, int g) {
    const int w = 800, h = qv::kCloseUpGroundRows;
    const int rail = qv::kCloseUpStreamRow + 14;
    Raster r(w, h);
    // Sky.
    r.wash(verticalPaint(0, g == 2 ? rgb(112, 128, 156) : rgb(86, 146, 222), 150,
                         g == 2 ? rgb(188, 196, 206) : rgb(206, 228, 246)));
    for (int k = 0; k < 5; ++k) {
        const double cx = 80 + k * 160, cy = 30 + 14 * std::abs(wave(k, 1, 0.9, 5));
        r.fill(ellipse(cx, cy, 60, 12), solid(rgb(248, 250, 252)), 0.6);
        r.fill(ellipse(cx + 34, cy - 6, 36, 10), solid(rgb(252, 252, 254)), 0.55);
    }
    // The roof: a long cantilever with its girders, shadow beneath.
    r.fill(polygon({{-2, 96}, {802, 96}, {802, 120}, {-2, 120}}),
           verticalPaint(96, rgb(240, 240, 236), 120, rgb(180, 184, 190)));
    for (int x = 0; x < 800; x += 100) {
        r.fill(polygon({{x + 10.0, 96}, {x + 60.0, 70}, {x + 66.0, 70}, {x + 18.0, 96}}), solid(rgb(210, 212, 216)));
        r.fill(roundedRect(x + 46, 120, 8, 300, 2), verticalPaint(120, rgb(200, 202, 206), 420, rgb(130, 132, 140)));
    }
    r.fill(roundedRect(-2, 120, 804, 16, 0), verticalPaint(120, rgb(70, 72, 84), 136, rgb(110, 112, 122)));
    // The tiers under the roof's shadow, rows of people growing nearer; the crowd at the rail.
    r.fill(roundedRect(-2, 136, 804, rail - 122, 0), verticalPaint(136, rgb(56, 58, 70), rail, rgb(110, 110, 118)));
    std::uint32_t seed = 1;
    for (double y = 150, size = 13; y < 392; y += size * 0.72, size *= 1.045) crowdRow(r, y, size, seed++);
    for (const auto& [flagX, flagY, colour] :
         std::vector<std::tuple<double, double, Colourf>>{{40, 170, rgb(230, 40, 40)},
                                                          {260, 210, rgb(250, 220, 60)},
                                                          {470, 160, rgb(40, 90, 200)},
                                                          {620, 250, rgb(230, 40, 40)},
                                                          {140, 300, rgb(40, 90, 200)},
                                                          {380, 330, rgb(250, 250, 250)},
                                                          {700, 340, rgb(250, 220, 60)}}) {
        // Flags waved over the heads.
        r.fill(roundedRect(flagX, flagY, 2, 30, 1), solid(rgb(60, 50, 40)));
        r.fill(
            polygon({{flagX + 2, flagY}, {flagX + 30, flagY + 5}, {flagX + 26, flagY + 16}, {flagX + 2, flagY + 14}}),
            solid(colour));
    }
    crowdRow(r, 412, 30, 90);
    crowdRow(r, rail - 12, 36, 91);
    // The outer rail: a white rail on posts, a hedge behind it.
    r.fill(roundedRect(-2, rail - 14, 804, 14, 0), verticalPaint(rail - 14, rgb(40, 96, 48), rail, rgb(30, 78, 40)));
    for (int x = 10; x < 800; x += 80) {
        r.fill(roundedRect(x, rail - 6, 6, 30, 2),
               verticalPaint(rail - 6, rgb(252, 252, 248), rail + 24, rgb(196, 196, 192)));
    }
    r.fill(roundedRect(-2, rail - 8, 804, 9, 4),
           verticalPaint(rail - 8, rgb(255, 255, 252), rail + 1, rgb(200, 200, 196)));
    // The track, the near edge in front of the camera.
    const Going c = turf ? turfOf(g) : dirtOf(g);
    r.fill(roundedRect(-2, rail + 1, 804, h - rail + 2, 0), [&](double x, double y) {
        const double depth = (y - rail) / (h - rail);
        Colourf base = blend(c.grassDark, c.grass, 0.2 + 0.8 * depth);
        if (turf) {
            base = shade(base, wave(x + (y - rail) * 0.9, 8, 0) > 0 ? 0.05 : -0.04);
        } else {
            base = shade(base, 0.05 * wave(y * 5, 1, 0, 60) + 0.12 * (periodicNoise(x * 0.6, y * 1.4, 47) - 0.5));
        }
        if (g >= 1) base = shade(base, -0.07 * periodicNoise(x * 0.06, y * 0.15, 49));
        return shade(base, 0.07 * (periodicNoise(x * 0.9, y * 0.9, 51) - 0.5));
    });
    // Hoof prints and clods along the line the runners took.
    for (int k = 0; k < 40; ++k) {
        const double x = 10 + k * 20 + 6 * wave(k, 3, 0, 40),
                     y = qv::kCloseUpHoofRow - 30 + 40 * std::abs(wave(k, 5, 0.3, 40));
        r.fill(ellipse(x, y, 5, 2), solid(shade(c.grassDark, -0.25)), 0.6);
    }
    ParadeBytes out;
    putScenery(r, out);
    return out;
}

}  // namespace

std::vector<std::uint8_t> walkingFrames(int coat, bool mirror) {
    Galloper g = coatRunner(coat);
    g.walking = true;
    g.pose = Galloper::Pose::Upright;
    // Two strides in the ten frames: the sets are drawn a frame every second pass, and the
    // runners walk a horse's length in about a second.
    return strideFrames(g, 128, 80, 10, 0.44, 60, 77, mirror, 2);
}

void addParadeEntries(std::vector<std::vector<std::uint8_t>>& entries) {
    const auto set = [&](int entry, ParadeBytes bytes) {
        if (entry >= static_cast<int>(entries.size())) entries.resize(static_cast<std::size_t>(entry) + 1);
        entries[static_cast<std::size_t>(entry)] = std::move(bytes);
    };
    // The parade runs to the left of the screen on side A.
    set(11, leadHorseFrames(true));
    set(24, leadHorseFrames(false));
    // The close-up runs to the right on side A, as the home straight does.
    set(599, closeUpFrames(false));
    set(600, closeUpFrames(true));
    for (int g = 0; g < 3; ++g) {
        ParadeBytes turf = closeUpGround(true, g);
        set(603 + g, turf);
        set(606 + g, closeUpGround(false, g));
        set(609 + g, std::move(turf));
    }
}

}  // namespace kit
