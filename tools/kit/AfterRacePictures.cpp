#include "tools/kit/AfterRacePictures.h"

#include <cmath>
#include <string>

#include "tools/kit/VectorArt.h"

namespace kit {

namespace {

// The payouts window: the game prints its lines in black and red from x 104 on, so the card
// is a light paper with the bet kinds down the left and the column heads above.
const Rgb kPaper{246, 242, 228};
const Rgb kPaperEdge{214, 204, 176};
const Rgb kInk{60, 50, 40};
const Rgb kHeadBand{34, 74, 56};
const Rgb kHeadText{244, 236, 200};
const Rgb kTabWin{170, 46, 40};
const Rgb kTabPlace{40, 92, 160};
const Rgb kTabPair{48, 120, 64};
const Rgb kTabQuinella{150, 96, 30};
const Rgb kRuleLine{200, 188, 160};

void tab(Art& a, int y, int h, Rgb colour, const char* label) {
    a.fill(12, y, 80, h, colour);
    a.bevel(12, y, 80, h, lighter(colour, 0.35), darker(colour, 0.35));
    const Rgb shadow = darker(colour, 0.5);
    a.centredText(12, y, 80, h, sjis(label), Rgb{255, 255, 255}, &shadow);
}

}  // namespace

KitPicture payoutsWindowPicture() {
    Art a(704, 288);
    a.verticalGradient(0, 0, 704, 288, kPaper, mix(kPaper, kPaperEdge, 0.5));
    a.texture(0, 0, 704, 288, "parchment", 111);
    a.bevel(0, 0, 704, 288, Rgb{255, 255, 250}, darker(kPaperEdge, 0.3));
    a.bevel(3, 3, 698, 282, darker(kPaperEdge, 0.2), Rgb{255, 255, 250});
    // The head band over the columns: odds, stake, payout.
    a.fill(8, 8, 688, 24, kHeadBand);
    const Rgb headShadow = darker(kHeadBand, 0.5);
    a.centredText(152, 8, 88, 24, sjis("オッズ"), kHeadText, &headShadow);
    a.centredText(264, 8, 120, 24, sjis("購入金額"), kHeadText, &headShadow);
    a.centredText(416, 8, 128, 24, sjis("払戻金"), kHeadText, &headShadow);
    a.centredText(8, 8, 88, 24, sjis("券種"), kHeadText, &headShadow);
    // The bet kinds beside the lines the game prints (text rows at y 40, 72-120, 152, 184).
    tab(a, 38, 20, kTabWin, "単勝");
    tab(a, 70, 68, kTabPlace, "複勝");
    tab(a, 150, 20, kTabPair, "枠連");
    tab(a, 182, 20, kTabQuinella, "馬連");
    for (const int y : {64, 144, 176, 208}) a.fill(100, y, 588, 1, kRuleLine);
    // The balance: the stakes that lost, then the stakes, the payouts and the balance.
    a.text(112, 216, sjis("はずれ馬券"), kInk, nullptr);
    a.fill(8, 236, 688, 18, mix(kHeadBand, kPaper, 0.75));
    a.centredText(264, 236, 112, 18, sjis("購入金額計"), kInk, nullptr);
    a.centredText(408, 236, 144, 18, sjis("払戻金計"), kInk, nullptr);
    a.centredText(584, 236, 104, 18, sjis("収支"), kInk, nullptr);
    a.fill(8, 276, 688, 1, kRuleLine);
    return a.picture();
}

KitPicture winnerPortraitBackground(int key) {
    struct Look {
        Colourf skyTop, skyBottom, ground, stands, light;
    };
    const Look look = key == 97    ? Look{rgb(40, 80, 160), rgb(230, 190, 140), rgb(150, 104, 64), rgb(110, 56, 46), rgb(255, 230, 180)}
                      : key == 98  ? Look{rgb(70, 110, 170), rgb(214, 222, 230), rgb(52, 112, 56), rgb(90, 92, 110), rgb(255, 250, 230)}
                      : key == 100 ? Look{rgb(14, 20, 52), rgb(70, 70, 130), rgb(42, 84, 52), rgb(34, 34, 62), rgb(230, 230, 255)}
                      : key == 101 ? Look{rgb(70, 40, 100), rgb(240, 160, 100), rgb(56, 104, 56), rgb(64, 44, 66), rgb(255, 210, 160)}
                                   : Look{rgb(60, 110, 190), rgb(206, 222, 236), rgb(56, 122, 58), rgb(96, 98, 112), rgb(255, 252, 236)};
    Raster r(800, 512);
    r.wash(verticalPaint(0, look.skyTop, 300, look.skyBottom));
    // The stands far behind, with their roof line and windows.
    r.fill(polygon({{0, 300}, {0, 196}, {220, 170}, {600, 166}, {800, 190}, {800, 300}}), solid(look.stands));
    for (int i = 0; i < 26; ++i) {
        r.fill(roundedRect(8 + 31 * i, 206, 18, 34, 2), solid(shade(look.stands, -0.3)), 0.7);
        r.fill(roundedRect(8 + 31 * i, 250, 18, 24, 2), solid(shade(look.stands, 0.25)), 0.5);
    }
    r.fill(roundedRect(0, 292, 800, 220, 0), verticalPaint(292, look.ground, 512, shade(look.ground, -0.45)));
    r.fill(roundedRect(0, 288, 800, 7, 0), solid(rgb(240, 240, 240)));
    for (int i = 0; i < 21; ++i) r.fill(roundedRect(18 + 40 * i, 288, 4, 26, 1), solid(rgb(236, 236, 236)));
    // The winner's circle the portrait stands in: a pale ring and a spotlight from above.
    r.fill(ellipse(440, 428, 300, 64), solid(shade(look.ground, 0.2)), 0.55);
    r.fill(ellipse(440, 428, 300, 64), solid(rgb(236, 220, 170)), 0.35);
    r.fill(ellipse(440, 428, 284, 56), solid(shade(look.ground, 0.08)), 0.6);
    r.glow(440, 260, 360, 260, look.light, 0.35);
    // Confetti over the scene.
    for (int i = 0; i < 140; ++i) {
        const double x = (artHash(i, 1, key) % 800);
        const double y = (artHash(i, 2, key) % 300);
        const Colourf c = i % 4 == 0 ? rgb(240, 200, 60) : i % 4 == 1 ? rgb(230, 80, 80) : i % 4 == 2 ? rgb(90, 160, 240) : rgb(250, 250, 250);
        r.fill(ellipse(x, y, 3.2, 1.6, static_cast<double>(artHash(i, 3, key) % 180)), solid(c), 0.85);
    }
    return r.opaquePicture(look.ground);
}

KitPicture commentsBackdrop(int key) {
    Raster r(800, 512);
    if (key == 160) {
        // After the player's win: the winner's enclosure at dusk, lanterns lit.
        r.wash(verticalPaint(0, rgb(40, 40, 90), 300, rgb(230, 150, 110)));
        r.fill(polygon({{0, 300}, {0, 210}, {800, 200}, {800, 300}}), solid(rgb(60, 46, 60)));
        r.fill(roundedRect(0, 296, 800, 216, 0), verticalPaint(296, rgb(60, 110, 60), 512, rgb(26, 52, 30)));
        for (int i = 0; i < 9; ++i) {
            const double x = 50 + 88 * i;
            r.fill(roundedRect(x - 2, 214, 4, 90, 1), solid(rgb(40, 30, 30)));
            r.glow(x, 214, 40, 40, rgb(255, 220, 150), 0.6);
            r.fill(circle(x, 214, 7), solid(rgb(255, 236, 190)));
        }
        r.fill(roundedRect(0, 292, 800, 6, 0), solid(rgb(230, 226, 220)));
        return r.opaquePicture(rgb(26, 52, 30));
    }
    // The jockeys' room: wood panelling, the saddle racks and the weighing scale's clock.
    r.wash(verticalPaint(0, rgb(120, 84, 52), 512, rgb(70, 46, 28)));
    for (int i = 0; i < 20; ++i) r.fill(roundedRect(40 * i, 0, 2, 340, 0), solid(rgb(60, 40, 24)), 0.6);
    r.fill(roundedRect(0, 340, 800, 172, 0), verticalPaint(340, rgb(96, 70, 50), 512, rgb(50, 34, 22)));
    r.fill(roundedRect(0, 334, 800, 8, 0), solid(rgb(160, 120, 70)));
    for (int i = 0; i < 6; ++i) {
        const double x = 70 + 120 * i;
        r.fill(roundedRect(x, 200, 70, 10, 3), solid(rgb(170, 150, 120)));
        r.fill(ellipse(x + 35, 236, 34, 24), solid(rgb(90, 40, 30)));
        r.fill(ellipse(x + 35, 230, 28, 14), solid(rgb(130, 60, 44)), 0.8);
    }
    r.fill(circle(400, 100, 44), solid(rgb(230, 222, 200)));
    r.fill(circle(400, 100, 40), solid(rgb(250, 246, 234)));
    r.fill(stroke({{400, 100}, {400, 72}}, 3), solid(rgb(40, 30, 20)));
    r.fill(stroke({{400, 100}, {420, 110}}, 3), solid(rgb(40, 30, 20)));
    r.glow(400, 60, 420, 200, rgb(255, 230, 180), 0.25);
    return r.opaquePicture(rgb(50, 34, 22));
}

}  // namespace kit
