#include "tools/kit/HorseCardPictures.h"

#include <span>

#include "tools/kit/CardArt.h"

namespace kit {

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 512;

// The main table's card wears green, the other horses' card navy, so that a browse that
// changes from one to the other shows it at a glance.
constexpr Rgb kActiveAccent{38, 92, 60};
constexpr Rgb kOtherAccent{40, 58, 104};

Rgb accentOf(bool active) { return active ? kActiveAccent : kOtherAccent; }

// A value's field, and its caption where the value does not name itself.
struct Labelled {
    const char* caption;  // null: none
    int cx, cy, font;
    int fx, fy, fw;
};

void drawLabelledFields(Art& art, std::span<const Labelled> fields) {
    for (const Labelled& l : fields) {
        if (l.caption != nullptr) cardCaption(art, l.cx, l.cy, l.caption, l.font);
        cardField(art, l.fx, l.fy, l.fw);
    }
}

// The panel behind a card's header, and the portrait (239 x 160 at 17, 16) in a frame that
// ends above the values printed from y 176 below it.
void headerPanel(Art& art) {
    art.fill(8, 8, 656, 164, mix(kCardPaper, kCardPanel, 0.6));
    art.bevel(8, 8, 656, 164, lighter(kCardPaper, 0.6), kCardRule);
    art.outline(15, 14, 242, 163, kCardFrameDark);
    art.outline(16, 15, 240, 161, kCardFrameMid);
}

// The header both pages share: the portrait's frame, the fields of the values with their
// captions, and the rail of the buttons on the right.
void header(Art& art, bool active) {
    const Rgb accent = accentOf(active);
    headerPanel(art);

    // Each value's field, and its caption where the value does not name itself.
    static constexpr Labelled kActive[] = {
        {nullptr, 0, 0, 0, 259, 14, 165},      {nullptr, 0, 0, 0, 430, 14, 234},  // name; age, sex, coat, class
        {nullptr, 0, 0, 0, 259, 46, 115},      {"馬主", 450, 48, 16, 486, 46, 178},
        {"賞金", 264, 72, 16, 310, 70, 136},   {"所属", 458, 72, 16, 502, 70, 162},
        {"収得", 264, 96, 16, 310, 94, 136},   {"生産", 458, 96, 16, 502, 94, 162},
        {"鞍上", 258, 120, 16, 294, 118, 146}, {"適距離", 264, 144, 12, 326, 142, 120},
        {"体重", 450, 120, 16, 486, 118, 92},  {"調子", 586, 120, 16, 622, 118, 42},
    };
    static constexpr Labelled kOther[] = {
        {nullptr, 0, 0, 0, 259, 14, 203},        {nullptr, 0, 0, 0, 462, 14, 202},  // name; age, sex, coat
        {nullptr, 0, 0, 0, 259, 46, 115},        {"馬主", 450, 48, 16, 486, 46, 178},
        {"賞金", 264, 72, 16, 310, 70, 136},     {"所属", 450, 72, 16, 486, 70, 178},
        {"鞍上", 258, 96, 16, 294, 94, 152},     {"生産", 458, 96, 16, 502, 94, 162},
        {"適距離", 264, 124, 12, 326, 118, 116}, {"体重", 450, 120, 16, 486, 118, 92},
        {"調子", 586, 120, 16, 622, 118, 42},
    };
    drawLabelledFields(art, active ? std::span<const Labelled>(kActive) : std::span<const Labelled>(kOther));

    // The buttons' rail: 672-784, 16-160.
    cardButtonRail(art, 668, 10, 122, 156, accent);
}

// The column of the page buttons and the note and calendar buttons (16, 400-496), under a
// tab that names the lower half of the card.
void lowerRail(Art& art, const char* title, bool active) {
    const Rgb accent = accentOf(active);
    cardBanner(art, 10, 352, 96, title, accent);
    cardButtonRail(art, 10, 374, 96, 128, accent);
}

void recordPage(Art& art, bool active) {
    const Rgb accent = accentOf(active);
    // The placings: by running position, overall, on dirt and in heavy going.
    art.fill(10, 178, 290, 94, kCardPanel);
    art.bevel(10, 178, 290, 94, lighter(kCardPaper, 0.6), kCardRule);
    cardCaption(art, 16, 180, "連対脚質", 12);
    cardField(art, 100, 178, 160, 18);
    cardCaption(art, 16, 200, "全成績");
    cardCaption(art, 16, 224, "ダート");
    cardCaption(art, 16, 248, "重馬場");
    for (int r = 0; r < 3; ++r) cardField(art, 68, 198 + 24 * r, 96);
    // The four columns' heads beside the first row of placings.
    cardCaption(art, 174, 202, "1着-2着-3着-着外", 12);
    cardRule(art, 14, 292, 288);
    cardRule(art, 14, 340, 288);
    if (active) {
        cardBanner(art, 312, 178, 472, "出走予定", accent);
    } else {
        cardBanner(art, 300, 176, 216, "クラシック勝ち鞍", accent);
        cardField(art, 302, 198, 212, 68);
        cardBanner(art, 524, 176, 262, "次走予定", accent);
        cardField(art, 526, 198, 258, 44);
    }
    lowerRail(art, "戦績", active);
}

// The chart of the pedigree page and the young horses' card: four generations in columns 152
// wide, the sire's side over the dam's.
void pedigreeChart(Art& art) { cardPedigreeChart(art, 176, 176, 4, 152, 160); }

void pedigreePage(Art& art, bool active) {
    // The blood lines of the sire (16, 176) and the dam (16, 240), each named below.
    cardField(art, 14, 178, 150, 18);
    cardCaption(art, 16, 198, "父の系統", 12);
    cardField(art, 14, 238, 150);
    cardCaption(art, 16, 262, "母の系統", 12);
    pedigreeChart(art);
    lowerRail(art, "血統表", active);
}

}  // namespace

KitPicture horseCardPicture(bool active, int page) {
    Art art(kWidth, kHeight);
    drawCard(art, active ? 148u + static_cast<std::uint32_t>(page) : 134u + static_cast<std::uint32_t>(page));
    header(art, active);
    if (page == 0) {
        recordPage(art, active);
    } else {
        pedigreePage(art, active);
    }
    return art.picture();
}

namespace {

// The young horses' card wears a spring green: a foal's card at a glance.
constexpr Rgb kYoungAccent{74, 116, 46};

}  // namespace

KitPicture youngHorseCardPicture() {
    Art art(kWidth, kHeight);
    drawCard(art, 154u);
    headerPanel(art);
    // Name; age, sex and coat; breeder, owner, farm, country and value.
    static constexpr Labelled kFields[] = {
        {nullptr, 0, 0, 0, 253, 14, 165},        {nullptr, 0, 0, 0, 444, 14, 214},
        {"生産者", 264, 48, 16, 324, 46, 200},   {"馬主", 264, 72, 16, 308, 70, 216},
        {"繋養先", 264, 96, 12, 308, 94, 216},   {"産地", 264, 120, 12, 292, 118, 120},
        {"評価額", 264, 146, 12, 308, 142, 136},
    };
    drawLabelledFields(art, kFields);
    // The buttons' rail (672-784, 16-136); the memo button (16, 472) stands on the paper.
    cardButtonRail(art, 668, 10, 122, 132, kYoungAccent);
    // The blood lines of the sire (16, 178) and the dam (16, 240), and the chart of four
    // generations beside them.
    cardField(art, 14, 176, 150);
    cardCaption(art, 16, 198, "父の系統", 12);
    cardField(art, 14, 238, 150);
    cardCaption(art, 16, 260, "母の系統", 12);
    cardBanner(art, 10, 300, 156, "血統表", kYoungAccent);
    cardCaption(art, 16, 326, "表をクリックすると", 12);
    cardCaption(art, 16, 342, "名前と系統を", 12);
    cardCaption(art, 16, 358, "切り替えます", 12);
    pedigreeChart(art);
    return art.picture();
}

namespace {

struct ColumnHead {
    int x;
    const char* text;
};

// A list panel: a head row with the columns' names over ruled rows of 24 pixels, the scroll
// bar's groove on the right.
KitPicture listPanel(int w, int h, int rows, const ColumnHead* heads, int headCount, Rgb accent) {
    Art art(w, h);
    const int rowsRight = w - 24;
    art.fill(0, 0, w, h, kCardField);
    art.verticalGradient(0, 0, rowsRight, 24, lighter(accent, 0.1), darker(accent, 0.25));
    const Rgb shadow = darker(accent, 0.6);
    for (int i = 0; i < headCount; ++i) art.text(heads[i].x, 6, sjis(heads[i].text), kCardBannerText, &shadow, 12);
    for (int r = 0; r < rows; ++r) {
        const int y = 24 + 24 * r;
        art.fill(0, y, rowsRight, 24, r % 2 == 0 ? kCardField : mix(kCardField, kCardPanel, 0.55));
        art.fill(0, y + 23, rowsRight, 1, mix(kCardField, kCardRule, 0.5));
    }
    art.fill(rowsRight, 0, 24, h, darker(kCardPanel, 0.1));
    art.outline(0, 0, w, h, kCardFrameDark);
    return art.picture();
}

}  // namespace

KitPicture racePlanPanelPicture() {
    static constexpr ColumnHead kHeads[] = {{4, "月 週 日 Ｒ"}, {100, "競馬場"}, {196, "レース名"}, {316, "条件"}};
    return listPanel(472, 120, 4, kHeads, 4, kActiveAccent);
}

KitPicture raceRecordPanelPicture(bool active) {
    static constexpr ColumnHead kHeads[] = {
        {4, "年 月 週"},  {76, "競馬場"}, {172, "レース名"},
        {288, "頭数 人"}, {338, "着"},    {364, "馬場 距離  タイム  斤量"},
        {524, "体重"},    {564, "騎手"},
    };
    return listPanel(672, 144, 5, kHeads, 8, accentOf(active));
}

KitPicture memorialRacePanelPicture() {
    static constexpr ColumnHead kHeads[] = {
        {4, "年 月 週"},  {76, "競馬場"}, {172, "レース名"},
        {288, "頭数 人"}, {338, "着"},    {364, "馬場 距離  タイム  斤量"},
        {524, "体重"},    {564, "騎手"},
    };
    return listPanel(672, 289, 11, kHeads, 8, Rgb{92, 70, 34});
}

}  // namespace kit
