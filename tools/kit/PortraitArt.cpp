/*
 * Builds a portrait picture for a face number in three steps: who the face belongs to, what that
 * person looks like, and the painting itself. faceCastOf goes through the world's tables once and
 * records traits for the faces they name; facePicture looks a key up in that cast, or gets
 * invented traits for it, and makeLook turns the traits into a Look. The look comes from dice
 * seeded by the person's number, so the same traits give the same picture on every run. The draw
 * functions share one Raster and paint from back to front, so their order decides what covers
 * what. Coordinates are fixed around the centre line kCx, with y growing downwards.
 */
#include "tools/kit/PortraitArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

// --- Who wears which face ------------------------------------------------------------------

void claim(FaceCast& cast, int face, FaceTraits traits) {
    // The first claim on a face wins and later ones are dropped without a message, so the order of
    // the calls in faceCastOf is an order of priority. Numbers outside 0 to kFaceCount - 1 are
    // dropped as well.
    if (face < 0 || face >= kFaceCount || cast.count(face) != 0) return;
    // A negative person means the face is its own person. Callers pass another number only when
    // several faces must show the same one.
    if (traits.person < 0) traits.person = face;
    cast[face] = traits;
}

// --- Drawing helpers -----------------------------------------------------------------------

constexpr double kCx = 120;

// A repeatable stream of chances: each draw hashes the seed with a running counter. Because the
// counter moves on with every draw, adding, removing or reordering one changes all the draws after
// it, and with them the existing portraits.
struct Dice {
    std::uint32_t seed;
    std::uint32_t n = 0;
    // Keeps 24 bits of the hash and divides by 2 to the 24th, so the result runs from 0 up to but
    // not including 1.
    double unit() { return (artHash(seed, n++, 0x51u) & 0xFFFFFF) / 16777216.0; }
    // Gives 0 to k - 1, and k must be above zero. With k = 5 a unit of 0.5 gives 2.5, cut down to
    // 2.
    int pick(int k) { return static_cast<int>(unit() * k) % k; }
    bool chance(double p) { return unit() < p; }
    double range(double a, double b) { return a + (b - a) * unit(); }
};

// Uses up one draw whatever the length of the list. The list must not be empty, since pick would
// then divide by zero.
Colourf pickColour(Dice& d, const std::vector<Colourf>& colours) { return colours[static_cast<std::size_t>(d.pick(static_cast<int>(colours.size())))]; }

// Everything the draw functions need to know of a person beyond the traits. makeLook fills it
// once, and the drawing only reads it, so the separate layers agree on widths, colours and styles.
struct Look {
    int age = 30;
    Colourf skin, hair, eyes, lips;
    // 0 to 4 are drawn for both sexes but mean different cuts for men and women; 5 is set only for
    // older men. drawHairBack and drawHairFront both switch on it and must be changed together.
    int hairStyle = 0;
    int mouth = 0;
    bool glasses = false, moustache = false, stubble = false, hat = false;
    // Factors around 1 on the drawing's base measures, except browTilt, which is an offset in
    // pixels.
    double faceWidth = 1.0, jawWidth = 1.0, eyeGap = 1.0, eyeSize = 1.0, browTilt = 0;
    // cloth2 is filled and read for jockeys only, while shirt and accent are filled for the other
    // roles and stay at their defaults for jockeys.
    Colourf cloth, cloth2, accent, shirt;
    int pattern = 0;
};

const Colourf kPortraitOutline = rgb(58, 38, 44);

// Draws the look in a fixed order from dice seeded by t.person, not by the face number. Two faces
// with the same person, role, sex and abroad flag therefore get the same features. The season is
// read only in the clothes at the end, so it can't disturb the face.
Look makeLook(const FaceTraits& t) {
    // The unsigned product wraps around, which spreads neighbouring person numbers over distant
    // seeds.
    Dice d{static_cast<std::uint32_t>(t.person) * 2654435761u + 17u};
    Look l;
    // Age by calling.
    switch (t.role) {
        // The cast cuts off the fraction, so the upper bound is never reached: a jockey is 19 to
        // 43 years old.
        case FaceRole::Jockey: l.age = static_cast<int>(d.range(19, 44)); break;
        case FaceRole::Trainer: l.age = static_cast<int>(d.range(38, 72)); break;
        case FaceRole::Owner: l.age = static_cast<int>(d.range(42, 76)); break;
        case FaceRole::FarmManager: l.age = static_cast<int>(d.range(30, 68)); break;
        case FaceRole::Friend: l.age = static_cast<int>(d.range(24, 34)); break;
        case FaceRole::Secretary: l.age = static_cast<int>(d.range(22, 28)); break;
        case FaceRole::Anyone: l.age = static_cast<int>(d.range(20, 70)); break;
    }
    // Abroad only widens the choice of skin, hair and eye colours; the shapes further down are
    // drawn alike for both branches.
    if (t.abroad) {
        l.skin = pickColour(d, {rgb(250, 214, 196), rgb(244, 204, 180), rgb(232, 186, 150), rgb(198, 146, 110), rgb(150, 100, 72),
                                rgb(252, 222, 206)});
        l.hair = pickColour(d, {rgb(222, 186, 110), rgb(150, 96, 52), rgb(96, 60, 36), rgb(168, 78, 40), rgb(40, 30, 28),
                                rgb(200, 160, 96)});
        l.eyes = pickColour(d, {rgb(70, 120, 170), rgb(80, 130, 90), rgb(96, 64, 40), rgb(60, 90, 140)});
    } else {
        l.skin = pickColour(d, {rgb(252, 224, 200), rgb(246, 212, 184), rgb(240, 202, 170), rgb(250, 218, 192)});
        l.hair = pickColour(d, {rgb(36, 30, 34), rgb(52, 40, 40), rgb(74, 52, 44), rgb(28, 26, 36)});
        // Three women in ten of this branch swap the dark hair for a brown one. The extra draws
        // happen only for women, so sex also shifts the dice for what follows.
        if (t.sex == 1 && d.chance(0.3)) l.hair = pickColour(d, {rgb(110, 70, 46), rgb(132, 88, 56)});
        l.eyes = pickColour(d, {rgb(70, 46, 36), rgb(56, 40, 34), rgb(86, 58, 40)});
    }
    // A weathered skin for those who work outdoors. It has to come before the lips, because a
    // man's lips are shaded from l.skin.
    if (t.role == FaceRole::FarmManager) l.skin = shade(blend(l.skin, rgb(200, 140, 100), 0.35), -0.05);
    // Grey with the years.
    const double grey = std::clamp((l.age - 45) / 25.0, 0.0, 0.85);
    // Greying starts after 45 and stops at 0.85, so some of the own colour stays. At 60 the share
    // is 15 / 25 = 0.6 for a man and half that, 0.3, for a woman; the cap is reached from 67 on.
    l.hair = blend(l.hair, rgb(196, 194, 198), grey * (t.sex == 1 ? 0.5 : 1.0));
    l.lips = t.sex == 1 ? pickColour(d, {rgb(214, 96, 110), rgb(226, 120, 120), rgb(200, 90, 100)}) : shade(l.skin, -0.35);
    l.hairStyle = d.pick(5);
    // Overrides the style just drawn instead of replacing that draw. Only men over 55 can get
    // style 5, and the back and front hair both rely on it never reaching a woman.
    if (t.sex == 0 && l.age > 55 && d.chance(0.45)) l.hairStyle = 5;  // thinning on top
    l.mouth = d.pick(3);
    l.faceWidth = d.range(0.94, 1.06);
    l.jawWidth = d.range(0.9, 1.08) * (t.sex == 1 ? 0.94 : 1.0);
    l.eyeGap = d.range(0.94, 1.06);
    l.eyeSize = d.range(0.9, 1.1) * (t.sex == 1 ? 1.12 : 1.0);
    l.browTilt = d.range(-2, 2.5);
    const bool formal = t.role == FaceRole::Owner || t.role == FaceRole::Trainer;
    // The role is tested before the dice, so jockeys use no draw here. They wear goggles on the
    // cap instead, painted by drawHeadgear.
    l.glasses = t.role != FaceRole::Jockey && d.chance(formal ? 0.22 : 0.1);
    l.moustache = t.sex == 0 && l.age > 40 && t.role != FaceRole::Jockey && d.chance(formal ? 0.25 : 0.12);
    l.stubble = t.sex == 0 && t.role == FaceRole::FarmManager && d.chance(0.35);
    // At most one of the two chances is rolled, as a person has one role; for other roles hat
    // stays false. The jockey's cap doesn't depend on this flag.
    l.hat = (t.role == FaceRole::FarmManager && d.chance(0.45)) || (t.role == FaceRole::Trainer && d.chance(0.25));
    // Chooses one of five designs for a jockey's silks, 4 being plain. For a trainer the same
    // number decides on a tie, and the other roles ignore it.
    l.pattern = d.pick(5);
    // Clothes by calling.
    const std::vector<Colourf> silks = {rgb(200, 40, 50),  rgb(40, 80, 180),  rgb(250, 200, 40), rgb(30, 140, 80),
                                        rgb(240, 240, 240), rgb(120, 50, 150), rgb(240, 120, 30), rgb(30, 30, 40),
                                        rgb(230, 110, 160), rgb(60, 170, 200)};
    switch (t.role) {
        case FaceRole::Jockey:
            l.cloth = pickColour(d, silks);
            // Draws again until the second colour differs from the first in at least one channel,
            // or hoops and halves would look plain. The loop can end only because the list holds
            // more than one distinct colour.
            do {
                l.cloth2 = pickColour(d, silks);
            } while (l.cloth2.r == l.cloth.r && l.cloth2.g == l.cloth.g && l.cloth2.b == l.cloth.b);
            break;
        case FaceRole::Trainer:
            l.cloth = pickColour(d, {rgb(44, 62, 100), rgb(60, 90, 70), rgb(96, 96, 104), rgb(120, 90, 60), rgb(70, 60, 90)});
            l.shirt = pickColour(d, {rgb(245, 245, 240), rgb(210, 226, 245), rgb(236, 226, 200)});
            l.accent = pickColour(d, {rgb(160, 40, 50), rgb(40, 60, 120), rgb(200, 160, 60)});
            break;
        case FaceRole::Owner:
            l.cloth = pickColour(d, {rgb(50, 54, 70), rgb(36, 40, 60), rgb(88, 70, 60), rgb(70, 72, 80), rgb(110, 40, 50)});
            l.shirt = pickColour(d, {rgb(248, 248, 246), rgb(230, 236, 250)});
            l.accent = pickColour(d, {rgb(170, 30, 40), rgb(40, 70, 150), rgb(200, 150, 40), rgb(40, 110, 70), rgb(120, 40, 110)});
            break;
        case FaceRole::FarmManager:
            l.cloth = pickColour(d, {rgb(96, 110, 64), rgb(70, 96, 140), rgb(140, 100, 60), rgb(150, 60, 50)});
            l.shirt = pickColour(d, {rgb(220, 90, 80), rgb(90, 120, 190), rgb(230, 220, 190)});
            l.accent = pickColour(d, {rgb(200, 60, 60), rgb(60, 100, 170), rgb(240, 240, 230)});
            break;
        case FaceRole::Friend:
        case FaceRole::Anyone:
            l.cloth = pickColour(d, {rgb(90, 130, 180), rgb(190, 90, 80), rgb(230, 200, 120), rgb(110, 150, 110), rgb(150, 120, 180),
                                     rgb(240, 236, 226)});
            l.shirt = pickColour(d, {rgb(250, 250, 250), rgb(200, 220, 240)});
            l.accent = pickColour(d, {rgb(240, 240, 250), rgb(250, 210, 120)});
            break;
        case FaceRole::Secretary: {
            // Each secretary keeps her own suit all year; summer leaves the jacket off for a
            // blouse of her colours, winter adds a scarf to it.
            struct Wardrobe {
                Colourf jacket, blouse, summer, scarf;
            };
            static const Wardrobe wardrobes[2] = {
                {rgb(58, 78, 132), rgb(252, 252, 250), rgb(182, 214, 244), rgb(245, 236, 220)},
                {rgb(214, 118, 138), rgb(252, 246, 236), rgb(250, 224, 150), rgb(132, 44, 66)},
            };
            // A wardrobe of 1 takes the second set and any other value the first, so an unexpected
            // index can't read past the table.
            const Wardrobe& w = wardrobes[t.wardrobe == 1 ? 1 : 0];
            // No dice are used for a secretary's clothes. Season 1 swaps the jacket colour for the
            // summer blouse and season 3 makes the accent the scarf's colour; otherwise the accent
            // is the gold of the brooch.
            l.cloth = t.season == 1 ? w.summer : w.jacket;
            l.shirt = w.blouse;
            l.accent = t.season == 3 ? w.scarf : rgb(236, 200, 90);
            break;
        }
    }
    return l;
}

// Fills a shape over its outline.
void part(Raster& r, const Shape& s, const Paint& p, double outline = 1.7) {
    // The grown copy goes down first and the shape covers its middle, leaving a dark rim as wide
    // as outline. A part painted later also hides the rim of the earlier one where they overlap.
    r.fill(grown(s, outline), solid(kPortraitOutline));
    r.fill(s, p);
}

// Returns a paint that shades a colour by its position around (cx, cy); reach sets how far from
// that centre the bands of light and shade lie. The paint keeps copies of its values, so it can
// outlive the call.
Paint portraitLit(Colourf c, double cx, double cy, double reach) {
    // Light from the upper left: the far side of a shape falls into shade.
    auto smooth = [](double e0, double e1, double v) {
        // An eased step: 0 up to e0, 1 from e1 on, and a smooth rise between them. The two edges
        // must differ.
        const double k = std::clamp((v - e0) / (e1 - e0), 0.0, 1.0);
        return k * k * (3 - 2 * k);
    };
    return [=](double x, double y) {
        // Distance along a slanted axis to the lower right, in units of reach. With centre (120,
        // 210) and reach 90, the point (150, 210) gives 30 * 0.85 / 90 = 0.28 and keeps the plain
        // colour, while (170, 210) gives 0.47 and lies fully in shade.
        const double t = ((x - cx) * 0.85 + (y - cy) * 0.3) / reach;
        // The narrow ranges give three flat tones with soft edges rather than one long gradient:
        // lighter below -0.75, the colour itself in the middle, darker above 0.42.
        const Colourf base = blend(shade(c, 0.06), c, smooth(-0.75, -0.45, t));
        return blend(base, shade(c, -0.15), smooth(0.3, 0.42, t));
    };
}

// --- The figure ------------------------------------------------------------------------------

void drawBody(Raster& r, const FaceTraits& t, const Look& l) {
    // The ellipse makes the slope of the shoulders, its top at 232 - 62 = 170, and the rectangle
    // carries the chest down past it.
    const Shape shoulders = combined(ellipse(kCx, 232, 112, 62), roundedRect(kCx - 112, 222, 224, 80, 20));
    const Colourf cloth = l.cloth;
    // The jacket or the silks.
    if (t.role == FaceRole::Jockey) {
        // Picks the colour of the design at each point first and then lights it, so the shade runs
        // across the pattern unbroken. The paint refers to l, so it must not be kept after
        // drawBody returns.
        Paint silks = [&, cloth](double x, double y) {
            Colourf c = cloth;
            switch (l.pattern) {
                // Bands 11 pixels high from y 170 down: y 175 leaves 5 and takes the first colour,
                // y 185 leaves 15 and takes the second.
                case 0: c = std::fmod(y - 170, 22) < 11 ? cloth : l.cloth2; break;                  // hoops
                // The distance from the centre line mirrors the stripes. The added 6 makes the
                // middle one 12 wide, from 6 left to 6 right of the centre.
                case 1: c = std::fmod(std::abs(x - kCx) + 6, 24) < 12 ? cloth : l.cloth2; break;    // stripes
                // A diagonal band running down to the right through (120, 205), the points where
                // the two terms differ by less than 13.
                case 2: c = std::abs((x - kCx) * 0.9 - (y - 205)) < 13 ? l.cloth2 : cloth; break;  // sash
                case 3: c = x < kCx ? cloth : l.cloth2; break;                                       // halves
                default: break;                                                                      // plain
            }
            return portraitLit(c, kCx, 210, 90)(x, y);
        };
        part(r, shoulders, silks);
        // Sleeves' seams and the round collar.
        r.fill(stroke(curve({kCx - 72, 240}, {kCx - 80, 200}, {kCx - 56, 178}), 1.6), solid(shade(cloth, -0.35)));
        r.fill(stroke(curve({kCx + 72, 240}, {kCx + 80, 200}, {kCx + 56, 178}), 1.6), solid(shade(cloth, -0.35)));
        // Cutting the ellipse off above its centre at y 172 leaves the lower half, which reads as
        // a round collar.
        part(r, intersection(ellipse(kCx, 172, 30, 14), roundedRect(kCx - 40, 172, 80, 30, 4)), solid(l.cloth2), 1.4);
        // Silks have no jacket, shirt or tie, so a jockey skips the rest.
        return;
    }
    Colourf body = cloth;
    if (t.role == FaceRole::Secretary && t.season == 1) body = l.cloth;  // a blouse alone in summer
    part(r, shoulders, portraitLit(body, kCx, 210, 90));
    // Decides between a jacket open over a shirt and a closed top. Male friends, faces of role
    // Anyone and the secretary in summer get the closed one.
    const bool openFront = t.role == FaceRole::Trainer || t.role == FaceRole::Owner || t.role == FaceRole::FarmManager ||
                           (t.role == FaceRole::Secretary && t.season != 1) || (t.role == FaceRole::Friend && t.sex == 1);
    if (openFront) {
        // The shirt or blouse in the V of the jacket.
        part(r, polygon({{kCx - 24, 168}, {kCx + 24, 168}, {kCx + 4, 240}, {kCx - 4, 240}}),
             portraitLit(l.shirt, kCx, 200, 40), 1.3);
        if (t.role == FaceRole::FarmManager) {
            // A checked shirt.
            for (int i = -2; i <= 2; ++i) r.fill(stroke({{kCx + i * 7.0, 170}, {kCx + i * 3.0, 230}}, 1.2), solid(shade(l.shirt, -0.3)), 0.6);
            // These rows are all 40 pixels wide although the V narrows, and the lapels painted
            // afterwards cover their outer ends lower down.
            for (int i = 0; i < 6; ++i) r.fill(stroke({{kCx - 20, 178.0 + i * 10}, {kCx + 20, 178.0 + i * 10}}, 1.2), solid(shade(l.shirt, -0.3)), 0.5);
        }
        // Male owners always wear a tie, male trainers only for patterns 0 to 2, which is three
        // out of five. The knot comes after the tie so that it lies on top.
        if (t.sex == 0 && (t.role == FaceRole::Owner || (t.role == FaceRole::Trainer && l.pattern < 3))) {
            part(r, polygon({{kCx - 6, 180}, {kCx + 6, 180}, {kCx + 9, 232}, {kCx, 240}, {kCx - 9, 232}}),
                 portraitLit(l.accent, kCx, 210, 20), 1.2);
            part(r, polygon({{kCx - 8, 171}, {kCx + 8, 171}, {kCx + 5, 182}, {kCx - 5, 182}}), solid(shade(l.accent, -0.1)), 1.2);
        }
        // Shirt collar points, then the lapels.
        part(r, polygon({{kCx - 20, 166}, {kCx - 2, 178}, {kCx - 14, 186}}), solid(l.shirt), 1.1);
        part(r, polygon({{kCx + 20, 166}, {kCx + 2, 178}, {kCx + 14, 186}}), solid(l.shirt), 1.1);
        const Colourf lapel = shade(body, -0.1);
        part(r, polygon({{kCx - 27, 168}, {kCx - 8, 234}, {kCx - 20, 240}, {kCx - 34, 196}, {kCx - 46, 186}}),
             portraitLit(lapel, kCx, 200, 60), 1.4);
        part(r, polygon({{kCx + 27, 168}, {kCx + 8, 234}, {kCx + 20, 240}, {kCx + 34, 196}, {kCx + 46, 186}}),
             portraitLit(lapel, kCx, 200, 60), 1.4);
        if (t.sex == 1) {
            // A fine necklace.
            for (int i = 0; i < 11; ++i) {
                // Angles from 0.15 to 0.85 of a half turn, where the sine is positive, so the
                // beads hang in an arc below y 166. The middle one, i = 5, falls at a quarter
                // turn, at (120, 182).
                const double a = 3.14159 * (0.15 + 0.07 * i);
                r.fill(circle(kCx + 20 * std::cos(a), 166 + 16 * std::sin(a), 1.9), solid(rgb(250, 246, 236)));
            }
        }
    } else {
        // A round neck or a blouse collar.
        part(r, intersection(ellipse(kCx, 170, 27, 13), roundedRect(kCx - 40, 170, 80, 30, 4)),
             portraitLit(shade(body, -0.15), kCx, 176, 30), 1.4);
        if (t.role == FaceRole::Secretary || t.sex == 1) {
            part(r, polygon({{kCx, 178}, {kCx - 24, 170}, {kCx - 32, 184}, {kCx - 6, 188}}), solid(l.shirt), 1.2);
            part(r, polygon({{kCx, 178}, {kCx + 24, 170}, {kCx + 32, 184}, {kCx + 6, 188}}), solid(l.shirt), 1.2);
        }
    }
    // Painted after the blouse and lapels so that the scarf lies over them. Season 3 is also the
    // case in which makeLook put the scarf's colour into l.accent.
    if (t.role == FaceRole::Secretary && t.season == 3) {
        // A knitted scarf round the neck, its end hanging in front.
        part(r, roundedRect(kCx - 36, 156, 72, 24, 11), portraitLit(l.accent, kCx, 166, 30), 1.5);
        part(r, roundedRect(kCx + 6, 168, 20, 68, 6), portraitLit(l.accent, kCx + 14, 200, 20), 1.5);
        // The sum of the channels tells a pale scarf from a dark one, so the stripes contrast: red
        // on pale, cream on dark.
        const Colourf stripe = l.accent.r + l.accent.g + l.accent.b > 1.8 ? rgb(170, 40, 60) : rgb(245, 236, 220);
        for (int i = 0; i < 4; ++i) r.fill(stroke({{kCx + 7, 190.0 + i * 12}, {kCx + 25, 190.0 + i * 12}}, 2.2), solid(stripe), 0.8);
    }
    // The brooch uses the same accent field, so it is left out when that holds the scarf's colour.
    if (t.role == FaceRole::Secretary && t.season != 3) {
        // A small ribbon or brooch.
        part(r, circle(kCx - 42, 204, 4.5), solid(l.accent), 1.2);
    }
}

// Paints the hair that shows behind the head and neck, and so must run before drawBody and
// drawPortraitHead. The shoulders then hide the lower ends of long hair: 56 pixels from the centre
// they begin at about y 178, while the hair runs on to 206.
void drawHairBack(Raster& r, const FaceTraits& t, const Look& l, double fw) {
    if (t.sex == 1) {
        const Shape top = ellipse(kCx, 88, 50 * fw, 53);
        if (l.hairStyle == 1 || l.hairStyle == 3) {
            // Long hair falling past the shoulders, its ends curling in.
            std::vector<Point2> fall = curve({kCx - 50 * fw, 90}, {kCx - 64, 150}, {kCx - 56, 206}, 10);
            const std::vector<Point2> ends = curve({kCx - 56, 206}, {kCx, 222}, {kCx + 56, 206}, 10);
            const std::vector<Point2> rise = curve({kCx + 56, 206}, {kCx + 64, 150}, {kCx + 50 * fw, 90}, 10);
            // Each curve begins at the point where the last one ended, so its first point is
            // skipped to keep the joint from appearing twice in the polygon.
            fall.insert(fall.end(), ends.begin() + 1, ends.end());
            fall.insert(fall.end(), rise.begin() + 1, rise.end());
            part(r, combined(top, polygon(fall)), portraitLit(l.hair, kCx, 120, 70));
        } else if (l.hairStyle == 4) {
            // Hair worn up needs only a narrow rim behind the head; drawHairFront adds the bun.
            part(r, ellipse(kCx, 88, 46 * fw, 49), portraitLit(l.hair, kCx, 80, 60));
        } else {
            part(r, combined(top, roundedRect(kCx - 50 * fw, 88, 100 * fw, 62, 20)), portraitLit(l.hair, kCx, 100, 60));
        }
    } else if (l.hairStyle != 5) {
        // Men get a cap slightly wider than the skull. Style 5 gets nothing, as the hair is thin
        // on top and drawHairFront paints only its sides.
        part(r, ellipse(kCx, 86, 46 * fw, 48), portraitLit(l.hair, kCx, 80, 60));
    }
}

// Joins a cranium from y 38 to 138 with a narrower jaw that reaches y 149. Since the two widths
// are drawn separately, a broad skull can go with a slim chin.
Shape portraitHeadShape(const Look& l) {
    return combined(ellipse(kCx, 88, 43 * l.faceWidth, 50), ellipse(kCx, 112, 34 * l.jawWidth, 37));
}

// Goes from neck to ears to head, because the head must cover the top of the neck and the inner
// part of the ears. The features come later in drawFace.
void drawPortraitHead(Raster& r, const FaceTraits& t, const Look& l) {
    const double fw = l.faceWidth;
    // Neck with the chin's shadow.
    part(r, roundedRect(kCx - 18, 128, 36, 50, 12), portraitLit(l.skin, kCx, 150, 30));
    r.fill(ellipse(kCx, 146, 22, 12), solid(shade(l.skin, -0.2)), 0.8, true);
    // Ears.
    for (int side : {-1, 1}) {
        part(r, ellipse(kCx + side * 42 * fw, 106, 8, 12, side * 8.0), solid(l.skin));
        r.fill(ellipse(kCx + side * 42.5 * fw, 106, 3.8, 7, side * 8.0), solid(shade(l.skin, -0.16)));
    }
    const Shape head = portraitHeadShape(l);
    part(r, head, portraitLit(l.skin, kCx, 96, 60));
    // Cheeks.
    const double blush = t.sex == 1 ? 0.3 : (l.age < 30 ? 0.12 : 0.06);
    r.glow(kCx - 24, 120, 12, 7, rgb(240, 130, 130), blush);
    r.glow(kCx + 24, 120, 12, 7, rgb(240, 130, 130), blush);
    // Clipped to the head shape, otherwise the shadow of the beard would spill over the neck
    // beside the jaw.
    if (l.stubble) r.fill(intersection(head, roundedRect(kCx - 40, 114, 80, 40, 4)), solid(rgb(90, 96, 110)), 0.16, true);
    (void)t;
}

// Places the features on the finished head. Side is -1 for the left of the picture and 1 for the
// right, so an offset times side is mirrored, and one without it points the same way in both eyes.
void drawFace(Raster& r, const FaceTraits& t, const Look& l) {
    const double eyeY = 103, gap = 16.5 * l.eyeGap, s = l.eyeSize;
    const Colourf ink = rgb(48, 30, 34);
    for (int side : {-1, 1}) {
        const double ex = kCx + side * gap;
        // The white, the iris with its pupil and light, the upper lid.
        r.fill(ellipse(ex, eyeY, 8.2 * s, 5.6 * s), solid(rgb(252, 252, 250)));
        const Shape white = ellipse(ex, eyeY, 8.2 * s, 5.6 * s);
        // The iris and the pupil are cut to the white, so a large eyeSize can't push them over the
        // lids.
        r.fill(intersection(circle(ex + side * 0.6, eyeY + 0.4, 4.9 * s), white), verticalPaint(eyeY - 5, shade(l.eyes, -0.3), eyeY + 5, shade(l.eyes, 0.15)));
        r.fill(intersection(circle(ex + side * 0.6, eyeY + 0.4, 2.4 * s), white), solid(rgb(20, 14, 18)));
        // Not mirrored: both lights sit up and to the left, matching the light used by
        // portraitLit.
        r.fill(circle(ex - 1.6, eyeY - 1.6, 1.5 * s), solid(rgb(255, 255, 255)));
        const double lid = t.sex == 1 ? 2.6 : 2.0;
        r.fill(stroke(curve({ex - 9 * s, eyeY + 0.5}, {ex, eyeY - 8.4 * s}, {ex + 9 * s, eyeY + 0.5}), lid), solid(ink));
        if (t.sex == 1) r.fill(stroke({{ex + side * 8.2 * s, eyeY - 0.5}, {ex + side * 11 * s, eyeY - 3.2}}, 1.8), solid(ink));
        r.fill(stroke(curve({ex - 6 * s, eyeY + 5.2 * s}, {ex, eyeY + 6.6 * s}, {ex + 6 * s, eyeY + 5.2 * s}), 0.9), solid(shade(l.skin, -0.3)), 0.7);
        // The brow.
        const double by = 89 - (t.sex == 1 ? 2 : 0);
        const double thick = t.sex == 1 ? 2.0 : 3.2;
        // A positive tilt lowers the inner end and lifts the outer one a little, giving a sterner
        // look. For a man with tilt 2 the ends are at 93 and 89.9, against 91 and 90.5 with none.
        r.fill(stroke(curve({ex - side * 9, by + 2 + l.browTilt}, {ex, by - 2.5}, {ex + side * 10, by + 1.5 - l.browTilt * 0.3}), thick),
               solid(shade(l.hair, -0.2)));
        if (l.age > 55) {
            // Lines at the corner of the eye.
            r.fill(stroke({{ex + side * 11, eyeY + 1}, {ex + side * 15, eyeY - 1}}, 0.9), solid(shade(l.skin, -0.3)), 0.8);
            r.fill(stroke({{ex + side * 11, eyeY + 3}, {ex + side * 15, eyeY + 4}}, 0.9), solid(shade(l.skin, -0.3)), 0.8);
        }
    }
    // Nose.
    r.fill(stroke(curve({kCx + 2, 106}, {kCx + 5, 116}, {kCx - 1, 119}), 1.5), solid(shade(l.skin, -0.3)));
    r.glow(kCx + 4, 113, 4, 7, shade(l.skin, -0.2), 0.35);
    // The folds beside the mouth and the line on the forehead start after 50, the lines at the
    // eyes only after 55, so age shows in two steps.
    if (l.age > 50) {
        r.fill(stroke(curve({kCx - 13, 116}, {kCx - 17, 124}, {kCx - 14, 131}), 1), solid(shade(l.skin, -0.28)), 0.7);
        r.fill(stroke(curve({kCx + 13, 116}, {kCx + 17, 124}, {kCx + 14, 131}), 1), solid(shade(l.skin, -0.28)), 0.7);
        r.fill(stroke(curve({kCx - 14, 74}, {kCx, 71}, {kCx + 14, 74}), 1), solid(shade(l.skin, -0.2)), 0.6);
    }
    // Moustache.
    if (l.moustache) {
        part(r, polygon({{kCx - 13, 126}, {kCx - 4, 121}, {kCx, 123}, {kCx + 4, 121}, {kCx + 13, 126}, {kCx + 6, 126}, {kCx, 125}, {kCx - 6, 126}}),
             solid(shade(l.hair, -0.1)), 0.8);
    }
    // Mouth.
    const double my = 130;
    switch (l.mouth) {
        case 0:
            r.fill(stroke(curve({kCx - 10, my - 1}, {kCx, my + 5}, {kCx + 10, my - 1}), 2.0), solid(shade(l.lips, -0.25)));
            break;
        case 1: {
            // The polygon closes straight from the last point to the first, which makes the upper
            // edge of the open mouth. The teeth are a strip cut to this shape so they stay inside
            // it.
            const Shape open = polygon(curve({kCx - 11, my - 1.5}, {kCx, my + 12}, {kCx + 11, my - 1.5}, 12));
            part(r, open, solid(rgb(150, 56, 64)), 1.2);
            r.fill(intersection(open, roundedRect(kCx - 12, my - 3, 24, 5, 1)), solid(rgb(255, 255, 252)));
            break;
        }
        default:
            r.fill(stroke(curve({kCx - 8, my}, {kCx, my + 2.5}, {kCx + 8, my}), 1.8), solid(shade(l.lips, -0.25)));
            break;
    }
    // Left out for the open mouth, where a lip at this height would cover the opening.
    if (t.sex == 1 && l.mouth != 1) r.fill(ellipse(kCx, my + 3.5, 6, 2.2), solid(l.lips), 0.8);
    // Glasses.
    if (l.glasses) {
        const Colourf frame = rgb(60, 50, 56);
        for (int side : {-1, 1}) {
            const double ex = kCx + side * gap;
            const Shape rim = roundedRect(ex - 12, eyeY - 8, 24, 16, 5);
            auto outer = rim.distance;
            auto inner = roundedRect(ex - 10.5, eyeY - 6.5, 21, 13, 4).distance;
            // Subtracts the inner rectangle from the outer one: a point belongs to the rim if it
            // is inside the outer and not inside the inner. That leaves a frame 1.5 pixels wide,
            // and the outer bounds still hold for it.
            r.fill(Shape{rim.left, rim.top, rim.right, rim.bottom, [outer, inner](double x, double y) { return std::max(outer(x, y), -inner(x, y)); }},
                   solid(frame));
            r.fill(roundedRect(ex - 10.5, eyeY - 6.5, 21, 13, 4), solid(rgb(220, 236, 250)), 0.12);
            r.fill(stroke({{ex + side * 12, eyeY - 3}, {kCx + side * 39 * l.faceWidth, eyeY - 4}}, 1.6), solid(frame));
        }
        // Joins the inner edges of the two rims, which lie 12 from each eye's centre. With a gap
        // of 16.5 it spans 4.5 pixels to either side of the nose.
        r.fill(stroke(curve({kCx - gap + 12, eyeY - 3}, {kCx, eyeY - 6}, {kCx + gap - 12, eyeY - 3}), 1.6), solid(frame));
    }
}

// Paints the hair over the forehead after the face, so that fringes can fall across it. The styles
// must match the back hair: for women 1 and 3 are long, 4 is up and 0 and 2 share the bob.
void drawHairFront(Raster& r, const FaceTraits& t, const Look& l) {
    const double fw = l.faceWidth;
    const Paint hair = portraitLit(l.hair, kCx, 70, 50);
    // The top of the head: an arc over the cranium, closed along the hairline.
    auto crown = [&](std::vector<Point2> hairline, double lift) {
        // The arc goes from the left ear over the top to the right ear in steps of 10 degrees. Its
        // highest point is 90 - 52 - lift, so a lift of 2 raises it from y 38 to 36 and a negative
        // lift lowers it.
        std::vector<Point2> pts;
        for (int a = 180; a <= 360; a += 10) {
            const double t2 = a * 3.14159265 / 180.0;
            pts.push_back({kCx + (45 * fw) * std::cos(t2), 90 - lift + 52 * std::sin(t2)});
        }
        // Hairlines are given from left to right but added backwards, because the arc ends on the
        // right. In the same direction the outline would cross itself.
        for (auto it = hairline.rbegin(); it != hairline.rend(); ++it) pts.push_back(*it);
        return polygon(pts);
    };
    if (t.sex == 0) {
        switch (l.hairStyle) {
            case 0:  // short crop
                part(r, crown({{kCx - 42 * fw, 98}, {kCx - 30, 78}, {kCx - 10, 74}, {kCx + 10, 76}, {kCx + 30, 78}, {kCx + 42 * fw, 98}}, 0), hair);
                break;
            case 1:  // parted at the side, the fringe swept across
                part(r, crown({{kCx - 42 * fw, 100}, {kCx - 36, 80}, {kCx - 18, 70}, {kCx + 6, 82}, {kCx + 30, 84}, {kCx + 42 * fw, 100}}, 0), hair);
                r.fill(stroke(curve({kCx - 20, 52}, {kCx - 22, 62}, {kCx - 18, 70}), 1.4), solid(shade(l.hair, -0.35)));
                break;
            case 2:  // swept back
                part(r, crown({{kCx - 42 * fw, 96}, {kCx - 32, 74}, {kCx, 66}, {kCx + 32, 74}, {kCx + 42 * fw, 96}}, 2), hair);
                for (int i = -2; i <= 2; ++i) r.fill(stroke(curve({kCx + i * 10.0, 68}, {kCx + i * 12.0, 56}, {kCx + i * 10.0, 48}), 1.1), solid(shade(l.hair, -0.3)), 0.7);
                break;
            case 3:  // a soft fringe
                part(r, crown({{kCx - 42 * fw, 100}, {kCx - 34, 84}, {kCx - 20, 82}, {kCx - 12, 76}, {kCx, 82}, {kCx + 12, 78}, {kCx + 22, 84},
                               {kCx + 34, 82}, {kCx + 42 * fw, 100}},
                              0),
                     hair);
                break;
            case 4:  // close cut
                // Filled without part, so it has no dark rim, and a little skin shines through the
                // short hair.
                r.fill(crown({{kCx - 41 * fw, 96}, {kCx - 28, 76}, {kCx, 73}, {kCx + 28, 76}, {kCx + 41 * fw, 96}}, -1), hair, 0.92);
                break;
            default:  // thinning on top: the sides only
                for (int side : {-1, 1}) {
                    part(r, polygon({{kCx + side * 42 * fw, 104}, {kCx + side * 43 * fw, 80}, {kCx + side * 34, 70}, {kCx + side * 30, 84},
                                     {kCx + side * 36 * fw, 104}}),
                         hair, 1.3);
                }
                break;
        }
        // Sideburns.
        if (l.hairStyle != 5) {
            // Style 5 is left out because its side pieces already come down past the ears.
            for (int side : {-1, 1}) r.fill(polygon({{kCx + side * 40 * fw, 92}, {kCx + side * 36 * fw, 92}, {kCx + side * 37 * fw, 108}, {kCx + side * 40 * fw, 106}}), hair);
        }
        // The cases below are women's cuts under the same numbers, so men must leave here; they
        // also get no sheen.
        return;
    }
    switch (l.hairStyle) {
        case 0:  // a bob with straight bangs
        case 2:
            part(r, crown({{kCx - 46 * fw, 128}, {kCx - 40, 96}, {kCx - 34, 84}, {kCx - 10, 86}, {kCx + 12, 84}, {kCx + 34, 86}, {kCx + 40, 96},
                           {kCx + 46 * fw, 128}},
                          -4),
                 hair);
            break;
        case 1:  // long, parted in the middle
            part(r, crown({{kCx - 47 * fw, 150}, {kCx - 38, 100}, {kCx - 22, 78}, {kCx - 3, 68}, {kCx + 3, 68}, {kCx + 22, 78}, {kCx + 38, 100},
                           {kCx + 47 * fw, 150}},
                          -4),
                 hair);
            break;
        case 3:  // long with a side-swept fringe
            part(r, crown({{kCx - 47 * fw, 150}, {kCx - 38, 98}, {kCx - 26, 76}, {kCx + 10, 88}, {kCx + 30, 90}, {kCx + 40, 104}, {kCx + 47 * fw, 150}}, -4),
                 hair);
            break;
        default:  // hair up, with a bun at the back of the crown
            // The bun comes first so that the crown covers its inner part and it seems to sit
            // behind.
            part(r, circle(kCx + 30, 50, 16), hair);
            part(r, crown({{kCx - 42 * fw, 100}, {kCx - 32, 80}, {kCx - 12, 74}, {kCx + 12, 76}, {kCx + 32, 80}, {kCx + 42 * fw, 100}}, 0), hair);
            break;
    }
    // A sheen across the hair.
    r.fill(stroke(curve({kCx - 26, 60}, {kCx - 8, 50}, {kCx + 12, 54}), 3), solid(shade(l.hair, 0.35)), 0.45);
}

// Runs last so that caps lie over hair and brow. Jockeys always get the skull cap, others a soft
// cap only if the look has a hat, and otherwise nothing is painted.
void drawHeadgear(Raster& r, const FaceTraits& t, const Look& l) {
    const double fw = l.faceWidth;
    if (t.role == FaceRole::Jockey) {
        // The skull cap in the silks' colour, its peak, and goggles pushed up on it.
        const Shape dome = intersection(ellipse(kCx, 86, 48 * fw, 50), roundedRect(kCx - 60, 30, 120, 58, 2));
        // The cap takes the second colour of the silks and its button the first, so it stands out
        // from the jacket even when the silks are plain.
        part(r, dome, portraitLit(l.cloth2, kCx, 60, 50));
        r.fill(stroke(curve({kCx - 44 * fw, 76}, {kCx, 30}, {kCx + 44 * fw, 76}), 3), solid(shade(l.cloth2, 0.25)), 0.6);
        part(r, circle(kCx, 39, 4.5), solid(l.cloth));
        part(r, intersection(ellipse(kCx, 86, 42, 9), roundedRect(kCx - 50, 84, 100, 20, 2)), solid(shade(l.cloth2, -0.2)), 1.4);
        for (int side : {-1, 1}) {
            part(r, roundedRect(kCx + side * 17 - 12, 60, 24, 14, 6), verticalPaint(60, rgb(140, 190, 220), 74, rgb(60, 90, 130)), 1.5);
            r.fill(stroke({{kCx + side * 17 - 6, 64}, {kCx + side * 17 + 2, 63}}, 1.6), solid(rgb(255, 255, 255)), 0.7);
        }
        r.fill(stroke({{kCx - 5, 67}, {kCx + 5, 67}}, 2.5), solid(kPortraitOutline));
        // The chin strap.
        for (int side : {-1, 1}) r.fill(stroke(curve({kCx + side * 43 * fw, 88}, {kCx + side * 38, 130}, {kCx + side * 10, 148}), 2), solid(rgb(70, 60, 60)));
        return;
    }
    if (l.hat) {
        // A farm manager's cap takes the accent colour, a trainer's a lighter tone of the jacket.
        const Colourf cap = t.role == FaceRole::FarmManager ? l.accent : shade(l.cloth, 0.15);
        const Shape dome = intersection(ellipse(kCx, 84, 47 * fw, 46), roundedRect(kCx - 60, 30, 120, 54, 2));
        part(r, dome, portraitLit(cap, kCx, 60, 50));
        // Shifted 6 pixels to the left, so the peak points slightly aside rather than straight
        // ahead.
        part(r, intersection(ellipse(kCx - 6, 82, 46, 10), roundedRect(kCx - 60, 80, 120, 20, 2)), solid(shade(cap, -0.2)), 1.4);
        r.fill(stroke(curve({kCx, 44}, {kCx + 2, 62}, {kCx, 80}), 1.2), solid(shade(cap, -0.3)), 0.7);
        part(r, circle(kCx, 43, 3.2), solid(shade(cap, -0.1)), 1);
    }
}

}  // namespace

// Collects the traits of the faces named by the world's tables, and a face named twice keeps the
// role of the earlier table. Faces that no table names are left out, for faceTraits to fill in.
FaceCast faceCastOf(const WorldInputs& world) {
    FaceCast cast;
    auto face = [](std::uint32_t key) { return static_cast<int>(key); };
    auto sex = [](std::uint32_t value) { return static_cast<int>(value); };
    for (const SecretaryEntry& s : world.secretaries) {
        const int base = face(s.portraits);
        const int which = static_cast<int>(s.index);
        // Four faces in a row, one for each season, share base as their person and so the same
        // features. With base 20, faces 20 to 23 are one woman, and 21 wears the summer blouse.
        for (int i = 0; i < 4; ++i) claim(cast, base + i, {FaceRole::Secretary, 1, false, base, i, which});
    }
    for (const FriendEntry& f : world.friends) claim(cast, face(f.face), {FaceRole::Friend, sex(f.sex), false, -1, 0});
    // The face the fourth friend's scenes open with: the same man as his own face.
    for (const FriendEntry& f : world.friends) {
        // His own face number is passed as the person and role and sex are the same, so the dice
        // repeat his look exactly. If an earlier claim already holds 407, this one has no effect.
        if (f.index == 3) claim(cast, 407, {FaceRole::Friend, sex(f.sex), false, face(f.face), 0});
    }
    for (const FarmEntry& f : world.farms) {
        // The test for abroad differs by table: from region 8 up here, from 2 up for trainers and
        // owners, from 2 to 7 for the extra jockeys. The tests can't be merged into one.
        claim(cast, face(f.face), {FaceRole::FarmManager, sex(f.managerSex), f.region >= 8, -1, 0});
    }
    for (const TrainerEntry& t : world.trainers) {
        claim(cast, face(t.face), {FaceRole::Trainer, sex(t.sex), t.region >= 2, -1, 0});
    }
    for (const JockeyEntry& j : world.jockeys) claim(cast, face(j.face), {FaceRole::Jockey, sex(j.sex), false, -1, 0});
    for (const RookieEntry& r : world.rookies) claim(cast, face(r.face), {FaceRole::Jockey, sex(r.sex), false, -1, 0});
    for (const ExtraJockeyEntry& j : world.extras) {
        claim(cast, face(j.face), {FaceRole::Jockey, sex(j.sex), j.region >= 2 && j.region <= 7, -1, 0});
    }
    for (const OwnerEntry& o : world.owners) {
        claim(cast, face(o.face), {FaceRole::Owner, sex(o.sex), o.region >= 2, -1, 0});
    }
    return cast;
}

// Never fails: a key that isn't in the cast gets made-up traits that depend on the key alone, so
// it shows the same person each time.
FaceTraits faceTraits(int key, const FaceCast& cast) {
    const auto it = cast.find(key);
    if (it != cast.end()) return it->second;
    // Seeded by another formula than in makeLook, so the choice of role and sex isn't tied to the
    // draws for the features.
    Dice d{static_cast<std::uint32_t>(key) * 40503u + 99u};
    FaceTraits t;
    static const FaceRole roles[] = {FaceRole::Jockey, FaceRole::Trainer, FaceRole::Owner, FaceRole::FarmManager, FaceRole::Anyone};
    t.role = roles[d.pick(5)];
    // About one jockey in twelve is a woman, and three in ten of the other roles. Either way one
    // draw is used, so the next draw doesn't depend on the role.
    t.sex = t.role == FaceRole::Jockey ? (d.chance(0.08) ? 1 : 0) : (d.chance(0.3) ? 1 : 0);
    t.abroad = d.chance(0.15);
    t.person = key;
    return t;
}

// Paints one portrait, each layer over the last: back hair, body, head, features, front hair,
// headgear. Changing the order would, for example, put the long hair over the shoulders or the
// fringe under the eyes.
KitPicture facePicture(int key, const FaceCast& cast) {
    const FaceTraits t = faceTraits(key, cast);
    const Look l = makeLook(t);
    Raster r(kFaceSize, kFaceSize);
    drawHairBack(r, t, l, l.faceWidth);
    drawBody(r, t, l);
    drawPortraitHead(r, t, l);
    drawFace(r, t, l);
    // A jockey's front hair is skipped because the skull cap takes its place; only the hair behind
    // the head remains.
    if (t.role != FaceRole::Jockey) drawHairFront(r, t, l);
    drawHeadgear(r, t, l);
    return r.cutOutPicture();
}

}  // namespace kit
