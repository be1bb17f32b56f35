#include "tools/kit/RecordsPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

constexpr int kRecordsWidth = 800;
constexpr int kRecordsHeight = 512;

// The window prints in white, light blue, yellow and orange: the board stays dark and never
// pure white, and its gold stays darker than the player's yellow.
const Colourf kBoardTop = rgb(22, 46, 40);
const Colourf kBoardBottom = rgb(12, 30, 26);
const Colourf kPanel = rgb(10, 26, 23);
const Colourf kRowLight = rgb(24, 52, 44);
const Colourf kRowDark = rgb(16, 40, 34);
const Colourf kRecordsHeadBand = rgb(20, 38, 58);
const Colourf kRecordsGold = rgb(176, 140, 70);
const Colourf kGoldLight = rgb(222, 192, 118);
const Colourf kGoldDark = rgb(110, 80, 34);
const Colourf kRecordsRule = rgb(46, 84, 70);
const Colourf kTurf = rgb(34, 92, 44);
const Colourf kDirt = rgb(104, 70, 40);
const Colourf kMahogany = rgb(92, 36, 26);
const Colourf kMahoganyDark = rgb(52, 18, 14);

// The rows the window prints on: a course's text stands at y, its stripe from y - 8.
constexpr int kRowHeight = 32;
constexpr int kFirstRowY = 80;

// A framed area: a gold rim round a darker inside.
void framedPanel(Raster& r, double x, double y, double w, double h, double radius, const Paint& inside) {
    r.fill(roundedRect(x - 2, y - 2, w + 4, h + 4, radius + 2), verticalPaint(y, kGoldLight, y + h, kGoldDark));
    r.fill(roundedRect(x, y, w, h, radius), inside);
}

// Alternate row stripes from the row at firstY, count rows, between x0 and x1.
void stripes(Raster& r, double x0, double x1, int firstY, int count, int startIndex) {
    for (int i = 0; i < count; ++i) {
        const double top = firstY + kRowHeight * i - 8;
        const Colourf c = (startIndex + i) % 2 == 0 ? kRowLight : kRowDark;
        r.fill(roundedRect(x0, top + 1, x1 - x0, kRowHeight - 2, 3), solid(c));
    }
}

// A surface tab down the left of a group of rows (turf green, dirt brown).
void surfaceTab(Raster& r, double x, int firstY, int rows, Colourf colour) {
    const double top = firstY - 8 + 1;
    const double h = kRowHeight * rows - 2;
    r.fill(roundedRect(x, top, 28, h, 4), verticalPaint(top, shade(colour, 0.05), top + h, shade(colour, -0.3)));
    r.fill(roundedRect(x + 1, top + 1, 26, 2, 1), solid(shade(colour, 0.25)), 0.4);
}

void columnRule(Raster& r, double x, double top, double bottom) {
    r.fill(roundedRect(x, top, 1.2, bottom - top, 0.5), solid(kRecordsRule));
}

// A gold cup on a laurel, the board's emblem under the button rail.
void trophy(Raster& r, double cx, double top) {
    const Paint gold = [cx](double x, double) {
        const double t = std::clamp(0.5 + (x - cx) / 40.0, 0.0, 1.0);
        return blend(kGoldLight, kGoldDark, t);
    };
    // Laurel: leaves along two arcs under and round the cup.
    for (int side = -1; side <= 1; side += 2) {
        const std::vector<Point2> arc =
            curve({cx + side * 6.0, top + 76}, {cx + side * 36.0, top + 62}, {cx + side * 30.0, top + 14}, 7);
        for (std::size_t i = 1; i < arc.size(); ++i) {
            const double dx = arc[i].x - arc[i - 1].x;
            const double dy = arc[i].y - arc[i - 1].y;
            const double angle = std::atan2(dy, dx) * 180.0 / 3.14159265 + side * 35.0;
            r.fill(ellipse(arc[i].x, arc[i].y, 6.5, 2.6, angle), solid(rgb(70, 130, 60)));
            r.fill(ellipse(arc[i].x, arc[i].y, 4.5, 1.2, angle), solid(rgb(120, 176, 96)), 0.6);
        }
    }
    // The cup: bowl, handles, stem and foot.
    const Shape bowl = polygon({{cx - 18, top + 12},
                                {cx + 18, top + 12},
                                {cx + 15, top + 30},
                                {cx + 8, top + 40},
                                {cx - 8, top + 40},
                                {cx - 15, top + 30}});
    r.fill(stroke(curve({cx - 17, top + 16}, {cx - 30, top + 18}, {cx - 12, top + 36}, 10), 3.0), gold);
    r.fill(stroke(curve({cx + 17, top + 16}, {cx + 30, top + 18}, {cx + 12, top + 36}, 10), 3.0), gold);
    r.fill(bowl, gold);
    r.fill(ellipse(cx, top + 12, 18, 3.5), solid(kGoldDark));
    r.fill(ellipse(cx, top + 12, 16, 2.3), solid(rgb(70, 48, 20)));
    r.fill(polygon({{cx - 3, top + 40}, {cx + 3, top + 40}, {cx + 4, top + 52}, {cx - 4, top + 52}}), gold);
    r.fill(roundedRect(cx - 13, top + 52, 26, 6, 2), gold);
    r.fill(roundedRect(cx - 16, top + 58, 32, 7, 2), verticalPaint(top + 58, kMahogany, top + 65, kMahoganyDark));
    // A highlight down the bowl.
    r.fill(stroke({{cx - 9, top + 16}, {cx - 7, top + 32}}, 2.0), solid(rgb(250, 232, 170)), 0.55);
}

}  // namespace

KitPicture recordsBoardPicture() {
    Raster r(kRecordsWidth, kRecordsHeight);
    r.wash(verticalPaint(0, kBoardTop, kRecordsHeight, kBoardBottom));
    // A fine grain over the board, as of baize.
    r.wash(
        [](double x, double y) {
            const double n = valueNoise(x / 3.0, y / 3.0, 120) * 0.6 + valueNoise(x / 40.0, y / 40.0, 121) * 0.4;
            return shade(rgb(20, 44, 38), (n - 0.5) * 0.5);
        },
        0.35);

    // The title plaque under the window's title (x 272-432 or 336-432, y 16).
    framedPanel(r, 232, 7, 240, 34, 8, verticalPaint(7, kMahogany, 41, kMahoganyDark));
    r.fill(roundedRect(238, 11, 228, 2, 1), solid(rgb(150, 80, 60)), 0.5);

    // The two tables: turf 1000-2600 m on the left; turf 3000-3600 m and the dirt on the right.
    framedPanel(r, 20, 44, 352, 456, 6, solid(kPanel));
    framedPanel(r, 380, 44, 336, 456, 6, solid(kPanel));
    for (const double x : {22.0, 382.0}) {
        const double w = x < 100 ? 348 : 332;
        r.fill(roundedRect(x, 46, w, 24, 4), verticalPaint(46, shade(kRecordsHeadBand, 0.15), 70, kRecordsHeadBand));
    }
    stripes(r, 60, 368, kFirstRowY, 13, 0);
    stripes(r, 412, 712, kFirstRowY, 3, 0);
    stripes(r, 412, 712, 208, 9, 0);
    surfaceTab(r, 26, kFirstRowY, 13, kTurf);
    surfaceTab(r, 384, kFirstRowY, 3, kTurf);
    surfaceTab(r, 384, 208, 9, kDirt);
    // The gap between the right table's turf and dirt rows.
    r.fill(roundedRect(392, 183, 312, 1.5, 0.7), solid(kGoldDark));
    r.fill(circle(548, 184, 3), solid(kRecordsGold));
    for (const double x : {120.0, 194.0}) columnRule(r, x, 74, 488);
    for (const double x : {472.0, 546.0}) {
        columnRule(r, x, 74, 168);
        columnRule(r, x, 202, 488);
    }

    // The button rail: the close button at the top, the eleven course buttons below.
    framedPanel(r, 722, 8, 68, 360, 6, verticalPaint(8, rgb(60, 40, 24), 368, rgb(34, 22, 14)));
    r.fill(roundedRect(728, 62, 56, 1.5, 0.7), solid(kRecordsGold));
    r.fill(roundedRect(728, 78, 56, 1.5, 0.7), solid(kRecordsGold));
    r.fill(circle(756, 70, 3.5), solid(kRecordsGold));
    r.fill(circle(756, 70, 1.8), solid(rgb(60, 40, 24)));
    trophy(r, 756, 400);

    return r.opaquePicture(kBoardBottom);
}

}  // namespace kit
