#include <algorithm>
#include <cmath>

#include "tools/kit/CardArt.h"
#include "tools/kit/GallopArt.h"
#include "tools/kit/HorseColours.h"
#include "tools/kit/VectorArt.h"
#include "tools/kit/WorkoutArt.h"

namespace kit {

namespace {

constexpr Rgb kPaper = kCardPaper;
constexpr Rgb kInk = kCardInk;
constexpr Rgb kInkShadow = kCardInkShadow;
constexpr Rgb kRule = kCardRule;
constexpr Rgb kBand{36, 84, 58};

void card(Art& art, std::uint32_t seed) { drawCard(art, seed); }

void label(Art& art, int x, int y, const char* text, int size = 16) { art.text(x, y, sjis(text), kInk, &kInkShadow, size); }

void rule(Art& art, int x, int y, int w) {
    art.fill(x, y, w, 1, kRule);
    art.fill(x, y + 1, w, 1, lighter(kPaper, 0.6));
}

// A sunken well for the controls the window places over it.
void well(Art& art, int x, int y, int w, int h) {
    art.fill(x, y, w, h, darker(kPaper, 0.08));
    art.bevel(x, y, w, h, darker(kPaper, 0.35), lighter(kPaper, 0.5));
}

// The horse's portrait: head, neck and shoulder seen from the near side, facing left, in
// 318 x 257 with the head at the upper left where the gear sits.
KitPicture portraitPicture(int coat) {
    const Colourf c = kCoatColours[std::clamp(coat, 0, kCoatGroups - 1)];
    Raster r(318, 257);
    r.wash(verticalPaint(0, rgb(214, 226, 214), 257, rgb(176, 196, 170)));
    r.glow(200, 120, 220, 160, rgb(250, 248, 236), 0.5);
    // Shoulder and neck.
    r.fill(polygon({{120, 257}, {318, 257}, {318, 150}, {250, 70}, {170, 40}, {110, 60}, {118, 130}}),
           verticalPaint(40, shade(c, 0.12), 257, shade(c, -0.2)));
    // Mane along the crest.
    r.fill(stroke(curve({112, 40}, {200, 20}, {262, 84}, 24), 14),
           solid(kManeColours[std::clamp(coat, 0, kCoatGroups - 1)]));
    // Head pointing down to the left.
    r.fill(ellipse(92, 66, 50, 34, -30), solid(shade(c, 0.06)));
    r.fill(ellipse(50, 108, 30, 22, -50), solid(shade(c, -0.04)));
    r.fill(ellipse(34, 128, 18, 14, -40), solid(shade(c, -0.25)));  // muzzle
    r.fill(ellipse(30, 132, 4, 3), solid(rgb(20, 16, 14)));          // nostril
    r.fill(ellipse(70, 62, 7, 6), solid(rgb(20, 16, 14)));           // eye
    r.fill(ellipse(68, 60, 2, 2), solid(rgb(240, 240, 240)));
    r.fill(polygon({{100, 26}, {112, 2}, {120, 30}}), solid(shade(c, -0.1)));  // ears
    r.fill(polygon({{118, 30}, {132, 8}, {136, 38}}), solid(shade(c, -0.2)));
    // Bridle.
    r.fill(stroke({{60, 104}, {110, 38}}, 4), solid(rgb(60, 34, 20)));
    r.fill(stroke({{38, 114}, {76, 96}}, 4), solid(rgb(60, 34, 20)));
    r.fill(circle(44, 118, 4), solid(rgb(200, 200, 196)));
    return r.opaquePicture();
}

// One gear piece in variant v (0-7), drawn on a transparent 48 x 32 tile.
KitPicture gearPicture(int kind, int v) {
    Raster r(48, 32);
    const Colourf c = kGearVariantColours[v];
    const Colourf edge = shade(c, -0.35);
    switch (kind) {
        case 0:  // gear 2: the leg wraps
            r.fill(roundedRect(6, 2, 14, 28, 4), solid(edge));
            r.fill(roundedRect(7, 3, 12, 26, 4), solid(c));
            r.fill(roundedRect(28, 2, 14, 28, 4), solid(edge));
            r.fill(roundedRect(29, 3, 12, 26, 4), solid(c));
            break;
        case 1:  // gear 1: the ear hood
            r.fill(polygon({{4, 30}, {12, 2}, {22, 24}, {28, 4}, {40, 30}}), solid(edge));
            r.fill(polygon({{7, 28}, {13, 6}, {21, 26}, {28, 8}, {37, 28}}), solid(c));
            break;
        case 2:  // gear 3: the cheek pieces
            r.fill(roundedRect(6, 8, 36, 16, 8), solid(edge));
            r.fill(roundedRect(8, 10, 32, 12, 6), solid(c));
            break;
        default:  // gear 4: the blinkers' cups
            r.fill(ellipse(24, 16, 22, 14), solid(edge));
            r.fill(ellipse(24, 16, 19, 11), solid(c));
            r.fill(ellipse(24, 16, 9, 6), solid(shade(c, -0.5)));
            break;
    }
    return r.cutOutPicture();
}

// Gear 5, the noseband roll, worn alone (63) or over each hood variant's band (62-69 follow
// the hood's colour from 62 on).
KitPicture nosebandPicture(Colourf c) {
    Raster r(48, 32);
    r.fill(roundedRect(2, 10, 44, 14, 7), solid(shade(c, -0.3)));
    r.fill(roundedRect(4, 12, 40, 10, 5), solid(c));
    for (int x = 8; x < 44; x += 6) r.fill(stroke({{double(x), 13}, {double(x) - 2, 21}}, 1), solid(shade(c, -0.15)));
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
    art.fill(0, 0, 329, 32, darker(kPaper, 0.08));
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
    art.fill(24, 312, 256, 184, kPaper);
    art.texture(26, 314, 252, 180, "parchment", 119);
    art.bevel(24, 312, 256, 184, lighter(kPaper, 0.4), darker(kPaper, 0.4));
    art.text(40, 324, sjis("追い切り"), kInk, &kInkShadow);
    rule(art, 40, 346, 224);
    art.text(40, 356, sjis("坂路・芝コース  1000m"), kInk, &kInkShadow, 12);
    art.text(40, 376, sjis("右クリックで走りを飛ばせます"), kInk, &kInkShadow, 12);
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
    card(art, 123);
    well(art, 17, 12, 324, 263);
    label(art, 338, 208, "種類を選び、", 12);
    label(art, 338, 224, "下の馬具を", 12);
    label(art, 338, 240, "選んでください", 12);
    well(art, 19, 270, 333, 36);
    return art.picture();
}

KitPicture horseNotesPicture() {
    Art art(464, 216);
    card(art, 170);
    // The title band carries the horse's name in white.
    art.fill(8, 8, 376, 40, kBand);
    art.bevel(8, 8, 376, 40, lighter(kBand, 0.3), darker(kBand, 0.4));
    label(art, 24, 56, "スピード");
    label(art, 208, 56, "スタミナ");
    label(art, 24, 80, "瞬発力");
    label(art, 208, 80, "勝負根性");
    rule(art, 16, 103, 380);
    label(art, 24, 120, "成長型");
    label(art, 200, 120, "印");
    label(art, 288, 120, "気性");
    rule(art, 16, 151, 380);
    label(art, 24, 154, "メモ", 12);
    return art.picture();
}

void addStablePictures(std::map<int, KitPicture>& drawn) {
    // 54-61 leg wraps, 62 noseband over hood 1 ... : the gear pictures in the order the
    // portrait reads them (gear 2 from 54, gear 5 at 61-69, gear 1 from 70, gear 3 from 78,
    // gear 4 from 86).
    for (int v = 0; v < 8; ++v) drawn[54 + v] = gearPicture(0, v);
    drawn[63] = nosebandPicture(rgb(236, 236, 232));
    for (int v = 0; v < 8; ++v) {
        if (62 + v != 63 && 62 + v < 70) drawn[62 + v] = nosebandPicture(kGearVariantColours[v]);
    }
    for (int v = 0; v < 8; ++v) drawn[70 + v] = gearPicture(1, v);
    for (int v = 0; v < 8; ++v) drawn[78 + v] = gearPicture(2, v);
    for (int v = 0; v < 8; ++v) drawn[86 + v] = gearPicture(3, v);
    for (int coat = 0; coat < 5; ++coat) drawn[94 + coat] = portraitPicture(coat);
    drawn[537] = valueStripPicture();
    drawn[564] = ratingBarPicture();
}

}  // namespace kit
