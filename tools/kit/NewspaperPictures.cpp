/*
 * Paints the newspaper's pictures from shapes and lettering and files them in a map under their
 * picture ids. The three add functions at the end are the entry points, and they call small
 * painters that take a colour, a label or an id. A painter makes its own Raster, lays fills on it
 * from back to front and returns it as a cut-out or opaque picture, so the order of the fills
 * decides what stays visible. Text goes through textMask, whose measured size is also used to
 * centre it. Paper grain and the stars of the horoscope signs come from fixed seeds.
 */
#include "tools/kit/NewspaperPictures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr double kNewspaperPi = 3.14159265358979;

const Colourf kNewspaperInk = rgb(28, 24, 22);
const Colourf kNewspaperPaper = rgb(240, 234, 216);
const Colourf kRed = rgb(178, 30, 36);
const Colourf kDeepRed = rgb(120, 16, 22);
const Colourf kNewspaperGold = rgb(222, 178, 70);
const Colourf kWhite = rgb(255, 255, 250);
// The plain paper of the result, forecast and horoscope pages, near white for their grey
// lettering.
const Colourf kPlainPaper = rgb(254, 253, 250);

Shape newspaperRect(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }

// A colour given by its levels 0-31 of the screen's colours: its pixels keep it exactly, which
// the dither of an opaque picture would otherwise spread over two levels.
Colourf screenLevels(int r, int g, int b) { return {r / 31.0, g / 31.0, b / 31.0}; }

// Text laid with its top-left at (x, y).
void newspaperText(Raster& r, const std::string& utf8, double x, double y, Colourf c, int font, double scale = 1.0,
                   double opacity = 1.0) {
    // textMask reports the size of the mask through w and h, which fillMask then needs. The
    // position loses its fraction, so 18.5 becomes 18.
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(utf8), font, scale, w, h);
    r.fillMask(mask, w, h, static_cast<int>(x), static_cast<int>(y), solid(c), opacity);
}

// Builds the whole mask just to learn its width. Font and scale must be those used for drawing, or
// the text will sit off its place.
int textWidthOf(const std::string& utf8, int font, double scale = 1.0) {
    int w = 0, h = 0;
    textMask(sjis(utf8), font, scale, w, h);
    return w;
}

int textHeightOf(const std::string& utf8, int font, double scale = 1.0) {
    int w = 0, h = 0;
    textMask(sjis(utf8), font, scale, w, h);
    return h;
}

// Centres the text in the box at (x, y) of size w by h. A 23-pixel text in a 48-pixel box at x 6
// starts at 6 + 25 / 2 = 18.5. Text larger than the box hangs over equally on both sides.
void centred(Raster& r, const std::string& utf8, double x, double y, double w, double h, Colourf c, int font,
             double scale = 1.0) {
    newspaperText(r, utf8, x + (w - textWidthOf(utf8, font, scale)) / 2, y + (h - textHeightOf(utf8, font, scale)) / 2,
                  c, font, scale);
}

// Text with a soft dark outline, for lettering on pictures.
void outlined(Raster& r, const std::string& utf8, double x, double y, Colourf c, Colourf edge, int font,
              double scale = 1.0) {
    int w = 0, h = 0;
    const std::vector<double> ink = textMask(sjis(utf8), font, scale, w, h);
    const std::vector<double> mask = padMask(ink, w, h, 2);
    // Two pixels of padding on each side make the mask four larger both ways and leave the widened
    // edge room to grow. The - 2 below puts the ink back at (x, y).
    const int pw = w + 4, ph = h + 4;
    // The mask widened by one pixel goes down first and the ink over it, so only a rim of the edge
    // colour shows. That colour may also be lighter than the ink.
    r.fillMask(dilateMask(mask, pw, ph, 1), pw, ph, static_cast<int>(x) - 2, static_cast<int>(y) - 2, solid(edge));
    r.fillMask(mask, pw, ph, static_cast<int>(x) - 2, static_cast<int>(y) - 2, solid(c));
}

// A grain that repeats every period pixels both ways, so that a tile meets its neighbours.
double tileGrain(double x, double y, double period, std::uint32_t seed) {
    double v = 0;
    for (std::uint32_t i = 0; i < 6; ++i) {
        // Whole wave numbers, 1 to 5 across and 0 to 4 down, fit complete waves into the period. A
        // fractional one would leave a seam where two tiles meet.
        const double kx = static_cast<double>(1 + artHash(i, 1, seed) % 5);
        const double ky = static_cast<double>(artHash(i, 2, seed) % 5);
        const double phase = (artHash(i, 3, seed) % 628) / 100.0;
        v += std::sin(2 * kNewspaperPi * (kx * x + ky * y) / period + phase) / (1.0 + i * 0.5);
    }
    // The fibre is one value per whole pixel. Wrapping makes x = 64 with period 64 read the same
    // fibre as x = 0, and the added period keeps slightly negative coordinates from going below
    // zero.
    const std::uint32_t fibre = artHash(static_cast<std::uint32_t>(std::fmod(x + period, period)),
                                        static_cast<std::uint32_t>(std::fmod(y + period, period)), seed);
    // The six weights add up to about 3.19, so the waves give at most 0.127 either way and the
    // fibre 0.025. The result stays within about 0.15 of zero, which is the amount handed to
    // shade.
    return v * 0.04 + ((fibre % 100) / 100.0 - 0.5) * 0.05;
}

// A sheet of paper in the colour, its grain repeating every period pixels; grain scales it.
void paper(Raster& r, Colourf base, std::uint32_t seed, double period, double grain = 1.0) {
    r.wash([=](double x, double y) { return shade(base, grain * tileGrain(x, y, period, seed)); });
}

// The raster's side and the grain's period are both 64 and must change together, or the tiles no
// longer join.
KitPicture paperTile(Colourf base, std::uint32_t seed, double grain = 1.0) {
    Raster r(64, 64);
    paper(r, base, seed, 64, grain);
    return r.opaquePicture();
}

// ---- The masthead ----

KitPicture masthead() {
    Raster r(320, 72);
    // The darker sheet shows as a one-pixel border, because the paper laid over it is inset by one
    // pixel on each side.
    r.fill(roundedRect(0, 0, 320, 72, 6), solid(rgb(120, 110, 92)));
    r.fill(roundedRect(1, 1, 318, 70, 5),
           [](double x, double y) { return shade(kNewspaperPaper, tileGrain(x, y, 64, 605)); });
    // A red seal with 週刊, the title in heavy Mincho, a rule and the English line below.
    // The seal a deep red, for its white characters.
    const Colourf seal = rgb(150, 22, 30);
    r.fill(roundedRect(2, 6, 56, 56, 4), solid(seal));
    r.fill(roundedRect(5, 9, 50, 50, 3), solid(seal), 1.0);
    // The first corner is given again at the end to close the frame; the closed strokes further
    // down do the same.
    r.fill(stroke({{6, 10}, {54, 10}, {54, 58}, {6, 58}, {6, 10}}, 1.2), solid(rgb(250, 226, 210)));
    centred(r, "週", 6, 10, 48, 24, kWhite, qv::kFontMincho32, 0.7);
    centred(r, "刊", 6, 33, 48, 24, kWhite, qv::kFontMincho32, 0.7);
    outlined(r, "競馬新報", 68, 2, kNewspaperInk, rgb(250, 246, 236), qv::kFontMincho48, 1.0);
    r.fill(newspaperRect(68, 54, 248, 2), solid(kNewspaperInk));
    r.fill(newspaperRect(68, 57, 248, 1), solid(kRed));
    newspaperText(r, "QUORVEL RACING TIMES", 70, 59, kDeepRed, qv::kFontGothic12, 0.85);
    return r.cutOutPicture();
}

// ---- Frames: a gold rope (thick) and a fine double rule (thin) ----

KitPicture thickFramePiece(int id) {
    // 606 left, 607 right, 608 top-left, 609 top, 610 bottom, 611 top-right, 612 bottom-right,
    // 613 bottom-left.
    Raster r(8, 8);
    // The sine runs along x + y, which gives slanting stripes of light and dark gold, like the
    // strands of a rope.
    const Paint gold = [](double x, double y) {
        return blend(rgb(250, 222, 140), rgb(150, 100, 30), 0.5 + 0.5 * std::sin((x + y) * 1.4));
    };
    // A corner sets two flags and is built from the two bands that cross in it; a straight piece
    // sets one.
    const bool top = id == 608 || id == 609 || id == 611;
    const bool bottom = id == 610 || id == 612 || id == 613;
    const bool left = id == 606 || id == 608 || id == 613;
    const bool right = id == 607 || id == 611 || id == 612;
    // The bands mirror each other: the top one fills rows 1 to 5 and the bottom one rows 2 to 6,
    // so one pixel stays clear on the outer side and two on the inner.
    if (top) r.fill(newspaperRect(0, 1, 8, 5), gold);
    if (bottom) r.fill(newspaperRect(0, 2, 8, 5), gold);
    if (left) r.fill(newspaperRect(1, 0, 5, 8), gold);
    if (right) r.fill(newspaperRect(2, 0, 5, 8), gold);
    // A dark line along the outer side.
    if (top) r.fill(newspaperRect(0, 1, 8, 1), solid(rgb(96, 60, 16)));
    // Row 6 is the last row of the bottom band, its outer side, just as row 1 is for the top band.
    if (bottom) r.fill(newspaperRect(0, 6, 8, 1), solid(rgb(96, 60, 16)));
    if (left) r.fill(newspaperRect(1, 0, 1, 8), solid(rgb(96, 60, 16)));
    if (right) r.fill(newspaperRect(6, 0, 1, 8), solid(rgb(96, 60, 16)));
    // Painted last, so that the red stud covers the place where the two bands and their dark lines
    // cross.
    if ((top || bottom) && (left || right)) r.fill(circle(4, 4, 2.2), solid(kRed));
    return r.cutOutPicture();
}

KitPicture thinFramePiece(int id) {
    // 614 top, 615 bottom, 616 left, 617 right, 618 top-left, 619 bottom-left, 620 bottom-right,
    // 621 top-right.
    Raster r(4, 4);
    const Colourf line = rgb(70, 90, 130);
    const bool top = id == 614 || id == 618 || id == 621;
    const bool bottom = id == 615 || id == 619 || id == 620;
    const bool left = id == 616 || id == 618 || id == 619;
    const bool right = id == 617 || id == 620 || id == 621;
    // The outer line is solid and the one two pixels further in has opacity 0.6: rows 0 and 2 at
    // the top, rows 3 and 1 at the bottom.
    if (top) r.fill(newspaperRect(0, 0, 4, 1), solid(line));
    if (top) r.fill(newspaperRect(0, 2, 4, 1), solid(line), 0.6);
    if (bottom) r.fill(newspaperRect(0, 3, 4, 1), solid(line));
    if (bottom) r.fill(newspaperRect(0, 1, 4, 1), solid(line), 0.6);
    if (left) r.fill(newspaperRect(0, 0, 1, 4), solid(line));
    if (left) r.fill(newspaperRect(2, 0, 1, 4), solid(line), 0.6);
    if (right) r.fill(newspaperRect(3, 0, 1, 4), solid(line));
    if (right) r.fill(newspaperRect(1, 0, 1, 4), solid(line), 0.6);
    return r.cutOutPicture();
}

// ---- The new-year fortune ----

// A hexagonal omikuji box of red lacquer, shut or with its lid set aside.
KitPicture fortuneBox(bool open) {
    Raster r(160, 160);
    const Paint lacquer = [](double x, double) {
        // t runs from 0 at the box's left side, x 30, to 1 at its right side, x 130, and is held
        // there beyond. The bright streak peaks at t 0.28, which is x 58.
        const double t = std::clamp((x - 30) / 100.0, 0.0, 1.0);
        return blend(blend(rgb(226, 60, 52), rgb(120, 14, 18), t), rgb(255, 170, 150),
                     std::exp(-std::pow((t - 0.28) * 6.0, 2.0)) * 0.6);
    };
    // The shadow goes down before the box, so that only what reaches past the box's foot remains
    // visible.
    r.fill(ellipse(80, 146, 58, 9), solid(rgb(0, 0, 0)), 0.35);
    r.fill(polygon({{30, 40}, {130, 40}, {130, 140}, {30, 140}}), lacquer);
    r.fill(ellipse(80, 140, 50, 8), lacquer);
    for (double x : {55.0, 80.0, 105.0}) r.fill(newspaperRect(x, 44, 1.2, 96), solid(rgb(90, 10, 14)), 0.5);
    r.fill(newspaperRect(30, 52, 100, 6), solid(kNewspaperGold));
    r.fill(newspaperRect(30, 124, 100, 6), solid(kNewspaperGold));
    // The label: おみくじ in black on white paper.
    r.fill(newspaperRect(68, 64, 24, 56), solid(rgb(250, 246, 236)));
    r.fill(stroke({{68, 64}, {92, 64}, {92, 120}, {68, 120}, {68, 64}}, 1.0), solid(kNewspaperGold));
    const char* label[4] = {"お", "み", "く", "じ"};
    // Steps of 13.5 put the last character's box at 105.5 to 119.5, just inside the label's lower
    // edge at 120.
    for (int i = 0; i < 4; ++i) centred(r, label[i], 68, 65 + 13.5 * i, 24, 14, kNewspaperInk, qv::kFontMincho16, 0.8);
    // The top is painted after the body because both versions cover the body's straight upper edge
    // at y 40.
    if (open) {
        r.fill(ellipse(80, 40, 50, 9), solid(rgb(40, 8, 10)));
        r.fill(ellipse(80, 40, 44, 6), solid(rgb(14, 4, 4)));
        // The lid leant against the box.
        r.fill(polygon({{118, 20}, {156, 34}, {150, 48}, {112, 34}}), lacquer);
        r.fill(stroke({{118, 20}, {156, 34}}, 1.5), solid(kNewspaperGold));
    } else {
        // The lid is 52 wide from its centre against the box's 50, so it stands out two pixels on
        // each side.
        r.fill(ellipse(80, 38, 52, 10), lacquer);
        r.fill(ellipse(80, 36, 46, 7), solid(rgb(236, 96, 84)));
        r.fill(ellipse(80, 36, 6, 2), solid(rgb(30, 6, 6)));
        r.fill(stroke({{30, 40}, {130, 40}}, 1.5), solid(kNewspaperGold));
    }
    return r.cutOutPicture();
}

// A drawn slip, unfolded, with its top sticking out of the box.
KitPicture fortuneSlip() {
    Raster r(96, 128);
    r.fill(polygon({{22, 6}, {74, 2}, {78, 124}, {26, 126}}), solid(rgb(252, 250, 242)));
    r.fill(stroke({{22, 6}, {74, 2}, {78, 124}, {26, 126}, {22, 6}}, 1.0), solid(rgb(170, 160, 140)));
    r.fill(newspaperRect(30, 14, 40, 3), solid(kRed));
    r.fill(newspaperRect(30, 110, 40, 3), solid(kRed));
    const char* word[3] = {"御", "神", "籤"};
    // The character boxes start at 24, 50 and 76 and the last ends at 100, clear of the red bar at
    // 110.
    for (int i = 0; i < 3; ++i) centred(r, word[i], 28, 24 + 26 * i, 44, 24, kRed, qv::kFontMincho32, 0.7);
    return r.cutOutPicture();
}

KitPicture fortuneCaption() {
    Raster r(160, 32);
    r.fill(roundedRect(0, 2, 160, 28, 14), solid(rgb(255, 248, 232)), 0.92);
    // The plate's ends are half circles of radius 14, so the rules run only from 14 to 146, along
    // its straight part.
    r.fill(stroke({{14, 3}, {146, 3}}, 1.0), solid(kRed));
    r.fill(stroke({{14, 29}, {146, 29}}, 1.0), solid(kRed));
    centred(r, "ボタンを押して運だめし", 0, 2, 160, 28, kDeepRed, qv::kFontGothic12);
    return r.cutOutPicture();
}

// ink colours both the frame and the word, while the word's outline is white. The word is centred
// on x 80 but not shrunk, so it has to fit the frame at this size.
KitPicture fortuneResult(const std::string& word, Colourf ink) {
    Raster r(160, 48);
    r.fill(roundedRect(2, 2, 156, 44, 6), solid(rgb(252, 248, 236)));
    r.fill(stroke({{6, 6}, {154, 6}, {154, 42}, {6, 42}, {6, 6}}, 1.2), solid(ink));
    outlined(r, word, 80 - textWidthOf(word, qv::kFontMincho32, 1.0) / 2.0, 8, ink, rgb(255, 255, 255),
             qv::kFontMincho32, 1.0);
    return r.cutOutPicture();
}

// ---- Labels and titles ----

struct Category {
    const char* label;
    Colourf colour;
};

KitPicture categoryLabel(const Category& c) {
    Raster r(96, 24);
    r.fill(polygon({{0, 2}, {84, 2}, {95, 12}, {84, 22}, {0, 22}}), solid(c.colour));
    r.fill(newspaperRect(0, 2, 4, 20), solid(shade(c.colour, -0.35)));
    // The text starts beyond the four-pixel dark stripe. It is not measured, so the label must be
    // short enough to end before the point of the tag.
    newspaperText(r, c.label, 9, 6, kWhite, qv::kFontGothic12);
    return r.cutOutPicture();
}

// A page title: the heading in heavy Gothic on a ribbon, underlined in red.
KitPicture pageTitle(const std::string& title, Colourf ribbon) {
    Raster r(312, 56);
    // The darker ribbon is the larger of the two and remains as a rim around the lighter one. The
    // points at y 28 lie further in than the corners and cut the notches at both ends.
    r.fill(polygon({{6, 8}, {306, 8}, {298, 28}, {306, 48}, {6, 48}, {14, 28}}), solid(shade(ribbon, -0.35)));
    r.fill(polygon({{10, 10}, {302, 10}, {295, 28}, {302, 46}, {10, 46}, {17, 28}}),
           verticalPaint(10, shade(ribbon, 0.18), 46, shade(ribbon, -0.12)));
    r.fill(newspaperRect(24, 13, 264, 1), solid(kWhite), 0.5);
    // Long headings shrink to 250 pixels and short ones keep their size: a width of 300 gives
    // 0.83, a width of 200 gives 1. The inner max avoids a division by zero when the text has no
    // width.
    const double scale = std::min(1.0, 250.0 / std::max(1, textWidthOf(title, qv::kFontGothic24)));
    // The width is measured again at the chosen scale, so that the heading is centred on x 156,
    // the middle of the picture.
    outlined(r, title, 156 - textWidthOf(title, qv::kFontGothic24, scale) / 2.0, 16, kWhite, shade(ribbon, -0.6),
             qv::kFontGothic24, scale);
    return r.cutOutPicture();
}

KitPicture localCover() {
    Raster r(128, 32);
    // A slate deep enough for the pale lettering.
    r.fill(roundedRect(0, 0, 128, 32, 4), solid(rgb(92, 88, 82)));
    // Each stripe moves 32 pixels to the right as it rises, so the first ones must start left of
    // the picture to fill its upper left corner.
    for (int x = -32; x < 128; x += 8)
        r.fill(stroke({{double(x), 32}, {double(x + 32), 0}}, 1.5), solid(rgb(74, 70, 66)));
    centred(r, "地方競馬 休催", 0, 0, 128, 32, screenLevels(29, 29, 28), qv::kFontGothic12);
    return r.opaquePicture();
}

KitPicture titleStrip() {
    // The colours change only from top to bottom, so copies set side by side join into a strip of
    // any length.
    Raster r(8, 24);
    r.wash(verticalPaint(0, rgb(252, 246, 206), 24, rgb(238, 226, 170)));
    r.fill(newspaperRect(0, 23, 8, 1), solid(rgb(200, 170, 90)));
    return r.opaquePicture();
}

// ---- Buttons ----

KitPicture plateButton(int w, int h, const std::string& label, Colourf face, bool pressed, bool lit, int font,
                       double scale = 1.0) {
    Raster r(w, h);
    // lit brightens the face and, further down, tints the label yellow; pressed changes the shape.
    // The two are independent and may be combined.
    const Colourf top = lit ? shade(face, 0.35) : shade(face, 0.15);
    const Colourf bottom = lit ? shade(face, 0.05) : shade(face, -0.2);
    r.fill(roundedRect(0, 0, w, h, 5), solid(shade(face, -0.55)));
    const double inset = pressed ? 2 : 1;
    // A pressed face starts one pixel further in but ends at the same right and lower edge: with
    // inset 1 it spans 1 to w - 1, with inset 2 it spans 2 to w - 1. Together with the reversed
    // shading it looks sunk.
    r.fill(roundedRect(inset, inset, w - 1 - inset, h - 1 - inset, 4),
           pressed ? verticalPaint(0, bottom, h, top) : verticalPaint(0, top, h, bottom));
    if (!pressed) r.fill(newspaperRect(5, 2, w - 10, 1), solid(kWhite), 0.45);
    // The label moves one pixel right and down along with a pressed face.
    const double dy = pressed ? 1 : 0;
    int tw = textWidthOf(label, font, scale), th = textHeightOf(label, font, scale);
    outlined(r, label, (w - tw) / 2.0 + dy, (h - th) / 2.0 + dy, lit ? rgb(255, 250, 200) : kWhite, shade(face, -0.75),
             font, scale);
    return r.cutOutPicture();
}

// A horoscope sign: its name in gold on a star-strewn disc of night blue, ringed in gold; 56
// pixels high, so that the sign's name and dates below it stay clear.
KitPicture signPicture(int sign) {
    static const char* const kNames[12] = {"牡羊", "牡牛", "双子", "蟹",   "獅子", "乙女",
                                           "天秤", "蠍",   "射手", "山羊", "水瓶", "魚"};
    // sign must be 0 to 11, as it indexes kNames. The disc is centred on x 28, not on the middle
    // of the 64-pixel width, so the columns from 56 on hold only paper.
    Raster r(64, 56);
    r.fill(circle(28, 28, 27.5), solid(rgb(120, 86, 24)));
    r.fill(circle(28, 28, 26), radialPaint(23, 21, 32, rgb(72, 96, 180), rgb(14, 18, 60)));
    for (int i = 0; i < 9; ++i) {
        const double a = artHash(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(sign), 7) % 628 / 100.0;
        // The distance is 11 to 22 pixels from the centre, which keeps the stars inside the ring
        // of beads at 25.
        const double d = 11 + artHash(static_cast<std::uint32_t>(i), 3, static_cast<std::uint32_t>(sign)) % 12;
        r.fill(circle(28 + d * std::cos(a), 28 + d * std::sin(a), 0.9), solid(rgb(255, 250, 220)), 0.85);
    }
    // At radius 25 the 44 beads stand about 3.6 pixels apart, and each is 2 wide, so they stay
    // separate.
    for (int i = 0; i < 44; ++i) {
        const double a = 2 * kNewspaperPi * i / 44;
        r.fill(circle(28 + 25 * std::cos(a), 28 + 25 * std::sin(a), 1.0), solid(kNewspaperGold));
    }
    const std::string name = kNames[sign];
    // size() counts UTF-8 bytes, three per character here. 蟹 has 3 and gets the larger scale, 牡羊
    // has 6 and gets the smaller one.
    const double scale = name.size() > 3 ? 0.56 : 0.78;
    outlined(r, name, 28 - textWidthOf(name, qv::kFontMincho32, scale) / 2.0,
             28 - textHeightOf(name, qv::kFontMincho32, scale) / 2.0, screenLevels(31, 28, 15), rgb(50, 34, 8),
             qv::kFontMincho32, scale);
    // Drawn in copy mode: the corners take the page's paper.
    return r.opaquePicture(kPlainPaper);
}

// The weather signs: 1300 cloudy, 1301 rain, 1302 snow, 1303 fine; a sky-blue tile each.
KitPicture weatherPicture(int id) {
    Raster r(64, 64);
    const Colourf skyTop = id == 1303 ? rgb(120, 190, 250) : id == 1302 ? rgb(170, 190, 214) : rgb(150, 170, 196);
    r.wash(verticalPaint(0, skyTop, 64, shade(skyTop, 0.35)));
    // Three circles on a rounded base, all placed relative to (cx, cy) and scaled by s, so that
    // one outline serves clouds of several sizes.
    const auto cloud = [&](double cx, double cy, double s, Colourf c) {
        r.fill(circle(cx - 10 * s, cy + 2 * s, 9 * s), solid(c));
        r.fill(circle(cx + 2 * s, cy - 5 * s, 12 * s), solid(c));
        r.fill(circle(cx + 13 * s, cy + 3 * s, 8 * s), solid(c));
        r.fill(roundedRect(cx - 18 * s, cy + 2 * s, 38 * s, 10 * s, 5 * s), solid(c));
    };
    if (id == 1303) {
        // The rays run from radius 16 to 25, and the sun's disc has radius 13, which leaves a gap
        // of three pixels between them.
        for (int i = 0; i < 12; ++i) {
            const double a = 2 * kNewspaperPi * i / 12;
            r.fill(
                stroke({{32 + 16 * std::cos(a), 32 + 16 * std::sin(a)}, {32 + 25 * std::cos(a), 32 + 25 * std::sin(a)}},
                       3),
                solid(rgb(255, 170, 30)));
        }
        r.fill(circle(32, 32, 13), radialPaint(28, 28, 14, rgb(255, 250, 150), rgb(255, 150, 20)));
    } else if (id == 1300) {
        r.fill(circle(20, 22, 10), radialPaint(18, 20, 10, rgb(255, 240, 140), rgb(250, 170, 40)));
        // Three layers shade the cloud and hide part of the sun. The grey one, a pixel lower,
        // leaves a light rim on top; the smaller, brighter one, set up and to the left, leaves
        // grey below and to the right.
        cloud(36, 36, 1.1, rgb(236, 240, 246));
        cloud(36, 37, 1.1, rgb(200, 208, 220));
        cloud(35, 35, 1.05, rgb(246, 248, 252));
    } else if (id == 1301) {
        cloud(32, 24, 1.1, rgb(120, 130, 150));
        // Drops stand 7 pixels apart and lean to the left; the odd ones hang 4 pixels lower, which
        // breaks the row.
        for (int i = 0; i < 6; ++i) {
            const double x = 14 + 7 * i;
            r.fill(stroke({{x, 40.0 + (i % 2) * 4}, {x - 3, 48.0 + (i % 2) * 4}}, 2), solid(rgb(40, 90, 200)));
        }
    } else {
        cloud(32, 20, 1.0, rgb(214, 220, 232));
        // The remainders place the flakes without any seed: even i fall at x 10 and odd i at x 33,
        // at heights from 36 to 55.
        for (int i = 0; i < 9; ++i) {
            const double x = 10 + (i * 23) % 46;
            const double y = 36 + (i * 17) % 22;
            r.fill(circle(x, y, 2.4), solid(kWhite));
        }
        // A little snowman.
        r.fill(circle(46, 52, 8), solid(kWhite));
        r.fill(circle(46, 40, 6), solid(kWhite));
        r.fill(circle(44, 39, 0.9), solid(kNewspaperInk));
        r.fill(circle(48, 39, 0.9), solid(kNewspaperInk));
    }
    // A line one pixel wide centred on 0.5 covers exactly the outermost pixels, where one centred
    // on 0 would lie half outside.
    r.fill(stroke({{0.5, 0.5}, {63.5, 0.5}, {63.5, 63.5}, {0.5, 63.5}, {0.5, 0.5}}, 1), solid(rgb(60, 80, 110)));
    return r.opaquePicture();
}

// ---- The front pages ----

KitPicture frontPage(int variant) {
    // variant must be 0 to 2, as it picks the tint, accent, ink and motto from arrays of three.
    Raster r(800, 512);
    const Colourf tints[3] = {rgb(242, 236, 218), rgb(236, 236, 230), rgb(244, 232, 210)};
    const Colourf accent[3] = {kRed, rgb(30, 70, 150), rgb(30, 110, 70)};
    // The grain's period equals the page's width, so no repeat shows within the page. Each variant
    // has a seed of its own.
    paper(r, tints[variant], static_cast<std::uint32_t>(81 + variant), 800);
    const Colourf a = accent[variant];
    // The lettering in the accent's deep tone, on a level of the screen's colours so that it
    // keeps its colour whole.
    const Colourf ink[3] = {screenLevels(16, 2, 3), screenLevels(2, 6, 13), screenLevels(2, 9, 5)};
    // The head: the date line and the ornament beside the masthead.
    r.fill(newspaperRect(16, 92, 768, 3), solid(kNewspaperInk));
    r.fill(newspaperRect(16, 97, 768, 1), solid(kNewspaperInk));
    newspaperText(r, "毎週金曜日発行", 372, 72, screenLevels(3, 3, 2), qv::kFontGothic12);
    const char* motto[3] = {"本命も穴馬も、すべてはここから", "強い馬、速い馬、愛される馬", "一頭一頭の物語を届けます"};
    newspaperText(r, motto[variant], 372, 44, ink[variant], qv::kFontMincho16);
    // The column of the headlines.
    newspaperText(r, "今週の話題", 16, 104, ink[variant], qv::kFontGothic24, 0.67);
    r.fill(newspaperRect(110, 112, 460, 1), solid(a));
    r.fill(newspaperRect(578, 104, 1, 360), solid(rgb(140, 130, 116)));
    // Five faint rules at 181, 237, 293, 349 and 405 part the column into six rows of 56 pixels,
    // the last ending at 461, just above the heavy line of the foot.
    for (int p = 1; p < 6; ++p) r.fill(newspaperRect(16, 125 + 56 * p, 552, 1), solid(rgb(170, 160, 144)), 0.6);
    // The side column: its heading and the frame the buttons sit in.
    r.fill(newspaperRect(586, 104, 188, 20), solid(ink[variant]));
    centred(r, "特集・ランキング", 586, 104, 188, 20, screenLevels(31, 31, 31), qv::kFontGothic24, 0.6);
    r.fill(newspaperRect(586, 124, 188, 328), solid(shade(tints[variant], -0.06)));
    r.fill(stroke({{586, 124}, {774, 124}, {774, 452}, {586, 452}, {586, 124}}, 1), solid(rgb(140, 130, 116)));
    // The foot: the five tabs.
    r.fill(newspaperRect(8, 462, 784, 2), solid(kNewspaperInk));
    static const char* const kTabs[5] = {"中央競馬成績", "地方競馬成績", "海外競馬成績", "天気予報", "星占い"};
    // Each deep enough under its lit top for the white lettering.
    static const Colourf kTabColours[5] = {rgb(36, 100, 54), rgb(128, 80, 26), rgb(36, 72, 150), rgb(26, 104, 150),
                                           rgb(100, 54, 140)};
    for (int k = 0; k < 5; ++k) {
        // The tabs start at 16, 176, 336, 496 and 656. Each is 128 wide, so gaps of 32 remain and
        // the last ends at 784, level with the rules at the head.
        const double x = 16 + 160 * k;
        r.fill(roundedRect(x, 472, 128, 32, 6), solid(shade(kTabColours[k], -0.45)));
        r.fill(roundedRect(x + 1, 473, 126, 30, 5),
               verticalPaint(472, shade(kTabColours[k], 0.25), 504, kTabColours[k]));
        r.fill(newspaperRect(x + 6, 475, 116, 1), solid(kWhite), 0.4);
        const std::string label = kTabs[k];
        outlined(r, label, x + 64 - textWidthOf(label, qv::kFontGothic24, 0.67) / 2.0, 480, screenLevels(31, 31, 31),
                 shade(kTabColours[k], -0.8), qv::kFontGothic24, 0.67);
    }
    return r.opaquePicture();
}

}  // namespace

// An id already in the map is replaced and other entries stay, so the add functions can fill one
// map in turn. The ids used by the three do not overlap.
void addNewspaperPictures(std::map<int, KitPicture>& drawn) {
    drawn[603] = fortuneBox(false);
    drawn[604] = fortuneBox(true);
    drawn[605] = masthead();
    for (int id = 606; id <= 613; ++id) drawn[id] = thickFramePiece(id);
    for (int id = 614; id <= 621; ++id) drawn[id] = thinFramePiece(id);
    drawn[629] = fortuneSlip();
    drawn[634] = localCover();
    // Each colour deep enough for the white label.
    const Category categories[5] = {{"レース結果", rgb(180, 30, 40)},
                                    {"レース展望", rgb(40, 100, 170)},
                                    {"海外競馬", rgb(20, 104, 86)},
                                    {"特集", rgb(156, 84, 10)},
                                    {"ニュース", rgb(90, 90, 100)}};
    // Category 0 → 636, 1 → 637, 2 → 638, 3 → 640, 4 → 639.
    drawn[636] = categoryLabel(categories[0]);
    drawn[637] = categoryLabel(categories[1]);
    drawn[638] = categoryLabel(categories[2]);
    drawn[640] = categoryLabel(categories[4]);
    drawn[639] = categoryLabel(categories[3]);
    struct Title {
        int id;
        const char* text;
        Colourf ribbon;
    };
    const Title titles[20] = {
        {641, "大レース結果", rgb(170, 30, 36)},       {642, "大レース展望", rgb(30, 80, 160)},
        {643, "海外競馬", rgb(20, 120, 110)},          {645, "競馬ニュース", rgb(80, 100, 60)},
        {644, "特集記事", rgb(190, 110, 20)},          {647, "獲得賞金ランキング", rgb(150, 90, 20)},
        {648, "４歳牡馬ランキング", rgb(150, 90, 20)}, {649, "４歳牝馬ランキング", rgb(150, 90, 20)},
        {650, "古馬ランキング", rgb(150, 90, 20)},     {646, "種牡馬ランキング", rgb(150, 90, 20)},
        {652, "馬主ランキング", rgb(40, 80, 130)},     {653, "調教師ランキング", rgb(40, 80, 130)},
        {651, "騎手ランキング", rgb(40, 80, 130)},     {654, "生産者ランキング", rgb(40, 80, 130)},
        {655, "血統勢力図", rgb(120, 60, 130)},        {656, "中央競馬成績", rgb(40, 110, 60)},
        {660, "地方競馬成績", rgb(140, 90, 30)},       {657, "海外競馬成績", rgb(40, 80, 160)},
        {658, "週末の天気予報", rgb(40, 140, 190)},    {659, "今週の星占い", rgb(110, 60, 150)},
    };
    // The table holds each id from 641 to 660 once. Pictures are stored by id, so the order of its
    // rows does not matter.
    for (const Title& t : titles) drawn[t.id] = pageTitle(t.text, t.ribbon);
    drawn[661] = fortuneCaption();
    drawn[662] = fortuneResult("大吉", kRed);
    // Each ink deep enough to read inside its white outline.
    drawn[663] = fortuneResult("中吉", rgb(176, 56, 20));
    drawn[664] = fortuneResult("半吉", rgb(128, 90, 12));
    drawn[665] = fortuneResult("小吉", rgb(128, 90, 12));
    drawn[666] = fortuneResult("吉", rgb(50, 106, 50));
    drawn[667] = fortuneResult("末吉", rgb(40, 90, 150));
    drawn[668] = fortuneResult("凶", rgb(60, 60, 70));
    // The page papers. The coloured ones are deep, for the light lettering of their pages,
    // all but summer's pale sky, whose lettering is dark; the plain one is near white. Their
    // grain stays faint where the lettering leaves little room.
    drawn[669] = paperTile(rgb(26, 52, 44), 669);
    // Each paper takes its own id as the seed, which gives it a grain different from its
    // neighbours'.
    drawn[670] = paperTile(rgb(24, 34, 70), 670);
    drawn[671] = paperTile(rgb(72, 30, 50), 671);
    drawn[672] = paperTile(rgb(232, 244, 252), 672, 0.5);
    drawn[673] = paperTile(rgb(36, 24, 14), 673, 0.5);
    drawn[674] = paperTile(rgb(30, 38, 80), 674);
    drawn[675] = paperTile(rgb(24, 58, 32), 675);
    drawn[676] = paperTile(rgb(58, 38, 24), 676, 0.6);
    drawn[677] = paperTile(rgb(28, 40, 66), 677);
    drawn[678] = titleStrip();
    // A factor of 0.15 brings the grain's greatest swing of about 0.15 down to about 0.02, so this
    // paper looks almost flat.
    drawn[679] = paperTile(kPlainPaper, 679, 0.15);
}

void addNewspaperButtonPictures(std::map<int, KitPicture>& drawn) {
    // Here the raised button has the higher id and the pressed one the lower, the reverse of the
    // pairs from 1282 on.
    drawn[1040] = plateButton(208, 48, "おみくじを引く", rgb(190, 40, 40), false, false, qv::kFontGothic24);
    drawn[1039] = plateButton(208, 48, "おみくじを引く", rgb(190, 40, 40), true, false, qv::kFontGothic24);
    static const char* const kSide[10] = {
        "獲得賞金ランキング", "４歳牡馬ランキング", "４歳牝馬ランキング", "古馬ランキング",   "種牡馬ランキング",
        "馬主ランキング",     "調教師ランキング",   "騎手ランキング",     "生産者ランキング", "血統勢力図"};
    for (int j = 0; j < 10; ++j) {
        // The colour follows the position in kSide: five brown, four blue and one purple. Moving a
        // label there changes its colour as well as its ids.
        const Colourf face = j < 5 ? rgb(150, 90, 20) : j < 9 ? rgb(40, 80, 130) : rgb(110, 60, 130);
        // Each button takes three ids in a row: raised, raised and lit, pressed and lit. The last
        // button, j = 9, uses 1279 to 1281, right before the next block.
        drawn[1252 + 3 * j] = plateButton(176, 32, kSide[j], face, false, false, qv::kFontGothic24, 0.67);
        drawn[1253 + 3 * j] = plateButton(176, 32, kSide[j], face, false, true, qv::kFontGothic24, 0.67);
        drawn[1254 + 3 * j] = plateButton(176, 32, kSide[j], face, true, true, qv::kFontGothic24, 0.67);
    }
    // These two buttons also take three ids each: raised, pressed, and raised with a grey face.
    drawn[1282] = plateButton(90, 30, "閉じる", rgb(120, 40, 40), false, false, qv::kFontGothic24, 0.67);
    drawn[1283] = plateButton(90, 30, "閉じる", rgb(120, 40, 40), true, false, qv::kFontGothic24, 0.67);
    drawn[1284] = plateButton(90, 30, "閉じる", rgb(120, 116, 110), false, false, qv::kFontGothic24, 0.67);
    drawn[1285] = plateButton(90, 30, "１面へ", rgb(40, 80, 130), false, false, qv::kFontGothic24, 0.67);
    drawn[1286] = plateButton(90, 30, "１面へ", rgb(40, 80, 130), true, false, qv::kFontGothic24, 0.67);
    drawn[1287] = plateButton(90, 30, "１面へ", rgb(120, 116, 110), false, false, qv::kFontGothic24, 0.67);
    // The twelve signs fill 1288 to 1299, so the weather pictures follow directly at 1300.
    for (int s = 0; s < 12; ++s) drawn[1288 + s] = signPicture(s);
    for (int id = 1300; id <= 1303; ++id) drawn[id] = weatherPicture(id);
}

void addNewspaperWindowPictures(std::map<int, KitPicture>& drawn) {
    // The three variants of the front page take ids 156 to 158.
    for (int v = 0; v < 3; ++v) drawn[156 + v] = frontPage(v);
}

}  // namespace kit
