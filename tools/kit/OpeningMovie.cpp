#include "tools/kit/OpeningMovie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"
#include "tools/kit/Music.h"

namespace kit {
namespace {

constexpr double kPi = 3.14159265358979323846;

using qv::Colour;

Colour rgb(int r, int g, int b) {
    auto c = [](int v) { return static_cast<Colour>(std::clamp(v, 0, 31)); };
    const Colour colour = static_cast<Colour>(c(r) << 10 | c(g) << 5 | c(b));
    return colour == 0 ? qv::kNearBlack : colour;
}

Colour mix(Colour a, Colour b, double t) {
    auto ch = [](Colour c, int shift) { return (c >> shift) & 31; };
    auto m = [&](int shift) { return static_cast<int>(std::lround(ch(a, shift) + (ch(b, shift) - ch(a, shift)) * t)); };
    return rgb(m(10), m(5), m(0));
}

struct Recipe {
    int width = 320, height = 200, fps = 10;
    double seconds = 10;
    std::string music = "opening";
    std::string title = "QUORVEL";
    std::map<std::string, Colour> colours;
    double gallopFrom = 0.3, gallopTo = 5.5, titleFrom = 5.0;

    Colour colour(const std::string& name) const {
        auto it = colours.find(name);
        return it == colours.end() ? qv::kWhite : it->second;
    }
};

bool parseRecipe(const std::string& path, Recipe& r, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        bool ok = true;
        if (key == "size") ok = static_cast<bool>(words >> r.width >> r.height) && r.width > 0 && r.width <= 800 && r.height > 0 && r.height <= 512;
        else if (key == "frames-per-second") ok = static_cast<bool>(words >> r.fps) && r.fps >= 1 && r.fps <= 60;
        else if (key == "seconds") ok = static_cast<bool>(words >> r.seconds) && r.seconds > 0 && r.seconds <= 60;
        else if (key == "music") ok = static_cast<bool>(words >> r.music);
        else if (key == "title") ok = static_cast<bool>(words >> r.title);
        else if (key == "gallop-from") ok = static_cast<bool>(words >> r.gallopFrom);
        else if (key == "gallop-to") ok = static_cast<bool>(words >> r.gallopTo);
        else if (key == "title-from") ok = static_cast<bool>(words >> r.titleFrom);
        else {
            int red = 0, green = 0, blue = 0;
            ok = static_cast<bool>(words >> red >> green >> blue);
            r.colours[key] = rgb(red, green, blue);
        }
        if (!ok) {
            error = path + ":" + std::to_string(number) + ": cannot read " + key;
            return false;
        }
    }
    return true;
}

// Capital letters of 5 x 7 cells for the title.
const char* letterRows(char c) {
    switch (c) {
        case 'Q': return "01110100011000110001101011001001101";
        case 'U': return "10001100011000110001100011000101110";
        case 'O': return "01110100011000110001100011000101110";
        case 'R': return "11110100011000111110101001001010001";
        case 'V': return "10001100011000110001100010101000100";
        case 'E': return "11111100001000011110100001000011111";
        case 'L': return "10000100001000010000100001000011111";
        default: return "00000000000000000000000000000000000";
    }
}

void thickLine(qv::Surface& s, double x1, double y1, double x2, double y2, Colour c, int thickness) {
    for (int d = 0; d < thickness; ++d) {
        qv::drawSurfaceLine(s, static_cast<int>(x1) + d, static_cast<int>(y1), static_cast<int>(x2) + d, static_cast<int>(y2), c, 0xFFFF);
    }
}

void ellipse(qv::Surface& s, double cx, double cy, double rx, double ry, Colour c) {
    for (int y = static_cast<int>(-ry); y <= static_cast<int>(ry); ++y) {
        const double w = rx * std::sqrt(std::max(0.0, 1.0 - (y * y) / (ry * ry)));
        qv::fillSurfaceRect(s, static_cast<int>(cx - w), static_cast<int>(cy) + y, static_cast<int>(cx + w), static_cast<int>(cy) + y, c, qv::kFillSolid);
    }
}

// A galloping horse with its rider, facing right; phase 0-1 runs through one stride.
void drawHorse(qv::Surface& s, double x, double y, double phase, const Recipe& r) {
    const Colour body = r.colour("horse");
    const Colour silks = r.colour("silks");
    const double bob = 2.0 * std::sin(phase * 2 * kPi * 2);
    y += bob;
    // Legs first, behind the body: a front pair and a hind pair swinging out of step.
    auto leg = [&](double hipX, double hipY, double angle) {
        const double a = angle * kPi / 180.0;
        const double kneeX = hipX + 9 * std::sin(a);
        const double kneeY = hipY + 9 * std::cos(a);
        const double b = a + (angle > 0 ? -0.6 : 0.3);
        thickLine(s, hipX, hipY, kneeX, kneeY, body, 3);
        thickLine(s, kneeX, kneeY, kneeX + 9 * std::sin(b), kneeY + 9 * std::cos(b), body, 2);
    };
    auto swing = [&](double offset) { return 38.0 * std::sin((phase + offset) * 2 * kPi); };
    leg(x + 18, y + 4, swing(0.0));
    leg(x + 15, y + 4, swing(0.12));
    leg(x - 16, y + 4, swing(0.5));
    leg(x - 13, y + 4, swing(0.62));
    ellipse(s, x, y, 22, 9, body);
    // Neck and head reaching forward.
    for (int k = 0; k < 8; ++k) thickLine(s, x + 14 + k, y - 2 - k, x + 24 + k, y - 14 - k, body, 2);
    ellipse(s, x + 33, y - 19, 7, 4, body);
    // Tail streaming behind.
    const double wave = 3 * std::sin(phase * 2 * kPi);
    thickLine(s, x - 21, y - 4, x - 32, y + 2 + wave, body, 2);
    thickLine(s, x - 32, y + 2 + wave, x - 38, y + 9 + wave, body, 1);
    // The rider crouched over the withers.
    ellipse(s, x + 6, y - 13, 8, 4, silks);
    ellipse(s, x + 13, y - 19, 3, 3, rgb(28, 24, 20));
    thickLine(s, x + 8, y - 11, x + 18, y - 9, silks, 2);
}

void drawFrame(qv::Surface& s, const Recipe& r, double t) {
    const int w = r.width, h = r.height;
    const int horizon = h * 62 / 100;
    // The dawn sky, brightening slowly.
    const double dawn = std::min(1.0, t / r.seconds * 1.4);
    for (int y = 0; y < horizon; ++y) {
        const double u = static_cast<double>(y) / horizon;
        const Colour c = mix(r.colour("sky-top"), r.colour("sky-bottom"), std::pow(u, 1.6) * (0.6 + 0.4 * dawn));
        qv::fillSurfaceRect(s, 0, y, w - 1, y, c, qv::kFillSolid);
    }
    // The sun rising behind the hills.
    ellipse(s, w * 0.72, horizon - 8 - 22 * dawn, 16, 16, r.colour("sun"));
    // Two lines of hills moving at their own pace.
    for (int layer = 0; layer < 2; ++layer) {
        const Colour c = layer == 0 ? r.colour("hills-far") : r.colour("hills");
        const double speed = layer == 0 ? 6 : 16;
        for (int x = 0; x < w; ++x) {
            const double u = (x + t * speed) / w;
            const double top = horizon - (layer == 0 ? 26 : 14) -
                               (layer == 0 ? 10 : 7) * std::sin(u * 2 * kPi * (layer == 0 ? 1.3 : 2.1) + layer) -
                               4 * std::sin(u * 2 * kPi * 5.3);
            qv::fillSurfaceRect(s, x, static_cast<int>(top), x, horizon, c, qv::kFillSolid);
        }
    }
    // The turf with mown stripes running past, and the rail.
    const Colour turf = r.colour("turf");
    for (int y = horizon; y < h; ++y) qv::fillSurfaceRect(s, 0, y, w - 1, y, mix(turf, rgb(2, 6, 2), (y - horizon) * 0.01), qv::kFillSolid);
    const double run = t * 90.0;
    for (int stripe = -1; stripe < w / 40 + 2; ++stripe) {
        const int x = static_cast<int>(stripe * 40 - std::fmod(run, 40.0));
        qv::fillSurfaceRect(s, x, horizon + 22, x + 19, h - 1, mix(turf, qv::kWhite, 0.08), qv::kFillSolid);
    }
    const Colour rail = r.colour("rail");
    qv::fillSurfaceRect(s, 0, horizon + 8, w - 1, horizon + 9, rail, qv::kFillSolid);
    for (int post = -1; post < w / 24 + 2; ++post) {
        const int x = static_cast<int>(post * 24 - std::fmod(run * 1.2, 24.0));
        qv::fillSurfaceRect(s, x, horizon + 8, x + 1, horizon + 20, rail, qv::kFillSolid);
    }
    // The horse gallops in from the left and settles in front of the title.
    if (t >= r.gallopFrom) {
        const double u = std::min(1.0, (t - r.gallopFrom) / (r.gallopTo - r.gallopFrom));
        const double eased = 1.0 - (1.0 - u) * (1.0 - u);
        const double x = -50 + (w * 0.30 + 50) * eased;
        drawHorse(s, x, h * 0.80, std::fmod(t * 2.4, 1.0), r);
    }
    // The title: letters rise in one by one, then a shine runs over them.
    if (t >= r.titleFrom) {
        const int scale = std::max(2, w / 64);
        const int letterWidth = 5 * scale + scale;
        const int total = static_cast<int>(r.title.size()) * letterWidth - scale;
        const int left = (w - total) / 2;
        const int top = h * 14 / 100;
        const Colour gold = r.colour("gold");
        const double shine = (t - r.titleFrom - 2.2) * 1.1;
        for (std::size_t i = 0; i < r.title.size(); ++i) {
            const double appear = std::clamp((t - r.titleFrom - 0.22 * static_cast<double>(i)) / 0.5, 0.0, 1.0);
            if (appear <= 0) continue;
            const int rise = static_cast<int>((1.0 - appear) * 12);
            const char* rows = letterRows(r.title[i]);
            for (int cy = 0; cy < 7; ++cy) {
                for (int cx = 0; cx < 5; ++cx) {
                    if (rows[cy * 5 + cx] != '1') continue;
                    const int x = left + static_cast<int>(i) * letterWidth + cx * scale;
                    const int y = top + cy * scale + rise;
                    const double across = (x - left) / static_cast<double>(total);
                    const double glow = std::max(0.0, 1.0 - std::abs(across - shine) * 6.0);
                    // A dark edge under each cell keeps the letters readable on the sky.
                    qv::fillSurfaceRect(s, x + 1, y + 1, x + scale, y + scale, rgb(4, 3, 2), qv::kFillSolid);
                    qv::fillSurfaceRect(s, x, y, x + scale - 1, y + scale - 1, mix(mix(qv::kNearBlack, gold, appear), qv::kWhite, glow), qv::kFillSolid);
                }
            }
        }
        // A thin line under the title, drawn out from the middle.
        const double line = std::clamp((t - r.titleFrom - 1.2) / 0.8, 0.0, 1.0);
        const int half = static_cast<int>(total / 2 * line);
        if (half > 0) qv::fillSurfaceRect(s, w / 2 - half, top + 8 * scale, w / 2 + half, top + 8 * scale, gold, qv::kFillSolid);
    }
}

}  // namespace

bool makeOpeningMovie(const std::string& dataDir, AviContent& out, std::string& error) {
    Recipe r;
    if (!parseRecipe(dataDir + "/movie/opening.txt", r, error)) return false;
    MusicRecipe music;
    if (!loadMusicRecipe(dataDir + "/music/" + r.music + ".txt", music, error)) return false;
    out = AviContent{};
    out.width = r.width;
    out.height = r.height;
    out.microsecondsPerFrame = static_cast<std::uint32_t>(1000000 / r.fps);
    const int frames = static_cast<int>(std::lround(r.seconds * r.fps));
    qv::Surface surface;
    surface.bindSurfaceToWindow(0, r.width, r.height, 0);
    if (surface.createSurfaceBitmap() == 0) {
        error = "no memory for the movie's frames";
        return false;
    }
    surface.setRasterMode(0);
    for (int f = 0; f < frames; ++f) {
        drawFrame(surface, r, static_cast<double>(f) / r.fps);
        std::vector<std::uint16_t> frame(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
        qv::readSurfacePixels(surface, 0, 0, r.width, r.height, frame.data());
        out.frames.push_back(std::move(frame));
    }
    synth::Buffer sound = renderMusic(music);
    sound.resize(synth::samplesOf(r.seconds), 0.0f);
    synth::fadeOut(sound, 0.6);
    out.sound = synth::toPcm16(sound);
    out.soundRate = synth::kRate;
    return true;
}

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
