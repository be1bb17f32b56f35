#include "race/rules/RaceColours.h"

#include <algorithm>
#include <mutex>

#include "engine/Palette.h"

namespace qv {
namespace {

struct Rgb {
    int r, g, b;  // 0-31
};

std::uint16_t pack(Rgb c) { return static_cast<std::uint16_t>(c.r << 10 | c.g << 5 | c.b); }
Rgb unpack(std::uint16_t v) { return {v >> 10 & 31, v >> 5 & 31, v & 31}; }
Rgb mix(Rgb a, Rgb b, int percent) {
    const auto m = [percent](int x, int y) { return x + (y - x) * percent / 100; };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// The middle shade of racing colours 0-12 is the colour itself (kRacingColours), the same as
// the runners' markers, and the bracket orange's is kBracketOrange.
constexpr std::uint8_t kDark[13] = {33, 34, 35, 36, 37, 38, 40, 39, 41, 42, 43, 44, 45};
constexpr std::uint8_t kMiddle[13] = {119, 121, 123, 125, 127, 129, 133, 131, 135, 137, 139, 141, 143};
constexpr std::uint8_t kLight[13] = {118, 120, 122, 124, 126, 128, 132, 130, 134, 136, 138, 140, 142};
constexpr std::uint8_t kBracket[8][3] = {{33, 119, 118}, {34, 121, 120}, {35, 123, 122}, {36, 125, 124},
                                         {37, 127, 126}, {38, 129, 128}, {46, 145, 144}, {40, 133, 132}};

// The sprite table's free entries hold a colour cube of 6 reds, 6 greens and 4 blues, then a
// ramp of warm browns for the coats.
constexpr int kCubeR = 6, kCubeG = 6, kCubeB = 4;
constexpr int kBrownFirst = 228;

bool isSpriteCubeEntry(int i) { return (i >= 47 && i <= 117) || (i >= 155 && i < kBrownFirst); }

void setShades(ColourTable& t, std::uint8_t dark, std::uint8_t middle, std::uint8_t light, std::uint16_t base) {
    const Rgb m = unpack(base);
    t[middle] = base;
    t[light] = pack(mix(m, {31, 31, 31}, 40));
    t[dark] = pack(mix(m, {0, 0, 0}, 45));
}

ColourTable makeSpriteTable() {
    ColourTable t{};
    t[0] = kTransparentColour;
    for (int i = 1; i <= 32; ++i) {
        const int v = (i - 1) * 31 / 31;
        t[i] = pack({v, v, v});
    }
    for (int c = 0; c < 13; ++c) setShades(t, kDark[c], kMiddle[c], kLight[c], kRacingColours[c]);
    setShades(t, 46, 145, 144, kBracketOrange);
    // The silk placeholders read as a plain red jacket and white sleeves before painting.
    setShades(t, 148, 147, 146, 0x6084);
    setShades(t, 151, 150, 149, 0x6318);
    setShades(t, 154, 153, 152, 0x6084);
    int n = 0;
    for (int i = 1; i < kBrownFirst; ++i) {
        if (!isSpriteCubeEntry(i)) continue;
        const int r = n / (kCubeG * kCubeB), g = n / kCubeB % kCubeG, b = n % kCubeB;
        t[i] = pack({r * 31 / (kCubeR - 1), g * 31 / (kCubeG - 1), b * 31 / (kCubeB - 1)});
        ++n;
    }
    for (int i = kBrownFirst; i < 256; ++i) {
        const int k = i - kBrownFirst;  // 0-27 from near black to pale tan
        t[i] = pack({2 + k * 27 / 27, 1 + k * 19 / 27, 1 + k * 12 / 27});
    }
    return t;
}

ColourTable greyOf(const ColourTable& source) {
    ColourTable t{};
    for (int i = 1; i < 256; ++i) {
        const Rgb c = unpack(source[i]);
        const int v = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
        t[i] = pack({v, v, v});
    }
    t[0] = kMidGrey;
    return t;
}

struct Tables {
    ColourTable t[kColourTableCount];
    Tables() {
        t[0] = makeSpriteTable();
        // One set of colours for sprites and scenery: the upper strip holds both in one 8-bit
        // canvas and shows it through one table.
        t[1] = t[0];
        // The highlight variant: everything but the racing shades glows warm.
        t[2] = t[0];
        for (int i = 1; i < 256; ++i) {
            if (i == 26 || (i >= 33 && i <= 154)) continue;
            t[2][i] = pack(mix(unpack(t[0][i]), {31, 30, 12}, 60));
        }
        t[3] = greyOf(t[0]);
        t[4] = greyOf(t[1]);
        // The evening variant of the scenery.
        t[5] = t[1];
        for (int i = 160; i < 256; ++i) t[5][i] = pack(mix(unpack(t[1][i]), {24, 10, 4}, 35));
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

const ColourTable& raceColourTable(int k) { return tables().t[k >= 0 && k < kColourTableCount ? k : 0]; }

std::uint8_t racingColourShade(std::uint32_t colour, int shade) {
    if (colour > 12 || shade < 0 || shade > 2) return 0;
    return shade == 0 ? kDark[colour] : shade == 1 ? kMiddle[colour] : kLight[colour];
}

std::uint8_t bracketColourShade(std::uint32_t bracket, int shade) {
    if (bracket > 7 || shade < 0 || shade > 2) return 0;
    return kBracket[bracket][shade];
}

std::uint8_t nearestSpriteIndex(int r, int g, int b) {
    // A table of every RGB555 colour, made once: the kit asks for millions of pixels.
    static std::array<std::uint8_t, 32768> lookup{};
    static std::once_flag once;
    std::call_once(once, [] {
        const ColourTable& t = raceColourTable(0);
        for (int v = 0; v < 32768; ++v) {
            const Rgb c = unpack(static_cast<std::uint16_t>(v));
            int best = 1, bestD = 1 << 30;
            for (int i = 1; i < 256; ++i) {
                if (i >= 33 && i <= 46) continue;
                if (i >= 118 && i <= 154) continue;
                const Rgb e = unpack(t[i]);
                const int d =
                    3 * (c.r - e.r) * (c.r - e.r) + 4 * (c.g - e.g) * (c.g - e.g) + 2 * (c.b - e.b) * (c.b - e.b);
                if (d < bestD) bestD = d, best = i;
            }
            lookup[v] = static_cast<std::uint8_t>(best);
        }
    });
    const auto five = [](int v) { return std::clamp(v, 0, 255) * 31 / 255; };
    return lookup[static_cast<std::size_t>(five(r) << 10 | five(g) << 5 | five(b))];
}

std::uint8_t nearestSceneryIndex(int r, int g, int b, int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const double d = (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
    const auto level = [d](int v, int n) {
        const double q = std::clamp(v, 0, 255) / 255.0 * (n - 1) + d;
        return std::clamp(static_cast<int>(q + 0.5), 0, n - 1);
    };
    // The n-th colour of the cube, in the two runs of free entries of the table.
    const int n = (level(r, kCubeR) * kCubeG + level(g, kCubeG)) * kCubeB + level(b, kCubeB);
    return static_cast<std::uint8_t>(n < 71 ? 47 + n : 155 + (n - 71));
}

}  // namespace qv
