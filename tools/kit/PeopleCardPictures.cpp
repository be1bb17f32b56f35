/*
 * Paints the backgrounds of the people cards and puts them in the caller's map under their picture
 * numbers. Each card function makes an Art of fixed size, lays the card ground with drawCard, then
 * adds frames, the button rail, a panel and the captioned fields, and returns the finished
 * picture. Order matters, because a panel's fill would cover captions and fields drawn before it.
 * The positions are plain pixel coordinates worked out by hand, so a moved row usually needs its
 * panel height, rule or neighbours changed too.
 */
#include "tools/kit/PeopleCardPictures.h"

#include <span>

#include "tools/kit/CardArt.h"

namespace kit {

namespace {

// Each card wears its own colour on its ribbons and button rail.
constexpr Rgb kJockeyAccent{118, 44, 46};
constexpr Rgb kTrainerAccent{30, 86, 96};
constexpr Rgb kOwnerAccent{86, 54, 110};
constexpr Rgb kCompanyAccent{40, 58, 104};
constexpr Rgb kPlayerAccent{38, 92, 60};
constexpr Rgb kFarmAccent{92, 96, 36};
constexpr Rgb kPanelAccent{124, 86, 30};

// A value's field with its caption; a null caption for a value that names itself.
struct PeopleLabelled {
    // When this is null, drawLabelled skips the caption and never reads cx, cy and font, so such
    // rows leave them at 0.
    const char* caption;
    int cx, cy, font;
    // Only the width is given, so these fields take cardField's default height; nameField is the
    // one helper here that passes a height.
    int fx, fy, fw;
};

void drawLabelled(Art& art, std::span<const PeopleLabelled> rows) {
    for (const PeopleLabelled& l : rows) {
        if (l.caption != nullptr) cardCaption(art, l.cx, l.cy, l.caption, l.font);
        cardField(art, l.fx, l.fy, l.fw);
    }
}

// A name printed in the 32-pixel font.
void nameField(Art& art, int x, int y, int w) { cardField(art, x - 2, y - 2, w, 36); }

// The frame of a 240 x 240 face at (x, y).
void faceFrame(Art& art, int x, int y) {
    // The fill covers exactly the face's square and the two rings lie outside it. For a face at
    // (16, 64) they start at (14, 62) and (15, 63), so a picture of 240 x 240 leaves both visible.
    art.fill(x, y, 240, 240, mix(kCardPanel, kCardPaper, 0.4));
    art.outline(x - 2, y - 2, 244, 244, kCardFrameDark);
    art.outline(x - 1, y - 1, 242, 242, kCardFrameMid);
}

// A panel behind a group of values.
void panel(Art& art, int x, int y, int w, int h) {
    art.fill(x, y, w, h, mix(kCardPaper, kCardPanel, 0.6));
    // The bevel uses the same rectangle as the fill, so it has to come second.
    art.bevel(x, y, w, h, lighter(kCardPaper, 0.6), kCardRule);
}

// The best horse: a ribbon, the name's field and the field of its best win between the
// parentheses the card prints, for a name printed at (x, y).
void bestHorse(Art& art, int x, int y, const char* title, Rgb accent, bool ribbonAbove) {
    // With the ribbon above, the title takes the 26 pixels over the name, so the caller must leave
    // that room free. Otherwise it stands to the right: the name's field ends at x + 146 and the
    // caption starts at x + 152.
    if (ribbonAbove) {
        cardBanner(art, x - 6, y - 26, 176, title, accent);
    } else {
        cardCaption(art, x + 152, y + 2, title, 12);
    }
    cardField(art, x - 2, y - 2, 148);
    // Indented and one line lower; it ends at x + 138, inside the name field's right edge, which
    // leaves space on both sides for the parentheses.
    cardField(art, x + 22, y + 22, 116);
}

// ---- Jockeys ----

KitPicture jockeyCard(bool foreign) {
    Art art(576, 376);
    drawCard(art, foreign ? 136u : 147u);
    const Rgb accent = kJockeyAccent;
    nameField(art, 16, 16, 164);
    // This field ends at x 222, just where the next one begins; the foreign card leaves the gap
    // empty.
    if (!foreign) cardField(art, 182, 30, 40);
    cardField(art, 222, 30, 36);
    faceFrame(art, 16, 64);
    cardButtonRail(art, 442, 8, 124, 84, accent);
    // Rows are 24 pixels apart after a margin of 8, so seven rows need 8 + 7 * 24 = 176 and eight
    // need 200. Adding a row means adding 24 here.
    panel(art, 264, 56, 300, foreign ? 176 : 200);
    if (foreign) {
        static constexpr PeopleLabelled kRows[] = {
            {"出身", 272, 64, 16, 326, 62, 24},          {"連対率", 272, 88, 16, 342, 86, 48},
            {"本年度成績", 272, 112, 16, 406, 110, 150}, {"本年度賞金", 272, 136, 16, 406, 134, 150},
            {"逃げ・先行", 272, 160, 16, 374, 158, 64},  {"先行・差し", 272, 184, 16, 374, 182, 64},
            {"差し・追込", 272, 208, 16, 374, 206, 64},
        };
        drawLabelled(art, kRows);
        cardBanner(art, 8, 316, 248, "海外からの来日騎手", accent);
    } else {
        // The first eight rows lie on the panel; the last two stand below the face, which ends at
        // y 304, and below the rule at y 310.
        static constexpr PeopleLabelled kRows[] = {
            {"本拠地", 272, 64, 16, 342, 62, 96},        {"所属", 272, 88, 16, 326, 86, 112},
            {"連対率", 272, 112, 16, 342, 110, 48},      {"本年度成績", 272, 136, 16, 406, 134, 150},
            {"本年度賞金", 272, 160, 16, 406, 158, 150}, {"逃げ・先行", 272, 184, 16, 374, 182, 64},
            {"先行・差し", 272, 208, 16, 374, 206, 64},  {"差し・追込", 272, 232, 16, 374, 230, 64},
            {"通算勝利", 16, 320, 16, 102, 318, 120},    {"通算ＧＩ", 16, 344, 16, 134, 342, 120},
        };
        drawLabelled(art, kRows);
        cardRule(art, 12, 310, 552);
    }
    return art.picture();
}

// ---- Trainers ----

KitPicture trainerCard() {
    Art art(640, 352);
    drawCard(art, 129u);
    const Rgb accent = kTrainerAccent;
    faceFrame(art, 16, 16);
    nameField(art, 272, 16, 200);
    cardField(art, 478, 30, 24);
    cardButtonRail(art, 504, 8, 128, 112, accent);
    panel(art, 258, 56, 252, 224);
    // The captions jump from y 136 to 184, leaving one line free for the rule at y 164. The row
    // without a caption is a second value under 主戦騎手, in the same column.
    static constexpr PeopleLabelled kRows[] = {
        {"所属", 266, 64, 16, 310, 62, 150},         {"性格", 266, 88, 16, 310, 86, 150},
        {"出走方針", 266, 112, 16, 358, 110, 136},   {"所属騎手", 266, 136, 16, 342, 134, 150},
        {"主戦騎手", 266, 184, 16, 342, 182, 150},   {nullptr, 0, 0, 0, 342, 206, 150},
        {"本年度成績", 266, 232, 16, 390, 230, 116}, {"本年度賞金", 266, 256, 16, 390, 254, 116},
    };
    drawLabelled(art, kRows);
    cardRule(art, 266, 164, 224);
    bestHorse(art, 16, 296, "代表馬", accent, false);
    return art.picture();
}

// ---- Owners ----

// The racing colours' frame (80 x 80 at 624, 256) under a ribbon.
void coloursFrame(Art& art, Rgb accent) {
    cardBanner(art, 616, 228, 96, "勝負服", accent);
    // Four pixels of margin on every side of the 80 x 80 colours: 624 - 4 = 620 and 80 + 8 = 88.
    art.fill(620, 252, 88, 88, kCardField);
    art.outline(619, 251, 90, 90, kCardFrameDark);
}

// The kind picks the card number, the accent and the layout; callers must pass 0, 1 or 2.
KitPicture ownerCard(int kind /* 0 personal, 1 company, 2 the player */) {
    Art art(752, 360);
    drawCard(art, kind == 0 ? 124u : kind == 1 ? 127u : 151u);
    const Rgb accent = kind == 0 ? kOwnerAccent : kind == 1 ? kCompanyAccent : kPlayerAccent;
    faceFrame(art, 16, 16);
    // The company's field runs from x 286 to 606, over the place of the small field at x 550,
    // which is why that one is drawn only for the other kinds.
    nameField(art, 288, 16, kind == 1 ? 320 : 256);
    if (kind != 1) cardField(art, 550, 30, 36);
    cardButtonRail(art, 616, 8, 128, 88, accent);
    coloursFrame(art, accent);
    if (kind == 2) {
        panel(art, 258, 56, 340, 224);
        static constexpr PeopleLabelled kRows[] = {
            {"名声", 266, 64, 16, 326, 62, 48},        {"牧場", 266, 88, 16, 358, 86, 200},
            {"秘書", 266, 112, 16, 326, 110, 150},     {"冠名", 266, 136, 16, 326, 134, 80},
            {nullptr, 0, 0, 0, 414, 134, 80},          {"所持金", 266, 160, 16, 358, 158, 120},
            {"獲得賞金", 266, 184, 16, 406, 182, 120}, {"通算成績", 266, 208, 16, 390, 206, 184},
            {"ＧＩ勝利", 266, 232, 16, 406, 230, 32},  {"重賞勝利", 266, 256, 16, 406, 254, 32},
        };
        drawLabelled(art, kRows);
        // The taller panel reaches down to y 280, so the best horse goes under the face here
        // instead of under the panel.
        bestHorse(art, 16, 296, "代表馬", accent, false);
        return art.picture();
    }
    panel(art, 258, 56, 340, 152);
    // The row without a caption shares the line of 冠名: the first field ends at x 406 and the
    // second starts at 414. Seven rows thus fill six lines, and the panel is 8 + 6 * 24 = 152
    // high.
    static constexpr PeopleLabelled kRows[] = {
        {"名声", 266, 64, 16, 326, 62, 48},       {"地域", 266, 88, 16, 342, 86, 100},
        {"牧場", 266, 112, 16, 358, 110, 200},    {"冠名", 266, 136, 16, 326, 134, 80},
        {nullptr, 0, 0, 0, 414, 134, 80},         {"獲得賞金", 266, 160, 16, 406, 158, 120},
        {"ＧＩ勝利", 266, 184, 16, 406, 182, 32},
    };
    drawLabelled(art, kRows);
    // The ribbon starts at y 240 - 26 = 214, just clear of the panel's end at 208.
    bestHorse(art, 288, 240, "代表馬", accent, true);
    if (kind == 1) {
        cardCaption(art, 16, 276, "代表者", 12);
        cardField(art, 14, 294, 200);
    }
    return art.picture();
}

// ---- Farms ----

KitPicture farmCard() {
    Art art(416, 240);
    drawCard(art, 126u);
    const Rgb accent = kFarmAccent;
    nameField(art, 16, 16, 256);
    cardButtonRail(art, 280, 8, 128, 108, accent);
    panel(art, 8, 56, 246, 176);
    static constexpr PeopleLabelled kRows[] = {
        {"場長", 16, 64, 16, 70, 62, 100},    {nullptr, 0, 0, 0, 174, 62, 36},
        {"所在", 16, 88, 16, 70, 86, 100},    {"獲得賞金", 16, 112, 16, 134, 110, 116},
        {"種牡馬", 16, 136, 16, 86, 134, 56}, {"繁殖牝馬", 16, 160, 16, 86, 158, 56},
        {"幼駒", 16, 184, 16, 86, 182, 56},   {"休養馬", 16, 208, 16, 86, 206, 56},
    };
    drawLabelled(art, kRows);
    bestHorse(art, 256, 184, "代表生産馬", accent, true);
    return art.picture();
}

// ---- The featured panel ----

KitPicture featuredPanel() {
    Art art(448, 208);
    drawCard(art, 155u);
    const Rgb accent = kPanelAccent;
    // The field comes before its caption because the caption continues the printed value on the
    // same line.
    cardField(art, 14, 14, 36);
    cardCaption(art, 56, 16, "の誘導馬");
    art.outline(14, 38, 243, 164, kCardFrameDark);
    art.outline(15, 39, 241, 162, kCardFrameMid);
    cardButtonRail(art, 256, 8, 184, 32, accent);
    cardField(art, 258, 46, 150);
    cardCaption(art, 264, 70, "成績");
    cardField(art, 326, 68, 72);
    cardBanner(art, 262, 94, 176, "主な勝ち鞍", accent);
    cardField(art, 270, 118, 116);
    cardBanner(art, 262, 142, 176, "馬主", accent);
    cardField(art, 270, 166, 168);
    return art.picture();
}

}  // namespace

// Assignment replaces a picture already stored under the same number and leaves other entries
// alone. The keys must match the numbers given to drawCard.
void addPeopleCardPictures(std::map<int, KitPicture>& drawn) {
    drawn[147] = jockeyCard(false);
    drawn[136] = jockeyCard(true);
    drawn[129] = trainerCard();
    drawn[124] = ownerCard(0);
    drawn[127] = ownerCard(1);
    drawn[151] = ownerCard(2);
    drawn[126] = farmCard();
    drawn[155] = featuredPanel();
}

}  // namespace kit
