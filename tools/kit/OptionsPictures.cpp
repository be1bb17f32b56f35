#include "tools/kit/OptionsPictures.h"

#include "tools/kit/CardArt.h"

namespace kit {

namespace {

constexpr Rgb kOptionsPaper = kCardPaper;
constexpr Rgb kOptionsInk = kCardInk;
constexpr Rgb kOptionsInkShadow = kCardInkShadow;
constexpr Rgb kOptionsRule = kCardRule;
constexpr int kOptionsWidth = 448;
constexpr int kOptionsHeight = 400;

// The rows of buttons lie at x 160-400; each label stands left of its row, centred on its
// 24 pixels.
struct OptionsRowLabel {
    int y;
    const char* text;
};
constexpr OptionsRowLabel kOptionsRows[] = {
    {28, "音楽"},        {60, "効果音"},        {92, "季節のあいさつ"}, {124, "出走表の表示"}, {156, "月末の成績一覧"},
    {188, "レース結果"}, {252, "所有馬の出走"}, {284, "Ｇ１"},          {316, "Ｇ２・Ｇ３"},   {348, "その他のレース"},
};

void optionsRule(Art& art, int y) {
    art.fill(16, y, kOptionsWidth - 32, 1, kOptionsRule);
    art.fill(16, y + 1, kOptionsWidth - 32, 1, lighter(kOptionsPaper, 0.6));
}

}  // namespace

KitPicture optionsDialogPicture() {
    Art art(kOptionsWidth, kOptionsHeight);
    drawCard(art, 146);

    art.text(16, 8, sjis("環境設定"), kOptionsInk, &kOptionsInkShadow, 12);
    for (const OptionsRowLabel& row : kOptionsRows)
        art.text(24, row.y + 4, sjis(row.text), kOptionsInk, &kOptionsInkShadow);
    optionsRule(art, 183);
    optionsRule(art, 217);
    // The three rows below choose the races the race day offers to watch.
    art.text(24, 226, sjis("観戦をすすめるレース"), kOptionsInk, &kOptionsInkShadow, 12);
    optionsRule(art, 379);
    return art.picture();
}

}  // namespace kit
