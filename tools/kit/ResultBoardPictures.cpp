#include "tools/kit/ResultBoardPictures.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "tools/kit/VectorArt.h"
#include "world/EnumerationNames.h"

namespace kit {

namespace {

// The board is a dark panel of lamps: lit lamps amber, unlit ones a faint brown.
const Colourf kPanelBlack = rgb(14, 16, 18);
const Colourf kLit = rgb(255, 178, 52);
const Colourf kLitCore = rgb(255, 236, 170);
const Colourf kUnlit = rgb(46, 34, 24);
const Colourf kFrame = rgb(150, 156, 160);
const Colourf kBoardFrameDark = rgb(70, 74, 80);
const Colourf kBoardGreen = rgb(24, 62, 44);
const Colourf kBoardGreenDark = rgb(12, 36, 26);
const Colourf kLabel = rgb(236, 232, 214);

// The seven segments of a digit (a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle) for 0-9.
constexpr std::array<const char*, 10> kSegments = {"abcdef", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc", "abc", "abcdefg", "abcdfg"};

bool hasSegment(int digit, char s) {
    if (digit < 0) return false;
    for (const char* p = kSegments[static_cast<std::size_t>(digit)]; *p != 0; ++p) {
        if (*p == s) return true;
    }
    return false;
}

// A seven-segment lamp digit in the box; digit -1 draws every segment unlit.
void segmentDigit(Raster& r, double x, double y, double w, double h, int digit) {
    const double t = std::max(3.0, w * 0.16);
    const double in = t * 0.6;
    const double mid = y + h / 2;
    struct Seg {
        char name;
        double x, y, w, h;
    };
    const Seg segs[] = {
        {'a', x + in, y, w - 2 * in, t},         {'d', x + in, y + h - t, w - 2 * in, t},
        {'g', x + in, mid - t / 2, w - 2 * in, t}, {'f', x, y + in, t, h / 2 - in},
        {'b', x + w - t, y + in, t, h / 2 - in},   {'e', x, mid, t, h / 2 - in},
        {'c', x + w - t, mid, t, h / 2 - in},
    };
    for (const Seg& s : segs) {
        const bool lit = hasSegment(digit, s.name);
        r.fill(roundedRect(s.x, s.y, s.w, s.h, t / 2), solid(lit ? kLit : kUnlit));
        if (lit) r.fill(roundedRect(s.x + t * 0.3, s.y + t * 0.3, s.w - t * 0.6, s.h - t * 0.6, t / 4), solid(kLitCore), 0.45);
    }
}

Raster lampPanel(int w, int h) {
    Raster r(w, h);
    r.wash(solid(kPanelBlack));
    r.fill(roundedRect(0.5, 0.5, w - 1, h - 1, 2), solid(rgb(22, 24, 28)));
    return r;
}

KitPicture digitPicture(int w, int h, int digit) {
    Raster r = lampPanel(w, h);
    segmentDigit(r, w * 0.18, h * 0.1, w * 0.64, h * 0.8, digit);
    return r.opaquePicture(kPanelBlack);
}

// Lettering from the engine's font, centred in the box.
void lettering(Raster& r, const std::string& sjisText, int font, double scale, double cx, double cy, Colourf colour,
               double glow = 0) {
    int w = 0, h = 0;
    const std::vector<double> ink = textMask(sjisText, font, scale, w, h);
    const int margin = 3;
    const std::vector<double> padded = padMask(ink, w, h, margin);
    const int pw = w + 2 * margin, ph = h + 2 * margin;
    const int x = static_cast<int>(std::lround(cx - pw / 2.0));
    const int y = static_cast<int>(std::lround(cy - ph / 2.0));
    if (glow > 0) r.fillMask(blurMask(dilateMask(padded, pw, ph, 1), pw, ph, 2), pw, ph, x, y, solid(colour), glow);
    r.fillMask(padded, pw, ph, x, y, solid(colour));
}

// Narrow enough to end before the result list at the right of the screen.
constexpr int kPlateWidth = 96;

KitPicture marginPlate(int code) {
    Raster r = lampPanel(kPlateWidth, 40);
    if (code >= 0) {
        const std::string name = qv::marginName(code);
        const double scale = name.size() > 6 ? 0.75 : 1.0;
        lettering(r, name, qv::kFontGothic24, scale, kPlateWidth / 2.0, 20, kLit, 0.5);
    }
    return r.opaquePicture(kPanelBlack);
}

// A half of the bracket that holds a margin plate: the metal edge on the side of the plate.
KitPicture frameHalf(bool upper, bool blank) {
    Raster r(36, upper || blank ? (blank ? 40 : 20) : 20);
    r.wash(verticalPaint(0, kBoardGreen, r.height(), kBoardGreenDark));
    const double h = r.height();
    r.fill(roundedRect(4, upper ? 4 : 0, 28, blank ? h - 8 : h - 4, 3), solid(kBoardFrameDark));
    r.fill(roundedRect(6, upper ? 6 : 0, 24, blank ? h - 12 : h - 6, 2), solid(blank ? kPanelBlack : rgb(30, 26, 20)));
    if (!blank) r.fill(circle(18, upper ? 14 : 6, 4), solid(kLit));
    return r.opaquePicture(kBoardGreenDark);
}

KitPicture lamp(const std::string& label, bool lit, Colourf colour) {
    Raster r = lampPanel(32, 32);
    r.fill(circle(16, 16, 13), solid(lit ? colour : shade(colour, -0.75)));
    if (lit) r.glow(16, 16, 12, 12, rgb(255, 250, 220), 0.5);
    if (!label.empty()) lettering(r, label, qv::kFontGothic12, 1.0, 16, 16, lit ? rgb(40, 20, 10) : rgb(90, 80, 70));
    return r.opaquePicture(kPanelBlack);
}

KitPicture goingLamp(int going) {
    Raster r = lampPanel(64, 24);
    r.fill(roundedRect(3, 3, 58, 18, 4), solid(rgb(60, 180, 90)));
    r.glow(32, 12, 30, 10, rgb(220, 255, 220), 0.35);
    lettering(r, qv::goingName(going), qv::kFontGothic12, 1.0, 32, 12, rgb(10, 30, 16));
    return r.opaquePicture(kPanelBlack);
}

// A caption painted on the board.
void boardLabel(Raster& r, const char* utf8, double cx, double cy) { lettering(r, sjis(utf8), qv::kFontGothic12, 1.0, cx, cy, kLabel); }

}  // namespace

void addResultBoardPictures(std::map<int, KitPicture>& drawn) {
    for (int code = 0; code < 20; ++code) drawn[code] = marginPlate(code);
    for (int d = 0; d < 10; ++d) {
        drawn[538 + d] = digitPicture(40, 56, d);
        drawn[566 + d] = digitPicture(24, 40, d);
    }
    drawn[549] = digitPicture(40, 56, -1);
    drawn[548] = lamp(sjis("確"), true, rgb(255, 170, 40));
    drawn[550] = lamp(sjis("写"), true, rgb(255, 70, 50));
    drawn[553] = lamp(sjis("Ｒ"), true, rgb(255, 70, 50));
    drawn[563] = lamp(sjis("定"), true, rgb(255, 170, 40));
    drawn[565] = marginPlate(-1);
    drawn[578] = frameHalf(false, false);
    drawn[579] = frameHalf(true, false);
    drawn[580] = frameHalf(false, true);
    for (int g = 0; g < 4; ++g) drawn[581 + g] = goingLamp(g);
}

KitPicture finishBoardPicture() {
    Raster r(800, 512);
    // The infield behind the board, then the board on its two posts.
    r.wash(verticalPaint(0, rgb(120, 170, 214), 300, rgb(196, 220, 236)));
    r.fill(roundedRect(0, 300, 800, 212, 0), verticalPaint(300, rgb(70, 130, 60), 512, rgb(40, 96, 40)));
    for (const double x : {60.0, 250.0}) r.fill(roundedRect(x, 480, 14, 40, 2), solid(rgb(90, 94, 98)));
    r.fill(roundedRect(6, 6, 300, 494, 10), verticalPaint(6, kFrame, 500, kBoardFrameDark));
    r.fill(roundedRect(12, 12, 288, 482, 8), verticalPaint(12, kBoardGreen, 494, kBoardGreenDark));
    // The race number in its box at the top left, the photo lamps beside it.
    r.fill(roundedRect(44, 20, 48, 64, 4), solid(kBoardFrameDark));
    boardLabel(r, "レース", 130, 52);
    r.fill(roundedRect(198, 16, 60, 68, 4), solid(kBoardFrameDark));
    // The five rows: number, margin to the one in front.
    for (int i = 0; i < 5; ++i) {
        const double y = 80 + 56 * i;
        r.fill(roundedRect(76, y - 2, 96, 60, 4), solid(kBoardFrameDark));
        lettering(r, sjis(std::to_string(i + 1)), qv::kFontGothic24, 1.0, 50, y + 28, kLabel);
    }
    boardLabel(r, "着差", 264, 104);
    // The time, the record lamp and the going lamps.
    r.fill(roundedRect(184, 356, 112, 48, 4), solid(kBoardFrameDark));
    // The colon after the minutes and the point before the tenths.
    for (const double y : {372.0, 388.0}) r.fill(circle(214, y, 2.5), solid(kLit));
    r.fill(circle(266, 396, 2.5), solid(kLit));
    boardLabel(r, "タイム", 236, 420);
    r.fill(roundedRect(28, 356, 40, 40, 4), solid(kBoardFrameDark));
    boardLabel(r, "レコード", 48, 410);
    for (const double x : {72.0, 224.0}) r.fill(roundedRect(x - 4, 452, 72, 32, 4), solid(kBoardFrameDark));
    boardLabel(r, "芝", 104, 440);
    boardLabel(r, "ダート", 256, 440);
    // The right of the screen shows the full result over a view of the stands.
    r.fill(roundedRect(320, 150, 480, 150, 0), verticalPaint(150, rgb(92, 92, 106), 300, rgb(60, 60, 74)));
    for (int i = 0; i < 12; ++i) r.fill(roundedRect(330 + 40 * i, 170, 30, 110, 2), solid(rgb(70, 72, 86)), 0.6);
    r.fill(roundedRect(310, 140, 490, 12, 0), solid(rgb(60, 60, 72)));
    r.fill(roundedRect(320, 300, 480, 8, 0), solid(rgb(110, 110, 120)));
    return r.opaquePicture(kBoardGreenDark);
}

KitPicture resultBackdropPicture(int key) {
    struct Look {
        Colourf skyTop, skyBottom, ground, stands;
    };
    // 79 overseas, 80 local, 81 the alternate scene, 82 race 175, 83 America, 121 a race of its own.
    const Look look = key == 83   ? Look{rgb(60, 110, 190), rgb(220, 200, 160), rgb(150, 100, 60), rgb(120, 60, 50)}
                      : key == 82 ? Look{rgb(90, 60, 120), rgb(240, 170, 110), rgb(60, 110, 60), rgb(70, 50, 70)}
                      : key == 81 ? Look{rgb(20, 30, 70), rgb(90, 90, 150), rgb(40, 80, 50), rgb(40, 40, 70)}
                      : key == 80 ? Look{rgb(110, 150, 200), rgb(200, 214, 224), rgb(140, 110, 80), rgb(110, 110, 120)}
                      : key == 121 ? Look{rgb(40, 50, 90), rgb(120, 110, 150), rgb(50, 90, 60), rgb(60, 60, 80)}
                                   : Look{rgb(80, 130, 200), rgb(210, 226, 236), rgb(60, 120, 60), rgb(100, 100, 116)};
    Raster r(800, 512);
    r.wash(verticalPaint(0, look.skyTop, 260, look.skyBottom));
    r.fill(roundedRect(0, 260, 800, 252, 0), verticalPaint(260, look.ground, 512, shade(look.ground, -0.35)));
    // The stands along the far side and the rail in front of them.
    r.fill(polygon({{0, 260}, {0, 170}, {300, 150}, {560, 150}, {800, 176}, {800, 260}}), solid(look.stands));
    for (int i = 0; i < 20; ++i) r.fill(roundedRect(10 + 40 * i, 190, 26, 50, 2), solid(shade(look.stands, -0.3)), 0.7);
    r.fill(roundedRect(0, 258, 800, 6, 0), solid(rgb(236, 236, 236)));
    r.fill(ellipse(400, 420, 520, 90), solid(shade(look.ground, 0.12)), 0.5);
    return r.opaquePicture(look.ground);
}

}  // namespace kit
