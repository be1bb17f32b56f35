#include "tools/kit/RaceDayArt.h"

#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

Shape raceDayRect(double x, double y, double w, double h) { return roundedRect(x, y, w, h, 0); }

// Text of the card's printing: Gothic 12 scaled, in one colour.
void raceDayLabel(Raster& r, const std::string& utf8, int x, int y, Colourf c, double scale = 1.0) {
    int w = 0, h = 0;
    const std::vector<double> mask = textMask(sjis(utf8), qv::kFontGothic12, scale, w, h);
    r.fillMask(mask, w, h, x, y, solid(c));
}

// A label set one character under another, as the card prints its narrow columns.
void verticalLabel(Raster& r, const std::string& utf8, int x, int y, Colourf c) {
    // UTF-8 of the kana and kanji here is three bytes a character.
    for (std::size_t i = 0; i + 2 < utf8.size(); i += 3)
        raceDayLabel(r, utf8.substr(i, 3), x, y + 12 * static_cast<int>(i / 3), c);
}

KitPicture raceDayPlate(int w, int h, Colourf face) {
    Raster r(w, h);
    r.fill(roundedRect(0, 0, w, h, 6), verticalPaint(0, shade(face, 0.25), h, shade(face, -0.2)));
    r.fill(roundedRect(2, 2, w - 4, h - 4, 5), verticalPaint(0, shade(face, 0.1), h, shade(face, -0.1)));
    for (double x : {6.0, w - 6.0}) {
        for (double y : {6.0, h - 6.0}) r.fill(circle(x, y, 1.8), solid(shade(face, -0.5)));
    }
    return r.opaquePicture(face);
}

// The racecourse seen from the stand: sky, the far stand, the turf and dirt tracks and the rail.
KitPicture racecoursePicture() {
    Raster r(800, 512);
    r.wash(verticalPaint(0, rgb(108, 164, 224), 220, rgb(206, 228, 240)));
    for (int i = 0; i < 5; ++i) {
        const double cx = 120 + 160 * i, cy = 60 + 18 * (i % 2);
        r.fill(ellipse(cx, cy, 46, 12), solid(rgb(248, 250, 252)), 0.7);
        r.fill(ellipse(cx + 30, cy - 6, 30, 10), solid(rgb(248, 250, 252)), 0.6);
    }
    r.fill(polygon({{0, 230}, {160, 196}, {340, 214}, {520, 190}, {800, 222}, {800, 240}, {0, 240}}),
           solid(rgb(104, 140, 110)));
    // The far stand and its roof.
    r.fill(raceDayRect(470, 180, 260, 44), verticalPaint(180, rgb(200, 204, 212), 224, rgb(150, 156, 168)));
    r.fill(polygon({{460, 182}, {740, 182}, {730, 170}, {470, 170}}), solid(rgb(90, 98, 120)));
    for (int x = 480; x < 724; x += 16) r.fill(raceDayRect(x, 190, 8, 26), solid(rgb(120, 126, 140)), 0.6);
    // The infield, the turf course and the dirt course, with the rails.
    r.fill(raceDayRect(0, 238, 800, 60), verticalPaint(238, rgb(118, 170, 86), 298, rgb(96, 150, 70)));
    r.fill(raceDayRect(0, 298, 800, 96), verticalPaint(298, rgb(88, 156, 64), 394, rgb(70, 136, 52)));
    for (int i = 0; i < 6; ++i) r.fill(raceDayRect(0, 300 + 16 * i, 800, 8), solid(rgb(255, 255, 255)), 0.05);
    r.fill(raceDayRect(0, 394, 800, 70), verticalPaint(394, rgb(176, 136, 92), 464, rgb(150, 112, 74)));
    for (double y : {296.0, 392.0, 462.0}) {
        r.fill(raceDayRect(0, y, 800, 3), solid(rgb(250, 250, 246)));
        for (int x = 8; x < 800; x += 40) r.fill(raceDayRect(x, y, 3, 10), solid(rgb(240, 240, 236)));
    }
    r.fill(raceDayRect(0, 464, 800, 48), verticalPaint(464, rgb(74, 84, 70), 512, rgb(46, 52, 44)));
    r.fill(raceDayRect(0, 464, 800, 2), solid(rgb(196, 180, 120)));
    return r.opaquePicture();
}

// The board of the day's results: a paper sheet ruled into three venue columns and seven rows.
KitPicture dayResultsPicture() {
    Raster r(720, 464);
    r.fill(roundedRect(0, 0, 720, 464, 8), verticalPaint(0, rgb(120, 88, 52), 464, rgb(86, 60, 34)));
    r.fill(roundedRect(4, 4, 712, 456, 6), verticalPaint(0, rgb(250, 246, 232), 464, rgb(236, 228, 206)));
    const Colourf rule = rgb(176, 150, 110);
    r.fill(raceDayRect(4, 32, 712, 2), solid(rule));
    for (int i = 0; i < 3; ++i) r.fill(raceDayRect(48 + 224 * i, 4, 2, 456), solid(rule));
    // 6R's cell is taller than the others: it lists the second and third under the winner.
    const int rows[8] = {36, 92, 148, 204, 260, 316, 412, 460};
    for (int j = 1; j < 7; ++j) r.fill(raceDayRect(4, rows[j], 712, 1), solid(rule), 0.8);
    r.fill(raceDayRect(4, 4, 44, 456), solid(rgb(226, 214, 184)), 0.6);
    r.fill(raceDayRect(50, 4, 666, 28), solid(rgb(226, 214, 184)), 0.6);
    return r.opaquePicture();
}

// The figures printed in the cells: four by seven pixels, drawn whole pixels so that they stay
// sharp in an oval eight pixels wide.
constexpr const char* kCellFigures[10][7] = {
    {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}, {"..#.", ".##.", "..#.", "..#.", "..#.", "..#.", ".###"},
    {".##.", "#..#", "...#", "..#.", ".#..", "#...", "####"}, {"###.", "...#", "...#", ".##.", "...#", "...#", "###."},
    {"..#.", ".##.", "#.#.", "#.#.", "####", "..#.", "..#."}, {"####", "#...", "###.", "...#", "...#", "#..#", ".##."},
    {".##.", "#...", "#...", "###.", "#..#", "#..#", ".##."}, {"####", "...#", "..#.", "..#.", ".#..", ".#..", ".#.."},
    {".##.", "#..#", "#..#", ".##.", "#..#", "#..#", ".##."}, {".##.", "#..#", "#..#", ".###", "...#", "...#", ".##."}};

// The cells of the card: an oval to mark, with the number printed in it (0: none), one figure
// over the other for two.
KitPicture cellPicture(int number, Colourf ink) {
    Raster r(8, 24);
    r.fill(roundedRect(0.5, 1.5, 7, 21, 3.5), solid(ink));
    r.fill(roundedRect(1.5, 2.5, 5, 19, 2.5), solid(rgb(252, 250, 244)));
    if (number > 0) {
        const std::string digits = std::to_string(number);
        const int top = digits.size() == 1 ? 8 : 4;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const auto& figure = kCellFigures[digits[i] - '0'];
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 4; ++x) {
                    if (figure[y][x] == '#')
                        r.fill(raceDayRect(2 + x, top + 9 * static_cast<int>(i) + y, 1, 1), solid(ink));
                }
            }
        }
    }
    return r.cutOutPicture();
}

KitPicture markedCellPicture() {
    Raster r(8, 24);
    r.fill(roundedRect(0.5, 1.5, 7, 21, 3.5), solid(rgb(24, 22, 26)));
    return r.cutOutPicture();
}

// One of the three cards: the printing around the cells the ticket window draws.
KitPicture markSheetPicture(int mode) {
    // Inks deep enough that the small print and the figures in the cells read on the paper.
    const Colourf inks[3] = {rgb(166, 38, 60), rgb(24, 100, 56), rgb(50, 90, 170)};
    const Colourf ink = inks[mode];
    Raster r(488, 416);
    r.fill(roundedRect(4, 4, 416, 216, 8), solid(ink));
    r.fill(roundedRect(8, 8, 408, 208, 6), solid(rgb(252, 250, 244)));
    r.fill(raceDayRect(8, 8, 408, 30), solid(ink));
    const char* titles[3] = {"単勝・複勝・枠連・馬連　投票カード", "ボックス　投票カード", "ながし　投票カード"};
    raceDayLabel(r, titles[mode], 20, 16, rgb(255, 255, 255));
    // The amounts and the unit, the same on every card.
    raceDayLabel(r, "金額", 312, 48, ink);
    r.fill(raceDayRect(306, 64, 74, 1), solid(ink));
    raceDayLabel(r, "単位", 384, 48, ink);
    raceDayLabel(r, "10", 382, 98, ink);
    raceDayLabel(r, "1", 401, 98, ink);
    raceDayLabel(r, "万円", 384, 140, ink);
    if (mode == 0) {
        raceDayLabel(r, "式別", 16, 48, ink);
        const char* kinds[4] = {"単勝", "複勝", "枠連", "馬連"};
        for (int i = 0; i < 4; ++i) verticalLabel(r, kinds[i], 14 + 24 * i, 84, ink);
        raceDayLabel(r, "馬番・枠番", 128, 48, ink);
        r.fill(raceDayRect(124, 64, 132, 1), solid(ink));
        verticalLabel(r, "同枠", 270, 108, ink);
        raceDayLabel(r, "枠連の同じ枠は「同枠」にも印をつけてください。", 16, 160, ink, 0.9);
    } else {
        const int typeY = mode == 1 ? 112 : 120;
        raceDayLabel(r, "式別", 32, 48, ink);
        verticalLabel(r, "枠連", 30, typeY - 28, ink);
        verticalLabel(r, "馬連", 86, typeY - 28, ink);
        raceDayLabel(r, mode == 1 ? "番号（５つまで）" : "軸", 160, 48, ink);
        r.fill(raceDayRect(156, 64, 132, 1), solid(ink));
        if (mode == 2) {
            verticalLabel(r, "相手", 140, 156, ink);
            verticalLabel(r, "全て", 310, 160, ink);
        } else {
            raceDayLabel(r, "選んだ番号のすべての組み合わせを買います。", 16, 160, ink, 0.9);
        }
    }
    // Outside the card the window's own colour shows.
    return r.cutOutPicture();
}

}  // namespace

void addRaceDayWindowPictures(std::map<int, KitPicture>& drawn) {
    drawn[159] = dayResultsPicture();
    drawn[160] = racecoursePicture();
}

void addRaceDayGraphics(std::map<int, KitPicture>& drawn) { drawn[591] = raceDayPlate(320, 80, rgb(230, 214, 170)); }

void addMarkSheetPictures(std::map<int, KitPicture>& drawn) {
    const Colourf ink = rgb(166, 38, 60);
    drawn[824] = cellPicture(0, ink);
    for (int n = 1; n <= 16; ++n) drawn[824 + n] = cellPicture(n, ink);
    drawn[841] = cellPicture(20, ink);
    drawn[842] = cellPicture(30, ink);
    drawn[843] = markedCellPicture();
    for (int mode = 0; mode < 3; ++mode) drawn[844 + mode] = markSheetPicture(mode);
    drawn[849] = raceDayPlate(176, 192, rgb(236, 226, 198));
}

}  // namespace kit
