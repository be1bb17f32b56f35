#include "tools/kit/StudCardPictures.h"

#include <span>

#include "tools/kit/CardArt.h"

namespace kit {

namespace {

constexpr int kStudWidth = 800;
constexpr int kStudHeight = 512;

// The stallions' cards wear chestnut, the broodmares' plum.
constexpr Rgb kStallionAccent{128, 70, 34};
constexpr Rgb kMareAccent{112, 48, 86};

// A caption and the field of the value printed beside it (null caption: the field alone).
struct StudLabelled {
    const char* caption;
    int cx, cy, font;
    int fx, fy, fw;
};

void labelled(Art& art, std::span<const StudLabelled> fields) {
    for (const StudLabelled& l : fields) {
        if (l.caption != nullptr) cardCaption(art, l.cx, l.cy, l.caption, l.font);
        cardField(art, l.fx, l.fy, l.fw);
    }
}

// The header of both stud cards: the portrait's frame, the values' fields to its right, the
// aptitudes' column and the rail of the buttons, on a panel of the given height.
void studHeader(Art& art, Rgb accent, bool mare, int panelHeight) {
    art.fill(8, 8, 656, panelHeight, mix(kCardPaper, kCardPanel, 0.6));
    art.bevel(8, 8, 656, panelHeight, lighter(kCardPaper, 0.6), kCardRule);
    art.outline(15, 14, 242, 163, kCardFrameDark);
    art.outline(16, 15, 240, 161, kCardFrameMid);
    static constexpr StudLabelled kCommon[] = {
        {nullptr, 0, 0, 0, 254, 14, 148},        // name
        {"成績", 288, 48, 16, 326, 46, 100},     // starts and wins
        {"繋養", 494, 48, 16, 534, 46, 126},     // farm
        {"産地", 462, 72, 16, 502, 70, 72},      // origin
        {"距離適性", 462, 98, 12, 534, 94, 96},  // distance
        {"ダート", 462, 122, 12, 518, 118, 28},  // dirt
        {"重", 588, 120, 16, 606, 118, 28},      // heavy going
        {"成長", 462, 144, 16, 502, 142, 96},    // growth
        {"気性", 462, 168, 16, 502, 166, 28},    // temperament
    };
    labelled(art, kCommon);
    if (mare) {
        static constexpr StudLabelled kMare[] = {
            {nullptr, 0, 0, 0, 406, 14, 146},  // age and coat
            {nullptr, 0, 0, 0, 558, 14, 104},  // price
            {"主な勝ち鞍", 264, 74, 12, 270, 94, 116},
        };
        labelled(art, kMare);
    } else {
        static constexpr StudLabelled kStallion[] = {
            {nullptr, 0, 0, 0, 406, 14, 38},  // age
            {nullptr, 0, 0, 0, 446, 14, 72},  // coat
            {"主な勝ち鞍", 264, 74, 12, 270, 94, 116},
        };
        labelled(art, kStallion);
        for (int i = 1; i < 4; ++i) cardField(art, 270, 94 + 24 * i, 116);
    }
    cardButtonRail(art, 668, 10, 122, 108, accent);
}

// The lower part both share: the blood line and the three generations of the pedigree.
void studPedigree(Art& art, Rgb accent) {
    cardCaption(art, 16, 400, "系統");
    cardField(art, 166, 398, 150);
    cardBanner(art, 325, 310, 462, "血統表", accent);
    cardPedigreeChart(art, 328, 336, 3, 152, 80);
}

}  // namespace

KitPicture stallionCardPicture() {
    Art art(kStudWidth, kStudHeight);
    drawCard(art, 125);
    // The panel takes in the stud fee's row below the portrait, so that its edge runs under the
    // caption and the field, not through them.
    studHeader(art, kStallionAccent, false, 210);
    // The stud fee, printed large (32 pixels high from 176, from x 80): the caption in the
    // small font left of the field, the field below the portrait and as high as the figures,
    // and short of the fourth main win's field beside its top (x 270, down to y 186). The
    // widest fee, "6350万円", takes 128 pixels.
    cardCaption(art, 16, 188, "種付け料", 12);
    cardField(art, 76, 177, 188, 35);
    cardBanner(art, 10, 222, 560, "代表産駒", kStallionAccent);
    cardField(art, 30, 246, 522);
    cardCaption(art, 16, 296, "産駒獲得賞金", 12);
    cardField(art, 166, 294, 144);
    cardRule(art, 14, 340, 300);
    studPedigree(art, kStallionAccent);
    return art.picture();
}

KitPicture broodmareCardPicture() {
    Art art(kStudWidth, kStudHeight);
    drawCard(art, 139);
    studHeader(art, kMareAccent, true, 188);
    cardField(art, 86, 174, 72);
    cardCaption(art, 16, 176, "受胎");
    cardCaption(art, 16, 200, "種付け", 16);
    cardField(art, 118, 198, 440);
    cardBanner(art, 10, 222, 560, "主な産駒", kMareAccent);
    cardField(art, 30, 246, 522, 44);
    cardRule(art, 14, 340, 300);
    studPedigree(art, kMareAccent);
    return art.picture();
}

KitPicture matingCardPicture() {
    Art art(kStudWidth, kStudHeight);
    drawCard(art, 138);
    // Two sheets, the stallion's over the broodmare's, each a row of values.
    const Rgb accents[2] = {kStallionAccent, kMareAccent};
    const char* titles[2] = {"種牡馬", "繁殖牝馬"};
    for (int sheet = 0; sheet < 2; ++sheet) {
        const int dy = 80 * sheet;
        art.fill(8, 8 + dy, 560, 80, mix(kCardPaper, kCardPanel, 0.6));
        art.bevel(8, 8 + dy, 560, 80, lighter(kCardPaper, 0.6), kCardRule);
        cardBanner(art, 12, 12 + dy, 120, titles[sheet], accents[sheet]);
        const StudLabelled fields[] = {
            {nullptr, 0, 0, 0, 38, 38 + dy, 148},                                       // name
            {"歳", 236, 16 + dy, 16, 206, 14 + dy, 28},                                 // age
            {nullptr, 0, 0, 0, 254, 14 + dy, 72},                                       // coat
            {sheet == 0 ? "種付け料" : "評価額", 332, 18 + dy, 12, 390, 14 + dy, 112},  // fee or price
            {"距離", 244, 40 + dy, 16, 278, 38 + dy, 96},                               // distance
            {"成長", 418, 40 + dy, 16, 454, 38 + dy, 96},                               // growth
            {"気性", 212, 64 + dy, 16, 246, 62 + dy, 28},                               // temperament
            {"ダート", 318, 66 + dy, 12, 366, 62 + dy, 28},                             // dirt
            {"重", 444, 64 + dy, 16, 462, 62 + dy, 28},                                 // heavy going
        };
        labelled(art, fields);
    }
    cardButtonRail(art, 668, 10, 122, 108, kStallionAccent);
    // The planned foal: the blood lines of its sire and dam, and its four generations.
    cardBanner(art, 10, 176, 156, "父の系統", kStallionAccent);
    cardField(art, 14, 198, 150, 20);
    cardBanner(art, 10, 232, 156, "母の系統", kMareAccent);
    cardField(art, 14, 254, 150, 20);
    cardPedigreeChart(art, 176, 176, 4, 152, 160);
    cardBanner(art, 10, 352, 96, "配合", kStallionAccent);
    cardButtonRail(art, 10, 374, 96, 128, kStallionAccent);
    return art.picture();
}

}  // namespace kit
