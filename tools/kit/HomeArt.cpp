// The home screen's pictures: the office, the stable and the player's farm in its four
// seasons (small and large), the watch-list panels, the farm and training-centre scenes of
// the visits, the friends' scenes (the rookies' morning, the visit to the paddock), the icons of the base and office
// buttons, the header plates, and the animals: the horse in its stall and the broodmare in her paddock, in every coat.
#include "tools/kit/HomeArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kHomeW = 800;
constexpr int kHomeH = 512;
constexpr double kHomePi = 3.14159265358979;

Shape homeRect(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }

// The five coat groups: chestnut, bay, dark bay, black, grey; mane and tail colours.
struct Coat {
    Colourf body, mane;
};
const Coat kCoats[6] = {
    {rgb(168, 92, 44), rgb(132, 70, 34)},     {rgb(122, 70, 38), rgb(30, 22, 20)},
    {rgb(76, 46, 30), rgb(24, 18, 16)},       {rgb(40, 34, 34), rgb(18, 16, 16)},
    {rgb(176, 176, 172), rgb(120, 120, 118)}, {rgb(150, 100, 60), rgb(60, 40, 28)},
};

void homeText(Raster& r, const std::string& s, int x, int y, double scale, Colourf c, int font = qv::kFontGothic24) {
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(s), font, scale, w, h);
    r.fillMask(mask, w, h, x + 1, y + 1, solid(rgb(20, 14, 10)), 0.5);
    r.fillMask(mask, w, h, x, y, solid(c));
}

// Planks of a wall or floor, with grain.
void planks(Raster& r, double x, double y, double w, double h, double plank, bool vertical, Colourf wood,
            std::uint32_t seed) {
    r.fill(homeRect(x, y, w, h), [=](double px, double py) {
        const double along = vertical ? px - x : py - y;
        const int index = static_cast<int>(along / plank);
        const double tone = (static_cast<int>(artHash(static_cast<std::uint32_t>(index), 1, seed) % 100) - 50) / 500.0;
        const double grain = valueNoise(vertical ? px / 3 : px / 40, vertical ? py / 40 : py / 3, seed) * 0.12 - 0.06;
        const double edge = std::fmod(along, plank) < 1.2 ? -0.35 : 0.0;
        return shade(wood, tone + grain + edge);
    });
}

Colourf seasonGrass(int season) {
    static const Colourf grass[4] = {rgb(96, 168, 74), rgb(64, 140, 56), rgb(150, 140, 70), rgb(224, 230, 236)};
    return grass[season & 3];
}

Colourf seasonSkyTop(int season) {
    static const Colourf sky[4] = {rgb(110, 170, 230), rgb(60, 140, 220), rgb(120, 150, 200), rgb(150, 170, 196)};
    return sky[season & 3];
}

Shape hills(double base, double amplitude, double wavelength, std::uint32_t seed) {
    std::vector<Point2> points;
    points.push_back({-10, kHomeH + 10.0});
    for (int x = -10; x <= kHomeW + 10; x += 4) {
        const double n =
            valueNoise(x / wavelength, 0.5, seed) * 0.7 + valueNoise(x / (wavelength / 3), 1.5, seed + 1) * 0.3;
        points.push_back({static_cast<double>(x), base - amplitude * n});
    }
    points.push_back({kHomeW + 10.0, kHomeH + 10.0});
    return polygon(points);
}

void tree(Raster& r, double x, double y, double size, int season, std::uint32_t seed) {
    r.fill(homeRect(x - size * 0.08, y - size * 0.5, size * 0.16, size * 0.5), solid(rgb(90, 62, 40)));
    static const Colourf leaves[4] = {rgb(240, 190, 206), rgb(48, 110, 50), rgb(200, 110, 40), rgb(236, 240, 244)};
    const Colourf leaf = leaves[season & 3];
    for (int i = 0; i < 5; ++i) {
        const double dx =
            (static_cast<int>(artHash(static_cast<std::uint32_t>(i), 2, seed) % 100) - 50) / 100.0 * size * 0.5;
        const double dy =
            (static_cast<int>(artHash(static_cast<std::uint32_t>(i), 3, seed) % 100)) / 100.0 * size * 0.3;
        r.fill(circle(x + dx, y - size * 0.6 - dy, size * 0.3),
               radialPaint(x + dx - size * 0.1, y - size * 0.7 - dy, size * 0.4, shade(leaf, 0.2), shade(leaf, -0.25)));
    }
}

void fence(Raster& r, double y, double x0, double x1, Colourf wood) {
    r.fill(homeRect(x0, y, x1 - x0, 4), solid(wood));
    r.fill(homeRect(x0, y + 14, x1 - x0, 4), solid(wood));
    for (double x = x0; x <= x1; x += 40) r.fill(homeRect(x, y - 6, 5, 34), solid(shade(wood, -0.2)));
}

void barn(Raster& r, double x, double y, double w, double h, Colourf wall) {
    r.fill(polygon({{x - 8, y}, {x + w / 2, y - h * 0.45}, {x + w + 8, y}}), solid(rgb(80, 48, 40)));
    r.fill(homeRect(x, y, w, h), verticalPaint(y, wall, y + h, shade(wall, -0.25)));
    r.fill(homeRect(x + w * 0.35, y + h * 0.35, w * 0.3, h * 0.65), solid(rgb(60, 40, 30)));
    r.fill(stroke({{x + w * 0.35, y + h * 0.35}, {x + w * 0.65, y + h}}, 3), solid(rgb(236, 228, 210)));
    r.fill(stroke({{x + w * 0.65, y + h * 0.35}, {x + w * 0.35, y + h}}, 3), solid(rgb(236, 228, 210)));
}

// The open country behind a farm: sky, hills, trees, paddock fences and the buildings.
void farmLandscape(Raster& r, int season, bool large, std::uint32_t seed) {
    r.wash(verticalPaint(0, seasonSkyTop(season), 260, rgb(230, 236, 240)));
    r.fill(hills(250, 70, 260, seed), solid(shade(seasonGrass(season), -0.3)));
    r.fill(hills(300, 40, 180, seed + 5),
           verticalPaint(250, shade(seasonGrass(season), -0.1), 512, seasonGrass(season)));
    if (season == 3) {
        for (int i = 0; i < 160; ++i) {
            const double x = artHash(static_cast<std::uint32_t>(i), 5, seed) % kHomeW;
            const double y = artHash(static_cast<std::uint32_t>(i), 6, seed) % kHomeH;
            r.fill(circle(x, y, 1.4), solid(rgb(255, 255, 255)), 0.8);
        }
    }
    for (int i = 0; i < (large ? 9 : 5); ++i) {
        tree(r, 40 + i * (large ? 90 : 160) + (artHash(static_cast<std::uint32_t>(i), 7, seed) % 40), 262, 54, season,
             seed + i);
    }
    barn(r, large ? 420 : 470, 200, large ? 150 : 110, 80, rgb(170, 60, 50));
    if (large) {
        barn(r, 600, 210, 120, 70, rgb(200, 190, 170));
        barn(r, 330, 214, 80, 56, rgb(170, 60, 50));
    }
    fence(r, 330, 0, kHomeW, rgb(236, 232, 222));
    fence(r, 410, 0, kHomeW, rgb(236, 232, 222));
}

// A horse seen from the side, facing left, drawn into the raster with its body's centre at
// (cx, cy); head angle in degrees (positive: lowered), mouth open or not.
void horse(Raster& r, double cx, double cy, double scale, const Coat& coat, double head, bool grazing, double tail) {
    const Colourf body = coat.body;
    const Colourf shadowed = shade(body, -0.3);
    auto P = [&](double x, double y) { return Point2{cx + x * scale, cy + y * scale}; };
    // Far legs, then the body, then the near legs.
    for (double lx : {-34.0, 40.0})
        r.fill(stroke({P(lx + 6, 10), P(lx + 4, 48), P(lx + 6, 62)}, 7 * scale), solid(shade(body, -0.4)));
    r.fill(ellipse(cx, cy, 52 * scale, 25 * scale),
           verticalPaint(cy - 25 * scale, shade(body, 0.15), cy + 25 * scale, shadowed));
    for (double lx : {-40.0, 32.0}) {
        r.fill(stroke({P(lx, 10), P(lx - 2, 48), P(lx, 62)}, 8 * scale), solid(shade(body, -0.15)));
        r.fill(roundedRect(cx + (lx - 6) * scale, cy + 60 * scale, 12 * scale, 5 * scale, 2), solid(rgb(30, 24, 20)));
    }
    // Tail.
    r.fill(stroke({P(50, -12), P(62, 6 + tail), P(60, 40 + tail)}, 7 * scale), solid(coat.mane));
    // Neck and head, turned about the withers.
    // Grazing lowers the head to the grass.
    const double a = (head + (grazing ? 55 : 0)) * kHomePi / 180.0;
    auto G = [&](double x, double y) {
        const double rx = x * std::cos(a) - y * std::sin(a);
        const double ry = x * std::sin(a) + y * std::cos(a);
        return P(-34 + rx, -14 + ry);
    };
    r.fill(polygon({G(4, -6), G(-26, -44), G(-40, -36), G(-14, 16)}), solid(shade(body, 0.05)));
    r.fill(stroke({G(-2, -12), G(-24, -44)}, 5 * scale), solid(coat.mane));
    r.fill(ellipse(G(-46, -34).x, G(-46, -34).y, 20 * scale, 10 * scale, head + (grazing ? 85 : 30)), solid(body));
    r.fill(ellipse(G(-58, -26).x, G(-58, -26).y, 8 * scale, 7 * scale, head), solid(shade(body, -0.2)));
    r.fill(circle(G(-42, -40).x, G(-42, -40).y, 2 * scale), solid(rgb(16, 12, 10)));
    r.fill(polygon({G(-32, -44), G(-30, -56), G(-26, -44)}), solid(shade(body, -0.1)));
}

// The frame around the screen's lower command row and the header's shadow.
void homeChrome(Raster& r) {
    r.fill(homeRect(0, 464, kHomeW, 48), verticalPaint(464, rgb(74, 50, 32), 512, rgb(46, 30, 20)));
    r.fill(homeRect(0, 464, kHomeW, 2), solid(rgb(196, 160, 96)));
    r.fill(roundedRect(12, 12, 200, 72, 6), solid(rgb(10, 8, 6)), 0.35);
    r.fill(roundedRect(220, 12, 408, 40, 4), solid(rgb(10, 8, 6)), 0.35);
}

KitPicture officePicture() {
    Raster r(kHomeW, kHomeH);
    planks(r, 0, 0, kHomeW, 330, 40, true, rgb(150, 104, 62), 41);
    r.fill(homeRect(0, 320, kHomeW, 12), solid(rgb(96, 62, 36)));
    planks(r, 0, 332, kHomeW, 180, 28, false, rgb(120, 82, 50), 42);
    // The window onto the paddocks.
    r.fill(homeRect(236, 70, 300, 170), solid(rgb(90, 60, 36)));
    Raster view(292, 162);
    view.wash(verticalPaint(0, rgb(120, 180, 236), 162, rgb(220, 236, 240)));
    view.fill(hills(120, 40, 120, 3), solid(rgb(80, 150, 70)));
    for (int i = 0; i < 4; ++i) view.fill(homeRect(0, 120 + i * 10, 292, 2), solid(rgb(240, 236, 226)));
    for (int y = 0; y < 162; ++y) {
        for (int x = 0; x < 292; ++x) r.blendPixel(240 + x, 74 + y, view.colourAt(x, y), 1.0);
    }
    r.fill(homeRect(384, 74, 4, 162), solid(rgb(90, 60, 36)));
    r.fill(homeRect(240, 154, 292, 4), solid(rgb(90, 60, 36)));
    // A framed picture of a racehorse and the trophy shelf.
    r.fill(homeRect(40, 150, 150, 110), solid(rgb(176, 140, 70)));
    r.fill(homeRect(48, 158, 134, 94), verticalPaint(158, rgb(110, 160, 96), 252, rgb(70, 120, 60)));
    horse(r, 122, 206, 0.5, kCoats[1], 0, false, 0);
    r.fill(homeRect(560, 250, 40, 10), solid(rgb(96, 62, 36)));
    r.fill(polygon({{566, 250}, {594, 250}, {590, 226}, {570, 226}}),
           verticalPaint(226, rgb(250, 220, 120), 250, rgb(170, 130, 40)));
    r.fill(ellipse(580, 222, 14, 8), solid(rgb(230, 196, 90)));
    // The desk.
    r.fill(roundedRect(120, 360, 460, 96, 6), verticalPaint(360, rgb(110, 70, 40), 456, rgb(70, 44, 26)));
    r.fill(homeRect(120, 360, 460, 8), solid(rgb(150, 104, 62)));
    r.fill(homeRect(170, 340, 120, 22), solid(rgb(240, 234, 220)));
    r.fill(homeRect(430, 332, 60, 30), solid(rgb(60, 60, 70)));
    r.fill(homeRect(436, 336, 48, 20), solid(rgb(100, 150, 190)));
    homeChrome(r);
    return r.opaquePicture();
}

KitPicture stablePicture() {
    Raster r(kHomeW, kHomeH);
    planks(r, 0, 0, kHomeW, 512, 36, true, rgb(130, 90, 56), 51);
    // The stall: a dark box with straw, where the horse stands.
    r.fill(homeRect(280, 120, 250, 200), solid(rgb(50, 34, 22)));
    r.fill(homeRect(280, 300, 250, 26), verticalPaint(300, rgb(210, 176, 90), 326, rgb(160, 124, 56)));
    r.fill(homeRect(272, 112, 266, 10), solid(rgb(90, 60, 36)));
    r.fill(homeRect(272, 112, 10, 214), solid(rgb(90, 60, 36)));
    r.fill(homeRect(528, 112, 10, 214), solid(rgb(90, 60, 36)));
    // The aisle, hay bales and a bucket.
    r.fill(homeRect(0, 330, kHomeW, 182), verticalPaint(330, rgb(150, 120, 80), 512, rgb(110, 84, 54)));
    for (int i = 0; i < 3; ++i) {
        r.fill(roundedRect(560 + i * 18, 276 - i * 30, 80, 40, 6),
               verticalPaint(276 - i * 30, rgb(222, 192, 104), 316 - i * 30, rgb(170, 136, 60)));
    }
    r.fill(polygon({{80, 300}, {124, 300}, {118, 340}, {86, 340}}), solid(rgb(120, 130, 140)));
    r.fill(stroke({{70, 240}, {70, 200}, {110, 200}}, 3), solid(rgb(80, 70, 60)));
    homeChrome(r);
    return r.opaquePicture();
}

KitPicture farmPicture(int season, bool large) {
    Raster r(kHomeW, kHomeH);
    farmLandscape(r, season, large, 61 + static_cast<std::uint32_t>(season));
    homeChrome(r);
    return r.opaquePicture();
}

// The farm the player visits: its country in the season, with a sign.
KitPicture farmScenePicture(int season, bool large) {
    Raster r(kHomeW, kHomeH);
    farmLandscape(r, season, large, 71 + static_cast<std::uint32_t>(season));
    r.fill(homeRect(40, 372, 8, 60), solid(rgb(90, 60, 36)));
    r.fill(roundedRect(16, 340, 160, 40, 4), solid(rgb(236, 226, 200)));
    homeText(r, large ? "スタッドファーム" : "生産牧場", 28, 350, 0.75, rgb(60, 40, 24));
    r.fill(homeRect(656, 356, 144, 156), solid(rgb(20, 14, 10)), 0.35);
    return r.opaquePicture();
}

// The foaling report's backdrop: the farm's paddock in spring, with mares and their newborn
// foals in the grass; the lower right is kept quiet for the message window.
KitPicture foalingReportPicture() {
    Raster r(kHomeW, kHomeH);
    farmLandscape(r, 0, false, 83);
    for (int i = 0; i < 120; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 3, 83) % kHomeW;
        const double y = 420 + artHash(static_cast<std::uint32_t>(i), 4, 83) % 92;
        r.fill(circle(x, y, 2.2), solid(i % 3 == 0 ? rgb(250, 236, 120) : rgb(255, 250, 250)), 0.9);
    }
    horse(r, 590, 300, 0.8, kCoats[2], 6, false, 0);
    horse(r, 470, 330, 0.45, kCoats[2], -6, false, 2);
    horse(r, 270, 392, 1.0, kCoats[0], 10, false, 3);
    horse(r, 120, 422, 0.55, kCoats[0], -10, false, 0);
    horse(r, 200, 438, 0.5, kCoats[4], 2, false, 4);
    r.fill(roundedRect(16, 16, 300, 44, 6), solid(rgb(236, 226, 200)), 0.92);
    homeText(r, "今年生まれた仔馬たち", 32, 26, 0.75, rgb(60, 40, 24));
    return r.opaquePicture();
}

// The sale ring of the auctions: tiered benches round an oval of sand, a lot led round it and
// the auctioneer's rostrum with the sale's board.
KitPicture auctionHallPicture() {
    Raster r(kHomeW, kHomeH);
    r.wash(verticalPaint(0, rgb(58, 44, 34), 512, rgb(30, 22, 18)));
    // Tiers of benches with the crowd.
    for (int row = 0; row < 6; ++row) {
        const double y = 40 + row * 34;
        r.fill(homeRect(0, y, kHomeW, 26), verticalPaint(y, rgb(120, 86, 56), y + 26, rgb(84, 58, 38)));
        for (int i = 0; i < 34; ++i) {
            const double x =
                12 + i * 24 + (artHash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(row), 107) % 10);
            const std::uint32_t hue =
                artHash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(row + 9), 107) % 5;
            const Colourf coat = hue == 0   ? rgb(60, 70, 110)
                                 : hue == 1 ? rgb(110, 60, 50)
                                 : hue == 2 ? rgb(70, 90, 70)
                                 : hue == 3 ? rgb(150, 140, 120)
                                            : rgb(40, 40, 46);
            r.fill(roundedRect(x - 7, y - 2, 14, 16, 4), solid(coat));
            r.fill(circle(x, y - 8, 6), solid(rgb(226, 190, 160)));
            r.fill(ellipse(x, y - 12, 6, 3), solid(rgb(40, 30, 24)));
        }
    }
    // The ring: rails round the sand.
    r.fill(ellipse(400, 390, 380, 118), solid(rgb(236, 230, 214)));
    r.fill(ellipse(400, 392, 368, 108), verticalPaint(284, rgb(214, 186, 130), 500, rgb(176, 146, 96)));
    for (int i = 0; i < 60; ++i) {
        const double x = 60 + artHash(static_cast<std::uint32_t>(i), 1, 107) % 680;
        const double y = 330 + artHash(static_cast<std::uint32_t>(i), 2, 107) % 110;
        r.fill(circle(x, y, 1.5), solid(rgb(150, 120, 80)), 0.6);
    }
    horse(r, 420, 380, 0.9, kCoats[1], 4, false, 2);
    // The handler at the bridle.
    r.fill(roundedRect(322, 340, 18, 44, 5), solid(rgb(40, 60, 110)));
    r.fill(circle(331, 330, 9), solid(rgb(226, 190, 160)));
    r.fill(stroke({{338, 352}, {366, 350}}, 3), solid(rgb(90, 60, 36)));
    // The date and money plaque and the bidding's money panel lie over the left edge, so the
    // rostrum stands there and the lettered boards beside them; the lot's sheet, when it is
    // shown, covers the title board whole.
    r.fill(roundedRect(40, 230, 170, 80, 6), verticalPaint(230, rgb(130, 40, 36), 310, rgb(90, 24, 22)));
    r.fill(homeRect(40, 230, 170, 6), solid(rgb(214, 180, 90)));
    r.fill(roundedRect(520, 236, 240, 66, 6), solid(rgb(20, 28, 24)));
    r.fill(roundedRect(524, 240, 232, 58, 4), solid(rgb(34, 56, 44)));
    homeText(r, "せり市", 592, 252, 1.0, rgb(250, 236, 170));
    r.fill(roundedRect(232, 8, 300, 26, 5), solid(rgb(236, 226, 200)), 0.9);
    homeText(r, "繁殖牝馬・競走馬せり市場", 244, 10, 0.75, rgb(60, 40, 24));
    return r.opaquePicture();
}

// The December offer: a winter paddock of young horses bred abroad, with a plate.
KitPicture foalOfferPicture() {
    Raster r(kHomeW, kHomeH);
    farmLandscape(r, 3, true, 108);
    horse(r, 560, 330, 0.75, kCoats[0], 6, false, 0);
    horse(r, 330, 360, 0.85, kCoats[2], -4, false, 3);
    horse(r, 160, 420, 0.6, kCoats[4], 10, true, 1);
    horse(r, 690, 410, 0.55, kCoats[1], -8, false, 2);
    r.fill(roundedRect(16, 16, 320, 44, 6), solid(rgb(236, 226, 200)), 0.92);
    homeText(r, "海外生まれの２歳馬たち", 32, 26, 0.75, rgb(60, 40, 24));
    return r.opaquePicture();
}

KitPicture trainingCentrePicture(bool east) {
    Raster r(kHomeW, kHomeH);
    r.wash(verticalPaint(0, rgb(100, 160, 220), 240, rgb(224, 234, 240)));
    r.fill(hills(220, east ? 50 : 90, 220, east ? 81 : 82), solid(rgb(80, 120, 80)));
    r.fill(homeRect(0, 240, kHomeW, 272), verticalPaint(240, rgb(100, 150, 80), 512, rgb(70, 130, 60)));
    r.fill(ellipse(400, 330, 420, 60), solid(rgb(196, 170, 130)));
    r.fill(ellipse(400, 330, 380, 44), solid(rgb(90, 150, 76)));
    for (int i = 0; i < 5; ++i) barn(r, 30 + i * 130, 380, 110, 70, rgb(200, 196, 184));
    r.fill(homeRect(656, 388, 144, 124), solid(rgb(20, 14, 10)), 0.35);
    homeText(r, east ? "美浦トレーニングセンター" : "栗東トレーニングセンター", 24, 24, 0.75, rgb(40, 30, 20));
    return r.opaquePicture();
}

// A rider crouched over a horse drawn by horse() at (cx, cy): silks of the colour, white
// breeches, a cap.
void rider(Raster& r, double cx, double cy, double scale, Colourf silks) {
    auto P = [&](double x, double y) { return Point2{cx + x * scale, cy + y * scale}; };
    r.fill(stroke({P(10, -30), P(2, -16), P(8, -4)}, 8 * scale), solid(rgb(240, 238, 232)));
    r.fill(ellipse(P(0, -40).x, P(0, -40).y, 20 * scale, 10 * scale, -15), solid(silks));
    r.fill(stroke({P(-10, -40), P(-26, -30)}, 5 * scale), solid(silks));
    r.fill(circle(P(-18, -50).x, P(-18, -50).y, 7 * scale), solid(shade(silks, 0.3)));
}

// The winter morning at the training centre where the second friend watches the year's new
// riders: the track's rail, the stands and riders working their horses.
KitPicture rookieReviewPicture() {
    Raster r(400, 256);
    r.wash(verticalPaint(0, rgb(238, 176, 130), 110, rgb(214, 226, 240)));
    r.glow(300, 70, 90, 50, rgb(255, 236, 200), 0.6);
    r.fill(homeRect(0, 96, 400, 30), verticalPaint(96, rgb(120, 130, 150), 126, rgb(100, 112, 130)));
    for (int i = 0; i < 6; ++i) r.fill(homeRect(20 + i * 66, 84, 52, 24), solid(rgb(206, 204, 196)));
    r.fill(homeRect(0, 122, 400, 134), verticalPaint(122, rgb(176, 150, 112), 256, rgb(150, 120, 86)));
    for (int i = 0; i < 90; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 8, 75) % 400;
        const double y = 130 + artHash(static_cast<std::uint32_t>(i), 9, 75) % 126;
        r.fill(circle(x, y, 1.2), solid(rgb(120, 96, 70)), 0.6);
    }
    r.fill(homeRect(0, 134, 400, 4), solid(rgb(246, 246, 242)));
    for (double x = 6; x < 400; x += 36) r.fill(homeRect(x, 134, 3, 18), solid(rgb(236, 236, 232)));
    const Colourf silks[3] = {rgb(200, 40, 50), rgb(40, 90, 190), rgb(240, 190, 40)};
    const double xs[3] = {90, 215, 330};
    const double ys[3] = {196, 176, 206};
    for (int i = 0; i < 3; ++i) {
        horse(r, xs[i], ys[i], 0.55, kCoats[i + 1], -8, false, -6);
        rider(r, xs[i], ys[i], 0.55, silks[i]);
    }
    for (int i = 0; i < 40; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 10, 76) % 400;
        const double y = 230 + artHash(static_cast<std::uint32_t>(i), 11, 76) % 20;
        r.fill(circle(x, y, 3), solid(rgb(250, 250, 250)), 0.35);
    }
    return r.opaquePicture();
}

// The second friend's visit: a summer paddock of the player's farm with the two-year-olds.
KitPicture friendVisitPicture() {
    Raster r(400, 256);
    r.wash(verticalPaint(0, rgb(96, 160, 226), 120, rgb(220, 234, 244)));
    for (const auto& c : {Point2{80, 40}, Point2{300, 56}}) {
        r.fill(ellipse(c.x, c.y, 40, 12), solid(rgb(250, 250, 252)), 0.9);
        r.fill(ellipse(c.x + 20, c.y - 8, 24, 12), solid(rgb(250, 250, 252)), 0.9);
    }
    r.fill(ellipse(200, 150, 320, 60), solid(rgb(76, 130, 70)));
    r.fill(homeRect(0, 130, 400, 126), verticalPaint(130, rgb(88, 160, 70), 256, rgb(60, 136, 52)));
    tree(r, 40, 134, 48, 1, 31);
    tree(r, 360, 128, 56, 1, 32);
    barn(r, 250, 92, 90, 44, rgb(170, 60, 50));
    r.fill(homeRect(0, 150, 400, 3), solid(rgb(236, 232, 222)));
    r.fill(homeRect(0, 162, 400, 3), solid(rgb(236, 232, 222)));
    for (double x = 10; x < 400; x += 44) r.fill(homeRect(x, 146, 4, 24), solid(rgb(206, 200, 190)));
    for (int i = 0; i < 60; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 12, 77) % 400;
        const double y = 176 + artHash(static_cast<std::uint32_t>(i), 13, 77) % 80;
        r.fill(circle(x, y, 1.6), solid(i % 4 == 0 ? rgb(250, 236, 120) : rgb(255, 255, 255)), 0.85);
    }
    horse(r, 120, 200, 0.6, kCoats[0], 4, false, 2);
    horse(r, 250, 214, 0.7, kCoats[1], -4, false, 4);
    horse(r, 340, 190, 0.5, kCoats[4], -6, false, 0);
    return r.opaquePicture();
}

// The watch-list panel: a board of 15 ruled rows.
KitPicture watchPanelPicture(Colourf board, std::uint32_t seed) {
    Raster r(176, 368);
    r.fill(roundedRect(0, 0, 176, 368, 8), verticalPaint(0, shade(board, 0.1), 368, shade(board, -0.2)));
    r.fill(roundedRect(3, 3, 170, 362, 6), solid(shade(board, -0.35)), 0.25);
    for (int i = 0; i < 15; ++i) r.fill(homeRect(28, 26 + 24 * i, 140, 1), solid(shade(board, 0.35)), 0.6);
    (void)seed;
    return r.opaquePicture();
}

KitPicture plate(int w, int h, Colourf face) {
    Raster r(w, h);
    r.fill(roundedRect(0, 0, w, h, 6), verticalPaint(0, shade(face, 0.25), h, shade(face, -0.2)));
    r.fill(roundedRect(2, 2, w - 4, h - 4, 5), verticalPaint(0, shade(face, 0.1), h, shade(face, -0.1)));
    for (double x : {6.0, w - 6.0}) {
        for (double y : {6.0, h - 6.0}) r.fill(circle(x, y, 1.8), solid(shade(face, -0.5)));
    }
    return r.opaquePicture(face);
}

// A round medallion with a character: the base and office buttons.
KitPicture iconPicture(const std::string& glyph, Colourf face) {
    Raster r(32, 32);
    r.fill(circle(16, 16, 15.5), radialPaint(11, 10, 20, shade(face, 0.35), shade(face, -0.35)));
    r.fill(circle(16, 16, 12.5), solid(shade(face, -0.1)), 0.5);
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(glyph), qv::kFontGothic24, 0.75, w, h);
    r.fillMask(mask, w, h, 16 - w / 2 + 1, 16 - h / 2 + 1, solid(rgb(20, 14, 10)), 0.6);
    r.fillMask(mask, w, h, 16 - w / 2, 16 - h / 2, solid(rgb(255, 250, 236)));
    return r.cutOutPicture();
}

KitPicture stableHorseFrame(int coat, double head, double tail) {
    Raster r(200, 152);
    horse(r, 118, 78, 1.0, kCoats[coat], head, false, tail);
    return r.cutOutPicture();
}

KitPicture mareFrame(int coat, int frame) {
    Raster r(152, 136);
    horse(r, 84, 70, 0.85, kCoats[coat], frame == 0 ? 0 : (frame == 1 ? 6 : -4), true, frame * 3.0);
    return r.cutOutPicture();
}

// The groups of the stable horse's pictures: first id, frames per coat; a frame's head angle
// follows its place in the group's movement.
struct SpriteGroup {
    int base, stride;
    double headStep, tailStep;
};
constexpr SpriteGroup kStableGroups[] = {
    {1349, 1, 0, 0}, {1354, 6, 6, 1}, {1384, 7, -5, 2}, {1419, 9, 3, 3},
    {1464, 3, 2, 0}, {1479, 7, 8, 1}, {1514, 7, -7, 2}, {1584, 4, 4, 4},
};

// The first friend's scenes: a Hokkaido pasture at the end of the day, mares and their foals
// along the fence and the hills going blue behind.
KitPicture firstFriendPicture() {
    Raster r(400, 256);
    r.wash(verticalPaint(0, rgb(250, 190, 120), 120, rgb(250, 226, 186)));
    r.glow(300, 96, 160, 70, rgb(255, 236, 190), 0.6);
    r.fill(hills(118, 30, 160, 91), verticalPaint(80, rgb(120, 130, 170), 130, rgb(140, 150, 180)));
    r.fill(hills(132, 20, 110, 92), verticalPaint(100, rgb(96, 132, 96), 140, rgb(90, 128, 84)));
    r.fill(homeRect(0, 130, 400, 126), verticalPaint(130, rgb(120, 170, 80), 256, rgb(84, 140, 60)));
    tree(r, 56, 128, 44, 2, 93);
    tree(r, 350, 124, 52, 1, 94);
    horse(r, 150, 176, 0.42, kCoats[1], -6, true, 2);
    horse(r, 196, 186, 0.26, kCoats[1], 4, false, 3);
    horse(r, 290, 170, 0.38, kCoats[4], 8, true, 1);
    horse(r, 250, 180, 0.24, kCoats[0], -4, false, 2);
    // The fence in front, lit from the side.
    r.fill(homeRect(0, 206, 400, 4), solid(rgb(250, 236, 214)));
    r.fill(homeRect(0, 222, 400, 4), solid(rgb(240, 224, 200)));
    for (double x = 14; x < 400; x += 48) r.fill(homeRect(x, 198, 6, 50), solid(rgb(226, 206, 176)));
    for (int i = 0; i < 50; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 14, 95) % 400;
        const double y = 232 + artHash(static_cast<std::uint32_t>(i), 15, 95) % 24;
        r.fill(circle(x, y, 1.4), solid(i % 3 == 0 ? rgb(250, 240, 150) : rgb(255, 255, 255)), 0.8);
    }
    r.glow(300, 200, 200, 40, rgb(255, 220, 160), 0.2);
    return r.opaquePicture();
}

// The fourth friend's scenes: the winner's enclosure of a great racecourse on a big day, with
// bunting over the stands and the winner led in.
KitPicture fourthFriendPicture() {
    Raster r(400, 256);
    r.wash(verticalPaint(0, rgb(70, 130, 220), 110, rgb(200, 226, 246)));
    for (const auto& c : {Point2{70, 30}, Point2{320, 44}})
        r.fill(ellipse(c.x, c.y, 46, 11), solid(rgb(252, 252, 255)), 0.85);
    // The stands, their roof and the crowd.
    r.fill(polygon({{0, 60}, {400, 44}, {400, 58}, {0, 74}}), solid(rgb(236, 236, 240)));
    r.fill(homeRect(0, 70, 400, 80), verticalPaint(70, rgb(150, 154, 170), 150, rgb(110, 114, 130)));
    for (int i = 0; i < 420; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 16, 96) % 400;
        const double y = 78 + artHash(static_cast<std::uint32_t>(i), 17, 96) % 66;
        static const Colourf crowd[5] = {rgb(230, 90, 80), rgb(250, 240, 230), rgb(70, 90, 160), rgb(240, 200, 80),
                                         rgb(60, 60, 70)};
        r.fill(circle(x, y, 1.8), solid(crowd[i % 5]), 0.85);
    }
    // Bunting across the top.
    for (int i = 0; i < 20; ++i) {
        const double x = i * 21.0;
        static const Colourf flags[4] = {rgb(220, 50, 60), rgb(250, 250, 250), rgb(40, 90, 190), rgb(250, 200, 40)};
        r.fill(polygon({{x, 8 + 0.02 * (x - 200) * (x - 200) / 20},
                        {x + 16, 8 + 0.02 * (x - 184) * (x - 184) / 20},
                        {x + 8, 24 + 0.02 * (x - 192) * (x - 192) / 20}}),
               solid(flags[i % 4]));
    }
    // The enclosure: its rail, the turf and the winner with his rider and a rug of flowers.
    r.fill(homeRect(0, 150, 400, 106), verticalPaint(150, rgb(92, 170, 76), 256, rgb(60, 136, 52)));
    r.fill(homeRect(0, 160, 400, 4), solid(rgb(250, 250, 250)));
    for (double x = 8; x < 400; x += 40) r.fill(homeRect(x, 156, 4, 16), solid(rgb(240, 240, 240)));
    horse(r, 210, 216, 0.75, kCoats[2], 6, false, 2);
    rider(r, 210, 216, 0.75, rgb(200, 40, 60));
    r.fill(ellipse(222, 204, 30, 8, 10), solid(rgb(250, 120, 150)), 0.95);
    for (int i = 0; i < 12; ++i) r.fill(circle(198 + i * 4.5, 203 + (i % 2) * 3, 2.2), solid(rgb(255, 236, 120)));
    r.glow(200, 120, 260, 120, rgb(255, 250, 230), 0.2);
    return r.opaquePicture();
}

// A backdrop of the player's farm in the season, without the home screen's frame: the staff
// roll's pictures cut their views from it.
KitPicture farmBackdrop(int season, std::uint32_t seed, bool withFoals) {
    Raster r(kHomeW, kHomeH);
    farmLandscape(r, season, false, seed);
    if (withFoals) {
        horse(r, 590, 300, 0.8, kCoats[2], 6, false, 0);
        horse(r, 470, 330, 0.45, kCoats[2], -6, false, 2);
        horse(r, 270, 392, 1.0, kCoats[0], 10, false, 3);
        horse(r, 150, 430, 0.55, kCoats[0], -10, false, 0);
    } else {
        horse(r, 420, 380, 0.9, kCoats[4], 4, true, 2);
        horse(r, 220, 400, 0.7, kCoats[1], -6, false, 1);
    }
    return r.opaquePicture();
}

}  // namespace

void addHomeWindowPictures(std::map<int, KitPicture>& drawn) {
    for (int season = 0; season < 4; ++season) {
        drawn[46 + season] = farmScenePicture(season, false);
        drawn[50 + season] = farmScenePicture(season, true);
        drawn[54 + 2 * season] = farmPicture(season, false);
        drawn[62 + 2 * season] = farmPicture(season, true);
        drawn[55 + 2 * season] = watchPanelPicture(rgb(104, 74, 44), 55);
        drawn[63 + 2 * season] = watchPanelPicture(rgb(104, 74, 44), 63);
    }
    drawn[91] = trainingCentrePicture(true);
    drawn[92] = trainingCentrePicture(false);
    drawn[93] = officePicture();
    drawn[74] = foalingReportPicture();
    drawn[107] = auctionHallPicture();
    drawn[108] = foalOfferPicture();
    drawn[75] = rookieReviewPicture();
    drawn[76] = friendVisitPicture();
    drawn[77] = firstFriendPicture();
    drawn[78] = fourthFriendPicture();
    drawn[94] = watchPanelPicture(rgb(60, 44, 30), 94);
    drawn[110] = watchPanelPicture(rgb(84, 58, 36), 110);
    drawn[172] = stablePicture();
}

KitPicture storyFarmBackdrop(int season, bool withFoals) {
    return farmBackdrop(season, 101 + static_cast<std::uint32_t>(season), withFoals);
}

void addHomeGraphics(std::map<int, KitPicture>& drawn) {
    drawn[590] = plate(192, 64, rgb(214, 186, 120));
    drawn[592] = plate(192, 32, rgb(214, 186, 120));
    const Colourf brass = rgb(150, 96, 40);
    drawn[597] = iconPicture("事", rgb(60, 90, 150));
    drawn[589] = iconPicture("厩", rgb(130, 80, 40));
    drawn[551] = iconPicture("牧", rgb(60, 130, 60));
    drawn[596] = iconPicture("新", rgb(90, 90, 96));
    drawn[602] = iconPicture("種", rgb(170, 70, 100));
    drawn[595] = iconPicture("年", brass);
    drawn[598] = iconPicture("記", brass);
    drawn[552] = iconPicture("杯", brass);
    drawn[556] = iconPicture("殿", brass);
    drawn[586] = iconPicture("引", rgb(120, 60, 50));
    drawn[601] = iconPicture("騎", rgb(120, 60, 50));
}

void addHomeAnimals(std::map<int, KitPicture>& drawn) {
    for (int id = 1331; id <= 1348; ++id) drawn[id] = mareFrame((id - 1331) / 3, (id - 1331) % 3);
    for (int id = 1349; id <= 1618; ++id) {
        int coat = 2;
        double head = 0, tail = 0;
        for (const SpriteGroup& g : kStableGroups) {
            if (id >= g.base && id < g.base + 5 * g.stride) {
                coat = (id - g.base) / g.stride;
                const int frame = (id - g.base) % g.stride;
                head = g.headStep * std::sin(frame * 0.9);
                tail = g.tailStep * frame;
            }
        }
        drawn[id] = stableHorseFrame(coat, head, tail);
    }
}

}  // namespace kit
