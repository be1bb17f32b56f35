#include "tools/kit/RacingColoursArt.h"

#include <cmath>
#include <cstdlib>

#include "engine/Palette.h"

namespace kit {

namespace {

constexpr int kSize = 80;
constexpr int kBodyBase = 788;
constexpr int kSleeveBase = 806;
constexpr int kColoursPatterns = 17;

// The body: shoulders at y 14, narrowing a little to the waist at y 74, with a V collar.
bool inBody(int x, int y) {
    if (y < 14 || y > 74) return false;
    const double half = 19.0 - (y - 14) * 0.06;
    if (std::abs(x + 0.5 - 40.0) > half) return false;
    // The collar's V.
    return !(y < 24 && std::abs(x + 0.5 - 40.0) < 24 - y);
}

// A sleeve hangs from each shoulder, slanting outwards to the cuff.
bool inSleeve(int x, int y) {
    if (y < 15 || y > 60) return false;
    const double t = (y - 15) / 45.0;
    const double inner = 21.0 - 6.0 * t;  // the seam along the body
    const double outer = 12.0 + 2.0 * t;  // the sleeve's width
    const double dx = std::abs(x + 0.5 - 40.0);
    return dx >= inner + 1 && dx <= inner + outer && !inBody(x, y);
}

// The patterns 1-17 as a rule over the whole jacket, so that a body pattern and a sleeve
// pattern of the same number meet at the seams.
bool inPattern(int p, int x, int y) {
    const int cx = x - 40, cy = y - 40;
    switch (p) {
        case 1: return ((x + 2) / 6) % 2 == 0;                           // vertical stripes
        case 2: return ((y - 14) / 7) % 2 == 0;                          // hoops
        case 3: return std::abs((x - 20) - (y - 14)) < 6;                // a sash
        case 4: return std::abs(cx - cy) < 5 || std::abs(cx + cy) < 5;   // cross sashes
        case 5: return ((y + std::abs(cx)) / 8) % 2 == 0;                // chevrons
        case 6: return y >= 34 && y < 44;                                // one band round body and arms
        case 7: return ((std::abs(cx) % 16) + (std::abs(cy) % 16)) < 8;  // diamonds
        case 8: return std::hypot(cx, cy) < 13;                          // a large disc
        case 9: return std::hypot((x % 12) - 6, (y % 12) - 6) < 3.2;     // spots
        case 10: return (y % 12) < 6 ? (x % 12) < (y % 12) * 2 : (x % 12) < (12 - y % 12) * 2;  // zigzags
        case 11: return (x % 14) < 3 || (y % 14) < 3;                                           // a lattice
        case 12: return ((x / 8) + (y / 8)) % 2 == 0;                                           // checks
        case 13: {                                                                              // a star
            const double a = std::atan2(cy, cx), r = std::hypot(cx, cy);
            const double edge = 7.0 + 7.0 * (0.5 + 0.5 * std::cos(5.0 * (a + 1.5708)));
            return r < edge;
        }
        case 14: return y >= 30 && y < 38;                           // one hoop
        case 15: return (y >= 26 && y < 32) || (y >= 40 && y < 46);  // two hoops
        case 16: return std::abs(cx) < 5;                            // a centre stripe
        case 17: return y < 28;                                      // a yoke
        default: return false;
    }
}

KitPicture layer(bool (*mask)(int, int), int pattern, bool outlined) {
    KitPicture picture;
    picture.width = kSize;
    picture.height = kSize;
    picture.pixels.assign(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!mask(x, y)) continue;
            const bool edge = !mask(x - 1, y) || !mask(x + 1, y) || !mask(x, y - 1) || !mask(x, y + 1);
            std::uint16_t& pixel = picture.pixels[static_cast<std::size_t>(y * kSize + x)];
            if (outlined) {
                pixel = edge ? qv::kColoursOutline : qv::kWhite;
            } else if (!edge && inPattern(pattern, x, y)) {
                pixel = qv::kWhite;
            }
        }
    }
    return picture;
}

}  // namespace

void addRacingColoursLayers(std::map<int, KitPicture>& drawn) {
    drawn[kBodyBase] = layer(inBody, 0, true);
    drawn[kSleeveBase] = layer(inSleeve, 0, true);
    for (int p = 1; p <= kColoursPatterns; ++p) {
        drawn[kBodyBase + p] = layer(inBody, p, false);
        drawn[kSleeveBase + p] = layer(inSleeve, p, false);
    }
}

}  // namespace kit
