#include "tools/kit/PlanningPictures.h"

#include "tools/kit/CardArt.h"

namespace kit {

namespace {

constexpr Rgb kPlanningField{250, 245, 231};
constexpr Rgb kFieldAlt{241, 233, 210};
constexpr Rgb kPlanningHeadText{246, 236, 206};
constexpr Rgb kPlanningAccent{38, 92, 60};
constexpr Rgb kOverseasAccent{40, 58, 104};
constexpr Rgb kLocalAccent{120, 76, 40};
constexpr Rgb kGrid{222, 210, 180};

void caption(Art& art, int x, int y, const char* text, int font = 16) {
    art.text(x, y, sjis(text), kCardInk, &kCardInkShadow, font);
}

// A ribbon across the top of a table with the columns' names.
void headBand(Art& art, int x, int y, int w, int h, Rgb accent) {
    art.verticalGradient(x, y, w, h, lighter(accent, 0.15), darker(accent, 0.25));
    art.fill(x, y + h, w, 1, darker(accent, 0.5));
}
void headText(Art& art, int x, int y, const char* text, Rgb accent, int font = 12) {
    const Rgb shadow = darker(accent, 0.6);
    art.text(x, y, sjis(text), kPlanningHeadText, &shadow, font);
}

// Rows of a table, alternately shaded, with a rule under each.
void rows(Art& art, int x, int y, int w, int rowHeight, int count) {
    for (int r = 0; r < count; ++r) {
        const int top = y + rowHeight * r;
        art.fill(x, top, w, rowHeight, r % 2 == 0 ? kPlanningField : kFieldAlt);
        art.fill(x, top + rowHeight - 1, w, 1, kGrid);
    }
}

void sunken(Art& art, int x, int y, int w, int h) {
    art.bevel(x - 1, y - 1, w + 2, h + 2, darker(kCardPaper, 0.3), lighter(kCardPaper, 0.5));
}

// The rail of the buttons down the right of a full-screen window.
void buttonRail(Art& art, int x, int y, int w, int h, Rgb accent) {
    art.verticalGradient(x, y, w, h, darker(accent, 0.05), darker(accent, 0.45));
    art.outline(x, y, w, h, kCardFrameDark);
    art.bevel(x + 1, y + 1, w - 2, h - 2, lighter(accent, 0.35), darker(accent, 0.6));
}

KitPicture rotationWindow() {
    Art art(520, 312);
    drawCard(art, 150);
    caption(art, 14, 12, "ローテーション");
    buttonRail(art, 252, 4, 264, 32, kPlanningAccent);
    headBand(art, 8, 42, 504, 20, kPlanningAccent);
    headText(art, 12, 46, "月 週 日", kPlanningAccent);
    headText(art, 84, 46, "場", kPlanningAccent);
    headText(art, 124, 46, "Ｒ", kPlanningAccent);
    headText(art, 148, 46, "レース名", kPlanningAccent);
    headText(art, 268, 46, "条件", kPlanningAccent);
    headText(art, 404, 46, "削除", kPlanningAccent);
    headText(art, 460, 46, "間隔", kPlanningAccent);
    rows(art, 8, 64, 392, 24, 10);
    art.fill(400, 64, 48, 240, mix(kCardPaper, kFieldAlt, 0.5));
    art.fill(448, 64, 64, 240, mix(kPlanningField, kCardPaper, 0.4));
    art.fill(448, 64, 1, 240, kGrid);
    sunken(art, 8, 64, 504, 240);
    return art.picture();
}

// The frame every schedule page shares: the paper, the rail of the month and week buttons,
// the page buttons' band and the close button's corner.
void schedulePaper(Art& art, std::uint32_t seed, Rgb accent, bool dateRail) {
    drawCard(art, seed);
    buttonRail(art, 530, 10, 258, 36, accent);
    if (dateRail) {
        buttonRail(art, 730, 50, 60, 404, accent);
    }
    buttonRail(art, 722, 466, 68, 36, accent);
}

KitPicture centralPage(bool withLocalVenue) {
    Art art(800, 512);
    schedulePaper(art, withLocalVenue ? 130 : 132, kPlanningAccent, true);
    headBand(art, 36, 30, 364, 22, kPlanningAccent);
    headBand(art, 400, 30, 320, 22, kPlanningAccent);
    const int venues = withLocalVenue ? 3 : 2;
    for (int v = 0; v < 3; ++v) {
        const int top = 56 + 150 * v;
        if (v >= venues) {
            art.fill(16, top, 704, 140, mix(kCardPaper, kFieldAlt, 0.5));
            sunken(art, 16, top, 704, 140);
            continue;
        }
        art.verticalGradient(16, top, 64, 140, lighter(kPlanningAccent, 0.75), lighter(kPlanningAccent, 0.55));
        art.fill(16, top, 24, 140, lighter(kPlanningAccent, 0.65));
        rows(art, 80, top, 640, 20, 7);
        art.fill(400, top, 1, 140, kGrid);
        sunken(art, 16, top, 704, 140);
    }
    return art.picture();
}

KitPicture localPage() {
    Art art(800, 512);
    schedulePaper(art, 128, kLocalAccent, false);
    caption(art, 16, 34, "地方競馬  交流重賞", 12);
    for (int c = 0; c < 2; ++c) {
        const int x = 16 + 392 * c;
        rows(art, x, 56, 376, 24, 17);
        sunken(art, x, 56, 376, 408);
    }
    return art.picture();
}

KitPicture overseasPage(bool cupWeek) {
    Art art(800, 512);
    schedulePaper(art, cupWeek ? 143 : 145, kOverseasAccent, true);
    for (int a = 0; a < 2; ++a) {
        const int x = 16 + 360 * a;
        headBand(art, x, 44, 336, 24, kOverseasAccent);
        rows(art, x, 72, 336, 24, 14);
        sunken(art, x, 72, 336, 336);
    }
    if (cupWeek) {
        headBand(art, 16, 428, 352, 24, darker(kOverseasAccent, 0.1));
        art.verticalGradient(16, 457, 352, 24, Rgb{255, 240, 200}, Rgb{236, 214, 160});
        sunken(art, 16, 457, 352, 24);
    }
    return art.picture();
}

KitPicture conditionChart() {
    Art art(800, 512);
    drawCard(art, 137);
    caption(art, 20, 16, "コンディション表");
    buttonRail(art, 722, 10, 68, 36, kPlanningAccent);
    // The plot: 720 x 384 at (40, 80), ruled every 24 pixels across, the months' labels below.
    art.fill(40, 80, 720, 384, kPlanningField);
    for (int y = 80 + 24; y < 464; y += 24) art.fill(40, y, 720, 1, kGrid);
    for (int x = 40 + 24; x < 760; x += 24) art.fill(x, 80, 1, 384, mix(kPlanningField, kGrid, 0.45));
    sunken(art, 40, 80, 720, 384);
    return art.picture();
}

// The backdrop of a selection's caption: a sky over a grandstand and the turf, with a cream
// ribbon across the middle on which the caption (dark, 48 pixels high, at y 184) stands. The
// international cup's wears pennants of many colours along the ribbon.
KitPicture selectionBackdrop(bool international) {
    Art art(800, 512);
    const Rgb skyTop = international ? Rgb{70, 96, 150} : Rgb{96, 140, 196};
    const Rgb skyLow = international ? Rgb{214, 170, 140} : Rgb{210, 226, 240};
    art.verticalGradient(0, 0, 800, 300, skyTop, skyLow);
    // The grandstand: a long roof and its stands against the sky.
    art.verticalGradient(0, 250, 800, 60, Rgb{150, 150, 156}, Rgb{104, 104, 112});
    art.fill(0, 246, 800, 6, Rgb{60, 64, 76});
    for (int x = 10; x < 800; x += 40) art.fill(x, 252, 3, 58, Rgb{80, 82, 92});
    // The turf and the rail.
    art.verticalGradient(0, 310, 800, 202, Rgb{70, 140, 70}, Rgb{34, 92, 44});
    art.texture(0, 310, 800, 202, "felt", international ? 112 : 113);
    art.fill(0, 330, 800, 4, Rgb{244, 244, 240});
    for (int x = 0; x < 800; x += 24) art.fill(x, 330, 3, 16, Rgb{244, 244, 240});
    // The ribbon.
    art.fill(0, 170, 800, 76, Rgb{246, 238, 214});
    art.fill(0, 170, 800, 3, kCardFrameMid);
    art.fill(0, 243, 800, 3, kCardFrameMid);
    art.fill(0, 174, 800, 1, kCardFrameLight);
    art.fill(0, 241, 800, 1, kCardFrameLight);
    if (international) {
        const Rgb pennants[] = {{200, 40, 40}, {40, 80, 170}, {240, 200, 40}, {40, 140, 70}, {240, 240, 240}};
        for (int i = 0; i < 40; ++i) {
            const Rgb c = pennants[i % 5];
            for (int y = 0; y < 12; ++y) art.fill(i * 20 + y / 2, 154 + y, 14 - y, 1, c);
        }
    }
    return art.picture();
}

}  // namespace

void addPlanningWindowPictures(std::map<int, KitPicture>& drawn) {
    drawn[150] = rotationWindow();
    drawn[128] = localPage();
    drawn[130] = centralPage(true);
    drawn[132] = centralPage(false);
    drawn[143] = overseasPage(true);
    drawn[145] = overseasPage(false);
    drawn[137] = conditionChart();
    drawn[112] = selectionBackdrop(true);
    drawn[113] = selectionBackdrop(false);
}

KitPicture chartNowMarkerPicture() {
    // A small downward pennant in the colour of this week's line.
    Art art(16, 16);
    const Rgb flag{236, 200, 120};
    const Rgb edge{120, 84, 30};
    for (int y = 0; y < 10; ++y) {
        const int w = 10 - y;
        art.fill(1, 2 + y, w, 1, flag);
        art.set(1 + w - 1, 2 + y, edge);
    }
    art.fill(0, 0, 2, 16, edge);
    return art.picture();
}

}  // namespace kit
