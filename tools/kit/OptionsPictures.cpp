#include "tools/kit/OptionsPictures.h"

#include "tools/kit/CardArt.h"

namespace kit {

namespace {

constexpr Rgb kPaper = kCardPaper;
constexpr Rgb kInk = kCardInk;
constexpr Rgb kInkShadow = kCardInkShadow;
constexpr Rgb kRule = kCardRule;
constexpr int kWidth = 448;
constexpr int kHeight = 400;

// The rows of buttons lie at x 160-400; each label stands left of its row, centred on its
// 24 pixels.
struct RowLabel {
    int y;
    const char* text;
};
constexpr RowLabel kRows[] = {
    {28, "音楽"},          {60, "効果音"},          {92, "季節のあいさつ"}, {124, "出走表の表示"},
    {156, "月末の成績一覧"}, {188, "レース結果"},      {252, "所有馬の出走"},   {284, "Ｇ１"},
    {316, "Ｇ２・Ｇ３"},      {348, "その他のレース"},
};

void rule(Art& art, int y) {
    art.fill(16, y, kWidth - 32, 1, kRule);
    art.fill(16, y + 1, kWidth - 32, 1, lighter(kPaper, 0.6));
}

}  // namespace

KitPicture optionsDialogPicture() {
    Art art(kWidth, kHeight);
    drawCard(art, 146);

    art.text(16, 8, sjis("環境設定"), kInk, &kInkShadow, 12);
    for (const RowLabel& row : kRows) art.text(24, row.y + 4, sjis(row.text), kInk, &kInkShadow);
    rule(art, 183);
    rule(art, 217);
    // The three rows below choose the races the race day offers to watch.
    art.text(24, 226, sjis("観戦をすすめるレース"), kInk, &kInkShadow, 12);
    rule(art, 379);
    return art.picture();
}

}  // namespace kit
