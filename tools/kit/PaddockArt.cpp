#include "tools/kit/PaddockArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kBackdropWidth = 800;
constexpr int kBackdropHeight = 176;
const Colourf kPaddockCard = rgb(246, 240, 222);
const Colourf kPaddockCardRule = rgb(196, 182, 150);
const Colourf kWood = rgb(112, 76, 44);

Shape paddockBox(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }

void paddockCentred(Raster& r, const std::string& utf8, double x, double y, double w, double h, Colourf c, int font,
                    double scale = 1.0) {
    int tw = 0, th = 0;
    const std::vector<double> mask = textMask(sjis(utf8), font, scale, tw, th);
    r.fillMask(mask, tw, th, static_cast<int>(x + (w - tw) / 2), static_cast<int>(y + (h - th) / 2), solid(c));
}

// A shape drawn where it stands and once more a picture's width to each side, so that the
// backdrop joins its own ends as it scrolls.
template <class Draw>
void wrapped(Draw&& draw) {
    for (int k = -1; k <= 1; ++k) draw(static_cast<double>(k * kBackdropWidth));
}

// A wooden frame round a rectangle: the plank, a light top edge and a dark lower edge.
void woodFrame(Raster& r, double x, double y, double w, double h, double t) {
    r.fill(roundedRect(x - t - 2, y - t - 2, w + 2 * t + 4, h + 2 * t + 4, 5), solid(rgb(20, 16, 10)), 0.45);
    r.fill(roundedRect(x - t, y - t, w + 2 * t, h + 2 * t, 4),
           verticalPaint(y - t, shade(kWood, 0.25), y + h + t, shade(kWood, -0.3)));
    for (int k = 0; k < 14; ++k) {
        const double gy = y - t + 2 + k * (h + 2 * t - 4) / 14.0;
        r.fill(paddockBox(x - t + 1, gy, w + 2 * t - 2, 1), solid(shade(kWood, -0.45)), 0.18);
    }
    r.fill(paddockBox(x - 1, y - 1, w + 2, h + 2), solid(rgb(30, 22, 14)));
}

// The backdrop: sky and trees over the stands, the spectators behind the far rail, the lawn
// of the ring, the walking path and the near rail.
KitPicture paddockBackdrop() {
    Raster r(kBackdropWidth, kBackdropHeight);
    r.wash(verticalPaint(0, rgb(118, 170, 226), 46, rgb(206, 226, 240)));
    // Clouds.
    for (int c = 0; c < 7; ++c) {
        const double cx = 60 + c * 117 + 23 * std::sin(c * 1.7), cy = 12 + 7 * std::cos(c * 2.3);
        wrapped([&](double dx) {
            for (int b = 0; b < 4; ++b)
                r.fill(ellipse(cx + dx + b * 14 - 20, cy + (b % 2) * 3, 16, 7), solid(rgb(255, 255, 255)), 0.55);
        });
    }
    // The trees behind the paddock, two rows of crowns.
    for (int row = 0; row < 2; ++row) {
        const Colourf leaf = row == 0 ? rgb(58, 102, 58) : rgb(44, 86, 46);
        for (int t = 0; t < 40; ++t) {
            const double cx = t * 20 + (row == 0 ? 0 : 10);
            const double cy = 40 + row * 8 + 5 * std::sin(t * 0.9 + row);
            const double rad = 13 + 4 * valueNoise(t * 0.7, row * 3.0, 11);
            wrapped([&](double dx) {
                r.fill(circle(cx + dx, cy, rad),
                       radialPaint(cx + dx - 4, cy - 5, rad * 1.3, shade(leaf, 0.3), shade(leaf, -0.25)));
            });
        }
    }
    // The stand's roof and its shadowed rows.
    r.fill(paddockBox(0, 56, kBackdropWidth, 6), verticalPaint(56, rgb(220, 222, 226), 62, rgb(150, 154, 162)));
    r.fill(paddockBox(0, 62, kBackdropWidth, 30), verticalPaint(62, rgb(70, 70, 78), 92, rgb(104, 100, 96)));
    for (int x = 0; x < kBackdropWidth; x += 80) r.fill(paddockBox(x + 38, 62, 4, 30), solid(rgb(180, 180, 186)));
    // The spectators: heads and shoulders in rows, lit from the front.
    static const Colourf kClothes[8] = {rgb(200, 60, 50),  rgb(60, 90, 170),  rgb(240, 230, 210), rgb(70, 130, 80),
                                        rgb(230, 190, 60), rgb(120, 80, 140), rgb(40, 40, 48),    rgb(170, 120, 80)};
    for (int row = 0; row < 3; ++row) {
        const double y = 70 + row * 8;
        for (int i = 0; i < 100; ++i) {
            const std::uint32_t h = artHash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(row), 847);
            if (h % 7 == 0) continue;
            const double x = i * 8 + (row % 2) * 4 + static_cast<double>(h % 3);
            const Colourf cloth = shade(kClothes[h % 8], -0.1 * (2 - row));
            r.fill(ellipse(x, y + 6, 4, 4), solid(cloth));
            r.fill(circle(x, y, 2.4), solid(h % 5 == 0 ? rgb(60, 44, 34) : rgb(226, 186, 150)));
            if (h % 4 == 0) r.fill(ellipse(x, y - 2, 3, 1.6), solid(rgb(30, 26, 24)));
        }
    }
    // The far rail.
    r.fill(paddockBox(0, 90, kBackdropWidth, 3), solid(rgb(250, 250, 246)));
    r.fill(paddockBox(0, 98, kBackdropWidth, 3), solid(rgb(236, 236, 232)));
    for (int x = 0; x < kBackdropWidth; x += 40)
        r.fill(paddockBox(x + 18, 88, 4, 14), verticalPaint(88, rgb(255, 255, 255), 102, rgb(200, 200, 196)));
    // The lawn inside the ring, mown in stripes.
    r.fill(paddockBox(0, 102, kBackdropWidth, 16), verticalPaint(102, rgb(70, 140, 66), 118, rgb(92, 160, 78)));
    for (int x = 0; x < kBackdropWidth; x += 50) r.fill(paddockBox(x, 102, 25, 16), solid(rgb(255, 255, 255)), 0.06);
    for (int f = 0; f < 20; ++f) {
        const double fx = f * 40 + 12;
        r.fill(circle(fx, 110, 1.6), solid(f % 3 == 0 ? rgb(250, 236, 90) : rgb(250, 250, 250)), 0.9);
    }
    // The walking path: raked sand with hoof marks, the near rail in front of it.
    r.fill(paddockBox(0, 118, kBackdropWidth, 32), verticalPaint(118, rgb(196, 168, 120), 150, rgb(214, 188, 140)));
    r.fill(paddockBox(0, 118, kBackdropWidth, 2), solid(rgb(150, 124, 84)), 0.6);
    for (int i = 0; i < 160; ++i) {
        const std::uint32_t h = artHash(static_cast<std::uint32_t>(i), 5, 848);
        const double x = i * 5 + static_cast<double>(h % 5), y = 124 + static_cast<double>(h % 23);
        r.fill(ellipse(x, y, 2.2, 1.1), solid(rgb(150, 120, 80)), 0.35);
    }
    r.fill(paddockBox(0, 150, kBackdropWidth, 26), verticalPaint(150, rgb(84, 150, 72), 176, rgb(60, 120, 54)));
    r.fill(paddockBox(0, 152, kBackdropWidth, 3), solid(rgb(252, 252, 248)));
    for (int x = 0; x < kBackdropWidth; x += 50) r.fill(paddockBox(x + 23, 150, 4, 12), solid(rgb(244, 244, 240)));
    return r.opaquePicture();
}

// The card of the shown runner, as wide as the scene above it: the bracket's square at its
// top left, rules under the name, the weight and the odds, so that each runner's texts are
// printed on a clean card.
KitPicture detailsPanel() {
    Raster r(368, 96);
    r.wash(solid(kPaddockCard));
    r.fill(paddockBox(0, 0, 368, 42), verticalPaint(0, rgb(252, 248, 234), 42, rgb(236, 228, 204)));
    r.fill(paddockBox(0, 42, 368, 2), solid(kPaddockCardRule));
    r.fill(paddockBox(6, 6, 36, 36), solid(rgb(30, 24, 18)), 0.35);
    r.fill(paddockBox(52, 66, 316, 1), solid(kPaddockCardRule));
    r.fill(paddockBox(52, 90, 316, 1), solid(kPaddockCardRule));
    r.fill(paddockBox(0, 0, 368, 1), solid(rgb(255, 255, 255)));
    return r.opaquePicture();
}

// The view: the paddock's green, the wooden frame round the scene, the runner's card under
// it continuing the details panel, the board behind the runner list and the sign below.
KitPicture paddockView() {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(38, 78, 52), 512, rgb(22, 50, 34)));
    for (int y = 0; y < 512; y += 4) r.fill(paddockBox(0, y, 800, 2), solid(rgb(255, 255, 255)), 0.025);
    for (int i = 0; i < 300; ++i) {
        const std::uint32_t h = artHash(static_cast<std::uint32_t>(i), 3, 119);
        r.fill(circle(h % 800, (h / 800) % 512, 0.8), solid(rgb(120, 170, 120)), 0.25);
    }
    // The scene's frame and the card below it.
    woodFrame(r, 16, 104, 368, 160, 6);
    r.fill(roundedRect(10, 262, 380, 102, 4), solid(rgb(20, 16, 10)), 0.4);
    r.fill(paddockBox(16, 264, 368, 96), solid(kPaddockCard));
    r.fill(paddockBox(16, 264, 368, 42), verticalPaint(264, rgb(252, 248, 234), 306, rgb(236, 228, 204)));
    r.fill(paddockBox(16, 306, 368, 2), solid(kPaddockCardRule));
    r.fill(paddockBox(68, 330, 316, 1), solid(kPaddockCardRule));
    r.fill(paddockBox(68, 354, 316, 1), solid(kPaddockCardRule));
    // The sign of the paddock under the card.
    woodFrame(r, 24, 384, 352, 112, 4);
    r.fill(paddockBox(24, 384, 352, 112), verticalPaint(384, rgb(28, 64, 42), 496, rgb(18, 44, 30)));
    r.fill(roundedRect(32, 392, 336, 96, 6), solid(rgb(255, 255, 255)), 0.06);
    paddockCentred(r, "パドック", 24, 392, 352, 60, rgb(244, 226, 160), qv::kFontMincho48, 0.9);
    r.fill(paddockBox(80, 456, 240, 1), solid(rgb(244, 226, 160)), 0.7);
    paddockCentred(r, "PADDOCK", 24, 460, 352, 24, rgb(220, 208, 160), qv::kFontGothic12, 1.2);
    // The board behind the title and the runner list.
    r.fill(roundedRect(398, 56, 332, 450, 6), solid(rgb(10, 16, 12)), 0.5);
    r.fill(roundedRect(400, 58, 328, 446, 5), verticalPaint(58, rgb(58, 62, 60), 504, rgb(34, 38, 36)));
    r.fill(paddockBox(408, 112, 312, 384), solid(rgb(24, 28, 26)));
    for (int i = 0; i <= 16; ++i) r.fill(paddockBox(408, 112 + 24 * i, 312, 1), solid(rgb(70, 76, 72)));
    r.fill(paddockBox(678, 112, 1, 384), solid(rgb(70, 76, 72)));
    // Behind the frame's command buttons.
    r.fill(roundedRect(732, 378, 64, 128, 5), solid(rgb(10, 16, 12)), 0.35);
    return r.opaquePicture();
}

}  // namespace

void addPaddockWindowPicture(std::map<int, KitPicture>& drawn) { drawn[119] = paddockView(); }

void addPaddockPictures(std::map<int, KitPicture>& drawn) {
    drawn[847] = paddockBackdrop();
    drawn[848] = detailsPanel();
}

}  // namespace kit
