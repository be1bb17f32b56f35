#include <algorithm>
#include <cmath>

#include "tools/kit/CardArt.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/HorseColours.h"
#include "tools/kit/VectorArt.h"
#include "tools/kit/WorkoutArt.h"

namespace kit {

namespace {

constexpr Rgb kStablePaper = kCardPaper;
constexpr Rgb kStableInk = kCardInk;
constexpr Rgb kStableInkShadow = kCardInkShadow;
constexpr Rgb kStableRule = kCardRule;
constexpr Rgb kBand{36, 84, 58};

void stableCard(Art& art, std::uint32_t seed) { drawCard(art, seed); }

void stableLabel(Art& art, int x, int y, const char* text, int size = 16) {
    art.text(x, y, sjis(text), kStableInk, &kStableInkShadow, size);
}

void stableRule(Art& art, int x, int y, int w) {
    art.fill(x, y, w, 1, kStableRule);
    art.fill(x, y + 1, w, 1, lighter(kStablePaper, 0.6));
}

// A sunken well for the controls the window places over it.
void stableWell(Art& art, int x, int y, int w, int h) {
    art.fill(x, y, w, h, darker(kStablePaper, 0.08));
    art.bevel(x, y, w, h, darker(kStablePaper, 0.35), lighter(kStablePaper, 0.5));
}

// The race gear dialog's portrait: the horse's forehand seen from the near side, facing left,
// its head up and a little down at the nose, 318 x 257, drawn at (20, 15) of the dialog. The
// gear pictures are drawn over it at fixed places of the dialog, so each is painted on the same
// geometry and cut to its own picture, whose corner lies at that place.
struct GearPlace {
    int x, y, w, h;  // the picture's corner in the portrait, its size
};
constexpr GearPlace kWrapsPlace{111, 168, 128, 89};   // gear 2, pictures 54-61
constexpr GearPlace kRollPlace{44, 37, 96, 140};      // gear 5, pictures 62-69
constexpr GearPlace kHoodPlace{31, 13, 144, 112};     // gear 1, pictures 70-77
constexpr GearPlace kCheekPlace{68, 24, 112, 168};    // gear 3, pictures 78-85
constexpr GearPlace kBlinkersPlace{23, 45, 112, 80};  // gear 4, pictures 86-93
constexpr GearPlace kPortraitPlace{0, 0, 318, 257};

// Points of the portrait moved to a picture's corner.
struct GearFrame {
    double ox = 0, oy = 0;
    Point2 operator()(double x, double y) const { return {x - ox, y - oy}; }
    std::vector<Point2> operator()(const std::vector<Point2>& points) const {
        std::vector<Point2> out;
        for (const Point2& q : points) out.push_back((*this)(q.x, q.y));
        return out;
    }
    Shape ellipseAt(double cx, double cy, double rx, double ry, double degrees = 0) const {
        return ellipse(cx - ox, cy - oy, rx, ry, degrees);
    }
};

GearFrame stableFrameOf(const GearPlace& place) { return GearFrame{double(place.x), double(place.y)}; }

// The head's landmarks (portrait coordinates).
constexpr Point2 kGearEye{96, 84};
constexpr Point2 kGearNostril{40, 182};
constexpr Point2 kGearBitRing{66, 198};

std::vector<Point2> headOutline() {
    return {{116, 44}, {96, 52},  {80, 66},   {66, 92},   {52, 128},  {38, 160},  {28, 180}, {30, 196}, {44, 208},
            {62, 212}, {80, 206}, {100, 184}, {124, 158}, {150, 140}, {166, 116}, {164, 86}, {150, 60}, {132, 46}};
}

KitPicture portraitPicture(int coat) {
    const int group = std::clamp(coat, 0, kCoatGroups - 1);
    const Colourf c = kCoatColours[group];
    const Colourf mane = kManeColours[group];
    const GearFrame at{};
    Raster r(kPortraitPlace.w, kPortraitPlace.h);
    // A stable yard in soft morning light behind the horse.
    r.wash(verticalPaint(0, rgb(206, 222, 232), 257, rgb(226, 226, 206)));
    r.fill(roundedRect(-4, 176, 330, 90, 0), verticalPaint(176, rgb(196, 188, 160), 257, rgb(170, 158, 126)));
    r.fill(roundedRect(-4, 150, 330, 28, 0), verticalPaint(150, rgb(150, 118, 84), 178, rgb(120, 92, 62)));
    for (int x = 10; x < 318; x += 46) r.fill(roundedRect(x, 150, 3, 28, 1), solid(rgb(98, 74, 50)));
    r.glow(240, 40, 200, 120, rgb(255, 250, 232), 0.45);
    const Paint body = [c](double x, double y) {
        const double light = 0.14 - 0.3 * smoothStep(40, 257, y) - 0.1 * smoothStep(180, 318, x);
        return shade(c, light);
    };
    // The far foreleg, in shadow, then the near one, then chest, neck and shoulder over them.
    r.fill(limb(at(226, 186), at(222, 232), 26, 18), solid(shade(c, -0.3)));
    r.fill(limb(at(222, 228), at(224, 262), 14, 13), solid(shade(mane, -0.1)));
    r.fill(limb(at(180, 186), at(176, 234), 30, 20), body);
    r.fill(limb(at(176, 230), at(178, 262), 16, 15), solid(mane));
    r.fill(polygon(smoothLoop(at({{146, 160},
                                  {140, 110},
                                  {138, 62},
                                  {160, 44},
                                  {210, 46},
                                  {260, 58},
                                  {300, 66},
                                  {330, 90},
                                  {330, 240},
                                  {250, 214},
                                  {200, 206},
                                  {160, 190}}),
                              6)),
           body);
    // The shoulder's line and the muscle of the forearm.
    r.fill(stroke(curve(at(250, 90), at(226, 150), at(206, 200)), 2.2), solid(shade(c, -0.28)), 0.6);
    r.fill(stroke(curve(at(164, 150), at(176, 176), at(170, 204)), 1.6), solid(shade(c, -0.25)), 0.5);
    // The mane falling on the far side of the crest, its edge stirred a little.
    std::vector<Point2> crest;
    for (int k = 0; k <= 20; ++k) {
        const double x = 126 + 10.5 * k;
        crest.push_back({x, 40 + 0.0019 * (x - 126) * (x - 126) + 1.2 * std::sin(k * 1.3)});
    }
    r.fill(band(at(crest), 22, 16), solid(mane));
    r.fill(band(at(crest), 8, 5), solid(shade(mane, 0.14)), 0.5);
    // The head, the jowl and the muzzle.
    r.fill(polygon(smoothLoop(headOutline(), 6)), body);
    r.fill(ellipse(132, 124, 30, 26, -20), solid(shade(c, 0.06)), 0.55, true);
    r.fill(stroke(curve(at(108, 170), at(134, 150), at(156, 134)), 2.0), solid(shade(c, -0.3)), 0.5);
    r.fill(ellipse(50, 190, 24, 18, -40), solid(shade(c, -0.18)), 0.8, true);
    r.fill(ellipse(kGearNostril.x, kGearNostril.y, 5, 3.4, -50), solid(shade(c, -0.75)));
    r.fill(stroke(curve(at(40, 204), at(54, 206), at(66, 200)), 1.6), solid(shade(c, -0.6)));
    // The forelock and the ears.
    r.fill(polygon(at({{104, 52}, {92, 26}, {88, 16}, {112, 36}, {120, 46}})), solid(shade(c, -0.08)));
    r.fill(polygon(at({{98, 46}, {96, 26}, {102, 20}, {110, 40}})), solid(shade(c, -0.4)), 0.6);
    r.fill(polygon(at({{122, 46}, {124, 22}, {134, 16}, {140, 40}})), solid(shade(c, -0.2)));
    r.fill(band(at({{116, 46}, {104, 58}, {98, 70}}), 9, 3), solid(mane));
    // The eye with its lid and a catch of light.
    r.fill(ellipse(kGearEye.x, kGearEye.y, 8.5, 6.5, -20), solid(rgb(24, 16, 14)));
    r.fill(stroke(curve(at(86, 78), at(96, 74), at(106, 80)), 1.6), solid(shade(c, -0.45)));
    r.fill(circle(kGearEye.x - 3, kGearEye.y - 2.5, 1.8), solid(rgb(236, 232, 226)));
    // The bridle: crown, cheek strap, browband, noseband and the bit ring.
    const Colourf leather = rgb(64, 38, 24);
    const Colourf buckle = rgb(214, 206, 180);
    r.fill(stroke(at({{132, 48}, {124, 80}, {104, 130}, {kGearBitRing.x, kGearBitRing.y}}), 4.5), solid(leather));
    r.fill(stroke(at({{110, 58}, {128, 52}}), 4), solid(leather));
    r.fill(stroke(curve(at(54, 150), at(84, 160), at(112, 150)), 5), solid(leather));
    r.fill(circle(kGearBitRing.x, kGearBitRing.y, 6), solid(buckle));
    r.fill(circle(kGearBitRing.x, kGearBitRing.y, 3.6), body);
    return r.opaquePicture();
}

// Each gear piece in a variant's colour, cut to its picture.
Raster gearRaster(const GearPlace& place) { return Raster(place.w, place.h); }

// Gear 2: a bandage on each foreleg's cannon, the near one wound in bands with a little shine.
KitPicture stableWrapsPicture(Colourf c) {
    const GearFrame at = stableFrameOf(kWrapsPlace);
    Raster r = gearRaster(kWrapsPlace);
    const auto wrap = [&](double x0, double x1, double top, double width, double dark) {
        const Colourf base = shade(c, -dark);
        r.fill(limb(at(x0, top), at(x1, 262), width, width - 1),
               verticalPaint(0, shade(base, 0.12), 90, shade(base, -0.12)));
        for (double y = top + 6; y < 257; y += 7) {
            r.fill(stroke({at(x0 - width / 2, y + 2), at(x0 + width / 2, y - 2)}, 1.2), solid(shade(base, -0.3)), 0.55);
        }
    };
    wrap(222, 224, 236, 17, 0.3);
    wrap(176, 178, 238, 19, 0.0);
    r.fill(stroke({at(170, 244), at(171, 256)}, 2), solid(shade(c, 0.35)), 0.6);
    return r.cutOutPicture();
}

// Gear 5: the fleece roll over the noseband.
KitPicture rollPicture(Colourf c) {
    const GearFrame at = stableFrameOf(kRollPlace);
    Raster r = gearRaster(kRollPlace);
    const std::vector<Point2> path = at(curve({52, 150}, {84, 162}, {114, 150}, 12));
    r.fill(stroke(path, 17), solid(shade(c, -0.3)));
    r.fill(stroke(path, 14), verticalPaint(104, shade(c, 0.12), 126, shade(c, -0.15)));
    for (std::size_t k = 1; k + 1 < path.size(); k += 2) {
        r.fill(circle(path[k].x, path[k].y - 3, 3.2), solid(shade(c, 0.22)), 0.6);
    }
    return r.cutOutPicture();
}

// Gear 1: the hood, knitted ear covers over both ears and a cap over the crown and the
// forehead with the eye left free.
KitPicture stableHoodPicture(Colourf c) {
    const GearFrame at = stableFrameOf(kHoodPlace);
    Raster r = gearRaster(kHoodPlace);
    const Colourf edge = shade(c, -0.35);
    const Paint knit = [c](double x, double y) {
        return shade(c, 0.06 * std::sin(x * 0.9) * std::sin(y * 0.9) - 0.05);
    };
    r.fill(polygon(smoothLoop(at({{119, 48}, {121, 22}, {134, 14}, {144, 44}}), 6)), solid(edge));
    r.fill(polygon(smoothLoop(at({{122, 46}, {124, 24}, {133, 18}, {140, 42}}), 6)), knit);
    const Shape cap =
        intersection(polygon(smoothLoop(at(headOutline()), 6)),
                     polygon(at({{60, 60}, {132, 30}, {170, 60}, {160, 104}, {118, 104}, {88, 100}, {60, 96}})));
    r.fill(grown(cap, 1.5), solid(edge));
    r.fill(cap, knit);
    r.fill(polygon(smoothLoop(at({{100, 50}, {91, 16}, {110, 20}, {116, 48}}), 6)), solid(edge));
    r.fill(polygon(smoothLoop(at({{102, 48}, {94, 20}, {108, 23}, {113, 46}}), 6)), knit);
    // The eye hole, edged.
    r.fill(ellipse(kGearEye.x - at.ox, kGearEye.y - at.oy, 13, 10, -20), solid(edge));
    r.fill(ellipse(kGearEye.x - at.ox, kGearEye.y - at.oy, 11, 8.5, -20), solid(rgb(24, 16, 14)));
    r.fill(circle(kGearEye.x - at.ox - 3, kGearEye.y - at.oy - 2.5, 1.8), solid(rgb(236, 232, 226)));
    r.fill(stroke(at(curve({70, 98}, {110, 104}, {156, 100})), 2.4), solid(edge));
    return r.cutOutPicture();
}

// Gear 3: fleece strips along the cheek straps of the bridle.
KitPicture cheekPicture(Colourf c) {
    const GearFrame at = stableFrameOf(kCheekPlace);
    Raster r = gearRaster(kCheekPlace);
    const std::vector<Point2> strap = at({{124, 96}, {112, 124}, {98, 150}, {84, 174}});
    r.fill(stroke(strap, 13), solid(shade(c, -0.3)));
    r.fill(stroke(strap, 10), solid(c));
    for (std::size_t k = 0; k + 1 < strap.size(); ++k) {
        for (int j = 1; j < 4; ++j) {
            const double t = j / 4.0;
            const Point2 q{strap[k].x + (strap[k + 1].x - strap[k].x) * t,
                           strap[k].y + (strap[k + 1].y - strap[k].y) * t};
            r.fill(circle(q.x - 1, q.y - 1, 2.6), solid(shade(c, 0.2)), 0.55);
        }
    }
    return r.cutOutPicture();
}

// Gear 4: the blinker's cup round the back of the eye on its strap.
KitPicture stableBlinkersPicture(Colourf c) {
    const GearFrame at = stableFrameOf(kBlinkersPlace);
    Raster r = gearRaster(kBlinkersPlace);
    const Colourf edge = shade(c, -0.4);
    r.fill(stroke(at({{78, 80}, {132, 60}}), 5), solid(edge));
    r.fill(ellipse(kGearEye.x + 6 - at.ox, kGearEye.y - at.oy, 16, 13, -20), solid(edge));
    r.fill(ellipse(kGearEye.x + 6 - at.ox, kGearEye.y - at.oy, 13.5, 10.5, -20),
           radialPaint(kGearEye.x + 2 - at.ox, kGearEye.y - 4 - at.oy, 20, shade(c, 0.2), shade(c, -0.2)));
    // Only the front of the eye looks out past the cup.
    r.fill(ellipse(kGearEye.x - 2 - at.ox, kGearEye.y - at.oy, 7, 6, -20), solid(rgb(24, 16, 14)));
    r.fill(circle(kGearEye.x - 5 - at.ox, kGearEye.y - 2.5 - at.oy, 1.6), solid(rgb(236, 232, 226)));
    return r.cutOutPicture();
}

KitPicture ratingBarPicture() {
    Art art(76, 16);
    art.fill(0, 0, 76, 16, Rgb{92, 70, 46});
    art.bevel(0, 0, 76, 16, Rgb{60, 44, 28}, Rgb{170, 140, 100});
    return art.picture();
}

KitPicture valueStripPicture() {
    Art art(329, 32);
    art.fill(0, 0, 329, 32, darker(kStablePaper, 0.08));
    art.texture(0, 0, 329, 32, "parchment", 537);
    return art.picture();
}

}  // namespace

KitPicture workoutBackdropPicture() {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(120, 88, 58), 512, rgb(84, 58, 38)));
    for (int y = 0; y < 512; y += 32) r.fill(roundedRect(0, y, 800, 1, 0), solid(rgb(60, 40, 26)), 0.6);
    KitPicture base = r.opaquePicture();
    Art art(800, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 800; ++x) art.set(x, y, static_cast<qv::Colour>(base.pixels[static_cast<std::size_t>(y) * 800 + x]));
    }
    art.texture(0, 0, 800, 512, "wood", 118);
    // The training board at the lower left: the day's sheet pinned to the wall.
    art.fill(24, 312, 256, 184, kStablePaper);
    art.texture(26, 314, 252, 180, "parchment", 119);
    art.bevel(24, 312, 256, 184, lighter(kStablePaper, 0.4), darker(kStablePaper, 0.4));
    art.text(40, 324, sjis("追い切り"), kStableInk, &kStableInkShadow);
    stableRule(art, 40, 346, 224);
    art.text(40, 356, sjis("坂路・芝コース  1000m"), kStableInk, &kStableInkShadow, 12);
    art.text(40, 376, sjis("右クリックで走りを飛ばせます"), kStableInk, &kStableInkShadow, 12);
    art.fill(148, 306, 8, 8, Rgb{200, 40, 40});
    // The lower band under the info panel.
    art.fill(296, 392, 488, 104, Rgb{70, 48, 30});
    art.bevel(296, 392, 488, 104, Rgb{50, 34, 20}, Rgb{140, 104, 70});
    art.text(312, 404, sjis("調教タイムは最後の1000mから"), Rgb{236, 224, 196}, nullptr, 12);
    art.text(312, 424, sjis("５Ｆ・３Ｆ・１Ｆを計っています"), Rgb{236, 224, 196}, nullptr, 12);
    return art.picture();
}

KitPicture raceGearDialogPicture() {
    Art art(464, 320);
    stableCard(art, 123);
    stableWell(art, 17, 12, 324, 263);
    stableLabel(art, 338, 208, "種類を選び、", 12);
    stableLabel(art, 338, 224, "下の馬具を", 12);
    stableLabel(art, 338, 240, "選んでください", 12);
    stableWell(art, 19, 270, 333, 36);
    return art.picture();
}

KitPicture horseNotesPicture() {
    Art art(464, 216);
    stableCard(art, 170);
    // The title band carries the horse's name in white.
    art.fill(8, 8, 376, 40, kBand);
    art.bevel(8, 8, 376, 40, lighter(kBand, 0.3), darker(kBand, 0.4));
    stableLabel(art, 24, 56, "スピード");
    stableLabel(art, 208, 56, "スタミナ");
    stableLabel(art, 24, 80, "瞬発力");
    stableLabel(art, 208, 80, "勝負根性");
    stableRule(art, 16, 103, 380);
    stableLabel(art, 24, 120, "成長型");
    stableLabel(art, 200, 120, "印");
    stableLabel(art, 288, 120, "気性");
    stableRule(art, 16, 151, 380);
    stableLabel(art, 24, 154, "メモ", 12);
    return art.picture();
}

void addStablePictures(std::map<int, KitPicture>& drawn) {
    // The gear pictures in the order the portrait reads them: gear 2 from 54, gear 5 at 62-69
    // (63 plain, the others in the hood's colour: 61 + gear 1), gear 1 from 70, gear 3 from 78,
    // gear 4 from 86.
    for (int v = 0; v < 8; ++v) drawn[54 + v] = stableWrapsPicture(kGearVariantColours[v]);
    drawn[63] = rollPicture(rgb(240, 240, 236));
    for (int v = 0; v < 8; ++v) {
        if (62 + v != 63) drawn[62 + v] = rollPicture(kGearVariantColours[v]);
    }
    for (int v = 0; v < 8; ++v) drawn[70 + v] = stableHoodPicture(kGearVariantColours[v]);
    for (int v = 0; v < 8; ++v) drawn[78 + v] = cheekPicture(kGearVariantColours[v]);
    for (int v = 0; v < 8; ++v) drawn[86 + v] = stableBlinkersPicture(kGearVariantColours[v]);
    for (int coat = 0; coat < 5; ++coat) drawn[94 + coat] = portraitPicture(coat);
    drawn[537] = valueStripPicture();
    drawn[564] = ratingBarPicture();
}

}  // namespace kit
