/*
 * Paints the still pictures behind the race-day views: the odds board's housing and its two pages,
 * the horse card desk, the prediction panels, the race information cards, and the course maps with
 * their lamps. Each picture function paints a Raster from back to front, so the order of the fills
 * matters, and then turns it into a KitPicture. The board pages start from boardPage and the
 * information cards from infoCard, which hand back an unfinished Raster for the caller to draw on.
 * The functions at the end store the results in the caller's map under fixed picture numbers. Only
 * the course maps read a data file, and only they can fail.
 */
#include "tools/kit/RaceDayViewArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Palette.h"
#include "raceday/rules/BracketColours.h"
#include "raceday/rules/TipsterPicks.h"
#include "tools/kit/DataReader.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

Shape dayViewRect(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }

// Five bits a channel, red highest, stretched to 0 to 255 in whole numbers. A channel of 31 gives
// 255, and 16 gives 16 * 255 / 31 = 131.
Colourf colourOf555(qv::Colour c) {
    return rgb(((c >> 10) & 31) * 255 / 31, ((c >> 5) & 31) * 255 / 31, (c & 31) * 255 / 31);
}

// The lamps' own black: the code prints the odds on kNearBlack and its cells must meet it.
const Colourf kCellBlack = colourOf555(qv::kNearBlack);
const Colourf kBoardFace = rgb(34, 52, 46);
const Colourf kLegend = rgb(236, 232, 214);

// Takes UTF-8 and converts it with sjis before asking for the mask. The mask's size comes back in
// w and h, and (x, y) is where its left top corner goes.
void viewText(Raster& r, const std::string& utf8, int x, int y, Colourf c, int font = qv::kFontGothic12,
              double scale = 1.0) {
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(utf8), font, scale, w, h);
    r.fillMask(mask, w, h, x, y, solid(c));
}

// Centred in the box (x, y, w, h).
void dayViewCentred(Raster& r, const std::string& utf8, double x, double y, double w, double h, Colourf c,
                    int font = qv::kFontGothic12, double scale = 1.0) {
    // The text has to be rendered first, because its size is known only from the mask. The place
    // is cut to a whole pixel, and text larger than the box hangs over on both sides instead of
    // being shrunk.
    int tw = 0, th = 0;
    const std::vector<double> mask = textMask(sjis(utf8), font, scale, tw, th);
    r.fillMask(mask, tw, th, static_cast<int>(x + (w - tw) / 2), static_cast<int>(y + (h - th) / 2), solid(c));
}

// A recessed strip of lamp cells: black with a thin lighter rim.
void cellWell(Raster& r, double x, double y, double w, double h) {
    // The three fills go from the outside in. The rim lies two pixels outside the box given, so
    // the black area keeps exactly the size asked for and callers can work in whole 16-pixel rows.
    r.fill(dayViewRect(x - 2, y - 2, w + 4, h + 4), solid(shade(kBoardFace, -0.45)));
    r.fill(dayViewRect(x - 1, y - 1, w + 2, h + 2), solid(shade(kBoardFace, 0.25)));
    r.fill(dayViewRect(x, y, w, h), solid(kCellBlack));
}

// A runner's number plate: white figures on a dark plate.
void numberPlate(Raster& r, int number, double x, double y, double w) {
    // The plate is 14 high and starts one pixel down, which leaves a pixel free above and below it
    // in a 16-pixel row, so stacked plates do not touch.
    r.fill(roundedRect(x, y + 1, w, 14, 2), solid(rgb(62, 78, 72)));
    dayViewCentred(r, std::to_string(number), x, y + 1, w, 14, kLegend);
}

// A bracket's number on its cap colour.
void bracketPlate(Raster& r, int bracket, double x, double y, double w) {
    // Brackets count from 0 here and in the colour lookups, but the printed figure is one higher:
    // bracket 0 shows "1". The ink is looked up by the same bracket as the face, so that the two
    // belong together.
    r.fill(roundedRect(x, y + 1, w, 14, 2), solid(colourOf555(qv::bracketColour(static_cast<std::uint32_t>(bracket)))));
    dayViewCentred(r, std::to_string(bracket + 1), x, y + 1, w, 14,
                   colourOf555(qv::bracketInk(static_cast<std::uint32_t>(bracket))));
}

// The page's face: brushed dark green with a bevelled rim and a title band.
Raster boardPage(const std::string& title) {
    // The band of the title ends at x 712 and the button strip starts at 720, so a page's own
    // columns have to stay left of 720 to keep clear of the strip.
    Raster r(784, 384);
    r.wash(verticalPaint(0, shade(kBoardFace, 0.12), 384, shade(kBoardFace, -0.15)));
    for (int y = 0; y < 384; y += 3) r.fill(dayViewRect(0, y, 784, 1), solid(rgb(255, 255, 255)), 0.025);
    r.fill(dayViewRect(0, 0, 784, 2), solid(shade(kBoardFace, 0.5)));
    r.fill(dayViewRect(0, 0, 2, 384), solid(shade(kBoardFace, 0.4)));
    r.fill(dayViewRect(0, 382, 784, 2), solid(shade(kBoardFace, -0.6)));
    r.fill(dayViewRect(782, 0, 2, 384), solid(shade(kBoardFace, -0.6)));
    r.fill(dayViewRect(8, 8, 704, 28), verticalPaint(8, rgb(150, 32, 36), 36, rgb(108, 18, 24)));
    r.fill(dayViewRect(8, 8, 704, 1), solid(rgb(214, 104, 100)));
    viewText(r, title, 20, 12, rgb(255, 250, 236), qv::kFontGothic24, 0.8);
    // The strip behind the frame's buttons.
    r.fill(dayViewRect(720, 44, 60, 336), solid(shade(kBoardFace, -0.3)));
    return r;
}

// Page 1: the win and place columns by runner number, and the bracket-pair triangle.
KitPicture winPagePicture() {
    Raster r = boardPage("単勝・複勝・枠連　オッズ");
    // The positions below are given as on the screen and brought onto the page by taking these
    // off. The wells' screen top of 192 becomes 88 on the page.
    const int ox = 8, oy = 104;  // the page's place on the screen
    dayViewCentred(r, "単勝", 56 - ox, 166 - oy, 40, 20, kLegend, qv::kFontGothic12, 1.1);
    dayViewCentred(r, "複勝", 160 - ox, 166 - oy, 96, 20, kLegend, qv::kFontGothic12, 1.1);
    dayViewCentred(r, "馬番", 16 - ox, 166 - oy, 32, 20, kLegend);
    cellWell(r, 56 - ox, 192 - oy, 40, 256);
    cellWell(r, 160 - ox, 192 - oy, 96, 256);
    // Sixteen rows of 16 pixels fill the wells' height of 256 exactly. Both columns carry the same
    // runner numbers, so a row means the same runner in each.
    for (int i = 0; i < 16; ++i) {
        numberPlate(r, i + 1, 20 - ox, 192 - oy + 16 * i, 28);
        numberPlate(r, i + 1, 112 - ox, 192 - oy + 16 * i, 28);
    }
    dayViewCentred(r, "枠連", 320 - ox, 166 - oy, 384, 20, kLegend, qv::kFontGothic12, 1.1);
    // The triangle is folded to save width: brackets 1 to 4 run left to right along the top, and 5
    // to 8 come back right to left beneath them. The lower columns start at different heights so
    // that all end at 432, as 368 + 4 * 16 and 416 + 1 * 16 do.
    const int colX[8] = {320, 432, 544, 656, 656, 544, 432, 320};
    const int colY[8] = {224, 224, 224, 224, 368, 384, 400, 416};
    for (int g1 = 0; g1 < 8; ++g1) {
        const int rows = 8 - g1;
        const int x = colX[g1] - ox, y = colY[g1] - oy;
        bracketPlate(r, g1, x + 8, y - 20, 32);
        cellWell(r, x, y, 48, 16 * rows);
        // The second bracket starts at the first one itself, so pairs within one bracket have a
        // cell too. The columns hold 8 down to 1 rows, 36 cells in all.
        for (int k = 0; k < rows; ++k) bracketPlate(r, g1 + k, x - 22, y + 16 * k, 18);
    }
    return r.opaquePicture();
}

// Page 0: the runner-pair triangle, one column per first runner.
KitPicture pairPagePicture() {
    Raster r = boardPage("馬連　オッズ");
    const int ox = 8, oy = 104;
    // Folded like the bracket triangle: first runners 1 to 8 along the top, 9 to 15 back beneath
    // them. Column 9 has 7 rows from 344 and column 15 has one row from 440, and both end at 456.
    // Nothing stands under the first column, which is the tallest and ends at 408.
    const int colX[15] = {56, 144, 232, 320, 408, 496, 584, 672, 672, 584, 496, 408, 320, 232, 144};
    const int colY[15] = {168, 168, 168, 168, 168, 168, 168, 168, 344, 360, 376, 392, 408, 424, 440};
    // A runner is not paired with itself, so there are 15 columns, the first with 15 rows and the
    // last with one. That makes 120 pairs.
    for (int r1 = 0; r1 < 15; ++r1) {
        const int rows = 15 - r1;
        const int x = colX[r1] - ox, y = colY[r1] - oy;
        numberPlate(r, r1 + 1, x + 6, y - 19, 28);
        cellWell(r, x, y, 40, 16 * rows);
        for (int k = 0; k < rows; ++k) {
            // The second runner starts one above the first. With r1 = 0 the rows read 2 to 16;
            // with r1 = 14 the single row reads 16.
            const std::string n = std::to_string(r1 + 2 + k);
            dayViewCentred(r, n, x - 24, y + 16 * k + 1, 22, 14, kLegend);
        }
    }
    return r.opaquePicture();
}

// The housing of the board: the grandstand's steel frame, rivets and the board's deep face.
KitPicture boardHousingPicture() {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(70, 82, 92), 512, rgb(36, 42, 50)));
    for (int y = 0; y < 512; y += 4) r.fill(dayViewRect(0, y, 800, 1), solid(rgb(255, 255, 255)), 0.03);
    // The top beam under the header and tabs.
    r.fill(dayViewRect(0, 0, 800, 100), verticalPaint(0, rgb(96, 108, 120), 100, rgb(58, 66, 76)));
    r.fill(dayViewRect(0, 98, 800, 2), solid(rgb(30, 34, 40)));
    // Each rivet is a grey disc with a smaller light one set up and to the left, which makes it
    // look raised. The lower row at 504 lies below the board's face, which ends at 492.
    for (int x = 16; x < 800; x += 48) {
        for (double y : {92.0, 504.0}) {
            r.fill(circle(x, y, 2.5), solid(rgb(140, 150, 160)));
            r.fill(circle(x - 0.6, y - 0.6, 1.2), solid(rgb(210, 216, 222)));
        }
    }
    // The board's face behind the pages, framed.
    r.fill(dayViewRect(4, 100, 792, 392), solid(rgb(22, 26, 30)));
    r.fill(dayViewRect(6, 102, 788, 388), solid(shade(kBoardFace, -0.2)));
    return r.opaquePicture();
}

// The desk under the horse cards: newsprint-grey with a masthead between the header plate and
// the tabs, and a green strip behind the buttons at the right.
KitPicture horseCardBackground() {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(92, 80, 64), 512, rgb(64, 54, 42)));
    for (int y = 0; y < 512; y += 2)
        r.fill(dayViewRect(0, y, 800, 1), solid(rgb(0, 0, 0)), 0.04 + 0.03 * ((y / 2) % 3));
    // The folded paper behind the viewport.
    r.fill(dayViewRect(10, 98, 710, 414), solid(rgb(30, 24, 18)), 0.5);
    // The paper is painted over a half-opaque dark sheet that starts two pixels further left and
    // up and ends four pixels further right, which leaves a soft edge showing.
    r.fill(dayViewRect(12, 100, 704, 412), solid(rgb(244, 240, 228)));
    // The masthead.
    r.fill(roundedRect(340, 12, 216, 76, 4), verticalPaint(12, rgb(250, 246, 234), 88, rgb(232, 226, 208)));
    // Painted after the rounded plate, so this square-cornered strip covers the plate's top
    // corners.
    r.fill(dayViewRect(340, 12, 216, 6), solid(rgb(150, 28, 32)));
    dayViewCentred(r, "出馬表", 340, 20, 216, 48, rgb(30, 26, 24), qv::kFontMincho48, 0.9);
    dayViewCentred(r, "本日のレース　全頭診断", 340, 66, 216, 18, rgb(150, 28, 32));
    // Behind the frame's buttons.
    r.fill(dayViewRect(724, 100, 76, 412), verticalPaint(100, rgb(40, 74, 58), 512, rgb(26, 50, 40)));
    r.fill(dayViewRect(724, 100, 2, 412), solid(rgb(90, 130, 104)));
    return r.opaquePicture();
}

// The three tipsters' prediction panels, one under another, each headed by its tipster.
KitPicture predictionPanelsPicture() {
    Raster r(680, 360);
    r.wash(solid(rgb(255, 255, 255)));
    const Colourf inks[3] = {rgb(150, 28, 32), rgb(36, 70, 140), rgb(40, 110, 64)};
    for (int t = 0; t < 3; ++t) {
        // Three panels at a step of 120 fill the height of 360. Each is 116 high and starts two
        // pixels down, which leaves four pixels of white between neighbours.
        const double y0 = 120.0 * t;
        const Colourf ink = inks[t];
        // The border is what remains of this ink sheet after the white one, two pixels smaller on
        // each side, is laid over it.
        r.fill(dayViewRect(4, y0 + 2, 672, 116), solid(ink));
        r.fill(dayViewRect(6, y0 + 4, 668, 112), solid(rgb(255, 255, 255)));
        r.fill(dayViewRect(6, y0 + 4, 668, 30), verticalPaint(y0 + 4, shade(ink, 0.1), y0 + 34, shade(ink, -0.15)));
        const std::string name = qv::tipsterLabel(static_cast<std::uint32_t>(t));
        int w = 0, h = 0;
        // The label goes to textMask without sjis, unlike the literals in this file, so it must
        // already be in the encoding textMask takes. That is also why viewText is not used for it.
        const std::vector<double> mask = textMask(name, qv::kFontGothic24, 0.8, w, h);
        r.fillMask(mask, w, h, 20, static_cast<int>(y0) + 8, solid(rgb(255, 255, 255)));
        // Placed by the measured width of the tipster's name, so the two read as one line however
        // long the name is.
        viewText(r, "の予想", 20 + w + 4, static_cast<int>(y0) + 12, rgb(255, 255, 255), qv::kFontGothic12, 1.2);
        // The rule above the recommended bets.
        r.fill(dayViewRect(20, y0 + 78, 640, 1), solid(shade(ink, 0.5)));
    }
    return r.opaquePicture();
}

// A page of the race information: cream card stock with a green double border, the title area
// the window prints into and, below it, the page's own ruled area.
Raster infoCard(int w, int h) {
    Raster r(w, h);
    const Colourf green = rgb(36, 92, 64);
    r.wash(verticalPaint(0, rgb(252, 249, 238), h, rgb(240, 234, 214)));
    // Flecks of the card stock. The places come from hashing the index with fixed numbers, and the
    // remainder keeps each centre within the card whatever its size.
    for (int i = 0; i < 400; ++i) {
        const double x = artHash(static_cast<std::uint32_t>(i), 1, 7) % static_cast<std::uint32_t>(w);
        const double y = artHash(static_cast<std::uint32_t>(i), 2, 7) % static_cast<std::uint32_t>(h);
        r.fill(circle(x, y, 0.8), solid(rgb(200, 190, 160)), 0.25);
    }
    // An outer border of three pixels, then a thin one six pixels in. Both are worked out from w
    // and h, so each card size gets the same frame.
    r.fill(dayViewRect(0, 0, w, 3), solid(green));
    r.fill(dayViewRect(0, h - 3, w, 3), solid(green));
    r.fill(dayViewRect(0, 0, 3, h), solid(green));
    r.fill(dayViewRect(w - 3, 0, 3, h), solid(green));
    r.fill(dayViewRect(6, 6, w - 12, 1), solid(green), 0.7);
    r.fill(dayViewRect(6, h - 7, w - 12, 1), solid(green), 0.7);
    r.fill(dayViewRect(6, 6, 1, h - 12), solid(green), 0.7);
    r.fill(dayViewRect(w - 7, 6, 1, h - 12), solid(green), 0.7);
    // The strip of the buttons at the right.
    r.fill(dayViewRect(w - 80, 10, 72, 112), solid(rgb(226, 218, 192)), 0.6);
    return r;
}

// The four lines lie inside the box, so a neighbour can start right at x + w. The fill covers what
// was beneath, so the box has to be drawn before anything printed in it.
void ruledBox(Raster& r, double x, double y, double w, double h) {
    r.fill(dayViewRect(x, y, w, h), solid(rgb(255, 254, 248)));
    r.fill(dayViewRect(x, y, w, 1), solid(rgb(36, 92, 64)));
    r.fill(dayViewRect(x, y + h - 1, w, 1), solid(rgb(36, 92, 64)));
    r.fill(dayViewRect(x, y, 1, h), solid(rgb(36, 92, 64)));
    r.fill(dayViewRect(x + w - 1, y, 1, h), solid(rgb(36, 92, 64)));
}

// Each pair is a text and its left edge on the card, not counted from x0. The band runs from x0 to
// x1 and starts two pixels above y.
void headings(Raster& r, const std::vector<std::pair<int, std::string>>& heads, int y, int x0, int x1) {
    r.fill(dayViewRect(x0, y - 2, x1 - x0, 18), solid(rgb(36, 92, 64)));
    for (const auto& [x, t] : heads) viewText(r, t, x, y + 1, rgb(250, 248, 236));
}

KitPicture raceTermsPicture() {
    Raster r = infoCard(488, 320);
    const char* labels[4] = {"格付", "条件", "距離", "負担重量"};
    // The labels stand at 66, 90, 114 and 138, a step of 24, in the free area under the rule at
    // 60.
    for (int i = 0; i < 4; ++i) viewText(r, labels[i], 20, 66 + 24 * i, rgb(36, 92, 64));
    r.fill(dayViewRect(16, 60, 368, 1), solid(rgb(36, 92, 64)), 0.5);
    ruledBox(r, 40, 216, 432, 80);
    viewText(r, "本賞金", 44, 200, rgb(36, 92, 64));
    return r.opaquePicture();
}

KitPicture registeredPicture() {
    Raster r = infoCard(656, 472);
    r.fill(dayViewRect(16, 60, 424, 1), solid(rgb(36, 92, 64)), 0.5);
    const char* labels[3] = {"格付", "条件", "距離"};
    for (int i = 0; i < 3; ++i) viewText(r, labels[i], 20, 66 + 24 * i, rgb(36, 92, 64));
    viewText(r, "登録頭数", 404, 66, rgb(36, 92, 64));
    viewText(r, "ボーダー", 404, 90, rgb(36, 92, 64));
    for (int c = 0; c < 2; ++c) {
        // The two lists start at x 16 and 336. Each is 304 wide, which leaves 16 pixels between
        // them, and has 12 rows of 24 in its height of 288, so there is room for 24 entries.
        const int x = 16 + 320 * c;
        headings(r, {{x + 2, "順"}, {x + 28, "馬名"}, {x + 180, "齢"}, {x + 222, "斤量"}, {x + 252, "騎手"}}, 150, x,
                 x + 304);
        ruledBox(r, x, 168, 304, 288);
        for (int row = 1; row < 12; ++row)
            r.fill(dayViewRect(x + 1, 168 + 24 * row, 302, 1), solid(rgb(200, 196, 170)));
    }
    return r.opaquePicture();
}

KitPicture resultPicture() {
    // The table and its headings end at x 624, just where infoCard's button strip begins on a card
    // 704 wide (704 - 80). Widening either would run into the strip.
    Raster r = infoCard(704, 488);
    headings(r,
             {{20, "着"},
              {72, "馬名"},
              {248, "齢"},
              {294, "斤"},
              {328, "騎手"},
              {392, "タイム"},
              {456, "枠"},
              {486, "番"},
              {518, "人"},
              {552, "調教師"}},
             68, 16, 624);
    ruledBox(r, 16, 88, 608, 384);
    // Sixteen rows of 24 fill the box's 384. The first row draws no line of its own, since the
    // box's top edge already serves.
    for (int row = 0; row < 16; ++row) {
        if (row > 0) r.fill(dayViewRect(17, 88 + 24 * row, 606, 1), solid(rgb(200, 196, 170)));
        dayViewCentred(r, std::to_string(row + 1), 18, 92 + 24 * row, 40, 16, rgb(36, 92, 64));
    }
    return r.opaquePicture();
}

// A lamp of the course map, 16 x 16, at one of its three blink frames (0 steady, 1 bright,
// 2 dim): lit lamps glow gold, unlit ones red glass.
KitPicture lampPicture(bool lit, int frame) {
    Raster r(16, 16);
    const Colourf glass = lit ? rgb(255, 196, 40) : rgb(150, 30, 30);
    // Added to the shade of both the middle and the edge, so the whole glass brightens or darkens
    // together. The middle goes from 0.4 to 0.75 in the bright frame and to -0.05 in the dim one.
    // A frame other than 1 or 2 is steady.
    const double glow = frame == 1 ? 0.35 : frame == 2 ? -0.45 : 0.0;
    r.fill(circle(8, 8, 7.4), solid(rgb(40, 40, 44)));
    r.fill(circle(8, 8, 6.2), radialPaint(7, 7, 6.5, shade(glass, 0.4 + glow), shade(glass, -0.3 + glow)));
    r.fill(circle(6, 5.5, 1.8), solid(rgb(255, 255, 255)), frame == 2 ? 0.25 : 0.7);
    return r.cutOutPicture();
}

// The legend point is the lamp's left top corner; the plate and the name are both placed from it.
// The name is UTF-8 and is converted when drawn.
struct MapTrack {
    qv::Point legend;
    std::string name;
};

// One map: sea, the land's outlines, the courses' legend with their names beside the lamps.
KitPicture viewCourseMapPicture(bool europe, const std::vector<MapTrack>& legend) {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(48, 92, 140), 512, rgb(26, 56, 96)));
    for (int y = 0; y < 512; y += 6) r.fill(dayViewRect(0, y, 800, 1), solid(rgb(255, 255, 255)), 0.035);
    const Colourf land = rgb(118, 158, 96);
    const Colourf coast = rgb(226, 214, 160);
    // The coast is the same outline grown by two pixels and painted first, so only its rim shows
    // round the land. The land's shading runs between fixed heights 100 and 420, so separate
    // countries on one map are lit alike.
    const auto country = [&](const std::vector<Point2>& outline) {
        r.fill(grown(polygon(outline), 2.0), solid(coast));
        r.fill(polygon(outline), verticalPaint(100, shade(land, 0.15), 420, shade(land, -0.15)));
    };
    if (!europe) {
        country({{24, 150},  {70, 128},  {140, 118}, {230, 120}, {300, 126}, {330, 140}, {360, 128}, {400, 118},
                 {430, 128}, {428, 150}, {412, 170}, {418, 196}, {396, 222}, {384, 262}, {372, 298}, {384, 330},
                 {372, 338}, {352, 300}, {320, 292}, {288, 300}, {262, 322}, {238, 300}, {200, 292}, {150, 300},
                 {110, 286}, {70, 270},  {46, 254},  {30, 226},  {22, 190}});
        viewText(r, "北米", 170, 190, rgb(70, 100, 56), qv::kFontMincho48, 0.9);
    } else {
        // Ireland, Great Britain, the near continent, and Dubai in its own box.
        country({{70, 170}, {96, 158}, {118, 168}, {122, 196}, {110, 222}, {84, 230}, {66, 212}, {62, 190}});
        country({{140, 110},
                 {170, 96},
                 {186, 120},
                 {196, 160},
                 {214, 190},
                 {226, 226},
                 {220, 262},
                 {196, 274},
                 {160, 280},
                 {138, 270},
                 {150, 248},
                 {136, 226},
                 {148, 200},
                 {132, 170},
                 {146, 140}});
        country({{150, 300},
                 {196, 290},
                 {240, 284},
                 {290, 270},
                 {340, 262},
                 {350, 330},
                 {330, 420},
                 {250, 440},
                 {190, 430},
                 {160, 380},
                 {130, 340}});
        // A dark frame, the sea within it and then the sand. The sand's points stay inside the
        // sea's 472 to 580 by 382 to 448, so the frame remains visible all round.
        r.fill(dayViewRect(470, 380, 112, 70), solid(rgb(20, 40, 70)), 0.6);
        r.fill(dayViewRect(472, 382, 108, 66), solid(rgb(40, 80, 126)));
        r.fill(polygon({{472, 400}, {500, 396}, {530, 410}, {560, 418}, {580, 420}, {580, 448}, {472, 448}}),
               solid(rgb(214, 190, 130)));
        viewText(r, "ドバイ", 478, 384, rgb(240, 240, 236));
        viewText(r, "欧州", 250, 350, rgb(70, 100, 56), qv::kFontMincho48, 0.9);
    }
    viewText(r, europe ? "欧州の競馬場" : "北米の競馬場", 560, 24, rgb(250, 248, 236), qv::kFontMincho32, 1.0);
    r.fill(dayViewRect(560, 64, 220, 2), solid(rgb(250, 248, 236)), 0.8);
    // The legend: a dark plate behind each lamp and name.
    for (const MapTrack& t : legend) {
        // The name is measured first because the plate must be drawn beneath it and be wide enough
        // for it.
        int w = 0, h = 0;
        const std::vector<double> mask = textMask(sjis(t.name), qv::kFontGothic12, 1.0, w, h);
        // The plate leaves three pixels round a 16-pixel lamp, hence the height of 22. The name
        // starts at 20, four pixels past the lamp, and the width of w + 28 leaves five pixels
        // after its end.
        r.fill(roundedRect(t.legend.x - 3, t.legend.y - 3, w + 28, 22, 4), solid(rgb(12, 28, 52)), 0.55);
        r.fillMask(mask, w, h, t.legend.x + 20, t.legend.y + 2, solid(rgb(246, 244, 232)));
    }
    return r.opaquePicture();
}

}  // namespace

// Lit lamps take 108 to 110 and unlit ones 992 to 994, one number for each blink frame in the
// order of lampPicture.
void addCourseMapLamps(std::map<int, KitPicture>& drawn, bool lit) {
    for (int f = 0; f < 3; ++f) drawn[(lit ? 108 : 992) + f] = lampPicture(lit, f);
}

// Returns false with nothing added to drawn if the table cannot be read or a row is bad, because
// both maps are painted only after all rows have been read.
bool addCourseMaps(const std::string& dataFolder, std::map<int, KitPicture>& drawn, std::string& error) {
    DataTable table;
    if (!table.read(dataFolder + "/races/tracks.tsv", error)) return false;
    // One place for each id from 0 to 60, the range asked of the table. An id without a row keeps
    // an empty name, and a repeated id keeps its last one.
    std::vector<std::string> names(61);
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow row = table.row(i, error);
        const std::uint32_t id = row.number("id", 0, 60);
        const std::string& name = row.text("name");
        // Must come before names[id] is written, since an id from a failed row is not to be used
        // as an index.
        if (!row.ok()) return false;
        names[id] = name + "競馬場";
    }
    // Where the legend lamps stand (the course map window draws them there).
    const int america[18][2] = {{511, 203}, {511, 228}, {511, 253}, {511, 278}, {511, 303}, {511, 328},
                                {511, 353}, {511, 378}, {511, 403}, {511, 428}, {512, 453}, {14, 403},
                                {14, 428},  {14, 453},  {14, 478},  {261, 403}, {261, 428}, {261, 453}};
    // Each entry belongs to a track by its place alone: entry 0 is id 28 and entry 18 is id 46.
    // Moving one here would put another track's name beside the lamp.
    const int europe[19][2] = {{384, 143}, {384, 311}, {384, 80},  {384, 101}, {384, 122}, {384, 164}, {384, 185},
                               {384, 206}, {384, 227}, {384, 248}, {384, 269}, {384, 290}, {560, 185}, {560, 206},
                               {560, 227}, {560, 248}, {560, 269}, {560, 290}, {608, 336}};
    std::vector<MapTrack> na, eu;
    // The American entries take ids 10 to 27 and the European ones follow from 28, so the two
    // lists neither overlap nor leave a gap.
    for (int i = 0; i < 18; ++i) na.push_back({qv::Point{america[i][0], america[i][1]}, names[10 + i]});
    for (int i = 0; i < 19; ++i) eu.push_back({qv::Point{europe[i][0], europe[i][1]}, names[28 + i]});
    drawn[152] = viewCourseMapPicture(true, eu);
    drawn[153] = viewCourseMapPicture(false, na);
    return true;
}

void addRaceInfoPictures(std::map<int, KitPicture>& drawn) {
    drawn[140] = raceTermsPicture();
    drawn[141] = registeredPicture();
    drawn[142] = resultPicture();
}

void addHorseCardViewPictures(std::map<int, KitPicture>& drawn) {
    drawn[114] = horseCardBackground();
    drawn[122] = predictionPanelsPicture();
}

// The numbers after the housing follow the page numbers: page 0, the runner pairs, is 116, and
// page 1, win, place and bracket pairs, is 117.
void addOddsBoardPictures(std::map<int, KitPicture>& drawn) {
    drawn[115] = boardHousingPicture();
    drawn[116] = pairPagePicture();
    drawn[117] = winPagePicture();
}

}  // namespace kit
