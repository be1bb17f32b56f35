/*
 * Paints a winning horse and its jockey as separate cut-out pictures and stores them in the
 * caller's map under fixed keys. Shapes are given in screen coordinates; a Layer shifts them into
 * its own small raster, so pieces drawn in different layers meet exactly when each is laid at its
 * place. The head, neck, leg and sleeve shapes are shared between the coat, the markings, the gear
 * and the silks, so moving one of their points moves everything fitted to it. Within a layer the
 * order of the fills is the order of depth: outlines first, then bodies, then details. Colours
 * come from the racing palette and the coat and gear tables, and the paints add the light.
 */
#include "tools/kit/WinnerPortraitArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "race/rules/RaceColours.h"
#include "tools/kit/HorseColours.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

// Places of the layers on the screen (the game draws each key at its place).
struct WinnerPlace {
    // Top-left corner and size in screen pixels. A layer's raster is just this large, so whatever
    // a shape has outside the box is lost.
    int x, y, w, h;
};
constexpr WinnerPlace kCoatPlace{296, 168, 320, 240};
constexpr WinnerPlace kStarPlace{325, 183, 16, 24};
constexpr WinnerPlace kBlazePlace{301, 183, 16, 24};
constexpr WinnerPlace kWinnerHoodPlace{313, 167, 64, 48};
constexpr WinnerPlace kWinnerBlinkersPlace{301, 195, 64, 48};
constexpr WinnerPlace kForeSockPlace{389, 371, 24, 20};
constexpr WinnerPlace kNearHindSockPlace{503, 379, 24, 20};
constexpr WinnerPlace kFarHindSockPlace{543, 363, 24, 20};
constexpr WinnerPlace kForeWrapsPlace{396, 366, 48, 40};
constexpr WinnerPlace kNearHindWrapPlace{513, 363, 48, 40};
constexpr WinnerPlace kFarHindWrapPlace{547, 361, 48, 40};
constexpr WinnerPlace kCapPlace{438, 138, 40, 40};
constexpr WinnerPlace kJacketPlace{448, 166, 96, 112};
constexpr WinnerPlace kSleevePlace{432, 178, 112, 112};
// Holds jacket and sleeve at once, so it starts at the sleeve box's left edge (432) and the jacket
// box's top (166).
constexpr WinnerPlace kAllOverPlace{432, 166, 112, 112};
constexpr WinnerPlace kBadgePlace{188, 164, 96, 64};

const Colourf kWinnerOutline = rgb(34, 26, 30);
const Colourf kWhiteHair = rgb(246, 243, 234);
const Colourf kHoof = rgb(62, 52, 46);
const Colourf kSkin = rgb(236, 196, 168);
const Colourf kLeather = rgb(70, 44, 30);

// One layer: a raster of the picture's size whose top-left corner lies at its place, drawn in
// screen coordinates.
class Layer {
public:
    explicit Layer(const WinnerPlace& p) : x_(p.x), y_(p.y), r_(p.w, p.h) {}

    // Moves the shape's box by the layer's origin and moves each query back before asking the
    // distance or the paint. For the jacket layer at (448, 166), raster point (10, 13) asks about
    // screen point (458, 179).
    void fill(const Shape& s, const Paint& paint, double opacity = 1.0, bool insideOnly = false) {
        const double dx = x_, dy = y_;
        // Copied into the lambda by value, so the moved shape does not depend on s staying alive.
        // trueDistance is left at false, so the fill takes no shortcut here.
        auto d = s.distance;
        const Shape moved{s.left - dx, s.top - dy, s.right - dx, s.bottom - dy,
                          [d, dx, dy](double px, double py) { return d(px + dx, py + dy); }};
        r_.fill(
            moved, [paint, dx, dy](double px, double py) { return paint(px + dx, py + dy); }, opacity, insideOnly);
    }
    void fill(const Shape& s, Colourf c, double opacity = 1.0, bool insideOnly = false) {
        fill(s, solid(c), opacity, insideOnly);
    }
    // Pieces outlined together, then filled, so that they read as one body.
    void outlined(const std::vector<std::pair<Shape, Paint>>& pieces, Colourf edge, double width = 1.2) {
        // All the edges go down before the first body. A piece's rim that falls inside a neighbour
        // is then painted over, and only the rim round the whole group stays. Among the bodies,
        // later pieces cover earlier ones.
        for (const auto& p : pieces) fill(grown(p.first, width), edge);
        for (const auto& p : pieces) fill(p.first, p.second);
    }
    // Soft edges end here: a pixel less than half covered becomes the transparent 0, so thin
    // strokes at low opacity show only over something already painted.
    KitPicture picture() const { return r_.cutOutPicture(); }

private:
    int x_, y_;
    Raster r_;
};

Shape without(const Shape& a, const Shape& b) {
    // Inside a and outside b, hence the negated second distance. A point 3 inside a and 5 outside
    // b gives max(-3, -5) = -3, inside; 2 deep in b it gives max(-3, 2) = 2, outside. Cutting away
    // cannot enlarge a, so its box still serves.
    auto da = a.distance, db = b.distance;
    return Shape{a.left, a.top, a.right, a.bottom,
                 [da, db](double x, double y) { return std::max(da(x, y), -db(x, y)); }};
}

// Lit from the upper left: lighter along the top of the figure, darker underneath.
Paint winnerLit(Colourf c, double top, double bottom) {
    return [=](double x, double y) {
        // The slant brings the light from the left: a point at x 540 is shaded like one 15 pixels
        // lower at x 440.
        const double t = smoothStep(top, bottom, y + 0.15 * (x - 440));
        return blend(shade(c, 0.16), shade(c, -0.32), t);
    };
}
// One fixed range for the body, neck, head and upper legs, so the shading runs across their joins
// without a step.
Paint horsePaint(Colourf c) { return winnerLit(c, 240, 350); }
Paint clothPaint(Colourf c) {
    return [c](double x, double y) {
        // Distance from a light spot near the collar, fully dark from 120 pixels on. At the
        // jacket's hem, (508, 270), it is about 99 / 120 = 0.83. Garments and patterns share this
        // spot, so a pattern's shading follows the cloth around it.
        const double d = std::hypot(x - 462, y - 182) / 120;
        return blend(shade(c, 0.2), shade(c, -0.34), std::clamp(d, 0.0, 1.0));
    };
}

Colourf fromRgb555(std::uint16_t v) {
    // Five bits each, red highest; dividing by 31 makes the largest value exactly 1.0, so 0x7C00
    // becomes pure red (1, 0, 0).
    return Colourf{((v >> 10) & 31) / 31.0, ((v >> 5) & 31) / 31.0, (v & 31) / 31.0};
}
// Takes shade 1 of the colour as the base; the paints derive their lighter and darker tones from
// it instead of using the table's other shades.
Colourf racingColour(int c) { return fromRgb555(qv::raceColourTable(0)[qv::racingColourShade(c, 1)]); }
Colourf bracketColour(int b) { return fromRgb555(qv::raceColourTable(0)[qv::bracketColourShade(b, 1)]); }

// --- The horse ------------------------------------------------------------------------------

Shape winnerHeadShape() {
    // Also bounds the face markings and the hood, which are cut to this outline; a change here
    // reshapes them too.
    return polygon(smoothLoop({{364, 194},
                               {356, 184},
                               {342, 187},
                               {330, 192},
                               {316, 197},
                               {304, 202},
                               {297, 208},
                               {298, 216},
                               {306, 221},
                               {322, 223},
                               {340, 227},
                               {353, 224},
                               {362, 214}},
                              5));
}
// Overlaps both the head and the body, so that outlining the three together leaves no line at the
// joins. The hood uses it as well, for the part behind the ears.
Shape winnerNeckShape() {
    return polygon(smoothLoop(
        {{366, 190}, {386, 204}, {408, 228}, {432, 254}, {414, 300}, {388, 308}, {372, 282}, {362, 246}, {354, 220}},
        5));
}
Shape winnerBodyShape() {
    return polygon(smoothLoop({{378, 292},
                               {392, 264},
                               {420, 252},
                               {446, 259},
                               {472, 264},
                               {504, 261},
                               {530, 255},
                               {556, 255},
                               {576, 266},
                               {586, 286},
                               {584, 312},
                               {572, 334},
                               {550, 342},
                               {520, 338},
                               {490, 341},
                               {458, 342},
                               {428, 340},
                               {404, 334},
                               {386, 318}},
                              5));
}

struct LegPlan {
    // The joints from top to bottom, in screen coordinates.
    Point2 top, knee, fetlock, coronet;
    double topWidth, kneeWidth;
    // False for the legs on the far side, which are painted darker along with their socks and
    // wraps.
    bool near;
};
// Near fore, far fore, near hind, far hind. The far legs stand a little higher on the picture,
// further from the eye.
const LegPlan kLegPlans[4] = {
    {{398, 316}, {402, 356}, {404, 381}, {401, 391}, 22, 13, true},
    {{422, 318}, {426, 354}, {428, 376}, {426, 385}, 20, 12, false},
    {{548, 322}, {536, 357}, {521, 385}, {518, 393}, 26, 13, true},
    {{572, 316}, {570, 345}, {560, 370}, {557, 381}, 22, 12, false},
};

Shape upperLeg(const LegPlan& l) { return limb(l.top, l.knee, l.topWidth, l.kneeWidth); }
// The cannon is almost even in width: for the near fore 13 * 0.85 = 11.05 tapers to 11. The circle
// of radius 6.4 makes the fetlock 12.8 wide, so it stands out between the cannon and the 10-wide
// pastern. Socks are cut from this same shape.
Shape winnerLowerLeg(const LegPlan& l) {
    return combined(combined(limb(l.knee, l.fetlock, l.kneeWidth * 0.85, 11), circle(l.fetlock.x, l.fetlock.y, 6.4)),
                    limb(l.fetlock, l.coronet, 10, 9));
}
// Widens from 13 pixels at the top to 18 at the ground and reaches further to the left, the way
// the horse faces. It starts 1 pixel above the coronet so that no gap opens under the leg.
Shape hoofShape(const LegPlan& l) {
    const double x = l.coronet.x, y = l.coronet.y;
    return polygon({{x - 7, y - 1}, {x + 6, y - 1}, {x + 8, y + 9}, {x - 10, y + 9}});
}

struct WinnerCoat {
    Colourf body, mane, points;
};
// The group indexes the colour tables unchecked, so it must lie in 0 to kCoatGroups - 1. Points
// are the lower legs: groups 1 and 4 take them from a darkened body colour, the others from the
// mane colour.
WinnerCoat coatOf(int group) {
    const Colourf body = kCoatColours[group];
    const Colourf points = group == 1 ? shade(body, -0.08) : group == 4 ? shade(body, -0.25) : kManeColours[group];
    return {body, kManeColours[group], points};
}

// withUpper is false for the near legs, because drawHorse has already joined their upper parts to
// the body; drawing them again would put an outline across the shoulder and the quarters.
void drawLeg(Layer& l, const LegPlan& leg, const WinnerCoat& coat, bool withUpper) {
    const double deeper = leg.near ? 0 : 0.22;
    // Upper part, lower part, hoof: each covers the end of the one before it.
    std::vector<std::pair<Shape, Paint>> pieces;
    if (withUpper) pieces.push_back({upperLeg(leg), horsePaint(shade(coat.body, -deeper))});
    pieces.push_back({winnerLowerLeg(leg), winnerLit(shade(coat.points, -deeper), 330, 400)});
    pieces.push_back({hoofShape(leg), solid(shade(kHoof, -deeper))});
    l.outlined(pieces, shade(kWinnerOutline, -0.2));
}

// Works from the far side to the near one, since nothing but the order of painting decides what
// hides what.
void drawHorse(Layer& l, const WinnerCoat& coat) {
    const Colourf edge = shade(coat.body, -0.7);
    // The far legs behind the body.
    drawLeg(l, kLegPlans[1], coat, true);
    drawLeg(l, kLegPlans[3], coat, true);
    // The tail.
    l.outlined({{band(curve({580, 270}, {610, 300}, {600, 368}, 16), 15, 6), winnerLit(coat.mane, 260, 370)}}, edge);
    // Three lighter strands over the tail, each shifted a few pixels to the right of the last.
    for (int i = 0; i < 3; ++i) {
        l.fill(stroke(curve({583.0 + 3 * i, 276}, {606.0 + 2 * i, 306}, {597.0 + 3 * i, 360}, 14), 1.1),
               shade(coat.mane, 0.25), 0.5);
    }
    // The body with the near legs' upper parts, the neck, the head and the near ear.
    const Paint body = horsePaint(coat.body);
    // The far ear, painted before the head and neck so that they cover its foot.
    l.fill(polygon({{357, 189}, {365, 173}, {368, 193}}), shade(coat.body, -0.2));
    // One call for all of these, with one paint, so that only the outer contour gets an edge. The
    // ellipse rounds out the haunch over the near hind leg.
    l.outlined({{winnerBodyShape(), body},
                {winnerNeckShape(), body},
                {winnerHeadShape(), body},
                {ellipse(552, 304, 30, 32), body},
                {upperLeg(kLegPlans[0]), body},
                {upperLeg(kLegPlans[2]), body},
                {polygon({{347, 191}, {349, 171}, {358, 188}}), body}},
               edge);
    // Shoulder, quarters, jowl and the shine of the coat.
    const Colourf crease = shade(coat.body, -0.35);
    l.fill(stroke(curve({424, 262}, {404, 292}, {400, 322}), 1.4), crease, 0.55);
    l.fill(stroke(curve({546, 262}, {530, 296}, {540, 330}), 1.4), crease, 0.55);
    l.fill(stroke(curve({352, 204}, {360, 218}, {344, 228}), 1.2), crease, 0.5);
    l.fill(stroke(curve({448, 330}, {480, 336}, {520, 330}), 1.2), crease, 0.35);
    // The shine is laid only over pixels already painted, so it cannot spill past the horse's
    // outline.
    l.fill(ellipse(430, 282, 26, 14, -30), shade(coat.body, 0.2), 0.2, true);
    l.fill(ellipse(548, 282, 24, 14, -10), shade(coat.body, 0.2), 0.2, true);
    l.fill(ellipse(346, 196, 10, 5, -30), shade(coat.body, 0.2), 0.3, true);
    // The mane along the crest and the forelock.
    l.outlined({{band(curve({362, 186}, {400, 198}, {434, 252}, 16), 7, 9), winnerLit(coat.mane, 190, 260)},
                {band({{344, 188}, {336, 193}, {330, 201}}, 6, 2), solid(coat.mane)}},
               shade(coat.mane, -0.5), 1.0);
    // Eye, nostril and mouth.
    l.fill(ellipse(340, 203, 3.4, 2.6, -25), rgb(22, 16, 14));
    l.fill(circle(339.2, 202.2, 0.9), rgb(240, 236, 230));
    l.fill(ellipse(300.5, 209, 2.2, 1.5, -60), shade(coat.body, -0.75));
    l.fill(stroke({{298, 216.5}, {309, 219}}, 1.0), shade(coat.body, -0.7));
    // The bridle and its bit.
    l.fill(stroke({{353, 190}, {350, 207}, {338, 216}, {308, 218}}, 2.4), kLeather);
    l.fill(stroke({{338, 190}, {352, 189}}, 2.2), kLeather);
    l.fill(stroke(curve({312, 199}, {315, 210}, {320, 222}, 6), 2.4), kLeather);
    // A disc of radius 3.2 with a coat-coloured disc of 1.6 on top leaves a metal ring 1.6 pixels
    // wide.
    l.fill(grown(circle(308, 218, 2.6), 0.6), rgb(200, 200, 204));
    l.fill(circle(308, 218, 1.6), shade(coat.body, -0.2));
    // The saddle cloth, the saddle and the girth.
    l.outlined({{polygon(smoothLoop({{466, 263}, {506, 259}, {540, 257}, {546, 298}, {508, 303}, {470, 300}}, 4)),
                 winnerLit(rgb(246, 244, 238), 255, 305)}},
               rgb(70, 70, 84));
    l.fill(stroke({{470, 296}, {508, 299}, {544, 294}}, 2.2), rgb(40, 70, 150));
    // The girth starts inside the saddle cloth's lower edge and ends just above the belly line.
    l.fill(stroke({{462, 300}, {458, 338}}, 4), rgb(92, 70, 52));
    l.outlined({{polygon(smoothLoop({{480, 258}, {506, 252}, {534, 252}, {530, 264}, {504, 267}, {484, 266}}, 3)),
                 winnerLit(rgb(112, 70, 42), 250, 268)}},
               kLeather, 1.0);
    // The near legs in front of everything.
    drawLeg(l, kLegPlans[0], coat, false);
    // Last, so that both near legs lie over the belly and the girth. Their lower parts begin at
    // the knee, where the upper parts end.
    drawLeg(l, kLegPlans[2], coat, false);
}

// The jockey's legs and the reins belong with the horse: the jacket and the sleeves lie over
// them.
void drawRidersLegAndReins(Layer& l) {
    // The stirrup leather goes first, so the thigh covers its upper end.
    l.fill(stroke({{494, 262}, {490, 302}}, 2.2), kLeather);
    l.outlined({{limb({512, 262}, {474, 268}, 16, 12), winnerLit(rgb(246, 246, 240), 255, 280)},
                {limb({474, 268}, {488, 304}, 12, 9), winnerLit(rgb(40, 34, 36), 268, 310)},
                {ellipse(490, 306, 7, 4, 10), solid(rgb(32, 28, 30))}},
               kWinnerOutline);
    // The iron comes after the boot, as it passes round it.
    l.fill(stroke({{481, 300}, {482, 311}, {499, 311}, {497, 300}}, 1.8), rgb(196, 196, 204));
    // The reins run from the hand, where the sleeve layer's glove later hides their end, to the
    // bit ring at (308, 218).
    l.fill(stroke(curve({446, 246}, {376, 244}, {309, 218}, 12), 2.2), kLeather);
}

KitPicture coatPicture(int group) {
    Layer l(kCoatPlace);
    drawHorse(l, coatOf(group));
    drawRidersLegAndReins(l);
    return l.picture();
}

KitPicture markingPicture(const WinnerPlace& place, const Shape& marking) {
    Layer l(place);
    // The head is shrunk by 0.8 pixels before the cut, so a marking that reaches the edge of the
    // face leaves the dark outline standing.
    l.fill(intersection(marking, grown(winnerHeadShape(), -0.8)), winnerLit(kWhiteHair, 185, 215));
    return l.picture();
}

// from is the height of the sock's upper edge on the screen.
KitPicture sockPicture(const WinnerPlace& place, const LegPlan& leg, double from) {
    Layer l(place);
    // The sine only serves as a fixed slant of at most 2 pixels that differs from leg to leg: the
    // near fore, fetlock x 404, gets about 1.9, so its edge runs from 375.9 on the left to 374 on
    // the right. The area ends half a pixel below the coronet, which keeps the hoof dark.
    const Shape below = polygon({{leg.fetlock.x - 20, from + 2 * std::sin(leg.fetlock.x)},
                                 {leg.fetlock.x + 20, from},
                                 {leg.fetlock.x + 20, leg.coronet.y + 0.5},
                                 {leg.fetlock.x - 20, leg.coronet.y + 0.5}});
    // The area below is much wider than the leg; the intersection gives the sock the leg's own
    // contour.
    l.fill(intersection(winnerLowerLeg(leg), below),
           winnerLit(shade(kWhiteHair, leg.near ? 0 : -0.18), from - 6, leg.coronet.y + 6));
    return l.picture();
}

// Gear variant v 1-8.
Colourf gearColour(int v) { return kGearVariantColours[std::clamp(v, 1, 8) - 1]; }

// Gear 1, the ear hood: cones over the ears and a cap over the poll with the eye left free.
KitPicture winnerHoodPicture(int v) {
    const Colourf c = gearColour(v);
    Layer l(kWinnerHoodPlace);
    const Colourf edge = shade(c, -0.55);
    // The far ear's cone is finished first, so that the cap and the near cone cover its foot.
    l.outlined({{polygon({{355, 193}, {365, 170}, {371, 195}}), winnerLit(shade(c, -0.2), 170, 200)}}, edge);
    // Cutting the cap from the head and neck makes it follow the horse's contour. The hole round
    // the eye has to be clearly larger than the eye, because the outline grows 1.2 pixels into it.
    const Shape cap = without(
        intersection(combined(winnerHeadShape(), winnerNeckShape()),
                     polygon(smoothLoop(
                         {{334, 190}, {350, 184}, {368, 190}, {372, 206}, {362, 214}, {346, 214}, {334, 204}}, 4))),
        ellipse(340, 203, 6.5, 5.5, -25));
    l.outlined({{cap, winnerLit(c, 184, 214)}, {polygon({{345, 194}, {348, 169}, {361, 191}}), winnerLit(c, 170, 196)}},
               edge);
    l.fill(stroke(curve({336, 192}, {352, 186}, {370, 194}, 8), 1.4), shade(c, 0.35), 0.7);
    // The same ellipse as the eye in the coat picture, so the two coincide when the layers are
    // stacked.
    l.fill(ellipse(340, 203, 3.4, 2.6, -25), rgb(22, 16, 14));
    return l.picture();
}

// Gear 4, the blinkers: a cup behind the eye on a strap round the nose.
KitPicture winnerBlinkersPicture(int v) {
    const Colourf c = gearColour(v);
    Layer l(kWinnerBlinkersPlace);
    const Colourf edge = shade(c, -0.55);
    // The straps come before the cup, which hides the end of the nose strap.
    l.outlined({{stroke(curve({356, 206}, {334, 212}, {316, 209}, 8), 3.2), solid(c)},
                {stroke(curve({313, 199}, {316, 210}, {321, 222}, 6), 3.2), solid(c)},
                {ellipse(346, 204, 9.5, 7.5, -10), winnerLit(c, 196, 212)}},
               edge);
    l.fill(ellipse(343, 204, 5.5, 4.6, -10), shade(c, -0.55));
    // The cup covers the place of the eye, so the eye and its glint are painted again where the
    // coat picture has them.
    l.fill(ellipse(340, 203, 3.4, 2.6, -25), rgb(22, 16, 14));
    l.fill(circle(339.2, 202.2, 0.9), rgb(240, 236, 230));
    return l.picture();
}

// Gear 2, the leg wraps over the cannons: both forelegs in one piece, each hind leg in one.
KitPicture winnerWrapsPicture(const WinnerPlace& place, const std::vector<int>& legs, int v) {
    const Colourf c = gearColour(v);
    Layer l(place);
    // Drawn in the order given, so a far leg must come before a near one that may overlap it.
    for (const int i : legs) {
        const LegPlan& leg = kLegPlans[i];
        const double deeper = leg.near ? 0 : 0.2;
        // The wrap starts 35% of the way down from knee to fetlock; on the near fore that is
        // (402.7, 364.75).
        const Point2 top{leg.knee.x + (leg.fetlock.x - leg.knee.x) * 0.35,
                         leg.knee.y + (leg.fetlock.y - leg.knee.y) * 0.35};
        const Point2 bottom{leg.fetlock.x - 0.5, leg.fetlock.y + 3};
        // At 13.5 wide it covers the 11-pixel cannon and the 12.8-pixel fetlock beneath it.
        const Shape wrap = limb(top, bottom, 13.5, 13.5);
        l.outlined({{wrap, winnerLit(shade(c, -deeper), top.y, bottom.y + 8)}}, shade(c, -0.5), 1.0);
        // Gives t = 0.15, 0.37, 0.59 and 0.81, so four slanting turns of the bandage; the next
        // value, 1.03, ends the loop.
        for (double t = 0.15; t < 1.0; t += 0.22) {
            const double y = top.y + (bottom.y - top.y) * t;
            const double x = top.x + (bottom.x - top.x) * t;
            // The strokes are a little wider than the wrap; painting only over filled pixels trims
            // them to it.
            l.fill(stroke({{x - 7, y - 2}, {x + 7, y + 2}}, 1.0), shade(c, -0.3 - deeper), 0.6, true);
        }
    }
    return l.picture();
}

// --- The jockey -----------------------------------------------------------------------------

const std::vector<Point2> kArm = {{490, 194}, {480, 230}, {450, 245}};

Shape jacketShape() {
    return polygon(smoothLoop({{458, 179},
                               {472, 175},
                               {492, 184},
                               {508, 200},
                               {520, 226},
                               {528, 252},
                               {526, 266},
                               {506, 271},
                               {490, 266},
                               {478, 244},
                               {466, 214},
                               {458, 194}},
                              5));
}
// Two limbs that share the elbow point and its width of 14, so the sleeve bends without a notch.
// The same three points of kArm guide the sleeve's patterns.
Shape sleeveShape() { return combined(limb(kArm[0], kArm[1], 17, 14), limb(kArm[1], kArm[2], 14, 11.5)); }

// Creases of the cloth, laid over whatever a silk layer holds there.
void creases(Layer& l) {
    const Colourf fold = rgb(20, 16, 30);
    // Creases tint only what is already painted, so they must follow the fills of a layer. On a
    // pattern layer they darken the motif and leave the gaps between its parts transparent.
    l.fill(stroke(curve({488, 198}, {500, 228}, {494, 258}, 10), 1.6), fold, 0.22, true);
    l.fill(stroke(curve({470, 214}, {480, 236}, {484, 258}, 10), 1.4), fold, 0.18, true);
    l.fill(stroke({{476, 226}, {486, 236}}, 1.6), fold, 0.28, true);
    l.fill(stroke({{462, 240}, {466, 249}}, 1.2), fold, 0.22, true);
}

KitPicture capPicture(int bracket) {
    const Colourf c = bracketColour(bracket);
    Layer l(kCapPlace);
    // The neck, the face and the chin strap under the cap.
    l.outlined({{limb({460, 168}, {466, 178}, 9, 9), solid(shade(kSkin, -0.12))},
                {polygon(smoothLoop({{446, 160}, {458, 158}, {466, 166}, {462, 175}, {452, 176}, {446, 170}}, 4)),
                 winnerLit(kSkin, 158, 178)}},
               shade(kSkin, -0.6), 1.0);
    // The eye and chin strap are set on the face before the crown and peak go on, which then hide
    // whatever reaches under them.
    l.fill(ellipse(450, 165, 1.4, 1.1), rgb(40, 30, 28));
    l.fill(stroke(curve({462, 160}, {462, 170}, {454, 176}, 6), 1.2), rgb(60, 50, 50));
    // The cap: its crown, the peak over the eyes and the button on top.
    const Shape crown = intersection(circle(460, 156, 15), polygon({{430, 130}, {490, 130}, {490, 162}, {430, 161}}));
    l.outlined({{crown,
                 [c](double x, double y) {
                     // The light sits up and to the left of the crown's centre, and the darkest
                     // tone is reached 22 pixels from it.
                     return blend(shade(c, 0.28), shade(c, -0.3),
                                  std::clamp(std::hypot(x - 454, y - 146) / 22, 0.0, 1.0));
                 }},
                {polygon(smoothLoop({{446, 159}, {440, 162}, {446, 164}, {458, 162}}, 3)), solid(shade(c, -0.22))},
                {circle(460, 141.5, 2.6), solid(shade(c, -0.1))}},
               kWinnerOutline);
    l.fill(stroke(curve({449, 150}, {456, 143}, {466, 143}, 8), 1.6), shade(c, 0.55), 0.5);
    return l.picture();
}

// --- Racing colours and their patterns ------------------------------------------------------

// Where a point lies along a garment: s along the line from its start, n across it.
struct Along {
    // n is signed: for a line running straight down the screen it is positive to the right. length
    // is that of the whole line.
    double s, n, length;
};
// Projects the point on each segment and keeps the nearest one. The line needs at least two points
// and no two equal neighbours, since the projection divides by the segment's length. On kArm,
// about 37.4 and 33.5 pixels long, the elbow has s = 37.4 of 70.9.
Along along(const std::vector<Point2>& line, double x, double y) {
    Along best{0, 1e9, 0};
    double start = 0, bestD = 1e18;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Point2 a = line[i - 1], b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        // Holding t to 0-1 keeps s between 0 and the full length, also for points beyond either
        // end of the line.
        const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (len * len), 0.0, 1.0);
        const double px = a.x + dx * t - x, py = a.y + dy * t - y, d = std::hypot(px, py);
        // Segments are compared by the distance to the segment itself, not by n, which is measured
        // from the endless straight line and can be small far beyond a segment's ends. On a tie
        // the earlier segment wins.
        if (d < bestD) {
            bestD = d;
            best.s = start + len * t;
            best.n = ((x - a.x) * dy - (y - a.y) * dx) / len;
        }
        start += len;
    }
    best.length = start;
    return best;
}

enum class Motif {
    Stripes,
    Hoops,
    Chevrons,
    Diamonds,
    Checks,
    Spots,
    Sash,
    CrossSashes,
    Band,
    TwoBands,
    Stars,
    Yoke,
    Zigzag,
    Rings,
    Panel,
    Quarters,
    Hem
};

// A triangle wave: 0 in the middle of each period and half a period at its ends. With period 15, v
// = 7.5 gives 0 and v = 15 gives 7.5. The floor makes it repeat for negative v too.
double wave(double v, double period) { return std::abs(v - period * std::floor(v / period) - period / 2); }
// Each axis is negative in the middle half of its period; a point is inside when both axes agree.
// With period 15, (7.5, 7.5) gives -3.75, inside, while (7.5, 0) gives 3.75, outside.
double checker(double a, double b, double period) {
    const double da = wave(a, period) - period / 4, db = wave(b, period) - period / 4;
    const double edge = std::min(std::abs(da), std::abs(db));
    return (da < 0) == (db < 0) ? -edge : edge;
}

// The signed distance of a motif (negative inside) at a point of the garment; size is the
// motif's period in pixels.
double motifDistance(Motif m, const Along& a, double size) {
    const double s = a.s, n = a.n, mid = a.length / 2;
    switch (m) {
        // The quarter shift puts a stripe's edge on the garment's line: at size 15 one stripe
        // covers n from 0 to 7.5.
        case Motif::Stripes: return wave(n + 0.25 * size, size) - size / 4;
        case Motif::Hoops: return wave(s, size) - size / 4;
        // Being off the line counts as being further along it, which bends the hoops into a V that
        // points to the line's end.
        case Motif::Chevrons: return wave(s + 0.7 * std::abs(n), size) - size / 4;
        // Turning the axes by 45 degrees (0.7071 is half the root of two) makes diamonds of the
        // checks.
        case Motif::Diamonds: return checker((s + n) * 0.7071, (s - n) * 0.7071, size * 1.1);
        case Motif::Checks: return checker(s, n, size);
        case Motif::Spots: {
            const double row = std::floor(s / size);
            // Spots sit in the middle of their row, and odd rows are shifted by half a period. At
            // size 15 a spot has a radius of 3.6.
            const double ds = s - size * (row + 0.5),
                         dn = wave(n + (static_cast<int>(row) % 2 != 0 ? size / 2 : 0), size);
            return std::hypot(ds, dn) - size * 0.24;
        }
        case Motif::Stars: {
            const double row = std::floor(s / (size * 1.2));
            const double ds = s - size * 1.2 * (row + 0.5),
                         dn = wave(n + (static_cast<int>(row) % 2 != 0 ? size * 0.6 : 0), size * 1.2);
            const double r = std::hypot(ds, dn), angle = std::atan2(dn, ds);
            // The radius swings five times round the centre, at size 15 between 5.1 at the points
            // and 0.9 between them. dn has lost its sign in wave, but the cosine is even, so the
            // star stays symmetrical.
            return r - size * (0.2 + 0.14 * std::cos(5 * angle));
        }
        // 0.8 and 0.6 form a unit vector, so this is a true distance from a slanting line through
        // the middle of the garment; the sash is 0.7 of the size wide.
        case Motif::Sash: return std::abs(0.8 * n + 0.6 * (s - mid)) - size * 0.35;
        case Motif::CrossSashes:
            return std::min(std::abs(0.8 * n + 0.6 * (s - mid)), std::abs(0.8 * n - 0.6 * (s - mid))) - size * 0.3;
        case Motif::Band: return std::abs(s - a.length * 0.55) - size * 0.4;
        case Motif::TwoBands:
            return std::min(std::abs(s - a.length * 0.38), std::abs(s - a.length * 0.7)) - size * 0.22;
        // All of the first 30% of the line, about 31 of the jacket's 103 pixels.
        case Motif::Yoke: return s - a.length * 0.3;
        case Motif::Zigzag: {
            // Stretches the wave from 0 to size / 2 into -1 to 1, so that the band swings 0.35 of
            // the size to either side of the middle.
            const double tri = wave(n, size) / (size / 2) * 2 - 1;
            return std::abs(s - mid - size * 0.35 * tri) - size * 0.22;
        }
        case Motif::Rings: {
            const double row = std::floor(s / size);
            const double ds = s - size * (row + 0.5),
                         dn = wave(n + (static_cast<int>(row) % 2 != 0 ? size / 2 : 0), size);
            // The outer abs turns a disc into a ring: at size 15 the radius is 4.2 and the band
            // reaches 1.2 to each side, from 3.0 to 5.4.
            return std::abs(std::hypot(ds, dn) - size * 0.28) - size * 0.08;
        }
        case Motif::Panel: return std::abs(n) - size * 0.5;
        case Motif::Quarters: {
            // The nearer of the two dividing lines sets the distance; the sign below picks two
            // quarters that lie diagonally opposite.
            const double edge = std::min(std::abs(n), std::abs(s - mid));
            return (n < 0) == (s < mid) ? -edge : edge;
        }
        case Motif::Hem: return a.length * 0.78 - s;
    }
    // Far outside, so a value that is none of the motifs paints nothing.
    return 1e9;
}

// By pattern number 1-17 (6 is the all-over pattern of both jacket and sleeves).
constexpr Motif kMotifs[18] = {Motif::Stripes,  Motif::Stripes,  Motif::Hoops, Motif::Chevrons,    Motif::Diamonds,
                               Motif::Checks,   Motif::Spots,    Motif::Sash,  Motif::CrossSashes, Motif::Band,
                               Motif::TwoBands, Motif::Stars,    Motif::Yoke,  Motif::Zigzag,      Motif::Rings,
                               Motif::Panel,    Motif::Quarters, Motif::Hem};

// From the collar to the hem, about 103 pixels. Jacket patterns measure s down this line and n
// across it.
const std::vector<Point2> kWinnerJacketLine = {{466, 176}, {508, 270}};

// The line is copied into the distance function with the rest, so the shape can outlive its
// arguments. Shrinking the garment by 0.7 keeps a motif off the garment's outline.
Shape motifShape(Motif m, const Shape& garment, const std::vector<Point2>& line, double size) {
    const Shape inside = grown(garment, -0.7);
    auto d = inside.distance;
    // The larger of the two distances: a point must lie in the garment and in the motif.
    return Shape{inside.left, inside.top, inside.right, inside.bottom,
                 [=](double x, double y) { return std::max(d(x, y), motifDistance(m, along(line, x, y), size)); }};
}

// The jacket's part of a layer: the jacket, less the sleeve that lies over it.
Shape openJacket() { return without(jacketShape(), grown(sleeveShape(), 1.2)); }

KitPicture jacketPicture(int colour) {
    Layer l(kJacketPlace);
    // The whole jacket, including the part under the arm, because the sleeve is a layer of its
    // own.
    l.outlined({{jacketShape(), clothPaint(racingColour(colour))}}, kWinnerOutline);
    l.fill(stroke(curve({458, 180}, {466, 178}, {474, 176}, 6), 2.4), shade(racingColour(colour), -0.3));
    creases(l);
    return l.picture();
}

KitPicture sleevePicture(int colour) {
    Layer l(kSleevePlace);
    const Colourf c = racingColour(colour);
    // The glove is painted after the sleeve, over its open end.
    l.outlined({{sleeveShape(), clothPaint(c)}, {circle(445, 246, 5.8), winnerLit(rgb(240, 240, 236), 240, 252)}},
               kWinnerOutline);
    l.fill(stroke({{452, 240}, {454, 251}}, 2.2), shade(c, -0.25));
    creases(l);
    return l.picture();
}

KitPicture jacketPatternPicture(int colour, int pattern) {
    Layer l(kJacketPlace);
    // Only the motif is painted, so the jacket picture shows between its parts. The sleeve is left
    // out to keep a jacket pattern from lying over it. pattern indexes kMotifs directly and must
    // be 1 to 17.
    l.fill(motifShape(kMotifs[pattern], openJacket(), kWinnerJacketLine, 15), clothPaint(racingColour(colour)));
    creases(l);
    return l.picture();
}

KitPicture sleevePatternPicture(int colour, int pattern) {
    Layer l(kSleevePlace);
    // A period of 10 instead of the jacket's 15, to suit the narrower sleeve, and the line bends
    // with the arm.
    l.fill(motifShape(kMotifs[pattern], sleeveShape(), kArm, 10), clothPaint(racingColour(colour)));
    creases(l);
    return l.picture();
}

KitPicture allOverPatternPicture(int colour) {
    Layer l(kAllOverPlace);
    const Paint paint = clothPaint(racingColour(colour));
    // The jacket part stops short of the sleeve, so the two sets of spots, which follow different
    // lines and periods, do not mix.
    l.fill(motifShape(kMotifs[6], openJacket(), kWinnerJacketLine, 15), paint);
    l.fill(motifShape(kMotifs[6], sleeveShape(), kArm, 10), paint);
    creases(l);
    return l.picture();
}

// --- The ＧⅠ badge ---------------------------------------------------------------------------

KitPicture badgePicture() {
    // Drawn straight on a raster: unlike the other pictures, the badge's coordinates count from
    // its own corner.
    Raster r(kBadgePlace.w, kBadgePlace.h);
    const Colourf gold = rgb(232, 190, 70);
    // Four plates, each inside the last: a dark rim, a gold face that remains as the frame, a dark
    // red line and the red field.
    r.fill(roundedRect(2, 4, 92, 56, 12), solid(rgb(96, 60, 20)));
    r.fill(roundedRect(4, 6, 88, 52, 10), verticalPaint(6, rgb(255, 236, 150), 58, rgb(176, 120, 30)));
    r.fill(roundedRect(9, 11, 78, 42, 7), solid(rgb(120, 20, 30)));
    r.fill(roundedRect(10, 12, 76, 40, 6), verticalPaint(12, rgb(190, 40, 50), 52, rgb(110, 14, 26)));
    // The laurel on either side.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 16 : 80;
        for (int i = 0; i < 4; ++i) {
            const double y = 18 + 8 * i;
            // Every second leaf is set 2 pixels towards the middle, and the right side mirrors the
            // left.
            r.fill(ellipse(x + (side == 0 ? 1 : -1) * (i % 2 == 0 ? 0 : 2), y, 2.4, 4.2, side == 0 ? -30 : 30),
                   solid(gold));
        }
    }
    // "Ｇ" from the font and the numeral beside it as a serifed bar of the letter's height.
    int w = 0, h = 0;
    // textMask sets w and h, so the layout below has to follow this call.
    std::vector<double> ink = textMask("G", qv::kFontGothic32, 1.1, w, h, 0);
    // The extremes start reversed so that the first inked pixel sets both. The mask may have empty
    // rows above and below the letter, and the numeral has to match the ink, not the mask.
    int inkTop = h, inkBottom = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (ink[static_cast<std::size_t>(y * w + x)] > 0.5) {
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
            }
        }
    }
    const int total = w + 4 + 12;
    // Centred by the letter's ink: with ink in rows 6 to 30 of the mask, y = (64 - 36) / 2 = 14
    // puts it in rows 20 to 44, round the middle at 32.
    const int x = (kBadgePlace.w - total) / 2, y = (kBadgePlace.h - (inkBottom + inkTop)) / 2;
    // barX is the numeral's centre line: 4 pixels of gap and half its width of 12. The 1 is added
    // because inkBottom is the last inked row, not the edge below it.
    const double barX = x + w + 4 + 6, top = y + inkTop, bottom = y + inkBottom + 1;
    const Shape numeral =
        combined(roundedRect(barX - 3, top, 6, bottom - top, 0.5),
                 combined(roundedRect(barX - 6, top, 12, 3, 0.5), roundedRect(barX - 6, bottom - 3, 12, 3, 0.5)));
    const Paint letters = verticalPaint(top, rgb(255, 250, 210), bottom, rgb(240, 196, 80));
    // The padding gives the spread ink room. It enlarges the mask by 4 each way, so it is laid 2
    // pixels further up and left to stay under the letter.
    r.fillMask(dilateMask(padMask(ink, w, h, 2), w + 4, h + 4, 1), w + 4, h + 4, x - 2, y - 2, solid(rgb(80, 30, 10)));
    r.fill(grown(numeral, 1.2), solid(rgb(80, 30, 10)));
    r.fillMask(ink, w, h, x, y, letters);
    r.fill(numeral, letters);
    // Last, so that the shine also lies over the letters.
    r.glow(30, 14, 40, 12, rgb(255, 255, 240), 0.35);
    return r.cutOutPicture();
}

}  // namespace

// Assigns by key, so a picture already stored under one of these keys is replaced. Keys 0 to 468
// and 474 to 487 are all filled; the coats start at 469 and have room for five groups before the
// all-over patterns.
void addWinnerPortraitLayers(std::map<int, KitPicture>& drawn) {
    for (int g = 0; g < kCoatGroups; ++g) drawn[469 + g] = coatPicture(g);
    drawn[51] = markingPicture(kStarPlace, polygon(smoothLoop({{334, 190}, {339, 196}, {334, 202}, {329, 196}}, 3)));
    drawn[52] = markingPicture(kBlazePlace, limb({320, 199}, {303, 206}, 6, 5));
    // The last argument is the height of the sock's upper edge. Leg 1, the far fore, gets no sock.
    drawn[48] = sockPicture(kForeSockPlace, kLegPlans[0], 374);
    drawn[49] = sockPicture(kNearHindSockPlace, kLegPlans[2], 382);
    drawn[50] = sockPicture(kFarHindSockPlace, kLegPlans[3], 366);
    for (int v = 1; v <= 8; ++v) {
        // Far foreleg first, so that the near one's wrap lies over it.
        drawn[v - 1] = winnerWrapsPicture(kForeWrapsPlace, {1, 0}, v);
        drawn[v + 7] = winnerWrapsPicture(kNearHindWrapPlace, {2}, v);
        drawn[v + 15] = winnerWrapsPicture(kFarHindWrapPlace, {3}, v);
        drawn[v + 23] = winnerHoodPicture(v);
        drawn[v + 31] = winnerBlinkersPicture(v);
    }
    for (int b = 0; b < 8; ++b) drawn[40 + b] = capPicture(b);
    for (int c = 0; c < 13; ++c) {
        drawn[53 + c] = jacketPicture(c);
        drawn[274 + c] = sleevePicture(c);
        drawn[474 + c] = allOverPatternPicture(c);
        for (int p = 1; p < 18; ++p) {
            if (p == 6) continue;
            // Sixteen keys a colour: leaving out pattern 6 closes the gap, so 1-5 take places 0-4
            // and 7-17 take 5-15. Colour 2 with pattern 9 gets 66 + 32 + 7 = 105.
            drawn[66 + 16 * c + (p < 7 ? p - 1 : p - 2)] = jacketPatternPicture(c, p);
            // Patterns 11 and 12 wear the sleeves of 9 and 10.
            if (p != 11 && p != 12)
                drawn[287 + 14 * c + (p < 7 ? p - 1 : p <= 10 ? p - 2 : p - 4)] = sleevePatternPicture(c, p);
        }
    }
    drawn[487] = badgePicture();
}

}  // namespace kit
