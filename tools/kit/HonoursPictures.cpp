#include "tools/kit/HonoursPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/HorseCardPictures.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

// A metal: its light, middle and dark tones.
struct Metal {
    Colourf light, mid, dark;
};
const Metal kGold{rgb(255, 236, 150), rgb(214, 164, 52), rgb(110, 70, 18)};
const Metal kSilver{rgb(250, 252, 255), rgb(176, 184, 196), rgb(84, 90, 104)};
const Metal kBronze{rgb(236, 176, 120), rgb(164, 96, 48), rgb(80, 42, 20)};
const Metal kBlueEnamel{rgb(170, 210, 255), rgb(46, 96, 186), rgb(18, 36, 90)};
const Metal kRedEnamel{rgb(255, 170, 160), rgb(190, 44, 44), rgb(90, 16, 20)};
const Metal kGreenEnamel{rgb(180, 240, 180), rgb(46, 140, 74), rgb(16, 64, 34)};

const Colourf kHonoursInk = rgb(24, 18, 12);
const Colourf kCream = rgb(250, 240, 210);

// Light from the upper left across a figure between x0 and x1.
Paint metalPaint(const Metal& m, double x0, double x1) {
    return [m, x0, x1](double x, double y) {
        const double t = std::clamp((x - x0) / std::max(1.0, x1 - x0), 0.0, 1.0);
        const double sheen = std::exp(-std::pow((t - 0.3) * 5.0, 2.0));
        const Colourf base = blend(m.mid, m.dark, smoothStep(0.35, 1.0, t));
        return blend(base, m.light, sheen * 0.85 + 0.05 * std::sin(y * 0.3));
    };
}

Shape box(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0.01); }

void honoursText(Raster& r, const std::string& utf8, double x, double y, double scale, Colourf colour, int font,
                 Colourf shadow = rgb(10, 8, 6)) {
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(utf8), font, scale, w, h);
    r.fillMask(mask, w, h, static_cast<int>(x) + 1, static_cast<int>(y) + 1, solid(shadow), 0.7);
    r.fillMask(mask, w, h, static_cast<int>(x), static_cast<int>(y), solid(colour));
}

// Centred on cx.
void centredText(Raster& r, const std::string& utf8, double cx, double y, double scale, Colourf colour, int font,
                 Colourf shadow = rgb(10, 8, 6)) {
    int w = 0, h = 0;
    textMask(sjis(utf8), font, scale, w, h);
    honoursText(r, utf8, cx - w / 2.0, y, scale, colour, font, shadow);
}

// A gold-rimmed panel.
void framed(Raster& r, double x, double y, double w, double h, double radius, const Paint& inside,
            const Metal& rim = kGold) {
    r.fill(roundedRect(x - 3, y - 3, w + 6, h + 6, radius + 3), metalPaint(rim, x, x + w));
    r.fill(roundedRect(x - 1, y - 1, w + 2, h + 2, radius + 1), solid(rim.dark));
    r.fill(roundedRect(x, y, w, h, radius), inside);
}

// A five-pointed star.
Shape star(double cx, double cy, double outer, double inner) {
    std::vector<Point2> points;
    for (int i = 0; i < 10; ++i) {
        const double a = -3.14159265 / 2 + i * 3.14159265 / 5;
        const double rr = i % 2 == 0 ? outer : inner;
        points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return polygon(points);
}

// ---- The honours: 48 x 48, cut out ----

// The grand-title trophy: a large two-handled cup with a star on a plinth.
KitPicture titleTrophy() {
    Raster r(48, 48);
    const Paint gold = metalPaint(kGold, 8, 40);
    r.fill(stroke(curve({11, 9}, {1, 12}, {13, 24}, 10), 3.0), gold);
    r.fill(stroke(curve({37, 9}, {47, 12}, {35, 24}, 10), 3.0), gold);
    r.fill(polygon({{9, 5}, {39, 5}, {36, 20}, {29, 29}, {19, 29}, {12, 20}}), gold);
    r.fill(ellipse(24, 5, 15, 2.6), solid(kGold.dark));
    r.fill(ellipse(24, 5, 13, 1.6), solid(rgb(70, 44, 12)));
    r.fill(star(24, 16, 6.5, 2.8), solid(rgb(255, 250, 220)));
    r.fill(polygon({{21, 29}, {27, 29}, {28, 36}, {20, 36}}), gold);
    r.fill(roundedRect(14, 36, 20, 4, 1.5), gold);
    r.fill(roundedRect(10, 40, 28, 7, 2), verticalPaint(40, rgb(120, 50, 36), 47, rgb(56, 20, 14)));
    r.fill(roundedRect(18, 42, 12, 2.5, 1), solid(kGold.light), 0.8);
    return r.cutOutPicture();
}

// The race cups: four forms in six metals, each with its ribbon, so that no two neighbours look
// alike.
KitPicture raceCup(int id) {
    const int n = id - 21;
    const Metal metals[6] = {kGold, kSilver, kBlueEnamel, kBronze, kRedEnamel, kGreenEnamel};
    const Metal& m = metals[(n * 5 + n / 6) % 6];
    const Colourf ribbons[5] = {rgb(200, 30, 40), rgb(30, 70, 190), rgb(240, 200, 40), rgb(30, 140, 80),
                                rgb(140, 40, 160)};
    const Colourf ribbon = ribbons[(n * 3 + 1) % 5];
    const Paint metal = metalPaint(m, 6, 42);
    Raster r(48, 48);
    // The ribbon behind the prize.
    r.fill(polygon({{17, 30}, {23, 30}, {18, 46}, {15, 42}, {11, 45}}), solid(ribbon));
    r.fill(polygon({{25, 30}, {31, 30}, {37, 45}, {33, 42}, {30, 46}}), solid(shade(ribbon, -0.2)));
    switch (n % 4) {
        case 0:  // a wide cup with handles
            r.fill(stroke(curve({13, 9}, {4, 12}, {15, 22}, 10), 2.6), metal);
            r.fill(stroke(curve({35, 9}, {44, 12}, {33, 22}, 10), 2.6), metal);
            r.fill(polygon({{11, 6}, {37, 6}, {34, 20}, {28, 27}, {20, 27}, {14, 20}}), metal);
            r.fill(ellipse(24, 6, 13, 2.2), solid(m.dark));
            r.fill(polygon({{22, 27}, {26, 27}, {27, 33}, {21, 33}}), metal);
            r.fill(roundedRect(15, 33, 18, 5, 1.5), metal);
            break;
        case 1:  // a shield with a horseshoe
            r.fill(polygon({{10, 4}, {38, 4}, {38, 18}, {24, 36}, {10, 18}}), metal);
            r.fill(grown(polygon({{13, 7}, {35, 7}, {35, 17}, {24, 31}, {13, 17}}), 0), solid(shade(m.dark, 0.1)));
            r.fill(stroke(curve({18, 24}, {14, 8}, {24, 9}, 10), 2.6), solid(m.light));
            r.fill(stroke(curve({24, 9}, {34, 8}, {30, 24}, 10), 2.6), solid(m.light));
            break;
        case 2:  // a tall vase on a foot
            r.fill(polygon({{16, 3}, {32, 3}, {30, 8}, {33, 18}, {28, 28}, {20, 28}, {15, 18}, {18, 8}}), metal);
            r.fill(ellipse(24, 3.5, 8, 1.6), solid(m.dark));
            r.fill(roundedRect(21, 28, 6, 5, 1), metal);
            r.fill(roundedRect(14, 33, 20, 5, 1.5), metal);
            r.fill(star(24, 16, 4.5, 2), solid(shade(m.light, 0.3)), 0.9);
            break;
        default:  // a medal on its plate
            r.fill(circle(24, 17, 14), metal);
            r.fill(circle(24, 17, 10.5), solid(shade(m.mid, -0.15)));
            r.fill(star(24, 17, 8, 3.4), metalPaint(m, 14, 34));
            r.fill(roundedRect(16, 32, 16, 5, 1.5), metal);
            break;
    }
    // A sparkle on the upper left of every prize.
    r.fill(star(12 + (n % 3) * 2, 8, 3.5, 0.9), solid(rgb(255, 255, 240)), 0.9);
    return r.cutOutPicture();
}

// ---- The memorial ----

// A horse statue on a plinth of the medal's metal. It stands on the dark pedestal of its
// alcove in the hall's backdrop, which takes the name and the title the hall prints (from 160
// below the statue's top): the pedestal is wider than the statue, for a name of nine
// characters, so the statue leaves the rows below its plinth clear.
KitPicture statue(const Metal& m) {
    Raster r(135, 199);
    const Paint metal = metalPaint(m, 20, 120);
    r.fill(roundedRect(6, 140, 123, 10, 2), metalPaint(m, 6, 129));
    // The horse, in profile facing left: legs, body, neck, head, tail.
    for (const auto& leg : std::vector<std::vector<Point2>>{{{36, 96}, {32, 118}, {30, 138}},
                                                            {{46, 98}, {46, 120}, {44, 138}},
                                                            {{92, 96}, {98, 116}, {94, 138}},
                                                            {{102, 94}, {110, 118}, {108, 138}}}) {
        r.fill(stroke(leg, 6.0), metal);
        r.fill(roundedRect(leg[2].x - 4, 134, 9, 5, 1.5), solid(m.dark));
    }
    r.fill(ellipse(70, 86, 42, 17, -4), metal);
    r.fill(polygon({{32, 80}, {46, 74}, {38, 44}, {28, 30}, {18, 36}, {24, 52}}), metal);
    r.fill(ellipse(17, 40, 13, 7, 30), metal);
    r.fill(polygon({{26, 28}, {31, 20}, {33, 31}}), metal);
    r.fill(stroke(curve({110, 80}, {128, 86}, {122, 122}, 12), 5.0), metal);
    // The mane, and a rim of light along the back.
    r.fill(stroke(curve({28, 30}, {38, 40}, {46, 70}, 12), 3.0), solid(m.dark), 0.8);
    r.fill(stroke(curve({46, 72}, {70, 66}, {104, 74}, 12), 2.0), solid(m.light), 0.7);
    r.fill(circle(14, 38, 1.4), solid(m.dark));
    return r.cutOutPicture();
}

KitPicture pagePlate() {
    Raster r(64, 24);
    r.fill(roundedRect(0, 0, 64, 24, 5), metalPaint(kGold, 0, 64));
    r.fill(roundedRect(2, 2, 60, 20, 4), verticalPaint(2, rgb(60, 44, 36), 22, rgb(26, 18, 14)));
    return r.opaquePicture(rgb(26, 18, 14));
}

// ---- The honours detail popup: 432 x 128 ----

KitPicture detailPopup() {
    Raster r(432, 128);
    r.wash(verticalPaint(0, rgb(46, 30, 22), 128, rgb(20, 12, 10)));
    r.fill(roundedRect(1, 1, 430, 126, 6), metalPaint(kGold, 0, 432));
    r.fill(roundedRect(4, 4, 424, 120, 5), verticalPaint(4, rgb(62, 40, 30), 124, rgb(28, 16, 12)));
    // The name band and the recess the honour stands in.
    r.fill(roundedRect(112, 18, 296, 28, 6), verticalPaint(18, rgb(24, 14, 10), 46, rgb(48, 30, 22)));
    r.fill(roundedRect(30, 54, 68, 68, 4), metalPaint(kGold, 30, 98));
    r.fill(roundedRect(33, 57, 62, 62, 3), radialPaint(64, 88, 40, rgb(80, 56, 40), rgb(30, 18, 12)));
    honoursText(r, "獲得回数", 168, 88, 1.0, kCream, qv::kFontMincho16);
    honoursText(r, "回", 276, 88, 1.0, kCream, qv::kFontMincho16);
    return r.opaquePicture(rgb(20, 12, 10));
}

// ---- Full-screen backdrops ----

// The honours board: a cabinet of dark wood with a recess for every honour.
KitPicture honoursBoard() {
    Raster r(800, 512);
    r.wash([](double x, double y) {
        const double grain = valueNoise(x / 60.0, y / 3.0, 70) * 0.15 - 0.07;
        return shade(blend(rgb(70, 34, 22), rgb(34, 14, 10), y / 512.0), grain);
    });
    // The title plaque and the rail of the buttons.
    framed(r, 12, 10, 80, 72, 6, verticalPaint(10, rgb(40, 60, 110), 82, rgb(14, 22, 54)));
    centredText(r, "栄誉", 52, 18, 1.0, kCream, qv::kFontMincho32);
    centredText(r, "の記録", 52, 56, 1.0, kCream, qv::kFontMincho16);
    framed(r, 722, 10, 68, 60, 4, solid(rgb(24, 12, 8)));
    // The titles' shelf at the top, the five shelves of cups below; a recess for each honour.
    const auto recess = [&](double x, double y) {
        r.fill(roundedRect(x - 4, y - 4, 56, 56, 6), solid(rgb(20, 8, 6)), 0.85);
        r.fill(roundedRect(x - 2, y - 2, 52, 52, 5), radialPaint(x + 24, y + 18, 40, rgb(92, 56, 38), rgb(36, 16, 10)));
    };
    framed(r, 100, 22, 612, 86, 6, verticalPaint(22, rgb(60, 28, 18), 108, rgb(40, 18, 12)));
    for (int i = 0; i < 9; ++i) recess(108 + 68 * i, 32);
    framed(r, 108, 114, 676, 390, 6, verticalPaint(114, rgb(58, 28, 18), 504, rgb(36, 16, 10)));
    const int rowTops[5] = {123, 198, 268, 340, 410};
    for (int row = 0; row < 5; ++row) {
        const bool odd = row % 2 == 1;
        const int cells = odd ? 7 : 8;
        for (int c = 0; c < cells; ++c) recess(124 + 74 * c + (odd ? 37 : 0), rowTops[row]);
        // The shelf under the row, below the caption's line.
        const double shelf = rowTops[row] + 50;
        r.fill(roundedRect(114, shelf, 664, 3, 1), metalPaint(kGold, 114, 778), 0.8);
    }
    // Laurels on the left of the cups.
    for (int i = 0; i < 5; ++i) {
        const double y = 140 + 72 * i;
        r.fill(star(58, y, 12, 5), metalPaint(kGold, 46, 70), 0.6);
    }
    return r.opaquePicture();
}

// The memorial hall: a marble gallery with three alcoves, one for each statue.
KitPicture memorialHall() {
    Raster r(800, 512);
    r.wash([](double x, double y) {
        const double vein = valueNoise(x / 30.0 + y / 90.0, y / 25.0, 71);
        const Colourf base = blend(rgb(70, 66, 82), rgb(30, 28, 40), y / 512.0);
        return shade(base, (vein - 0.5) * 0.25);
    });
    // The floor.
    r.fill(box(0, 430, 800, 82), verticalPaint(430, rgb(60, 50, 44), 512, rgb(24, 18, 16)));
    for (int i = 0; i < 9; ++i) r.fill(box(i * 100.0, 430, 1.5, 82), solid(rgb(90, 78, 66)), 0.5);
    // The alcoves: an arch of light behind each statue.
    for (int i = 0; i < 3; ++i) {
        const double x = 98 + 233 * i;
        const double cx = x + 67;
        const Shape arch = combined(box(x - 18, 150, 171, 284), ellipse(cx, 150, 85.5, 80));
        r.fill(grown(arch, 6), metalPaint(kGold, x - 24, x + 160), 0.9);
        r.fill(arch, radialPaint(cx, 210, 200, rgb(150, 140, 170), rgb(40, 36, 56)));
        r.glow(cx, 120, 90, 70, rgb(255, 240, 200), 0.35);
        // The pedestal of dark marble under the statue's plinth (which ends at 370), centred on
        // the name: 160 wide for nine characters of 16 pixels, down to the floor below the title.
        const double name = x + 68;
        r.fill(roundedRect(name - 80, 370, 160, 62, 3), verticalPaint(370, rgb(54, 50, 58), 432, rgb(22, 20, 26)));
        r.fill(roundedRect(name - 80, 370, 160, 2, 1), solid(rgb(150, 140, 160)), 0.6);
        r.fill(roundedRect(name - 80, 429, 160, 3, 1), solid(rgb(12, 10, 14)));
    }
    // The title: the hall's name in gold on the wall.
    framed(r, 24, 12, 240, 56, 8, verticalPaint(12, rgb(40, 20, 18), 68, rgb(20, 8, 8)));
    honoursText(r, "殿堂馬", 46, 20, 1.0, rgb(248, 222, 140), qv::kFontMincho32);
    honoursText(r, "名馬の記念館", 160, 36, 1.0, kCream, qv::kFontMincho16);
    // The rail of the page buttons.
    r.fill(roundedRect(632, 452, 154, 40, 6), solid(rgb(10, 8, 12)), 0.55);
    return r.opaquePicture();
}

// The famous-horse dialog: a dark card with a frame for the portrait, gold-ruled fields for the
// figures and the pedigree, and the race panel's place below.
KitPicture famousHorseCard() {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(26, 34, 70), 512, rgb(10, 12, 30)));
    r.wash([](double x, double y) { return shade(rgb(20, 26, 56), (valueNoise(x / 4, y / 4, 133) - 0.5) * 0.3); }, 0.3);
    // The portrait's frame and the title band under it.
    framed(r, 17, 16, 222, 160, 2, solid(rgb(16, 18, 30)));
    r.fill(roundedRect(20, 138, 216, 30, 4), verticalPaint(138, rgb(90, 20, 24), 168, rgb(46, 8, 12)), 0.85);
    // The fields the dialog prints into.
    const auto field = [&](double x, double y, double w) {
        r.fill(roundedRect(x, y - 2, w, 22, 4), solid(rgb(6, 8, 20)), 0.55);
        r.fill(roundedRect(x, y + 20, w, 1.2, 0.5), metalPaint(kGold, x, x + w), 0.8);
    };
    field(252, 14, 200);
    field(460, 14, 256);
    field(252, 46, 200);
    field(460, 46, 256);
    field(252, 70, 200);
    field(460, 70, 324);
    field(252, 94, 200);
    field(460, 94, 324);
    field(252, 126, 200);
    field(460, 126, 324);
    field(460, 150, 324);
    field(460, 174, 324);
    const Colourf caption = rgb(236, 210, 140);
    // The portrait (239 wide from 17) covers the card up to 256; the figures print from 312.
    constexpr double kFigureLabelX = 262;
    honoursText(r, "総賞金", kFigureLabelX, 74, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "収得賞金", kFigureLabelX, 98, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "成績", kFigureLabelX, 130, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "調教師", 464, 74, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "生産者", 464, 98, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "馬主", 464, 52, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "父", 464, 156, 1.0, caption, qv::kFontGothic12);
    honoursText(r, "母", 464, 180, 1.0, caption, qv::kFontGothic12);
    // A laurel with a star beside the portrait, the emblem of the memorial.
    r.fill(star(40, 196, 10, 4), metalPaint(kGold, 30, 50));
    honoursText(r, "殿堂馬", 56, 186, 1.0, rgb(248, 222, 140), qv::kFontMincho16);
    // The race panel's frame.
    framed(r, 112, 208, 672, 289, 2, solid(rgb(16, 18, 30)));
    return r.opaquePicture();
}

// ---- The award ceremony and the chronicle ----

// A certificate of ivory paper in a frame of the accent metal with a heading band: the award
// panels print their labels in blue and their values in near-black on it. A star stands at
// each of the given places of the band, clear of the titles the panel prints on it (the first
// titles begin at x 32; the band itself runs from 14 to 786).
Raster awardPaper(const Metal& accent, Colourf band, const std::vector<double>& starXs = {22.0, 778.0}) {
    Raster r(800, 512);
    r.wash([](double x, double y) {
        const double fibre = valueNoise(x / 3.0, y / 40.0, 84) * 0.06 - 0.03;
        const double edge = std::min({x, y, 800 - x, 512 - y}) / 120.0;
        return shade(blend(rgb(212, 196, 160), rgb(252, 246, 228), std::clamp(edge, 0.0, 1.0)), fibre);
    });
    // The frame: a metal rule, a dark line and a thin inner rule.
    r.fill(roundedRect(2, 2, 796, 508, 6), metalPaint(accent, 0, 800));
    r.fill(roundedRect(7, 7, 786, 498, 4), solid(accent.dark));
    r.fill(roundedRect(8, 8, 784, 496, 4), [](double x, double y) {
        const double fibre = valueNoise(x / 3.0, y / 40.0, 85) * 0.05 - 0.025;
        const double edge = std::min({x, y, 800 - x, 512 - y}) / 110.0;
        return shade(blend(rgb(224, 210, 176), rgb(253, 248, 234), std::clamp(edge, 0.0, 1.0)), fibre);
    });
    r.fill(roundedRect(14, 50, 772, 1.2, 0.5), metalPaint(accent, 14, 786), 0.9);
    r.fill(roundedRect(14, 498, 772, 1.2, 0.5), metalPaint(accent, 14, 786), 0.9);
    // The heading band behind the titles, with its stars: a pale tint of the band's colour, on
    // which the titles' blue reads at 4.5:1 and more.
    r.fill(roundedRect(14, 12, 772, 36, 6), verticalPaint(12, shade(band, 0.9), 48, shade(band, 0.84)), 0.75);
    for (const double x : starXs) r.fill(star(x, 30, 8, 3.4), metalPaint(kGold, x - 8, x + 8));
    return r;
}

// A gold-edged frame for a portrait or a face.
void portraitFrame(Raster& r, double x, double y, double w, double h) {
    r.fill(roundedRect(x - 5, y - 5, w + 10, h + 10, 5), metalPaint(kGold, x - 5, x + w + 5));
    r.fill(roundedRect(x - 2, y - 2, w + 4, h + 4, 3), solid(rgb(60, 40, 20)));
    r.fill(roundedRect(x, y, w, h, 2), radialPaint(x + w / 2, y + h / 3, w, rgb(236, 228, 206), rgb(180, 166, 134)));
}

// Faint ruled lines under the rows a column prints, from y0 every 24 pixels.
void ruledRows(Raster& r, double x, double w, double y0, int rows) {
    for (int i = 0; i < rows; ++i) {
        const double y = y0 + 24 * i + 20;
        r.fill(roundedRect(x, y, w, 1, 0.5), solid(rgb(176, 150, 100)), 0.45);
    }
}

// The horse awards of two columns (84): a card for each column with the portrait's frame and
// the ruled rows of its figures. The sprinter and dirt awards share their paper (85) with the
// special award's single column, so it keeps to rows across the width and a light band.
KitPicture horseAwardPanel(const Metal& accent, Colourf band, bool columns) {
    Raster r = awardPaper(accent, band);
    if (!columns) {
        r.fill(roundedRect(14, 54, 772, 150, 6), verticalPaint(54, shade(band, 0.75), 204, rgb(250, 244, 226)), 0.35);
        ruledRows(r, 24, 752, 208, 12);
        return r.opaquePicture();
    }
    for (const double x0 : {0.0, 400.0}) {
        r.fill(roundedRect(x0 + 18, 54, 364, 440, 8), solid(rgb(255, 252, 240)), 0.5);
        portraitFrame(r, x0 + 88, 48, 224, 152);
        ruledRows(r, x0 + 28, 344, 208, 10);
    }
    r.fill(roundedRect(399, 60, 1.5, 420, 0.5), metalPaint(accent, 399, 401), 0.7);
    return r.opaquePicture();
}

// The horse of the year and the leading sire (86): one card in the middle under a crimson
// heading, a laurel of stars on both sides.
KitPicture grandAwardPanel() {
    Raster r = awardPaper(kGold, rgb(170, 30, 40));
    r.fill(roundedRect(212, 54, 376, 440, 8), solid(rgb(255, 252, 240)), 0.6);
    portraitFrame(r, 288, 48, 224, 152);
    ruledRows(r, 228, 344, 208, 12);
    for (int i = 0; i < 7; ++i) {
        const double y = 90 + 56 * i;
        for (const double x : {120.0, 680.0}) {
            r.fill(ellipse(x, y, 18, 7, x < 400 ? -35 : 35), solid(rgb(90, 130, 60)), 0.55);
            r.fill(ellipse(x + (x < 400 ? 14 : -14), y + 18, 16, 6, x < 400 ? 35 : -35), solid(rgb(70, 110, 50)), 0.5);
        }
    }
    r.fill(star(120, 470, 16, 6.5), metalPaint(kGold, 104, 136));
    r.fill(star(680, 470, 16, 6.5), metalPaint(kGold, 664, 696));
    return r.opaquePicture();
}

// The people's panels (87 the jockeys, 88 the trainers and the breeders and owners): the faces
// and their plates are the panels' own, so the paper keeps to ruled rows under the figures
// across the whole width and a band of light behind the faces.
KitPicture peopleAwardPanel(const Metal& accent, Colourf band) {
    Raster r = awardPaper(accent, band);
    r.fill(roundedRect(14, 54, 772, 236, 6), verticalPaint(54, shade(band, 0.75), 290, rgb(250, 244, 226)), 0.35);
    ruledRows(r, 24, 752, 296, 8);
    return r.opaquePicture();
}

// A desk globe turned to the Atlantic, between the two continents whose awards the panels
// show: the oceans, the land of the Americas, Europe and Africa, a graticule, the light on its
// upper left, and the meridian ring and foot of the stand, in silver. (cx, cy) is the centre
// of the sphere.
void deskGlobe(Raster& r, double cx, double cy, double radius) {
    // The stand behind the sphere: the foot, its stem and the shadow on the paper.
    r.fill(ellipse(cx + 6, cy + radius + 24, radius * 0.9, 7), solid(rgb(120, 104, 78)), 0.35);
    r.fill(polygon({{cx - 5, cy + radius + 4},
                    {cx + 5, cy + radius + 4},
                    {cx + 9, cy + radius + 18},
                    {cx - 9, cy + radius + 18}}),
           metalPaint(kSilver, cx - 9, cx + 9));
    r.fill(ellipse(cx, cy + radius + 20, radius * 0.62, 7),
           metalPaint(kSilver, cx - radius * 0.62, cx + radius * 0.62));
    r.fill(ellipse(cx, cy + radius + 18, radius * 0.5, 4), solid(kSilver.light), 0.5);

    const Shape sphere = circle(cx, cy, radius);
    r.fill(sphere,
           radialPaint(cx - radius * 0.35, cy - radius * 0.4, radius * 1.5, rgb(120, 180, 230), rgb(22, 58, 120)));
    // The orthographic view of a point of the earth (degrees), pushed onto the rim when it lies
    // on the far side so that a coast running round the back closes along the rim.
    constexpr double kPi = 3.14159265358979323846;
    const double lon0 = -35.0 * kPi / 180.0;
    const double lat0 = 22.0 * kPi / 180.0;
    // Below 0 on the far side.
    const auto facing = [&](double lonDegrees, double latDegrees) {
        const double lon = lonDegrees * kPi / 180.0 - lon0;
        const double lat = latDegrees * kPi / 180.0;
        return std::sin(lat0) * std::sin(lat) + std::cos(lat0) * std::cos(lat) * std::cos(lon);
    };
    const auto project = [&](double lonDegrees, double latDegrees) {
        const double lon = lonDegrees * kPi / 180.0 - lon0;
        const double lat = latDegrees * kPi / 180.0;
        double x = std::cos(lat) * std::sin(lon);
        double y = std::cos(lat0) * std::sin(lat) - std::sin(lat0) * std::cos(lat) * std::cos(lon);
        if (facing(lonDegrees, latDegrees) < 0) {
            const double length = std::max(1e-6, std::hypot(x, y));
            x /= length;
            y /= length;
        }
        return Point2{cx + radius * x, cy - radius * y};
    };
    const auto land = [&](const std::vector<Point2>& coast) {
        std::vector<Point2> outline;
        for (const Point2& p : coast) outline.push_back(project(p.x, p.y));
        return intersection(polygon(smoothLoop(outline, 4)), sphere);
    };
    // Coasts as (longitude, latitude), roughly.
    const std::vector<std::vector<Point2>> coasts = {
        // North and Central America.
        {{-165, 65}, {-140, 70}, {-95, 72},  {-80, 63},  {-62, 56},  {-55, 48},  {-70, 42}, {-76, 35},
         {-81, 26},  {-90, 29},  {-97, 26},  {-97, 18},  {-88, 15},  {-83, 9},   {-79, 8},  {-92, 14},
         {-105, 20}, {-112, 30}, {-118, 34}, {-124, 40}, {-125, 48}, {-135, 58}, {-150, 60}},
        // Greenland.
        {{-50, 60}, {-42, 60}, {-22, 70}, {-20, 80}, {-40, 83}, {-62, 78}, {-55, 70}},
        // South America.
        {{-80, 8},
         {-72, 12},
         {-62, 10},
         {-50, 1},
         {-35, -6},
         {-40, -22},
         {-48, -28},
         {-58, -38},
         {-65, -45},
         {-68, -55},
         {-74, -50},
         {-72, -35},
         {-71, -18},
         {-81, -5}},
        // Europe.
        {{-10, 36}, {-9, 43}, {-2, 44}, {-5, 48}, {2, 51},  {8, 54},  {10, 58}, {5, 62}, {15, 69}, {28, 71},
         {40, 67},  {42, 55}, {32, 45}, {28, 41}, {22, 37}, {15, 38}, {12, 44}, {5, 43}, {0, 39},  {-5, 36}},
        // Great Britain and Ireland.
        {{-6, 50}, {1, 51}, {2, 53}, {-2, 57}, {-5, 59}, {-6, 56}, {-4, 54}},
        {{-10, 52}, {-6, 52}, {-6, 55}, {-10, 54}},
        // Africa.
        {{-17, 21},
         {-10, 30},
         {-5, 36},
         {10, 37},
         {20, 32},
         {32, 31},
         {35, 28},
         {43, 12},
         {51, 12},
         {42, -2},
         {40, -15},
         {35, -25},
         {20, -35},
         {17, -29},
         {12, -18},
         {13, -5},
         {9, 4},
         {-8, 4},
         {-17, 14}},
    };
    const Paint ground =
        radialPaint(cx - radius * 0.35, cy - radius * 0.4, radius * 1.5, rgb(170, 200, 110), rgb(70, 100, 40));
    for (const std::vector<Point2>& coast : coasts) r.fill(land(coast), ground);
    // The graticule: meridians every 30 degrees and parallels every 30, faint over sea and land.
    const Colourf line = rgb(235, 244, 252);
    for (int m = -180; m < 180; m += 30) {
        std::vector<Point2> meridian;
        for (int lat = -90; lat <= 90; lat += 6) {
            if (facing(m, lat) >= 0) meridian.push_back(project(m, lat));
        }
        if (meridian.size() > 1) r.fill(intersection(stroke(meridian, 0.9), sphere), solid(line), 0.35);
    }
    for (int lat = -60; lat <= 60; lat += 30) {
        std::vector<Point2> parallel;
        for (int lon = -180; lon <= 180; lon += 6) {
            if (facing(lon, lat) >= 0) parallel.push_back(project(lon, lat));
        }
        if (parallel.size() > 1)
            r.fill(intersection(stroke(parallel, 0.9), sphere), solid(line), lat == 0 ? 0.55 : 0.35);
    }
    // The light on the sphere.
    r.glow(cx - radius * 0.38, cy - radius * 0.42, radius * 0.55, radius * 0.45, rgb(255, 255, 255), 0.35);
    // The meridian ring of the stand, a little tilted, and its pivots.
    std::vector<Point2> ring;
    for (int a = 0; a <= 360; a += 6) {
        const double t = a * kPi / 180.0;
        ring.push_back({cx + (radius + 6) * std::cos(t) * 0.98 + 3 * std::sin(t), cy + (radius + 6) * std::sin(t)});
    }
    r.fill(stroke(ring, 3.2), metalPaint(kSilver, cx - radius - 8, cx + radius + 8));
    for (const double dy : {-(radius + 6), radius + 6})
        r.fill(circle(cx, cy + dy, 3.2), metalPaint(kSilver, cx - 4, cx + 4));
}

// The awards abroad (89): a frame for the horse of the year's portrait, a plate for its entry
// and for each award of the grid, and a desk globe below. The panel's heading, "ＥＵＲＯＰＥ"
// or "Ｕ.Ｓ.Ａ.", stands at the band's left end, so its star stands after it, where the grid's
// plates begin.
KitPicture overseasAwardPanel() {
    Raster r = awardPaper(kSilver, rgb(30, 60, 130), {252.0});
    portraitFrame(r, 32, 56, 224, 152);
    r.fill(roundedRect(12, 212, 248, 124, 6), solid(rgb(255, 252, 240)), 0.6);
    for (const double y : {20.0, 140.0, 260.0, 380.0}) {
        for (const double x : {268.0, 524.0}) r.fill(roundedRect(x, y, 252, 116, 6), solid(rgb(255, 252, 240)), 0.6);
    }
    deskGlobe(r, 136, 408, 54);
    return r.opaquePicture();
}

// The ceremony's hall: curtains of deep red, a stage lit from above and the great cup.
KitPicture ceremonyHall() {
    Raster r(800, 512);
    r.wash([](double x, double y) {
        const double fold = 0.5 + 0.5 * std::sin(x / 14.0 + std::sin(y / 90.0));
        return shade(blend(rgb(110, 14, 24), rgb(40, 4, 10), fold * 0.7), (y / 512.0) * -0.3);
    });
    // The stage and its apron.
    r.fill(polygon({{60, 380}, {740, 380}, {800, 512}, {0, 512}}),
           verticalPaint(380, rgb(120, 80, 50), 512, rgb(50, 30, 18)));
    r.fill(roundedRect(60, 376, 680, 6, 2), metalPaint(kGold, 60, 740));
    // Spotlights on the cup.
    r.glow(400, 220, 260, 240, rgb(255, 236, 190), 0.45);
    r.glow(400, 300, 120, 90, rgb(255, 250, 230), 0.35);
    // The cup on its plinth.
    const Paint gold = metalPaint(kGold, 320, 480);
    r.fill(stroke(curve({336, 150}, {286, 170}, {346, 240}, 16), 12), gold);
    r.fill(stroke(curve({464, 150}, {514, 170}, {454, 240}, 16), 12), gold);
    r.fill(polygon({{320, 130}, {480, 130}, {466, 220}, {430, 262}, {370, 262}, {334, 220}}), gold);
    r.fill(ellipse(400, 130, 80, 12), solid(kGold.dark));
    r.fill(ellipse(400, 130, 70, 8), solid(rgb(90, 56, 16)));
    r.fill(star(400, 190, 30, 12), solid(rgb(255, 250, 220)), 0.9);
    r.fill(polygon({{386, 262}, {414, 262}, {420, 310}, {380, 310}}), gold);
    r.fill(roundedRect(346, 310, 108, 18, 4), gold);
    r.fill(roundedRect(326, 328, 148, 44, 5), verticalPaint(328, rgb(60, 24, 20), 372, rgb(24, 8, 8)));
    r.fill(roundedRect(346, 340, 108, 20, 3), metalPaint(kGold, 346, 454), 0.85);
    // The valance across the top.
    r.fill(roundedRect(0, 0, 800, 40, 0), verticalPaint(0, rgb(140, 24, 34), 40, rgb(80, 10, 18)));
    for (int i = 0; i < 20; ++i) r.fill(ellipse(20 + 40 * i, 40, 22, 12), solid(rgb(100, 14, 24)));
    r.fill(roundedRect(0, 36, 800, 4, 1), metalPaint(kGold, 0, 800));
    centredText(r, "年度表彰式", 400, 56, 1.0, rgb(255, 232, 150), qv::kFontMincho48, rgb(40, 10, 6));
    return r.opaquePicture();
}

// The chronicle: a bound book of dark leather; the rows lie on its page (16, 64, 752 x 432,
// filled by the window), the close button at the upper right and the bar on the page's right.
KitPicture chronicleBook() {
    Raster r(800, 512);
    r.wash([](double x, double y) {
        const double grain = valueNoise(x / 5.0, y / 5.0, 171) * 0.18 - 0.09;
        return shade(blend(rgb(70, 40, 26), rgb(36, 18, 12), y / 512.0), grain);
    });
    r.fill(roundedRect(6, 6, 788, 500, 8), metalPaint(kGold, 6, 794), 0.8);
    r.fill(roundedRect(9, 9, 782, 494, 7), [](double x, double y) {
        const double grain = valueNoise(x / 5.0, y / 5.0, 172) * 0.18 - 0.09;
        return shade(blend(rgb(84, 46, 30), rgb(40, 20, 12), y / 512.0), grain);
    });
    // The title plate and the page's frame.
    framed(r, 20, 12, 220, 42, 6, verticalPaint(12, rgb(40, 20, 14), 54, rgb(18, 8, 6)));
    honoursText(r, "年表", 36, 17, 1.0, rgb(248, 222, 140), qv::kFontMincho32);
    honoursText(r, "これまでの歩み", 112, 30, 1.0, kCream, qv::kFontMincho16);
    r.fill(roundedRect(10, 58, 780, 444, 4), metalPaint(kGold, 10, 790));
    r.fill(roundedRect(13, 61, 774, 438, 3), solid(rgb(30, 16, 10)));
    r.fill(roundedRect(16, 64, 768, 432, 2), solid(rgb(184, 208, 216)));
    // The close button's recess.
    r.fill(roundedRect(724, 12, 64, 32, 5), solid(rgb(20, 10, 6)), 0.6);
    return r.opaquePicture();
}

}  // namespace

void addHonoursPictures(std::map<int, KitPicture>& drawn) {
    drawn[20] = titleTrophy();
    for (int id = 21; id <= 53; ++id) drawn[id] = raceCup(id);
    drawn[555] = memorialRacePanelPicture();
    drawn[557] = statue(kBronze);
    drawn[558] = statue(kGold);
    drawn[559] = statue(kSilver);
    drawn[560] = pagePlate();
    drawn[691] = detailPopup();
}

void addHonoursWindowPictures(std::map<int, KitPicture>& drawn) {
    drawn[70] = honoursBoard();
    drawn[71] = memorialHall();
    drawn[133] = famousHorseCard();
    drawn[84] = horseAwardPanel(kGold, rgb(40, 70, 150), true);
    drawn[85] = horseAwardPanel(kBlueEnamel, rgb(30, 110, 70), false);
    drawn[86] = grandAwardPanel();
    drawn[87] = peopleAwardPanel(kGold, rgb(30, 90, 150));
    drawn[88] = peopleAwardPanel(kBronze, rgb(120, 70, 30));
    drawn[89] = overseasAwardPanel();
    drawn[109] = ceremonyHall();
    drawn[171] = chronicleBook();
}

}  // namespace kit
